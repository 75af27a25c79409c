/*
 * Exercises the checks that stand between outside data and the file system when works are
 * installed. Tables of servers, sources and conf sections go through LmInstallGuard, which answers
 * yes or no or gives back a relative data folder. Further tests build real links, pipes and tar
 * archives in temporary folders and check what is read or unpacked. In the tables an empty
 * expected folder stands for a refusal.
 */
#include "backend/install/lmconfarchive.h"
#include "backend/install/lminstallguard.h"
#include "testkit/install.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <installmgr.h>

#include <sys/stat.h>

// The class has no fields, so the tests share no state and may run in any order. Their temporary
// folders are locals and disappear even when a QVERIFY returns early.
class TestLmInstallGuard : public QObject {
    Q_OBJECT

private slots:
    void serverNames_data() {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<bool>("ok");
        QTest::newRow("host") << QByteArray("ftp.example.org") << true;
        // A port may follow the host after a colon. The rows below put the bounds at both ends: 0
        // and 65536 are refused, and so is a colon with nothing behind it.
        QTest::newRow("address and port") << QByteArray("127.0.0.1:2121") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("folder") << QByteArray("host/pub") << false;
        QTest::newRow("climbs") << QByteArray("../x") << false;
        QTest::newRow("login") << QByteArray("user@host") << false;
        QTest::newRow("port 0") << QByteArray("host:0") << false;
        QTest::newRow("port too big") << QByteArray("host:65536") << false;
        QTest::newRow("empty port") << QByteArray("host:") << false;
        // Two dots in a row are refused even without a slash, so the rule is stricter than a
        // search for "../".
        QTest::newRow("dot dot") << QByteArray("a..b") << false;
        QTest::newRow("blank") << QByteArray("a b") << false;
        QTest::newRow("newline") << QByteArray("a\nb") << false;
    }
    void serverNames() {
        QFETCH(QByteArray, server);
        QFETCH(bool, ok);
        QCOMPARE(LmInstallGuard::isServerName(server), ok);
    }

