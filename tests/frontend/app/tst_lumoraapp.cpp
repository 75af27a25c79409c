/*
 * Lets a LumoraApp live and end in an inner block of main, then checks what its end left behind.
 * While it lives, main sets both crash flags, writes them out, reads them back from the settings
 * file and keeps the results in two globals, because the application object is gone when the test
 * slots run. The slots then expect both flags to be stored as false and the shared backend to be
 * gone.
 */
#include "backend/config/clmconfig.h"
#include "backend/managers/clanguagemgr.h"
#include "backend/managers/cswordbackend.h"
#include "lumoraapp.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {
bool flagsWereSet = false;
bool backendWasSet = false;
}

/// Runs after a LumoraApp has lived and ended (see main below).
class TestLumoraApp : public QObject {
    Q_OBJECT

private slots:
    void endOfRunClearsCrashFlags() {
        QVERIFY(flagsWereSet);
        QVERIFY(backendWasSet);
        CLMConfig::syncConfig();
        QSettings file(CLMConfig::getConfig()->fileName(), QSettings::IniFormat);
        QCOMPARE(file.value("bools/crashedLastTime").toString(), QStringLiteral("false"));
        QCOMPARE(file.value("bools/crashedTwoTimes").toString(), QStringLiteral("false"));
    }

    void endOfRunDeletesSharedManagers() { QVERIFY(!CPointers::backend()); }
};

int main(int argc, char* argv[]) {
    {
        LumoraApp app(argc, argv);
        if (!testkit::initDirectories())
            return 1;
        CPointers::languageMgr();
        CPointers::setBackend(new CSwordBackend());
        CLMConfig::set(CLMConfig::crashedLastTime, true);
        CLMConfig::set(CLMConfig::crashedTwoTimes, true);
        backendWasSet = CPointers::backend() != nullptr;
        CLMConfig::syncConfig();
        QSettings file(CLMConfig::getConfig()->fileName(), QSettings::IniFormat);
        flagsWereSet = file.value("bools/crashedLastTime").toBool()
                       && file.value("bools/crashedTwoTimes").toBool();
    }
    // Qt allows one application object at a time, so this one has to wait until the inner block
    // has destroyed the first.
    QCoreApplication app(argc, argv);
    TestLumoraApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lumoraapp.moc"
