// Full-text indices of works and searches over several works, under a home
// folder whose name is not ASCII.
// lumora-test: timeout=600
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

#include <CLucene.h>
#include <listkey.h>
#include <swmodule.h>
#include <versekey.h>

#include "backend/cswordmodulesearch.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/drivers/lmblockindexinput.h"
#include "backend/drivers/lmhitcollector.h"
#include "backend/drivers/lmindextext.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"
#include "util/messagehook.h"

namespace {

// Titles of the messages shown since the last clear(). Tests clear it just before the step whose
// messages they check.
QStringList shownMessages;

// Stands in for the message windows: it notes the title and returns the same answer each time, so
// no test waits for a user.
int recordMessage(util::MessageKind, const QString& title, const QString&, int, int) {
    shownMessages << title;
    return 0x400;
}

// Keeps the order and the repetitions of the list, which the tests of scopes and of single hits
// rely on.
QStringList keysOf(const sword::ListKey& list) {
    QStringList keys;
    for (long i = 0; i < list.getCount(); ++i)
        keys << QString::fromUtf8(list.getElement(i)->getText());
    return keys;
}

// Parses ranges such as "Gen 1:1-Gen 1:2; Gen 1:2-Gen 1:3". The last argument keeps a range as one
// element instead of reducing it to its first verse; Genesis 1:1 is the place from which
// incomplete references are read.
sword::ListKey scopeOf(const char* ranges) {
    sword::VerseKey parser;
    return parser.parseVerseList(ranges, "Genesis 1:1", true);
}

// Writes the configuration of a Bible called name. The works made this way share the data of one
// fixture Bible and differ in name and in the extra lines. Truncating lets a test replace a
// configuration, as versionChangeOutdatesIndex does to change a version.
void writeConf(const QString& lib, const QString& name, const QString& extra) {
    QDir().mkpath(lib + "/mods.d");
    QFile f(lib + "/mods.d/" + name.toLower() + ".conf");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QString("[%1]\nDataPath=./modules/texts/ztext/lmtestbible/\nModDrv=zText\nSourceType=OSIS\n"
                    "Encoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\n%2\n")
                .arg(name, extra)
                .toUtf8());
}

/// A RawLD lexicon named name in the library, made by imp2ld from the
/// entries in imp form; the data lies in lexdict/FILE.
void makeLexicon(const QString& lib, const QString& file, const QString& name, const QByteArray& imp) {
    // QVERIFY in this helper leaves only the helper, so the caller has to ask whether the test has
    // already failed.
    QFile impFile(lib + "/" + file + ".imp");
    QVERIFY(impFile.open(QIODevice::WriteOnly));
    impFile.write(imp);
    impFile.close();
    QVERIFY(QDir().mkpath(lib + "/lexdict/" + file));
    QProcess imp2ld;
    // The paths given to imp2ld are relative to the library, the same base that DataPath uses
    // below.
    imp2ld.setWorkingDirectory(lib);
    imp2ld.start("imp2ld", {file + ".imp", "-o", "lexdict/" + file + "/" + file});
    // This is also false when imp2ld can't be started, so a missing tool fails here and not at the
    // exit code.
    QVERIFY(imp2ld.waitForFinished(60000));
    QCOMPARE(imp2ld.exitCode(), 0);
    QFile conf(lib + "/mods.d/" + file + ".conf");
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The file name fills both later places: thousand gives ./lexdict/thousand/thousand, a folder
    // and then the stem of the data files.
    conf.write(QString("[%1]\nDataPath=./lexdict/%2/%2\nModDrv=RawLD\nEncoding=UTF-8\n").arg(name, file).toUtf8());
}

} // namespace

// The tests share one backend and the indices on disk. A test that needs an index builds it if it
// is missing, so it can also run alone; one that changes the language, a version or a signal
// connection undoes that for the tests after it.
class TestModuleIndex : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buildWritesMetadataAndSignals();
    void searchFields_data();
    void searchFields();
    void scopes_data();
    void scopes();
    void cancelOnFirstProgress();
    void versionChangeOutdatesIndex();
    void changesByOthersAreSeen();
    void damagedIndexAbortsSearch();
    void unsafeNameCannotBeIndexed();
    void failedBuildLeavesNoFolder_data();
    void failedBuildLeavesNoFolder();
    void lexiconProgress();
    void buildKeepsBookNameLanguage();
    void searchOverSeveralWorks();
    void notesLeaveWordBoundaries_data();
    void notesLeaveWordBoundaries();
    void debianHits_data();
    void debianHits();
    void paddedStrongsWildcards();
    void lexiconEntriesOfOneName();
    void keysBeyondSixteenBits();
    void hitsAsTheLibraryReadsThem_data();
    void hitsAsTheLibraryReadsThem();
    void collectedDocuments_data();
    void collectedDocuments();
    void blockReads();
    void searchEdges();
    void queryBounds_data();
    void queryBounds();

private:
    // Looks the work up by name on each call. Tests that call load() ask again afterwards and
    // don't keep a pointer across the reload.
    CSwordModuleInfo* work(const char* name) { return m_backend->findModuleByName(QString::fromUtf8(name)); }
    void load() {
        m_backend->reloadModules(CSwordBackend::OtherChange);
    }
    QTemporaryDir m_lib;
    CSwordBackend* m_backend = nullptr;
};