    // The type decides which fields count. For FTP the server and the uid are both checked; for
    // DIR the folder is what matters.
    void sources_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QByteArray>("uid");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<bool>("ok");
        const QByteArray pub("/pub/sword");
        const QByteArray srv("/srv/sword");
        // A remote source may leave its uid empty.
        QTest::newRow("remote") << QByteArray("FTP") << QByteArray("127.0.0.1:2121") << QByteArray() << pub << true;
        QTest::newRow("remote with uid") << QByteArray("FTP") << QByteArray("h.org") << QByteArray("CrossWire") << pub << true;
        QTest::newRow("uid climbs") << QByteArray("FTP") << QByteArray("h.org") << QByteArray("../../x") << pub << false;
        QTest::newRow("uid is a path") << QByteArray("FTP") << QByteArray("h.org") << QByteArray("a/b") << pub << false;
        QTest::newRow("uid hidden") << QByteArray("FTP") << QByteArray("h.org") << QByteArray("..") << pub << false;
        QTest::newRow("server climbs") << QByteArray("FTP") << QByteArray("../x") << QByteArray() << pub << false;
        // A sound uid does not make up for a server name with a slash in it.
        QTest::newRow("server path, safe uid") << QByteArray("FTP") << QByteArray("h/x") << QByteArray("u") << pub << false;
        QTest::newRow("local") << QByteArray("DIR") << QByteArray("local") << QByteArray("local") << srv << true;
        // A local source names no folder of the install manager: its server
        // and uid do not matter, its folder does.
        QTest::newRow("local as other programs write it") << QByteArray("DIR") << QByteArray("[local]") << QByteArray()
                                                          << srv << true;
        // The same kind of uid that is refused for FTP above is accepted for DIR.
        QTest::newRow("local uid climbs") << QByteArray("DIR") << QByteArray("local") << QByteArray("../x") << srv << true;
        QTest::newRow("local without folder") << QByteArray("DIR") << QByteArray("[local]") << QByteArray() << QByteArray()
                                              << false;
        QTest::newRow("local folder with a tab") << QByteArray("DIR") << QByteArray("local") << QByteArray()
                                                 << QByteArray("/srv/\tx") << false;
        // The slash and 4096 letters make a path of 4097 bytes.
        QTest::newRow("local folder too long") << QByteArray("DIR") << QByteArray("local") << QByteArray()
                                               << "/" + QByteArray(4096, 'x') << false;
    }
    void sources() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, uid);
        QFETCH(QByteArray, folder);
        QFETCH(bool, ok);
        // The fields are assigned one by one and not parsed from a conf line, so the bytes of the
        // row reach the check as they stand.
        sword::InstallSource source(type.constData());
        source.source = server.constData();
        source.uid = uid.constData();
        source.directory = folder.constData();
        QCOMPARE(LmInstallGuard::isSafeSource(source), ok);
    }

    void configFields() {
        // Letters outside ASCII, blanks and slashes are allowed in a field, unlike in a server
        // name.
        QVERIFY(LmInstallGuard::isConfigField(QStringLiteral("Quelle \u00dc / 2")));
        // The install manager's conf separates the fields of a source with this character, so a
        // field that holds it would shift the ones after it.
        QVERIFY(!LmInstallGuard::isConfigField(QStringLiteral("a|b")));
        // Written into a conf, the part after the line break would be read as an entry of its own.
        QVERIFY(!LmInstallGuard::isConfigField(QStringLiteral("a\nDataPath=/")));
        QVERIFY(!LmInstallGuard::isConfigField(QStringLiteral("a\tb")));
    }

    void dataFolders_data() {
        QTest::addColumn<QByteArray>("dataPath");
        QTest::addColumn<QByteArray>("driver");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("folder");
        const QByteArray none;
        QTest::newRow("bible") << QByteArray("./modules/texts/ztext/kjv/") << QByteArray("zText") << none
                               << QByteArray("modules/texts/ztext/kjv");
        QTest::newRow("without ./") << QByteArray("modules/comments/zcom/mhcc") << QByteArray("zCom") << none
                                    << QByteArray("modules/comments/zcom/mhcc");
        // For this driver the last part of DataPath is a file stem, not a folder. It is cut off,
        // so rawld/x/x gives rawld/x, while the zCom row above keeps its last part.
        QTest::newRow("lexicon stem") << QByteArray("./modules/lexdict/rawld/x/x") << QByteArray("RawLD") << none
                                      << QByteArray("modules/lexdict/rawld/x");
        QTest::newRow("book stem") << QByteArray("./modules/genbook/rawgenbook/b/b") << QByteArray("RawGenBook")
                                   << none << QByteArray("modules/genbook/rawgenbook/b");
        QTest::newRow("library root") << QByteArray("./") << QByteArray("RawText") << none << none;
        QTest::newRow("above") << QByteArray("../") << QByteArray("RawText") << none << none;
        QTest::newRow("all works") << QByteArray("./modules/") << QByteArray("RawText") << none << none;
        // Cutting the stem x off leaves modules, the folder of all works, so the path is refused
        // although it names something below modules.
        QTest::newRow("stem in modules") << QByteArray("./modules/x") << QByteArray("zLD") << none << none;
        // The two ".." undo modules/texts, so the path really means x beside modules.
        QTest::newRow("climbs inside") << QByteArray("./modules/texts/../../x") << QByteArray("RawText") << none << none;
        QTest::newRow("absolute") << QByteArray("/etc/x") << QByteArray("RawText") << none << none;
        QTest::newRow("not modules") << QByteArray("./other/x") << QByteArray("RawText") << none << none;
        QTest::newRow("backslash") << QByteArray("modules\\..\\x") << QByteArray("RawText") << none << none;
        QTest::newRow("empty") << QByteArray() << QByteArray("RawText") << none << none;
        // One bad File entry is enough to refuse a section whose DataPath is sound.
        QTest::newRow("file above") << QByteArray("./modules/texts/rawtext/a/") << QByteArray("RawText")
                                    << QByteArray("../x") << none;
        // A File inside the data folder is accepted, and the result is still the folder and not
        // the file.
        QTest::newRow("file below") << QByteArray("./modules/texts/rawtext/a/") << QByteArray("RawText")
                                    << QByteArray("./modules/texts/rawtext/a/ot")
                                    << QByteArray("modules/texts/rawtext/a");
    }
    void dataFolders() {
        QFETCH(QByteArray, dataPath);
        QFETCH(QByteArray, driver);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, folder);
        sword::ConfigEntMap section;
        // An empty value leaves the key out of the section, so the "empty" row tests a missing
        // DataPath and most rows have no File entry.
        if (!dataPath.isEmpty())
            section.insert(sword::ConfigEntMap::value_type("DataPath", dataPath.constData()));
        section.insert(sword::ConfigEntMap::value_type("ModDrv", driver.constData()));
        if (!file.isEmpty())
            section.insert(sword::ConfigEntMap::value_type("File", file.constData()));
        QCOMPARE(LmInstallGuard::dataFolder(section), folder);
    }

    void insideFolder() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("modules/texts")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("elsewhere")));
        // The link leads to a folder that is still inside the root. It is refused below all the
        // same, so what counts is the link on the way and not where it ends.
        QVERIFY(QFile::link(root.path() + QStringLiteral("/elsewhere"), root.path() + QStringLiteral("/modules/link")));
        // The last part does not exist yet, which is allowed, because a work about to be installed
        // has no folder.
        QCOMPARE(LmInstallGuard::insideFolder(root.path(), "modules/texts/new"),
                 root.path() + QStringLiteral("/modules/texts/new"));
        QVERIFY(LmInstallGuard::insideFolder(root.path(), "modules/link/x").isNull());
        // This would resolve to an existing folder within the root, yet a ".." in the path is
        // refused.
        QVERIFY(LmInstallGuard::insideFolder(root.path(), "modules/../elsewhere").isNull());
        QVERIFY(LmInstallGuard::insideFolder(root.path() + QStringLiteral("/missing"), "modules/x").isNull());
    }

    void regularFilesOnly() {
        QTemporaryDir root;
        const QString file = root.path() + QStringLiteral("/file");
        QVERIFY(testkit::writeBytes(file, "text"));
        QVERIFY(QFile::link(file, root.path() + QStringLiteral("/link")));
        // A return value of 0 from mkfifo() means that the pipe was made.
        QCOMPARE(::mkfifo(QFile::encodeName(root.path() + QStringLiteral("/pipe")).constData(), 0600), 0);
        QByteArray read = "unchanged";
        // The limit is inclusive: four bytes pass with a limit of 4. With 3 the read fails and
        // does not hand back a shortened text.
        QVERIFY(LmInstallGuard::readRegularFile(file, 4, &read));
        QCOMPARE(read, QByteArray("text"));
        // Reset so that the last comparison shows whether one of the failing calls touched the
        // output.
        read = "unchanged";
        QVERIFY(!LmInstallGuard::readRegularFile(file, 3, &read));
        // The link points to the very file that was just read, so the refusal is due to the link
        // itself.
        QVERIFY(!LmInstallGuard::readRegularFile(root.path() + QStringLiteral("/link"), 100, &read));
        // Opening the pipe would wait for a writer.
        QVERIFY(!LmInstallGuard::readRegularFile(root.path() + QStringLiteral("/pipe"), 100, &read));
        QVERIFY(!LmInstallGuard::readRegularFile(root.path(), 100, &read));
        QVERIFY(!LmInstallGuard::readRegularFile(root.path() + QStringLiteral("/missing"), 100, &read));
        QCOMPARE(read, QByteArray("unchanged"));
    }

    void archives_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("ok");
        // CONF is a placeholder for the path of the conf file, which is not known until archives()
        // has made its temporary folder.
        const QString conf = QStringLiteral("=") + QStringLiteral("CONF");
        // The entry that begins with "./" has to arrive as mods.d/b.conf, next to a.conf.
        QTest::newRow("list of works") << (QStringList() << QStringLiteral("mods.d/") << "mods.d/a.conf" + conf
                                                         << "./mods.d/b.conf" + conf)
                                       << true;
        // A good entry comes before the bad one. The archive must be refused as a whole, so a.conf
        // may not be left behind either.
        QTest::newRow("climbs") << (QStringList() << "mods.d/a.conf" + conf << "../x" + conf) << false;
        QTest::newRow("climbs from mods.d") << (QStringList() << "mods.d/../../x" + conf) << false;
        QTest::newRow("absolute") << (QStringList() << "/tmp/lumora-x" + conf) << false;
        QTest::newRow("other folder") << (QStringList() << "modules/x.conf" + conf) << false;
        // Confs have to lie directly in mods.d, so a folder further down is refused even though it
        // does not climb.
        QTest::newRow("sub folder") << (QStringList() << "mods.d/sub/x.conf" + conf) << false;
        QTest::newRow("symbolic link") << (QStringList() << QStringLiteral("mods.d/l.conf->/etc/passwd")) << false;
        // The tar helper takes => for a hard link and -> for a symbolic one. A good entry comes
        // first here too.
        QTest::newRow("hard link") << (QStringList() << "mods.d/a.conf" + conf << QStringLiteral("mods.d/h.conf=>../x"))
                                   << false;
        QTest::newRow("folder elsewhere") << (QStringList() << QStringLiteral("x/")) << false;
    }
    void archives() {
        QFETCH(QStringList, entries);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/conf");
        QVERIFY(testkit::writeBytes(source, "[A]\nDataPath=./modules/texts/rawtext/a/\n"));
        // QFETCH made a local copy, so replacing the placeholder does not alter the data table.
        entries.replaceInStrings(QStringLiteral("CONF"), source);
        const QString archive = dir.path() + QStringLiteral("/mods.d.tar.gz");
        QVERIFY(testkit::makeTar(archive, entries));
        // Unpacked at dir/a/b, so "../x" would land at dir/a/x and
        // "mods.d/../../x" at dir/a/x as well.
        const QString root = dir.path() + QStringLiteral("/a/b");
        // Made beforehand, so the closing check that root holds just mods.d is the same for
        // accepted and refused archives.
        QVERIFY(QDir().mkpath(root + QStringLiteral("/mods.d")));

        QString why;
        QCOMPARE(LmConfArchive::extract(archive, root, &why), ok);
        // QDir::System adds broken links and special files to the listing, so a link unpacked to a
        // missing target would show up.
        const QStringList written = QDir(root + QStringLiteral("/mods.d")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        if (ok) {
            QCOMPARE(written, QStringList() << QStringLiteral("a.conf") << QStringLiteral("b.conf"));
            QCOMPARE(testkit::readBytes(root + QStringLiteral("/mods.d/a.conf")),
                     QByteArray("[A]\nDataPath=./modules/texts/rawtext/a/\n"));
        } else {
            // A refusal has to come with a reason and leave nothing in mods.d.
            QVERIFY(!why.isEmpty());
            QVERIFY2(written.isEmpty(), qPrintable(written.join(',')));
        }
        // The places where the climbing and absolute entries would have landed: "../x" from
        // dir/a/b is dir/a/x.
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/a/x")));
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/x")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/lumora-x")));
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList() << QStringLiteral("mods.d"));
    }

    void damagedArchive() {
        QTemporaryDir dir;
        QVERIFY(testkit::writeBytes(dir.path() + QStringLiteral("/bad.tar.gz"), QByteArray(2000, 'x')));
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/mods.d")));
        // 2000 letters x are not gzip data, so unpacking has to fail without writing a file. The
        // reason argument is optional and left out here.
        QVERIFY(!LmConfArchive::extract(dir.path() + QStringLiteral("/bad.tar.gz"), dir.path()));
        QVERIFY(QDir(dir.path() + QStringLiteral("/mods.d")).isEmpty());
    }
};

// Starts a QCoreApplication, which is enough because nothing here opens a window.
QTEST_GUILESS_MAIN(TestLmInstallGuard)
#include "tst_lminstallguard.moc"
