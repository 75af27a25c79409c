// Broken and hostile works: the services layer survives them.
// lumora-test: timeout=300
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <memory>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>
#include <thread>

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>

#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/drivers/cswordbookmoduleinfo.h"
#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/drivers/lmworkcheck.h"
#include "backend/filters/lm_gbfhtml.h"
#include "backend/filters/lm_osishtml.h"
#include "backend/filters/lm_plainhtml.h"
#include "backend/filters/lm_teihtml.h"
#include "backend/filters/lm_thmlhtml.h"
#include "backend/keys/cswordldkey.h"
#include "backend/keys/cswordtreekey.h"
#include "backend/keys/cswordversekey.h"
#include "backend/keys/lmwalkguard.h"
#include "backend/cswordmodulesearch.h"
#include "backend/managers/cswordbackend.h"
#include "backend/rendering/centrydisplay.h"
#include "util/cpointers.h"
#include "util/directory.h"
#include "util/tool.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"
#include "tst_brokenworks_scan.h"

namespace {

// The process may never hold more address space than this.
constexpr rlim_t addressLimit = rlim_t(1) << 30;
// No single step on a tiny work may take longer than this.
constexpr qint64 stepLimitMs = 20000;

// Empty when the variable is not set; initTestCase stops the run in that case.
QString brokenLibrary() { return QString::fromLocal8Bit(qgetenv("LUMORA_BROKEN_FIXTURES")); }

// The folder holding the temporary home and the working folder.
QString testRoot() { return QString::fromLocal8Bit(qgetenv("LUMORA_TEST_TMP")); }

// Linux only. From a line such as "VmPeak:   123456 kB" it cuts the 7 characters of the label,
// trims the rest and takes the first word, 123456. Returns -1 when the file cannot be opened or
// has no such line.
qint64 vmPeakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Aborts the run with the name of the step when one step hangs, so that a
// loop shows where it is instead of running into the test's time limit.
class Watchdog {
public:
    Watchdog()
        : m_thread([this] { run(); }) {}
    // The thread must be joined before the members it uses are destroyed, and a std::thread still
    // joinable at its destruction would end the program. The notification spares waiting out the
    // current second.
    ~Watchdog() {
        {
            // This scope releases the lock before the join: run() needs the mutex to return from
            // its wait, so joining while holding it would deadlock.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // Only one step is remembered, so steps must not be nested: the inner end() would leave the
    // outer step unwatched.
    void begin(const QString& step) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_step = step.toStdString();
        m_started = std::chrono::steady_clock::now();
        m_running = true;
    }
    void end() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
    }

private:
    // Holds the mutex except while it waits, so begin() and end() get in between two looks at the
    // clock. The loop tests m_stop again after each wake-up, which also covers spurious ones.
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::seconds(1));
            // 90 seconds lie well above stepLimitMs. A step that returns after 30 seconds fails
            // normally in step(), while one that does not return is ended here within about a
            // second of the limit.
            if (m_running && std::chrono::steady_clock::now() - m_started > std::chrono::seconds(90)) {
                fprintf(stderr, "hangs: %s\n", m_step.c_str());
                // abort() need not flush open streams, so the name of the step is pushed out
                // first.
                fflush(stderr);
                abort();
            }
        }
    }
    // Guards the step name, the start time and both flags, which the test thread writes and the
    // watching thread reads.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_step;
    std::chrono::steady_clock::time_point m_started;
    bool m_running = false;
    bool m_stop = false;
    // Must stay the last member: members are initialised in order of declaration, and the thread
    // uses the ones above as soon as it starts.
    std::thread m_thread;
};

// Filled only while initTestCase loads the library. Later tests compare these texts word for word.
QStringList loadWarnings;
QtMessageHandler previousHandler = nullptr;
// Passes each message on, so collecting warnings does not take them out of the test log.
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg)
        loadWarnings << text;
    previousHandler(type, context, text);
}

} // namespace

// The tests share one backend that has loaded the damaged works next to the sound ones. QtTest
// runs the slots in the order declared, and some depend on it: indexAndSearch builds the indexes
// searchAllWorks needs, and cleanupTestCase compares the folders with the state initTestCase
// recorded.
class TestBrokenWorks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void scanner_data();
    void scanner();
    void hostileMarkupIsLiveInTheLibrary_data();
    void hostileMarkupIsLiveInTheLibrary();
    void renderFilters_data();
    void renderFilters();
    void workCheck_data();
    void workCheck();
    void walkGuard();
    void listing();
    void leftOutWithWarnings_data();
    void leftOutWithWarnings();
    void missingKeysEnd();
    void lexiconReadAsWritten_data();
    void lexiconReadAsWritten();
    void unsafeNamesStayInTheirFolders();
    void configurationIsInert();
    void entryTextIsKept_data();
    void entryTextIsKept();
    void soundTextReads_data();
    void soundTextReads();
    void readEveryEntry_data();
    void readEveryEntry();
    void indexAndSearch_data();
    void indexAndSearch();
    void searchAllWorks();
    void cleanupTestCase();

private:
    // Kept out of the slots so that QtTest does not run it as a test.
    void worksData();
    // Reads, strips and renders the entry the key stands on.
    void readEntry(CSwordModuleInfo* work, CSwordKey* key, int* texts);

    // Runs one step under the time limit and the watchdog.
    template <typename F>
    void step(const QString& what, F&& f) {
        // A QVERIFY inside f returns from the lambda alone, so end() is still reached and the
        // watchdog does not count on into the next step.
        m_watchdog.begin(what);
        QElapsedTimer t;
        t.start();
        f();
        const qint64 ms = t.elapsed();
        m_watchdog.end();
        // This too returns from step() only. The calling test goes on after a slow step, although
        // it is already marked as failed.
        QVERIFY2(ms < stepLimitMs, qPrintable(QStringLiteral("%1 took %2 ms").arg(what).arg(ms)));
    }

    Watchdog m_watchdog;
    // Created in initTestCase, registered with CPointers, and deleted through it in
    // cleanupTestCase.
    CSwordBackend* m_backend = nullptr;
    CSwordBackend::DisplayOptions m_displayOptions;
    CSwordBackend::FilterOptions m_filterOptions;
    // Keyed by paths relative to the folder, such as mods.d/name-dotdot.conf.
    QMap<QString, QString> m_rootBefore;
    QMap<QString, QString> m_libraryBefore;
};

