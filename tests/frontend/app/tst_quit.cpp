// A whole run as the program makes it: application object, main window,
// the quit action, the end of the event loop. The checks run afterwards.
#include "backend/config/clmconfig.h"
#include "frontend/cmdiarea.h"
#include "lumora.h"
#include "lumoraapp.h"
#include "testkit/testkit.h"
#include "util/directory.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QtTest>

namespace {

// Carries what the run showed over to the checks, which start when its application object is gone.
// The defaults stand for failure: a run that returns early leaves started false and
// sessionExistedBefore true, so it cannot pass.
struct RunFacts {
    bool started = false;
    bool sessionExistedBefore = true;
    int modeAtStart = 0;
    bool windowDeleted = false;
    QString settingsFile;
    QString startupFile;
} facts;

void runProgram(int& argc, char** argv) {
    LumoraApp app(argc, argv);
    testkit::useLibraries({testkit::fixtureLibrary()});
    if (!testkit::initDirectories())
        return;
    // Left set by a run that crashed; a hand-edited file with two modes set.
    CLMConfig::set(CLMConfig::crashedLastTime, true);
    CLMConfig::set(CLMConfig::crashedTwoTimes, true);
    // Horizontal tiling and cascade are both true from here on. The checks expect horizontal
    // tiling to win at the start, and cascade to be stored as false at the end.
    CLMConfig::set(CLMConfig::autoTileVertical, false);
    CLMConfig::set(CLMConfig::autoTileHorizontal, true);
    CLMConfig::set(CLMConfig::autoCascade, true);
    CLMConfig::set(CLMConfig::logo, false);
    facts.settingsFile = CLMConfig::getConfig()->fileName();
    facts.startupFile = util::directory::getUserSessionsDir().absoluteFilePath("_startup_.xml");
    // Has to be asked before the run ends, because quitting writes this file.
    facts.sessionExistedBefore = QFile::exists(facts.startupFile);

    Lumora* const window = new Lumora();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    facts.modeAtStart = window->findChild<CMDIArea*>()->getMDIArrangementMode();
    facts.started = true;
    static QPointer<Lumora> guard;
    guard = window;
    // Queued so that it runs inside app.exec(): a request to quit made before the loop starts
    // would not end it.
    QTimer::singleShot(0, window, [window] { window->findChild<QAction*>("quit")->trigger(); });
    app.exec();
    // Read while app still exists, so the window must be gone by the end of the event loop and not
    // just by the end of the application.
    facts.windowDeleted = guard.isNull();
}

} // namespace

class TestQuit : public QObject {
    Q_OBJECT

private slots:
    void quitEndsTheRunInOrder() {
        QVERIFY(facts.started);
        QVERIFY(facts.windowDeleted);
        QCOMPARE(facts.modeAtStart, int(CMDIArea::ArrangementModeTileHorizontal));

        QVERIFY(!facts.sessionExistedBefore);
        QVERIFY(QFile::exists(facts.startupFile));
        // The main window's state went in, with the mode in force.
        const QString session = testkit::readFile(facts.startupFile);
        QVERIFY2(session.contains("<MDI ArrangementMode=\"2\""), qPrintable(session));
        // Sixteen or more hex digits are required, so an empty state does not pass.
        QVERIFY(session.contains(QRegularExpression("state=\"[0-9a-f]{16,}\"")));

        QSettings file(facts.settingsFile, QSettings::IniFormat);
        // Compared as text, because toBool would give false for a missing key too.
        QCOMPARE(file.value("bools/crashedLastTime").toString(), QStringLiteral("false"));
        QCOMPARE(file.value("bools/crashedTwoTimes").toString(), QStringLiteral("false"));
        // Only the mode in force is stored as true.
        QCOMPARE(file.value("bools/autoTileHorizontal").toString(), QStringLiteral("true"));
        for (const char* key : {"bools/autoTileVertical", "bools/autoTile", "bools/autoTabbed",
                                "bools/autoCascade"})
            QCOMPARE(file.value(key).toString(), QStringLiteral("false"));
        QCOMPARE(file.value("bools/toolbar").toString(), QStringLiteral("true"));
    }
};

// The program's run comes first and leaves its results in facts. The second application object can
// be made once runProgram has destroyed its own.
int main(int argc, char* argv[]) {
    runProgram(argc, argv);
    QCoreApplication app(argc, argv);
    TestQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quit.moc"
