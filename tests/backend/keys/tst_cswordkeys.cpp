// Keys of the four work kinds: creation, moves at the bounds, signals, the
// texts they read and the works' own answers (bounds, books, counts, depth).
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <encfiltmgr.h>
#include <rawfiles.h>
#include <swmgr.h>
#include <swmodule.h>

#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/drivers/cswordbookmoduleinfo.h"
#include "backend/drivers/cswordcommentarymoduleinfo.h"
#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/keys/cswordldkey.h"
#include "backend/keys/cswordtreekey.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "backend/managers/lmstringmgr.h"
#include "testkit/testkit.h"
#include "util/lmsignal.h"

namespace {

// Runs a tool to its end in dir and gives true only when it finished within 60 seconds with exit
// code 0. A program that cannot be started also gives false, as waitForFinished() then fails. When
// the time runs out, the destructor of QProcess kills the child, so nothing is left running.
bool run(const QString& program, const QStringList& args, const QString& dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, after initTestCase(), and runs a
// test once per row of the slot with the same name plus _data. The tests share one backend and its
// works, so a module's own key, the filter options and the book name language carry over from one
// test to the next.
class TestCSwordKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void createInstance();
    void assertionsStopMisuse();
    void bibleAnswers_data();
    void bibleAnswers();
    void verseMoves_data();
    void verseMoves();
    void chapterRange_data();
    void chapterRange();
    void verseWalkVisitsEachEntryOnce();
    void verseWalkOverHeadings_data();
    void verseWalkOverHeadings();
    void verseKeySetting();
    void strippedTextEqualsLibrary_data();
    void strippedTextEqualsLibrary();
    void renderedModes();
    void strongsLinksInLexicon();
    void lexiconKeys();
    void treeKeysAndDepth();
    void deepTreeDepth();
    void verseTextsRoundTrip_data();
    void verseTextsRoundTrip();
    void verseTextsReadAgain();
    void writeAndDeleteMatchReading();
    void notesRoundTripInAnyLocale_data();
    void notesRoundTripInAnyLocale();
    void outOfRangeLandsOnOnePlace_data();
    void outOfRangeLandsOnOnePlace();
    void overlongKeysAreRefused_data();
    void overlongKeysAreRefused();

private:
    // Finds a work by name in the shared backend, so it can only be called once initTestCase() has
    // filled m_backend. An unknown name gives null and a warning that names the work; callers that
    // use the result at once rely on the work being there.
    CSwordModuleInfo* work(const char* name) {
        CSwordModuleInfo* w = m_backend->findModuleByName(QString::fromUtf8(name));
        if (!w)
            qWarning("no work %s", name);
        return w;
    }
    // Declared before m_backend on purpose: members are destroyed in reverse order, so the backend
    // goes first and the directory with the works' files is removed only afterwards.
    QTemporaryDir m_lib;
    std::unique_ptr<CSwordBackend> m_backend;
};

// A small library of our own: an NT-only and an OT-only Bible, a lexicon
// with Strong's phrases and a personal commentary, next to the fixtures and
// the Debian works.
void TestCSwordKeys::initTestCase() {
    QVERIFY(testkit::initDirectories());
    const QString lib = m_lib.path();
    // Before the library reads its locales.
    testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary(), lib});
    // The string manager is process-wide, so it is set before the backend is made and stays in use
    // for every test, including those that build their own SWMgr.
    sword::StringMgr::setSystemStringMgr(new LMStringMgr());
    // In this import format a line starting with $$$ names the entry and the lines after it are
    // its text. The NT work gets its first verse, its last verse and John 3:16 only, so one step
    // from Matthew 1:1 has to pass over a long run of empty verses; verseMoves() and
    // verseWalkVisitsEachEntryOnce() depend on that gap.
    QVERIFY(testkit::writeBytes(lib + "/nt.imp", "$$$Matthew 1:1\nThe book of the generation.\n$$$John 3:16\nFor God so loved.\n"
                                                 "$$$Revelation of John 22:21\nThe grace.\n"));
    QVERIFY(testkit::writeBytes(lib + "/ot.imp", "$$$Genesis 1:1\nIn the beginning.\n$$$Malachi 4:6\nAnd he shall turn.\n"));
    // The keys have four digits here but are looked up with five in strongsLinksInLexicon(). The
    // words "see GREEK for 0026" are the phrase that rendering has to turn into a link.
    QVERIFY(testkit::writeBytes(lib + "/lex.imp", "$$$0025\n<p>love; see GREEK for 0026</p>\n$$$0026\n<p>love, a noun</p>\n"));
    // The target folders are made before the import tools write into them. The tools get relative
    // paths, which work because run() sets the library as their working directory.
    QDir().mkpath(lib + "/modules/texts/rawtext/lmnt");
    QDir().mkpath(lib + "/modules/texts/rawtext/lmot");
    QVERIFY(run("imp2vs", {"nt.imp", "-o", "modules/texts/rawtext/lmnt/"}, lib));
    QVERIFY(run("imp2vs", {"ot.imp", "-o", "modules/texts/rawtext/lmot/"}, lib));
    QDir().mkpath(lib + "/modules/lexdict/rawld/lmlinks");
    QVERIFY(run("imp2ld", {"lex.imp", "-o", "modules/lexdict/rawld/lmlinks/lmlinks"}, lib));
    // Two personal commentaries with the same driver, one whose configuration has no Encoding and
    // one with UTF-8, so that writing can be checked in both. createModule() gives 0 on success;
    // the cast to int gives QCOMPARE two operands of one type.
    for (const char* folder : {"lmpersonal", "lmpersonalu"}) {
        const QString dir = lib + "/modules/comments/rawfiles/" + folder + "/";
        QDir().mkpath(dir);
        QCOMPARE(int(sword::RawFiles::createModule(QFile::encodeName(dir).constData())), 0);
    }
    QVERIFY(testkit::writeBytes(lib + "/mods.d/lmnt.conf", "[LmNT]\nDataPath=./modules/texts/rawtext/lmnt/\nModDrv=RawText\n"
                                                           "SourceType=Plain\nEncoding=UTF-8\n"));
    QVERIFY(testkit::writeBytes(lib + "/mods.d/lmot.conf", "[LmOT]\nDataPath=./modules/texts/rawtext/lmot/\nModDrv=RawText\n"
                                                           "SourceType=Plain\nEncoding=UTF-8\n"));
    QVERIFY(testkit::writeBytes(lib + "/mods.d/lmlinks.conf", "[LmLinks]\nDataPath=./modules/lexdict/rawld/lmlinks/lmlinks\n"
                                                              "ModDrv=RawLD\nSourceType=ThML\nEncoding=UTF-8\n"));
    // No Encoding: the library treats the work as Latin-1.
    QVERIFY(testkit::writeBytes(lib + "/mods.d/lmpersonal.conf",
                                "[LmPersonal]\nDataPath=./modules/comments/rawfiles/lmpersonal/\nModDrv=RawFiles\n"));
    QVERIFY(testkit::writeBytes(lib + "/mods.d/lmpersonalu.conf", "[LmPersonalU]\nDataPath=./modules/comments/rawfiles/lmpersonalu/\n"
                                                                  "ModDrv=RawFiles\nEncoding=UTF-8\n"));

    // The backend is made last, when the data and configurations are on disk, since it is
    // initModules() that loads the works. A work written after this point, such as the one in
    // deepTreeDepth(), is not in the backend and needs a manager of its own.
    m_backend.reset(new CSwordBackend());
    m_backend->initModules(CSwordBackend::OtherChange);
    // Many tests compare English book names, so the language is fixed here instead of being taken
    // from the machine. A test that switches it has to put an English one back before it ends.
    m_backend->booknameLanguage("en_US");
    // Stops here if one of these works is missing, because later tests use the pointer from work()
    // without looking at it.
    for (const char* name : {"LmNT", "LmOT", "LmLinks", "LmPersonal", "LmPersonalU", "LmTestBible", "engKJV2006eb"})
        QVERIFY2(work(name), name);
}