// The order matters: the memory limit comes before the first work is opened, and the snapshots
// come after the test's own files are written but before the backend loads. Whatever loading
// writes therefore counts as a change.
void TestBrokenWorks::initTestCase() {
    QVERIFY2(!brokenLibrary().isEmpty() && QDir(brokenLibrary() + "/mods.d").exists(),
             "LUMORA_BROKEN_FIXTURES names no library");
    QVERIFY2(!testRoot().isEmpty() && QDir(testRoot()).exists(), "not run through run-isolated.sh");
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer maps terabytes of shadow memory: the limit holds in
    // the plain build only.
    const rlimit limit{addressLimit, addressLimit};
    // The limit is 2^30 bytes, 1 GiB. Soft and hard limit are set alike, so an ordinary process
    // cannot raise it again later.
    QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
#endif

    testkit::useLibraries({brokenLibrary(), testkit::fixtureLibrary()});
    // Files of the user's that nothing may remove.
    QDir().mkpath(testkit::homeDir() + "/.lumora");
    // Written before the snapshot and looked for again at the end.
    QFile keep(testkit::homeDir() + "/.lumora/keep-me");
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("the user's own file\n");
    keep.close();

    m_rootBefore = brokenworks::snapshot(testRoot());
    m_libraryBefore = brokenworks::snapshot(brokenLibrary());
    // Shows that the snapshot really reads the folder. If it came back empty both times, the
    // comparison at the end would find no change and prove nothing.
    QVERIFY(m_libraryBefore.contains("mods.d/name-dotdot.conf"));

    // The backend loads both libraries under the time limit.
    QVERIFY(testkit::initDirectories());
    // Installed around the loading alone and put back right after it, before the next check can
    // return early.
    previousHandler = qInstallMessageHandler(collectWarnings);
    QElapsedTimer loading;
    loading.start();
    step("load the library", [&] {
        m_backend = new CSwordBackend();
        CPointers::setBackend(m_backend);
        m_backend->initModules(CSwordBackend::OtherChange);
    });
    const qint64 loadMs = loading.elapsed();
    qInstallMessageHandler(previousHandler);
    // Stricter than the 20 seconds of a step: both libraries together have to load in under 5.
    QVERIFY2(loadMs < 5000, qPrintable(QString::number(loadMs)));
    QVERIFY(!m_backend->moduleList().isEmpty());
    m_displayOptions.lineBreaks = m_displayOptions.verseNumbers = 1;
    m_filterOptions.footnotes = m_filterOptions.strongNumbers = m_filterOptions.headings = 1;
    m_filterOptions.morphTags = m_filterOptions.lemmas = m_filterOptions.redLetterWords = 1;
    m_filterOptions.scriptureReferences = m_filterOptions.textualVariants = 1;
    // These options hold for keys read directly. Pages get the same set as an argument of text().
    m_backend->setFilterOptions(m_filterOptions);
}

// Later checks trust the scanner in both directions: one that found nothing would let them all
// pass, and one that found too much would fail sound pages. So the rows hold harmless look-alikes
// first and live script after them.
void TestBrokenWorks::scanner_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("live");
    QTest::newRow("plain text") << "God so <b>loved</b> the world" << false;
    QTest::newRow("escaped script") << "&lt;script&gt;alert(1)&lt;/script&gt; onclick=x javascript:y" << false;
    // The text stands inside a quoted value and is no attribute of its own.
    QTest::newRow("handler text in a title") << "<span title=\"a onclick=b\">x</span>" << false;
    // The scheme of the link is sword, and the other one is only part of its path.
    QTest::newRow("inert link") << "<a href=\"sword://Bible/KJV/javascript:alert(1)\">x</a>" << false;
    QTest::newRow("comment") << "<!-- <script>alert(1)</script> -->" << false;
    QTest::newRow("script") << "a<script>alert(1)</script>" << true;
    QTest::newRow("script upper, slash") << "<SCRIPT/x>alert(1)</SCRIPT>" << true;
    QTest::newRow("handler") << "<b onclick=\"alert(1)\">x</b>" << true;
    QTest::newRow("handler unquoted") << "<img src=x onerror=alert(1)>" << true;
    // HTML lets a slash separate the tag name from an attribute just as a blank does.
    QTest::newRow("handler after slash") << "<img/onerror=alert(1)>" << true;
    QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">x</a>" << true;
    // Browsers drop leading blanks and inner tabs from a link and ignore the case of the scheme,
    // so this still runs.
    QTest::newRow("spaced, mixed case") << "<a href=' JaVa\tScRiPt:alert(1)'>x</a>" << true;
    // A browser resolves the entities to j and a colon before it looks at the scheme.
    QTest::newRow("entity encoded") << "<a href=\"&#106;avascript&colon;alert(1)\">x</a>" << true;
    QTest::newRow("style url") << "<div style=\"background:url(javascript:alert(1))\">x</div>" << true;
    QTest::newRow("iframe") << "<iframe src=\"http://example.org/\"></iframe>" << true;
}

void TestBrokenWorks::scanner() {
    QFETCH(QString, html);
    QFETCH(bool, live);
    // The scanner returns a list of what it found; an empty list means nothing would run.
    QCOMPARE(!brokenworks::liveScript(html).isEmpty(), live);
}

