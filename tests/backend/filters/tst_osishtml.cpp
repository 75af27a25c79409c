/*
 * Feeds OSIS fragments to one filter object through filtertest::render and compares the HTML,
 * mostly character for character. The data functions supply rows of input and expected output, and
 * the test function of the same name runs once per row. Crossed nesting is instead checked for
 * balance, because its exact output is left open. The standard Bible set at the start is shared
 * state that link rows depend on, so a test that changes it or a work's configuration must put it
 * back. The last test renders an entry through the work itself instead.
 */
#include <QtTest>

#include "backend/filters/lm_osishtml.h"
#include "filtertestkit.h"
#include "testkit/testkit.h"

using filtertest::render;

class TestOsisHtml : public QObject {
    Q_OBJECT

    Filters::LM_OSISHTML m_filter;

private slots:
    void initTestCase() {
        QVERIFY(testkit::initDirectories());
        QVERIFY(filtertest::backend()->findModuleByName("LmTestBible"));
        filtertest::setStandardBible("LmTestBible");
    }

    void fragments_data() {
        QTest::addColumn<QString>("osis");
        QTest::addColumn<QString>("html");

        QTest::newRow("empty title") << "a<title/>b" << "a<br/>b";
        QTest::newRow("title") << "<title>Head</title>" << "<div class=\"sectiontitle\">Head</div>";
        QTest::newRow("paragraphs") << "<p>a</p><p/>" << "a<p/>";
        QTest::newRow("chapter division") << "<div type=\"chapter\">x</div>" << "<div class=\"chapter\">x</div>";
        QTest::newRow("introduction") << "<div type=\"introduction\">x</div>" << "<div class=\"introduction\">x</div>";
        QTest::newRow("other division") << "<div type=\"x-p\">x</div>" << "<div>x</div>";
        QTest::newRow("milestone divisions") << "<div sID=\"a\" type=\"x-p\"/>x<div eID=\"a\" type=\"x-p\"/>" << "x";
        // An end tag writes something when its element is open; written blindly, these would close
        // elements outside the entry.
        QTest::newRow("end tags closing nothing") << "a</div></hi></w></seg></q></reference>b" << "ab";

        QTest::newRow("words of Jesus")
            << "<q who=\"Jesus\">For God</q>" << "\"<span class=\"jesuswords\">For God</span>\"";
        // The level picks the mark: 2 is even and gives a single quote, while a missing level
        // gives a double one.
        QTest::newRow("even level")
            << "<q level=\"2\">x</q>" << "'x'";
        QTest::newRow("quotation in words of Jesus")
            << "<q who=\"Jesus\">a <q>b</q> c</q> d"
            << "\"<span class=\"jesuswords\">a \"b\" c</span>\" d";
        QTest::newRow("words of Jesus in a quotation")
            << "<q>a <q who=\"Jesus\" level=\"2\">b</q> c</q>"
            << "\"a '<span class=\"jesuswords\">b</span>' c\"";
        QTest::newRow("milestone quotation")
            << "<q sID=\"q1\" who=\"Jesus\"/>a<q eID=\"q1\"/> b"
            << "\"<span class=\"jesuswords\">a</span>\" b";
        QTest::newRow("quotation left open")
            << "<q who=\"Jesus\">a" << "\"<span class=\"jesuswords\">a</span>\"";
        // An empty marker is not the same as none: it suppresses both marks, where a missing one
        // falls back to the level's mark.
        QTest::newRow("empty marker")
            << "<q marker=\"\" who=\"Jesus\">a</q>" << "<span class=\"jesuswords\">a</span>";
        QTest::newRow("marker with entity")
            << "<q marker=\"&#8220;\">a</q>" << "&#8220;a&#8220;";
        // The end of hi finds the quotation open inside it and closes that first, mark included.
        // The later end of q then has nothing left to close, so c follows bare.
        QTest::newRow("misnested quotation")
            << "<hi type=\"bold\">a<q who=\"Jesus\">b</hi>c</q>"
            << "<span class=\"bold\">a\"<span class=\"jesuswords\">b</span>\"</span>c";

        QTest::newRow("word")
            << "<w lemma=\"strong:G2316\" morph=\"robinson:N-NSM\">God</w>"
            << "<span lemma=\"G2316\" morph=\"Robinson:N-NSM\">God</span>";
        // Output follows a fixed order, xlit, gloss, lemma, pos, whatever the order in the source.
        // Prefixes up to the colon are dropped, and the two lemmas are joined by a bar.
        QTest::newRow("word attributes in order")
            << "<w POS=\"p:noun\" gloss=\"g\" xlit=\"x:abc\" lemma=\"strong:H0430 strong:H0853\">x</w>"
            << "<span xlit=\"abc\" gloss=\"g\" lemma=\"H0430|H0853\" pos=\"noun\">x</span>";
        // The prefixed code keeps its T and loses just the x- before the prefix; the bare TH8804
        // loses its T and becomes H8804.
        QTest::newRow("morph prefixes")
            << "<w morph=\"x-StrongsMorph:TH8804 TH8804\">x</w>" << "<span morph=\"StrongsMorph:TH8804|H8804\">x</span>";
        // One blank and one bar are equally frequent. Splitting at the blank gives a and b|c,
        // joined as a|b|c; splitting at the bar would have left a b|c.
        QTest::newRow("blank wins a tie")
            << "<w lemma=\"a b|c\">x</w>" << "<span lemma=\"a|b|c\">x</span>";
        QTest::newRow("empty lemma")
            << "<w lemma=\"\">b</w>" << "<span>b</span>";
        QTest::newRow("empty word") << "<w lemma=\"strong:G1\"/>a" << "a";

        QTest::newRow("morph segment")
            << "<seg type=\"morph\" lemma=\"l\" morph=\"m\" homonym=\"h\">x</seg>"
            << "<span class=\"morphSegmentation\" lemma=\"l\" morph=\"m\" homonym=\"h\">x</span>";
        QTest::newRow("segments") << "<seg>y</seg><seg/>z" << "<span>y</span>z";

        // The body is held back and replaced by a mark whose path ends in the note's number within
        // the entry, 1 then 2. The n attribute is the visible mark, with an asterisk when it is
        // missing, and a blank is put on both sides.
        QTest::newRow("footnotes")
            << "a<note n=\"a\">body</note>b<note>c</note>d"
            << "a <span class=\"footnote\" note=\"LmTestBible/Gen 1:1/1\">a</span> b"
               " <span class=\"footnote\" note=\"LmTestBible/Gen 1:1/2\">*</span> d";
        QTest::newRow("footnote mark with a character reference")
            << "a<note n=\"&#8224;\">b</note>" << "a <span class=\"footnote\" note=\"LmTestBible/Gen 1:1/1\">&#8224;</span> ";
        // An empty note has no end tag to stop the hiding of a body, so it must not start it, or b
        // would vanish. It still gets a mark and a number.
        QTest::newRow("empty note hides nothing")
            << "a<note/>b" << "a <span class=\"footnote\" note=\"LmTestBible/Gen 1:1/1\">*</span> b";
        QTest::newRow("strongs markup note")
            << "a<note type=\"x-strongsMarkup\">hidden</note>b<note type=\"strongsMarkup\">h</note>c" << "abc";
        QTest::newRow("footnote numbered like its body")
            << "<note type=\"crossReference\" swordFootnote=\"1\"></note>a<note swordFootnote=\"2\">x</note>"
            << "<span class=\"crossreference\"></span> a <span class=\"footnote\" note=\"LmTestBible/Gen 1:1/2\">*</span> ";
        QTest::newRow("cross reference without body")
            << "<note type=\"crossReference\"></note>x" << "<span class=\"crossreference\"></span> x";

        QTest::newRow("styles")
            << "<hi type=\"italic\">x</hi><hi type=\"small-caps\">y</hi><hi type=\"foo\">z</hi>"
            << "<span class=\"italic\">x</span><span class=\"small-caps\">y</span><span>z</span>";
        QTest::newRow("names")
            << "<name type=\"person\">Abram</name>.<name>X</name>"
            << "<span class=\"name\"><span class=\"person\">Abram</span></span> .<span class=\"name\"><span>X</span></span> ";
        QTest::newRow("divine name")
            << "<divineName>LORD</divineName><divineName/>" << "<span class=\"name\"><span class=\"divine\">LORD</span></span>";
        // The kind may come from type or changeType. Added and tenseChange have a title, moved has
        // a class but no title, and the unknown q is left with a bare inner span.
        QTest::newRow("translator changes")
            << "<transChange type=\"added\">x</transChange><transChange changeType=\"moved\">y</transChange>"
               "<transChange type=\"tenseChange\">z</transChange><transChange type=\"q\">w</transChange>"
            << "<span class=\"transchange\" title=\"Added text\"><span class=\"added\">x</span></span>"
               "<span class=\"transchange\"><span class=\"moved\">y</span></span>"
               "<span class=\"transchange\" title=\"Verb tense changed\"><span class=\"tenseChange\">z</span></span>"
               "<span class=\"transchange\"><span>w</span></span>";
        QTest::newRow("abbreviation")
            << "<abbr expansion=\"a&quot;b\">x</abbr>" << "<span class=\"abbreviation\" expansion=\"a&quot;b\">x</span>";
        QTest::newRow("milestones")
            << "<milestone type=\"screen\"/>a<milestone type=\"x-p\" marker=\"\xc2\xb6\"/>b<milestone type=\"line\"/><milestone type=\"x\"/>"
            << QString::fromUtf8("<br/>a¶b<br/>");
        QTest::newRow("table and list")
            << "<table><row><cell>a</cell></row></table><list><item>i</item></list>"
            << "<table><tr><td>a</td></tr></table><ul><li>i</li></ul>";
        QTest::newRow("library element left open") << "<catchWord>w" << "<i>w</i>";
        QTest::newRow("library element end closing nothing") << "x</catchWord></rdg>y" << "xy";
        // The image path is resolved below the work's own directory and written as a file URL. The
        // second path points out of that directory and yields no image. The caption remains as
        // text after the image.
        QTest::newRow("figure")
            << "<figure src=\"/images/a.png\">cap</figure><figure src=\"../../../../../etc/passwd\"/>"
            << "<img src=\"" + QUrl::fromLocalFile(testkit::fixtureLibrary() + "/modules/texts/ztext/lmtestbible/images/a.png").toString()
                   + "\" />cap";
        // The first end tag belongs to an item started in an earlier entry and is dropped; the
        // item started here is closed although its own end tag would come in a later one.
        QTest::newRow("list item across entries") << "x</item> <item>y" << "x <li>y</li>";
    }
    void fragments() {
        QFETCH(QString, osis);
        QFETCH(QString, html);
        QCOMPARE(render(m_filter, "LmTestBible", "Gen 1:1", osis), html);
    }