// The kind of key follows the class of the info object, not the library module behind it: the
// plain CSwordModuleInfo wraps the module of a real Bible and still gets no key. A null work gives
// null as well. The caller owns the key it gets.
void TestCSwordKeys::createInstance() {
    QVERIFY(!CSwordKey::createInstance(nullptr));
    CSwordModuleInfo unknown(work("LmTestBible")->module(), m_backend.get());
    QVERIFY(!CSwordKey::createInstance(&unknown));

    std::unique_ptr<CSwordKey> verse(CSwordKey::createInstance(work("MHCC")));
    QVERIFY(dynamic_cast<CSwordVerseKey*>(verse.get()));
    std::unique_ptr<CSwordKey> entry(CSwordKey::createInstance(work("LmTestLex")));
    QVERIFY(dynamic_cast<CSwordLDKey*>(entry.get()));
    std::unique_ptr<CSwordKey> node(CSwordKey::createInstance(work("LmTestBook")));
    QVERIFY(dynamic_cast<CSwordTreeKey*>(node.get()));

    // Starts where the work's own key stands.
    work("engKJV2006eb")->module()->setKey("John 3:16");
    std::unique_ptr<CSwordKey> kjv(CSwordKey::createInstance(work("engKJV2006eb")));
    QCOMPARE(kjv->key(), QString("John 3:16"));
    QCOMPARE(kjv->module(), work("engKJV2006eb"));
}

void TestCSwordKeys::bibleAnswers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ot");
    QTest::addColumn<bool>("nt");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("firstBook");
    QTest::addColumn<QString>("lastBook");
    QTest::newRow("fixture") << "LmTestBible" << true << true << "Genesis 1:1" << "Revelation of John 22:21"
                             << "Genesis" << "Revelation of John";
    // Having one testament shows in each answer: the lower bound moves to Matthew 1:1 and the list
    // of books starts with Matthew. The OT-only row mirrors it at the other end, with Malachi 4:6
    // as upper bound.
    QTest::newRow("NT only") << "LmNT" << false << true << "Matthew 1:1" << "Revelation of John 22:21"
                             << "Matthew" << "Revelation of John";
    QTest::newRow("OT only") << "LmOT" << true << false << "Genesis 1:1" << "Malachi 4:6" << "Genesis"
                             << "Malachi";
    QTest::newRow("commentary") << "LmTestComm" << true << true << "Genesis 1:1" << "Revelation of John 22:21"
                                << "Genesis" << "Revelation of John";
    QTest::newRow("KJV") << "engKJV2006eb" << true << true << "Genesis 1:1" << "Revelation of John 22:21"
                         << "Genesis" << "Revelation of John";
}

void TestCSwordKeys::bibleAnswers() {
    QFETCH(QString, name);
    QFETCH(bool, ot);
    QFETCH(bool, nt);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(QString, firstBook);
    QFETCH(QString, lastBook);
    auto* bible = static_cast<CSwordBibleModuleInfo*>(work(name.toUtf8().constData()));
    QCOMPARE(bible->hasTestament(CSwordBibleModuleInfo::OldTestament), ot);
    QCOMPARE(bible->hasTestament(CSwordBibleModuleInfo::NewTestament), nt);
    QCOMPARE(bible->lowerBound().key(), lower);
    QCOMPARE(bible->upperBound().key(), upper);
    QStringList* books = bible->books();
    QCOMPARE(books->first(), firstBook);
    QCOMPARE(books->last(), lastBook);
    // 39 books for the Old Testament and 27 for the New, so 66 for a whole Bible, 27 for LmNT and
    // 39 for LmOT.
    QCOMPARE(books->size(), (ot ? 39 : 0) + (nt ? 27 : 0));
    // Compares pointers, not contents: a second call has to hand out the same list. The list stays
    // with the work, so callers must not delete it.
    QCOMPARE(bible->books(), books);
    // Book numbers and counts come from the versification and not from the entries present. Even
    // in LmNT, which has 27 books, Matthew is number 40 and book 1 is Genesis with 50 chapters,
    // the first of them with 31 verses.
    QCOMPARE(bible->bookNumber("Matthew"), 40u);
    QCOMPARE(bible->chapterCount(1u), 50u);
    QCOMPARE(bible->verseCount(1u, 1u), 31u);
    QCOMPARE(bible->chapterCount("Revelation of John"), 22u);
    QCOMPARE(bible->verseCount("John", 3), 36u);

    // A key constructed directly starts at the work's lower bound, while one from
    // CSwordKey::createInstance() takes up the place of the module's own key, as createInstance()
    // above checks with John 3:16.
    std::unique_ptr<CSwordVerseKey> key(new CSwordVerseKey(bible));
    QCOMPARE(key->key(), lower);
}