// The library's own HTML rendering passes the hostile markup through, so
// the works test what they are meant to test.
void TestBrokenWorks::hostileMarkupIsLiveInTheLibrary_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("key");
    QTest::newRow("OSIS") << "LmBadScript" << "Gen 1:4";
    QTest::newRow("ThML") << "LmBadScriptThML" << "Alpha";
    QTest::newRow("ThML handler") << "LmBadScriptThML" << "Beta";
}

// Opens the library with the XHTML filters of SWORD and without the backend, so none of our
// filters takes part.
void TestBrokenWorks::hostileMarkupIsLiveInTheLibrary() {
    QFETCH(QString, work);
    QFETCH(QString, key);
    sword::SWMgr mgr(QFile::encodeName(brokenLibrary()).constData(), true,
                     new sword::MarkupFilterMgr(sword::FMT_XHTML), false, false);
    sword::SWModule* m = mgr.getModule(work.toUtf8().constData());
    QVERIFY(m);
    m->setKey(key.toUtf8().constData());
    const QString html = QString::fromUtf8(m->renderText().c_str());
    QVERIFY2(!brokenworks::liveScript(html).isEmpty(), qPrintable(html));
}

void TestBrokenWorks::renderFilters_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("markup");
    QTest::newRow("OSIS") << "LmBadScript" << "OSIS";
    QTest::newRow("ThML") << "LmBadScriptThML" << "ThML";
    QTest::newRow("ThML as RawLD4") << "LmBadLexLiar" << "ThML";
    QTest::newRow("TEI") << "LmBadScriptTEI" << "TEI";
    QTest::newRow("GBF") << "LmBadScriptGBF" << "GBF";
    QTest::newRow("plain") << "LmBadScriptPlain" << "Plain";
}

// Every entry of the hostile works through our render filter alone, on a
// library manager of its own (the backend attaches the same filters).
void TestBrokenWorks::renderFilters() {
    QFETCH(QString, work);
    QFETCH(QString, markup);
    // Declared before the manager, so it is destroyed after it, and the module cannot be left with
    // a dead filter.
    std::unique_ptr<sword::SWFilter> filter;
    // The last branch catches all remaining markup names, here Plain.
    if (markup == "OSIS")
        filter.reset(new Filters::LM_OSISHTML);
    else if (markup == "ThML")
        filter.reset(new Filters::LM_ThMLHTML);
    else if (markup == "TEI")
        filter.reset(new Filters::LM_TEIHTML);
    else if (markup == "GBF")
        filter.reset(new Filters::LM_GBFHTML);
    else
        filter.reset(new Filters::LM_PLAINHTML);
    // The null filter manager keeps the filters of SWORD out, so the output is the work of the one
    // added below.
    sword::SWMgr mgr(QFile::encodeName(brokenLibrary()).constData(), true, nullptr, false, false);
    sword::SWModule* m = mgr.getModule(work.toUtf8().constData());
    QVERIFY(m);
    m->addRenderFilter(filter.get());
    int entries = 0;
    step(work + " render", [&] {
        QSet<QByteArray> seen; // the library's own walk of LmBadLexLiar never ends
        // The walk ends at the first of three events: an error at the end of the work, a key text
        // seen before, or 40000 entries. Asking for the error also clears it.
        for (*m = sword::TOP; !m->popError() && entries < 40000; (*m)++) {
            if (seen.contains(m->getKeyText()))
                break;
            // The set keeps a copy of the text, as the module's own pointer may change content
            // when it moves on.
            seen.insert(m->getKeyText());
            // Empty entries are not counted, so the check after the walk proves that something was
            // rendered.
            if (QByteArray(m->getRawEntry()).trimmed().isEmpty())
                continue;
            ++entries;
            const QString html = QString::fromUtf8(m->renderText().c_str());
            const QStringList live = brokenworks::liveScript(html);
            // Leaves the lambda only, so the filter is still removed from the module below.
            QVERIFY2(live.isEmpty(), qPrintable(QString::fromUtf8(m->getKeyText()) + ": " + live.join(", ")
                                                + "\n" + html));
        }
    });
    m->removeRenderFilter(filter.get());
    QVERIFY(entries > 0);
}

// True means that the check must name a problem. The works in the loop are odd or damaged too, but
// have to pass.
void TestBrokenWorks::workCheck_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<bool>("refused");
    QTest::newRow("parent loop") << "LmBadLoopParent" << true;
    QTest::newRow("sibling loop") << "LmBadLoopSibling" << true;
    QTest::newRow("own sibling") << "LmBadLoopSelf" << true;
    QTest::newRow("link circle") << "LmBadLinks" << true;
    QTest::newRow("lexicon index cut in a record") << "LmBadLexCut" << true;
    QTest::newRow("compressed lexicon index cut in a record") << "LmBadZLexCut" << true;
    for (const char* w : {"LmBadLoopChild", "LmBadEndless", "LmBadEndless4", "LmBadUnsorted",
                          "LmBadScriptThML", "LmBadLexLiar", "LmBadScript"})
        QTest::newRow(w) << w << false;
}

void TestBrokenWorks::workCheck() {
    QFETCH(QString, work);
    QFETCH(bool, refused);
    sword::SWMgr mgr(QFile::encodeName(brokenLibrary()).constData(), true, nullptr, false, false);
    sword::SWModule* m = mgr.getModule(work.toUtf8().constData());
    QVERIFY(m);
    QString problem;
    step(work + " check", [&] { problem = LmWorkCheck::problem(m); });
    QCOMPARE(!problem.isEmpty(), refused);
    // A refused work is not read, since reading it might not end.
    if (refused)
        return;
    // A work that passes can be read to the end by the library.
    step(work + " read", [&] {
        // The count of 1000 bounds walks that would go on for good, as that of LmBadLexLiar.
        // Reaching it is no failure; what counts is that the reads return in time.
        int n = 0;
        for (*m = sword::TOP; !m->popError() && n < 1000; (*m)++, ++n)
            m->getRawEntry();
    });
}

