/*
 * Builds small trees of keys in memory, renders them as HTML or plain text, and checks the page by
 * counting and searching for exact fragments, so attribute order and spacing in the output matter.
 * Tests that use a tree hand it to render(), which makes the page and then frees the items. The
 * range and anchor tests call the renderer directly with key texts. The works are looked up once
 * in initTestCase and shared by the tests that follow.
 */
#include <QtTest>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/rendering/cdisplayrendering.h"
#include "backend/rendering/chtmlexportrendering.h"
#include "backend/rendering/cplaintextexportrendering.h"
#include "renderfixture.h"

using namespace Rendering;
using Item = CTextRendering::KeyTreeItem;
using Settings = Item::Settings;

namespace {

// Footnotes and words in red are on for all tests here; only headings and Strong's numbers vary.
// plainText turns the numbers off before it compares a whole line with the bare verse.
CSwordBackend::FilterOptions options(bool headings, bool strongNumbers = true) {
    CSwordBackend::FilterOptions o;
    o.headings = headings ? 1 : 0;
    o.footnotes = 1;
    o.strongNumbers = strongNumbers ? 1 : 0;
    o.redLetterWords = 1;
    return o;
}

// Fields not set here keep what DisplayOptions starts with. Line breaks decide whether a division
// is expected to carry the inline style.
CSwordBackend::DisplayOptions display(bool lineBreaks, bool verseNumbers = true) {
    CSwordBackend::DisplayOptions d;
    d.lineBreaks = lineBreaks ? 1 : 0;
    d.verseNumbers = verseNumbers ? 1 : 0;
    return d;
}

// Takes ownership of the items although the list is const: the page is made first, then the items
// are deleted. A caller's own list holds dangling pointers afterwards and must not be rendered
// again.
QString render(CTextRendering& r, const QList<Item*>& tree) {
    const QString page = r.renderKeyTree(tree);
    qDeleteAll(tree);
    return page;
}

} // namespace

class TestRenderers : public QObject {
    Q_OBJECT

    CSwordModuleInfo* m_bible = nullptr;
    // Like the works beside it, null until initTestCase and never deleted by this class.
    CSwordModuleInfo* m_kjv = nullptr;
    CSwordModuleInfo* m_comm = nullptr;

private slots:
    // QtTest runs this before the other slots and skips them if it fails, so the tests use the
    // works without checking for null.
    void initTestCase() {
        QVERIFY(renderfixture::start());
        m_bible = renderfixture::work("LmTestBible");
        m_kjv = renderfixture::work("engKJV2006eb");
        m_comm = renderfixture::work("LmTestComm");
        QVERIFY(m_bible && m_kjv && m_comm);
    }

    void oneWorkOneDivision() {
        CHTMLExportRendering r(CHTMLExportRendering::Settings(true), display(true), options(false));
        const QString page = render(r, {new Item(QStringLiteral("John 3:16"), m_bible, Settings(true))});
        // Rows belong to the layout for several works; a single work is written as a plain
        // division.
        QCOMPARE(page.count(QLatin1String("<tr>")), 0);
        QCOMPARE(page.count(QLatin1String("<div class=\"currententry\" xml:lang=\"en\" lang=\"en\" dir=\"ltr\">")), 1);
        QVERIFY(page.contains(QLatin1String("<span class=\"entryname\" dir=\"ltr\">John 3:16</span>")));
        QVERIFY(page.contains(QLatin1String("so loved")));
        // Depends on redLetterWords, which options() sets.
        QVERIFY(page.contains(QLatin1String("jesuswords")));
    }

