// The install manager over hostile local sources and install configurations:
// a fixture work copied into a fresh source folder, with links, pipes,
// devices and sockets put among its files.
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "testkit/backend.h"
#include "testkit/install.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include <swconfig.h>
#include <swmgr.h>

namespace {

// A marker that stands in files which must not be installed. Finding it below the destination
// shows that such a file was read and copied.
const QByteArray secret = "OUTSIDE-THE-SOURCE\n";
// The data folder relative to a library root, so the same string serves for the source, the
// destination and the expected log messages.
const QString data = QStringLiteral("modules/texts/rawtext/lmtestgbf");

// Leaves a socket file at the path. Returns false if the path is too long for a socket address or
// the system refuses to make it.
bool makeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    // The address needs one byte for the closing zero: if sun_path holds 108 bytes, a name of 107
    // fits and one of 108 is turned down. The zero itself comes from the empty initialiser of
    // addr.
    if (name.size() >= int(sizeof addr.sun_path))
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() is what creates the file; nothing ever listens on the socket.
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0)
        ::close(fd); // the socket file stays
    return ok;
}

/// Every file below the folder, relative, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder) {
    QMap<QString, QByteArray> files;
    // QDir::System brings in pipes, devices and sockets, which QDir::Files alone would pass over.
    // Folders are not reported, so an empty one leaves no trace in the result.
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A link is noted by the word "link" instead of being read, so that the content of its
        // target is not taken for a file of the folder.
        files.insert(QDir(folder).relativeFilePath(path), QFileInfo(path).isSymLink() ? "link" : testkit::readBytes(path));
    }
    return files;
}

} // namespace