void TestModuleIndex::initTestCase() {
    // A home folder named with letters outside ASCII.
    const QString home = testkit::homeDir() + QString::fromUtf8("/Jörg Ünïcødé ζ");
    QVERIFY(QDir().mkpath(home));
    // HOME must change before initDirectories runs, since the index folder is derived from it. The
    // checks below confirm that both Qt and the program follow the new value.
    qputenv("HOME", QFile::encodeName(home));
    QCOMPARE(QDir::homePath(), home);
    QVERIFY(testkit::initDirectories());
    QVERIFY(CSwordModuleInfo::getGlobalBaseIndexLocation().startsWith(home));

    // The link lets the relative DataPath in writeConf reach the fixture's data without copying
    // it.
    QVERIFY(QFile::link(testkit::fixtureLibrary() + "/modules", m_lib.path() + "/modules"));
    writeConf(m_lib.path(), "LmVersioned", "Version=1.0");
    writeConf(m_lib.path(), "LmNoVersion", "");
    writeConf(m_lib.path(), ".LmDotBible", "");
    writeConf(m_lib.path(), "LmFailing", "");
    // A lexicon of exactly 1000 entries.
    QByteArray imp;
    // The number is padded to four digits, giving Entry0001 to Entry1000. Every entry contains the
    // word Text, so lexiconProgress can expect 1000 hits.
    for (int i = 1; i <= 1000; ++i)
        imp += QString("$$$Entry%1\nText %1\n").arg(i, 4, 10, QChar('0')).toUtf8();
    makeLexicon(m_lib.path(), "thousand", "LmThousand", imp);
    // A lexicon whose keys hold letters outside ASCII, some beyond 16 bits.
    makeLexicon(m_lib.path(), "wide", "LmWideKeys",
                QString::fromUtf8("$$$\u1F00\u03B3\u03AC\u03C0\u03B7\nA word of love.\n"
                                  "$$$\U0001D50A\U0001D52C\U0001D521\nA word in Fraktur.\n"
                                  "$$$\u00C4rger \U0001F600\nA word with a face.\n"
                                  "$$$Plain\nA word alone.\n")
                    .toUtf8());
    // A failed check inside writeConf or makeLexicon doesn't stop this method by itself.
    if (QTest::currentTestFailed())
        return;
    testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary(), m_lib.path()});
    // Set before the backend exists, so messages from loading are caught as well.
    util::setMessageHook(recordMessage);

    m_backend = new CSwordBackend();
    CPointers::setBackend(m_backend);
    m_backend->initModules(CSwordBackend::OtherChange);
    QVERIFY(work("LmTestBible") && work("engKJV2006eb") && work(".LmDotBible"));
}

// Both signals and progress go into one list, because the order among them is what is tested:
// progress starts at 0, and the news of the index comes before the finish.
void TestModuleIndex::buildWritesMetadataAndSignals() {
    CSwordModuleInfo* bible = work("LmTestBible");
    QVERIFY(!bible->hasIndex());
    QStringList events;
    connect(bible, &CSwordModuleInfo::indexingProgress, this,
            [&events](int p) { events << QString("progress %1").arg(p); });
    connect(bible, &CSwordModuleInfo::hasIndexChanged, this,
            [&events](bool has) { events << QString("has %1").arg(has); });
    connect(bible, &CSwordModuleInfo::indexingFinished, this, [&events] { events << "finished"; });
    bible->buildIndex();
    // The lambdas hold a reference to the local list, so they must be disconnected before it goes
    // out of scope.
    disconnect(bible, nullptr, this, nullptr);

    QCOMPARE(events.first(), QString("progress 0"));
    QCOMPARE(events.mid(events.size() - 2), (QStringList{"has 1", "finished"}));
    QVERIFY(bible->hasIndex());
    QVERIFY(bible->indexSize() > 0);
    const QString base = bible->getModuleBaseIndexLocation();
    QCOMPARE(base, CSwordModuleInfo::getGlobalBaseIndexLocation() + "/LmTestBible");
    QCOMPARE(bible->getModuleStandardIndexLocation(), base + "/standard");
    QSettings meta(base + "/lumora-index.conf", QSettings::IniFormat);
    // The format number that hasIndex expects. versionChangeOutdatesIndex writes 6 in its place to
    // make an index count as outdated.
    QCOMPARE(meta.value("index-version").toUInt(), 7u);
    // The version comes from the work's configuration and is compared with it later.
    QCOMPARE(meta.value("module-version").toString(), QString("1.0"));
}

void TestModuleIndex::searchFields_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("word") << "loved" << QStringList{"John 3:16"};
    QTest::newRow("phrase") << "\"only begotten Son\"" << QStringList{"John 3:16"};
    QTest::newRow("AND") << "God AND light" << QStringList{"Genesis 1:3"};
    QTest::newRow("Strong's") << "strong:G25" << QStringList{"John 3:16"};
    QTest::newRow("Hebrew Strong's") << "strong:H430" << QStringList{"Genesis 1:1"};
    QTest::newRow("morphology") << "morph:ADV" << QStringList{"John 3:16"};
    // Footnotes and headings have fields of their own, reached by a prefix like the one for
    // Strong's numbers.
    QTest::newRow("footnote") << "footnote:emptiness" << QStringList{"Genesis 1:2"};
    QTest::newRow("heading") << "heading:Nicodemus" << QStringList{"John 3:1"};
    // An empty list of keys also means that searchIndexed must return false.
    QTest::newRow("nothing") << "Melchizedek" << QStringList{};
}

void TestModuleIndex::searchFields() {
    QFETCH(QString, query);
    QFETCH(QStringList, keys);
    CSwordModuleInfo* bible = work("LmTestBible");
    if (!bible->hasIndex())
        bible->buildIndex();
    // A scope without elements means the whole work.
    sword::ListKey noScope;
    QCOMPARE(bible->searchIndexed(query, noScope), !keys.isEmpty());
    QCOMPARE(keysOf(bible->searchResult()), keys);
}

void TestModuleIndex::scopes_data() {
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QStringList>("keys");
    const QStringList john{"John 3:2", "John 3:3", "John 3:16", "John 3:17"};
    QTest::newRow("whole work") << "" << QStringList{"Genesis 1:1", "Genesis 1:2", "Genesis 1:3"} + john;
    QTest::newRow("Genesis only") << "Genesis 1:1-Genesis 50:26"
                                  << QStringList{"Genesis 1:1", "Genesis 1:2", "Genesis 1:3"};
    // Each range is searched by itself and the hits are put one after the other. Genesis 1:2 lies
    // in both ranges, so three verses give four hits.
    QTest::newRow("overlap counts twice") << "Gen 1:1-Gen 1:2; Gen 1:2-Gen 1:3"
                                          << QStringList{"Genesis 1:1", "Genesis 1:2", "Genesis 1:2",
                                                         "Genesis 1:3"};
    QTest::newRow("John only") << "John 1:1-John 21:25" << john;
    QTest::newRow("one verse") << "John 3:16" << QStringList{"John 3:16"};
}

void TestModuleIndex::scopes() {
    QFETCH(QString, ranges);
    QFETCH(QStringList, keys);
    CSwordModuleInfo* bible = work("LmTestBible");
    if (!bible->hasIndex())
        bible->buildIndex();
    // An empty text must give a scope with no ranges, so it isn't passed to the parser.
    sword::ListKey scope = ranges.isEmpty() ? sword::ListKey() : scopeOf(ranges.toUtf8().constData());
    QVERIFY(bible->searchIndexed("God", scope));
    QCOMPARE(keysOf(bible->searchResult()), keys);
}