    // Two keys in two works give one header row plus two entry rows, so 3 rows, 2 header cells and
    // 4 entry cells. John 3:16 is marked current and John 3:17 is not, which splits the cells 2
    // and 2.
    void severalWorksOneRow() {
        CHTMLExportRendering r(CHTMLExportRendering::Settings(true), display(true), options(false));
        const QList<CSwordModuleInfo*> works{m_bible, m_kjv};
        const QString page = render(r, {new Item(QStringLiteral("John 3:16"), works, Settings(true)),
                                        new Item(QStringLiteral("John 3:17"), works, Settings(false))});
        // the table and its header row come from the template manager
        QCOMPARE(page.count(QLatin1String("<tr>")), 3);
        // The blank after th keeps a thead tag from being counted.
        QCOMPARE(page.count(QLatin1String("<th ")), 2);
        QCOMPARE(page.count(QLatin1String("<td class=\"currententry\" ")), 2);
        QCOMPARE(page.count(QLatin1String("<td class=\"entry\" ")), 2);
        // no class on the divisions inside the cells
        QCOMPARE(page.count(QLatin1String("<div xml:lang=")), 4);
        QVERIFY(!page.contains(QLatin1String("<div class=\"entry\"")));
    }

    void inlineEntriesWithoutLineBreaks() {
        CHTMLExportRendering r(CHTMLExportRendering::Settings(true), display(false), options(false));
        QList<Item*> tree;
        // None of the three keys is marked current, so all of them are expected with the class
        // entry.
        for (const char* k : {"Genesis 1:1", "Genesis 1:2", "Genesis 1:3"})
            tree << new Item(QString::fromLatin1(k), m_bible, Settings());
        const QString page = render(r, tree);
        QCOMPARE(page.count(QLatin1String("<div style=\"display: inline;\" class=\"entry\" ")), 3);
    }

    void headings_data() {
        QTest::addColumn<bool>("headings");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    // The fetched flag is both the option and the expected answer: with true both fragments must
    // be there, with false neither may be.
    void headings() {
        QFETCH(bool, headings);
        CHTMLExportRendering r(CHTMLExportRendering::Settings(true), display(true), options(headings));
        const QString page = render(r, {new Item(QStringLiteral("John 3:1"), m_bible, Settings())});
        QCOMPARE(page.contains(QLatin1String("class=\"sectiontitle\"")), headings);
        QCOMPARE(page.contains(QLatin1String("Jesus and Nicodemus")), headings);
        // the heading's markup is rendered, never passed on as a document title
        QVERIFY(!page.contains(QLatin1String("<title type=")));
    }

    // An item with a first and a last key becomes an outer division with a range heading, and the
    // verses 16 and 17 follow as its children.
    void contentItemsWithChildren() {
        CHTMLExportRendering r(CHTMLExportRendering::Settings(true), display(true), options(false));
        const QString page =
            render(r, {new Item(QStringLiteral("John 3:16"), QStringLiteral("John 3:17"), m_kjv, Settings())});
        QVERIFY2(page.contains(QLatin1String("<div dir=\"ltr\" class=\"entry\"><div class=\"rangeheading\" dir=\"ltr\">"
                                             "John 3:16 - 17 (engKJV2006eb)</div>")),
                 qPrintable(page));
        // Counts the two children only: in the outer division the class is the last attribute, so
        // no xml:lang follows it.
        QCOMPARE(page.count(QLatin1String("class=\"entry\" xml:lang")), 2);
    }

    // The face travels as int and is cast back in the test, which spares registering the enum with
    // Qt's meta types. The last column is the full content expected inside the entry name's span.
    void displayEntryNames_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("face");
        QTest::addColumn<QString>("entryName");

        // Only the link text depends on the face, so it is left as %1 while the anchor name and
        // the address stay fixed.
        const QString john = QStringLiteral("<a name=\"John3_16\" href=\"sword://Bible/LmTestBible/John 3:16\">%1</a>\n");
        QTest::newRow("verse number") << "LmTestBible" << "John 3:16" << int(Settings::KeyFaceVerseNumber)
                                      << john.arg(QStringLiteral("16"));
        QTest::newRow("short reference")
            << "LmTestBible" << "Genesis 1:1" << int(Settings::KeyFaceShortReference)
            << "<a name=\"Genesis1_1\" href=\"sword://Bible/LmTestBible/Genesis 1:1\">Gen 1:1</a>\n";
        QTest::newRow("full reference") << "LmTestBible" << "John 3:16" << int(Settings::KeyFaceFullReference)
                                        << john.arg(QStringLiteral("John 3:16"));
        // Without a face the anchor loses its link and text but keeps its name, so the page can
        // still be scrolled to the verse.
        QTest::newRow("no face") << "LmTestBible" << "John 3:16" << int(Settings::KeyFaceNone)
                                 << "<a name=\"John3_16\"></a>";
        // Verse 0 is the chapter's introduction: the span is written but stays empty, without even
        // an anchor.
        QTest::newRow("introduction") << "LmTestBible" << "John 3:0" << int(Settings::KeyFaceVerseNumber) << "";
        // The same face as in the first row, but a commentary shows the whole key instead of 16.
        QTest::newRow("commentary")
            << "LmTestComm" << "John 3:16" << int(Settings::KeyFaceVerseNumber)
            << "<a name=\"John3_16\" href=\"sword://Commentary/LmTestComm/John 3:16\">John 3:16</a>\n";
    }

