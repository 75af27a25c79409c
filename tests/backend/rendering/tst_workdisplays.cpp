/*
 * Produces whole pages for chapters, single entries and book branches, and checks which entries
 * they hold, in what order, and which one is current. Each test fetches its works by name, passes
 * them with a key and options to the text() method of a display, and takes the returned page
 * apart. The division patterns count entries, while the two anchor helpers name them.
 * Introductions count as divisions but have no anchor, so the two totals differ on purpose.
 */
#include <QtTest>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/rendering/cbookdisplay.h"
#include "backend/rendering/cchapterdisplay.h"
#include "backend/rendering/centrydisplay.h"
#include "renderfixture.h"

using namespace Rendering;

namespace {

// The same filters serve all tests here; only the verse numbers vary, through display().
CSwordBackend::FilterOptions filters() {
    CSwordBackend::FilterOptions o;
    o.headings = 1;
    o.footnotes = 1;
    o.strongNumbers = 1;
    o.redLetterWords = 1;
    o.scriptureReferences = 1;
    return o;
}

CSwordBackend::DisplayOptions display(bool verseNumbers = true) {
    CSwordBackend::DisplayOptions d;
    d.lineBreaks = 1;
    d.verseNumbers = verseNumbers ? 1 : 0;
    return d;
}

// The quote before entry keeps currententry from matching, so the counts of the two patterns add
// up to the number of divisions without overlap.
const QString kEntryDivision = QStringLiteral("<div class=\"entry\" ");
const QString kCurrentDivision = QStringLiteral("<div class=\"currententry\" ");
// A page that still matches was returned with a part of its template left unfilled.
const QRegularExpression kPlaceholder(QStringLiteral("#(TITLE|LANG_ABBREV|DISPLAYTYPE|LANG_CSS|PAGE_DIRECTION|CONTENT)#"));

// Skips entries whose name holds no anchor, such as introductions. An anchor with an empty name
// does match and gives an empty string, which the root of a book relies on.
QStringList entryAnchors(const QString& page) {
    return renderfixture::captures(page, QStringLiteral("<span class=\"entryname\" dir=\"ltr\"><a name=\"([^\"]*)\""));
}

// The [^>]* passes over the remaining attributes of the division. Without a current entry value(0)
// gives a null string, which compares equal to an empty one, so callers can expect "" for none.
QString currentAnchor(const QString& page) {
    const QStringList current = renderfixture::captures(
        page, QStringLiteral("class=\"currententry\" [^>]*><span class=\"entryname\" dir=\"ltr\"><a name=\"([^\"]*)\""));
    return current.value(0);
}

} // namespace

class TestWorkDisplays : public QObject {
    Q_OBJECT

private slots:
    // Checks all works up front, so an absent one is reported by name and not as a crash in a
    // later test.
    void initTestCase() {
        QVERIFY(renderfixture::start());
        for (const char* name : {"engKJV2006eb", "engWEB2015eb", "LmTestBible", "LmTestComm", "LmTestLex",
                                 "LmTestBook", "LmTestBook1", "LmTestBook3"})
            QVERIFY2(renderfixture::work(name), name);
    }

    void chapterOfJohn() {
        CSwordModuleInfo* kjv = renderfixture::work("engKJV2006eb");
        // The local display hides the helper function of that name, which is why ::display() is
        // written out.
        CChapterDisplay display;
        const QString page = display.text({kjv}, QStringLiteral("John 3:16"), ::display(), filters());

        // 36 verses and the chapter's introduction, one division each
        QCOMPARE(page.count(kEntryDivision) + page.count(kCurrentDivision), 37);
        QCOMPARE(page.count(kCurrentDivision), 1);
        QCOMPARE(currentAnchor(page), QStringLiteral("John3_16"));
        // One fewer than the 37 divisions, as the introduction has no anchor.
        QCOMPARE(entryAnchors(page).count(), 36);
        QCOMPARE(entryAnchors(page).first(), QStringLiteral("John3_1"));
        QCOMPARE(entryAnchors(page).last(), QStringLiteral("John3_36"));
        QVERIFY(!page.contains(kPlaceholder));
        QVERIFY(page.contains(QLatin1String("<body class=\"bible\"")));
        QVERIFY(page.contains(QLatin1String("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\" dir=\"ltr\">")));
        QVERIFY(page.contains(QLatin1String("lemma=\"G")));
    }

    // Only a first chapter brings the book's introduction as well: 31 + 2 = 33 here, against 36 +
    // 1 = 37 for John 3.
    void firstChapterStartsWithTheBook() {
        CSwordModuleInfo* kjv = renderfixture::work("engKJV2006eb");
        CChapterDisplay display;
        const QString page = display.text({kjv}, QStringLiteral("Genesis 1:1"), ::display(), filters());
        // book and chapter introductions in front of the 31 verses
        QCOMPARE(page.count(kEntryDivision) + page.count(kCurrentDivision), 33);
        QCOMPARE(currentAnchor(page), QStringLiteral("Genesis1_1"));
    }

    // The anchor must stay as a target to jump to while its link and number go.
    void withoutVerseNumbers() {
        CChapterDisplay display;
        const QString page =
            display.text({renderfixture::work("engKJV2006eb")}, QStringLiteral("John 3:2"), ::display(false), filters());
        QCOMPARE(page.count(QLatin1String("<span class=\"entryname\" dir=\"ltr\"><a name=\"John3_2\"></a></span>")), 1);
        QVERIFY(!page.contains(QLatin1String("href=\"sword://Bible/engKJV2006eb/John 3:2\"")));
    }

