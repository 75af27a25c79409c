// lumora-test: xvfb timeout=600
// The start-up session across a restart, under a real X server on the Debian
// works: each run of the program is a process of its own on the same home.
#include "lumoraapp.h"
#include "testkit/testkit.h"
#include "tst_sessionrestore_run.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

namespace {

const char* const runVariable = "LUMORA_SESSION_RUN";

/// Runs one test function of a program run in a process of its own.
bool runProgram(const char* function) {
    return testkit::runSelf({QLatin1String(function)}, {QLatin1String(runVariable) + QStringLiteral("=1")}, 180000);
}

} // namespace

class TestSessionRestore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The Debian works and an empty personal commentary in the home's
        // own library.
        testkit::useLibraries({testkit::systemLibrary()});
        QVERIFY(testkit::addPersonalCommentary(testkit::homeDir() + QStringLiteral("/.sword")));
    }

    void tiledWindowsComeBackInOrderAtTheirKeys() {
        QVERIFY(runProgram("leaveTiledWindows"));
        QVERIFY(runProgram("tiledWindowsComeBack"));
        // A third start finds what the second one left.
        QVERIFY(runProgram("tiledWindowsComeBack"));
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsSet(runVariable)) {
        LumoraApp app(argc, argv);
        TestSessionRun run;
        return QTest::qExec(&run, argc, argv);
    }
    QCoreApplication app(argc, argv);
    TestSessionRestore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessionrestore.moc"