namespace {
int warnings = 0;
// Unlike collectWarnings this passes nothing on, so the warnings provoked on purpose stay out of
// the log.
void countWarnings(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtWarningMsg)
        ++warnings;
}
} // namespace

// Results are gathered in flags and checked only after the old handler is back: a failing QVERIFY
// returns at once and would leave the counting one installed.
void TestBrokenWorks::walkGuard() {
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    warnings = 0;
    // An empty text counts as a new one like the others.
    LmWalkGuard texts("texts");
    const bool textsOk = texts.fresh(QByteArray("AAA")) && texts.fresh(QByteArray("BBB"))
                         && texts.fresh(QByteArray());
    const bool textRepeat = texts.fresh(QByteArray("BBB"));
    // CCC has not been seen yet, but a guard that has met a repeat stays stopped and refuses
    // whatever follows.
    const bool textAfter = texts.fresh(QByteArray("CCC"));
    LmWalkGuard nodes("nodes");
    // Offsets need only be new, not ascending, so 4 after 8 is accepted.
    const bool nodesOk = nodes.fresh(0ul) && nodes.fresh(8ul) && nodes.fresh(4ul);
    const bool nodeRepeat = nodes.fresh(8ul);
    LmWalkGuard order("order");
    // Here each value must be greater than the one before. -1, 3 and 7 pass, a second 7 stands
    // still and 2 goes back.
    const bool orderOk = order.advances(-1) && order.advances(3) && order.advances(7);
    const bool orderStill = order.advances(7);
    const bool orderBack = order.advances(2);
    qInstallMessageHandler(previous);
    QVERIFY(textsOk && nodesOk && orderOk);
    QVERIFY(!textRepeat && !textAfter && texts.stopped());
    QVERIFY(!nodeRepeat);
    QVERIFY(!orderStill && !orderBack);
    // Five calls were refused, two each for texts and order and one for nodes, but a guard warns
    // only the first time.
    QCOMPARE(warnings, 3); // one for each walk
}

// Checks both sides of the loading: damaged works that can still be read must be listed, and those
// that would not end or cannot be opened must not.
void TestBrokenWorks::listing() {
    QVERIFY(m_backend);
    QStringList names;
    for (CSwordModuleInfo* w : m_backend->moduleList())
        names << w->name();
    // Sound works of both libraries, and the damaged ones the library can read.
    for (const char* w : {"LmTestBible", "LmTestComm", "LmTestLex", "LmTestBook", "LmBadScript",
                          "LmBadScriptThML", "LmBadScriptTEI", "LmBadScriptGBF", "LmBadScriptPlain",
                          "LmBadLatin1", "LmBadLatin1Lex", "LmBadLiar", "LmBadUnsorted"})
        QVERIFY2(names.contains(w), w);
    // Works the library would spin on while reading, and an unknown driver.
    for (const char* w : {"LmBadLoopParent", "LmBadLinks", "LmBadDriver"})
        QVERIFY2(!names.contains(w), w);
    // A name with bytes that are no UTF-8 is listed, readable and not
    // reported as left out.
    const QString bytesName = QString::fromUtf8("LmBad\xff\xfeName");
    QVERIFY(names.contains(bytesName));
    // The key belongs to the caller, hence the unique_ptr.
    std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(m_backend->findModuleByName(bytesName)));
    QVERIFY(key && key->key(QStringLiteral("Genesis 1:1")));
    QVERIFY(!key->strippedText().isEmpty());
    // The warning could spell the odd bytes in some other way, so the work is recognised by the
    // readable halves around them.
    for (const QString& warning : loadWarnings)
        QVERIFY2(!warning.contains("LmBad") || !warning.contains("Name"), qPrintable(warning));
    CSwordModuleInfo* latin = m_backend->findModuleByName("LmBadLatin1");
    QVERIFY(latin);
    // The work is not in UTF-8, yet its description must come out with the right accents, so
    // configuration values are converted as well.
    QVERIFY(!latin->isUnicode());
    const QString description = latin->config(CSwordModuleInfo::Description);
    QVERIFY2(description.contains(QString::fromUtf8("f\u00fcr Caf\u00e9")), qPrintable(description));
}

// The reasons are compared word for word with the warnings, so a change of wording in the check
// has to be made here too.
void TestBrokenWorks::leftOutWithWarnings_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown driver") << "LmBadDriver" << "its driver \"NoSuchDriver\" is unknown";
    QTest::newRow("no driver") << "LmBadNoDriver" << "it names no driver";
    QTest::newRow("climbing data path") << "LmBadClimb" << "its DataPath leads out of the library";
    QTest::newRow("book cut in a name") << "LmBadCutBook" << "a node of the tree is cut short";
    QTest::newRow("parent loop") << "LmBadLoopParent" << "the tree of the book loops";
    QTest::newRow("sibling loop") << "LmBadLoopSibling" << "the tree of the book loops";
    QTest::newRow("own sibling") << "LmBadLoopSelf" << "the tree of the book loops";
    QTest::newRow("lexicon index cut in a record") << "LmBadLexCut" << "the lexicon index is cut short";
    QTest::newRow("compressed lexicon index cut in a record")
        << "LmBadZLexCut" << "the lexicon index is cut short";
    QTest::newRow("link circle") << "LmBadLinks" << "entries of the lexicon link to each other in a circle";
    // 4026531840 bytes are 3.75 times the limit of 1 GiB, so in the plain build an attempt to
    // allocate the claimed length would fail.
    QTest::newRow("huge raw verse") << "LmBadHugeVerse" << "an entry claims a length of 4026531840 bytes";
    QTest::newRow("huge verse in a block") << "LmBadHugeZVerse" << "an entry claims a length of 4026531840 bytes";
    QTest::newRow("huge lexicon entry") << "LmBadHugeLex" << "an entry claims a length of 4026531840 bytes";
    QTest::newRow("huge book text") << "LmBadHugeBook" << "an entry claims a length of 4026531840 bytes";
    QTest::newRow("huge block") << "LmBadHugeBlock" << "a compressed block claims a length of 4026531840 bytes";
}

