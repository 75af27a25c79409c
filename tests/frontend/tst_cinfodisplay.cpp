/*
 * Drives the info panel from two sides: by mouse movements over a rendered page, which reach the
 * panel through its registration in CPointers, and by direct calls with lists of items. One host
 * widget holds the page and the panel for the whole run, and the standard works are set again
 * before each test. Results are checked in the source handed to the panel's page, in the document
 * built from it or in its visible text. Hover results arrive after a delay and are waited for,
 * while those of direct calls are mostly read at once.
 */
#include <QtTest>

#include <QWebElement>
#include <QWebFrame>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/rendering/centrydisplay.h"
#include "frontend/cinfodisplay.h"
#include "frontend/display/lmhtmljsobject.h"
#include "frontend/display/lmhtmlreaddisplay.h"
#include "testkit/backend.h"

using InfoDisplay::CInfoDisplay;
// Lets the item lists be used as a column of test data and fetched again with QFETCH.
Q_DECLARE_METATYPE(CInfoDisplay::ListInfoData)

class TestInfoDisplay : public QObject {
    Q_OBJECT

    QWidget* m_host = nullptr;
    // A child of m_host, which deletes it.
    CInfoDisplay* m_panel = nullptr;
    LmHtmlReadDisplay* m_display = nullptr; // a page to hover in

    // Asks the panel on each call, so the helpers built on it work only between the creation of
    // the panel and the deletion of its host.
    LmHtmlReadDisplay* panelPage() const { return dynamic_cast<LmHtmlReadDisplay*>(m_panel->display()); }
    QString panelHtml() const { return panelPage()->mainFrame()->toHtml(); }
    QString panelText() const { return panelPage()->mainFrame()->toPlainText(); }

    // The spy is created before the text is set, because the page may finish loading within
    // setText(). Waiting for a signal that has already come would run into the timeout, so the
    // count is looked at first. False means that nothing was loaded within ten seconds.
    static bool load(LmHtmlReadDisplay* display, const QString& html) {
        QSignalSpy completed(display, &LmHtmlReadDisplay::completed);
        display->setText(html);
        return !completed.isEmpty() || completed.wait(10000);
    }

    // Renders with the default display and filter options, so the result does not depend on stored
    // ones. An unknown work gives false before anything is loaded.
    bool showVerse(const QString& work, const QString& key) {
        CSwordModuleInfo* module = CPointers::backend()->findModuleByName(work);
        if (!module)
            return false;
        return load(m_display, module->getDisplay()->text({module}, key, CLMConfig::getDisplayOptionDefaults(),
                                                          CLMConfig::getFilterOptionDefaults()));
    }

