/*
 * Runs the import of an older installation's settings, bookmarks and sessions against throwaway
 * folders below the home directory, then reads the resulting files back. A hook stands in for
 * message boxes: it records each question in the shared questions object and returns the answer
 * stored there. Because init resets that object and deletes the files before each test, a test
 * builds its old homes and sets its answer first, calls the migration next, and only then checks
 * the count and the disk.
 */
#include "backend/config/clmconfig.h"
#include "testkit/testkit.h"
#include "util/directory.h"
#include "util/messagehook.h"
#include "util/migration.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

using testkit::readBytes;

const int yes = 0x00004000;
const int no = 0x00010000;

struct Questions {
    int count = 0;
    QString text;
    // Declining is the default, so a test that wants the import must set yes before it calls the
    // migration.
    int answer = no;
} questions;

// Only questions are counted and remembered. A message of another kind gets the same answer back
// but leaves count and text alone, so it cannot upset a test that expects exactly one question.
int answeringHook(util::MessageKind kind, const QString&, const QString& text, int, int) {
    if (kind == util::MessageKind::Question) {
        ++questions.count;
        questions.text = text;
    }
    return questions.answer;
}

QString home() { return QDir::homePath(); }
QString userBase() { return util::directory::getUserBaseDir().absolutePath(); }
QString sessions() { return util::directory::getUserSessionsDir().absolutePath(); }

/// An older installation below home + folder.
void makeOldHome(const QString& folder, const QByteArray& tag) {
    const QString base = home() + folder;
    // The tag marks where a file came from: "plain" gives the setting old=plain and the files
    // s-plain.xml and p-plain.xml. A failing QVERIFY returns from this helper only; the calling
    // test is marked as failed but runs on.
    QVERIFY(testkit::writeBytes(base + "/share/config/lumorarc", "[strings]\nold=" + tag + "\n"));
    QVERIFY(testkit::writeBytes(base + "/share/apps/lumora/bookmarks.xml", "<SwordBookmarks>" + tag + "</SwordBookmarks>"));
    QVERIFY(testkit::writeBytes(base + "/share/apps/lumora/sessions/s-" + tag + ".xml", tag));
    QVERIFY(testkit::writeBytes(base + "/share/apps/lumora/profiles/p-" + tag + ".xml", tag));
}

} // namespace

class TestMigration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void versionDecidesWhetherToLook_data();
    void versionDecidesWhetherToLook();
    void importsFirstCandidateOnly();
    void noQuestionWhenSettingsExist();
    void answerNoCopiesNothing();
    void noHookCopiesNothing();
    void profilesWhenNoSessions();
    void failedBookmarkCopyKeepsCurrentBookmarks();
};

void TestMigration::initTestCase() {
    QVERIFY(testkit::initDirectories());
    util::setMessageHook(&answeringHook);
}

void TestMigration::init() {
    questions = Questions();
    // An old home left over from the previous test would be offered as a candidate in the next
    // one.
    for (const char* f : {"/.kde", "/.kde3", "/.kde3.2"})
        QDir(home() + f).removeRecursively();
    QFile::remove(userBase() + "/lumorarc");
    QFile::remove(userBase() + "/bookmarks.xml");
    QDir dir(sessions());
    for (const QString& f : dir.entryList(QDir::Files))
        dir.remove(f);
}

// The rows pin the limit between 1.6.5, which still looks for an old installation, and 1.7.0,
// which no longer does.
void TestMigration::versionDecidesWhetherToLook_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("asked");
    QTest::newRow("fresh") << "0.0" << true;
    QTest::newRow("1.6.5") << "1.6.5" << true;
    QTest::newRow("1.7.0") << "1.7.0" << false;
    QTest::newRow("2.0") << "2.0" << false;
    QTest::newRow("current") << "2.72" << false;
}

void TestMigration::versionDecidesWhetherToLook() {
    QFETCH(QString, version);
    QFETCH(bool, asked);
    makeOldHome("/.kde3.2", "old");
    CLMConfig::set(CLMConfig::lumoraVersion, version);
    // An existing settings file suppresses the question, as noQuestionWhenSettingsExist shows, and
    // would fail the rows that expect one.
    QFile::remove(userBase() + "/lumorarc");  // the store writes lazily; no file yet
    util::migration::checkMigration();
    QCOMPARE(questions.count, asked ? 1 : 0);
    if (asked)
        QVERIFY(questions.text.contains(home() + "/.kde3.2"));
}