// Each test, and each row of a data table, works on its own source, destination and outside
// folder, which init() sets up. The test then spoils the source or destination, runs install() and
// compares what lies below the destination with what the source held.
class TestLmInstallMgr : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_source;
    QString m_dest;
    QString m_outside;
    // Gives every round its own folder, "1", "2" and so on, so no files are carried over from the
    // round before. They all go when m_dir is destroyed.
    int m_round = 0;

    QString src(const QString& relative) const { return m_source + QLatin1Char('/') + relative; }

    // Uses a new install manager and a new destination library for each call, so no state survives
    // between rows. The last argument of SWMgr keeps it from adding the library in the user's home
    // folder. A result of 0 means installed.
    int install() {
        LmInstallMgr mgr;
        sword::SWMgr dest(QFile::encodeName(m_dest).constData(), false, nullptr, false, false);
        return mgr.installModule(&dest, QFile::encodeName(m_source).constData(), "LmTestGBF");
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary()}));
        testkit::startMessageLog();
    }
    void cleanupTestCase() { testkit::stopMessageLog(); }

    // Qt Test runs this before every test function and again before every data row.
    void init() {
        const QString root = m_dir.path() + QStringLiteral("/%1").arg(++m_round);
        m_source = root + QStringLiteral("/source");
        m_dest = root + QStringLiteral("/dest");
        m_outside = root + QStringLiteral("/outside");
        testkit::copyWork(testkit::fixtureLibrary(), m_source, QStringLiteral("lmtestgbf.conf"), data);
        // Checks that the copy has really arrived; otherwise a row that expects a failure could
        // pass just because the source is empty.
        QVERIFY(QFileInfo::exists(src(data + QStringLiteral("/nt.vss"))));
        // The destination starts with its two folders but without a file, so whatever filesBelow()
        // finds there later was put there by the test or the installation.
        QVERIFY(QDir().mkpath(m_dest + QStringLiteral("/mods.d")));
        QVERIFY(QDir().mkpath(m_dest + QStringLiteral("/modules")));
        QVERIFY(testkit::writeBytes(m_outside + QStringLiteral("/secret"), secret));
        // Cleared last, so that the log checked later holds only messages of the current row.
        testkit::messageLog().clear();
    }

    /// What a local source holds decides what is installed; nothing outside
    /// it is read or written either way.
    void localSourceEntries_data() {
        // The setup text selects the branch that changes the folders in the test body, so both
        // places must spell it alike. The result is the return value of the installation, and
        // "why" is a part of the log message, left empty where the installation succeeds.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("why");
        // No branch matches "plain": it installs the untouched copy and shows that the fixture
        // works without any change.
        QTest::newRow("plain") << "plain" << 0 << QString();
        QTest::newRow("file links outside") << "file links outside" << 1
                                            << "\"" + data + "/nt\" is a symbolic link";
        // A link is refused for being a link, even if its target lies in the same data folder.
        QTest::newRow("file links inside") << "file links inside" << 1 << "\"" + data + "/ot\" is a symbolic link";
        QTest::newRow("folder links outside") << "folder links outside" << 1
                                              << "\"" + data + "/sub\" is a symbolic link";
        QTest::newRow("named pipe") << "named pipe" << 1 << "\"" + data + "/nt\" is a named pipe";
        QTest::newRow("device") << "device" << 1 << "\"" + data + "/nt\" is a device";
        QTest::newRow("socket") << "socket" << 1 << "\"" + data + "/nt\" is a socket";
        QTest::newRow("mods.d links outside") << "mods.d links outside" << 1
                                              << QStringLiteral("\"mods.d\" is not a folder of the source");
        QTest::newRow("pipes beside the conf") << "pipes beside the conf" << 0 << QString();
        QTest::newRow("file entries") << "file entries" << 0 << QString();
        QTest::newRow("file entry outside its folder") << "file entry outside its folder" << 1
                                                       << QStringLiteral("lies outside its data folder");
        QTest::newRow("sub folders") << "sub folders" << 0 << QString();
        QTest::newRow("no data folder") << "no data folder" << 0 << QString();
        QTest::newRow("link in the install folder") << "link in the install folder" << 0 << QString();
    }
    void localSourceEntries() {
        QFETCH(QString, setup);
        QFETCH(int, result);
        QFETCH(QString, why);
        const QString conf = src(QStringLiteral("mods.d/lmtestgbf.conf"));
        // Taken before the source is changed and not recursive, so it names just the original
        // files directly in the data folder. Branches that succeed with another set of files have
        // to adjust it.
        QStringList copied = QDir(src(data)).entryList(QDir::Files);
        if (setup == QLatin1String("file links outside")) {
            QVERIFY(QFile::remove(src(data + QStringLiteral("/nt"))));
            QVERIFY(QFile::link(m_outside + QStringLiteral("/secret"), src(data + QStringLiteral("/nt"))));
        } else if (setup == QLatin1String("file links inside")) {
            QVERIFY(QFile::remove(src(data + QStringLiteral("/ot"))));
            QVERIFY(QFile::link(src(data + QStringLiteral("/nt")), src(data + QStringLiteral("/ot"))));
        } else if (setup == QLatin1String("folder links outside")) {
            QVERIFY(QFile::link(m_outside, src(data + QStringLiteral("/sub"))));
        } else if (setup == QLatin1String("named pipe") || setup == QLatin1String("device")
                   || setup == QLatin1String("socket")) {
            // The system calls below take the path as encoded bytes, not as a QString.
            const QByteArray nt = QFile::encodeName(src(data + QStringLiteral("/nt")));
            // The regular file has to go first, since mkfifo(), mknod() and bind() fail on a path
            // that exists.
            QVERIFY(QFile::remove(src(data + QStringLiteral("/nt"))));
            // The conditions do the work here: evaluating them creates the socket or the device.
            // Where the system does not allow that, for example a device node without the needed
            // privilege, the row is skipped and not failed.
            if (setup == QLatin1String("named pipe"))
                QCOMPARE(::mkfifo(nt.constData(), 0600), 0);
            else if (setup == QLatin1String("socket") && !makeSocket(QFile::decodeName(nt)))
                QSKIP("no socket file can be made here");
            else if (setup == QLatin1String("device") && ::mknod(nt.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no device node can be made here");
        } else if (setup == QLatin1String("mods.d links outside")) {
            // The folder is moved and then linked back, so the work's configuration can still be
            // reached by its old path. A refusal is therefore due to the link and not to a missing
            // file.
            QVERIFY(QDir().rename(src(QStringLiteral("mods.d")), m_outside + QStringLiteral("/mods.d")));
            QVERIFY(QFile::link(m_outside + QStringLiteral("/mods.d"), src(QStringLiteral("mods.d"))));
        } else if (setup == QLatin1String("pipes beside the conf")) {
            // The library reads every ".conf" of mods.d and opens every
            // file there while looking for the work's own.
            QCOMPARE(::mkfifo(QFile::encodeName(src(QStringLiteral("mods.d/pipe.conf"))).constData(), 0600), 0);
            // Opening a pipe for reading blocks until there is a writer, and here there is none.
            // If the installation opened either pipe that way, the test would hang instead of
            // returning 0.
            QCOMPARE(::mkfifo(QFile::encodeName(src(QStringLiteral("mods.d/readme"))).constData(), 0600), 0);
        } else if (setup == QLatin1String("file entries")) {
            // With File entries in the configuration only the files they name are expected, so the
            // list shrinks to these two.
            QVERIFY(testkit::writeBytes(conf, testkit::readBytes(conf) + "File=./" + data.toUtf8() + "/nt\nFile=./"
                                                  + data.toUtf8() + "/nt.vss\n"));
            copied = QStringList() << QStringLiteral("nt") << QStringLiteral("nt.vss");
        } else if (setup == QLatin1String("file entry outside its folder")) {
            // The file does lie in the source, but in a neighbour of the work's folder: "other"
            // beside "lmtestgbf". It holds the marker, so a copy of it would be noticed.
            QVERIFY(testkit::writeBytes(src(QStringLiteral("modules/texts/rawtext/other/x")), secret));
            QVERIFY(testkit::writeBytes(conf, testkit::readBytes(conf) + "File=./modules/texts/rawtext/other/x\n"));
        } else if (setup == QLatin1String("sub folders")) {
            // Covers a file two folders down. The empty folder may or may not be copied, as
            // filesBelow() sees files only.
            QVERIFY(testkit::writeBytes(src(data + QStringLiteral("/sub/deeper/extra")), "extra"));
            QVERIFY(QDir().mkpath(src(data + QStringLiteral("/empty"))));
        } else if (setup == QLatin1String("no data folder")) {
            // The installation still has to succeed, with the configuration as the only file
            // written.
            QVERIFY(QDir(src(data)).removeRecursively());
            copied.clear();
        } else if (setup == QLatin1String("link in the install folder")) {
            QVERIFY(QDir().mkpath(m_dest + QLatin1Char('/') + data));
            // The link sits where the installation will write "nt". It has to be replaced by a
            // real file; writing through it would change the file outside.
            QVERIFY(QFile::link(m_outside + QStringLiteral("/secret"), m_dest + QLatin1Char('/') + data + QStringLiteral("/nt")));
        }

        QCOMPARE(install(), result);

        // These checks apply to refused and successful rows alike: no marker and no link in the
        // destination, and the outside file unchanged.
        const QMap<QString, QByteArray> written = filesBelow(m_dest);
        for (auto it = written.begin(); it != written.end(); ++it)
            QVERIFY2(!it.value().contains(secret) && it.value() != "link", qPrintable(it.key()));
        QCOMPARE(testkit::readBytes(m_outside + QStringLiteral("/secret")), secret);
        // A refused work must leave no file behind, not even its configuration, and the log must
        // give both the work and the reason.
        if (result != 0) {
            QVERIFY2(written.isEmpty(), qPrintable(written.keys().join(QLatin1Char(' '))));
            const QString log = testkit::messageLog().join(QLatin1Char('\n'));
            QVERIFY2(log.contains(QStringLiteral("The work \"LmTestGBF\" is not installed: ")) && log.contains(why),
                     qPrintable(log));
            return;
        }
        // The work as the source has it, and nothing else.
        QMap<QString, QByteArray> expected;
        // Read after the set-up, so the File lines added by the "file entries" row are part of
        // what is expected.
        expected.insert(QStringLiteral("mods.d/lmtestgbf.conf"), testkit::readBytes(conf));
        if (setup == QLatin1String("sub folders"))
            expected.insert(data + QStringLiteral("/sub/deeper/extra"), "extra");
        for (const QString& file : copied)
            expected.insert(data + QLatin1Char('/') + file, testkit::readBytes(src(data + QLatin1Char('/') + file)));
        // The names are compared first because a failure then prints the differing entries. Both
        // maps are sorted by key, so the order of copying does not matter.
        QCOMPARE(written.keys(), expected.keys());
        QVERIFY(written == expected);
    }

    /// Sources in "InstallMgr.conf" as SWORD programs write them: none that
    /// is safe is lost, the unsafe ones are kept aside and named.
    void configuredSources() {
        const QString local = m_source;
        QDir().mkpath(instbackend::configPath());
        // Two of the five entries must go: "Climbs", whose last field leads upwards out of its
        // folder, and "No Folder", whose directory is empty. Both "[local]" and "local" have to be
        // accepted for a local source.
        const QByteArray sources = "[General]\nPassiveFTP=true\n[Sources]\n"
                                   "DIRSource=Written Elsewhere|[local]|" + local.toUtf8() + "\n"
                                   "DIRSource=Ours|local|" + local.toUtf8() + "|||local\n"
                                   "FTPSource=Remote|ftp.example.org|/pub/sword|||example\n"
                                   "FTPSource=Climbs|ftp.example.org|/pub|||../../evil\n"
                                   "DIRSource=No Folder|[local]|\n";
        QVERIFY(testkit::writeBytes(instbackend::configFilename(), sources));

        // Asking for the list is also what sorts out the configuration, so this call has to come
        // before the files are read back. The remote source comes first although it is written
        // third.
        QCOMPARE(instbackend::sourceList(), QStringList() << QStringLiteral("Remote") << QStringLiteral("Written Elsewhere")
                                                          << QStringLiteral("Ours"));
        const QByteArray kept = testkit::readBytes(instbackend::configFilename());
        QVERIFY2(kept.contains("DIRSource=Written Elsewhere|[local]|" + local.toUtf8()), kept.constData());
        QVERIFY(kept.contains("DIRSource=Ours|local|" + local.toUtf8()));
        QVERIFY(kept.contains("FTPSource=Remote|ftp.example.org|/pub/sword"));
        QVERIFY(!kept.contains("Climbs"));
        QVERIFY(!kept.contains("No Folder"));
        // The rejected lines are kept whole in a second file beside the configuration, so a user
        // can still recover them.
        const QByteArray aside = testkit::readBytes(instbackend::configFilename() + QStringLiteral(".set-aside"));
        QVERIFY2(aside.contains("FTPSource=Climbs|ftp.example.org|/pub|||../../evil"), aside.constData());
        QVERIFY(aside.contains("DIRSource=No Folder|[local]|"));
        const QString log = testkit::messageLog().join(QLatin1Char('\n'));
        QVERIFY2(log.contains(QStringLiteral("\"Climbs\" is taken out")) && log.contains(QStringLiteral("\"No Folder\" is taken out"))
                     && log.contains(QStringLiteral("InstallMgr.conf.set-aside")),
                 qPrintable(log));
        // Reading the list must not have created the folder that the climbing entry points to.
        QVERIFY(!QFileInfo::exists(QDir::homePath() + QStringLiteral("/evil")));
        QVERIFY(!QFileInfo::exists(QDir::homePath() + QStringLiteral("/.sword/evil")));

        // The local source reads its folder, and a second look changes nothing.
        const sword::InstallSource found = instbackend::source(QStringLiteral("Written Elsewhere"));
        QCOMPARE(QByteArray(found.type.c_str()), QByteArray("DIR"));
        QCOMPARE(QString::fromUtf8(found.directory.c_str()), local);
        // The caller owns the backend that is returned.
        std::unique_ptr<CSwordBackend> works(instbackend::backend(found));
        QVERIFY(works->findModuleByName(QStringLiteral("LmTestGBF")));
        // Both files must be the same byte for byte: a repeated clean-up would rewrite the first
        // or add the rejected lines to the second again.
        QCOMPARE(testkit::readBytes(instbackend::configFilename()), kept);
        QCOMPARE(testkit::readBytes(instbackend::configFilename() + QStringLiteral(".set-aside")), aside);
    }
};

// Needs no widgets, so it runs without a display.
QTEST_GUILESS_MAIN(TestLmInstallMgr)
#include "tst_lminstallmgr.moc"
