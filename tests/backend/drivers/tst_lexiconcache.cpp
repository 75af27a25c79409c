// The entry list of a lexicon and its cache file.
#include <QtTest>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdlib>

#include <swld.h>
#include <swmodule.h>

#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "testkit/testkit.h"
#include "util/directory.h"

namespace {

// Checks that a lexicon's entry list is right whether it comes from the cache file or from the
// work itself. Each cacheStates row plants a file, lets a new wrapper load its list, then compares
// both the list and the bytes left on disk. Other slots cover a name that gets no cache file, the
// list of a clone, and large works whose keys repeat. They share one backend, made in
// initTestCase(). These are the keys of the fixture lexicon in the order its list must have.
const QStringList fixtureKeys{"00025", "02316", "02889", "03779"};

// Builds a cache file's content: work version, cache format, stream version as text, then the
// keys. A streamVersion of 0 stands for the stream's own default. The result is also compared byte
// for byte with what entries() writes, so field order and types must match the real format.
QByteArray cacheBytes(const QString& version, const QString& format, int streamVersion,
                      const QStringList& keys) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << version << format << QString::number(streamVersion == 0 ? out.version() : streamVersion)
        << keys;
    return bytes;
}

} // namespace

class TestLexiconCache : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Slots run in the order declared. This test accepts no file but LmTestLex in the cache
    // folder, so it has to come before everyDistinctKeyIsListed(), which can leave caches of other
    // works there.
    void cacheStates_data();
    void cacheStates();
    void unsafeNameHasNoCache();
    void cloneCopiesList();
    void everyDistinctKeyIsListed_data();
    void everyDistinctKeyIsListed();

private:
    // The cast is unchecked, so the name must belong to a lexicon. An unknown name that yields
    // null stays null, which initTestCase() relies on.
    CSwordLexiconModuleInfo* lexicon(const char* name) {
        return static_cast<CSwordLexiconModuleInfo*>(m_backend->findModuleByName(name));
    }
    // Declared before the backend so that it is destroyed after it; the folder stays in place as
    // long as the backend lives.
    QTemporaryDir m_lib;
    std::unique_ptr<CSwordBackend> m_backend;
};

void TestLexiconCache::initTestCase() {
    QVERIFY(testkit::initDirectories());
    // The fixture lexicon once more under a name no file may carry.
    QDir(m_lib.path()).mkpath("mods.d");
    QVERIFY(QFile::link(testkit::fixtureLibrary() + "/modules", m_lib.path() + "/modules"));
    QFile conf(m_lib.path() + "/mods.d/hidden.conf");
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("[.LmHiddenLex]\nDataPath=./modules/lexdict/rawld4/lmtestlex/dict\nModDrv=RawLD4\n"
               "SourceType=TEI\nEncoding=UTF-8\n");
    // Closing flushes the config to disk before the backend looks for works.
    conf.close();
    testkit::useLibraries({testkit::fixtureLibrary(), m_lib.path(), testkit::systemLibrary()});
    m_backend.reset(new CSwordBackend());
    m_backend->initModules(CSwordBackend::OtherChange);
    QVERIFY(lexicon("LmTestLex"));
    QVERIFY(lexicon(".LmHiddenLex"));
}

// What is in the cache file before entries() runs, and whether the list
// then comes from the file or from the work.
void TestLexiconCache::cacheStates_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("rewritten");

    // Neither key occurs in the fixture, so seeing them proves the list came from the file.
    const QStringList planted{"Planted", "Keys"};
    QTest::newRow("no file") << QByteArray() << fixtureKeys << true;
    QTest::newRow("valid cache is read") << cacheBytes("1.0", "3", 0, planted) << planted << false;
    QTest::newRow("stale work version") << cacheBytes("0.9", "3", 0, planted) << fixtureKeys << true;
    QTest::newRow("old cache format") << cacheBytes("1.0", "2", 0, planted) << fixtureKeys << true;
    QTest::newRow("other stream version") << cacheBytes("1.0", "3", 12, planted) << fixtureKeys << true;
    const QByteArray valid = cacheBytes("1.0", "3", 0, QStringList{"Alpha", "Beta", "Gamma", "Delta"});
    // "Delta" takes 14 bytes, a 4-byte length and 10 bytes of UTF-16. Cutting 7 ends the file
    // inside it, and the three keys still whole must not be used as a short list.
    QTest::newRow("cut short in the list") << valid.left(valid.size() - 7) << fixtureKeys << true;
    // The version "1.0" alone takes 4 + 6 = 10 bytes, so 9 bytes end within the first field.
    QTest::newRow("cut short in the header") << valid.left(9) << fixtureKeys << true;
    QTest::newRow("garbage") << QByteArray("\xff\xff\xff\x7f not a stream") << fixtureKeys << true;
    // A damaged count promises far more keys than the file holds.
    QByteArray hugeCount = cacheBytes("1.0", "3", 0, QStringList());
    // An empty list is stored as a 4-byte count of zero. Replacing it with 0x7fffffff promises
    // 2147483647 keys behind a header that is still valid.
    hugeCount.chop(4);
    hugeCount.append("\x7f\xff\xff\xff", 4);
    QTest::newRow("list count beyond the file") << hugeCount << fixtureKeys << true;
}