void TestMigration::importsFirstCandidateOnly() {
    // The folders are created in the opposite order to the one expected, so /.kde wins by the
    // migration's own order and not by age.
    makeOldHome("/.kde3", "three");
    makeOldHome("/.kde", "plain");
    // Bookmarks are already in place here to show that an accepted import replaces them.
    QVERIFY(testkit::writeBytes(userBase() + "/bookmarks.xml", "<SwordBookmarks>current</SwordBookmarks>"));
    questions.answer = yes;
    util::migration::tryMigrationFromKDE3();

    QCOMPARE(questions.count, 1);
    QCOMPARE(questions.text,
             QStringLiteral("It appears you have a Lumora configuration from KDE 3 stored in %1, and you "
                            "have not migrated it to this version.  Would you like to import it?")
                 .arg(home() + "/.kde"));
    QVERIFY(readBytes(userBase() + "/lumorarc").contains("old=plain"));
    QCOMPARE(readBytes(userBase() + "/bookmarks.xml"), QByteArray("<SwordBookmarks>plain</SwordBookmarks>"));
    // One name proves two things: nothing came from /.kde3, and p-plain.xml stayed behind because
    // sessions were found.
    QCOMPARE(QDir(sessions()).entryList(QDir::Files), QStringList{"s-plain.xml"});
    // No temporary file is left beside the bookmarks.
    QCOMPARE(QDir(userBase()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"bookmarks.xml", "lumorarc"}));
}

void TestMigration::noQuestionWhenSettingsExist() {
    makeOldHome("/.kde", "plain");
    QVERIFY(testkit::writeBytes(userBase() + "/lumorarc", "[strings]\nmine=1\n"));
    // With yes as the answer, a question asked by mistake would also cause an import, which the
    // checks on the files would notice.
    questions.answer = yes;
    util::migration::tryMigrationFromKDE3();
    QCOMPARE(questions.count, 0);
    QVERIFY(readBytes(userBase() + "/lumorarc").contains("mine=1"));
    QVERIFY(QDir(sessions()).entryList(QDir::Files).isEmpty());
}

void TestMigration::answerNoCopiesNothing() {
    makeOldHome("/.kde", "plain");
    makeOldHome("/.kde3", "three");
    util::migration::tryMigrationFromKDE3();
    QCOMPARE(questions.count, 1);  // the later folder is not offered after a No
    QVERIFY(!readBytes(userBase() + "/lumorarc").contains("old="));
    QVERIFY(!QFile::exists(userBase() + "/bookmarks.xml"));
    QVERIFY(QDir(sessions()).entryList(QDir::Files).isEmpty());
}

// Without message boxes nobody is asked, and nothing is copied.
void TestMigration::noHookCopiesNothing() {
    makeOldHome("/.kde", "plain");
    // No check stands between removing the hook and putting it back, so an early return cannot
    // leave the later tests without it.
    util::setMessageHook(nullptr);
    util::migration::tryMigrationFromKDE3();
    util::setMessageHook(&answeringHook);
    QVERIFY(!readBytes(userBase() + "/lumorarc").contains("old="));
    QVERIFY(!QFile::exists(userBase() + "/bookmarks.xml"));
    QVERIFY(QDir(sessions()).entryList(QDir::Files).isEmpty());
}

void TestMigration::profilesWhenNoSessions() {
    makeOldHome("/.kde", "plain");
    // With the sessions folder gone, the profiles folder is the source, and its files land in the
    // current sessions folder.
    QVERIFY(QDir(home() + "/.kde/share/apps/lumora/sessions").removeRecursively());
    questions.answer = yes;
    util::migration::tryMigrationFromKDE3();
    QCOMPARE(QDir(sessions()).entryList(QDir::Files), QStringList{"p-plain.xml"});
}

void TestMigration::failedBookmarkCopyKeepsCurrentBookmarks() {
    makeOldHome("/.kde", "plain");
    // A folder in place of the old bookmarks file: it exists, but cannot be copied.
    const QString oldBookmarks = home() + "/.kde/share/apps/lumora/bookmarks.xml";
    // The file has to go first, because mkpath cannot create a folder where a file of that name
    // exists.
    QVERIFY(QFile::remove(oldBookmarks));
    QVERIFY(QDir().mkpath(oldBookmarks));
    QVERIFY(testkit::writeBytes(userBase() + "/bookmarks.xml", "<SwordBookmarks>current</SwordBookmarks>"));
    questions.answer = yes;
    util::migration::tryMigrationFromKDE3();
    QCOMPARE(readBytes(userBase() + "/bookmarks.xml"), QByteArray("<SwordBookmarks>current</SwordBookmarks>"));
    // The rest of the import still happened.
    QVERIFY(readBytes(userBase() + "/lumorarc").contains("old=plain"));
    QCOMPARE(QDir(userBase()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"bookmarks.xml", "lumorarc"}));
}

QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
