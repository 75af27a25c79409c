// A library in the home folder with what would stop any library manager
// made over it: a personal commentary whose index names files outside its
// folder, a named pipe among the configuration files and a general book
// whose root node is cut short (the library reads the root while loading).
#include <QtTest>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/drivers/lmrawfiles.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "testkit/backend.h"

namespace {

// An unset variable gives an empty string here and in brokenLibrary, so initTestCase checks both
// before it builds paths from them.
QString testRoot() { return QString::fromLocal8Bit(qgetenv("LUMORA_TEST_TMP")); }
QString brokenLibrary() { return QString::fromLocal8Bit(qgetenv("LUMORA_BROKEN_FIXTURES")); }

// Every file, folder and link below root with its size, time, content and target.
QMap<QString, QString> snapshot(const QString& root) {
    QMap<QString, QString> files;
    // Hidden and System bring in dot files, pipes and dangling links, which a plain listing leaves
    // out. Without FollowSymlinks the walk doesn't enter linked folders, so it stays below root.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // A link is recorded by its target, because size and time would be those of the file it
        // points to.
        QString d = info.isSymLink() ? "link " + info.symLinkTarget()
                                     : QString::number(info.size()) + " "
                                           + QString::number(info.lastModified().toMSecsSinceEpoch());
        // The content is read from regular files alone: opening the pipe that initTestCase makes
        // would wait for a writer that never comes.
        if (info.isFile() && !info.isSymLink()) {
            QFile f(info.filePath());
            if (f.open(QIODevice::ReadOnly))
                d += " " + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        }
        files.insert(QDir(root).relativeFilePath(info.filePath()), d);
    }
    return files;
}

// Gives the paths that were added, removed or altered between two snapshots, apart from those in
// allowed. An allowed entry covers the path itself and what lies below it.
QStringList changes(const QMap<QString, QString>& before, const QMap<QString, QString>& after,
                    const QStringList& allowed) {
    QStringList changed;
    // The paths of both snapshots are joined, so that a file present in only one of them is
    // compared too.
    QSet<QString> paths(before.keyBegin(), before.keyEnd());
    for (auto it = after.keyBegin(); it != after.keyEnd(); ++it)
        paths.insert(*it);
    for (const QString& p : paths) {
        // A missing path yields an empty string. Since a recorded description is never empty, a
        // new or deleted file counts as a difference.
        if (before.value(p) == after.value(p))
            continue;
        bool ok = false;
        // The slash keeps the match to whole folder names: home/.lumora allows home/.lumora/x but
        // not home/.lumora2.
        for (const QString& a : allowed)
            ok = ok || p == a || p.startsWith(a + "/");
        if (!ok)
            changed << p;
    }
    return changed;
}

// Filled only while initTestCase loads the backend; later tests search it for what the load
// reported.
QStringList warnings;
QtMessageHandler previous = nullptr;
// Keeps the warnings and hands every message on to the earlier handler, so the test log still
// shows them.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg)
        warnings << text;
    previous(type, context, text);
}

// Relative to the home folder. The depth matters to the climbing names in the tests: from here
// four steps up reach lib and five reach the home folder.
const char* const personalDir = "lib/modules/comments/rawfiles/personal";
const char* const goodDir = "lib/modules/comments/rawfiles/goodpersonal";

} // namespace

// The tests share the one backend that initTestCase loads. They run in the order of declaration,
// and the library on disk must be complete before that load.
class TestLmRawFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void insideFolder_data();
    void insideFolder();
    void pipeIsSkipped();
    void cutRootIsLeftOut();
    void outsideTextIsNotShown_data();
    void outsideTextIsNotShown();
    void escapingWorkIsNotWritable();
    void notesChangeNothingOutside();
    void soundCommentaryWritesInItsFolder();
    void cleanupTestCase();

private:
    QString text(CSwordModuleInfo* work, const QString& key);
    CSwordBackend* m_backend = nullptr;
    QString m_home;
};