// The progress signal calls cancelIndexing directly, in the middle of buildIndex, so the request
// arrives at the first report. The build must then end with no index, no folder, and one report
// each of the missing index and of the finish.
void TestModuleIndex::cancelOnFirstProgress() {
    CSwordModuleInfo* kjv = work("engKJV2006eb");
    QStringList events;
    connect(kjv, &CSwordModuleInfo::indexingProgress, kjv, &CSwordModuleInfo::cancelIndexing);
    connect(kjv, &CSwordModuleInfo::hasIndexChanged, this,
            [&events](bool has) { events << QString("has %1").arg(has); });
    connect(kjv, &CSwordModuleInfo::indexingFinished, this, [&events] { events << "finished"; });
    kjv->buildIndex();
    disconnect(kjv, nullptr, this, nullptr);
    // The call above removes only the connections to this test. This one, from the work to itself,
    // would otherwise cancel the later builds of the same work.
    disconnect(kjv, &CSwordModuleInfo::indexingProgress, kjv, &CSwordModuleInfo::cancelIndexing);

    QCOMPARE(events, (QStringList{"has 0", "finished"}));
    QVERIFY(!QDir(kjv->getModuleStandardIndexLocation()).exists());
    QVERIFY(!QDir(kjv->getModuleBaseIndexLocation()).exists());
    QVERIFY(!kjv->hasIndex());
}

void TestModuleIndex::versionChangeOutdatesIndex() {
    work("LmVersioned")->buildIndex();
    work("LmNoVersion")->buildIndex();
    QVERIFY(work("LmVersioned")->hasIndex());
    QVERIFY(work("LmNoVersion")->hasIndex());
    QSettings noVersion(work("LmNoVersion")->getModuleBaseIndexLocation() + "/lumora-index.conf",
                        QSettings::IniFormat);
    // A work without a Version line stores no module-version at all, not an empty one.
    QCOMPARE(noVersion.allKeys(), QStringList{"index-version"});

    writeConf(m_lib.path(), "LmVersioned", "Version=1.1");
    load();
    // The index was built for 1.0 and the configuration now says 1.1, so it no longer counts. The
    // work without a version keeps its index through the same reload.
    QVERIFY(!work("LmVersioned")->hasIndex());
    QVERIFY(work("LmNoVersion")->hasIndex());
    const QString folder = work("LmVersioned")->getModuleBaseIndexLocation();
    // An outdated index stays on disk until deleteOrphanedIndices runs; hasIndex alone doesn't
    // remove it.
    QVERIFY(QDir(folder).exists());
    m_backend->deleteOrphanedIndices();
    QVERIFY(!QDir(folder).exists());
    QVERIFY(work("LmNoVersion")->hasIndex());

    // An index of another format is no index.
    QSettings meta(work("LmNoVersion")->getModuleBaseIndexLocation() + "/lumora-index.conf",
                   QSettings::IniFormat);
    meta.setValue("index-version", 6);
    // Writes the value to the file at once, where hasIndex reads it.
    meta.sync();
    QVERIFY(!work("LmNoVersion")->hasIndex());
    // Puts the old version back for the tests that follow. The index of LmNoVersion stays marked
    // with the wrong format; the next test builds it anew.
    writeConf(m_lib.path(), "LmVersioned", "Version=1.0");
    load();
}

// Another program, or another copy of the work, may build or remove the
// index meanwhile: each question looks again.
void TestModuleIndex::changesByOthersAreSeen() {
    CSwordModuleInfo* bible = work("LmNoVersion");
    bible->buildIndex();
    QVERIFY(bible->hasIndex());
    const QDir standard(bible->getModuleStandardIndexLocation());
    // The pattern matches the commit file segments_N, without which CLucene can't open the index,
    // but not segments.gen, which lacks the underscore.
    const QStringList commits = standard.entryList({"segments_*"}, QDir::Files);
    QCOMPARE(commits.size(), 1);
    // The other index files stay in place, so hasIndex must look for the commit and not just for
    // the folder.
    QVERIFY(QFile::rename(standard.filePath(commits.first()), standard.filePath("set-aside")));
    QVERIFY(!bible->hasIndex());
    QVERIFY(QFile::rename(standard.filePath("set-aside"), standard.filePath(commits.first())));
    QVERIFY(bible->hasIndex());

    QVERIFY(QDir(bible->getModuleBaseIndexLocation()).removeRecursively());
    QVERIFY(!bible->hasIndex());
    // The clone has the same name and so the same index folder. What it builds or deletes there
    // must be seen by the first object, which gets no call of its own.
    std::unique_ptr<CSwordModuleInfo> other(bible->clone());
    other->buildIndex();
    QVERIFY(bible->hasIndex());
    other->deleteIndex();
    QVERIFY(!bible->hasIndex());
}