void TestCSwordKeys::verseMoves_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("forward");
    // The jump type travels as an int because QFETCH needs a type known to Qt's meta-object
    // system; verseMoves() casts it back to JumpType.
    QTest::addColumn<int>("jump");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("signalCount");
    const int book = CSwordVerseKey::UseBook, chapter = CSwordVerseKey::UseChapter,
              verse = CSwordVerseKey::UseVerse;
    QTest::newRow("last OT book to first NT book")
        << "LmTestBible" << "Malachi 2:3" << true << book << "Matthew 1:1" << true << 1;
    // A book jump beyond either end of the whole Bible leaves the key on its verse, here 3:1, and
    // sends no signal. That differs from the rows below where a jump is stopped by a work's
    // bounds, which give false too but do signal.
    QTest::newRow("past the last book") << "LmTestBible" << "Revelation of John 3:1" << true << book
                                        << "Revelation of John 3:1" << false << 0;
    QTest::newRow("before the first book") << "LmTestBible" << "Genesis 2:1" << false << book << "Genesis 2:1"
                                           << false << 0;
    // Going back a book lands on the first chapter and verse of that book, Malachi 1:1, and not on
    // its end at 4:6.
    QTest::newRow("first NT book back to last OT book")
        << "LmTestBible" << "Matthew 5:1" << false << book << "Malachi 1:1" << true << 1;
    QTest::newRow("chapter into the next book")
        << "LmTestBible" << "Genesis 50:3" << true << chapter << "Exodus 1:1" << true << 1;
    QTest::newRow("next verse") << "engKJV2006eb" << "Genesis 1:31" << true << verse << "Genesis 2:1" << true << 1;
    QTest::newRow("next verse over a book end")
        << "engKJV2006eb" << "Genesis 50:26" << true << verse << "Exodus 1:1" << true << 1;
    QTest::newRow("previous verse over a chapter start")
        << "engKJV2006eb" << "Exodus 2:1" << false << verse << "Exodus 1:22" << true << 1;
    // A verse step at the very end gives false and leaves the place as it was, yet it signals
    // once. A listener therefore cannot take a signal as proof that the place is a new one.
    QTest::newRow("after the last verse") << "engKJV2006eb" << "Revelation of John 22:21" << true << verse
                                          << "Revelation of John 22:21" << false << 1;
    QTest::newRow("before the first verse")
        << "engKJV2006eb" << "Genesis 1:1" << false << verse << "Genesis 1:1" << false << 1;
    QTest::newRow("chapter back out of an NT-only work")
        << "LmNT" << "Matthew 1:1" << false << chapter << "Matthew 1:1" << false << 1;
    // The book before Matthew lies outside this work, so the key is brought to the lower bound:
    // from 4:2 it ends on 1:1 and does not stay put. False says that the wanted book was not
    // reached, and the one signal says that the key was set.
    QTest::newRow("book back out of an NT-only work")
        << "LmNT" << "Matthew 4:2" << false << book << "Matthew 1:1" << false << 1;
    // The same rule at the other end: forward from Malachi 1:1 the key is brought to the upper
    // bound, Malachi 4:6, the last verse of the book it was already in.
    QTest::newRow("book on out of an OT-only work")
        << "LmOT" << "Malachi 1:1" << true << book << "Malachi 4:6" << false << 1;
    // Verse steps go by entries that exist, not by verse numbers: Matthew 1:2 and what follows it
    // are empty in LmNT, so the next place is John 3:16.
    QTest::newRow("next entry of an NT-only work")
        << "LmNT" << "Matthew 1:1" << true << verse << "John 3:16" << true << 1;
}

void TestCSwordKeys::verseMoves() {
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(bool, forward);
    QFETCH(int, jump);
    QFETCH(QString, end);
    QFETCH(bool, result);
    QFETCH(int, signalCount);

    CSwordVerseKey key(work(name.toUtf8().constData()));
    QVERIFY(key.key(start));
    QCOMPARE(key.key(), start);
    // Attached only after the start has been set, so that the count covers the one move under test
    // and not the setting of the start.
    QSignalSpy spy(key.signaler(), &LmSignal::changed);
    const auto type = CSwordVerseKey::JumpType(jump);
    QCOMPARE(forward ? key.next(type) : key.previous(type), result);
    QCOMPARE(key.key(), end);
    QCOMPARE(spy.count(), signalCount);
}

void TestCSwordKeys::chapterRange_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("intros");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("middle of a long chapter") << "Psalms 119:50" << false << "Psalms 119:1" << "Psalms 119:176";
    QTest::newRow("last verse") << "Genesis 1:31" << false << "Genesis 1:1" << "Genesis 1:31";
    QTest::newRow("one-chapter book") << "Jude 1:3" << false << "Jude 1:1" << "Jude 1:25";
    // Verse 0 is the introduction of a chapter, yet the range still begins at verse 1.
    // chapterRange() turns introductions on before it sets the text, because a key without them
    // cannot stand on verse 0.
    QTest::newRow("chapter introduction") << "Matthew 2:0" << true << "Matthew 2:1" << "Matthew 2:23";
}