    void displayEntryNames() {
        QFETCH(QString, work);
        QFETCH(QString, key);
        QFETCH(int, face);
        QFETCH(QString, entryName);
        CDisplayRendering r(display(true), options(false));
        const QString page =
            render(r, {new Item(key, renderfixture::work(qPrintable(work)),
                                Settings(false, Settings::KeyRenderingFace(face)))});
        // The closing tag is part of the search text, so extra content after the expected name
        // fails the row. For the introduction this looks for an empty span.
        const QString span = QStringLiteral("<span class=\"entryname\" dir=\"ltr\">") + entryName
                             + QStringLiteral("</span>");
        QVERIFY2(page.contains(span), qPrintable(page));
    }

    // Blanks and tabs are dropped, a colon becomes an underscore and slashes stay. So "  1 John  4
    // :9 " turns into 1John4:9 and then 1John4_9.
    void anchors_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("plain") << "Genesis 1:1" << "Genesis1_1";
        QTest::newRow("blanks") << "  1 John  4 :9 " << "1John4_9";
        QTest::newRow("book path") << "/Part One/Chapter 1" << "/PartOne/Chapter1";
        QTest::newRow("tabs") << "John\t3:16" << "John3_16";
    }

    void anchors() {
        QFETCH(QString, key);
        QFETCH(QString, anchor);
        QCOMPARE(CDisplayRendering::keyToHTMLAnchor(key), anchor);
    }

    // renderKeyRange takes the keys as text, so there are no items to free.
    void keyRange() {
        CDisplayRendering r(display(true), options(false));
        const QList<CSwordModuleInfo*> works{m_kjv};

        // A range of one verse is not marked current even though the highlighted key is that
        // verse. Its link shows 16 although the settings ask for the full reference; the leading >
        // in the check rules out John 3:16.
        const QString single = r.renderKeyRange(QStringLiteral("John 3:16"), QStringLiteral("John 3:16"), works,
                                                QStringLiteral("John 3:16"),
                                                Settings(false, Settings::KeyFaceFullReference));
        QCOMPARE(single.count(QLatin1String("class=\"entry\" xml:lang")), 1);
        QVERIFY(!single.contains(QLatin1String("currententry\" xml:lang")));
        QVERIFY(single.contains(QLatin1String(">16</a>")));

        // Six keys from 3:0 to 3:5 give six divisions: one current for 3:2 and five others. The
        // introduction has no anchor, so only five names are captured.
        const QString range = r.renderKeyRange(QStringLiteral("John 3:0"), QStringLiteral("John 3:5"), works,
                                               QStringLiteral("John 3:2"));
        QCOMPARE(renderfixture::captures(range, QStringLiteral("<a name=\"([^\"]+)\"")),
                 (QStringList{"John3_1", "John3_2", "John3_3", "John3_4", "John3_5"}));
        QCOMPARE(range.count(QLatin1String("class=\"entry\" xml:lang")), 5); // 3:0 has no name but a division
        QCOMPARE(range.count(QLatin1String("class=\"currententry\" xml:lang")), 1);

        // A range whose end lies before its start gives a null string, which Qt tells apart from
        // an empty one.
        QVERIFY(r.renderKeyRange(QStringLiteral("John 3:5"), QStringLiteral("John 3:1"), works).isNull());
    }

    void plainText() {
        CPlainTextExportRendering withText(CHTMLExportRendering::Settings(true), display(true), options(false, false));
        const QString text =
            render(withText, {new Item(QStringLiteral("Genesis 1:1"), QList<CSwordModuleInfo*>{m_bible, m_kjv},
                                       Settings())});
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The key line, one line for each of the two works, and the piece after the last line
        // break.
        QCOMPARE(lines.count(), 4);
        QCOMPARE(lines.at(0), QStringLiteral("Genesis 1:1:"));
        QCOMPARE(lines.at(1).trimmed(), QStringLiteral("In the beginning God created the heaven and the earth."));
        // Only the first work's line is compared in full; this one may carry more around the
        // sentence.
        QVERIFY(lines.at(2).contains(QLatin1String("In the beginning God created the heaven and the earth.")));
        QVERIFY(!text.contains(QLatin1Char('<')));

        // Without text each key stands on its own line and loses the colon that follows it above.
        CPlainTextExportRendering namesOnly(CHTMLExportRendering::Settings(false), display(true), options(false));
        QCOMPARE(render(namesOnly, {new Item(QStringLiteral("Genesis 1:1"), m_bible, Settings()),
                                    new Item(QStringLiteral("Genesis 1:2"), m_bible, Settings())}),
                 QStringLiteral("Genesis 1:1\nGenesis 1:2\n"));
    }

    void collectModules() {
        CDisplayRendering r(display(true), options(false));
        // collectModules only reads the tree, so it does not go through render() and is freed
        // here.
        const QList<Item*> tree{new Item(QStringLiteral("John 3:16"), m_bible, Settings()),
                                new Item(QStringLiteral("John 3:16"), m_kjv, Settings()),
                                new Item(QStringLiteral("John 3:17"), m_bible, Settings())};
        // The first work occurs twice in the tree but once in the result, and the order is that of
        // first appearance.
        QCOMPARE(r.collectModules(tree), (QList<CSwordModuleInfo*>{m_bible, m_kjv}));
        qDeleteAll(tree);
    }

    void hostileKeysAreEscaped_data() {
        QTest::addColumn<bool>("display");
        QTest::newRow("display") << true;
        QTest::newRow("export") << false;
    }

    void hostileKeysAreEscaped() {
        QFETCH(bool, display);
        // The fetched flag named display hides the helper function, hence the leading colons.
        CDisplayRendering shown(::display(true), options(false));
        CHTMLExportRendering exported(CHTMLExportRendering::Settings(true), ::display(true), options(false));
        // The cast gives both branches the base type, so r refers to the chosen renderer itself
        // and not to a copy.
        CTextRendering& r = display ? static_cast<CTextRendering&>(shown) : exported;
        // This key names no verse, and its text must still appear on the page, escaped as
        // characters.
        const QString page = render(r, {new Item(QStringLiteral("<b onclick=x>"), m_comm, Settings())});
        QVERIFY(!page.contains(QLatin1String("<b onclick")));
        QVERIFY(page.contains(QLatin1String("&lt;b onclick=x&gt;")));
    }
};

// The class is defined in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestRenderers)
#include "tst_renderers.moc"