void TestBrokenWorks::leftOutWithWarnings() {
    QFETCH(QString, work);
    QFETCH(QString, reason);
    QVERIFY(!m_backend->findModuleByName(work));
    const QString warning = QStringLiteral("The work \"%1\" is left out: %2").arg(work, reason);
    // contains() on a string list compares whole strings, so the warning must match completely.
    QVERIFY2(loadWarnings.contains(warning), qPrintable(loadWarnings.join('\n')));
}

// Every book and lexicon that loads answers keys it does not hold, as a
// window, a session or a bookmark may name them.
void TestBrokenWorks::missingKeysEnd() {
    QVERIFY(m_backend);
    int works = 0;
    for (CSwordModuleInfo* w : m_backend->moduleList()) {
        if (w->type() != CSwordModuleInfo::GenericBook && w->type() != CSwordModuleInfo::Lexicon)
            continue;
        ++works;
        // Each lookup gets a fresh key, so the place where one text ended cannot affect the next.
        for (const QString& text : {QStringLiteral("Gen 1:1"), QStringLiteral("/No such/section"),
                                    QStringLiteral("zzz"), QStringLiteral("BBB")}) {
            std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(w));
            QVERIFY(key);
            // The results are ignored: a lookup may land anywhere, but it has to come back in
            // time.
            step(w->name() + " at " + text, [&] {
                key->key(text);
                key->rawText();
            });
        }
    }
    // Keeps the test from passing because the type filter left hardly a work over.
    QVERIFY(works > 10);
}

// In the first two rows the length of the index does not fit the claimed driver. In the last it
// fits both, so the length alone cannot decide and the data has to.
void TestBrokenWorks::lexiconReadAsWritten_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("claimed");
    QTest::addColumn<QString>("written");
    QTest::newRow("index no whole number of RawLD4 records")
        << "LmBadLexLiarOdd" << "BBB" << "Entry BBB." << "RawLD4" << "RawLD";
    QTest::newRow("index no whole number of RawLD records")
        << "LmBadLexLiarOddRawLD" << "BBB" << "Entry BBB." << "RawLD" << "RawLD4";
    QTest::newRow("index of whole records of both")
        << "LmBadLexLiar" << "Delta" << "Pictures from elsewhere" << "RawLD4" << "RawLD";
}

// A raw lexicon is read with the driver its data was written for, with a warning.
void TestBrokenWorks::lexiconReadAsWritten() {
    QFETCH(QString, work);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, claimed);
    QFETCH(QString, written);
    // The claimed driver comes first and the one found in the data second; the first two rows
    // cover both directions.
    const QString warning = QStringLiteral("The work \"%1\" claims the driver \"%2\" over data written for \"%3\".")
                                .arg(work, claimed, written);
    QVERIFY2(loadWarnings.contains(warning), qPrintable(loadWarnings.join('\n')));
    std::unique_ptr<CSwordKey> entry;
    step(work + " at " + key, [&] { entry = testkit::entryKey(m_backend, work, key); });
    QVERIFY(entry);
    // Compared without regard to case, as a lexicon may store its keys in capitals.
    QCOMPARE(entry->key().toUpper(), key.toUpper());
    QVERIFY2(entry->strippedText().contains(text), qPrintable(entry->strippedText()));
}

void TestBrokenWorks::configurationIsInert() {
    QVERIFY(m_backend);
    for (CSwordModuleInfo* w : m_backend->moduleList()) {
        // The version argument carries markup of its own, so the text passed in is tested along
        // with the configuration of each work.
        const QString tip = util::tool::remoteModuleToolTip(w, QStringLiteral("2.0<script>alert(1)</script>"));
        QVERIFY2(brokenworks::liveScript(tip).isEmpty(), qPrintable(w->name() + ": " + tip));
    }
    CSwordModuleInfo* script = m_backend->findModuleByName("LmBadScript");
    const QString tip = util::tool::remoteModuleToolTip(script, QString());
    // An empty tip would also have no live script. The escaped text must be there, which shows
    // that the description is displayed and not dropped.
    QVERIFY2(tip.contains("&lt;script&gt;alert('description')"), qPrintable(tip));

    for (CSwordModuleInfo* w : m_backend->moduleList()) {
        const QString about = w->aboutText();
        QVERIFY2(brokenworks::liveScript(about).isEmpty(), qPrintable(w->name() + ": " + about));
    }
    // The values are shown as text, the RTF line breaks still break lines.
    const QString about = script->aboutText();
    QVERIFY2(about.contains("&lt;script&gt;alert('about')&lt;/script&gt;"), qPrintable(about));
    QVERIFY2(about.contains("&lt;script&gt;alert('holder')"), qPrintable(about));
    // The backslash command itself must not reach the page as text.
    QVERIFY2(!about.contains("\\par"), qPrintable(about));
}