void TestCSwordKeys::chapterRange() {
    QFETCH(QString, start);
    QFETCH(bool, intros);
    QFETCH(QString, lower);
    QFETCH(QString, upper);

    CSwordVerseKey key(work("engKJV2006eb"));
    key.setIntros(intros);
    QVERIFY(key.key(start));
    // The range is a new key owned by the caller, with its lower and upper bound set to the first
    // and last verse of the chapter. The bounds are compared as parseable texts.
    const std::unique_ptr<CSwordVerseKey> range = key.chapterRange();
    QVERIFY(range->isBoundSet());
    QCOMPARE(QString::fromUtf8(CSwordVerseKey::parseableText(range->getLowerBound())), lower);
    QCOMPARE(QString::fromUtf8(CSwordVerseKey::parseableText(range->getUpperBound())), upper);
    QCOMPARE(key.key(), start); // the key itself stays where it was
}

void TestCSwordKeys::verseWalkVisitsEachEntryOnce() {
    // Each step reads where the next entry lies once and keeps it for the
    // following step; a key moved in between must not use what was kept.
    CSwordModuleInfo* kjv = work("engKJV2006eb");
    QVERIFY(kjv);
    CSwordVerseKey walk(kjv);
    QCOMPARE(walk.key(), QString("Genesis 1:1"));
    // The count starts at 1 for the verse the key already stands on, so 31102 verses mean 31101
    // successful steps and one that fails at the end. The index has to rise with each step, which
    // makes a step that repeats an entry fail at once instead of looping for ever.
    int verses = 1;
    long last = walk.getIndex();
    while (walk.next(CSwordVerseKey::UseVerse)) {
        QVERIFY2(walk.getIndex() > last, qPrintable(walk.key()));
        last = walk.getIndex();
        ++verses;
    }
    QCOMPARE(verses, 31102);
    QCOMPARE(walk.key(), QString("Revelation of John 22:21"));

    // The first step from Matthew 1:1 reaches John 3:16. After the key is set back by text, the
    // next step has to start from Matthew 1:1 again; a kept position that still belonged to John
    // 3:16 would lead past it.
    CSwordVerseKey jumper(work("LmNT"));
    QVERIFY(jumper.next(CSwordVerseKey::UseVerse));
    QCOMPARE(jumper.key(), QString("John 3:16"));
    QVERIFY(jumper.key("Matthew 1:1"));
    QVERIFY(jumper.next(CSwordVerseKey::UseVerse));
    QCOMPARE(jumper.key(), QString("John 3:16"));
    // The same place in another work is read again.
    CSwordVerseKey other(kjv);
    QVERIFY(other.key("Matthew 1:1"));
    QVERIFY(other.next(CSwordVerseKey::UseVerse));
    QCOMPARE(other.key(), QString("Matthew 1:2"));
    // The place is the same but the work has changed. In the KJV the next entry was Matthew 1:2,
    // in LmNT it is John 3:16, so what is kept for a step has to be tied to the work as well as to
    // the place.
    other.module(work("LmNT"));
    QVERIFY(other.key("Matthew 1:1"));
    QVERIFY(other.next(CSwordVerseKey::UseVerse));
    QCOMPARE(other.key(), QString("John 3:16"));
}

