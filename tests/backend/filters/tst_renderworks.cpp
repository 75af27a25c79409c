// lumora-test: timeout=900
#include <QtTest>

#include <encfiltmgr.h>
#include <swmgr.h>

#include "backend/filters/lm_gbfhtml.h"
#include "backend/filters/lm_osishtml.h"
#include "backend/filters/lm_plainhtml.h"
#include "backend/filters/lm_teihtml.h"
#include "backend/filters/lm_thmlhtml.h"
#include "filtertestkit.h"
#include "testkit/testkit.h"

// Whole works through the render filters: the Debian Bibles and lexicons
// render into balanced HTML, and hostile works bring no script into a page.
class TestRenderWorks : public QObject {
    Q_OBJECT

    static int count(const QString& text, const QRegularExpression& rx) {
        // Counts non-overlapping matches. The loop header has to call it.next(), because hasNext()
        // alone does not advance the iterator.
        int n = 0;
        for (auto it = rx.globalMatch(text); it.hasNext(); it.next())
            ++n;
        return n;
    }

private slots:
    void initTestCase() {
        QVERIFY(testkit::initDirectories());
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
        CSwordBackend* b = filtertest::backend();
        // Qt Test runs no test function after a failed initTestCase(), so a missing engKJV2006eb
        // ends the run here.
        QVERIFY(b->findModuleByName("engKJV2006eb"));
        CSwordBackend::FilterOptions options;
        // bibles() counts lemmas and footnote markers in the HTML, so the options that show them
        // must be on before it renders. They are set once on the shared backend; hostileWorks()
        // builds a manager of its own and switches options there itself.
        options.footnotes = options.strongNumbers = options.headings = options.morphTags = options.lemmas = 1;
        options.hebrewPoints = options.hebrewCantillation = options.greekAccents = 1;
        options.textualVariants = 2;
        options.redLetterWords = options.scriptureReferences = options.morphSegmentation = 1;
        b->setFilterOptions(options);
        filtertest::setStandardBible("engKJV2006eb");
    }

    void bibles_data() {
        QTest::addColumn<QString>("work");
        QTest::newRow("KJV") << "engKJV2006eb";
        QTest::newRow("WEB") << "engWEB2015eb";
    }
    void bibles() {
        // Every verse is balanced, and every word the raw text tags with a
        // Strong's number is shown with a lemma, in the verse or in its
        // headings.
        QFETCH(QString, work);
        sword::SWModule* module = filtertest::backend()->getModule(work.toUtf8().constData());
        QVERIFY(module);
        // Matches once per opening w tag, however many numbers its lemma holds: lemma="strong:H1
        // strong:H2" counts as 1. The [^>]* keeps the match inside a single tag.
        const QRegularExpression tagged(QStringLiteral("<w\\s[^>]*lemma=\"[^\"]*strong:"));
        const QRegularExpression lemma(QStringLiteral("<span [^>]*lemma=\""));
        // Captures the last part of the note attribute, so note="KJV/Gen 1:1/2" gives 2. Neither
        // of the first two parts may hold a slash or a quote.
        const QRegularExpression marker(QStringLiteral("class=\"footnote\" note=\"[^/\"]*/[^/\"]*/([0-9]+)\""));
        int markers = 0;
        int verses = 0;
        int failures = 0;
        long words = 0;
        long lemmas = 0;
        // popError() returns the pending error and clears it. Stepping past the last verse sets
        // one, which ends the loop.
        for (module->setPosition(sword::TOP); !module->popError(); module->increment()) {
            ++verses;
            const QString raw = QString::fromUtf8(module->getRawEntry());
            // Rendering fills the entry attributes for this verse, so it has to come before the
            // footnote and heading lookups below.
            QString html = QString::fromUtf8(module->renderText().c_str());
            // Each footnote marker names the entry attribute of its own body.
            auto& notes = module->getEntryAttributes()["Footnote"];
            for (auto it = marker.globalMatch(html); it.hasNext();) {
                const QByteArray n = it.next().captured(1).toLatin1();
                ++markers;
                auto note = notes.find(n.constData());
                // A marker fails when its number has no entry or names a cross-reference. The end
                // test stands first because an end iterator must not be dereferenced.
                if (note == notes.end() || note->second["type"] == "crossReference") {
                    // Footnote and verse failures share this counter. From the sixth on they still
                    // count towards the final check but are not printed.
                    if (++failures <= 5)
                        qWarning() << module->getKeyText() << "footnote" << n;
                }
            }
            // Headings before the verse are shown from the entry attributes.
            const auto headings = module->getEntryAttributes()["Heading"]["Preverse"];
            // A tagged word shown in a heading counts in tags, so leaving the heading out would
            // make shown too small. The headings are appended after the marker loop, so markers
            // inside them are not looked up.
            for (const auto& heading : headings)
                html += QString::fromUtf8(module->renderText(heading.second.c_str()).c_str());
            QString error;
            const int tags = count(raw, tagged);
            const int shown = count(html, lemma);
            words += tags;
            lemmas += shown;
            // A verse with five tagged words and four lemma spans fails even if its HTML is
            // balanced. Comparing verse by verse keeps a surplus in one from hiding a gap in
            // another, which totals alone would allow.
            if (!filtertest::isBalanced(html, &error) || tags != shown) {
                if (++failures <= 5)
                    qWarning() << module->getKeyText() << error << tags << shown << html.left(400);
            }
        }
        // The two floors catch a run that proves little: a text that ends early or carries no
        // tagged words could otherwise finish with zero failures.
        QVERIFY(verses > 31000);
        QVERIFY(words > 300000);
        QCOMPARE(failures, 0);
        QCOMPARE(lemmas, words);
        // The KJV row makes no demand on the number of footnotes, so it also passes with no
        // markers at all.
        if (work == QLatin1String("engWEB2015eb"))
            QVERIFY(markers > 1000);
    }

