/*
 * Checks how sessions are written to and read from XML files, first through CProfile alone and
 * then through CProfileMgr, which lists, creates and removes them. A test puts files into the
 * sessions folder, or lets a constructor write them, then reads them back through a fresh object
 * so that the disk and not memory is judged. Message boxes end in recordingHook(), whose hookLog
 * tells a test what was shown and supplies the answer. The folder and hookLog are shared by the
 * tests, so init() resets both before each one. Checks made without privileges or on a small disk
 * come back as bits of one int.
 */
#include "frontend/profile/cprofile.h"
#include "frontend/profile/cprofilemgr.h"
#include "frontend/profile/cprofilewindow.h"
#include "testkit/testkit.h"
#include "testkit/restricted.h"
#include "util/directory.h"
#include "util/messagehook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Profile::CProfile;
using Profile::CProfileMgr;
using Profile::CProfileWindow;

namespace {

using testkit::readBytes;

// What the last message was and how many there were. The default answer refuses, so a test that
// wants something replaced must set another answer first.
struct HookLog {
    int calls = 0;
    util::MessageKind kind = util::MessageKind::Information;
    QString text;
    int answer = 0x00010000;  // No
};
HookLog hookLog;

// Stands in for the message box: it returns at once with the stored answer, so no test waits for a
// user. Kind and text are overwritten by each message; only the count covers them all.
int recordingHook(util::MessageKind kind, const QString&, const QString& text, int, int) {
    ++hookLog.calls;
    hookLog.kind = kind;
    hookLog.text = text;
    return hookLog.answer;
}

// The path has no trailing slash, so callers add one before a file name.
QString sessionsDir() { return util::directory::getUserSessionsDir().absolutePath(); }

/// A session file whose windows lie inside elements nested depth levels deep.
QByteArray nestedSession(int depth) {
    // The root is a level of its own, so depth 255 gives 256 elements inside one another. "Deep"
    // occurs only in the name attribute, which lets a caller rename the session by a plain
    // replace.
    return "<LumoraProfile name=\"Deep\"><MAINWINDOW/>" + QByteArray("<a>").repeated(depth)
           + QByteArray("</a>").repeated(depth) + "</LumoraProfile>\n";
}

} // namespace

// QtTest runs the private slots as tests in the order declared here. A slot ending in _data fills
// the table for the test of the same name, which then runs once per row, with init() before each
// row.
class TestCProfile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void fileNameForName_data();
    void fileNameForName();
    void writtenSessionReadsBackEqual();
    void readHandWrittenFiles_data();
    void readHandWrittenFiles();
    void foreignRootGivesNoRecords();
    void constructorWithoutNamesWritesNothing();
    void setNameRewritesFile();
    void unwritableFolderKeepsOldFile();
    void fullDiskKeepsOldFile();

    void managerListsFolder();
    void refreshListsEachNameOnce();
    void startupProfile();
    void createRefusesStartupAndBadNames();
    void createAsksBeforeReplacing();
    void sessionNamedLikeAPathStaysInFolder();
    void removeReportsUndeletableFile();
    void deeplyNestedSessionIsSetAside_data();
    void deeplyNestedSessionIsSetAside();
    void deeplyNestedFileOpenedDirectly();
};

// The hook stays installed for the whole run, so it must be in place before a test can cause a
// message.
void TestCProfile::initTestCase() {
    QVERIFY(testkit::initDirectories());
    util::setMessageHook(&recordingHook);
}

// Several tests compare the complete listing of the folder, so it has to start empty. Hidden files
// go too, since a left-over dot file would show up in those listings.
void TestCProfile::init() {
    hookLog = HookLog();
    QDir dir(sessionsDir());
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
        QVERIFY(dir.remove(f));
}

