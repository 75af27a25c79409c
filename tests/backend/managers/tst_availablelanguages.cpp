/*
 * Checks which languages are reported for the installed works, and that the answer follows a
 * change of library. The slots share one backend and the language manager taken from CPointers,
 * and they depend on running in the order declared: the fixture library is loaded first, its
 * number of works is recorded, and the next slot compares a changed library with that number. The
 * changed libraries are built in a temporary folder from the fixture's configuration files and a
 * link to its data.
 */
#include "backend/managers/clanguagemgr.h"
#include "backend/managers/cswordbackend.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"
#include "util/directory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/// A library that shares the fixture works' data, with the language of
/// LmTestBible and LmTestComm replaced.
QString makeLibrary(const QString& root, const QString& bibleLang, const QString& commLang) {
    // Creates root as well, which the link below needs as its parent folder.
    QDir().mkpath(root + "/mods.d");
    QFile::link(testkit::fixtureLibrary() + "/modules", root + "/modules");
    const QDir confs(testkit::fixtureLibrary() + "/mods.d");
    for (const QString& name : confs.entryList({"*.conf"}, QDir::Files)) {
        QString text = testkit::readFile(confs.filePath(name));
        if (name == "lmtestbible.conf")
            text.replace("\nLang=en\n", "\nLang=" + bibleLang + "\n");
        if (name == "lmtestcomm.conf")
            text.replace("\nLang=en\n", "\nLang=" + commLang + "\n");
        QFile out(root + "/mods.d/" + name);
        // An empty result tells the calling test that the library could not be built.
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        out.write(text.toUtf8());
    }
    return root;
}

QStringList codes(const CLanguageMgr::LangMap* map) {
    QStringList list = map->keys();
    list.sort();
    return list;
}

} // namespace

class TestAvailableLanguages : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    CSwordBackend* m_backend = nullptr;
    CLanguageMgr* m_languages = nullptr;
    int m_workCount = 0;

private slots:
    void initTestCase() {
        QVERIFY(testkit::initDirectories());
        testkit::useLibraries({testkit::fixtureLibrary()});
        m_backend = new CSwordBackend();
        CPointers::setBackend(m_backend);
        m_backend->initModules(CSwordBackend::OtherChange);
        m_languages = CPointers::languageMgr();
    }

    void languagesOfTheWorks() {
        m_workCount = m_backend->moduleList().size();
        QVERIFY(m_workCount >= 4);
        const CLanguageMgr::LangMap* map = m_languages->availableLanguages();
        QCOMPARE(codes(map), QStringList{"en"});
        QCOMPARE(map->value("en"), m_languages->languageForAbbrev("en"));
    }

    void rightAfterReloadWithSameNumberOfWorks() {
        const QString lib = makeLibrary(m_tmp.path() + "/german", "de", "en");
        QVERIFY(!lib.isEmpty());
        testkit::useLibraries({lib});
        m_backend->reloadModules(CSwordBackend::PathChanged);
        // With the number of works unchanged, a language map renewed only when that number changes
        // would still hold just "en".
        QCOMPARE(m_backend->moduleList().size(), m_workCount);
        const CLanguageMgr::LangMap* map = m_languages->availableLanguages();
        QCOMPARE(codes(map), QStringList({"de", "en"}));
        QCOMPARE(map->value("de")->name(), QStringLiteral("German"));
    }

    void unknownCodeSharedByTwoWorks() {
        const QString lib = makeLibrary(m_tmp.path() + "/unknown", "qx", "qx");
        QVERIFY(!lib.isEmpty());
        testkit::useLibraries({lib});
        m_backend->reloadModules(CSwordBackend::PathChanged);
        const CLanguageMgr::LangMap* map = m_languages->availableLanguages();
        // Only two works were changed, so the others still give "en", and both changed ones share
        // the single key "qx".
        QCOMPARE(codes(map), QStringList({"en", "qx"}));
        // Compares pointers: the map must hold the manager's own record, not a second one with the
        // same code.
        QCOMPARE(map->value("qx"), m_languages->languageForAbbrev("qx"));
        QCOMPARE(map->value("qx")->name(), QStringLiteral("qx"));
    }

    void cleanupTestCase() { CPointers::deleteBackend(); }
};

QTEST_GUILESS_MAIN(TestAvailableLanguages)
#include "tst_availablelanguages.moc"