void TestModuleIndex::damagedIndexAbortsSearch() {
    CSwordModuleInfo* bible = work("LmNoVersion");
    bible->buildIndex();
    QVERIFY(bible->hasIndex());
    const QDir standard(bible->getModuleStandardIndexLocation());
    // Only the files of the standard folder are overwritten. The settings file lies one level
    // higher and keeps its valid versions, so the damage comes to light when the search opens the
    // index.
    for (const QString& file : standard.entryList(QDir::Files)) {
        QFile f(standard.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged beyond repair, damaged beyond repair");
    }
    shownMessages.clear();
    sword::ListKey noScope;
    QVERIFY(!bible->searchIndexed("God", noScope));
    // Exactly one message is expected, and the call returns false instead of letting the library's
    // exception out.
    QCOMPARE(shownMessages, QStringList{"Search aborted"});

    // A rebuild on request replaces it.
    bible->buildIndex();
    QVERIFY(bible->hasIndex());
    QVERIFY(bible->searchIndexed("God", noScope));
    bible->deleteIndex();
    // Deleting the index removes the whole folder of the work, including its settings file.
    QVERIFY(!QDir(bible->getModuleBaseIndexLocation()).exists());
}

void TestModuleIndex::unsafeNameCannotBeIndexed() {
    CSwordModuleInfo* dotted = work(".LmDotBible");
    // The name begins with a dot, and for such a name the location is empty. Building, searching
    // and asking for the size must all cope with that.
    QVERIFY(dotted->getModuleBaseIndexLocation().isEmpty());
    QSignalSpy finished(dotted, &CSwordModuleInfo::indexingFinished);
    // Hidden entries are listed as well, since a folder made from this name would begin with a dot
    // and go unnoticed otherwise.
    const QStringList before = QDir(CSwordModuleInfo::getGlobalBaseIndexLocation())
                                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    shownMessages.clear();
    dotted->buildIndex();
    // The finish is reported even for a build that was refused, so whoever waits for it isn't left
    // waiting.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(shownMessages, QStringList{"Indexing aborted"});
    QVERIFY(!dotted->hasIndex());
    QCOMPARE(QDir(CSwordModuleInfo::getGlobalBaseIndexLocation())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
    sword::ListKey noScope;
    QVERIFY(!dotted->searchIndexed("God", noScope));
    QCOMPARE(dotted->indexSize(), quint64(0));
}

void TestModuleIndex::failedBuildLeavesNoFolder_data() {
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<bool>("asFolder");
    // A file where the work's index folder would go: the build cannot start.
    QTest::newRow("index folder") << "" << false;
    // A folder where the settings file would go: the index is built but
    // its settings cannot be written.
    QTest::newRow("settings file") << "/lumora-index.conf" << true;
}

void TestModuleIndex::failedBuildLeavesNoFolder() {
    QFETCH(QString, blocked);
    QFETCH(bool, asFolder);
    CSwordModuleInfo* failing = work("LmFailing");
    const QString base = failing->getModuleBaseIndexLocation();
    if (asFolder) {
        // Creates the work's folder and, inside it, a folder with the name of the settings file.
        QVERIFY(QDir().mkpath(base + blocked));
    } else {
        // For this row blocked is empty, so the file takes the very path of the index folder.
        QFile blocker(base + blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QSignalSpy finished(failing, &CSwordModuleInfo::indexingFinished);
    QSignalSpy changed(failing, &CSwordModuleInfo::hasIndexChanged);
    shownMessages.clear();
    failing->buildIndex();
    QCOMPARE(shownMessages, QStringList{"Indexing aborted"});
    QCOMPARE(finished.count(), 1);
    // The signal may come or not, but it must not announce an index.
    for (const QList<QVariant>& args : changed)
        QVERIFY(!args.at(0).toBool());
    // Asks for a folder and not for mere existence, because in the first row the blocking file is
    // still there.
    QVERIFY(!QFileInfo(base).isDir());
    QVERIFY(!failing->hasIndex());
    // Removes the blocking file of the first row. In the second row the folder is already gone and
    // the call has no effect.
    QFile::remove(base);
}

void TestModuleIndex::lexiconProgress() {
    CSwordModuleInfo* lex = work("LmThousand");
    QVERIFY(lex);
    QSignalSpy progress(lex, &CSwordModuleInfo::indexingProgress);
    lex->buildIndex();
    QList<int> percents;
    for (const QList<QVariant>& args : progress)
        percents << args.at(0).toInt();
    // Reports come at each fifth of the work: with 1000 entries, 200 entries make a step of 20
    // percent. The list must match exactly, so neither a repeated value nor a missing 100 passes.
    QCOMPARE(percents, (QList<int>{0, 20, 40, 60, 80, 100}));
    QVERIFY(lex->hasIndex());
    sword::ListKey noScope;
    QVERIFY(lex->searchIndexed("Text", noScope));
    QCOMPARE(lex->searchResult().getCount(), 1000L);
    lex->deleteIndex();
}

// The index stores English keys, but the work's own key keeps the user's
// book-name language and its introductions setting.
void TestModuleIndex::buildKeepsBookNameLanguage() {
    m_backend->booknameLanguage("de");
    CSwordModuleInfo* bible = work("LmNoVersion");
    auto* moduleKey = dynamic_cast<sword::VerseKey*>(bible->module()->getKey());
    QVERIFY(moduleKey);
    // Set to false on purpose: introductions are indexed too, so the build has to step through
    // them and must leave this setting as it was.
    moduleKey->setIntros(false);
    bible->buildIndex();
    QVERIFY(bible->hasIndex());
    QCOMPARE(QString::fromUtf8(moduleKey->getLocale()), QString("de"));
    QVERIFY(!moduleKey->isIntros());
    std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(bible));
    // The German name is accepted and given back, which shows that new keys still use the chosen
    // language after the build.
    QVERIFY(key->key(QString::fromUtf8("Römer 8:28")));
    QCOMPARE(key->key(), QString::fromUtf8("Römer 8:28"));

    // A cancelled build leaves them so too.
    connect(bible, &CSwordModuleInfo::indexingProgress, bible, &CSwordModuleInfo::cancelIndexing);
    bible->buildIndex();
    disconnect(bible, &CSwordModuleInfo::indexingProgress, bible, &CSwordModuleInfo::cancelIndexing);
    // The work had an index before this build. Cancelling doesn't bring the old one back.
    QVERIFY(!bible->hasIndex());
    QCOMPARE(QString::fromUtf8(moduleKey->getLocale()), QString("de"));
    // Later tests compare English book names, so the language is set back.
    m_backend->booknameLanguage("en_US");
}

void TestModuleIndex::searchOverSeveralWorks() {
    QList<CSwordModuleInfo*> works{work("LmTestBible"), work("engKJV2006eb")};
    for (CSwordModuleInfo* w : works)
        if (!w->hasIndex())
            w->buildIndex();
    QVERIFY(CSwordModuleSearch::modulesHaveIndices(works));

    CSwordModuleSearch search;
    QSignalSpy finished(&search, &CSwordModuleSearch::finished);
    search.setModules(works);
    search.setSearchedText("Nicodemus");
    QVERIFY(search.startSearch());
    // The finish has already been reported when startSearch returns; the search runs within the
    // call and the test needs no event loop.
    QCOMPARE(finished.count(), 1);
    QVERIFY(search.foundItems());
    QCOMPARE(keysOf(works.at(0)->searchResult()), QStringList{"John 3:1"});
    QCOMPARE(keysOf(works.at(1)->searchResult()),
             (QStringList{"John 3:1", "John 3:4", "John 3:9", "John 7:50", "John 19:39"}));

    // The scope ends at John 3:21, so of the five verses above John 7:50 and John 19:39 drop out.
    search.setSearchScope(scopeOf("John 3:1-John 3:21"));
    QVERIFY(search.startSearch());
    QCOMPARE(keysOf(works.at(1)->searchResult()), (QStringList{"John 3:1", "John 3:4", "John 3:9"}));

    // Only the second work finds anything; both are searched.
    search.resetSearchScope();
    search.setSearchedText("Jehoshaphat");
    QVERIFY(search.startSearch());
    QVERIFY(search.foundItems());
    // The first work had a hit for the earlier text. A count of 0 shows that its old result was
    // replaced, although the second work alone has something to give.
    QCOMPARE(works.at(0)->searchResult().getCount(), 0L);
    QVERIFY(works.at(1)->searchResult().getCount() > 0);
}

// A note left out between two letters leaves a word boundary in the indexed
// text; anywhere else the text is the library's stripping.
void TestModuleIndex::notesLeaveWordBoundaries_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("spaced"); // empty: unchanged
    QTest::newRow("OSIS note between words")
        << QByteArray("<w>God</w><note placement=\"foot\">On <hi>God</hi>.</note><w>created</w> all")
        << QByteArray("<w>God</w><note placement=\"foot\">On <hi>God</hi>.</note> <w>created</w> all");
    QTest::newRow("empty note") << QByteArray("born<note/>Son") << QByteArray("born<note/> Son");
    // One space is enough: after the first note the word is already separated, so the second note
    // adds none.
    QTest::newRow("two notes") << QByteArray("a<note>x</note><note>y</note>b")
                               << QByteArray("a<note>x</note> <note>y</note> b");
    // The space comes after the outer closing tag, so the end of the inner note must not be taken
    // for the end of the whole.
    QTest::newRow("nested note") << QByteArray("a<note>x<note>y</note>z</note>b")
                                 << QByteArray("a<note>x<note>y</note>z</note> b");
    QTest::newRow("GBF note") << QByteArray("word<RF>a note<Rf>next") << QByteArray("word<RF>a note<Rf> next");
    // The bytes on both sides belong to letters of two bytes each. They count as letters, and the
    // space falls between the letters, not inside one.
    QTest::newRow("multi-byte letters") << QByteArray("\xd7\x90<note>n</note>\xd7\x91")
                                        << QByteArray("\xd7\x90<note>n</note> \xd7\x91");
    QTest::newRow("space after the word") << QByteArray("God <note>n</note>created") << QByteArray();
    QTest::newRow("punctuation after") << QByteArray("God<note>n</note>, then") << QByteArray();
    QTest::newRow("note at the end") << QByteArray("God<note>n</note>") << QByteArray();
    // A tag that merely begins with the same letters is not a note.
    QTest::newRow("no note") << QByteArray("<notes>a</notes>b") << QByteArray();
    // Without a closing tag there is no place for a space, so the text stays as it is.
    QTest::newRow("unclosed note") << QByteArray("a<note>b") << QByteArray();
}

void TestModuleIndex::notesLeaveWordBoundaries() {
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, spaced);
    // An empty result tells the caller to go on using the raw text.
    QCOMPARE(LmIndexText::spaceNotes(raw), spaced);
}

// Every hit names the entry that holds the words, introductions included,
// and names it once.
void TestModuleIndex::debianHits_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("keys"); // all hits, or empty for "any"
    QTest::addColumn<QString>("book");     // a book one hit lies in
    QTest::newRow("exodus, KJV") << "engKJV2006eb" << "exodus" << "exodus" << QStringList() << "Exodus";
    QTest::newRow("the, KJV") << "engKJV2006eb" << "the" << "the" << QStringList() << "Revelation of John";
    // 1530 footnotes of this work stand between words.
    QTest::newRow("phrase across notes, WEB")
        << "engWEB2015eb" << "\"only born Son\"" << "only born Son"
        << QStringList{"Luke 7:12", "John 1:14", "John 1:18", "John 3:16", "John 3:18", "Hebrews 11:17", "I John 4:9"}
        << "John";
    // 292 notes in 266 entries stand between two words without a space.
    QTest::newRow("words around a note, WEB") << "engWEB2015eb" << "\"God created\"" << "God created"
                                              << QStringList() << "Genesis";
    QTest::newRow("Greek Esther, WEB") << "engWEB2015eb" << "Ahasuerus" << "Ahasuerus" << QStringList()
                                       << "Esther (Greek)";
}