void TestLexiconCache::cacheStates() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, expected);
    QFETCH(bool, rewritten);

    const QString path = lexicon("LmTestLex")->cacheFilePath();
    QCOMPARE(path, util::directory::getUserCacheDir().absolutePath() + "/LmTestLex");
    // Clears what the previous row left, so that an empty "before" really means no file.
    QFile::remove(path);
    if (!before.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }

    // A fresh wrapper reads the cache once.
    CSwordLexiconModuleInfo work(lexicon("LmTestLex")->module(), m_backend.get());
    QStringList* entries = work.entries();
    QCOMPARE(*entries, expected);
    // The same pointer again shows that the list is kept, not built anew on each call.
    QCOMPARE(work.entries(), entries);

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    // A rejected file must be replaced by a good one, while an accepted file must stay untouched.
    if (rewritten)
        QCOMPARE(after, cacheBytes("1.0", "3", 0, fixtureKeys));
    else
        QCOMPARE(after, before);
    // Nothing but the cache itself is left in the folder.
    QCOMPARE(util::directory::getUserCacheDir().entryList(QDir::Files | QDir::Hidden),
             QStringList{"LmTestLex"});
}

void TestLexiconCache::unsafeNameHasNoCache() {
    CSwordLexiconModuleInfo* hidden = lexicon(".LmHiddenLex");
    QVERIFY(hidden->cacheFilePath().isEmpty());
    // Without a cache the list is still read from the work, which shares its data with the fixture
    // lexicon.
    QCOMPARE(*hidden->entries(), fixtureKeys);
    QVERIFY(!QFile::exists(util::directory::getUserCacheDir().absolutePath() + "/.LmHiddenLex"));
    QVERIFY(hidden->getModuleBaseIndexLocation().isEmpty());
}

void TestLexiconCache::cloneCopiesList() {
    CSwordLexiconModuleInfo* lex = lexicon("LmTestLex");
    QStringList* entries = lex->entries();
    std::unique_ptr<CSwordModuleInfo> copy(lex->clone());
    QCOMPARE(copy->type(), CSwordModuleInfo::Lexicon);
    QStringList* copied = static_cast<CSwordLexiconModuleInfo*>(copy.get())->entries();
    // The clone must own a separate list with equal content, not point at the original's.
    QVERIFY(copied != entries);
    QCOMPARE(*copied, *entries);
}

void TestLexiconCache::everyDistinctKeyIsListed_data() {
    QTest::addColumn<QString>("name");
    // Both hold entries that share a name ("02200", "REVERENCE", "SIN").
    QTest::newRow("StrongsHebrew") << "StrongsHebrew";
    QTest::newRow("Nave") << "Nave";
}

void TestLexiconCache::everyDistinctKeyIsListed() {
    QFETCH(QString, name);
    CSwordLexiconModuleInfo* lex = lexicon(name.toUtf8().constData());
    QVERIFY(lex);
    // The library's own entry table, read entry by entry.
    const auto* ld = dynamic_cast<const sword::SWLD*>(lex->module());
    QVERIFY(ld);
    QStringList distinct;
    QSet<QString> seen;
    for (long n = 0; n < ld->getEntryCount(); ++n) {
        char* text = ld->getKeyForEntry(n);
        const QString key = QString::fromUtf8(text);
        std::free(text); // the library allocates it with malloc
        // Keys are listed at first appearance, and blank ones are skipped until a real key has
        // been listed. Entries "", "A", "A", "B" give "A", "B", whereas "A", "" gives both.
        if (!seen.contains(key) && !(distinct.isEmpty() && key.trimmed().isEmpty()))
            distinct << key;
        seen.insert(key);
    }
    // Guards against a pass on two empty or nearly empty lists.
    QVERIFY(distinct.size() > 5000);
    // With the cache gone, the new wrapper has to build its list from the work.
    QFile::remove(lex->cacheFilePath());
    CSwordLexiconModuleInfo fresh(lex->module(), m_backend.get());
    QCOMPARE(*fresh.entries(), distinct);
}

QTEST_GUILESS_MAIN(TestLexiconCache)
#include "tst_lexiconcache.moc"
