// P7: the time from starting lumora to its main window shown, against a bare
// program that loads the same library and shows an empty main window. Both
// run as whole processes, one after the other, in the same home folder.

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <QApplication>
#include <QMainWindow>

#include <encfiltmgr.h>
#include <swmgr.h>

#include "benchfigures.h"

namespace bench {

int bareWindow(int argc, char* argv[]) {
    QApplication app(argc, argv);
    sword::SWMgr mgr(new sword::EncodingFilterMgr(sword::ENC_UTF8));
    QMainWindow window;
    window.show();
    // Like lumora's help text, the sign that the window is shown.
    std::printf("shown\n");
    std::fflush(stdout);
    return 0;
}

namespace {

/// Milliseconds from start to the first line the process writes, which both
/// sides write right after their main window is shown; negative on failure.
double timeProcess(const QString& program, const QStringList& args, const QString& runtime) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForReadyRead(60000))
        return -1;
    const double shown = timer.nsecsElapsed() / 1e6;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return shown;
}

} // namespace

void benchStartup(const QString& home) {
    const QString dir = QCoreApplication::applicationDirPath();
    const QString lumora = dir + QStringLiteral("/lumora");
    if (!QFileInfo(lumora).isExecutable()) {
        std::fprintf(stderr, "bench: no lumora beside the bench program\n");
        return;
    }
    // No start-up picture; the settings file is made by a first run.
    QDir().mkpath(home + QStringLiteral("/.lumora"));
    QFile settings(home + QStringLiteral("/.lumora/lumorarc"));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream(&settings) << "[bools]\nlogo=false\n";
    settings.close();
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The main window is built and shown before "--help" prints and ends the process.
    const QStringList ours{QStringLiteral("--help")};
    const QStringList bare{QStringLiteral("--bare-window")};
    timeProcess(lumora, ours, runtime);
    timeProcess(QCoreApplication::applicationFilePath(), bare, runtime);
    double best = 1e300, bestBare = 1e300;
    for (int i = 0; i < 20; ++i) {
        const double b = timeProcess(QCoreApplication::applicationFilePath(), bare, runtime);
        const double o = timeProcess(lumora, ours, runtime);
        if (b < 0 || o < 0) {
            std::fprintf(stderr, "bench: a start failed\n");
            return;
        }
        bestBare = std::min(bestBare, b);
        best = std::min(best, o);
    }
    ratioLine("P7 start to main window shown, Debian works and fixtures", "lumora", best,
              "bare SWMgr and QMainWindow", bestBare);
}

} // namespace bench