void TestModuleIndex::debianHits() {
    QFETCH(QString, name);
    QFETCH(QString, query);
    QFETCH(QString, words);
    QFETCH(QStringList, keys);
    QFETCH(QString, book);
    CSwordModuleInfo* bible = work(name.toUtf8().constData());
    QVERIFY(bible);
    if (!bible->hasIndex())
        bible->buildIndex();
    sword::ListKey noScope;
    QVERIFY(bible->searchIndexed(query, noScope));
    const sword::ListKey& result = bible->searchResult();
    const QStringList found = keysOf(result);
    // A set drops repetitions, so equal sizes mean that no key occurs twice.
    QCOMPARE(QSet<QString>(found.begin(), found.end()).size(), found.size());
    if (!keys.isEmpty())
        QCOMPARE(found, keys);

    // Read each hit where it stands, with the text the index was built from.
    m_backend->setOption(CSwordModuleInfo::strongNumbers, 0);
    m_backend->setOption(CSwordModuleInfo::morphTags, 0);
    m_backend->setOption(CSwordModuleInfo::footnotes, 0);
    m_backend->setOption(CSwordModuleInfo::headings, 1);
    sword::SWModule* mod = bible->module();
    auto* modKey = dynamic_cast<sword::VerseKey*>(mod->getKey());
    QVERIFY(modKey);
    const bool intros = modKey->isIntros();
    // Without introductions the key couldn't stand on a book or chapter introduction, and a hit
    // there would be read at another place. The old setting is restored after the loop.
    modKey->setIntros(true);
    QString pattern = QRegularExpression::escape(words);
    // Escaping turns a space into a backslash and a space. Replacing that by \W+ gives
    // only\W+born\W+Son, which also matches across punctuation and line ends.
    pattern.replace(QLatin1String("\\ "), QLatin1String("\\W+"));
    const QRegularExpression holds("\\b" + pattern + "\\b", QRegularExpression::CaseInsensitiveOption);
    bool inBook = false;
    QStringList without;
    for (long i = 0; i < result.getCount(); ++i) {
        const auto* hit = dynamic_cast<const sword::VerseKey*>(result.getElement(i));
        QVERIFY(hit);
        // Moves the work's own key to the hit, so that content() reads that entry.
        modKey->positionFrom(*hit);
        const QString text = QString::fromUtf8(LmIndexText::content(mod));
        // Five examples are enough for the failure message; a common word would otherwise fill it
        // with thousands of verses.
        if (!holds.match(text).hasMatch() && without.size() < 5)
            without << QString::fromUtf8(hit->getText()) + ": " + text.left(80);
        inBook = inBook || QString::fromUtf8(hit->getBookName()) == book;
    }
    modKey->setIntros(intros);
    QVERIFY2(without.isEmpty(), qPrintable(without.join(" | ")));
    QVERIFY(inBook);
    if (name == "engWEB2015eb" && words == "God created")
        QVERIFY(found.contains("Genesis 1:1"));
}

