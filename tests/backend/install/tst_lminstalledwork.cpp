/*
 * Checks how an installed work is found, removed, set aside and put back, using small libraries
 * written into a temporary folder. Before a test or data row runs, init() points m_lib at a new
 * library with two sentinel files. The test then writes confs and data files, builds an
 * LmInstalledWork from the library path and a section name, calls it, and looks at what is left on
 * disk. moveAside() has to succeed before restore() or discardAside() is called on the same
 * object.
 */
#include "backend/install/lminstalledwork.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

/// Install folders written by hand: works whose confs and data paths are
/// sound, shared, or lead elsewhere, with sentinel files around them.
class TestLmInstalledWork : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Root of the current library, set by init() and without a trailing slash, so the helpers put
    // the separator in themselves. The libraries of earlier tests stay beside it until m_dir is
    // destroyed.
    QString m_lib;

    // A failing QVERIFY in a helper marks the test as failed but returns from the helper alone, so
    // the calling test still runs on.
    void conf(const QString& file, const QByteArray& text) {
        QVERIFY(testkit::writeBytes(m_lib + QStringLiteral("/mods.d/") + file, text));
    }
    // The content does not matter, as the tests look at presence. It relies on writeBytes() to
    // make the folders in between, since init() creates just mods.d.
    void data(const QString& path) {
        QVERIFY(testkit::writeBytes(m_lib + QLatin1Char('/') + path, "data"));
    }
    // exists() follows a link and is false for one whose target is gone. The isSymLink() test
    // makes such a leftover link count as present.
    bool has(const QString& path) const {
        const QFileInfo info(m_lib + QLatin1Char('/') + path);
        return info.exists() || info.isSymLink();
    }