// Each row gives a session name and the file name expected for it, without the folder.
void TestCProfile::fileNameForName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");  // empty: refused
    QTest::newRow("blank stays") << "My notes" << "My notes.xml";
    // The four characters " =#1" together become one underscore, so "Old =#1notes" gives
    // "Old_notes". A blank without "=#" after it stays, as the row above shows.
    QTest::newRow("blank =# and one char") << "Old =#1notes" << "Old_notes.xml";
    QTest::newRow("startup") << "_startup_" << "_startup_.xml";
    // Only the first dot is replaced, and the slash becomes an underscore: "../bookmarks" turns
    // into "_", ".", "_" and "bookmarks".
    QTest::newRow("slash, leading dot") << "../bookmarks" << "_._bookmarks.xml";
    QTest::newRow("backslash") << "a\\b" << "a_b.xml";
    QTest::newRow("absolute") << "/etc/passwd" << "_etc_passwd.xml";
    // The literal is split because a hex escape takes in all hex digits that follow; "\x01b" would
    // be a single character.
    QTest::newRow("control chars") << QString("a\x01" "b\x7f" "c") << "a_b_c.xml";
    QTest::newRow("newline") << "a\nb" << "a_b.xml";
    QTest::newRow("leading dot would hide the file") << ".notes" << "_notes.xml";
    // These two are refused outright and not turned into underscores, although a leading dot in a
    // longer name is replaced.
    QTest::newRow("dot") << "." << "";
    QTest::newRow("dot dot") << ".." << "";
    QTest::newRow("empty") << "" << "";
}

void TestCProfile::fileNameForName() {
    QFETCH(QString, name);
    QFETCH(QString, file);
    const QString result = CProfile::fileNameForName(name, "/some/sessions/");
    // The folder is put in front as it is given, with its slash. For a refused name the result is
    // empty, without even the folder.
    QCOMPARE(result, file.isEmpty() ? QString() : "/some/sessions/" + file);
}

// Saves one record of each kind with awkward values, checks the raw text of the file, then loads
// it through a second object and compares field by field.
void TestCProfile::writtenSessionReadsBackEqual() {
    // With an empty file name the constructor derives the file from the session name and writes it
    // at once. The name holds characters that XML must escape and one outside ASCII.
    CProfile written(QString(), QStringLiteral("Study & <notes> \"ä\""));
    const QString file = written.filename();
    QCOMPARE(file, sessionsDir() + "/Study & <notes> \"ä\".xml");
    QVERIFY(QFile::exists(file));
    // The length is given because the first byte is zero and would end a C string: 4 raw bytes and
    // the 9 of " geometry" make 13.
    written.setMainwindowGeometry(QByteArray("\x00\x01\xfe\xff geometry", 13));
    written.setMainwindowState(QByteArray(300, '\xab'));
    written.setMDIArrangementMode(CMDIArea::ArrangementModeTabbed);

    QList<CProfileWindow*> records;
    CProfileWindow bible(CSwordModuleInfo::Bible);
    bible.setGeometry(QRect(-5, 7, 300, 200));
    // The empty entry in the middle must survive, as dropping it would move WEB from the third
    // place to the second.
    bible.setModules({"KJV", "", "WEB"});
    bible.setKey(QStringLiteral("Genesis 1:1 <&>"));
    bible.setScrollbarPositions(3, 44);
    bible.setFocus(true);
    bible.setWindowSettings(0x3fff);
    CProfileWindow commentary(CSwordModuleInfo::Commentary);
    commentary.setGeometry(QRect(10, 20, 30, 40));
    commentary.setModules({"MHCC"});
    commentary.setWindowSettings(1);
    commentary.setWriteWindowType(2);
    // A record of unknown type is passed over by save() without making it fail, and the records
    // after it are still written.
    CProfileWindow unknown(CSwordModuleInfo::UnknownType);
    unknown.setModules({"lost"});
    CProfileWindow lexicon(CSwordModuleInfo::Lexicon);
    lexicon.setKey(QStringLiteral("00025"));
    CProfileWindow book(CSwordModuleInfo::GenericBook);
    book.setKey(QStringLiteral("/Part One/Chapter 1"));
    records << &bible << &commentary << &unknown << &lexicon << &book;
    QVERIFY(written.save(records));

    const QString xml = testkit::readFile(file);
    QVERIFY2(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE DOC>\n<LumoraProfile"),
             qPrintable(xml.left(120)));
    QVERIFY(xml.contains("\n <MAINWINDOW"));
    // Binary values are stored as hex digits: 00 01 fe ff, then 20 for the blank and 67 for the
    // "g" of "geometry".
    QVERIFY(xml.contains("geometry=\"0001feff2067656f6d65747279\""));

    CProfile read(file);
    // The name is known as soon as the object is built; the main window's values are compared only
    // after load().
    QCOMPARE(read.name(), written.name());
    QList<CProfileWindow*> got = read.load();
    QCOMPARE(read.getMainwindowGeometry(), written.getMainwindowGeometry());
    QCOMPARE(read.getMainwindowState(), written.getMainwindowState());
    QCOMPARE(read.getMDIArrangementMode(), CMDIArea::ArrangementModeTabbed);

    // The skipped record leaves the expected list, so that index i means the same window in both
    // lists: four records, in the order saved.
    records.removeOne(&unknown);
    QCOMPARE(got.size(), records.size());
    for (int i = 0; i < got.size(); ++i) {
        const CProfileWindow* a = records.at(i);
        const CProfileWindow* b = got.at(i);
        QCOMPARE(b->type(), a->type());
        QCOMPARE(b->geometry(), a->geometry());
        QCOMPARE(b->modules(), a->modules());
        QCOMPARE(b->key(), a->key());
        QCOMPARE(b->scrollbarPositions(), a->scrollbarPositions());
        QCOMPARE(b->maximized(), false);
        QCOMPARE(b->hasFocus(), a->hasFocus());
        QCOMPARE(b->windowSettings(), a->windowSettings());
        QCOMPARE(b->writeWindowType(), a->writeWindowType());
    }

    // One maximised record makes all of them maximised.
    commentary.setMaximized(true);
    // The earlier reader is used again, so this also shows that load() goes back to the file and
    // does not repeat its first result.
    QVERIFY(written.save(records));
    got = read.load();
    QCOMPARE(got.size(), 4);
    for (const CProfileWindow* w : got)
        QVERIFY(w->maximized());
}