// The KJV writes its Strong's numbers padded to four digits ("G0025"), and
// the library's own search matches wildcards against those texts: a padded
// wildcard finds what the library finds, an unpadded one the numbers that
// begin with its digits.
void TestModuleIndex::paddedStrongsWildcards() {
    CSwordModuleInfo* const kjv = work("engKJV2006eb");
    QVERIFY(kjv);
    if (!kjv->hasIndex())
        kjv->buildIndex();

    // The lemmas of every verse as the library reads them.
    QHash<QString, QSet<long>> byLemma;
    sword::SWModule* const mod = kjv->module();
    auto* const modKey = dynamic_cast<sword::VerseKey*>(mod->getKey());
    QVERIFY(modKey);
    const bool intros = modKey->isIntros();
    modKey->setIntros(true);
    for (mod->setPosition(sword::TOP); !mod->popError(); mod->increment()) {
        // The word attributes are filled in as a side effect of rendering; the rendered text
        // itself isn't needed.
        mod->renderText();
        const sword::AttributeTypeList& attributes = mod->getEntryAttributes();
        const auto words = attributes.find("Word");
        if (words == attributes.end())
            continue;
        for (const auto& word : words->second)
            for (const auto& value : word.second)
                if (QByteArray(value.first.c_str()).startsWith("Lemma") && value.first != "LemmaClass")
                    for (QString lemma : QString::fromUtf8(value.second.c_str()).split(' ', Qt::SkipEmptyParts)) {
                        // One attribute can hold several lemmas separated by spaces. Each loses
                        // its prefix, so strong:G0025 is stored as G0025.
                        lemma.remove(QRegularExpression("^strong:"));
                        byLemma[lemma.toUpper()].insert(modKey->getIndex());
                    }
    }
    modKey->setIntros(intros);
    QVERIFY(byLemma.contains("G0025") && byLemma.contains("H0430"));
    // The verses of the lemmas whose text matches, as the library's index
    // matches a wildcard against the texts.
    const auto lemmasMatching = [&](const QString& pattern) {
        // The anchors and the group make each alternative match the whole lemma; G002. thus takes
        // G0025 but not a longer number.
        const QRegularExpression re("^(" + pattern + ")$");
        QSet<long> verses;
        for (auto it = byLemma.constBegin(); it != byLemma.constEnd(); ++it)
            if (re.match(it.key()).hasMatch())
                verses.unite(it.value());
        return verses;
    };

    // Pairs each query with a pattern over the stored lemmas. A star becomes .* and a question
    // mark becomes a single dot, so H0?30 finds H0430. The unpadded G26* has three alternatives,
    // for texts written with none, one or two leading zeros.
    const struct {
        const char* query;
        const char* lemmas; // a pattern of the lemmas, or none for the conjunction
    } cases[] = {
        {"strong:G002*", "G002.*"},
        {"strong:H043*", "H043.*"},
        {"strong:g002*", "G002.*"},
        {"strong:G002?", "G002."},
        {"strong:H0?30", "H0.30"},
        {"strong:G26*", "G26.*|G026.*|G0026.*"},
        {"strong:H0430", "H0430"},
        {"strong:G002* AND strong:G26*", nullptr},
    };
    for (const auto& c : cases) {
        // For the query with AND the expected verses are those in both sets, so each half is
        // computed by itself and then intersected.
        const QSet<long> expected = c.lemmas ? lemmasMatching(c.lemmas)
                                             : lemmasMatching("G002.*").intersect(lemmasMatching("G26.*|G026.*|G0026.*"));
        // An empty expectation would only show that nothing finds nothing.
        QVERIFY2(!expected.isEmpty(), c.query);
        sword::ListKey noScope;
        QVERIFY2(kjv->searchIndexed(c.query, noScope), c.query);
        QSet<long> found;
        const sword::ListKey& result = kjv->searchResult();
        // Verses are compared by index number, which leaves the order of the hits out of this
        // test.
        for (long i = 0; i < result.getCount(); ++i)
            found.insert(dynamic_cast<const sword::VerseKey*>(result.getElement(i))->getIndex());
        QVERIFY2(found == expected, qPrintable(QString("%1: %2 found, %3 expected, %4 in common")
                                                   .arg(c.query)
                                                   .arg(found.size())
                                                   .arg(expected.size())
                                                   .arg(QSet<long>(found).intersect(expected).size())));
    }

    // A padded number that no work writes finds nothing, and asks nothing.
    shownMessages.clear();
    sword::ListKey noScope;
    QVERIFY(!kjv->searchIndexed("strong:G0000*", noScope));
    QVERIFY(!kjv->searchIndexed("strong:G09999*", noScope));
    QVERIFY(shownMessages.isEmpty());
}

// Entries that share a name are all indexed; the name is one hit.
void TestModuleIndex::lexiconEntriesOfOneName() {
    CSwordModuleInfo* lex = work("StrongsHebrew");
    QVERIFY(lex);
    lex->buildIndex();
    sword::ListKey noScope;
    QVERIFY(lex->searchIndexed("jehovah", noScope));
    const QStringList found = keysOf(lex->searchResult());

    // Footnotes are switched off so that stripText gives the text without them, as the indexed
    // content has it.
    m_backend->setOption(CSwordModuleInfo::footnotes, 0);
    sword::SWModule* mod = lex->module();
    const QRegularExpression holds("\\bjehovah\\b", QRegularExpression::CaseInsensitiveOption);
    QStringList expected;
    for (mod->setPosition(sword::TOP); !mod->popError(); mod->increment()) {
        const QString key = QString::fromUtf8(mod->getKeyText());
        // A name is added at its first entry with the word, even if an earlier entry of that name
        // lacked it. The list thus keeps the work's own order, which the hits must follow.
        if (!expected.contains(key) && holds.match(QString::fromUtf8(mod->stripText())).hasMatch())
            expected << key;
    }
    // Guards against an empty or nearly empty comparison if the work's text can't be read.
    QVERIFY(expected.size() > 40);
    QCOMPARE(found, expected);
}

// The library's index stores 16-bit units: keys with letters past them come
// back whole.
void TestModuleIndex::keysBeyondSixteenBits() {
    CSwordModuleInfo* lex = work("LmWideKeys");
    QVERIFY(lex);
    lex->buildIndex();
    sword::ListKey noScope;
    QVERIFY(lex->searchIndexed("word", noScope));
    QStringList found = lex->searchResultKeys();
    QStringList expected;
    sword::SWModule* mod = lex->module();
    for (mod->setPosition(sword::TOP); !mod->popError(); mod->increment())
        expected << QString::fromUtf8(mod->getKeyText());
    QCOMPARE(expected.size(), 4);
    QVERIFY(expected.contains(QString::fromUtf8("\U0001D50A\U0001D52C\U0001D521").toUpper()));
    // Both lists are sorted, because this test is about whole keys and not about their order.
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
    // Each hit opens its own entry.
    for (long i = 0; i < lex->searchResult().getCount(); ++i) {
        const QString key = QString::fromUtf8(lex->searchResult().getElement(i)->getText());
        QVERIFY2(expected.contains(key), qPrintable(key));
    }
}

