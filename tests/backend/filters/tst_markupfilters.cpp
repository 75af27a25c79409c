/*
 * Feeds small pieces of ThML, GBF and TEI markup to three render filters and compares the HTML
 * with an expected string, character for character. Most tests are pairs: a function ending in
 * _data fills a table of rows, and Qt Test runs the function of the same base name once for each
 * row. The setup function has to run first, because it creates the shared backend and sets the
 * standard Bible that the expected links name. A test that takes the standard Bible away puts it
 * back before it compares anything. The last tests leave the member filters aside and read stored
 * entries through the works themselves.
 */
#include <QtTest>

#include "backend/filters/lm_gbfhtml.h"
#include "backend/filters/lm_teihtml.h"
#include "backend/filters/lm_thmlhtml.h"
#include "filtertestkit.h"
#include "testkit/testkit.h"

using filtertest::render;

// The ThML, GBF and TEI render filters on fragments of the fixture works.
class TestMarkupFilters : public QObject {
    Q_OBJECT

    Filters::LM_ThMLHTML m_thml;
    // One filter object serves all rows of its table, so whatever it tracks while rendering has to
    // start afresh with each fragment.
    Filters::LM_GBFHTML m_gbf;
    Filters::LM_TEIHTML m_tei;

    // Picture paths in the ThML rows resolve against this folder. The expected file URLs are built
    // from it because the absolute path depends on where the fixture library lies.
    static QString thmlFolder() {
        return testkit::fixtureLibrary() + QStringLiteral("/modules/texts/rawtext/lmtestthml");
    }

private slots:
    // Qt Test calls this before the first test and skips the tests if a check in it fails. The
    // directories come first, since the first call of backend() creates the backend and loads its
    // modules.
    void initTestCase() {
        QVERIFY(testkit::initDirectories());
        QVERIFY(filtertest::backend()->findModuleByName("LmTestThML"));
        filtertest::setStandardBible("LmTestBible");
    }