void TestCSwordKeys::verseWalkOverHeadings_data() {
    QTest::addColumn<QString>("name");
    // Compressed Bibles step by their own reading of the index, the
    // commentary through the library module.
    for (const char* name : {"engKJV2006eb", "engWEB2015eb", "MHCC"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestCSwordKeys::verseWalkOverHeadings() {
    // A key with introductions walks over chapter and book ends the same
    // whether or not the work's own key has introductions on; before, a step
    // from a chapter's last verse came back to it when they were off, and a
    // walk never ended.
    QFETCH(QString, name);
    CSwordModuleInfo* w = work(name.toUtf8().constData());
    if (!w)
        QSKIP("the Debian work is not installed");
    // This is the module's own key, which outlives the test and is shared with the others. Its
    // introductions setting is remembered here and put back at the end.
    auto* workKey = dynamic_cast<sword::VerseKey*>(w->module()->getKey());
    QVERIFY(workKey);
    const bool before = workKey->isIntros();
    // The two ends of the walk. They lie on both sides of a book boundary and leave John 1 whole
    // between them, so one walk crosses the end of a book, the start of the next and the end of a
    // chapter.
    CSwordVerseKey luke(w), john(w);
    luke.setIntros(true);
    john.setIntros(true);
    luke.key(QStringLiteral("Luke 24:50"));
    john.key(QStringLiteral("John 2:3"));
    // Collects the places between the two ends with a fresh key, made after the work's own key got
    // its setting. It stops when the index reaches or passes the far end, when a step fails, or
    // after 200 steps. A step that does not change the index in the wanted direction replaces the
    // list by one "stuck after" text.
    auto walk = [&](bool workIntros, bool forward) {
        workKey->setIntros(workIntros);
        CSwordVerseKey key(w);
        key.setIntros(true);
        key.key((forward ? luke : john).key());
        const long end = (forward ? john : luke).getIndex();
        QStringList seen{key.key()};
        long last = key.getIndex();
        for (int i = 0; i < 200 && (forward ? last < end : last > end); ++i) {
            if (!(forward ? key.next(CSwordVerseKey::UseVerse) : key.previous(CSwordVerseKey::UseVerse)))
                break;
            if (forward ? key.getIndex() <= last : key.getIndex() >= last)
                return QStringList{QStringLiteral("stuck after ") + seen.last()};
            last = key.getIndex();
            seen << key.key();
        }
        return seen;
    };
    for (bool forward : {true, false}) {
        const QStringList on = walk(true, forward);
        const QStringList off = walk(false, forward);
        QCOMPARE(off, on);
        // Equal lists alone would not do, since both walks could go wrong in the same way. A walk
        // that got stuck gives a single text such as "stuck after John 1:51", which does not begin
        // with "John 1:" and so fails here.
        QVERIFY2(on.filter(QRegularExpression("^John 1:")).size() > 0, qPrintable(on.join(", ")));
    }
    workKey->setIntros(before);
}

void TestCSwordKeys::verseKeySetting() {
    CSwordVerseKey key(work("LmNT"));
    QCOMPARE(key.key(), QString("Matthew 1:1"));
    // No signal object before it is asked for; moves before that are silent.
    QVERIFY(key.next(CSwordVerseKey::UseChapter));
    QSignalSpy spy(key.signaler(), &LmSignal::changed);
    QVERIFY(key.key("John 3:16"));
    // An empty text is valid and means the start of the work, Matthew 1:1 in LmNT. The null
    // pointer is accepted too, and the three texts set since the spy was attached give three
    // signals.
    QVERIFY(key.key(""));
    QCOMPARE(key.key(), QString("Matthew 1:1"));
    QVERIFY(key.key(static_cast<const char*>(nullptr)));
    QCOMPARE(spy.count(), 3);

    QCOMPARE(key.book(), QString("Matthew"));
    // Setting a book by name goes to its first verse, as the copy shows with Mark 1:1, and gives
    // back the name of the book reached.
    QCOMPARE(key.book("Mark"), QString("Mark"));
    std::unique_ptr<CSwordKey> copy(key.copy());
    QCOMPARE(copy->key(), QString("Mark 1:1"));
    // The copy has a place of its own: moving it to Genesis leaves the first key on Mark 1:1. LmNT
    // has no book Genesis, so book() answers with an empty text there.
    QVERIFY(static_cast<CSwordVerseKey*>(copy.get())->key("Genesis 3:1"));
    QCOMPARE(static_cast<CSwordVerseKey*>(copy.get())->book(), QString());
    QCOMPARE(key.key(), QString("Mark 1:1"));

    // Binding to a work clamps into its bounds; other kinds are ignored.
    CSwordVerseKey ot(work("LmOT"));
    // Setting a text does not pull the key into the work's bounds: John 3:16 stands in the OT-only
    // work and survives the change to LmNT. Only binding to LmOT again brings it to the upper
    // bound, Malachi 4:6.
    QVERIFY(ot.key("John 3:16"));
    QCOMPARE(ot.module(work("LmNT")), work("LmNT"));
    QCOMPARE(ot.key(), QString("John 3:16"));
    QCOMPARE(ot.module(work("LmOT")), work("LmOT"));
    QCOMPARE(ot.key(), QString("Malachi 4:6"));
    // module() returns the work the key is bound to after the call. A lexicon cannot take a verse
    // key, so the answer is still LmOT; callers can compare it with what they asked for to see
    // whether the change was made.
    QCOMPARE(ot.module(work("LmTestLex")), work("LmOT"));
}

void TestCSwordKeys::strippedTextEqualsLibrary_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("fixture Bible") << "LmTestBible" << "John 3:16";
    QTest::newRow("fixture Bible, title and note") << "LmTestBible" << "Genesis 1:1";
    QTest::newRow("fixture commentary") << "LmTestComm" << "John 3:16";
    QTest::newRow("fixture lexicon") << "LmTestLex" << "02316";
    QTest::newRow("fixture book") << "LmTestBook" << "/Part One/Chapter 1/Section B";
    QTest::newRow("KJV") << "engKJV2006eb" << "John 3:16";
    QTest::newRow("WEB, footnotes") << "engWEB2015eb" << "Genesis 1:2";
    QTest::newRow("StrongsGreek") << "StrongsGreek" << "00025";
    QTest::newRow("Nave") << "Nave" << "LOVE";
}

void TestCSwordKeys::strippedTextEqualsLibrary() {
    QFETCH(QString, name);
    QFETCH(QString, key);
    // The backend and the bare library manager below get the same three options switched on. If
    // they differed, the texts would differ for reasons that have nothing to do with how
    // strippedText() works.
    CSwordBackend::FilterOptions options;
    options.footnotes = 1;
    options.strongNumbers = 1;
    options.headings = 1;
    m_backend->setFilterOptions(options);

    // A second manager without the backend's own filters gives the reference text. Its encoding
    // filter puts out UTF-8, which is why fromUtf8() fits for each work; the manager takes over
    // the filter manager and deletes it.
    sword::SWMgr bare(new sword::EncodingFilterMgr(sword::ENC_UTF8));
    bare.setGlobalOption("Footnotes", "On");
    bare.setGlobalOption("Strong's Numbers", "On");
    bare.setGlobalOption("Headings", "On");
    sword::SWModule* mod = bare.getModule(name.toUtf8().constData());
    QVERIFY(mod);
    mod->setKey(key.toUtf8().constData());
    const QString expected = QString::fromUtf8(mod->stripText());
    // Two empty texts would compare as equal, so the reference has to hold something before it
    // counts.
    QVERIFY(!expected.trimmed().isEmpty());

    std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(work(name.toUtf8().constData())));
    QVERIFY(k->key(key));
    QCOMPARE(k->strippedText(), expected);
}

void TestCSwordKeys::renderedModes() {
    CSwordVerseKey key(work("LmTestBible"));
    QVERIFY(key.key("John 3:16"));
    const QString rendered = key.renderedText();
    QVERIFY(rendered.contains("loved"));
    // In this mode the call returns no text; what it leaves behind are the entry attributes of the
    // module, such as the list under "Word", which are read from there.
    QCOMPARE(key.renderedText(CSwordKey::ProcessEntryAttributesOnly), QString());
    QVERIFY(!work("LmTestBible")->module()->getEntryAttributes()["Word"].empty());

    // Every unit outside 1..255 becomes a reference.
    CSwordLDKey lex(work("LmTestLex"));
    QVERIFY(lex.key("00025"));
    const QString plain = lex.renderedText();
    const QString escaped = lex.renderedText(CSwordKey::HTMLEscaped);
    QVERIFY(plain.contains(QString::fromUtf8("ἀγαπάω")));
    // The references are decimal code points: the first letter is U+1F00, which is 7936, and the
    // gamma is U+03B3, which is 947. The markup around them stays as it is, since its characters
    // lie within 1 to 255.
    QVERIFY(escaped.contains("&#7936;&#947;&#945;&#960;&#940;&#969;"));
    for (const QChar c : escaped)
        QVERIFY(c.unicode() >= 1 && c.unicode() <= 255);

    // Without a work, rawText() and strippedText() answer with a null text. Asking for the
    // rendered text is different: assertionsStopMisuse() shows it ending the program for a lexicon
    // key.
    CSwordVerseKey none(nullptr);
    QVERIFY(none.rawText().isNull());
    QVERIFY(none.strippedText().isNull());
}

void TestCSwordKeys::strongsLinksInLexicon() {
    CSwordLDKey key(work("LmLinks"));
    QVERIFY(key.key("00025"));
    // The visible number stays as it is in the entry, 0026, while the link target and the lemma
    // carry it filled up to five digits. The G of the lemma goes with the word GREEK in the
    // phrase.
    QCOMPARE(key.renderedText(),
             QString("<p>love; see GREEK for <span lemma=\"G00026\"><a href=\"strongs://GREEK/00026\">0026</a>"
                     "</span></p>"));
    // An entry the library cannot find gives a null text.
    QVERIFY(key.key("99999"));
    QVERIFY(key.renderedText().isNull());
}

void TestCSwordKeys::lexiconKeys() {
    CSwordLDKey key(work("LmTestLex"));
    QCOMPARE(key.module(), work("LmTestLex"));
    QVERIFY(key.key("02316"));
    QCOMPARE(key.key(), QString("02316"));
    // NextEntry() moves the key itself: PreviousEntry() then goes back from 02889 to 02316, and
    // the raw text read afterwards is that of 02316.
    QCOMPARE(key.NextEntry()->key(), QString("02889"));
    QCOMPARE(key.PreviousEntry()->key(), QString("02316"));
    QVERIFY(key.rawText().contains("theh'-os"));

    // A work of another kind is refused by the constructor, which leaves the key without a work.
    // Its raw key is then a single space, not an empty text or a null pointer.
    CSwordLDKey notLex(work("LmTestBible"));
    QVERIFY(!notLex.module());
    QCOMPARE(QString(notLex.rawKey()), QString(" "));

    // Rebinding keeps the entry text.
    QCOMPARE(key.module(work("StrongsGreek")), work("StrongsGreek"));
    QCOMPARE(key.key(), QString("02316"));
    QVERIFY(key.strippedText().contains("the supreme Divinity"));
}

void TestCSwordKeys::treeKeysAndDepth() {
    auto* book = static_cast<CSwordBookModuleInfo*>(work("LmTestBook"));
    // The deepest path has three parts, as in /Part One/Chapter 1/Section B, and the root is not
    // counted. The second call checks that asking again gives the same answer.
    QCOMPARE(book->depth(), 3);
    QCOMPARE(book->depth(), 3);

    std::unique_ptr<CSwordTreeKey> key(static_cast<CSwordTreeKey*>(CSwordKey::createInstance(book)));
    QVERIFY(key->key("/Part One/Chapter 1/Section B"));
    QCOMPARE(key->getLocalNameUnicode(), QString("Section B"));
    QVERIFY(key->rawText().contains("Section B of the first chapter"));
    QVERIFY(!key->key("/No/Such/Node"));

    // Binding to another book loses the path: the first top-level entry.
    CSwordModuleInfo other(book->module(), m_backend.get());
    // Both infos wrap the same library module, so the path would still be valid in the second one.
    // The key falls back to /Part One all the same, because binding to another book info starts
    // over. The plain info is not a book and is refused, which leaves the key bound to the second.
    CSwordBookModuleInfo second(book->module(), m_backend.get());
    QVERIFY(key->key("/Part Two/Chapter 1"));
    QCOMPARE(key->module(&second), &second);
    QCOMPARE(key->key(), QString("/Part One"));
    QCOMPARE(key->module(&other), &second);
}

// The library is built with its assertions on: a key without a work that
// is asked for its entry stops the program with an assertion.
void TestCSwordKeys::assertionsStopMisuse() {
    // The abort has to happen in a child process, or it would end the whole test run. The parent
    // only looks at how the child ended.
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        CSwordLDKey key(static_cast<CSwordModuleInfo*>(nullptr));
        key.renderedText();
        // Reached only if no assertion fired; the child then ends normally and WIFSIGNALED fails
        // in the parent. _exit() is used so that the child neither goes on with the remaining
        // tests nor runs the exit handlers copied from the parent.
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGABRT);
}