// The hits are every stored key of the index's answer as the library reads
// it into a key of the work, once each.
void TestModuleIndex::hitsAsTheLibraryReadsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("query");
    QTest::newRow("fixture Bible") << "LmTestBible" << "God OR Nicodemus OR loved";
    QTest::newRow("love, KJV") << "engKJV2006eb" << "love";
    QTest::newRow("love, WEB") << "engWEB2015eb" << "love";
    QTest::newRow("every book, WEB") << "engWEB2015eb" << "the OR a OR and OR of";
    QTest::newRow("lexicon") << "StrongsHebrew" << "jehovah";
}

void TestModuleIndex::hitsAsTheLibraryReadsThem() {
    QFETCH(QString, name);
    QFETCH(QString, query);
    CSwordModuleInfo* w = work(name.toUtf8().constData());
    QVERIFY(w);
    if (!w->hasIndex())
        w->buildIndex();

    QStringList expected;
    QList<long> places;
    {
        // An empty list of stop words. With the default one the row made of the, a, and, of would
        // lose words that the index does contain.
        const TCHAR* noStopWords[] = {nullptr};
        lucene::analysis::standard::StandardAnalyzer analyzer(noStopWords);
        lucene::search::IndexSearcher searcher(QFile::encodeName(w->getModuleStandardIndexLocation()).constData());
        lucene::queryParser::QueryParser parser(_T("content"), &analyzer);
        std::unique_ptr<lucene::search::Query> q(parser.parse(query.toStdWString().c_str()));
        // Index order is the order of the work's entries, and the program's hits are compared with
        // this list position by position.
        std::unique_ptr<lucene::search::Hits> hits(searcher.search(q.get(), lucene::search::Sort::INDEXORDER()));
        std::unique_ptr<sword::SWKey> key(w->module()->createKey());
        auto* const vk = dynamic_cast<sword::VerseKey*>(key.get());
        if (vk) {
            // The index stores English keys, so the key that reads them must use English book
            // names. Introductions are on, or a stored introduction would be moved to a verse.
            vk->setLocale("en_US");
            vk->setIntros(true);
        }
        for (size_t i = 0; i < hits->length(); ++i) {
            key->setText(QString::fromWCharArray(hits->doc(static_cast<int32_t>(i)).get(_T("key"))).toUtf8().constData());
            const QString text = QString::fromUtf8(key->getText());
            // Different documents can lead to the same key text. Only the first is kept, and
            // places grows together with expected so that their positions agree.
            if (expected.contains(text))
                continue;
            expected << text;
            places << (vk ? vk->getIndex() : 0L);
        }
        searcher.close();
    }
    // The comparisons need several hits, and the end of this test exchanges the first two.
    QVERIFY(expected.size() > 2);

    sword::ListKey noScope;
    QVERIFY(w->searchIndexed(query, noScope));
    QCOMPARE(w->searchResultKeys(), expected);
    QCOMPARE(w->searchResultCount(), expected.size());
    const sword::ListKey& result = w->searchResult();
    QCOMPARE(keysOf(result), expected);
    if (w->type() == CSwordModuleInfo::Bible)
        for (long i = 0; i < result.getCount(); ++i) {
            const auto* const hit = dynamic_cast<const sword::VerseKey*>(result.getElement(i));
            QVERIFY(hit);
            QCOMPARE(hit->getIndex(), places.at(static_cast<int>(i)));
            QVERIFY(hit->isIntros());
        }

    // A list given to the work replaces the hits.
    sword::ListKey two;
    // The two hits are added in reverse, so a result that is merely left over or sorted again
    // doesn't pass.
    two.add(*result.getElement(1));
    two.add(*result.getElement(0));
    w->searchResult(&two);
    QCOMPARE(w->searchResultKeys(), (QStringList{expected.at(1), expected.at(0)}));
    QCOMPARE(keysOf(w->searchResult()), (QStringList{expected.at(1), expected.at(0)}));
}

// Documents come in the index's order, once each, and only with a score.
void TestModuleIndex::collectedDocuments_data() {
    QTest::addColumn<QList<int>>("documents");
    QTest::addColumn<QList<float>>("scores");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("in order") << QList<int>{2, 5, 9} << QList<float>{1, 0.5f, 2} << QList<int>{2, 5, 9};
    // Document 2 arrives twice and 9 comes first; the collector gives 2, 5, 9.
    QTest::newRow("out of order, twice") << QList<int>{9, 2, 5, 2} << QList<float>{1, 1, 1, 1}
                                         << QList<int>{2, 5, 9};
    // A score of 0 or below is no hit, so of 1, 3 and 4 only 1 remains.
    QTest::newRow("no score") << QList<int>{1, 3, 4} << QList<float>{1, 0, -1} << QList<int>{1};
    QTest::newRow("none") << QList<int>{} << QList<float>{} << QList<int>{};
}

void TestModuleIndex::collectedDocuments() {
    QFETCH(QList<int>, documents);
    QFETCH(QList<float>, scores);
    QFETCH(QList<int>, expected);
    LmHitCollector collector;
    for (int i = 0; i < documents.size(); ++i)
        collector.collect(documents.at(i), scores.at(i));
    const std::vector<int32_t>& found = collector.documents();
    QCOMPARE(QList<int>(found.begin(), found.end()), expected);
}