    // Elements of the work that cross each other still give an entry whose
    // HTML closes everything it opens.
    void crossedNestingIsClosed_data() {
        QTest::addColumn<QString>("osis");
        const char* const cases[] = {
            "<list><item>a<hi type=\"bold\">b</item></list></hi>c",
            "<hi type=\"bold\"><list><item>a</hi>b</item></list>",
            "<list><item>a</list></item>b",
            "<item>a<list>b</item>c",
            "<list><q who=\"Jesus\">a<item>b</q>c</item></list>",
            "<list><item><list><item>a</list>b</item>",
            "<table><row><cell><list><item>a</cell></row></table>b",
            "<list><item>a<lg><l>b</item></l></lg></list>",
            "<title>a<list><item>b</title>c</item></list>",
            "<list><item>a<note>n<list><item>b</note>c</item></list>",
            "<list><item>a<lb type=\"x-begin-paragraph\"/>b</list>",
            "<list>a<div type=\"x\">b</list>c</div>",
            "</list><list><item>a</item>",
        };
        for (const char* c : cases)
            QTest::newRow(c) << QString::fromUtf8(c);
    }
    void crossedNestingIsClosed() {
        QFETCH(QString, osis);
        const QString html = render(m_filter, "LmTestBible", "Gen 1:1", osis);
        QString error;
        QVERIFY2(filtertest::isBalanced(html, &error), qPrintable(error + ": " + html));
        // Equal counts alone would also accept an end before its start, so this adds to the
        // balance check and does not replace it.
        QCOMPARE(html.count("<ul>"), html.count("</ul>"));
    }