    void thml_data() {
        QTest::addColumn<QString>("thml");
        QTest::addColumn<QString>("html");
        // The note attribute is work, key and note number. Numbering restarts at 1 with each
        // render, so most rows expect /1. The blanks around the marker are part of the output.
        const QString note1 = " <span class=\"footnote\" note=\"LmTestThML/Gen 1:1/1\">*</span> ";
        const QString note2 = " <span class=\"footnote\" note=\"LmTestThML/Gen 1:1/2\">*</span> ";
        QTest::newRow("notes in any case") << "a<note>text</note>b<NOTE>t</NOTE>c" << "a" + note1 + "b" + note2 + "c";
        QTest::newRow("reference inside a note")
            << "a<note>see <scripRef passage=\"Gen 1:1\">Gen 1:1</scripRef></note>b" << "a" + note1 + "b";
        QTest::newRow("passage")
            << "<scripRef passage=\"Rom 3:23\">Romans 3:23</scripRef>"
            << "<span class=\"crossreference\"><a href=\"sword://Bible/LmTestBible/Romans 3:23; \" "
               "crossrefs=\"Romans 3:23; \">Romans 3:23</a></span>";
        // Without a passage attribute the text is split at semicolons and each piece gets its own
        // link. The piece "2:3" takes its book from the piece before it and becomes Genesis 2:3,
        // while its leading blank stays in the link text.
        QTest::newRow("references from the text")
            << "<scripRef>Gen 1:1; 2:3</scripRef>"
            << "<span class=\"crossreference\"><a href=\"sword://Bible/LmTestBible/Genesis 1:1; \" "
               "crossrefs=\"Genesis 1:1; \">Gen 1:1</a>; <a href=\"sword://Bible/LmTestBible/Genesis 2:3; \" "
               "crossrefs=\"Genesis 2:3; \"> 2:3</a></span>";
        QTest::newRow("trailing semicolon")
            << "<scripRef>Gen 1:1;</scripRef>"
            << "<span class=\"crossreference\"><a href=\"sword://Bible/LmTestBible/Genesis 1:1; \" "
               "crossrefs=\"Genesis 1:1; \">Gen 1:1</a>; <a href=\"sword://Bible/LmTestBible/\" crossrefs=\"\"></a></span>";
        QTest::newRow("end of a reference never started") << "a</scripRef>b" << "ab";
        // A sync tag follows the word it describes, so the span start has to go in before text
        // already written. It reaches back to the previous sync, which is why "In the beginning"
        // is one span, but leaves out the blank before "God". Number and morphology of one word
        // share a span.
        QTest::newRow("word spans")
            << "In the beginning<sync type=\"Strongs\" value=\"H7225\"/> God<sync type=\"Strongs\" value=\"H430\"/>"
               "<sync type=\"morph\" value=\"N\"/>."
            << "<span lemma=\"H7225\">In the beginning</span> <span morph=\"N\" lemma=\"H430\">God</span>.";
        // No text stands between the two numbers, so the second joins the open word's lemma with a
        // bar instead of starting a span.
        QTest::newRow("two numbers of one word")
            << "x<sync type=\"Strongs\" value=\"H1\"/><sync type=\"Strongs\" value=\"H2\"/>" << "<span lemma=\"H1|H2\">x</span>";
        QTest::newRow("number in capitals")
            << "word<sync type=\"STRONGS\" value=\"G1\"/>" << "<span lemma=\"G1\">word</span>";
        QTest::newRow("morphology in capitals")
            << "word<sync type=\"Strongs\" value=\"G1\"/><sync type=\"MORPH\" value=\"N\"/>" << "<span morph=\"N\" lemma=\"G1\">word</span>";
        // The span goes around the whole b element. Starting it inside would leave the two
        // elements wrongly nested.
        QTest::newRow("word in markup")
            << "<b>x</b><sync type=\"Strongs\" value=\"G1\"/>" << "<span lemma=\"G1\"><b>x</b></span>";
        // The reach back for "God" has to stop at the note marker, or the footnote would become
        // part of the word.
        QTest::newRow("number right after a note")
            << "x<sync type=\"Strongs\" value=\"G1\"/><note>n</note>God<sync type=\"Strongs\" value=\"G2\"/>"
            << "<span lemma=\"G1\">x</span>" + note1 + "<span lemma=\"G2\">God</span>";
        QTest::newRow("note first in the entry")
            << "<note>n</note>God<sync type=\"Strongs\" value=\"G2\"/> made"
            << note1 + "<span lemma=\"G2\">God</span> made";
        // With no text before it the number has no word to mark, and no empty span is written.
        QTest::newRow("numbers without a word") << "<sync type=\"Strongs\" value=\"G1\"/> x" << " x";
        QTest::newRow("sync without a value") << "a<sync type=\"Strongs\"/>b" << "ab";
        QTest::newRow("other sync dropped") << "a<sync type=\"x\" value=\"1\"/>b" << "ab";
        QTest::newRow("headings")
            << "<div class=\"sechead\">T</div><div class=\"TITLE\">B</div>"
            << "<div class=\"sectiontitle\">T</div><div class=\"booktitle\">B</div>";
        // When the start tag of a division is dropped its end tag has to go too, or a stray end
        // would remain.
        QTest::newRow("division of another class") << "<div class=\"other\">k</div><div>x</div>" << "kx";
        QTest::newRow("division end closing nothing") << "a</div>b" << "ab";
        // Only a foreign element with a language gets a span. Of the three end tags just the first
        // closes one, so the filter has to know for each end whether its start wrote anything.
        QTest::newRow("foreign")
            << "<foreign lang=\"el\">x</foreign><foreign>y</foreign></foreign>" << "<span class=\"foreign\" lang=\"el\">x</span>y";
        QTest::newRow("picture outside the work's folder") << "<img src=\"../../../../etc/passwd\" />" << "";
        QTest::newRow("image element outside the folder") << "<image src=\"../../../../etc/passwd\"/>x" << "x";
        // The path is judged after it is resolved: images/../../lmtestthml/a.png leaves the folder
        // and returns to it, giving a.png inside it. The output has the resolved form.
        QTest::newRow("picture climbing back in") << "<img src=\"images/../../lmtestthml/a.png\" />"
                                                 << "<img src=\"" + QUrl::fromLocalFile(thmlFolder() + "/a.png").toString() + "\" />";
        // Element and attribute names count in any case, and a leading slash means the work's
        // folder, not the root of the file system.
        QTest::newRow("picture source named in capitals")
            << "<IMG SRC=\"../../../../etc/passwd\">x<Image Src=\"/images/dove.png\"/>"
            << "x<img src=\"" + QUrl::fromLocalFile(thmlFolder() + "/images/dove.png").toString() + "\" />";
        // The style value is judged with its character references decoded: &#114; is r, so the
        // value contains url( and the attribute goes. The paragraph itself stays, as does the
        // plain colour style.
        QTest::newRow("html loading from elsewhere")
            << "<table background=\"http://e/x.png\"><tr><td>a</td></tr></table><video src=\"http://e/v\"></video>"
               "<p style=\"background:u&#114;l(http://e/x)\">c</p><p style=\"color:red\">d</p>"
            << "<table><tr><td>a</td></tr></table><p>c</p><p style=\"color:red\">d</p>";
        QTest::newRow("picture") << "<img src=\"/images/dove.png\" />"
                                 << "<img src=\"" + QUrl::fromLocalFile(thmlFolder() + "/images/dove.png").toString() + "\" />";
        // Elements still open at the end of the fragment are closed innermost first.
        QTest::newRow("html left open") << "<b>x<p>y" << "<b>x<p>y</p></b>";
        QTest::newRow("html end closing nothing") << "x</b></font>y" << "xy";
        QTest::newRow("html case") << "<B>x</b> <br>y" << "<B>x</B> <br>y";
        // Attributes are dropped one by one and the link element stays, whereas script tags go
        // entirely and leave their content as text.
        QTest::newRow("html passes")
            << "<b>For God</b> <a href=\"javascript:alert(1)\" onclick=\"alert(2)\">so</a><script>x</script>"
            << "<b>For God</b> <a>so</a>x";
    }
    void thml() {
        QFETCH(QString, thml);
        QFETCH(QString, html);
        QCOMPARE(render(m_thml, "LmTestThML", "Gen 1:1", thml), html);
    }