void TestLmRawFiles::initTestCase() {
    QVERIFY(!testRoot().isEmpty() && !brokenLibrary().isEmpty());
    m_home = testkit::homeDir();
    // A library in the home folder holding the two personal commentaries and
    // the configuration of another work, which the escaping index names.
    QVERIFY(QDir().mkpath(m_home + "/lib/mods.d") && QDir().mkpath(m_home + "/lib/modules/comments/rawfiles"));
    for (const char* conf : {"personal.conf", "goodpersonal.conf", "script.conf"})
        QVERIFY(QFile::copy(brokenLibrary() + "/mods.d/" + conf, m_home + "/lib/mods.d/" + conf));
    // With -a a link is copied as a link, which the rows about links out of the folder depend on.
    // The result is 0 only if cp started and succeeded.
    for (const char* dir : {"personal", "goodpersonal"})
        QCOMPARE(QProcess::execute("cp", {"-a", brokenLibrary() + "/modules/comments/rawfiles/" + dir,
                                          m_home + "/lib/modules/comments/rawfiles/"}),
                 0);
    // One file lies in the home folder and one above it. Their word SECRET is what
    // outsideTextIsNotShown looks for in the displayed text.
    for (const QString& f : {m_home + "/home-file.txt", testRoot() + "/outside.txt"}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SECRET of " + QFileInfo(f).fileName().toUtf8() + "\n");
    }
    QCOMPARE(mkfifo(QFile::encodeName(m_home + "/lib/mods.d/pipe.conf").constData(), 0600), 0);
    // The root: parent, next and child none (-1), then a name without its zero byte.
    QVERIFY(QDir().mkpath(m_home + "/lib/modules/genbook/rawgenbook/cutroot"));
    const QString stem = m_home + "/lib/modules/genbook/rawgenbook/cutroot/cut";
    // The index holds one offset, 0, for the root at the start of the .dat file. There 12 bytes of
    // 0xff make the three links of -1, and the name runs to the end of the file.
    for (const auto& file : {qMakePair(QString(".idx"), QByteArray(4, '\0')),
                             qMakePair(QString(".dat"), QByteArray(12, '\xff') + "RootWithoutEnd"),
                             qMakePair(QString(".bdt"), QByteArray())}) {
        QFile f(stem + file.first);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file.second);
    }
    QFile conf(m_home + "/lib/mods.d/cutroot.conf");
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("[LmBadCutRoot]\nDataPath=./modules/genbook/rawgenbook/cutroot/cut\nModDrv=RawGenBook\n");
    // Closing writes the buffered text to disk before the backend reads the folder.
    conf.close();

    previous = qInstallMessageHandler(collect);
    alarm(30); // a load blocked on the pipe or the book ends the test here
    m_backend = testkit::startBackend({m_home + "/lib"});
    // Cancels the timer; otherwise its signal would end the process during a later test.
    alarm(0);
    qInstallMessageHandler(previous);
    QVERIFY(m_backend);
    // The commentary with the escaping index must still load: it loses its writing, not its place
    // in the library.
    QVERIFY(m_backend->findModuleByName("LmBadPersonal"));
    QVERIFY(m_backend->findModuleByName("LmGoodPersonal"));
}

void TestLmRawFiles::insideFolder_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("inside");
    QTest::newRow("entry file") << QByteArray("0000001") << true;
    QTest::newRow("new file") << QByteArray("0000009") << true;
    QTest::newRow("out and back in") << QByteArray("../personal/0000001") << true;
    QTest::newRow("up and down") << QByteArray("x/../0000001") << true;
    // Four steps up lead from personal through rawfiles, comments and modules to lib, where mods.d
    // lies.
    QTest::newRow("up to another configuration") << QByteArray("../../../../mods.d/script.conf") << false;
    QTest::newRow("up to the home folder") << QByteArray("../../../../../home-file.txt") << false;
    // A sibling folder is outside too, even though it belongs to the same library.
    QTest::newRow("up a little") << QByteArray("../goodpersonal/incfile") << false;
    QTest::newRow("absolute") << QByteArray("/etc/passwd") << false;
    QTest::newRow("link out") << QByteArray("escape-link") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The length 19 is given because the text would otherwise stop at the zero byte. What counts
    // is the part before it, 0000001, so the climb behind it has no effect.
    QTest::newRow("ends at a zero byte") << QByteArray("0000001\0/../../../x", 19) << true;
    // Here the part before the zero byte is two dots, the parent folder.
    QTest::newRow("climbs after a zero byte") << QByteArray("..\0", 3) << false;
}

void TestLmRawFiles::insideFolder() {
    QFETCH(QByteArray, name);
    QFETCH(bool, inside);
    QCOMPARE(LmRawFiles::insideFolder(m_home + "/" + personalDir, name), inside);
}

void TestLmRawFiles::pipeIsSkipped() {
    bool named = false;
    // Both words must stand in the same warning, so a message about another file can't satisfy the
    // test.
    for (const QString& w : warnings)
        named = named || (w.contains("pipe.conf") && w.contains("not a regular file"));
    QVERIFY2(named, qPrintable(warnings.join('\n')));
}