    // Moves the mouse over the first element matching selector through the page.
    void hover(const QString& selector) {
        // The selector ends up inside a double-quoted script string, so it must use single quotes
        // itself, as in [lemma*='G0025']. The event is created as a bubbling one, so a handler
        // further up in the document receives it too. If nothing matches, the script fails and no
        // movement takes place.
        m_display->mainFrame()->evaluateJavaScript(
            QStringLiteral("var e=document.createEvent('MouseEvents');"
                           "e.initMouseEvent('mousemove',true,true,window,1,0,0,5,5,false,false,false,false,0,null);"
                           "document.querySelector(\"%1\").dispatchEvent(e);")
                .arg(selector));
    }

private slots:
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary(), qEnvironmentVariable("LUMORA_BROKEN_FIXTURES"),
                                       testkit::systemLibrary()}));
        // Stops the run here with the name of the missing work, instead of in a later test with an
        // unclear result.
        for (const char* name : {"engKJV2006eb", "engWEB2015eb", "StrongsGreek", "LmTestBible", "LmTestLex"})
            QVERIFY2(CPointers::backend()->findModuleByName(QLatin1String(name)), name);
        // A short delay, so that the hover tests do not have to wait long.
        CLMConfig::set(CLMConfig::magDelay, 20);
        m_host = new QWidget;
        m_host->resize(700, 500);
        m_display = dynamic_cast<LmHtmlReadDisplay*>(CDisplay::createReadInstance(nullptr, m_host));
        QVERIFY(m_display);
        m_display->view()->setGeometry(0, 0, 350, 500);
        m_host->show();

        // Before the panel exists a hover shows nothing and breaks nothing.
        m_display->jsObject()->mouseMoveEvent(QStringLiteral("lemma=G25"), 1, 1, false);
        // Calls the handler for the end of the delay directly, so this path is covered without
        // waiting for the timer.
        m_display->jsObject()->timeOutEvent(QStringLiteral("lemma=G25"));

        m_panel = new CInfoDisplay(m_host);
        m_panel->setGeometry(350, 0, 350, 500);
        m_panel->show();
        // From here on the page can find the panel; before this call the hovers above had nowhere
        // to go.
        CPointers::setInfoDisplay(m_panel);
        QTRY_VERIFY(panelText().contains(QLatin1String("Mag viewer area")));
    }

    // Runs before each test and each data row. The two Hebrew lexicons are left empty on purpose,
    // which the row without a Hebrew lexicon relies on. The panel is shown again because a hidden
    // one ignores items.
    void init() {
        CLMConfig::set(CLMConfig::standardBible, QStringLiteral("LmTestBible"));
        CLMConfig::set(CLMConfig::standardGreekLexicon, QStringLiteral("StrongsGreek"));
        CLMConfig::set(CLMConfig::standardHebrewLexicon, QString());
        CLMConfig::set(CLMConfig::standardGreekMorphLexicon, QStringLiteral("LmTestLex"));
        CLMConfig::set(CLMConfig::standardHebrewMorphLexicon, QString());
        CLMConfig::set(CLMConfig::standardLexicon, QStringLiteral("LmTestLex"));
        m_panel->show();
    }

    void cleanupTestCase() {
        delete m_host;
        // The panel went with its parent and left no dangling registration;
        // a new panel can be registered again.
        QVERIFY(!CPointers::infoDisplay());
        // Lives on the stack, so it is destroyed at the end of this function, after the
        // comparison.
        CInfoDisplay second;
        CPointers::setInfoDisplay(&second);
        QCOMPARE(CPointers::infoDisplay(), &second);
    }

    // Hovering a Strong's number of the KJV shows its StrongsGreek entry.
    void kjvStrongsNumberShowsTheLexiconEntry() {
        QVERIFY(showVerse("engKJV2006eb", "John 3:16"));
        // Matches a part of the attribute, since it may hold more than this one number.
        const QWebElement word = m_display->mainFrame()->findFirstElement("[lemma*=\"G0025\"]");
        QVERIFY2(!word.isNull(), qPrintable(m_display->mainFrame()->toHtml().left(3000)));
        // Makes sure that the number belongs to the expected word before the mouse is moved over
        // it.
        QCOMPARE(word.toPlainText().trimmed(), QStringLiteral("loved"));
        hover(QStringLiteral("[lemma*='G0025']"));
        QTRY_VERIFY(panelText().contains(QLatin1String("to love (in a social or moral sense)")));
        QVERIFY(panelText().contains(QLatin1String("Strongs: G0025")));
    }

    // Hovering a footnote marker of the WEB shows the note's body.
    void webFootnoteShowsItsBody() {
        QVERIFY(showVerse("engWEB2015eb", "Genesis 1:1"));
        // The attribute names the work, the verse and the number of the note, separated by
        // slashes.
        const QString note = QStringLiteral("[note='engWEB2015eb/Gen 1:1/1']");
        QVERIFY(!m_display->mainFrame()->findFirstElement(note).isNull());
        hover(note);
        QTRY_VERIFY(panelText().contains(QLatin1String("(Elohim)")));
        QVERIFY(panelText().contains(QLatin1String("Footnote")));
    }

    void hiddenPanelIgnoresItems() {
        m_panel->setInfo(CInfoDisplay::RawText, QStringLiteral("<p>shown</p>"));
        m_panel->hide();
        m_panel->setInfo(CInfoDisplay::RawText, QStringLiteral("<p>while hidden</p>"));
        m_panel->show();
        // The first text is still there after showing the panel again, so the second item was
        // dropped and not merely put off.
        QVERIFY(panelText().contains(QLatin1String("shown")));
        QVERIFY(!panelText().contains(QLatin1String("while hidden")));
    }

    void emptyListShowsAnEmptyPage() {
        m_panel->setInfo(CInfoDisplay::ListInfoData());
        // The earlier content is replaced by an empty document; it does not stay in place.
        QCOMPARE(panelPage()->getCurrentSource(), QStringLiteral("<html></html>"));
        QVERIFY(panelText().isEmpty());
    }

    // Each item's block, in the order of the list; plain texts are escaped.
    void decodesItems_data() {
        QTest::addColumn<CInfoDisplay::ListInfoData>("items");
        // These fragments and the absent ones are looked for in the source, so escaped text is
        // written here as entities.
        QTest::addColumn<QStringList>("expected"); // fragments of the page, in order
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QStringList>("texts"); // of the text the reader sees, in order
        using L = CInfoDisplay::ListInfoData;
        // The item asks for the tags to be shown as text: the angle brackets and the quotes become
        // entities, and no element is created.
        QTest::newRow("abbreviation escaped")
            << L{{CInfoDisplay::Abbreviation, "<i onclick=\"x()\">etc</i>"}}
            << QStringList{"<h3>Abbreviation: text</h3>", "&lt;i onclick=&quot;x()&quot;&gt;etc&lt;/i&gt;"}
            << QStringList{"<i onclick"} << QStringList();
        // The bar separates two numbers and each gets a block of its own. H430 has no lexicon to
        // ask, so its heading stands above an empty paragraph, while G2316 is found in
        // StrongsGreek.
        QTest::newRow("Hebrew then Greek, no Hebrew lexicon")
            << L{{CInfoDisplay::Strongs, "H430|G2316"}}
            << QStringList{"<div class=\"strongsinfo\" lang=\"en\"><h3>Strongs: H430</h3><p></p></div>",
                           "Strongs: G2316"}
            << QStringList() << QStringList{"Strongs: H430", "Strongs: G2316", "supreme Divinity"};
        // Splitting gives an empty part, G25 and another empty part. Only the middle one may
        // produce a block.
        QTest::newRow("empty Strong's parts skipped")
            << L{{CInfoDisplay::Strongs, "|G25|"}}
            << QStringList{"Strongs: G25"} << QStringList{"Strongs: </h3>"} << QStringList{"to love"};
        QTest::newRow("Strong's text escaped")
            << L{{CInfoDisplay::Strongs, "G<b>25</b>"}} << QStringList{"Strongs: G&lt;b&gt;25&lt;/b&gt;"}
            << QStringList{"<b>25"} << QStringList();
        // The code is looked up in LmTestLex, which init() sets as the Greek morphology lexicon.
        QTest::newRow("morph with letter and digit: Greek morph lexicon")
            << L{{CInfoDisplay::Morph, "G2316"}} << QStringList{"Morphology: G2316"} << QStringList()
            << QStringList{"supreme Divinity"};
        // The part before the colon names the lexicon and 02889 is the key. The empty parts after
        // the bars give no headings.
        QTest::newRow("morph with a work prefix")
            << L{{CInfoDisplay::Morph, "LmTestLex:02889||"}} << QStringList{"Morphology: 02889"}
            << QStringList{"Morphology: </h3>"} << QStringList{"the world"};
        // The code is shown in the heading, so its angle brackets have to be escaped there as
        // well.
        QTest::newRow("morph code escaped")
            << L{{CInfoDisplay::Morph, "N-<NSF>"}} << QStringList{"Morphology: N-&lt;NSF&gt;"} << QStringList{"<NSF>"}
            << QStringList();
        // The unknown prefix is dropped and both references go to LmTestBible, the standard Bible
        // set in init(). The semicolon separates them, and each gets its own link and verse text.
        QTest::newRow("cross references, unknown work prefix: standard Bible")
            << L{{CInfoDisplay::CrossReference, "NoSuchWork:John 3:16; Genesis 1:1"}}
            << QStringList{"crossrefinfo", "sword://Bible/LmTestBible/John 3:16", "sword://Bible/LmTestBible/Genesis 1:1"}
            << QStringList() << QStringList{"Cross references", "God so loved", "In the beginning"};
        // Books beyond the default versification, and a book whose shown
        // name the library reads as Revelation 1:1.
        QTest::newRow("cross references in the work's versification")
            << L{{CInfoDisplay::CrossReference, "engWEB2015eb:EsthGr 5:4; Tobit 1:1"}}
            << QStringList{"sword://Bible/engWEB2015eb/EsthGr 5:4", "sword://Bible/engWEB2015eb/Tobit 1:1"}
            << QStringList{"Revelation"}
            << QStringList{"You know all things", "The book of the words of Tobit"};
        // Only the heading remains, without any link.
        QTest::newRow("empty cross references")
            << L{{CInfoDisplay::CrossReference, ""}} << QStringList{"<div class=\"crossrefinfo\"><h3>Cross references</h3></div>"}
            << QStringList() << QStringList();
        // The second word gets no block at all, not even a heading, unlike a Strong's number
        // without an entry.
        QTest::newRow("word lookup")
            << L{{CInfoDisplay::WordTranslation, "02316"}, {CInfoDisplay::WordTranslation, "99999"}}
            << QStringList{"Word lookup: 02316"} << QStringList{"Word lookup: 99999"}
            << QStringList{"supreme Divinity"};
        // The gloss item adds nothing to the page. Raw text goes in as it is, so its b element
        // survives, while the items around it keep their order.
        QTest::newRow("raw text and value 6 mixed")
            << L{{CInfoDisplay::Abbreviation, "one"}, {CInfoDisplay::WordGloss, "gloss"},
                 {CInfoDisplay::RawText, "<b id=\"raw\">two</b>"}, {CInfoDisplay::Abbreviation, "three"}}
            << QStringList{"one", "<b id=\"raw\">two</b>", "three"} << QStringList{"gloss"} << QStringList();
        // The first note names a work that does not exist and the second has two parts instead of
        // three. Both are skipped, and the raw text after them shows that the rest of the list is
        // still handled.
        QTest::newRow("footnote of an unknown work")
            << L{{CInfoDisplay::Footnote, "NoSuchWork/John 3:16/1"}, {CInfoDisplay::Footnote, "two/parts"},
                 {CInfoDisplay::RawText, "end"}}
            << QStringList{"end"} << QStringList{"footnoteinfo"} << QStringList();
    }

    void decodesItems() {
        QFETCH(CInfoDisplay::ListInfoData, items);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, texts);
        m_panel->setInfo(items);
        const QString source = panelPage()->getCurrentSource();
        // Each search starts behind the previous match, so the fragments must appear in the given
        // order without overlapping. If "one" is found at 40, the next search begins at 43.
        int from = 0;
        for (const QString& fragment : expected) {
            const int at = source.indexOf(fragment, from);
            QVERIFY2(at >= 0, qPrintable(fragment + QStringLiteral(" in ") + source.right(1500)));
            from = at + fragment.size();
        }
        // Searched for in the whole source, so an absent fragment must not occur in the page
        // around the items either.
        for (const QString& fragment : absent)
            QVERIFY2(!source.contains(fragment), qPrintable(fragment));
        const QString shown = panelText();
        // The visible text is a different string, so the search starts again from its beginning.
        from = 0;
        for (const QString& fragment : texts) {
            const int at = shown.indexOf(fragment, from);
            QVERIFY2(at >= 0, qPrintable(fragment + QStringLiteral(" in ") + shown));
            from = at + fragment.size();
        }
    }

    // Note bodies are the work's own markup: they go through its filter.
    void hostileFootnoteBodyIsFiltered() {
        QVERIFY(showVerse("LmBadScript", "Genesis 1:3"));
        // The reference is taken from the rendered page, so the test does not depend on how the
        // notes are numbered.
        const QString note = m_display->mainFrame()->findFirstElement("[note]").attribute("note");
        QVERIFY(!note.isEmpty());
        m_panel->setInfo(CInfoDisplay::Footnote, note);
        const QString source = panelPage()->getCurrentSource();
        QVERIFY2(source.contains(QLatin1String("footnoteinfo")) && panelText().contains(QLatin1String("A note")),
                 qPrintable(source.right(1500)));
        const QString body = source.mid(source.indexOf(QLatin1String("footnoteinfo")));
        // Only the part up to the first closing div is searched for scripts, so one that belongs
        // to the page itself would not count.
        QVERIFY(!body.left(body.indexOf(QLatin1String("</div>"))).contains(QLatin1String("<script")));
        QVERIFY(!source.contains(QLatin1String("javascript:"), Qt::CaseInsensitive));
        // the work's language code comes from its configuration file
        QVERIFY(panelPage()->mainFrame()->findFirstElement("[onmouseover]").isNull());
    }

    // A link in the panel opens its entry in the panel.
    void linksOpenInThePanel() {
        // Without a prefix the reference goes to the standard Bible from init().
        m_panel->setInfo(CInfoDisplay::CrossReference, QStringLiteral("John 3:16"));
        QTRY_VERIFY(!panelPage()->mainFrame()->findFirstElement(".crossrefinfo a").isNull());
        // The click is made inside the page, so it takes the same way as a reader's click on the
        // link.
        panelPage()->mainFrame()->evaluateJavaScript(
            "var a = document.querySelector('.crossrefinfo a'); a.click();");
        // The list of references already contains the verse text, so the text alone would not show
        // that the link was followed. This block belongs to the opened entry.
        QTRY_VERIFY(panelPage()->getCurrentSource().contains(QLatin1String("<div class=\"infodisplay\" lang=\"en\">")));
        QVERIFY(panelText().contains(QLatin1String("God so loved")));
        const QString before = panelPage()->getCurrentSource();
        m_panel->lookupInfo(QStringLiteral("NoSuchWork"), QStringLiteral("John 3:16"));
        // Looking up an unknown work leaves the shown entry untouched.
        QCOMPARE(panelPage()->getCurrentSource(), before);
    }
};

QTEST_MAIN(TestInfoDisplay)
#include "tst_cinfodisplay.moc"