// Each row is the inside of a session file as a person or an older program might leave it, with
// the records that must come out of it.
void TestCProfile::readHandWrittenFiles_data() {
    QTest::addColumn<QByteArray>("body");       // children of the root
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("types");     // element names of the records read
    QTest::addColumn<QList<QStringList>>("modules");
    QTest::addColumn<QRect>("firstGeometry");

    // Shared by the rows that expect mode 3. Its geometry "0a0b" is the two bytes compared in
    // readHandWrittenFiles().
    const QByteArray mainWindow = "<MAINWINDOW geometry=\"0a0b\" state=\"\"><MDI ArrangementMode=\"3\"/></MAINWINDOW>";
    // There is no separator attribute here, so the list is split at the bar.
    QTest::newRow("old root name") << mainWindow + "<BIBLE><MODULES list=\"KJV|MHC\"/></BIBLE>"
                                   << "Lumora" << 3 << QStringList{"BIBLE"}
                                   << QList<QStringList>{{"KJV", "MHC"}} << QRect();
    QTest::newRow("unknown window skipped")
        << mainWindow + "<IMAGES/><COMMENTARY><MODULES separator=\";\" list=\"a;b\"/></COMMENTARY><BOOK/>"
        << "LumoraProfile" << 3 << QStringList{"COMMENTARY", "BOOK"}
        << QList<QStringList>{{"a", "b"}, {}} << QRect();
    QTest::newRow("empty separator reads as the bar")
        << mainWindow + "<BIBLE><MODULES separator=\"\" list=\"KJV|MHC\"/></BIBLE>"
        << "LumoraProfile" << 3 << QStringList{"BIBLE"} << QList<QStringList>{{"KJV", "MHC"}} << QRect();
    // An empty list attribute gives one empty module name, while a missing attribute gives no
    // names at all. The two must stay distinct.
    QTest::newRow("empty list and no list")
        << mainWindow + "<LEXICON><MODULES list=\"\"/></LEXICON><LEXICON><MODULES/></LEXICON>"
        << "LumoraProfile" << 3 << QStringList{"LEXICON", "LEXICON"}
        << QList<QStringList>{{""}, {}} << QRect();
    // Missing x and y count as 0, and the size is still used.
    QTest::newRow("partial geometry")
        << mainWindow + "<BIBLE><GEOMETRY width=\"300\" height=\"200\"/></BIBLE>"
        << "LumoraProfile" << 3 << QStringList{"BIBLE"} << QList<QStringList>{{}}
        << QRect(0, 0, 300, 200);
    // A coordinate that is not a number counts as 0 without spoiling the other three: x="no" y="4"
    // gives a left edge of 0 and a top of 4.
    QTest::newRow("no MDI keeps mode 0")
        << QByteArray("<MAINWINDOW/><BIBLE><GEOMETRY x=\"no\" y=\"4\" width=\"5\" height=\"6\"/></BIBLE>")
        << "LumoraProfile" << 0 << QStringList{"BIBLE"} << QList<QStringList>{{}}
        << QRect(0, 4, 5, 6);
    QTest::newRow("comments and text are passed over")
        << "<!-- saved by hand -->" + mainWindow + "\n  <?pi x?><!-- w --><BIBLE/>text<BOOK/>"
        << "LumoraProfile" << 3 << QStringList{"BIBLE", "BOOK"}
        << QList<QStringList>{{}, {}} << QRect();
}

