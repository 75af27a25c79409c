// lumora-test: xvfb dbus timeout=600
// A reader's way through Lumora on the Debian works, under a real X server
// and a private session bus: a first run on a fresh home, a second run on the
// same home, then the real program on it. Each run is its own process; the
// pictures of what the reader saw are kept under <build>/screenshots.
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "lumoraapp.h"
#include "util/directory.h"
#include "lumoradbusadaptor.h"
#include "testkit/testkit.h"
#include "tst_endtoend_firstrun.h"
#include "tst_endtoend_restart.h"
#include "tst_endtoend_user.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QScopeGuard>
#include <QtTest>

namespace {

const char* const runVariable = "LUMORA_E2E_RUN";

/// Runs this program again as one run of the reader's, on the same home.
bool runPart(const char* part, int ftpPort) {
    return testkit::runSelf({},
                            {QLatin1String(runVariable) + QLatin1Char('=') + QLatin1String(part),
                             QStringLiteral("LUMORA_E2E_FTP_PORT=") + QString::number(ftpPort)},
                            240000);
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

    QProcess m_ftp;
    int m_ftpPort = 0;

    /// A source of one fixture work on an FTP server on loopback.
    void serveFtpSource() {
        const QString served = testkit::homeDir() + QStringLiteral("/../ftp");
        const QString lib = testkit::fixtureLibrary();
        const QString data = QStringLiteral("modules/lexdict/rawld4/lmtestlex");
        QVERIFY(QDir().mkpath(served + QStringLiteral("/mods.d")));
        QVERIFY(QDir().mkpath(served + QLatin1Char('/') + data));
        QVERIFY(QFile::copy(lib + QStringLiteral("/mods.d/lmtestlex.conf"), served + QStringLiteral("/mods.d/lmtestlex.conf")));
        util::directory::copyRecursive(lib + QLatin1Char('/') + data, served + QLatin1Char('/') + data);
        QProcess tar;
        tar.start(QStringLiteral("/usr/bin/python3"),
                  {testkit::sourceDir() + QStringLiteral("/tests/scripts/maketar.py"), served + QStringLiteral("/mods.d.tar.gz"),
                   QStringLiteral("mods.d/"), QStringLiteral("mods.d/lmtestlex.conf=") + served + QStringLiteral("/mods.d/lmtestlex.conf")});
        QVERIFY(tar.waitForFinished(30000) && tar.exitCode() == 0);
        m_ftp.start(QStringLiteral("/usr/bin/python3"),
                    {testkit::sourceDir() + QStringLiteral("/tests/scripts/ftpserver.py"), served,
                     QString::fromLatin1(LmInstallMgr::anonymousPassword)});
        QVERIFY(m_ftp.waitForStarted(10000));
        QVERIFY(m_ftp.waitForReadyRead(20000));
        m_ftpPort = m_ftp.readLine().trimmed().toInt();
        QVERIFY(m_ftpPort > 0);
    }

private slots:
    void cleanupTestCase() {
        m_ftp.kill();
        m_ftp.waitForFinished(5000);
    }

    void initTestCase() {
        QVERIFY(!QFileInfo::exists(testkit::homeDir() + "/.lumora"));
        // The Debian works, and an empty personal commentary in the home's
        // own library as an install leaves it.
        testkit::useLibraries({testkit::systemLibrary()});
        QVERIFY(testkit::addPersonalCommentary(testkit::homeDir() + QStringLiteral("/.sword")));
        serveFtpSource();
    }

    void firstRunOnAFreshHome() { QVERIFY(runPart("first", m_ftpPort)); }

    void secondRunFindsWhatTheFirstLeft() { QVERIFY(runPart("again", m_ftpPort)); }

    void theProgramStartsIntoTheSameSession() {
        QProcess program;
        const auto end = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished();
        });
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QString::fromLocal8Bit(qgetenv("LUMORA_BIN")), QStringList());
        QVERIFY(program.waitForStarted());
        QDBusConnectionInterface* const bus = QDBusConnection::sessionBus().interface();
        QVERIFY(bus);
        const QString service = QLatin1String(LumoraDBusAdaptor::serviceName());
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(service).value(), 30000);

        QDBusInterface lumora(service, QStringLiteral("/Lumora"), service);
        const QDBusReply<QString> reference = lumora.call(QStringLiteral("getCurrentReference"));
        QVERIFY2(reference.isValid(), qPrintable(reference.error().message()));
        QCOMPARE(reference.value(), QStringLiteral("[engKJV2006eb] [BIBLE] ") + QLatin1String(user::firstHitOsis));
        const QDBusReply<QStringList> bibles = lumora.call(QStringLiteral("getModulesOfType"), QStringLiteral("BIBLES"));
        QVERIFY(bibles.isValid());
        QCOMPARE(bibles.value(), (QStringList{"engKJV2006eb", "engWEB2015eb"}));

        // The whole screen as the server shows it, once the program has painted.
        QImage shot;
        const QRect window(0, 0, 1260, 780);
        const bool painted = QTest::qWaitFor([&] {
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return user::squaresWithText(shot, window, 130) >= 12;
        }, 15000);
        const QString folder = testkit::buildDir() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        shot.save(folder + QStringLiteral("/e2e-19-the-program.png"));
        QVERIFY2(painted,
                 qPrintable(QString::number(user::squaresWithText(shot, window, 130))));

        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        const QString log = QString::fromLocal8Bit(program.readAll());
        QVERIFY2(!log.contains(QLatin1String("_FATAL_")), qPrintable(log));
    }
};

int main(int argc, char* argv[]) {
    const QByteArray part = qgetenv(runVariable);
    if (part == "first" || part == "again") {
        LumoraApp app(argc, argv);
        if (part == "first") {
            TestFirstRun run;
            return QTest::qExec(&run, argc, argv);
        }
        TestAfterRestart run;
        return QTest::qExec(&run, argc, argv);
    }
    QApplication app(argc, argv);
    TestEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endtoend.moc"
