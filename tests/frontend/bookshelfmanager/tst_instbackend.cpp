/*
 * Checks how install sources are written to, read from and deleted from the configuration file,
 * how the list of library folders is saved, and how the install manager removes works and reports
 * progress. Many tests go through instbackend and then look at the raw file or a freshly parsed
 * configuration, so both the functions and the stored form are covered. The source file is deleted
 * before each test, while the backend started in initTestCase is shared. Source definitions that
 * could leave their folder are tried both through addSource and by writing the file directly.
 */
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "testkit/backend.h"
#include "testkit/install.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <swconfig.h>
#include <swmgr.h>

namespace {

// With the default empty uid, addSource has to derive one from the server.
sword::InstallSource remote(const char* caption, const char* server, const char* directory, const char* uid = "") {
    sword::InstallSource s("FTP");
    s.caption = caption;
    s.source = server;
    s.directory = directory;
    s.uid = uid;
    return s;
}

// The raw bytes, for checks on the exact stored form.
QByteArray sources() {
    return testkit::readBytes(instbackend::configFilename());
}

} // namespace

class TestInstBackend : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary()}));
    }
    // QtTest calls this before each test function and each data row, so no source is left over
    // from the one before.
    void init() {
        QFile::remove(instbackend::configFilename());
    }

    // Exactly one trailing slash is cut: "/pub/sword//" keeps one, and an empty directory stays
    // empty.
    void remoteDirectoryLosesOneSlash_data() {
        QTest::addColumn<QByteArray>("directory");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("one slash") << QByteArray("/pub/sword/") << QByteArray("/pub/sword");
        QTest::newRow("two slashes") << QByteArray("/pub/sword//") << QByteArray("/pub/sword/");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void remoteDirectoryLosesOneSlash() {
        QFETCH(QByteArray, directory);
        QFETCH(QByteArray, stored);
        sword::InstallSource s = remote("Cap", "h.org", directory.constData(), "h.org");
        QVERIFY(instbackend::addSource(s));
        // For the first row the stored line is "FTPSource=Cap|h.org|/pub/sword|||h.org", with two
        // empty fields before the uid.
        QVERIFY2(sources().contains("FTPSource=Cap|h.org|" + stored + "|||h.org\n"), sources().constData());
    }

    void unsafeSourcesAreRefused_data() {
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QByteArray>("uid");
        QTest::newRow("bar in caption") << QByteArray("a|b") << QByteArray("h.org") << QByteArray();
        // Written as it stands, the line break would end the entry and start a new section in the
        // file.
        QTest::newRow("new line in caption") << QByteArray("a\n[Sources]") << QByteArray("h.org") << QByteArray();
        QTest::newRow("uid climbs") << QByteArray("A") << QByteArray("h.org") << QByteArray("../../x");
        // No uid is given here, so the server would become the uid; it has to be refused as a path
        // as well.
        QTest::newRow("server is a path") << QByteArray("A") << QByteArray("../x") << QByteArray();
    }
    void unsafeSourcesAreRefused() {
        QFETCH(QByteArray, caption);
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, uid);
        sword::InstallSource s = remote(caption.constData(), server.constData(), "/pub", uid.constData());
        QVERIFY(!instbackend::addSource(s));
        // Refusal must also leave nothing behind in the file.
        QVERIFY(!sources().contains("FTPSource"));
    }

    void lookupListAndDeleteInUtf8() {
        const QString caption = QStringLiteral("Quelle \u00dcbersee \u05d0");
        const QString remoteCaption = QStringLiteral("Fernquelle \u00dc");
        sword::InstallSource a = testkit::localSource(caption, QStringLiteral("/first"));
        sword::InstallSource b = testkit::localSource(caption, QStringLiteral("/second"));
        // The bytes c3 9c are the UTF-8 form of U+00DC, so this is the same caption as
        // remoteCaption.
        sword::InstallSource r = remote("Fernquelle \xc3\x9c", "127.0.0.1:2121", "/pub");
        QVERIFY(instbackend::addSource(a));
        QVERIFY(instbackend::addSource(b));
        QVERIFY(instbackend::addSource(r));
        // The list does not follow the order of adding: the FTP source was added last and comes
        // first. Equal captions are both listed.
        QCOMPARE(instbackend::sourceList(), QStringList() << remoteCaption << caption << caption);

        // Where two sources share a caption, the lookup gives the one added first.
        sword::InstallSource found = instbackend::source(caption);
        QCOMPARE(QByteArray(found.type.c_str()), QByteArray("DIR"));
        QCOMPARE(QByteArray(found.directory.c_str()), QByteArray("/first"));
        found = instbackend::source(remoteCaption);
        QVERIFY(instbackend::isRemote(found));
        // The uid was left empty and has been filled in from the server, port included.
        QCOMPARE(QByteArray(found.uid.c_str()), QByteArray("127.0.0.1:2121"));

        // Deletes one match at a time: "/first" goes, and the same caption now finds "/second".
        QVERIFY(instbackend::deleteSource(caption));
        QCOMPARE(QByteArray(instbackend::source(caption).directory.c_str()), QByteArray("/second"));
        QVERIFY(instbackend::deleteSource(remoteCaption));
        QCOMPARE(instbackend::sourceList(), QStringList() << caption);
        QVERIFY(!instbackend::deleteSource(remoteCaption));
    }

    // An unknown caption yields a placeholder and no error, so callers have to look at the type
    // "EMPTY" to notice it.
    void unknownCaptionGivesPlaceholder() {
        const sword::InstallSource s = instbackend::source(QStringLiteral("Nothing"));
        QCOMPARE(QByteArray(s.type.c_str()), QByteArray("EMPTY"));
        QCOMPARE(QByteArray(s.caption.c_str()), QByteArray("unknown caption"));
        QVERIFY(!instbackend::isRemote(s));
    }

    // The entry "Old" ends before the uid field, so it must be possible to find and delete it
    // without one, leaving its neighbour alone.
    void entryWithoutUidIsDeleted() {
        QVERIFY(testkit::writeBytes(instbackend::configFilename(),
                                    "[Sources]\nFTPSource=Old|h.org|/pub||\nFTPSource=Keep|k.org|/pub|||k.org\n"));
        QCOMPARE(instbackend::sourceList(), QStringList() << QStringLiteral("Keep") << QStringLiteral("Old"));
        QVERIFY(instbackend::deleteSource(QStringLiteral("Old")));
        QCOMPARE(instbackend::sourceList(), QStringList() << QStringLiteral("Keep"));
    }

    // The file is written directly, past the checks in addSource, so reading has to filter too.
    void hostileSourcesInTheFileAreLeftOut() {
        QVERIFY(testkit::writeBytes(instbackend::configFilename(),
                                    "[Sources]\nFTPSource=Evil|h.org|/pub|||../../evil\nFTPSource=Good|g.org|/pub|||g.org\n"));
        QCOMPARE(instbackend::sourceList(), QStringList() << QStringLiteral("Good"));
        // Handed straight to the install manager, which must refuse it by itself with -1 and
        // create no folder.
        sword::InstallSource evil = remote("Evil", "h.org", "/pub", "../../evil");
        LmInstallMgr mgr;
        QCOMPARE(mgr.refreshRemoteSource(&evil), -1);
        // "../../evil" lands here from a folder one level below .sword, and in .sword/evil from
        // two levels below; both places are checked.
        QVERIFY(!QFileInfo::exists(QDir::homePath() + QStringLiteral("/evil")));
        QVERIFY(!QFileInfo::exists(QDir::homePath() + QStringLiteral("/.sword/evil")));
    }

    // The second call must find the key already there and not add another line.
    void passiveFtpIsOneKey() {
        instbackend::initPassiveFtpMode();
        instbackend::initPassiveFtpMode();
        QCOMPARE(sources().count("PassiveFTP=true"), 1);
    }

    // The user's own .sword folder is left out of the saved list, with or without a trailing
    // slash. Of what remains, the first folder becomes DataPath and the others AugmentPath.
    void targetList() {
        const QString home = QDir::homePath() + QStringLiteral("/.sword");
        const QString a = QDir::homePath() + QStringLiteral("/libA");
        const QString below = home + QStringLiteral("/below");
        QVERIFY(QDir().mkpath(a));
        QVERIFY(QDir().mkpath(below));
        // Starts with an old DataPath that must be replaced and a foreign section that must
        // survive.
        QVERIFY(testkit::writeBytes(instbackend::swordConfigFilename(),
                                    "[Install]\nDataPath=/old\n[Globals]\nLocale=de\n"));
        QSignalSpy reload(CPointers::backend(), &CSwordBackend::sigSwordSetupChanged);
        // Four folders go in: home and "home/" drop out, a becomes DataPath and below the single
        // AugmentPath.
        QVERIFY(instbackend::setTargetList(QStringList() << home << a << below << home + QStringLiteral("/")));
        // One signal for the whole list, not one per folder.
        QCOMPARE(reload.count(), 1);
        QCOMPARE(reload.first().first().value<CSwordBackend::SetupChangedReason>(), CSwordBackend::PathChanged);

        sword::SWConfig written(QFile::encodeName(instbackend::swordConfigFilename()).constData());
        auto& install = written.getSection("Install");
        QCOMPARE(QByteArray(install["DataPath"].c_str()), a.toUtf8());
        QCOMPARE(QByteArray(install["AugmentPath"].c_str()), below.toUtf8());
        QCOMPARE(install.count("AugmentPath"), size_t(1));
        QCOMPARE(QByteArray(written.getSection("Globals")["Locale"].c_str()), QByteArray("de"));
        QVERIFY(instbackend::targetList().contains(a) || instbackend::targetList().contains(a + '/'));

        // Only the user's own folder: an empty section, still a reload.
        QVERIFY(instbackend::setTargetList(QStringList() << home));
        QCOMPARE(reload.count(), 2);
        sword::SWConfig empty(QFile::encodeName(instbackend::swordConfigFilename()).constData());
        QVERIFY(empty.getSection("Install").empty());
        // Sets the libraries back to the fixture library after the changes above.
        testkit::useLibraries({testkit::fixtureLibrary()});
    }

    void removeModuleDeletesOnlyTheWork() {
        const QString lib = QDir::homePath() + QStringLiteral("/removelib");
        QVERIFY(testkit::writeBytes(lib + QStringLiteral("/mods.d/a.conf"), "[A]\nDataPath=./modules/texts/rawtext/a/\nModDrv=RawText\n"));
        QVERIFY(testkit::writeBytes(lib + QStringLiteral("/mods.d/b.conf"), "[B]\nDataPath=./modules/texts/rawtext/b/\nModDrv=RawText\n"));
        QVERIFY(testkit::writeBytes(lib + QStringLiteral("/modules/texts/rawtext/a/ot"), "a"));
        QVERIFY(testkit::writeBytes(lib + QStringLiteral("/modules/texts/rawtext/b/ot"), "b"));
        // DataPath=./ names the library folder itself, so deleting the work's data would delete
        // the whole library. The sentinel file shows whether that happened.
        const QString rootLib = QDir::homePath() + QStringLiteral("/rootlib");
        QVERIFY(testkit::writeBytes(rootLib + QStringLiteral("/mods.d/root.conf"), "[Root]\nDataPath=./\nModDrv=RawText\n"));
        QVERIFY(testkit::writeBytes(rootLib + QStringLiteral("/sentinel"), "keep"));

        LmInstallMgr mgr;
        // The last argument turns off adding the works of the user's home folder, so the manager
        // holds what is in lib.
        sword::SWMgr works(QFile::encodeName(lib).constData(), true, nullptr, false, false);
        QCOMPARE(mgr.removeModule(&works, "A"), 0);
        QVERIFY(!QFileInfo::exists(lib + QStringLiteral("/modules/texts/rawtext/a")));
        QVERIFY(!QFileInfo::exists(lib + QStringLiteral("/mods.d/a.conf")));
        QVERIFY(QFileInfo::exists(lib + QStringLiteral("/modules/texts/rawtext/b/ot")));
        // An unknown work gives 1, where a removal gave 0.
        QCOMPARE(mgr.removeModule(&works, "Missing"), 1);

        sword::SWMgr root(QFile::encodeName(rootLib).constData(), true, nullptr, false, false);
        // Refused with the same code, and both the data and the .conf file must remain.
        QCOMPARE(mgr.removeModule(&root, "Root"), 1);
        QVERIFY(QFileInfo::exists(rootLib + QStringLiteral("/sentinel")));
        QVERIFY(QFileInfo::exists(rootLib + QStringLiteral("/mods.d/root.conf")));
    }

    void percentages_data() {
        QTest::addColumn<long>("total");
        QTest::addColumn<long>("completed");
        QTest::addColumn<double>("dltotal");
        QTest::addColumn<double>("dlnow");
        QTest::addColumn<int>("totalPercent");
        QTest::addColumn<int>("filePercent");
        // 500 done plus 50 of the current file make 550 of 1000, hence 55. The file is half loaded
        // but reported as 49, just under the plain percentage.
        QTest::newRow("half way") << 1000L << 500L << 100.0 << 50.0 << 55 << 49;
        // A total of 0 counts as finished, so there is no division by zero; a negative total in
        // the next row gives 0.
        QTest::newRow("no total") << 0L << 0L << 100.0 << 50.0 << 100 << 49;
        QTest::newRow("negative total") << -5L << 0L << 10.0 << 0.0 << 0 << 0;
        // The 150 received are capped at the file's 100: 100 of 1000 gives 10, not 15, and the
        // file stops at 99.
        QTest::newRow("more than the file") << 1000L << 0L << 100.0 << 150.0 << 10 << 99;
        QTest::newRow("unknown file size") << 1000L << 0L << 0.0 << 0.0 << 0 << 0;
    }
    void percentages() {
        QFETCH(long, total);
        QFETCH(long, completed);
        QFETCH(double, dltotal);
        QFETCH(double, dlnow);
        QFETCH(int, totalPercent);
        QFETCH(int, filePercent);
        LmInstallMgr mgr;
        QSignalSpy spy(&mgr, &LmInstallMgr::percentCompleted);
        // Goes through the base class, the interface by which the library itself reports progress.
        sword::StatusReporter* const reporter = &mgr;
        // Sets the figures for the whole download, which update() then combines with those of the
        // current file; it has to come first.
        reporter->preStatus(total, completed, "file");
        reporter->update((unsigned long)dltotal, (unsigned long)dlnow); // the call the library makes
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).toInt(), totalPercent);
        QCOMPARE(spy.first().at(1).toInt(), filePercent);
    }

    // preStatus() is called for every file, but the start is announced for the first one and not
    // repeated for the second.
    void downloadStartsOnce() {
        LmInstallMgr mgr;
        QSignalSpy spy(&mgr, &LmInstallMgr::downloadStarted);
        sword::StatusReporter* const reporter = &mgr;
        reporter->preStatus(10, 0, "one");
        reporter->preStatus(10, 5, "two");
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestInstBackend)
#include "tst_instbackend.moc"