    // The same filter object renders both entries. The first holds two notes and reaches 2; the
    // second must begin at 1 again, so the count may not survive from one entry to the next.
    void footnotesStartAtOnePerEntry() {
        const QString osis = "a<note>x</note>";
        const QString first = render(m_filter, "LmTestBible", "Gen 1:1", osis + osis);
        QVERIFY(first.contains("Gen 1:1/2"));
        QCOMPARE(render(m_filter, "LmTestBible", "John 3:16", osis),
                 QString("a <span class=\"footnote\" note=\"LmTestBible/John 3:16/1\">*</span> "));
    }

    // In the expected links, href holds the work and key to open, while crossrefs holds the
    // reference itself. A parsed key ends in a semicolon and a blank even when it stands alone; a
    // reference that names its work keeps its raw form in crossrefs.
    void references_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("osis");
        QTest::addColumn<QString>("html");
        QTest::newRow("into the Bible itself")
            << "LmTestBible" << "<reference osisRef=\"John.3.16\">John 3:16</reference>"
            << "<a href=\"sword://Bible/LmTestBible/John 3:16; \" crossrefs=\"John 3:16; \">John 3:16</a>";
        QTest::newRow("a range")
            << "LmTestBible" << "<reference osisRef=\"Gen.1.1-Gen.1.3\">v. 1-3</reference>"
            << "<a href=\"sword://Bible/LmTestBible/Genesis 1:1-Genesis 1:3; \" crossrefs=\"Genesis 1:1-Genesis 1:3; \">v. 1-3</a>";
        QTest::newRow("commentary links into itself")
            << "LmTestComm" << "<reference osisRef=\"Gen.1.1\">here</reference>"
            << "<a href=\"sword://Commentary/LmTestComm/Genesis 1:1; \" crossrefs=\"Genesis 1:1; \">here</a>";
        QTest::newRow("book links into the standard Bible")
            << "LmTestBook" << "<reference osisRef=\"Gen.1.1\">Gen</reference>"
            << "<a href=\"sword://Bible/LmTestBible/Genesis 1:1; \" crossrefs=\"Genesis 1:1; \">Gen</a>";
        QTest::newRow("named work")
            << "LmTestBible" << "<reference osisRef=\"LmTestComm:Gen.1.1\">c</reference>"
            << "<a href=\"sword://Commentary/LmTestComm/Genesis 1:1; \" crossrefs=\"LmTestComm:Gen.1.1\">c</a>";
        QTest::newRow("work not installed")
            << "LmTestBible" << "<reference osisRef=\"KJV:Gen.1.1\">k</reference>"
            << "<a href=\"sword://Bible/LmTestBible/Genesis 1:1; \" crossrefs=\"KJV:Gen.1.1\">k</a>";
        QTest::newRow("no reference") << "LmTestBible" << "<reference>x</reference>" << "x";
    }
    void references() {
        QFETCH(QString, work);
        QFETCH(QString, osis);
        QFETCH(QString, html);
        QCOMPARE(render(m_filter, work.toUtf8().constData(), work == "LmTestBook" ? "/Part One" : "Gen 1:1", osis), html);
    }

    void referenceWithoutDestination() {
        filtertest::setStandardBible(QString());
        const QString html = render(m_filter, "LmTestLex", "00025", "<reference osisRef=\"Gen.1.1\">Gen 1:1</reference>.");
        // Put back before the comparison, because a failing QCOMPARE returns at once and later
        // tests would run without a standard Bible.
        filtertest::setStandardBible("LmTestBible");
        QCOMPARE(html, QString("Gen 1:1."));
    }

    void quoteMarksOff() {
        // A work configured with OSISqToTick=false gets no quote marks.
        sword::SWModule* module = filtertest::backend()->getModule("LmTestComm");
        QVERIFY(module);
        auto* original = const_cast<sword::ConfigEntMap*>(&module->getConfig());
        sword::ConfigEntMap changed = *original;
        changed.insert(sword::ConfigEntMap::value_type("OSISqToTick", "false"));
        module->setConfig(&changed);
        // The first quotation loses its marks but keeps its span; the second keeps its asterisks,
        // since an explicit marker is not affected by the setting.
        const QString html = render(m_filter, "LmTestComm", "Gen 1:1", "<q who=\"Jesus\">a</q><q marker=\"*\">b</q>");
        // The module holds the pointer it is given, so it must be pointed back before the local
        // copy goes out of scope, and before a failing comparison can return.
        module->setConfig(original);
        QCOMPARE(html, QString("<span class=\"jesuswords\">a</span>*b*"));
    }

    void renderedThroughTheWork() {
        // The fixture Bible's John 3:16 holds Strong's numbers, a footnote
        // and words of Jesus; its render filter is ours.
        CSwordBackend* b = filtertest::backend();
        CSwordBackend::FilterOptions options;
        // Set before rendering, since the checks below look for markup these options govern, such
        // as redLetterWords for the jesuswords span and strongNumbers for the lemma.
        options.footnotes = options.strongNumbers = options.morphTags = options.lemmas = 1;
        options.redLetterWords = options.headings = options.scriptureReferences = 1;
        b->setFilterOptions(options);
        sword::SWModule* module = b->getModule("LmTestBible");
        QVERIFY(module);
        module->setKey("John 3:16");
        const QString html = QString::fromUtf8(module->renderText().c_str());
        QString error;
        QVERIFY2(filtertest::isBalanced(html, &error), qPrintable(error + ": " + html));
        QVERIFY2(html.contains("<span class=\"jesuswords\">"), qPrintable(html));
        QVERIFY2(html.contains("lemma=\"G2316\""), qPrintable(html));
        // The cross reference note's body comes from the entry attributes.
        QVERIFY2(html.contains("<span class=\"crossreference\"><a href=\"sword://Bible/LmTestBible/Romans 5:8; \" "
                               "crossrefs=\"Romans 5:8; \">Rom 5:8</a>; <a "),
                 qPrintable(html));
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOsisHtml)
#include "tst_osishtml.moc"