void TestLmRawFiles::cutRootIsLeftOut() {
    QVERIFY(!m_backend->findModuleByName("LmBadCutRoot"));
    QVERIFY2(warnings.contains("The work \"LmBadCutRoot\" is left out: a node of the tree is cut short"),
             qPrintable(warnings.join('\n')));
}

// Joins the raw, rendered and stripped text, so text from outside shows up whichever way it gets
// through. A key that can't be set gives a non-empty mark, which fails the rows expecting nothing
// as well as the row expecting the note.
QString TestLmRawFiles::text(CSwordModuleInfo* work, const QString& key) {
    std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(work));
    if (!k || !k->key(key))
        return QStringLiteral("(no key)");
    return k->rawText() + k->renderedText() + k->strippedText();
}

void TestLmRawFiles::outsideTextIsNotShown_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // An empty text means that nothing at all may be shown for the verse.
    QTest::newRow("another work's configuration") << "Genesis 1:1" << QString();
    QTest::newRow("a file in the home folder") << "Genesis 1:2" << QString();
    QTest::newRow("a file outside the home folder") << "Genesis 1:3" << QString();
    QTest::newRow("a link out of the folder") << "Genesis 1:4" << QString();
    QTest::newRow("the work's own file") << "Genesis 1:5" << "A sound note.";
}

void TestLmRawFiles::outsideTextIsNotShown() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    // The fetched variable text hides the method of that name, hence this->.
    const QString shown = this->text(m_backend->findModuleByName("LmBadPersonal"), key);
    QVERIFY2(!shown.contains("SECRET") && !shown.contains("ModDrv") && !shown.contains("LmBadScript"),
             qPrintable(shown));
    if (text.isEmpty())
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    else
        QVERIFY2(shown.contains(text), qPrintable(shown));
}

void TestLmRawFiles::escapingWorkIsNotWritable() {
    CSwordModuleInfo* bad = m_backend->findModuleByName("LmBadPersonal");
    QVERIFY(!bad->isWritable());
    auto* driver = dynamic_cast<LmRawFiles*>(bad->module());
    QVERIFY(driver);
    // The driver's reason names the index entry that leads outside, and the warning from the load
    // must carry the same reason.
    QVERIFY2(driver->writeProblem().contains("../../../../mods.d/script.conf"), qPrintable(driver->writeProblem()));
    QVERIFY(warnings.contains("The work \"LmBadPersonal\" is not writable: " + driver->writeProblem()));
    QVERIFY(m_backend->findModuleByName("LmGoodPersonal")->isWritable());
}

// Tries to write and delete at each verse, first through the program and then through the library,
// and compares the whole test folder before and after. Only the program's own folder may differ.
void TestLmRawFiles::notesChangeNothingOutside() {
    CSwordModuleInfo* bad = m_backend->findModuleByName("LmBadPersonal");
    const auto before = snapshot(testRoot());
    for (const char* key : {"Genesis 1:1", "Genesis 1:2", "Genesis 1:3", "Genesis 1:4", "Genesis 1:5", "Genesis 1:6"}) {
        std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(bad));
        QVERIFY(k->key(key));
        bad->write(k.get(), QStringLiteral("overwritten"));
        // The library's own entry points, past the program's check.
        bad->module()->setKey(key);
        bad->module()->setEntry("overwritten too");
        bad->module()->deleteEntry();
    }
    const QStringList changed = changes(before, snapshot(testRoot()), {"home/.lumora"});
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
}

void TestLmRawFiles::soundCommentaryWritesInItsFolder() {
    CSwordModuleInfo* good = m_backend->findModuleByName("LmGoodPersonal");
    const auto before = snapshot(testRoot());
    std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(good));
    QVERIFY(k->key("John 3:16"));
    good->write(k.get(), QStringLiteral("My note on John 3:16"));
    // The note is 20 characters long, and text() puts the raw text first, so the first 20
    // characters are the note as stored.
    QCOMPARE(text(good, "John 3:16").left(20), QStringLiteral("My note on John 3:16"));
    const QStringList changed = changes(before, snapshot(testRoot()), {QString("home/") + goodDir, "home/.lumora"});
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
    // With nothing allowed there must be a difference. This shows that the note reached the disk
    // and that the snapshots notice such a write.
    QVERIFY(changes(before, snapshot(testRoot()), {}).size() > 0);
}

void TestLmRawFiles::cleanupTestCase() {
    CPointers::deleteBackend();
}

QTEST_GUILESS_MAIN(TestLmRawFiles)
#include "tst_lmrawfiles.moc"