// A crafted chain of nodes, each the only child of the one before, far
// deeper than a walk that recurses per level survives.
void TestCSwordKeys::deepTreeDepth() {
    const int nodes = 300000;
    const QString dir = m_lib.path() + "/deep";
    QByteArray idx, dat, bdt;
    // Appends a number as four bytes, lowest first: 300 becomes 2c 01 00 00, and -1 becomes four
    // bytes ff, which marks a missing link between nodes.
    auto le32 = [](QByteArray& out, qint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    for (int i = 0; i < nodes; ++i) {
        // The index holds, per node, where its record starts in the data, so the size has to be
        // taken before the record is appended. The root record has 23 bytes and the others 24 with
        // their one-letter name, which gives 0, 23, 47 and so on.
        le32(idx, dat.size());
        // Links between nodes are offsets into the index, four bytes per node, and not offsets
        // into the data. Node 5 has 16 as its parent and 24 as its first child; the root has no
        // parent and the last node no child.
        le32(dat, i == 0 ? -1 : 4 * (i - 1));          // parent
        le32(dat, -1);                                  // next sibling
        le32(dat, i + 1 < nodes ? 4 * (i + 1) : -1);    // first child
        dat.append(i == 0 ? "" : "n", i == 0 ? 0 : 1);
        dat.append('\0');
        // The length of the user data comes first as two bytes, here 8, and then the two numbers
        // it covers. Both are zero, so no node has a text and the bdt file can stay empty.
        dat.append("\x08\0", 2);                       // user data: text offset, size
        le32(dat, 0);
        le32(dat, 0);
    }
    QVERIFY(testkit::writeBytes(dir + "/mods.d/deep.conf",
                                "[LmDeep]\nDataPath=./book/deep\nModDrv=RawGenBook\nSourceType=Plain\nEncoding=UTF-8\n"));
    QVERIFY(testkit::writeBytes(dir + "/book/deep.idx", idx));
    QVERIFY(testkit::writeBytes(dir + "/book/deep.dat", dat));
    QVERIFY(testkit::writeBytes(dir + "/book/deep.bdt", bdt));
    // The manager owns the module, so it is declared before the book info that uses it and is
    // destroyed after it.
    sword::SWMgr mgr((dir + "/").toUtf8().constData());
    sword::SWModule* mod = mgr.getModule("LmDeep");
    QVERIFY(mod);
    CSwordBookModuleInfo book(mod, m_backend.get());
    // The root does not count as a level, so a chain of 300000 nodes is 299999 deep.
    QCOMPARE(book.depth(), nodes - 1);
}

// A verse key's text sets a key of the same work back on the same verse, in
// every book of the work and with the book names of several languages.
void TestCSwordKeys::verseTextsRoundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("intros");
    QTest::newRow("KJV, English") << "engKJV2006eb" << "en" << false;
    QTest::newRow("KJV, English, introductions") << "engKJV2006eb" << "en" << true;
    QTest::newRow("WEB, English") << "engWEB2015eb" << "en" << false;
    QTest::newRow("WEB, English, introductions") << "engWEB2015eb" << "en" << true;
    QTest::newRow("WEB, German") << "engWEB2015eb" << "de" << false;
    QTest::newRow("WEB, Spanish, introductions") << "engWEB2015eb" << "es" << true;
}