void TestCProfile::readHandWrittenFiles() {
    QFETCH(QByteArray, body);
    QFETCH(QString, root);
    QFETCH(int, mode);
    QFETCH(QStringList, types);
    QFETCH(QList<QStringList>, modules);
    QFETCH(QRect, firstGeometry);

    const QString file = sessionsDir() + "/hand.xml";
    QVERIFY(testkit::writeBytes(file, "<?xml version=\"1.0\"?><!DOCTYPE DOC><" + root.toUtf8()
                                          + " name=\"Hand\">" + body + "</" + root.toUtf8() + ">"));
    CProfile p(file);
    QCOMPARE(p.name(), QStringLiteral("Hand"));
    const QList<CProfileWindow*> got = p.load();
    QCOMPARE(int(p.getMDIArrangementMode()), mode);
    // The row with mode 0 has a bare MAINWINDOW, so there is no geometry to compare.
    if (mode != 0)
        QCOMPARE(p.getMainwindowGeometry(), QByteArray("\x0a\x0b"));
    static const QMap<QString, CSwordModuleInfo::ModuleType> typeOf{
        {"BIBLE", CSwordModuleInfo::Bible}, {"COMMENTARY", CSwordModuleInfo::Commentary},
        {"LEXICON", CSwordModuleInfo::Lexicon}, {"BOOK", CSwordModuleInfo::GenericBook}};
    QCOMPARE(got.size(), types.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i]->type(), typeOf.value(types[i]));
        QCOMPARE(got[i]->modules(), modules[i]);
    }
    // Needs at least one record, so every row must describe a window that is read. Without a
    // GEOMETRY element the rectangle is the null QRect.
    QCOMPARE(got.first()->geometry(), firstGeometry);
}

// The children are those of a valid session, so only the name of the root element can be the
// reason for the empty result.
void TestCProfile::foreignRootGivesNoRecords() {
    const QString file = sessionsDir() + "/foreign.xml";
    QVERIFY(testkit::writeBytes(file, "<SwordBookmarks name=\"x\"><MAINWINDOW/><BIBLE/></SwordBookmarks>"));
    CProfile p(file);
    // Must come before the call that warns. QtTest also fails the test if the announced message
    // does not arrive.
    QTest::ignoreMessage(QtWarningMsg, "CProfile::load: Missing Lumora doc");
    QVERIFY(p.load().isEmpty());
}

void TestCProfile::constructorWithoutNamesWritesNothing() {
    QTest::ignoreMessage(QtWarningMsg, "CProfile: empty file name!");
    // Braces are needed: with round brackets this line would declare a function.
    CProfile p{QString()};
    QCOMPARE(p.name(), QObject::tr("unknown"));
    QVERIFY(QDir(sessionsDir()).entryList(QDir::Files).isEmpty());
}