// An index file read in blocks gives the bytes of the file wherever it is
// read, in whatever turn, and fails at its end.
void TestModuleIndex::blockReads() {
    QTemporaryDir dir;
    const QString path = dir.path() + "/file";
    QByteArray bytes(50000, '\0');
    // The term i / 251 keeps the pattern from repeating at block edges. With i * 7 alone, bytes 0
    // and 16384 would both be 0; with it the second is 65, so a block read from the wrong place
    // shows.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // A missing file gives a null pointer, not an exception.
    QVERIFY(!LmBlockIndexInput::open(QFile::encodeName(dir.path() + "/none").constData()));
    std::unique_ptr<LmBlockIndexInput> in(LmBlockIndexInput::open(QFile::encodeName(path).constData()));
    QVERIFY(in);
    QCOMPARE(in->length(), 50000);

    // Places far apart in turn, more than the blocks at hand, across edges.
    const QList<QPair<int, int>> reads{{0, 10},     {16380, 10}, {49990, 10}, {33000, 1},  {20000, 5},
                                       {100, 40000}, {16384, 1},  {0, 10},     {49999, 1}, {32767, 2}};
    std::vector<uint8_t> got(50000);
    for (const auto& r : reads) {
        in->seek(r.first);
        in->readBytes(got.data(), r.second);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(got.data()), r.second), bytes.mid(r.first, r.second));
        QCOMPARE(in->getFilePointer(), r.first + r.second);
    }
    in->seek(16383);
    QCOMPARE(in->readByte(), static_cast<uint8_t>(bytes.at(16383)));
    QCOMPARE(in->readByte(), static_cast<uint8_t>(bytes.at(16384)));

    // A copy reads on from where it was made, apart from the original.
    std::unique_ptr<lucene::store::IndexInput> copy(in->clone());
    in->seek(0);
    // The original stood at 16385 when the copy was made. Moving it to 0 afterwards must not move
    // the copy.
    QCOMPARE(copy->readByte(), static_cast<uint8_t>(bytes.at(16385)));
    QCOMPARE(in->readByte(), static_cast<uint8_t>(bytes.at(0)));

    // Copies share their blocks: more copies than blocks at hand, each in a
    // block of its own and reading in turn, so that each finds its block
    // taken over by another, still read their own bytes.
    const QString widePath = dir.path() + "/wide";
    QByteArray wide(16384 * 20, '\0');
    for (int i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char>((i * 13 + i / 509) & 0xff);
    QFile wideFile(widePath);
    QVERIFY(wideFile.open(QIODevice::WriteOnly));
    wideFile.write(wide);
    wideFile.close();
    std::unique_ptr<LmBlockIndexInput> wideIn(LmBlockIndexInput::open(QFile::encodeName(widePath).constData()));
    QVERIFY(wideIn);
    std::vector<std::unique_ptr<lucene::store::IndexInput>> copies;
    // Each copy starts 4 bytes before the end of its block. In eight rounds it reads 4 bytes there
    // and 4 in the next block; the last copy ends in block 18, counted from 0, well inside the 20
    // blocks.
    for (int c = 0; c < 18; ++c) {
        copies.emplace_back(wideIn->clone());
        copies.back()->seek(c * 16384 + 16380);
    }
    for (int round = 0; round < 8; ++round)
        for (auto& copy : copies) {
            const int at = static_cast<int>(copy->getFilePointer());
            QCOMPARE(copy->readByte(), static_cast<uint8_t>(wide.at(at)));
        }

    // The last byte can still be read; the failure comes with the next one.
    in->seek(49999);
    in->readByte();
    QVERIFY_EXCEPTION_THROWN(in->readByte(), CLuceneError);
    in->seek(49990);
    // From 49990 there are 10 bytes left, so asking for 11 must throw instead of returning a short
    // read.
    QVERIFY_EXCEPTION_THROWN(in->readBytes(got.data(), 11), CLuceneError);
    QVERIFY_EXCEPTION_THROWN(in->seek(50001), CLuceneError);
}

void TestModuleIndex::searchEdges() {
    CSwordModuleSearch search;
    QSignalSpy finished(&search, &CSwordModuleSearch::finished);
    // A search without works still counts as started and reports its finish once, with nothing
    // found.
    QVERIFY(search.startSearch());
    QCOMPARE(finished.count(), 1);
    QVERIFY(!search.foundItems());

    QVERIFY(CSwordModuleSearch::modulesHaveIndices({}));
    // A single work without an index makes the answer false.
    QVERIFY(!CSwordModuleSearch::modulesHaveIndices({work("LmTestBible"), work("LmTestComm")}));

    search.setSearchScope(sword::ListKey());
    QCOMPARE(search.searchScope().getCount(), 0L);
    search.setSearchScope(scopeOf("Genesis 1:1-Genesis 1:31"));
    // The scope holds one element for the range, not one for each of its 31 verses.
    QCOMPARE(search.searchScope().getCount(), 1L);

    // A query the parser rejects ends in the warning, not in a crash.
    shownMessages.clear();
    search.setModules({work("LmTestBible")});
    search.setSearchedText("AND OR (");
    // startSearch returns true although the query is refused. The refusal shows in the message and
    // in foundItems.
    QVERIFY(search.startSearch());
    QVERIFY(!search.foundItems());
    QCOMPARE(shownMessages, QStringList{"Search aborted"});
}

// Texts the query parser is not sound with (it recurses per parenthesis and
// fails badly on more than 1024 clauses) end in the usual refusal before
// they reach it; texts within the bounds are searched.
void TestModuleIndex::queryBounds_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("searched");
    // Repeats a word of five letters and a space, then cuts at the exact length. 1000 characters
    // hold 166 whole words and the stump ligh, far below 1024 clauses, so these rows test the
    // length limit alone.
    const auto words = [](int length) {
        QString text;
        while (text.size() < length)
            text += "light ";
        return text.left(length);
    };
    // 101 levels take only 207 characters. That row is therefore refused for its depth and not for
    // its length.
    const auto nested = [](int depth) { return QString(depth, '(') + "light" + QString(depth, ')'); };
    QTest::newRow("1000 characters") << words(1000) << true;
    QTest::newRow("1001 characters") << words(1001) << false;
    QTest::newRow("100 KB of words") << words(100000) << false;
    QTest::newRow("100 levels") << nested(100) << true;
    QTest::newRow("101 levels") << nested(101) << false;
    QTest::newRow("60000 levels") << nested(60000) << false;
    // Has 101 opening parentheses, but never more than one open at a time, in 807 characters. It
    // must pass, so the check has to follow the current depth and not count parentheses.
    QTest::newRow("101 groups of one level") << QString("(light) ").repeated(101).trimmed() << true;
}

void TestModuleIndex::queryBounds() {
    QFETCH(QString, query);
    QFETCH(bool, searched);
    CSwordModuleInfo* bible = work("LmTestBible");
    if (!bible->hasIndex())
        bible->buildIndex();
    sword::ListKey noScope;
    // Leaves a result from an accepted query behind, so that the count of 0 below shows that a
    // refusal clears it.
    QVERIFY(bible->searchIndexed("God", noScope));
    shownMessages.clear();
    QCOMPARE(bible->searchIndexed(query, noScope), searched);
    if (searched) {
        QCOMPARE(keysOf(bible->searchResult()), QStringList{"Genesis 1:3"});
        QVERIFY(shownMessages.isEmpty());
    } else {
        QCOMPARE(shownMessages, QStringList{"Search aborted"});
        QCOMPARE(bible->searchResultCount(), 0);
    }
}

QTEST_GUILESS_MAIN(TestModuleIndex)
#include "tst_moduleindex.moc"