void TestCSwordKeys::verseTextsRoundTrip() {
    QFETCH(QString, name);
    QFETCH(QString, language);
    QFETCH(bool, intros);
    CSwordModuleInfo* bible = work(name.toUtf8().constData());
    QVERIFY(bible);
    // Set before the keys are made, since they take their locale on construction. The check below
    // makes sure they did; otherwise the German and Spanish rows could pass without a single
    // German or Spanish name being read.
    m_backend->booknameLanguage(language);
    CSwordVerseKey key(bible);
    CSwordVerseKey back(bible);
    QCOMPARE(QByteArray(key.getLocale()), language.toUtf8());
    key.setIntros(intros);
    back.setIntros(intros);
    // A plain library key does the walking, so the places come from the versification and do not
    // depend on how CSwordVerseKey steps over entries. As a copy of key it has the same locale and
    // introductions setting.
    sword::VerseKey walker(key);
    QStringList wrong;
    long count = 0;
    for (walker.setPosition(sword::TOP); !walker.popError(); walker.increment(), ++count) {
        key = walker;
        back.key(key.key());
        // Indexes are compared and not texts, because two different places could read alike. Only
        // the first five mismatches are kept, enough for a useful message.
        if (back.getIndex() != key.getIndex() && wrong.size() < 5)
            wrong << key.key() + " -> " + back.key();
    }
    // Put back before the checks, as a failing QVERIFY leaves the function at once and later tests
    // would then see German or Spanish names.
    m_backend->booknameLanguage("en");
    // Without this an early end of the walk would pass, since a short walk finds no mismatch
    // either.
    QVERIFY(count > 31000);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(" | ")));
}

// A text set a second time, from another place, lands where the library's
// own parser puts it; texts without a book name stay relative to the place.
void TestCSwordKeys::verseTextsReadAgain() {
    CSwordModuleInfo* web = work("engWEB2015eb");
    QVERIFY(web);
    // The first text is the one to set, the second the place the key stands on before. "5" appears
    // with two places, so an answer remembered by text alone would be wrong for one of them.
    const QList<QPair<QString, QString>> cases{{"Genesis 1:1", "John 3:16"},
                                               {"John 3:16", "Genesis 1:1"},
                                               {"EsthGr 1:3", "Revelation of John 22:21"},
                                               {"5", "John 3:1"},
                                               {"5", "Genesis 2:1"},
                                               {"3:5", "Exodus 1:1"}};
    // The keys are new in each pass, so anything the second round can reuse is kept outside the
    // key.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            CSwordVerseKey key(web);
            QVERIFY(key.key(c.second));
            // Copied before the text is set, so the library's parser starts from the same place
            // and with the same locale as the key.
            sword::VerseKey library(key);
            library.setText(c.first.toUtf8().constData());
            QVERIFY(key.key(c.first));
            QCOMPARE(key.getIndex(), library.getIndex());
        }
    }
}

// Writing and deleting position the module like reading does, so deleting
// removes the entry shown, in a work that is not Unicode and with book
// names of another language.
void TestCSwordKeys::writeAndDeleteMatchReading() {
    auto* personal = static_cast<CSwordCommentaryModuleInfo*>(work("LmPersonal"));
    // The configuration of LmPersonal names no encoding, so the work is not Unicode and its text
    // has to be converted on the way in and out.
    QVERIFY(!personal->isUnicode());
    QVERIFY(personal->isWritable());
    QVERIFY(!work("LmTestComm")->isWritable());
    QVERIFY(!work("MHCC")->isWritable());

    m_backend->booknameLanguage("de");
    CSwordVerseKey key(personal);
    // The German name has a letter outside ASCII. If writing positioned the module with
    // differently encoded key text than reading does, the note would end up on another verse and
    // rawText() below would not show it.
    QVERIFY(key.key(QString::fromUtf8("Römer 8:28")));
    personal->write(&key, QString::fromUtf8("Alle Dinge"));
    QCOMPARE(key.rawText(), QString::fromUtf8("Alle Dinge"));
    // The neighbouring verse has to stay empty, which shows that the note went to its own verse
    // only.
    CSwordVerseKey other(personal);
    QVERIFY(other.key(QString::fromUtf8("Römer 8:29")));
    QVERIFY(other.rawText().isEmpty());

    QVERIFY(personal->deleteEntry(&key));
    QVERIFY(key.rawText().isEmpty());
    m_backend->booknameLanguage("en_US");
}

// A note comes back as written whatever the locale's codec, in a personal
// commentary with and without a Unicode encoding.
void TestCSwordKeys::notesRoundTripInAnyLocale_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("text");
    // The dash and the euro sign do not exist in ISO-8859-1, while the letters of the second text
    // do. Together with the two codecs and the two works this gives eight rows.
    const QString greeting = QString::fromUtf8("Grüße – 5 €");
    const QString umlauts = QString::fromUtf8("Ärger über Öl, Maß");
    for (const char* name : {"LmPersonal", "LmPersonalU"})
        for (const char* codec : {"ISO-8859-1", "UTF-8"}) {
            const QByteArray tag = QByteArray(name) + " " + codec;
            QTest::newRow((tag + " greeting").constData()) << name << QByteArray(codec) << greeting;
            QTest::newRow((tag + " umlauts").constData()) << name << QByteArray(codec) << umlauts;
        }
}