// The last column is the full text a reader should see, with U+FFFD where bytes could not be
// decoded. The words after the damaged place matter most, since they show that the entry was not
// cut off there.
void TestBrokenWorks::entryTextIsKept_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    const QString bytes = QString::fromUtf8("Caf\ufffd and \ufffd\ufffd then the rest.");
    QTest::newRow("entity in a reference") << "LmBadThMLText" << "Entity" << QString::fromUtf8("See Gen 1:1\u00a0& 2 here.");
    QTest::newRow("element in a reference") << "LmBadThMLText" << "Nested" << "See Gen 1:2 here.";
    // A bare sign that opens no tag must not swallow the words after it.
    QTest::newRow("bare less-than sign") << "LmBadThMLText" << "Bare" << "One < two and the rest of the verse.";
    QTest::newRow("bytes that are no UTF-8") << "LmBadThMLText" << "Bytes" << bytes;
    QTest::newRow("bytes that are no UTF-8, OSIS") << "LmBadBytesOSIS" << "Genesis 1:1" << bytes;
    const QString words = QString::fromUtf8("Caf\ufffd \ufffd\ufffd\ufffd and \ufffd\ufffd then the rest.");
    QTest::newRow("bytes that are no UTF-8 in words") << "LmBadThMLText" << "Words" << words;
    QTest::newRow("bytes that are no UTF-8 in words, OSIS") << "LmBadBytesOSIS" << "Genesis 1:2" << words;
    QTest::newRow("bytes that are no UTF-8, GBF") << "LmBadBytesGBF" << "Genesis 1:1" << bytes;
}

// What a reader sees of the rendered entry: its text without the markup.
void TestBrokenWorks::entryTextIsKept() {
    QFETCH(QString, work);
    QFETCH(QString, key);
    QFETCH(QString, text);
    const std::unique_ptr<CSwordKey> k = testkit::entryKey(m_backend, work, key);
    QVERIFY2(k, qPrintable(work + QStringLiteral(": ") + key));
    const auto shown = [](QString html) {
        // Tags go first. Were the entities resolved before, an escaped less-than sign would look
        // like the start of a tag and take text with it.
        html.remove(QRegularExpression("<[^>]*>"));
        html.replace("&#160;", QString(QChar(0xa0))).replace("&nbsp;", QString(QChar(0xa0)));
        // The ampersand comes last: &amp;lt; has to end as &lt;, but replaced first it would go on
        // to become a bare sign.
        return html.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
    };
    const QString html = k->renderedText();
    QVERIFY2(shown(html).trimmed() == text, qPrintable(html + " | " + k->rawText()));
    // Only the first three letters are compared, such as See or Caf, as the stripped text may
    // treat the rest differently.
    QVERIFY2(k->strippedText().contains(text.left(3)), qPrintable(k->strippedText()));
    // References in the page are links into the standard Bible.
    CSwordModuleInfo* const w = k->module();
    const QString page = w->getDisplay()->text({w}, key, m_displayOptions, m_filterOptions);
    // Starts at the body, so that words in the head of the page cannot satisfy the check.
    const QString body = page.mid(page.indexOf("<body"));
    // The last eight characters, "he rest." for the byte rows, show that the entry reaches the
    // page up to its end.
    QVERIFY2(shown(body).contains(text.right(8)), qPrintable(body));
}

// Works with a wrong driver, encoding or name whose data is sound: the text has to come out in
// spite of what the configuration says.
void TestBrokenWorks::soundTextReads_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("fixture Bible") << "LmTestBible" << "John 3:16" << "loved";
    QTest::newRow("zText over commentary data") << "LmBadLiar" << "John 3:16" << "loved the world";
    QTest::newRow("zText4 over zText data") << "LmBadLiar4" << "John 3:16" << "loved the world";
    QTest::newRow("hostile OSIS") << "LmBadScript" << "Genesis 1:1" << "created";
    QTest::newRow("Windows-1252") << "LmBadLatin1" << "Genesis 1:1" << QString::fromUtf8("caf\u00e9");
    QTest::newRow("Windows-1252 quotes") << "LmBadLatin1" << "Genesis 1:1" << QString::fromUtf8("\u201cGod\u201d");
    // A name that cannot serve as a folder does not keep the work from being read.
    QTest::newRow("unsafe name, sound data") << ".." << "John 3:16" << "loved";
}

void TestBrokenWorks::soundTextReads() {
    QFETCH(QString, work);
    QFETCH(QString, key);
    QFETCH(QString, text);
    const std::unique_ptr<CSwordKey> k = testkit::entryKey(m_backend, work, key);
    QVERIFY2(k, qPrintable(work + QStringLiteral(": ") + key));
    const QString stripped = k->strippedText();
    QVERIFY2(stripped.contains(text), qPrintable(stripped));
    // A replacement character would mean that bytes were decoded with the wrong encoding, for
    // example Windows-1252 taken for UTF-8.
    QVERIFY2(!stripped.contains(QChar(0xFFFD)), qPrintable(stripped));
}

// A name such as .. used as a folder would lead to the parent. Works whose name hasSafeName()
// refuses therefore get no place on disk for an index or a cache.
void TestBrokenWorks::unsafeNamesStayInTheirFolders() {
    QVERIFY(m_backend);
    for (CSwordModuleInfo* w : m_backend->moduleList()) {
        if (w->hasSafeName())
            continue;
        // The four names are the ones expected to be refused, the empty one included; a further
        // name turning up here fails the test.
        QVERIFY2(QStringList({"..", "a/b", "", ".LmBadHidden"}).contains(w->name()), qPrintable(w->name()));
        QVERIFY(w->getModuleBaseIndexLocation().isEmpty());
        // Building is tried all the same: the call has to return and leave no index behind.
        step("index " + w->name(), [&] { w->buildIndex(); });
        QVERIFY(!w->hasIndex());
        // A lexicon would also keep a file with its list of keys, so that path has to be empty as
        // well.
        if (auto* lex = qobject_cast<CSwordLexiconModuleInfo*>(w))
            QVERIFY(lex->cacheFilePath().isEmpty());
    }
    // The other direction, so that a check refusing all names would not pass.
    for (const QString& n : {QStringLiteral("LmBadScript"), QStringLiteral("LmTestLex")})
        QVERIFY(m_backend->findModuleByName(n)->hasSafeName());
}