    void threeBiblesSideBySide() {
        const QList<CSwordModuleInfo*> works{renderfixture::work("engKJV2006eb"), renderfixture::work("engWEB2015eb"),
                                             renderfixture::work("LmTestBible")};
        CChapterDisplay display;
        const QString page = display.text(works, QStringLiteral("John 3:16"), ::display(), filters());
        QVERIFY(!page.contains(kPlaceholder));
        // one header row and one row per entry (introduction and 36 verses)
        QCOMPARE(page.count(QLatin1String("<tr>")), 1 + 37);
        QCOMPARE(page.count(QLatin1String("<th style=\"width:33%;\">")), 3);
        QCOMPARE(page.count(QLatin1String("<td class=")), 3 * 37);
        QCOMPARE(page.count(QLatin1String("<td class=\"currententry\" ")), 3);
        // Piece 0 is what precedes the table and piece 1 is the header row, so entry rows start at
        // index 2.
        const QStringList rows = page.split(QStringLiteral("<tr>"));
        for (int i = 2; i < rows.count(); ++i)
            QCOMPARE(rows.at(i).count(QLatin1String("<td class=")), 3);
    }

    // The entry count includes introductions: Genesis 1:1 brings those of book and chapter, 1 + 2
    // = 3; John 3:1 only that of the chapter, 1 + 1 = 2; a later verse none.
    void entryDisplay_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("entryName");

        QTest::newRow("first verse with introductions") << "engKJV2006eb" << "Genesis 1:1" << 3 << "Gen 1:1";
        QTest::newRow("first verse of a later chapter") << "engKJV2006eb" << "John 3:1" << 2 << "John 3:1";
        QTest::newRow("other verse") << "engKJV2006eb" << "John 3:2" << 1 << "John 3:2";
        QTest::newRow("commentary") << "LmTestComm" << "John 3:16" << 1 << "John 3:16";
        QTest::newRow("lexicon") << "LmTestLex" << "02316" << 1 << "02316";
    }

    void entryDisplay() {
        QFETCH(QString, work);
        QFETCH(QString, key);
        QFETCH(int, entries);
        QFETCH(QString, entryName);
        CEntryDisplay display;
        const QString page = display.text({renderfixture::work(qPrintable(work))}, key, ::display(), filters());
        QCOMPARE(page.count(kEntryDivision) + page.count(kCurrentDivision), entries);
        // introductions carry no entry name
        const QStringList names = renderfixture::captures(page, QStringLiteral("<span class=\"entryname\" dir=\"ltr\">([\\s\\S]*?)</span>"));
        // The pattern uses [\s\S]*? because names can contain line breaks, which a dot would not
        // match; being lazy, it stops at the first closing tag.
        QCOMPARE(names.count(), entries);
        // Introductions come before the verse, so all names but the last must be empty.
        for (int i = 0; i < entries - 1; ++i)
            QVERIFY(names.at(i).isEmpty());
        // The bracket and the closing tag around the name make this a test of the whole link text.
        QVERIFY2(names.last().contains(QStringLiteral(">") + entryName + QStringLiteral("</a>")), qPrintable(names.last()));
        QVERIFY(!page.contains(kPlaceholder));
    }

    // The row labels give the display level of each work. The shown column lists anchors in page
    // order, and an empty current means that no entry is marked.
    void bookLevels_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("current");

        const QString c1 = QStringLiteral("/PartOne/Chapter1");
        const QString a = c1 + QStringLiteral("/SectionA");
        const QString b = c1 + QStringLiteral("/SectionB");
        // The root is shown as one entry whose anchor name is empty, so the list holds one empty
        // string and is not itself empty.
        QTest::newRow("root") << "LmTestBook" << "/" << QStringList{""} << "";
        QTest::newRow("level 1") << "LmTestBook1" << "/Part One/Chapter 1" << QStringList{c1} << "";
        // From a leaf the page goes up to the chapter and shows it with both sections; the mark
        // stays on the leaf.
        QTest::newRow("level 2 on a leaf") << "LmTestBook" << "/Part One/Chapter 1/Section A"
                                           << QStringList{c1, a, b} << a;
        QTest::newRow("level 2 on a section") << "LmTestBook" << "/Part One/Chapter 1" << QStringList{c1, a, b} << c1;
        // The key lies above the branch that is shown, so nothing on the page is marked.
        QTest::newRow("level 2 on a part") << "LmTestBook" << "/Part One" << QStringList{c1, a, b} << "";
        // Level 3 on a leaf gives the same three entries as level 2.
        QTest::newRow("level 3 reduced on a leaf") << "LmTestBook3" << "/Part One/Chapter 1/Section B"
                                                   << QStringList{c1, a, b} << b;
        QTest::newRow("level 3 deeper than the branch") << "LmTestBook3" << "/Part One/Chapter 2"
                                                        << QStringList{"/PartOne/Chapter2"} << "";
    }

    void bookLevels() {
        QFETCH(QString, work);
        QFETCH(QString, key);
        QFETCH(QStringList, shown);
        QFETCH(QString, current);
        CBookDisplay display;
        const QString page = display.text({renderfixture::work(qPrintable(work))}, key, ::display(), filters());
        QCOMPARE(entryAnchors(page), shown);
        QCOMPARE(currentAnchor(page), current);
        // currentAnchor() is empty both for no current entry and for one with an empty anchor;
        // this count tells the two apart.
        QCOMPARE(page.count(kCurrentDivision), current.isEmpty() ? 0 : 1);
        QVERIFY(page.contains(QLatin1String("<body class=\"book\"")));
    }
};

QTEST_MAIN(TestWorkDisplays)
#include "tst_workdisplays.moc"