// The new name goes into the file at once, but the file keeps the name it was created under. Code
// that looks for a session must therefore not derive its path from the current name.
void TestCProfile::setNameRewritesFile() {
    CProfile p(QString(), QStringLiteral("Before"));
    p.setName(QStringLiteral("After"));
    QCOMPARE(CProfile(p.filename()).name(), QStringLiteral("After"));
    QCOMPARE(p.filename(), sessionsDir() + "/Before.xml");
}

// The folder loses its write permission, so no new file can be made in it. The save runs
// unprivileged because permission bits do not hold back root.
void TestCProfile::unwritableFolderKeepsOldFile() {
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/lumora-XXXXXX"));
    QVERIFY(tmp.isValid());
    QVERIFY(testkit::openForOthers(tmp.path()));
    const QString file = tmp.path() + "/_startup_.xml";
    {
        CProfile old(QString(), QStringLiteral("x"));  // any session, written to a readable path
        QVERIFY(QFile::copy(old.filename(), file));
    }
    const QByteArray before = readBytes(file);
    QVERIFY(!before.isEmpty());
    // Has to follow the copy above, which itself needs to write into the folder.
    QVERIFY(QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                  | QFile::ExeOther));

    const int rc = testkit::runUnprivileged([&]() {
        hookLog = HookLog();
        CProfile p(file);
        p.setMDIArrangementMode(CMDIArea::ArrangementModeCascade);
        CProfileWindow w(CSwordModuleInfo::Bible);
        const bool saved = p.save({&w});
        // Bit 1 stands for a save that reported success, bit 2 for exactly one message that was a
        // warning.
        return (saved ? 1 : 0) | (hookLog.calls == 1 && hookLog.kind == util::MessageKind::Warning ? 2 : 0);
    });
    QCOMPARE(rc, 2);  // not saved, and a warning was shown
    QCOMPARE(readBytes(file), before);
    // Hidden files are listed as well, so a temporary file left behind by the failed save would be
    // noticed.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"_startup_.xml"});
    // The owner gets write permission back so that QTemporaryDir can remove the folder and its
    // file.
    QVERIFY(QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Here the folder is writable but has no room left. The old file must stay byte for byte the same
// and no half-written one may remain.
void TestCProfile::fullDiskKeepsOldFile() {
    const int rc = testkit::runInSmallFileSystem(64, [](const QString& folder) {
        hookLog = HookLog();
        const QString file = folder + "/_startup_.xml";
        CProfile p(QString(), QStringLiteral("_startup_"));
        // QFile::copy() does not overwrite, so a file already at the target has to go first.
        QFile::remove(file);
        if (!QFile::copy(p.filename(), file))
            return 10;
        const QByteArray before = readBytes(file);
        CProfile onSmallDisk(file);
        QList<CProfileWindow*> records;
        // The module names alone come to 400 times 200, or 80,000 characters, so the new content
        // is far larger than the old file.
        for (int i = 0; i < 400; ++i) {
            CProfileWindow* const w = new CProfileWindow(CSwordModuleInfo::Bible);
            w->setModules({QString(200, QLatin1Char('m'))});
            records << w;
        }
        // The disk is filled only after the old session has been copied and opened; from here on
        // only the save is short of room.
        testkit::fillFileSystem(folder);
        const bool saved = onSmallDisk.save(records);
        qDeleteAll(records);
        const bool kept = readBytes(file) == before;
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // Bit 1 is a reported success, 2 the old content kept, 4 exactly one message, 8 nothing in
        // the folder but the filler and the old file. The wanted result is 14; the early return of
        // 10 cannot be mistaken for it.
        return (saved ? 1 : 0) | (kept ? 2 : 0) | (hookLog.calls == 1 ? 4 : 0)
               | (left == QStringList{".filler", "_startup_.xml"} ? 8 : 0);
    });
    // A negative result means that the small file system could not be set up, so the test is
    // skipped and not failed.
    if (rc < 0)
        QSKIP("no private mount namespace for a small file system");
    QCOMPARE(rc, 2 | 4 | 8);
}

void TestCProfile::managerListsFolder() {
    // The objects are temporaries: constructing one is enough to write its file, which outlasts
    // it.
    for (const char* name : {"B", "a", "c"})
        CProfile(QString(), QString::fromLatin1(name));
    QVERIFY(QFile::rename(sessionsDir() + "/c.xml", sessionsDir() + "/c.XML"));
    QVERIFY(testkit::writeBytes(sessionsDir() + "/notes.txt", "x"));
    QVERIFY(testkit::writeBytes(sessionsDir() + "/nameless.xml", "<LumoraProfile><MAINWINDOW/></LumoraProfile>"));

    CProfileMgr mgr;
    QStringList names;
    for (CProfile* p : mgr.profiles())
        names << p->name();
    // The order ignores case, since "B" would otherwise come before "a". The suffix may be in
    // capitals, notes.txt is left out, and a session without a name is listed as unknown. Looking
    // up a name does heed case, as the search for "b" shows.
    QCOMPARE(names, (QStringList{"a", "B", "c", QObject::tr("unknown")}));
    QCOMPARE(mgr.profile("B"), mgr.profiles().at(1));
    QCOMPARE(mgr.profile("b"), nullptr);
    QVERIFY(!mgr.remove(QStringLiteral("none")));
    QVERIFY(mgr.remove(QStringLiteral("a")));
    QVERIFY(!QFile::exists(sessionsDir() + "/a.xml"));
    QCOMPARE(mgr.profiles().size(), 3);
}

// Two files may carry the same session name, because setName() leaves the file name alone. Here
// both Study.xml and Study2.xml say "Study".
void TestCProfile::refreshListsEachNameOnce() {
    CProfile first(QString(), QStringLiteral("Study"));
    CProfile second(QString(), QStringLiteral("Study2"));
    second.setName(QStringLiteral("Study"));
    CProfile other(QString(), QStringLiteral("_startup_"));
    other.setName(QStringLiteral("Renamed start"));

    CProfileMgr mgr;
    QCOMPARE(mgr.profiles().size(), 2);  // both "Study"; the start-up file is not listed
    // The start-up session is found by its file, so renaming it does not lose it.
    QCOMPARE(mgr.startupProfile()->name(), QStringLiteral("Renamed start"));
    mgr.refresh();
    QStringList names;
    QStringList files;
    for (CProfile* p : mgr.profiles()) {
        names << p->name();
        files << QFileInfo(p->filename()).fileName();
    }
    // After refresh() only one "Study" is left, the one from Study.xml. The renamed start-up
    // session is now listed too, whereas under its own name it stays out, as startupProfile()
    // shows.
    QCOMPARE(names, (QStringList{"Renamed start", "Study"}));
    QCOMPARE(files, (QStringList{"_startup_.xml", "Study.xml"}));
}

void TestCProfile::startupProfile() {
    CProfileMgr mgr;
    QVERIFY(!QFile::exists(sessionsDir() + "/_startup_.xml"));
    // The first request creates the file; building the manager does not. The pointer stays the
    // same afterwards, even across refresh().
    CProfile* const startup = mgr.startupProfile();
    QVERIFY(startup);
    QCOMPARE(startup->name(), QStringLiteral("_startup_"));
    QVERIFY(QFile::exists(sessionsDir() + "/_startup_.xml"));
    QCOMPARE(mgr.startupProfile(), startup);
    mgr.refresh();
    QCOMPARE(mgr.startupProfile(), startup);
    QVERIFY(mgr.profiles().isEmpty());
}

void TestCProfile::createRefusesStartupAndBadNames() {
    CProfileMgr mgr;
    // This call also creates the start-up file, which the refused names below must leave
    // untouched.
    const QByteArray startupBefore = readBytes(mgr.startupProfile()->filename());
    for (const QString& name : {QStringLiteral("_startup_"), QStringLiteral(".."), QStringLiteral(".")})
        QCOMPARE(mgr.create(name), nullptr);
    // These names are turned down silently: no question and no warning.
    QCOMPARE(hookLog.calls, 0);
    // Too long for a file name: the write fails visibly and nothing is listed.
    QCOMPARE(mgr.create(QString(300, QLatin1Char('x'))), nullptr);
    QCOMPARE(hookLog.calls, 1);
    QCOMPARE(hookLog.kind, util::MessageKind::Warning);
    QVERIFY(mgr.profiles().isEmpty());
    QCOMPARE(readBytes(mgr.startupProfile()->filename()), startupBefore);
    // The failed write leaves neither a file of the long name nor a temporary one.
    QCOMPARE(QDir(sessionsDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"_startup_.xml"});
}

void TestCProfile::createAsksBeforeReplacing() {
    CProfileMgr mgr;
    CProfile* const study = mgr.create(QStringLiteral("Study"));
    QVERIFY(study);
    QCOMPARE(hookLog.calls, 0);
    CProfileWindow w(CSwordModuleInfo::Bible);
    QVERIFY(study->save({&w}));
    const QByteArray saved = readBytes(study->filename());

    hookLog.answer = 0x00010000;  // No
    // With the answer No, create() returns null and both the saved file and the list stay as they
    // were.
    QCOMPARE(mgr.create(QStringLiteral("Study")), nullptr);
    QCOMPARE(hookLog.calls, 1);
    QCOMPARE(hookLog.kind, util::MessageKind::Question);
    QVERIFY(hookLog.text.contains("Study"));
    QCOMPARE(readBytes(study->filename()), saved);
    QCOMPARE(mgr.profiles().size(), 1);

    // Another name that maps to the same file counts as existing too.
    hookLog.answer = 0x00004000;  // Yes
    // Study_.xml does not exist yet, so no question is asked and the count stays at 1.
    QVERIFY(mgr.create(QStringLiteral("Study_")));
    QCOMPARE(hookLog.calls, 1);
    // The four characters " =#x" become one underscore, so this name leads to Study_.xml as well
    // and the question comes up, although no session is called that.
    CProfile* const same = mgr.create(QStringLiteral("Study =#x"));
    QVERIFY(same);
    QCOMPARE(hookLog.calls, 2);
    QCOMPARE(CProfile(same->filename()).name(), QStringLiteral("Study =#x"));

    CProfile* const again = mgr.create(QStringLiteral("Study"));
    QVERIFY(again);
    QCOMPARE(hookLog.calls, 3);
    // A replaced session starts empty: the Bible window saved above is gone from the file.
    QVERIFY(CProfile(again->filename()).load().isEmpty());
    // Each replaced session leaves the list: one entry per file.
    QCOMPARE(mgr.profiles().size(), 2);
    QCOMPARE(mgr.profile(QStringLiteral("Study")), again);
    QCOMPARE(mgr.profile(QStringLiteral("Study =#x")), same);
    QCOMPARE(mgr.profile(QStringLiteral("Study_")), nullptr);
}

// A name that reads like a path must not reach a file outside the sessions folder. The bookmarks
// file one would expect it to hit is compared before and after.
void TestCProfile::sessionNamedLikeAPathStaysInFolder() {
    const QString bookmarks = util::directory::getUserBaseDir().absolutePath() + "/bookmarks.xml";
    QVERIFY(testkit::writeBytes(bookmarks, "<SwordBookmarks/>"));
    CProfileMgr mgr;
    CProfile* const p = mgr.create(QStringLiteral("../bookmarks"));
    QVERIFY(p);
    QVERIFY(p->save());
    QCOMPARE(p->filename(), sessionsDir() + "/_._bookmarks.xml");
    QVERIFY(QFile::exists(p->filename()));
    QCOMPARE(readBytes(bookmarks), QByteArray("<SwordBookmarks/>"));
    QVERIFY(!QFile::exists(util::directory::getUserBaseDir().absolutePath() + "/bookmarks.xml.xml"));
    mgr.refresh();
    // Only the file name is altered; the session keeps the name as typed and is found by it.
    QVERIFY(mgr.profile(QStringLiteral("../bookmarks")));
}

void TestCProfile::removeReportsUndeletableFile() {
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/lumora-XXXXXX"));
    QVERIFY(tmp.isValid());
    QVERIFY(testkit::openForOthers(tmp.path()));
    const QString file = tmp.path() + "/locked.xml";
    QVERIFY(testkit::writeBytes(file, "<LumoraProfile name=\"locked\"/>"));
    QVERIFY(QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                  | QFile::ExeOther));
    const int rc = testkit::runUnprivileged([&]() {
        CProfileMgr mgr;
        CProfile* const p = new CProfile(file);
        // The manager reads only the sessions folder, so the session from the locked folder is put
        // into its list by hand.
        mgr.profiles().append(p);
        const bool removed = mgr.remove(p);
        // Bit 1 is a removal by pointer, 2 the entry still listed, 4 a removal by name. The wanted
        // 2 means that both ways fail and that the entry stays as long as its file does.
        return (removed ? 1 : 0) | (mgr.profiles().contains(p) ? 2 : 0) | (mgr.remove("locked") ? 4 : 0);
    });
    QCOMPARE(rc, 2);
    QVERIFY(QFile::exists(file));
    QVERIFY(QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestCProfile::deeplyNestedSessionIsSetAside_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("named session") << "Deep.xml";
    QTest::newRow("start-up session") << "_startup_.xml";
}

// One file nested beyond the bound must not keep the manager from starting or hide the sessions
// beside it. It is renamed with its content unchanged, and the others are listed and loaded as
// usual.
void TestCProfile::deeplyNestedSessionIsSetAside() {
    QFETCH(QString, entry);
    const QString file = sessionsDir() + '/' + entry;
    const QByteArray deep = nestedSession(200000);
    QVERIFY(testkit::writeBytes(file, deep));
    // As deep as the bound: still a session.
    QVERIFY(testkit::writeBytes(sessionsDir() + "/Bound.xml", nestedSession(255).replace("Deep", "Bound")));
    CProfile study(QString(), QStringLiteral("Study"));
    CProfileWindow window(CSwordModuleInfo::Bible);
    window.setModules({"KJV"});
    window.setKey(QStringLiteral("John 3:16"));
    QVERIFY(study.save({&window}));

    // The warning is due while the manager is being built, so it is announced before that. The
    // paths are escaped because their dots would match any character.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^The session file " + QRegularExpression::escape(file)
                                            + " is nested too deeply to be read\\. It has been set aside as "
                                            + QRegularExpression::escape(file + ".bak") + "\\.$"));
    CProfileMgr mgr;
    QVERIFY(!QFile::exists(file));
    QCOMPARE(readBytes(file + ".bak"), deep);
    QStringList names;
    for (CProfile* p : mgr.profiles())
        names << p->name();
    QCOMPARE(names, (QStringList{"Bound", "Study"}));
    const QList<CProfileWindow*> records = mgr.profile(QStringLiteral("Study"))->load();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first()->key(), QStringLiteral("John 3:16"));
    // A start-up session set aside is made anew, without windows.
    QCOMPARE(mgr.startupProfile()->name(), QStringLiteral("_startup_"));
    QVERIFY(mgr.startupProfile()->load().isEmpty());

    // The user is told once the program runs, and once only.
    QTRY_COMPARE(hookLog.calls, 1);
    QCOMPARE(hookLog.kind, util::MessageKind::Warning);
    QVERIFY2(hookLog.text.contains(file) && hookLog.text.contains(file + ".bak"), qPrintable(hookLog.text));
    mgr.refresh();
    // Gives a second message the chance to arrive; without this the count could still be 1 merely
    // because the loop had not run.
    QCoreApplication::processEvents();
    QCOMPARE(hookLog.calls, 1);
    QCOMPARE(mgr.profiles().size(), 2);
}

// Without the manager nothing is renamed: CProfile warns and treats the file as having no content.
// Constructor and load() each read the file, so the warning is announced twice.
void TestCProfile::deeplyNestedFileOpenedDirectly() {
    const QString file = sessionsDir() + "/Deep.xml";
    QVERIFY(testkit::writeBytes(file, nestedSession(200000)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nested too deeply"));
    CProfile deep(file);
    QCOMPARE(deep.name(), QObject::tr("unknown"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nested too deeply"));
    QTest::ignoreMessage(QtWarningMsg, "CProfile::load: Missing Lumora doc");
    QVERIFY(deep.load().isEmpty());
    QVERIFY(QFile::exists(file));
}

QTEST_MAIN(TestCProfile)
#include "tst_cprofile.moc"