// QtTest calls data functions after initTestCase, so the backend is already loaded. The empty name
// gets a readable row label, while the column keeps the name itself for the lookup.
void TestBrokenWorks::worksData() {
    QTest::addColumn<QString>("work");
    QVERIFY(m_backend);
    for (CSwordModuleInfo* w : m_backend->moduleList())
        QTest::newRow(w->name().isEmpty() ? "(empty name)" : qPrintable(w->name())) << w->name();
}

// Takes one entry through raw, stripped and rendered text and then the full page, and looks for
// live script in the last two. A failed check returns to the caller, which goes on unless it asks
// for the test's state.
void TestBrokenWorks::readEntry(CSwordModuleInfo* work, CSwordKey* key, int* texts) {
    const QString raw = key->rawText();
    // The result is not needed; stripping just has to work for an empty entry too.
    key->strippedText();
    if (raw.trimmed().isEmpty())
        return;
    // Counts entries with raw text, which readEveryEntry needs to tell a work that was read from
    // one that came out blank.
    ++*texts;
    const QString html = key->renderedText();
    const QStringList live = brokenworks::liveScript(html);
    QVERIFY2(live.isEmpty(), qPrintable(work->name() + " " + key->key() + ": " + live.join(", ")));
    // The whole page of the work display, with every text option on.
    Rendering::CEntryDisplay* display = work->getDisplay();
    QVERIFY(display);
    // The page is built from the text of the key, so the display has to find the entry again by
    // itself.
    const QString page = display->text({work}, key->key(), m_displayOptions, m_filterOptions);
    const QStringList livePage = brokenworks::liveScript(page);
    QVERIFY2(livePage.isEmpty(), qPrintable(work->name() + " " + key->key() + " page: " + livePage.join(", ")));
}

void TestBrokenWorks::readEveryEntry_data() { worksData(); }

void TestBrokenWorks::readEveryEntry() {
    QFETCH(QString, work);
    CSwordModuleInfo* w = m_backend->findModuleByName(work);
    QVERIFY(w);
    std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(w));
    QVERIFY(key);
    int texts = 0;
    // The casts in the branches rely on createInstance() choosing the class of the key by the type
    // of the work.
    switch (w->type()) {
    case CSwordModuleInfo::Bible:
    case CSwordModuleInfo::Commentary: {
        auto* vk = static_cast<CSwordVerseKey*>(key.get());
        auto* bible = static_cast<CSwordBibleModuleInfo*>(w);
        step(work + " walk", [&] {
            vk->key(bible->lowerBound().key());
            // Starts below zero so that an index of 0 passes the first comparison.
            long last = -1;
            for (int n = 0; n < 100000; ++n) {
                // The index must grow strictly, so a walk that stands still or turns back fails at
                // once with the key where it happened and does not run on to the cap of 100000.
                QVERIFY2(vk->getIndex() > last, qPrintable(work + " does not advance at " + vk->key()));
                last = vk->getIndex();
                readEntry(w, vk, &texts);
                // A failed check in readEntry() ends only that function, so the loop has to ask
                // whether the test has failed.
                if (QTest::currentTestFailed() || !vk->next(CSwordVerseKey::UseVerse))
                    break;
            }
        });
        break;
    }
    case CSwordModuleInfo::Lexicon: {
        auto* lex = static_cast<CSwordLexiconModuleInfo*>(w);
        QStringList entries;
        // Copies the list while the step is timed, so the loop below runs over its own entries.
        step(work + " entries", [&] { entries = *lex->entries(); });
        // A set drops duplicates, so equal sizes mean that no key is listed twice.
        QCOMPARE(QSet<QString>(entries.begin(), entries.end()).size(), entries.size());
        step(work + " read", [&] {
            for (const QString& e : entries) {
                key->key(e);
                readEntry(w, key.get(), &texts);
            }
        });
        break;
    }
    case CSwordModuleInfo::GenericBook: {
        auto* book = static_cast<CSwordBookModuleInfo*>(w);
        int depth = -1;
        step(work + " depth", [&] { depth = book->depth(); });
        // The -1 remains if depth() never delivered a value. The upper bound catches a tree that
        // leads back into itself.
        QVERIFY(depth >= 0 && depth < 100);
        auto* tk = static_cast<CSwordTreeKey*>(key.get());
        step(work + " walk", [&] {
            // Depth first by first child and next sibling, as the book
            // displays walk; our own walk stops at a node seen before.
            QSet<unsigned long> seen;
            tk->root();
            QVector<unsigned long> pending{tk->getOffset()};
            // The list is used as a stack of offsets still to visit. With the set of offsets seen,
            // a loop in the tree ends by itself; the cap of 10000 bounds a tree that keeps
            // growing.
            while (!pending.isEmpty() && seen.size() < 10000) {
                tk->setOffset(pending.takeLast());
                if (seen.contains(tk->getOffset()))
                    continue;
                seen.insert(tk->getOffset());
                readEntry(w, tk, &texts);
                // Sibling and child are looked up on copies, because both searches must start from
                // the node tk stands on.
                CSwordTreeKey next(*tk);
                if (next.nextSibling())
                    pending.append(next.getOffset());
                // Pushed after the sibling and so taken before it: the walk goes down to the
                // children first.
                CSwordTreeKey child(*tk);
                if (child.firstChild())
                    pending.append(child.getOffset());
            }
        });
        break;
    }
    default:
        QFAIL("unknown type");
    }
    // The sound works show their text.
    static const QStringList sound{"LmTestBible", "LmTestComm", "LmTestLex", "LmTestBook", "LmBadScript",
                                   "LmBadLatin1", "LmBadLatin1Lex", "LmBadLiar", "LmBadScriptThML"};
    // Other works may have no text at all; for them it is enough that the walk ended.
    if (sound.contains(work))
        QVERIFY2(texts > 0, qPrintable(work));
    qInfo("%s: %d entries with text", qPrintable(work), texts);
}