    // A work that declares no Strong's numbers keeps no sync tags either.
    void thmlWithoutWordTags() {
        // The same filter object runs here with another work, so it is the work passed in that
        // decides whether sync tags become spans.
        QCOMPARE(render(m_thml, "LmTestTEI", "AARON", "God<sync type=\"Strongs\" value=\"H430\"/> made"),
                 QString("God made"));
    }

    // Both fragments are rendered and the standard Bible is restored before the first comparison,
    // because a failed QCOMPARE returns at once and would leave later tests without it. A
    // reference with a passage keeps bare span and link tags, one without keeps just its text.
    void thmlWithoutStandardBible() {
        filtertest::setStandardBible(QString());
        const QString passage = render(m_thml, "LmTestThML", "Gen 1:1", "<scripRef passage=\"Rom 3:23\">Romans</scripRef>");
        const QString text = render(m_thml, "LmTestThML", "Gen 1:1", "see <scripRef>Gen 1:1; 2:3</scripRef>.");
        filtertest::setStandardBible("LmTestBible");
        QCOMPARE(passage, QString("<span><a>Romans</a></span>"));
        QCOMPARE(text, QString("see Gen 1:1; 2:3."));
    }

    // The work is a column here because word tags depend on it: one row uses a work without them.
    void gbf_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("gbf");
        QTest::addColumn<QString>("html");
        const QString note = " <span class=\"footnote\" note=\"LmTestGBF/Gen 1:1/1\">*</span> ";
        // RB marks where the annotated word begins, so the word gets a span of its own ahead of
        // the marker.
        QTest::newRow("footnote with its text")
            << "LmTestGBF" << "<RB>word<RF>note text<Rf>" << "<span class=\"footnotepre\">word</span>" + note;
        QTest::newRow("footnote alone") << "LmTestGBF" << "a<RF>n<Rf>b" << "a" + note + "b";
        QTest::newRow("font") << "LmTestGBF" << "<FNTimes New Roman>x<Fn>" << "<font face=\"Times New Roman\">x</font>";
        // The digits are a decimal character code: 65 gives A and 233 gives é. Code 60 is the
        // less-than sign and has to come out as an entity, or it would open a tag. A code that is
        // no number writes nothing.
        QTest::newRow("characters") << "LmTestGBF" << "<CA65><CA233><CA60><CAx>" << QString::fromUtf8("Aé&lt;");
        QTest::newRow("breaks") << "LmTestGBF" << "a<CM>b<CL>c<CG><CT>" << "a<br/>b<br/>c&gt;&lt;";
        QTest::newRow("styles")
            << "LmTestGBF" << "<FI>i<Fi><FB>b<Fb><FR>r<Fr><FU>u<Fu><FO>o<Fo><FS>s<Fs><FV>v<Fv>"
            << "<span class=\"italic\">i</span><span class=\"bold\">b</span><span class=\"jesuswords\">r</span>"
               "<u>u</u><span class=\"quotation\">o</span><span class=\"sup\">s</span><span class=\"sub\">v</span>";
        // JL has no output of its own; it ends whichever of JR or JC is open.
        QTest::newRow("titles and alignment")
            << "LmTestGBF" << "<TT>t<Tt><TS>s<Ts><JR>r<JL><JC>c<JL>"
            << "<div class=\"booktitle\">t</div><div class=\"sectiontitle\">s</div>"
               "<span class=\"right\">r</span><span class=\"center\">c</span>";
        QTest::newRow("ends closing nothing") << "LmTestGBF" << "a<Fi><Fr><JL><Fn>b" << "ab";
        // The second Pp finds no open cite and writes nothing. The text inside the RX tag is
        // itself printed in italics, and the last PP is closed at the end of the fragment.
        QTest::newRow("poetry and reference ends")
            << "LmTestGBF" << "<PP>a<Pp>b<Pp><RX Gen 1:1>c<Rx><PP>d" << "<cite>a</cite>b<i>Gen 1:1</i>c<cite>d</cite>";
        QTest::newRow("left open") << "LmTestGBF" << "<FR>words" << "<span class=\"jesuswords\">words</span>";
        // The lemma is the tag without its W, with leading zeros kept: WH07225 gives H07225.
        QTest::newRow("word spans")
            << "LmTestGBF" << "In the beginning<WH07225> God<WH0430>"
            << "<span lemma=\"H07225\">In the beginning</span> <span lemma=\"H0430\">God</span>";
        QTest::newRow("number and morphology")
            << "LmTestGBF" << "created<WH01254><WTH8804>" << "<span morph=\"H8804\" lemma=\"H01254\">created</span>";
        // The text since the last tag is ", word", so the span start has to move past the comma
        // and blank.
        QTest::newRow("punctuation outside the span")
            << "LmTestGBF" << "a<WH2>, word<WH1>" << "<span lemma=\"H2\">a</span>, <span lemma=\"H1\">word</span>";
        QTest::newRow("second number")
            << "LmTestGBF" << "x<WH1><WH2>" << "<span lemma=\"H1|H2\">x</span>";
        // A number that comes after the morphology still joins the lemma of the same word.
        QTest::newRow("number, morphology, number")
            << "LmTestGBF" << "x<WH1><WTH8804><WH2>" << "<span morph=\"H8804\" lemma=\"H1|H2\">x</span>";
        QTest::newRow("segment starting with a tag")
            << "LmTestGBF" << "<WH1> x" << " x";
        // The tag's text would end up inside a quoted attribute, so a word tag holding a quotation
        // mark is dropped whole.
        QTest::newRow("word tag carrying markup") << "LmTestGBF" << "was<WTH8804\" onclick=\"alert(1)>." << "was.";
        QTest::newRow("work without word tags")
            << "LmTestTEI" << "x<WH1><WTH8804> y" << "x y";
    }
    // Each work needs a key of its own kind: a verse for LmTestGBF, a headword for LmTestTEI. The
    // expected notes contain that verse.
    void gbf() {
        QFETCH(QString, work);
        QFETCH(QString, gbf);
        QFETCH(QString, html);
        QCOMPARE(render(m_gbf, work.toUtf8().constData(), work == "LmTestGBF" ? "Gen 1:1" : "AARON", gbf), html);
    }

    void tei_data() {
        QTest::addColumn<QString>("tei");
        QTest::addColumn<QString>("html");
        QTest::newRow("reference into the standard Bible")
            << "<ref osisRef=\"Gen.1.1\">Gen 1:1</ref>"
            << "<a href=\"sword://Bible/LmTestBible/Genesis 1:1; \" crossrefs=\"Genesis 1:1; \">Gen 1:1</a>";
        // The prefix before the colon names the work and takes precedence over the standard Bible.
        // The href has the reference spelled out, while crossrefs keeps the osisRef as written.
        QTest::newRow("reference into a named work")
            << "<ref osisRef=\"LmTestComm:Gen.1.1\">c</ref>"
            << "<a href=\"sword://Commentary/LmTestComm/Genesis 1:1; \" crossrefs=\"LmTestComm:Gen.1.1\">c</a>";
        QTest::newRow("reference without osisRef") << "<ref target=\"LmTestTEI:MOSES\">MOSES</ref>" << "MOSES";
        // Markup and references inside a note leave the text with it. An empty note element gets
        // neither marker nor number, so the note after it is number 2.
        QTest::newRow("notes")
            << "a<note>n <hi rend=\"bold\">b</hi> <ref osisRef=\"Gen.1.1\">r</ref></note>c<note/>d<note>m</note>"
            << "a <span class=\"footnote\" note=\"LmTestTEI/AARON/1\">*</span> cd"
               " <span class=\"footnote\" note=\"LmTestTEI/AARON/2\">*</span> ";
        // The rend value becomes the class. Without one a bare span is still written, which gives
        // the end tag something to close.
        QTest::newRow("styles")
            << "<hi rend=\"italic\">x</hi><hi>y</hi><hi rend=\"line-through\">z</hi>"
            << "<span class=\"italic\">x</span><span>y</span><span class=\"line-through\">z</span>";
        QTest::newRow("ends closing nothing") << "a</hi></ref></orth></sense>b" << "ab";
        QTest::newRow("library element left open") << "<orth>o" << "<b>o</b>";
        QTest::newRow("script") << "a<script>alert(1)</script>b" << "aalert(1)b";
        QTest::newRow("pictures")
            << "<graphic url=\"a.png\"/><graphic url=\"../../../../etc/passwd\"/>"
            << "<img src=\"" + QUrl::fromLocalFile(testkit::fixtureLibrary() + "/modules/lexdict/rawld/lmtesttei/a.png").toString()
                   + "\" />";
    }
    void tei() {
        QFETCH(QString, tei);
        QFETCH(QString, html);
        QCOMPARE(render(m_tei, "LmTestTEI", "AARON", tei), html);
    }

    // Unlike the ThML passage case, no bare link tags remain here, just the text. The standard
    // Bible is again restored before the comparison.
    void teiWithoutStandardBible() {
        filtertest::setStandardBible(QString());
        const QString html = render(m_tei, "LmTestTEI", "AARON", "<ref osisRef=\"Gen.1.1\">Gen 1:1</ref>.");
        filtertest::setStandardBible("LmTestBible");
        QCOMPARE(html, QString("Gen 1:1."));
    }

    void strippedThML() {
        // The stripped text of ThML works, which the search index reads, comes
        // from our strip filter: character references become characters.
        sword::SWModule* module = filtertest::backend()->getModule("LmTestThML");
        QVERIFY(module);
        module->setKey("John 3:16");
        const QString plain = QString::fromUtf8(module->stripText());
        // The bytes c3 a9 are é in UTF-8, the character that the reference in the stored entry has
        // to turn into.
        QVERIFY2(plain.contains(QString::fromUtf8("the world\xc3\xa9.")), qPrintable(plain));
        QVERIFY2(!plain.contains(QLatin1Char('<')), qPrintable(plain));
    }

    // The part column is a piece the HTML must contain, not the whole of it.
    void wholeEntries_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("part");
        QTest::newRow("thml") << "LmTestThML" << "Gen 1:1" << "<div class=\"sectiontitle\">The Creation</div>";
        QTest::newRow("gbf") << "LmTestGBF" << "John 3:16" << QString::fromUtf8("caf\xc3\xa9");
        QTest::newRow("tei") << "LmTestTEI" << "AARON" << "<span class=\"italic\">high priest</span>";
    }
    void wholeEntries() {
        // Entries read through the works, with the library's option filters
        // and the render filter the backend attached.
        QFETCH(QString, work);
        QFETCH(QString, key);
        QFETCH(QString, part);
        CSwordBackend::FilterOptions options;
        // Every option set here is on, so that notes, headings and word tags all reach the render
        // filter. They are set on the shared backend, and nothing here sets them back.
        options.footnotes = options.strongNumbers = options.morphTags = options.lemmas = 1;
        options.redLetterWords = options.headings = options.scriptureReferences = 1;
        filtertest::backend()->setFilterOptions(options);
        sword::SWModule* module = filtertest::backend()->getModule(work.toUtf8().constData());
        QVERIFY(module);
        module->setKey(key.toUtf8().constData());
        const QString html = QString::fromUtf8(module->renderText().c_str());
        QString error;
        // Balance is checked first, and on failure the message gives the parser's error and column
        // ahead of the HTML.
        QVERIFY2(filtertest::isBalanced(html, &error), qPrintable(error + ": " + html));
        QVERIFY2(html.contains(part), qPrintable(html));
        QVERIFY2(filtertest::unsafeTags(html).isEmpty(), qPrintable(html));
    }
};

// The main function made here needs no display. The moc file is included below because a class
// with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestMarkupFilters)
#include "tst_markupfilters.moc"