private slots:
    // Qt Test calls this before every test function and every data row, so a row does not start
    // with the files of the one before.
    void init() {
        m_lib = m_dir.path() + QStringLiteral("/lib") + QString::number(qrand());
        QVERIFY(QDir().mkpath(m_lib + QStringLiteral("/mods.d")));
        data(QStringLiteral("sentinel"));
        data(QStringLiteral("modules/sentinel"));
    }

    void removesOnlyItsOwnFolderAndConf() {
        // The work is looked up by its section name, A, not by the file name a.conf.
        conf(QStringLiteral("a.conf"), "[A]\nDataPath=./modules/texts/rawtext/a/\nModDrv=RawText\n");
        conf(QStringLiteral("b.conf"), "[B]\nDataPath=./modules/texts/rawtext/b/\nModDrv=RawText\n");
        data(QStringLiteral("modules/texts/rawtext/a/ot"));
        data(QStringLiteral("modules/texts/rawtext/b/ot"));
        // A link inside the folder to a folder outside: the link goes, the
        // files behind it stay.
        QVERIFY(QFile::link(m_lib + QStringLiteral("/modules"), m_lib + QStringLiteral("/modules/texts/rawtext/a/link")));

        LmInstalledWork work(m_lib, QStringLiteral("A"));
        QVERIFY(work.found());
        QVERIFY(!work.confShared());
        // The folder comes back as an absolute path without the "./" and the trailing slash of the
        // DataPath.
        QCOMPARE(work.dataFolder(), m_lib + QStringLiteral("/modules/texts/rawtext/a"));
        QVERIFY(work.remove());
        QVERIFY(!has(QStringLiteral("modules/texts/rawtext/a")));
        QVERIFY(!has(QStringLiteral("mods.d/a.conf")));
        QVERIFY(has(QStringLiteral("modules/texts/rawtext/b/ot")));
        QVERIFY(has(QStringLiteral("mods.d/b.conf")));
        // This file can also be reached through a/link. Had the removal followed the link, it
        // would be gone, and the files of b with it.
        QVERIFY(has(QStringLiteral("modules/sentinel")));
        QVERIFY(has(QStringLiteral("sentinel")));
    }

    void refusals_data() {
        QTest::addColumn<QByteArray>("confs");
        // Each row is the whole text of a.conf. The first three put A's folder at or above places
        // that hold other things, and the fourth has a sound DataPath but a File entry that climbs
        // out.
        QTest::newRow("library root") << QByteArray("[A]\nDataPath=./\nModDrv=RawText\n");
        QTest::newRow("above the library") << QByteArray("[A]\nDataPath=../\nModDrv=RawText\n");
        QTest::newRow("all works") << QByteArray("[A]\nDataPath=./modules/\nModDrv=RawText\n");
        QTest::newRow("file outside") << QByteArray("[A]\nDataPath=./modules/texts/rawtext/a/\nFile=../sentinel\n");
        QTest::newRow("folder shared") << QByteArray("[A]\nDataPath=./modules/texts/rawtext/a/\n"
                                                     "[B]\nDataPath=./modules/texts/rawtext/a/\n");
        // B's folder lies inside A's here, so removing A would take B along. The next row is the
        // reverse, with A inside B's library-wide path.
        QTest::newRow("folder inside another's")
            << QByteArray("[A]\nDataPath=./modules/texts/\n[B]\nDataPath=./modules/texts/rawtext/b/\n");
        QTest::newRow("another over the library")
            << QByteArray("[A]\nDataPath=./modules/texts/rawtext/a/\n[B]\nDataPath=./\n");
    }
    void refusals() {
        QFETCH(QByteArray, confs);
        conf(QStringLiteral("a.conf"), confs);
        data(QStringLiteral("modules/texts/rawtext/a/ot"));
        LmInstalledWork work(m_lib, QStringLiteral("A"));
        QVERIFY(work.found());
        // The section is found, yet a null folder says that nothing on disk may be touched for it.
        // A refused remove() or moveAside() has to leave the conf as well as the data.
        QVERIFY(work.dataFolder().isNull());
        QVERIFY(!work.remove());
        QVERIFY(!work.moveAside());
        QVERIFY(has(QStringLiteral("mods.d/a.conf")));
        QVERIFY(has(QStringLiteral("modules/texts/rawtext/a/ot")));
        QVERIFY(has(QStringLiteral("sentinel")));
        QVERIFY(has(QStringLiteral("modules/sentinel")));
    }

    void linkedDataFolderIsRefused() {
        conf(QStringLiteral("a.conf"), "[A]\nDataPath=./modules/texts/rawtext/a/\n");
        // QFile::link() does not create parent folders, so this one must exist first.
        QVERIFY(QDir().mkpath(m_lib + QStringLiteral("/modules/texts/rawtext")));
        QVERIFY(QFile::link(m_lib + QStringLiteral("/modules"), m_lib + QStringLiteral("/modules/texts/rawtext/a")));
        LmInstalledWork work(m_lib, QStringLiteral("A"));
        // Here the data folder is itself a link to modules, and the work is refused. In
        // removesOnlyItsOwnFolderAndConf() the link lay inside a real folder and was simply
        // deleted.
        QVERIFY(!work.remove());
        QVERIFY(has(QStringLiteral("modules/sentinel")));
        QVERIFY(has(QStringLiteral("mods.d/a.conf")));
    }

    void sharedConfLosesOnlyTheSection() {
        conf(QStringLiteral("ab.conf"), "[A]\nDataPath=./modules/texts/rawtext/a/\n[B]\nDataPath=./modules/texts/rawtext/b/\n");
        data(QStringLiteral("modules/texts/rawtext/a/ot"));
        LmInstalledWork work(m_lib, QStringLiteral("A"));
        QVERIFY(work.confShared());
        QVERIFY(work.remove());
        const QByteArray left = testkit::readBytes(m_lib + QStringLiteral("/mods.d/ab.conf"));
        QVERIFY(left.contains("[B]"));
        QVERIFY(!left.contains("[A]"));
        // A new object looks the work up again from the rewritten conf.
        QVERIFY(!LmInstalledWork(m_lib, QStringLiteral("A")).found());
    }

    void moveAsideAndRestore() {
        const QByteArray text = "[A]\nDataPath=./modules/texts/rawtext/a/\nVersion=1.0\n";
        conf(QStringLiteral("a.conf"), text);
        data(QStringLiteral("modules/texts/rawtext/a/old"));
        LmInstalledWork old(m_lib, QStringLiteral("A"));
        QVERIFY(old.moveAside());
        QVERIFY(!has(QStringLiteral("mods.d/a.conf")));
        QVERIFY(!has(QStringLiteral("modules/texts/rawtext/a")));

        // A new copy that broke off half way.
        data(QStringLiteral("modules/texts/rawtext/a/new"));
        // Restoring has to clear away the half-finished copy first, because it occupies the folder
        // that the old files return to.
        QVERIFY(old.restore());
        QCOMPARE(testkit::readBytes(m_lib + QStringLiteral("/mods.d/a.conf")), text);
        QVERIFY(has(QStringLiteral("modules/texts/rawtext/a/old")));
        QVERIFY(!has(QStringLiteral("modules/texts/rawtext/a/new")));
        // With a as the single entry, no set-aside folder is left next to it.
        QCOMPARE(QDir(m_lib + QStringLiteral("/modules/texts/rawtext")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList() << QStringLiteral("a"));
    }

    void moveAsideAndDiscard() {
        conf(QStringLiteral("a.conf"), "[A]\nDataPath=./modules/texts/rawtext/a/\n");
        data(QStringLiteral("modules/texts/rawtext/a/old"));
        LmInstalledWork old(m_lib, QStringLiteral("A"));
        QVERIFY(old.moveAside());
        data(QStringLiteral("modules/texts/rawtext/a/new"));
        // Drops the old copy and leaves the new data, which by now sits under the original folder
        // name.
        old.discardAside();
        QCOMPARE(QDir(m_lib + QStringLiteral("/modules/texts/rawtext")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList() << QStringLiteral("a"));
        QVERIFY(has(QStringLiteral("modules/texts/rawtext/a/new")));
    }

    void unknownWork() {
        // A name without a conf section is an ordinary false from both calls.
        LmInstalledWork work(m_lib, QStringLiteral("Missing"));
        QVERIFY(!work.found());
        QVERIFY(!work.remove());
    }
};

// No display is needed, as this main creates a QCoreApplication.
QTEST_GUILESS_MAIN(TestLmInstalledWork)
#include "tst_lminstalledwork.moc"
