// Speed figures of Lumora against the bare SWORD library. One line per
// figure; each line that compares ends with "ratio <ours over anchor>".
//
// Runs in a private home folder whose library configuration names the
// fixture works and the system's works, so the user's files stay untouched.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <encfiltmgr.h>
#include <localemgr.h>
#include <swmgr.h>

#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "benchfigures.h"
#include "util/cpointers.h"
#include "util/directory.h"

// Figures of other parts of the program, linked in when present.
void benchRender() __attribute__((weak));
void benchFilters() __attribute__((weak));
void benchWindow() __attribute__((weak));
void benchBookmarks() __attribute__((weak));

namespace bench {

double bestOf(int runs, const std::function<void()>& job) {
    // LUMORA_BENCH_RUNS raises the number of runs of a best of several, for
    // a profiler.
    if (runs > 1)
        runs = std::max(runs, qEnvironmentVariableIntValue("LUMORA_BENCH_RUNS"));
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        job();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void ratioLine(const char* label, const char* oursName, double ours, const char* anchorName, double anchor) {
    std::printf("%s: %s %.1f ms, %s %.1f ms, ratio %.2f\n", label, oursName, ours, anchorName, anchor,
                anchor > 0 ? ours / anchor : 0.0);
    std::fflush(stdout);
}

QString fixtureLibrary() {
    const QByteArray env = qgetenv("LUMORA_FIXTURES");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QDir(QCoreApplication::applicationDirPath() + "/../fixtures/library").absolutePath();
}

QString systemLibrary() { return QStringLiteral("/usr/share/sword"); }

} // namespace bench

namespace {

/// As the program without "--debug": warnings are printed, debug lines not.
void messageOutput(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg)
        std::abort();
}

bool makeHome(const QString& home, const QStringList& libraries) {
    QDir().mkpath(home + "/.sword");
    QFile conf(home + "/.sword/sword.conf");
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&conf);
    out << "[Install]\n";
    for (int i = 0; i < libraries.size(); ++i)
        out << (i == 0 ? "DataPath=" : "AugmentPath=") << libraries.at(i) << "\n";
    return true;
}

/// P1: loading every work through our backend against a bare library
/// manager over the same folders.
void benchLoad() {
    // The first manager of a process reads the locales; both sides share that.
    sword::LocaleMgr::getSystemLocaleMgr();
    double bare = 1e300, ours = 1e300;
    for (int i = 0; i < 15; ++i) {
        bare = std::min(bare, bench::bestOf(1, [] {
            sword::SWMgr mgr(new sword::EncodingFilterMgr(sword::ENC_UTF8));
        }));
        ours = std::min(ours, bench::bestOf(1, [] {
            CSwordBackend backend;
            backend.initModules(CSwordBackend::OtherChange);
        }));
    }
    bench::ratioLine("P1 load the fixture and Debian works", "CSwordBackend", ours, "bare sword::SWMgr", bare);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && (qstrcmp(argv[1], "--bare-window") == 0 || qstrcmp(argv[1], "--bare-session") == 0))
        return bench::bareWindow(argc, argv);
    // The window figures need widgets; they run without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(messageOutput);
    // Made before the application, so that it is removed after everything
    // the application writes into it on the way out.
    QTemporaryDir temporaryHome(QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    QApplication app(argc, argv);
    // LUMORA_BENCH_HOME names a home folder that is kept, with the indices
    // built in it, so that a profiler sees the figures without the builds.
    const QString keptHome = QString::fromLocal8Bit(qgetenv("LUMORA_BENCH_HOME"));
    if (!keptHome.isEmpty() && !QDir().mkpath(keptHome))
        return 1;
    if (keptHome.isEmpty() && !temporaryHome.isValid())
        return 1;
    const QDir home(keptHome.isEmpty() ? temporaryHome.path() : QDir(keptHome).absolutePath());
    const QString fixtures = bench::fixtureLibrary();
    if (!QDir(fixtures + "/mods.d").exists()) {
        std::fprintf(stderr, "bench: no fixture library at %s (build the tests first)\n", qPrintable(fixtures));
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("SWORD_PATH");
    if (!makeHome(home.path(), {fixtures, bench::systemLibrary()}))
        return 1;
    QDir::setCurrent(home.path());

    if (!util::directory::initDirectoryCache()) {
        std::fprintf(stderr, "bench: the data folders of the program were not found\n");
        return 1;
    }

    // "bench P5" measures only the figures whose name starts so.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto wanted = [&only](const char* figure) { return only.isEmpty() || QString(figure).startsWith(only); };

    if (wanted("P1"))
        benchLoad();
    if (wanted("P7") || wanted("P7b"))
        bench::benchStartup(home.path(), wanted("P7b"));

    CPointers::setBackend(new CSwordBackend());
    CPointers::backend()->initModules(CSwordBackend::OtherChange);

    if (wanted("P2"))
        bench::benchKeys();
    if (wanted("P6"))
        bench::benchLexicon();
    if (wanted("P5") || wanted("P5b") || wanted("P5c") || wanted("P5d"))
        bench::benchIndex(wanted);
    if (wanted("P9"))
        bench::benchSearch();
    if (benchFilters && wanted("P3"))
        benchFilters();
    if (benchRender && wanted("P4"))
        benchRender();
    if (benchBookmarks && wanted("P10"))
        benchBookmarks();

    // The main window makes the shared backend of its own.
    if (benchWindow && wanted("P8")) {
        CPointers::deleteBackend();
        benchWindow();
    }

    CPointers::deleteBackend();
    // Settings written now go with the home folder, not after it.
    CLMConfig::syncConfig();
    return 0;
}
