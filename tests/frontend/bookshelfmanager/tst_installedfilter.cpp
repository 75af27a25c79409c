// Which works of an install source its tab offers: those not installed, or
// installed in an older version only.
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/installpage/installedfilter.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"
#include "util/directory.h"

#include <QDir>
#include <QtTest>

#include <memory>

// Decides by pairs of versions whether a work is offered: one copy of the fixture Bible goes into
// the installed library, another into a separate source library, and InstalledFilter is asked
// about the second. The filter receives just the offered work and has to find the installed one
// itself, so m_backend must be reloaded before it is asked. Both folders are rebuilt for every
// row.
class TestInstalledFilter : public QObject {
    Q_OBJECT

    QString m_installed;
    QString m_offered;
    CSwordBackend* m_backend = nullptr;

    /// The fixture Bible in the folder, with that version; none when empty.
    static void putBible(const QString& folder, const QByteArray& version) {
        // Emptying the folder first keeps the version of an earlier row from staying behind; with
        // an empty version a bare mods.d remains.
        util::directory::removeRecursive(folder);
        QDir().mkpath(folder + QStringLiteral("/mods.d"));
        if (version.isEmpty())
            return;
        const QString lib = testkit::fixtureLibrary();
        const QString data = QStringLiteral("/modules/texts/ztext/lmtestbible");
        QDir().mkpath(folder + data);
        util::directory::copyRecursive(lib + data, folder + data);
        QByteArray conf = testkit::readBytes(lib + QStringLiteral("/mods.d/lmtestbible.conf"));
        // Relies on the fixture's .conf file containing exactly "Version=1.0"; with other text
        // there the version would stay unchanged.
        conf.replace("Version=1.0", "Version=" + version);
        testkit::writeBytes(folder + QStringLiteral("/mods.d/lmtestbible.conf"), conf);
    }

private slots:
    void initTestCase() {
        m_installed = QDir::homePath() + QStringLiteral("/installed");
        m_offered = QDir::homePath() + QStringLiteral("/offered");
        putBible(m_installed, QByteArray());
        m_backend = testkit::startBackend({m_installed});
        QVERIFY(m_backend);
    }

    void newerVersionsOnly_data() {
        QTest::addColumn<QByteArray>("installed");
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<bool>("shown");
        QTest::newRow("not installed") << QByteArray() << QByteArray("1.0") << true;
        // Parts are compared as numbers: 10 is more than 2, so 1.10 is newer, although plain text
        // order would put it before 1.2.
        QTest::newRow("1.2 installed, 1.10 offered") << QByteArray("1.2") << QByteArray("1.10") << true;
        QTest::newRow("same version") << QByteArray("1.2") << QByteArray("1.2") << false;
        QTest::newRow("newer installed") << QByteArray("2.0") << QByteArray("1.2") << false;
        QTest::newRow("1.10 installed, 1.9 offered") << QByteArray("1.10") << QByteArray("1.9") << false;
        // Where the common parts are equal, an extra part makes the version newer.
        QTest::newRow("more parts offered") << QByteArray("1.2") << QByteArray("1.2.1") << true;
    }

    void newerVersionsOnly() {
        QFETCH(QByteArray, installed);
        QFETCH(QByteArray, offered);
        QFETCH(bool, shown);
        putBible(m_installed, installed);
        m_backend->reloadModules(CSwordBackend::OtherChange);
        // Confirms the starting point: the work is installed exactly when the row names a version.
        QCOMPARE(m_backend->findModuleByName(QStringLiteral("LmTestBible")) != nullptr, !installed.isEmpty());
        putBible(m_offered, offered);
        // Stays alive until the filter has run, since the work being tested comes from this
        // backend.
        std::unique_ptr<CSwordBackend> source(new CSwordBackend(m_offered, false));
        source->initModules(CSwordBackend::OtherChange);
        CSwordModuleInfo* const work = source->findModuleByName(QStringLiteral("LmTestBible"));
        QVERIFY(work);
        QCOMPARE(InstalledFilter().filter(work), shown);
    }
};

QTEST_MAIN(TestInstalledFilter)
#include "tst_installedfilter.moc"