// Works whose name is refused as a folder stay out, since unsafeNamesStayInTheirFolders requires
// that they never get an index.
void TestBrokenWorks::indexAndSearch_data() {
    QTest::addColumn<QString>("work");
    QVERIFY(m_backend);
    for (CSwordModuleInfo* w : m_backend->moduleList())
        if (w->hasSafeName())
            QTest::newRow(qPrintable(w->name())) << w->name();
}

void TestBrokenWorks::indexAndSearch() {
    QFETCH(QString, work);
    CSwordModuleInfo* w = m_backend->findModuleByName(work);
    QVERIFY(w);
    step(work + " index", [&] { w->buildIndex(); });
    QVERIFY(w->hasIndex());
    // The slash at the end keeps out a neighbouring folder whose name merely starts the same way.
    QVERIFY(w->getModuleBaseIndexLocation().startsWith(util::directory::getUserIndexDir().absolutePath() + "/"));
    // The first search runs with an empty scope; the range is added for the second one only.
    sword::ListKey scope;
    bool found = false;
    step(work + " search", [&] { found = w->searchIndexed(QStringLiteral("God"), scope); });
    // Only these works are required to have a hit. For the others it counts that the search
    // returns in time.
    if (QStringList({"LmTestBible", "LmBadScript", "LmBadLatin1", "LmBadLiar"}).contains(work))
        QVERIFY2(found, qPrintable(work));
    if (w->type() == CSwordModuleInfo::Bible) {
        sword::VerseKey range;
        range.setLowerBound(sword::VerseKey("Gen 1:1"));
        range.setUpperBound(sword::VerseKey("Gen 1:31"));
        scope << range;
        bool inScope = false;
        step(work + " search in Genesis 1", [&] { inScope = w->searchIndexed(QStringLiteral("God"), scope); });
        // LmBadLiar is left out here: it must contain the word somewhere, but need not have it in
        // Genesis 1.
        if (QStringList({"LmTestBible", "LmBadScript", "LmBadLatin1"}).contains(work))
            QVERIFY2(inScope, qPrintable(work));
        // Checks the hits of the second search. With no hits the loop does nothing, which is
        // allowed for works not named above.
        for (int i = 0; i < w->searchResult().getCount(); ++i)
            QVERIFY(QString::fromUtf8(w->searchResult().getElement(i)->getText()).startsWith("Genesis 1:"));
    }
}

// One search over every indexed work at once, as the search dialog runs it,
// within a scope and with a query the parser refuses.
void TestBrokenWorks::searchAllWorks() {
    // Collects the works that indexAndSearch gave an index. Run alone, this test finds too few and
    // stops at the size check.
    QList<CSwordModuleInfo*> works;
    for (CSwordModuleInfo* w : m_backend->moduleList())
        if (w->hasIndex())
            works << w;
    QVERIFY(works.size() > 20);
    CSwordModuleSearch search;
    search.setModules(works);
    sword::VerseKey parser;
    // The scope has two separate parts, Genesis 1 and John 3, so a hit between them would show
    // that only the outer ends were used.
    sword::ListKey scope = parser.parseVerseList("Gen 1:1-Gen 1:31; John 3", "Genesis 1:1", true);
    search.setSearchScope(scope);
    search.setSearchedText(QStringLiteral("God OR loved"));
    step("search all works", [&] { QVERIFY(search.startSearch()); });
    QVERIFY(search.foundItems());
    // Lexicons and books have no verse keys to hold against the scope.
    for (CSwordModuleInfo* w : works) {
        if (w->type() != CSwordModuleInfo::Bible && w->type() != CSwordModuleInfo::Commentary)
            continue;
        const sword::ListKey& result = w->searchResult();
        for (int i = 0; i < result.getCount(); ++i) {
            const QString key = QString::fromUtf8(result.getElement(i)->getText());
            QVERIFY2(key.startsWith("Genesis 1:") || key.startsWith("John 3:"), qPrintable(w->name() + " " + key));
        }
    }
    // The scope is removed first, so that an empty result comes from the query and not from the
    // range.
    search.resetSearchScope();
    // Two open brackets and an open quote make the query unreadable for the parser.
    search.setSearchedText(QStringLiteral("((\"<script>"));
    step("search with a broken query", [&] { search.startSearch(); });
    // The hits of the first search must be gone too, or the dialog would show them for the refused
    // query.
    QVERIFY(!search.foundItems());
}

// The backend is deleted first, so that files it writes or removes while closing are part of the
// comparison.
void TestBrokenWorks::cleanupTestCase() {
    CPointers::deleteBackend();
    // The listed paths are where changes are expected; a change elsewhere below the test folder
    // fails the run.
    const QStringList outside = brokenworks::changes(m_rootBefore, brokenworks::snapshot(testRoot()),
                                                     {"home/.lumora", "home/.sword/sword.conf", "home/.sword/mods.d"});
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    // This file lies in one of the excepted folders, so the comparison would not notice its loss.
    // The same holds for the SWORD configuration checked next.
    QVERIFY2(QFile::exists(testkit::homeDir() + "/.lumora/keep-me"), "the user's file was removed");
    QVERIFY(QFile::exists(testkit::homeDir() + "/.sword/sword.conf"));
    // No exceptions here: the library of damaged works may only be read.
    const QStringList inLibrary = brokenworks::changes(m_libraryBefore, brokenworks::snapshot(brokenLibrary()));
    QVERIFY2(inLibrary.isEmpty(), qPrintable(inLibrary.join('\n')));
    const qint64 peak = vmPeakKb();
    QVERIFY(peak > 0);
#ifndef __SANITIZE_ADDRESS__
    // VmPeak counts address space, the same quantity the limit restricts, in units of 1024 bytes:
    // 2^30 / 1024 = 1048576.
    QVERIFY2(peak < qint64(addressLimit / 1024), qPrintable(QString::number(peak)));
#endif
    qInfo("VmPeak %lld kB", peak);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBrokenWorks)
#include "tst_brokenworks.moc"
