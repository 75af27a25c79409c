// Broken and hostile works: the services layer survives them.
// lumora-test: timeout=300
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>
#include <thread>

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>

#include "backend/drivers/lmworkcheck.h"
#include "testkit/testkit.h"
#include "tst_brokenworks_scan.h"

namespace {

// The process may never hold more address space than this.
constexpr rlim_t addressLimit = rlim_t(3) << 30;
// No single step on a tiny work may take longer than this.
constexpr qint64 stepLimitMs = 20000;

QString brokenLibrary() { return QString::fromLocal8Bit(qgetenv("LUMORA_BROKEN_FIXTURES")); }

// The folder holding the temporary home and the working folder.
QString testRoot() { return QString::fromLocal8Bit(qgetenv("LUMORA_TEST_TMP")); }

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
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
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
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::seconds(1));
            if (m_running && std::chrono::steady_clock::now() - m_started > std::chrono::seconds(90)) {
                fprintf(stderr, "hangs: %s\n", m_step.c_str());
                fflush(stderr);
                abort();
            }
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_step;
    std::chrono::steady_clock::time_point m_started;
    bool m_running = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

class TestBrokenWorks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void scanner_data();
    void scanner();
    void hostileMarkupIsLiveInTheLibrary_data();
    void hostileMarkupIsLiveInTheLibrary();
    void workCheck_data();
    void workCheck();
    void cleanupTestCase();

private:
    // Runs one step under the time limit and the watchdog.
    template <typename F>
    void step(const QString& what, F&& f) {
        m_watchdog.begin(what);
        QElapsedTimer t;
        t.start();
        f();
        const qint64 ms = t.elapsed();
        m_watchdog.end();
        QVERIFY2(ms < stepLimitMs, qPrintable(QStringLiteral("%1 took %2 ms").arg(what).arg(ms)));
    }

    Watchdog m_watchdog;
    QMap<QString, QString> m_rootBefore;
    QMap<QString, QString> m_libraryBefore;
};

void TestBrokenWorks::initTestCase() {
    QVERIFY2(!brokenLibrary().isEmpty() && QDir(brokenLibrary() + "/mods.d").exists(),
             "LUMORA_BROKEN_FIXTURES names no library");
    QVERIFY2(!testRoot().isEmpty() && QDir(testRoot()).exists(), "not run through run-isolated.sh");
    const rlimit limit{addressLimit, addressLimit};
    QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);

    testkit::useLibraries({brokenLibrary(), testkit::fixtureLibrary()});
    // Files of the user's that nothing may remove.
    QDir().mkpath(testkit::homeDir() + "/.lumora");
    QFile keep(testkit::homeDir() + "/.lumora/keep-me");
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("the user's own file\n");
    keep.close();

    m_rootBefore = brokenworks::snapshot(testRoot());
    m_libraryBefore = brokenworks::snapshot(brokenLibrary());
    QVERIFY(m_libraryBefore.contains("mods.d/name-dotdot.conf"));
}

void TestBrokenWorks::scanner_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("live");
    QTest::newRow("plain text") << "God so <b>loved</b> the world" << false;
    QTest::newRow("escaped script") << "&lt;script&gt;alert(1)&lt;/script&gt; onclick=x javascript:y" << false;
    QTest::newRow("handler text in a title") << "<span title=\"a onclick=b\">x</span>" << false;
    QTest::newRow("inert link") << "<a href=\"sword://Bible/KJV/javascript:alert(1)\">x</a>" << false;
    QTest::newRow("comment") << "<!-- <script>alert(1)</script> -->" << false;
    QTest::newRow("script") << "a<script>alert(1)</script>" << true;
    QTest::newRow("script upper, slash") << "<SCRIPT/x>alert(1)</SCRIPT>" << true;
    QTest::newRow("handler") << "<b onclick=\"alert(1)\">x</b>" << true;
    QTest::newRow("handler unquoted") << "<img src=x onerror=alert(1)>" << true;
    QTest::newRow("handler after slash") << "<img/onerror=alert(1)>" << true;
    QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">x</a>" << true;
    QTest::newRow("spaced, mixed case") << "<a href=' JaVa\tScRiPt:alert(1)'>x</a>" << true;
    QTest::newRow("entity encoded") << "<a href=\"&#106;avascript&colon;alert(1)\">x</a>" << true;
    QTest::newRow("style url") << "<div style=\"background:url(javascript:alert(1))\">x</div>" << true;
    QTest::newRow("iframe") << "<iframe src=\"http://example.org/\"></iframe>" << true;
}

void TestBrokenWorks::scanner() {
    QFETCH(QString, html);
    QFETCH(bool, live);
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

void TestBrokenWorks::workCheck_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<bool>("refused");
    QTest::newRow("parent loop") << "LmBadLoopParent" << true;
    QTest::newRow("link circle") << "LmBadLinks" << true;
    for (const char* w : {"LmBadLoopSibling", "LmBadLoopChild", "LmBadLoopSelf", "LmBadEndless",
                          "LmBadEndless4", "LmBadUnsorted", "LmBadScriptThML", "LmBadLexLiar", "LmBadScript"})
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
    if (refused)
        return;
    // A work that passes can be read to the end by the library.
    step(work + " read", [&] {
        int n = 0;
        for (*m = sword::TOP; !m->popError() && n < 1000; (*m)++, ++n)
            m->getRawEntry();
    });
}

void TestBrokenWorks::cleanupTestCase() {
    const QStringList outside = brokenworks::changes(m_rootBefore, brokenworks::snapshot(testRoot()),
                                                     {"home/.lumora", "home/.sword"});
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    QVERIFY2(QFile::exists(testkit::homeDir() + "/.lumora/keep-me"), "the user's file was removed");
    QVERIFY(QFile::exists(testkit::homeDir() + "/.sword/sword.conf"));
    const QStringList inLibrary = brokenworks::changes(m_libraryBefore, brokenworks::snapshot(brokenLibrary()));
    QVERIFY2(inLibrary.isEmpty(), qPrintable(inLibrary.join('\n')));
    const qint64 peak = vmPeakKb();
    QVERIFY(peak > 0);
    QVERIFY2(peak < qint64(addressLimit / 1024), qPrintable(QString::number(peak)));
    qInfo("VmPeak %lld kB", peak);
}

QTEST_GUILESS_MAIN(TestBrokenWorks)
#include "tst_brokenworks.moc"