    void lexicons_data() {
        QTest::addColumn<QString>("work");
        // A floor for the number of entries, not the exact count.
        QTest::addColumn<int>("minimum");
        QTest::newRow("StrongsGreek") << "StrongsGreek" << 5000;
        QTest::newRow("StrongsHebrew") << "StrongsHebrew" << 8000;
        QTest::newRow("Nave") << "Nave" << 5000;
    }
    void lexicons() {
        QFETCH(QString, work);
        QFETCH(int, minimum);
        sword::SWModule* module = filtertest::backend()->getModule(work.toUtf8().constData());
        QVERIFY(module);
        // StrongsHebrew names no source type, so no render filter is
        // attached to it; it is TEI.
        Filters::LM_TEIHTML tei;
        // The decision rests on the module's filter list and not on its name, so a work that
        // already has a render filter does not get a second one.
        const bool own = module->getRenderFilters().empty();
        if (own)
            module->addRenderFilter(&tei);
        int entries = 0;
        int failures = 0;
        int links = 0;
        // The cap ends the loop even if the module does not report its end.
        for (module->setPosition(sword::TOP); !module->popError() && entries < 100000; module->increment()) {
            ++entries;
            const QString html = QString::fromUtf8(module->renderText().c_str());
            links += html.count(QStringLiteral("<a href=\"sword://Bible/"));
            QString error;
            if (!filtertest::isBalanced(html, &error) && ++failures <= 5)
                qWarning() << module->getKeyText() << error << html.left(400);
        }
        // The filter lives on this stack while the module belongs to the shared backend, so it
        // must be detached before the method returns. QVERIFY and QCOMPARE return at once on
        // failure, so the checks have to stay below this line.
        if (own)
            module->removeRenderFilter(&tei);
        QVERIFY(entries >= minimum);
        QCOMPARE(failures, 0);
        if (work == QLatin1String("Nave"))
            QVERIFY(links > 10000);
    }