void TestCSwordKeys::notesRoundTripInAnyLocale() {
    QFETCH(QString, name);
    QFETCH(QByteArray, codec);
    QFETCH(QString, text);
    CSwordModuleInfo* personal = work(name.toUtf8().constData());
    QVERIFY(personal && personal->isWritable());
    // The locale codec belongs to the whole process. It is put back before the first comparison,
    // because a failing QCOMPARE returns at once and would leave the codec changed for later rows.
    QTextCodec* const before = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName(codec));
    CSwordVerseKey key(personal);
    QVERIFY(key.key(QStringLiteral("Philippians 4:4")));
    personal->write(&key, text);
    const QString raw = key.rawText();
    QTextCodec::setCodecForLocale(before);
    QCOMPARE(raw, text);
    // A fresh key reads the note again, now under the usual codec, so the text has to come from
    // the work and not from anything the first key holds. The entry is deleted at the end, so that
    // the next row starts on an empty verse.
    CSwordVerseKey again(personal);
    QVERIFY(again.key(QStringLiteral("Philippians 4:4")));
    QCOMPARE(again.rawText(), text);
    QCOMPARE(again.strippedText(), text);
    QVERIFY(personal->deleteEntry(&key));
}


// The same text lands on the same existing verse whatever the key did
// before: with its introductions on or off, read through or not.
void TestCSwordKeys::outOfRangeLandsOnOnePlace_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("text");
    QTest::newRow("KJV, Gen 999:999") << "engKJV2006eb" << "Gen 999:999";
    QTest::newRow("KJV, John 3:99") << "engKJV2006eb" << "John 3:99";
    QTest::newRow("KJV, Gen 0:305") << "engKJV2006eb" << "Gen 0:305";
    QTest::newRow("WEB, Gen 999:999") << "engWEB2015eb" << "Gen 999:999";
    QTest::newRow("NT only, Gen 999:999") << "LmNT" << "Gen 999:999";
    QTest::newRow("OT only, Rev 99:99") << "LmOT" << "Rev 99:99";
}

void TestCSwordKeys::outOfRangeLandsOnOnePlace() {
    QFETCH(QString, work);
    QFETCH(QString, text);
    // The fetched column is called work too and hides the method, hence the call through this.
    CSwordModuleInfo* bible = this->work(work.toUtf8().constData());
    QVERIFY(bible);
    QStringList landed;
    // The empty text means that the key stays where createInstance() put it. Six starts with
    // introductions off and on give twelve landings per row.
    for (const char* before : {"", "Acts 5:35", "Luke 6:46", "Matthew 1:1", "Revelation 22:21", "Genesis 1:1"}) {
        for (int intros = 0; intros < 2; ++intros) {
            std::unique_ptr<CSwordKey> made(CSwordKey::createInstance(bible));
            auto* key = dynamic_cast<CSwordVerseKey*>(made.get());
            QVERIFY(key);
            key->setIntros(intros == 1);
            if (*before)
                key->key(before);
            // The result is not wanted; reading makes the key position the module, and that must
            // not influence where the next text lands.
            key->renderedText();
            key->key(text);
            landed << key->key();
            // An existing place of the work, one that reads back as itself.
            CSwordVerseKey again(bible);
            again.setIntros(intros == 1);
            QVERIFY2(again.key(key->key()), qPrintable(key->key()));
            QCOMPARE(again.key(), key->key());
            QVERIFY2(key->getChapter() >= 1 && key->getVerse() >= 1, qPrintable(key->key()));
            QVERIFY2(key->getVerse() <= key->getVerseMax(), qPrintable(key->key()));
        }
    }
    // The twelve landings have to be one and the same place, so a single text is left once the
    // duplicates are gone.
    landed.removeDuplicates();
    QCOMPARE(landed.size(), 1);
}

// Texts no real key reaches never get to the library: refused at once, the
// key stays where it was.
void TestCSwordKeys::overlongKeysAreRefused_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("text");
    QTest::newRow("reference of 5,000 characters") << "engKJV2006eb" << QString(5000, 'a');
    QTest::newRow("reference of 10,000 characters") << "LmNT" << "John " + QString(10000, '3');
    // Each of these letters takes two bytes in UTF-8, so 1500 characters make 3000 bytes.
    QTest::newRow("multi-byte reference") << "engKJV2006eb" << QString(1500, QChar(0x05d0));
    QTest::newRow("lexicon key of 1 MiB") << "LmLinks" << QString(1 << 20, 'x');
    QTest::newRow("lexicon key of 100,000") << "StrongsGreek" << QString(100000, '1');
    QTest::newRow("book path") << "LmTestBook" << "/" + QString(50000, 'p');
}

void TestCSwordKeys::overlongKeysAreRefused() {
    QFETCH(QString, work);
    QFETCH(QString, text);
    CSwordModuleInfo* w = this->work(work.toUtf8().constData());
    QVERIFY(w);
    std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(w));
    QVERIFY(key);
    const QString before = key->key();
    QVERIFY(!CSwordKey::isBounded(text));
    // The refusal shows as false for each kind of key, lexicon keys included, although those
    // accept a short text without an entry, such as 99999 in strongsLinksInLexicon().
    QVERIFY(!key->key(text));
    QCOMPARE(key->key(), before);
    // The overload for UTF-8 bytes is a second way in and has to refuse the same text, again
    // without moving the key.
    QVERIFY(!key->key(text.toUtf8().constData()));
    QCOMPARE(key->key(), before);
    // A real key still reads.
    QVERIFY(CSwordKey::isBounded(before));
    QVERIFY(key->key(before));
    QCOMPARE(key->key(), before);
}

// Makes a main() with a QCoreApplication, so the tests run without a display. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCSwordKeys)
#include "tst_cswordkeys.moc"