    void hostileWorks() {
        // Works whose text carries scripts, event handlers and script
        // addresses in every markup.
        const QString broken = qEnvironmentVariable("LUMORA_BROKEN_FIXTURES");
        QVERIFY(QFile::exists(broken + QStringLiteral("/mods.d/script.conf")));
        // A separate manager keeps these works out of the shared backend. SWMgr takes ownership of
        // the filter manager and deletes it, so nothing is freed here.
        sword::SWMgr mgr(broken.toLocal8Bit().constData(), true, new sword::EncodingFilterMgr(sword::ENC_UTF8));
        Filters::LM_OSISHTML osis;
        Filters::LM_ThMLHTML thml;
        Filters::LM_GBFHTML gbf;
        Filters::LM_TEIHTML tei;
        Filters::LM_PLAINHTML plain;
        const struct {
            const char* work;
            sword::SWFilter* filter;
        } works[] = {{"LmBadScript", &osis}, {"LmBadScriptThML", &thml}, {"LmBadScriptGBF", &gbf},
                     {"LmBadScriptTEI", &tei}, {"LmBadScriptPlain", &plain}};
        const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]*)\""));
        // An option that is off strips its markup before the render filter sees it. These are on
        // so that notes, numbers, morphology and red letters reach the filters under test.
        mgr.setGlobalOption("Footnotes", "On");
        mgr.setGlobalOption("Strong's Numbers", "On");
        mgr.setGlobalOption("Morphological Tags", "On");
        mgr.setGlobalOption("Words of Christ in Red", "On");
        for (const auto& w : works) {
            sword::SWModule* module = mgr.getModule(w.work);
            QVERIFY2(module, w.work);
            module->addRenderFilter(w.filter);
            const QString folder = QFileInfo(QString::fromLocal8Bit(module->getConfigEntry("AbsoluteDataPath"))).canonicalFilePath();
            int nonEmpty = 0;
            int entries = 0;
            for (module->setPosition(sword::TOP); !module->popError() && entries < 40000; module->increment()) {
                ++entries;
                const QString html = QString::fromUtf8(module->renderText().c_str());
                // Positions without text render to nothing and are skipped. The nonEmpty check
                // after the loop then keeps a work without any output from passing.
                if (html.trimmed().isEmpty())
                    continue;
                ++nonEmpty;
                const QStringList unsafe = filtertest::unsafeTags(html);
                QVERIFY2(unsafe.isEmpty(), qPrintable(QString::fromUtf8(w.work) + ": " + unsafe.join(' ')));
                QVERIFY2(!html.contains(QStringLiteral("<script"), Qt::CaseInsensitive), qPrintable(html));
                // Pictures are files of the work's own folder.
                for (auto it = picture.globalMatch(html); it.hasNext();) {
                    const QFileInfo file(QUrl(it.next().captured(1)).toLocalFile());
                    // Both paths are canonical, so links and ".." are resolved before the
                    // comparison. The added slash keeps a sibling out: /lib/a would be a prefix of
                    // /lib/ab/x.png, /lib/a/ is not. An address with no existing file behind it
                    // passes.
                    QVERIFY2(!file.exists() || file.canonicalFilePath().startsWith(folder + QLatin1Char('/')),
                             qPrintable(html));
                }
            }
            QVERIFY2(nonEmpty >= 1, w.work);
        }
    }

    void hostileFragments_data() {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("fragment");
        // The single-quoted values contain double quotes: copied unescaped into a double-quoted
        // attribute, the first would end it and add an onclick. The href hides its scheme behind
        // blanks, mixed case and &#83;, which is S.
        QTest::newRow("osis attributes")
            << "osis" << "<hi type='bold\" onclick=\"x'>a</hi><abbr expansion='\" onmouseover=\"x'>b</abbr>"
                         "<a href=\"  JaVa&#83;cript:alert(1)\" onclick=\"x\">c</a><figure src=\"javascript:x\"/>";
        QTest::newRow("osis elements")
            << "osis" << "<iframe src=\"x\"></iframe><object data=\"x\"></object><svg onload=\"x\"/><style>x</style>"
                         "<!-- <script>x</script> --><q who=\"Jesus\" marker='\"><script>x</script>'>a</q>";
        QTest::newRow("thml") << "thml" << "<img src=\"x\" onerror=\"x\"/><font color=\"red\" onclick=\"x\">a</font>"
                                          "<a href=\"vbscript:x\">b</a><p style=\"background:url(javascript:x)\">c</p>"
                                          "<foreign lang='\"><script>'>d</foreign><sync type=\"Strongs\" value='\" onclick=\"x'/>";
        // These load something without running a script. In CSS \75 is the letter u, so \75rl(
        // reads as url(, and plaintext has no end tag, so it would swallow the rest of a page.
        QTest::newRow("thml loading") << "thml" << "<IMG SRC=\"http://e/x.png\"><image src=\"file:///etc/x\"/>"
                                                  "<audio src=\"http://e/a\"></audio><td background=\"http://e/b\">c</td>"
                                                  "<p style=\"background:\\75rl(http://e/x)\">d</p><plaintext>";
        // The osisRef value holds single quotes, which would break out of an attribute that the
        // filter writes in single quotes.
        QTest::newRow("tei") << "tei" << "<hi rend=\"bold\" onclick=\"x\">a</hi><ref target=\"javascript:x\">b</ref>"
                                        "<ref osisRef=\"Gen.1.1' onclick='x\">c</ref><graphic url=\"javascript:x\"/>";
        // In decimal ASCII 60 is < and 62 is >, so the two CA tokens around the word would form a
        // script tag if written out unescaped.
        QTest::newRow("gbf") << "gbf" << "<FN\" onclick=\"x>a<Fn><CA60>script<CA62>x<WG1 onclick=x>";
    }
    void hostileFragments() {
        QFETCH(QString, markup);
        QFETCH(QString, fragment);
        Filters::LM_OSISHTML osis;
        Filters::LM_ThMLHTML thml;
        Filters::LM_GBFHTML gbf;
        Filters::LM_TEIHTML tei;
        QString html;
        // The markup name picks both the filter and the fixture work to render through. Any other
        // name falls through to TEI, whose work is keyed by headword and not by verse, so a new
        // markup needs its own branch.
        if (markup == "osis")
            html = filtertest::render(osis, "LmTestBible", "Gen 1:1", fragment);
        else if (markup == "thml")
            html = filtertest::render(thml, "LmTestThML", "Gen 1:1", fragment);
        else if (markup == "gbf")
            html = filtertest::render(gbf, "LmTestGBF", "Gen 1:1", fragment);
        else
            html = filtertest::render(tei, "LmTestTEI", "AARON", fragment);
        QVERIFY2(filtertest::unsafeTags(html).isEmpty(), qPrintable(html));
        QVERIFY2(!html.contains(QStringLiteral("<script"), Qt::CaseInsensitive), qPrintable(html));
        // The osis row wraps a script in a comment, and the comment opener itself must not reach
        // the page either.
        QVERIFY2(!html.contains(QStringLiteral("<!--")), qPrintable(html));
        QString error;
        QVERIFY2(filtertest::isBalanced(html, &error), qPrintable(error + ": " + html));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRenderWorks)
#include "tst_renderworks.moc"
