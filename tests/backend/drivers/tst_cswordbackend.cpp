// Loading the installed works: wrappers by type, configuration entries,
// reloads, lookups, options and the removal of stale indices.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <swfilter.h>
#include <swmodule.h>

#include <typeinfo>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/drivers/cswordbookmoduleinfo.h"
#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/keys/cswordldkey.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "testkit/testkit.h"
#include "util/directory.h"

// QtTest stores table columns and fetched values by metatype, so these enumerations have to be
// declared before they can be used as columns.
Q_DECLARE_METATYPE(CSwordModuleInfo::ModuleType)
Q_DECLARE_METATYPE(CSwordModuleInfo::TextDirection)

namespace {

/// A library of hand-written configurations over the fixture data, for
/// entries no installed work has.
class CraftedLibrary {
public:
    // Links the fixture data instead of copying it, so that the relative data paths of the crafted
    // configurations resolve inside this folder.
    CraftedLibrary() {
        QDir(m_dir.path()).mkpath("mods.d");
        QFile::link(testkit::fixtureLibrary() + "/modules", m_dir.path() + "/modules");
        // The same Bible data behind folders whose names are one letter long.
        QDir(m_dir.path()).mkpath("a/b");
        // With this link the folder a/b/z/lmtestbible holds the same files as
        // modules/texts/ztext/lmtestbible.
        QFile::link(testkit::fixtureLibrary() + "/modules/texts/ztext", m_dir.path() + "/a/b/z");
    }
    // Writes one work to a configuration file of its own. The function has to return void, since
    // QVERIFY leaves it with a bare return. The file is closed when it goes out of scope, so it is
    // complete before a backend is loaded.
    void add(const QString& name, const QString& driverAndPath, const QString& extra) {
        QFile f(m_dir.path() + "/mods.d/" + name.toLower() + ".conf");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The three values go in with one call to arg(), so a percent sign inside a value is not
        // taken for a placeholder.
        f.write(QString("[%1]\n%2\nEncoding=UTF-8\n%3\n").arg(name, driverAndPath, extra).toUtf8());
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The last entry has no line break because add() appends one. The data path must stay a line of
// its own that ends in a break: configEntries cuts out exactly that line when a row brings another
// path.
const QString bibleData = "DataPath=./modules/texts/ztext/lmtestbible/\nModDrv=zText\nSourceType=OSIS\n"
                          "CompressType=ZIP\nBlockType=BOOK";
const QString commData = "DataPath=./modules/comments/zcom/lmtestcomm/\nModDrv=zCom\nSourceType=OSIS\n"
                         "CompressType=ZIP\nBlockType=BOOK";
const QString lexData = "DataPath=./modules/lexdict/rawld4/lmtestlex/dict\nModDrv=RawLD4\nSourceType=TEI";

} // namespace

class TestCSwordBackend : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void works_data();
    void works();
    void configEntries_data();
    void configEntries();
    void newerLibraryRequired();
    void renderFilters_data();
    void renderFilters();
    void reloadPerReason_data();
    void reloadPerReason();
    void reloadFollowsFolders();
    void homeFolderAsDataPathIsReadOnce();
    void lookupsAndTaking();
    void options();
    void booknameLanguage();
    void folders();
    void safeNames_data();
    void safeNames();
    void hiddenToleratesEditedSetting();
    void deleteOrphanedIndices();
    void brokenWorksLoadAndRead();
    void changedDataIsCheckedAgain_data();
    void changedDataIsCheckedAgain();

private:
    CSwordBackend* loadBackend(const QStringList& libraries);
    std::unique_ptr<CSwordBackend> m_backend;
};

// Puts a freshly loaded backend in place of the current one. The libraries have to be chosen
// first, since the new backend reads them. Works fetched from the former backend must not be used
// after this call.
CSwordBackend* TestCSwordBackend::loadBackend(const QStringList& libraries) {
    testkit::useLibraries(libraries);
    m_backend.reset(new CSwordBackend());
    m_backend->initModules(CSwordBackend::OtherChange);
    return m_backend.get();
}

void TestCSwordBackend::initTestCase() {
    QVERIFY(testkit::initDirectories());
    // QSignalSpy keeps signal arguments as variants, so the type of the reason has to be
    // registered before a spy records it.
    qRegisterMetaType<CSwordBackend::SetupChangedReason>();
}

// A null description means that the exact text is not compared; the test then asks just for one
// that isn't empty.
void TestCSwordBackend::works_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<CSwordModuleInfo::ModuleType>("type");
    QTest::addColumn<CSwordModuleInfo::Category>("category");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("footnotes");
    QTest::addColumn<QString>("sourceType");

    QTest::newRow("fixture Bible") << "LmTestBible" << CSwordModuleInfo::Bible << CSwordModuleInfo::Bibles
                                   << "en" << "1.0" << "Lumora Test Bible" << true << "OSIS";
    QTest::newRow("fixture commentary") << "LmTestComm" << CSwordModuleInfo::Commentary
                                        << CSwordModuleInfo::Commentaries << "en" << "1.0"
                                        << "Lumora Test Commentary" << true << "OSIS";
    QTest::newRow("fixture lexicon") << "LmTestLex" << CSwordModuleInfo::Lexicon << CSwordModuleInfo::Lexicons
                                     << "en" << "1.0" << "Lumora Test Greek Lexicon" << false << "TEI";
    QTest::newRow("fixture book") << "LmTestBook" << CSwordModuleInfo::GenericBook << CSwordModuleInfo::Books
                                  << "en" << "1.0" << "Lumora Test Book" << false << "OSIS";
    QTest::newRow("KJV") << "engKJV2006eb" << CSwordModuleInfo::Bible << CSwordModuleInfo::Bibles << "en"
                         << "14.3" << QString() << true << "OSIS";
    QTest::newRow("WEB") << "engWEB2015eb" << CSwordModuleInfo::Bible << CSwordModuleInfo::Bibles << "en"
                         << "426.0" << QString() << true << "OSIS";
    QTest::newRow("MHCC, lying driver") << "MHCC" << CSwordModuleInfo::Commentary
                                        << CSwordModuleInfo::Commentaries << "en" << "2.0" << QString() << false << "OSIS";
    QTest::newRow("StrongsGreek") << "StrongsGreek" << CSwordModuleInfo::Lexicon << CSwordModuleInfo::Lexicons
                                  << "en" << "3.0" << QString() << false << "TEI";
    QTest::newRow("StrongsHebrew") << "StrongsHebrew" << CSwordModuleInfo::Lexicon
                                   << CSwordModuleInfo::Lexicons << "en" << "3.0" << QString() << false << "Unknown";
    QTest::newRow("Nave") << "Nave" << CSwordModuleInfo::Lexicon << CSwordModuleInfo::Lexicons << "en"
                          << "3.0" << QString() << false << "TEI";
}

void TestCSwordBackend::works() {
    QFETCH(QString, name);
    QFETCH(CSwordModuleInfo::ModuleType, type);
    QFETCH(CSwordModuleInfo::Category, category);
    QFETCH(QString, language);
    QFETCH(QString, version);
    QFETCH(QString, description);
    QFETCH(bool, footnotes);
    QFETCH(QString, sourceType);

    // Rows share the loaded backend, because loading both libraries for each row would be slow.
    // Ten is the number of rows in the table; a backend with fewer works was left by a test that
    // needed less, or is incomplete.
    if (!m_backend || m_backend->moduleList().size() < 10)
        loadBackend({testkit::fixtureLibrary(), testkit::systemLibrary()});
    CSwordModuleInfo* work = m_backend->findModuleByName(name);
    QVERIFY2(work, qPrintable(name));
    QCOMPARE(work->type(), type);
    QCOMPARE(work->category(), category);
    QCOMPARE(work->language()->abbrev(), language);
    QCOMPARE(work->textDirection(), CSwordModuleInfo::LeftToRight);
    QCOMPARE(work->config(CSwordModuleInfo::Version), version);
    QVERIFY(work->hasVersion());
    QCOMPARE(work->has(CSwordModuleInfo::footnotes), footnotes);
    QCOMPARE(work->config(CSwordModuleInfo::SourceType), sourceType);
    // The path has to end in a slash and have its "." steps removed, so that a file name can be
    // appended to it directly.
    QVERIFY(work->config(CSwordModuleInfo::AbsoluteDataPath).endsWith('/'));
    QVERIFY(!work->config(CSwordModuleInfo::AbsoluteDataPath).contains("/./"));
    if (!description.isEmpty())
        QCOMPARE(work->config(CSwordModuleInfo::Description), description);
    QVERIFY(!work->config(CSwordModuleInfo::Description).isEmpty());
    // Looks the work up again by its description and by its SWORD module. Both ways must lead to
    // the same object, which needs descriptions that no two works share.
    QCOMPARE(m_backend->findModuleByDescription(work->config(CSwordModuleInfo::Description)), work);
    QCOMPARE(m_backend->findSwordModuleByPointer(work->module()), work);
}

// A conf that starts with "DataPath=" replaces the path of the Bible data, and other text is added
// to it. %LIB% stands for the temporary folder, whose path isn't known when the table is built. A
// category of -1 means that the category is not compared.
void TestCSwordBackend::configEntries_data() {
    QTest::addColumn<QString>("conf");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("category");

    const QString lex = lexData;
    // Both "." steps have to go and a slash has to be added, although the configured path ends
    // without one.
    QTest::newRow("absolute path collapsed, slash added")
        << "DataPath=./modules/./texts/ztext/./lmtestbible" << int(CSwordModuleInfo::AbsoluteDataPath)
        << "%LIB%/modules/texts/ztext/lmtestbible/" << -1;
    // Removing the "." steps must not swallow the neighbouring folders a, b and z, whose names are
    // just as short as a dot.
    QTest::newRow("one-letter folders kept") << "DataPath=./a/./b/z/lmtestbible/"
                                             << int(CSwordModuleInfo::AbsoluteDataPath)
                                             << "%LIB%/a/b/z/lmtestbible/" << -1;
    // Without an entry, config() answers with a default: 1.0 for the version, 0.0 for the minimum
    // version and 1 for the display level.
    QTest::newRow("no version") << "" << int(CSwordModuleInfo::Version) << "1.0" << -1;
    QTest::newRow("no minimum version") << "" << int(CSwordModuleInfo::MinimumVersion) << "0.0" << -1;
    QTest::newRow("no display level") << "" << int(CSwordModuleInfo::DisplayLevel) << "1" << -1;
    QTest::newRow("glossary of a Bible is null") << "GlossaryFrom=de" << int(CSwordModuleInfo::GlossaryFrom)
                                                 << QString() << -1;
    // The doubled backslash is one backslash in the file, so the entry holds an RTF paragraph mark
    // between the two words.
    QTest::newRow("RTF formatted About") << "About=One\\parTwo" << int(CSwordModuleInfo::About)
                                         << "One<p/>\nTwo" << -1;
    // The feature alone makes the work a glossary, even over Bible data. The glossary's target
    // language stays null because no entry names it.
    QTest::newRow("Feature Glossary") << "Feature=Glossary" << int(CSwordModuleInfo::GlossaryTo)
                                      << QString() << int(CSwordModuleInfo::Glossary);
    QTest::newRow("Maps") << "Category=Maps" << int(CSwordModuleInfo::Version) << "1.0"
                          << int(CSwordModuleInfo::Images);
    QTest::newRow("cult") << "Category=Cults / Unorthodox / Questionable Material"
                          << int(CSwordModuleInfo::Version) << "1.0" << int(CSwordModuleInfo::Cult);
}

void TestCSwordBackend::configEntries() {
    QFETCH(QString, conf);
    QFETCH(int, entry);
    QFETCH(QString, expected);
    QFETCH(int, category);

    CraftedLibrary lib;
    QString data = bibleData;
    // The replacement arrives as extra text at the end of the section, so the original line is
    // removed with its line break; otherwise the section would have two data paths.
    if (conf.startsWith("DataPath="))
        data.remove(QRegularExpression("DataPath=[^\n]*\n"));
    lib.add("LmCrafted", data, conf);
    expected.replace("%LIB%", lib.path());
    loadBackend({lib.path()});
    CSwordModuleInfo* work = m_backend->findModuleByName("LmCrafted");
    QVERIFY(work);
    QCOMPARE(work->config(CSwordModuleInfo::ConfigEntry(entry)), expected);
    // No row brings a version entry, so hasVersion() must be false even where config() answers
    // 1.0.
    QCOMPARE(work->hasVersion(), conf.startsWith("Version="));
    if (category >= 0)
        QCOMPARE(int(work->category()), category);
}

// Entries that depend on the kind of work, in one library.
void TestCSwordBackend::newerLibraryRequired() {
    CraftedLibrary lib;
    // The first two works ask for the same minimum version, and the difference is the Version
    // entry. With it the work is left out; without it the work is listed.
    lib.add("LmNewer", bibleData, "Version=1.0\nMinimumVersion=9.9");
    lib.add("LmNewerNoVersion", bibleData, "MinimumVersion=9.9");
    lib.add("LmRtoL", bibleData, "Direction=RtoL");
    lib.add("LmDevotion", lexData, "Category=Daily Devotional");
    lib.add("LmMapsComm", commData, "Category=Maps");
    lib.add("LmGlossary", lexData, "Category=Glossaries\nLang=en\nGlossaryFrom=de\nGlossaryTo=en");
    lib.add("LmThMLNotes", bibleData, "GlobalOptionFilter=ThMLFootnotes");
    lib.add("LmLexPath", lexData, "");
    loadBackend({lib.path()});

    QVERIFY(!m_backend->findModuleByName("LmNewer"));
    QVERIFY(m_backend->findModuleByName("LmNewerNoVersion"));
    QCOMPARE(m_backend->findModuleByName("LmRtoL")->textDirection(), CSwordModuleInfo::RightToLeft);
    QCOMPARE(m_backend->findModuleByName("LmDevotion")->category(), CSwordModuleInfo::DailyDevotional);
    QCOMPARE(m_backend->findModuleByName("LmMapsComm")->category(), CSwordModuleInfo::Images);
    CSwordModuleInfo* glossary = m_backend->findModuleByName("LmGlossary");
    QCOMPARE(glossary->category(), CSwordModuleInfo::Glossary);
    // The language of a glossary is the one it translates from, so GlossaryFrom=de wins over
    // Lang=en.
    QCOMPARE(glossary->language()->abbrev(), QString("de"));
    QCOMPARE(glossary->config(CSwordModuleInfo::GlossaryTo), QString("en"));
    CSwordModuleInfo* thml = m_backend->findModuleByName("LmThMLNotes");
    // A footnote filter for ThML counts as footnotes although the work's source type is OSIS. No
    // filter is given for Strong's numbers, so that feature stays off.
    QVERIFY(thml->has(CSwordModuleInfo::footnotes));
    QVERIFY(!thml->has(CSwordModuleInfo::strongNumbers));
    // For a lexicon the configured path ends in the file name "dict", which has to be dropped to
    // get the folder. The path of a Bible is a folder already and stays as it is.
    QCOMPARE(m_backend->findModuleByName("LmLexPath")->config(CSwordModuleInfo::DataPath),
             QString("./modules/lexdict/rawld4/lmtestlex/"));
    QCOMPARE(m_backend->findModuleByName("LmRtoL")->config(CSwordModuleInfo::DataPath),
             QString("./modules/texts/ztext/lmtestbible/"));
    // The library keeps the left-out work; we never list it.
    QVERIFY(m_backend->getModule("LmNewer"));
}

// An empty filter means that the work must have no render filter. Without a source type the driver
// decides: RawCom and RawLD get the plain text filter, RawLD4 gets none. The source type is
// matched by case, so "osis" isn't recognised.
void TestCSwordBackend::renderFilters_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("filter");
    const QString rawCom = "DataPath=./modules/comments/zcom/lmtestcomm/\nModDrv=RawCom";
    const QString rawLD = "DataPath=./modules/lexdict/rawld4/lmtestlex/dict\nModDrv=RawLD";
    const QString rawLD4 = "DataPath=./modules/lexdict/rawld4/lmtestlex/dict\nModDrv=RawLD4";
    QTest::newRow("OSIS over RawCom") << rawCom << "SourceType=OSIS" << "Filters::LM_OSISHTML";
    QTest::newRow("ThML") << rawLD4 << "SourceType=ThML" << "Filters::LM_ThMLHTML";
    QTest::newRow("TEI") << rawLD4 << "SourceType=TEI" << "Filters::LM_TEIHTML";
    QTest::newRow("GBF") << rawLD4 << "SourceType=GBF" << "Filters::LM_GBFHTML";
    QTest::newRow("PLAIN") << rawLD4 << "SourceType=PLAIN" << "Filters::LM_PLAINHTML";
    QTest::newRow("none over RawLD") << rawLD << "" << "Filters::LM_PLAINHTML";
    QTest::newRow("none over RawCom") << rawCom << "" << "Filters::LM_PLAINHTML";
    QTest::newRow("lower-case osis") << rawLD4 << "SourceType=osis" << "";
    QTest::newRow("none over RawLD4") << rawLD4 << "" << "";
}

void TestCSwordBackend::renderFilters() {
    QFETCH(QString, data);
    QFETCH(QString, source);
    QFETCH(QString, filter);
    CraftedLibrary lib;
    lib.add("LmFiltered", data, source);
    loadBackend({lib.path()});
    CSwordModuleInfo* work = m_backend->findModuleByName("LmFiltered");
    QVERIFY(work);
    QStringList names;
    // The filter is dereferenced so that typeid gives its real class and not the base class of the
    // pointer.
    for (sword::SWFilter* f : work->module()->getRenderFilters())
        names << QString::fromLatin1(typeid(*f).name());
    if (filter.isEmpty()) {
        QVERIFY(names.isEmpty());
    } else {
        QCOMPARE(names.size(), 1);
        // The text of a type name depends on the compiler, so it is searched and not compared.
        // mid(9) cuts off the nine characters of "Filters::", which leaves for example
        // "LM_OSISHTML".
        QVERIFY2(names.first().contains(filter.mid(9)), qPrintable(names.first()));
    }
}

void TestCSwordBackend::reloadPerReason_data() {
    QTest::addColumn<int>("reason");
    QTest::newRow("added") << int(CSwordBackend::AddedModules);
    QTest::newRow("removed") << int(CSwordBackend::RemovedModules);
    QTest::newRow("path changed") << int(CSwordBackend::PathChanged);
    QTest::newRow("other") << int(CSwordBackend::OtherChange);
}

void TestCSwordBackend::reloadPerReason() {
    QFETCH(int, reason);
    loadBackend({testkit::fixtureLibrary(), testkit::systemLibrary()});
    // Names are kept instead of pointers, because the works are looked up anew after the reload.
    QStringList names;
    for (CSwordModuleInfo* work : m_backend->moduleList())
        names << work->name();
    // Makes sure that both libraries were found; with a short list the checks below would prove
    // little.
    QVERIFY(names.size() >= 10);

    // The spies are created after the first load, so they count just what the reload emits.
    QSignalSpy spy(m_backend.get(), &CSwordBackend::sigSwordSetupChanged);
    QSignalSpy rows(m_backend->model(), &QAbstractItemModel::rowsInserted);
    m_backend->reloadModules(CSwordBackend::SetupChangedReason(reason));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<CSwordBackend::SetupChangedReason>(),
             CSwordBackend::SetupChangedReason(reason));
    // The model reports each work with an insertion of its own, so there are as many signals as
    // works.
    QCOMPARE(rows.count(), names.size());
    for (const QString& name : names)
        QVERIFY2(m_backend->findModuleByName(name), qPrintable(name));
    QCOMPARE(m_backend->moduleList().size(), names.size());
}

void TestCSwordBackend::reloadFollowsFolders() {
    loadBackend({testkit::fixtureLibrary()});
    QVERIFY(!m_backend->findModuleByName("engKJV2006eb"));
    // The backend stays the same while the configured libraries change; the reload has to read the
    // folders again to find the added one.
    testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
    m_backend->reloadModules(CSwordBackend::PathChanged);
    QVERIFY(m_backend->findModuleByName("engKJV2006eb"));
    QVERIFY(m_backend->findModuleByName("LmTestBible"));

    // A private instance stays on its own folder.
    CSwordBackend source(testkit::fixtureLibrary(), false);
    // This instance is given its folder directly. The system library is configured at this point,
    // yet neither loading nor reloading may bring in its works.
    source.initModules(CSwordBackend::OtherChange);
    QVERIFY(source.findModuleByName("LmTestBible"));
    QVERIFY(!source.findModuleByName("engKJV2006eb"));
    // The model of the private instance has no parent, while the main backend is the parent of its
    // own model.
    QVERIFY(!source.model()->parent());
    source.reloadModules(CSwordBackend::OtherChange);
    QVERIFY(source.findModuleByName("LmTestBible"));
    QVERIFY(!source.findModuleByName("engKJV2006eb"));
    QCOMPARE(m_backend->model()->parent(), m_backend.get());
}

// SWORD's own tools write a sword.conf whose data path is ~/.sword itself,
// the folder the library also adds to every configuration.
void TestCSwordBackend::homeFolderAsDataPathIsReadOnce() {
    const QString home = testkit::homeDir() + "/dataPathHome";
    const QString sword = home + "/.sword";
    QVERIFY(QDir().mkpath(sword + "/mods.d"));
    QFile conf(sword + "/mods.d/lmhome.conf");
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The data path is absolute and leads to the fixture Bible, so the home folder needs no data
    // files.
    conf.write(QString("[LmHomeBible]\nDataPath=%1/modules/texts/ztext/lmtestbible/\nModDrv=zText\n"
                       "SourceType=OSIS\nEncoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\n")
                   .arg(testkit::fixtureLibrary())
                   .toUtf8());
    conf.close();
    // QFile::link doesn't replace an existing file, so a link left from before has to go first.
    QFile::remove(home + "/link");
    QVERIFY(QFile::link(sword, home + "/link"));
    // Four spellings of one folder: with a slash at the end, with a "." step, by way of the parent
    // folder and through a link. Comparing them as plain text would take them for different
    // folders.
    for (const QString& dataPath : {sword + "/", sword + "/./", home + "/../dataPathHome/.sword", home + "/link"}) {
        QFile main(sword + "/sword.conf");
        QVERIFY(main.open(QIODevice::WriteOnly | QIODevice::Truncate));
        main.write("[Install]\nDataPath=" + QFile::encodeName(dataPath) + "\n");
        main.close();
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        CSwordBackend backend;
        backend.initModules(CSwordBackend::OtherChange);
        // Loading and reloading both have to keep the folder from being read twice, so the list is
        // examined after both.
        backend.reloadModules(CSwordBackend::PathChanged);
        // HOME is put back before the comparison, because a failing QCOMPARE leaves the function
        // at once and later tests would run with the wrong home.
        qputenv("HOME", oldHome);
        QStringList names;
        for (CSwordModuleInfo* work : backend.moduleList())
            names << work->name();
        // The whole list is compared, so a work listed twice fails as well as a missing one.
        QCOMPARE(names, QStringList{"LmHomeBible"});
    }
}

void TestCSwordBackend::lookupsAndTaking() {
    loadBackend({testkit::fixtureLibrary(), testkit::systemLibrary()});
    // Names are matched exactly: neither another case nor the common abbreviation of the installed
    // engKJV2006eb finds a work.
    QVERIFY(!m_backend->findModuleByName("lmtestbible"));
    QVERIFY(!m_backend->findModuleByName("KJV"));
    QVERIFY(!m_backend->findModuleByDescription("no such work"));
    QVERIFY(!m_backend->findSwordModuleByPointer(nullptr));

    // The result follows the order of the request, and unknown names are skipped without leaving a
    // null in the list.
    const QList<CSwordModuleInfo*> list = m_backend->getPointerList({"LmTestLex", "nothing", "LmTestBible"});
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0)->name(), QString("LmTestLex"));
    QCOMPARE(list.at(1)->name(), QString("LmTestBible"));

    QSignalSpy spy(m_backend.get(), &CSwordBackend::sigSwordSetupChanged);
    // When no name matches, nothing changes, so no signal may be sent.
    QVERIFY(m_backend->takeModulesFromList({"nothing", "nor this"}).isEmpty());
    QCOMPARE(spy.count(), 0);

    const int before = m_backend->moduleList().size();
    QList<CSwordModuleInfo*> taken = m_backend->takeModulesFromList({"LmTestBook", "LmTestComm"});
    QCOMPARE(taken.size(), 2);
    // Taking two works sends one signal for the whole call.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<CSwordBackend::SetupChangedReason>(), CSwordBackend::RemovedModules);
    QCOMPARE(m_backend->moduleList().size(), before - 2);
    QVERIFY(!m_backend->findModuleByName("LmTestBook"));
    // The taken works belong to the caller and still read.
    QCOMPARE(taken.at(0)->name(), QString("LmTestBook"));
    // The backend no longer lists these works, so the test has to delete them itself.
    qDeleteAll(taken);
}

void TestCSwordBackend::options() {
    loadBackend({testkit::fixtureLibrary()});
    struct Case {
        CSwordModuleInfo::FilterTypes type;
        int value;
        const char* option;
        const char* text;
    };
    // An on/off option takes any value but 0 as on, which the 7 for footnotes shows. The textual
    // variants have three states: 0 gives the primary reading, 1 the secondary and 5 all readings.
    const Case cases[] = {
        {CSwordModuleInfo::textualVariants, 5, "Textual Variants", "All Readings"},
        {CSwordModuleInfo::textualVariants, 1, "Textual Variants", "Secondary Reading"},
        {CSwordModuleInfo::textualVariants, 0, "Textual Variants", "Primary Reading"},
        {CSwordModuleInfo::footnotes, 7, "Footnotes", "On"},
        {CSwordModuleInfo::footnotes, 0, "Footnotes", "Off"},
        {CSwordModuleInfo::strongNumbers, 1, "Strong's Numbers", "On"},
        {CSwordModuleInfo::redLetterWords, 1, "Words of Christ in Red", "On"},
    };
    for (const Case& c : cases) {
        m_backend->setOption(c.type, c.value);
        // The state is read back from the library under its own option name, so this also checks
        // which library option a filter type is mapped to.
        QCOMPARE(QString(m_backend->getGlobalOption(c.option)), QString(c.text));
    }

    CSwordBackend::FilterOptions o;
    o.scriptureReferences = 1;
    // The loop above left red letters on, so reading "Off" below shows that a zero is passed on
    // too.
    o.redLetterWords = 0;
    o.textualVariants = 1;
    m_backend->setFilterOptions(o);
    QCOMPARE(QString(m_backend->getGlobalOption("Cross-references")), QString("On"));
    QCOMPARE(QString(m_backend->getGlobalOption("Words of Christ in Red")), QString("Off"));
    QCOMPARE(QString(m_backend->getGlobalOption("Textual Variants")), QString("Secondary Reading"));

    // No option has the number 12, and the lookup has to answer with an empty name.
    QCOMPARE(CSwordBackend::optionName(CSwordModuleInfo::FilterTypes(12)), QString());
    // The configuration name is the part that filter entries carry after their markup, as in
    // ThMLStrongs.
    QCOMPARE(CSwordBackend::configOptionName(CSwordModuleInfo::strongNumbers), QString("Strongs"));
    QCOMPARE(CSwordBackend::translatedOptionName(CSwordModuleInfo::hebrewCantillation),
             QString("Hebrew cantillation marks"));
}

void TestCSwordBackend::booknameLanguage() {
    loadBackend({testkit::fixtureLibrary()});
    const QString current = m_backend->booknameLanguage();
    // An empty language is a question and not a change: the current language comes back.
    QCOMPARE(m_backend->booknameLanguage(QString()), current);
    auto* bible = static_cast<CSwordBibleModuleInfo*>(m_backend->findModuleByName("LmTestBible"));
    QCOMPARE(bible->books()->first(), QString("Genesis"));

    QCOMPARE(m_backend->booknameLanguage("de"), QString("de"));
    // The list was already read in English, so it has to be made anew after the change of
    // language.
    QCOMPARE(bible->books()->first(), QString("1. Mose"));
    // The module's own key must have changed its locale too, not just the list of books.
    QCOMPARE(QString(bible->module()->getKey()->getLocale()), QString("de"));
    // Returns to English book names; the regional code has to give them as well.
    m_backend->booknameLanguage("en_US");
    QCOMPARE(bible->books()->first(), QString("Genesis"));
}

void TestCSwordBackend::folders() {
    loadBackend({testkit::fixtureLibrary(), testkit::systemLibrary()});
    const QString home = QDir(testkit::homeDir()).absolutePath();
    QCOMPARE(m_backend->getPrivateSwordConfigPath(), home + "/.sword");
    QCOMPARE(m_backend->getPrivateSwordConfigFile(), home + "/.sword/sword.conf");
    QVERIFY(!m_backend->getSharedSwordConfigFiles().isEmpty());
    const QStringList dirs = m_backend->swordDirList();
    // Compared as sets, so the order of the folders is free. The private .sword folder is among
    // them although loadBackend wasn't given it.
    QCOMPARE(QSet<QString>(dirs.begin(), dirs.end()),
             (QSet<QString>{QDir(testkit::fixtureLibrary()).absolutePath(), testkit::systemLibrary(),
                            home + "/.sword"}));
}

// A safe name is not empty, doesn't begin with a dot and holds no slash, backslash or control
// character. Dots further in and letters beyond ASCII are allowed.
void TestCSwordBackend::safeNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "KJV" << true;
    QTest::newRow("inner dot") << "en.KJV" << true;
    QTest::newRow("non-ASCII") << "Tafsír" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("leading dot") << ".hidden" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("climbing") << "../x" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    // Put together from a QChar, because a string literal would end at the NUL and leave just "a".
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << false;
    QTest::newRow("line break") << "a\nb" << false;
    QTest::newRow("escape") << "a\x1b[31mb" << false;
    // The b stands in front of the escape: behind it, the compiler would read it as another
    // hexadecimal digit.
    QTest::newRow("delete") << "ab\x7f" << false;
    // Built from a QChar, since the lone byte 0x85 in a literal would not be valid UTF-8.
    QTest::newRow("C1 control") << QString("a") + QChar(0x85) << false;
}

void TestCSwordBackend::safeNames() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(CSwordModuleInfo::isSafeName(name), safe);
}

void TestCSwordBackend::hiddenToleratesEditedSetting() {
    loadBackend({testkit::fixtureLibrary()});
    CSwordModuleInfo* work = m_backend->findModuleByName("LmTestComm");
    QVERIFY(!work->isHidden());
    // The user wrote the name in twice while the work is shown.
    CLMConfig::set(CLMConfig::hiddenModules, QStringList{"LmTestComm", "Other", "LmTestComm"});
    QSignalSpy spy(work, &CSwordModuleInfo::hiddenChanged);

    // The first call changes the state and returns true, the second finds nothing to do, returns
    // false and sends no signal. The name is in the setting already, so hiding adds no third copy.
    QVERIFY(work->setHidden(true));
    QVERIFY(!work->setHidden(true));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(CLMConfig::get(CLMConfig::hiddenModules).count("LmTestComm"), 2);

    QVERIFY(work->setHidden(false));
    // Showing the work removes both copies of its name and leaves the other entry alone.
    QCOMPARE(CLMConfig::get(CLMConfig::hiddenModules), QStringList{"Other"});
    QVERIFY(work->setHidden(true));
    // With the name gone from the setting, hiding appends it once at the end.
    QCOMPARE(CLMConfig::get(CLMConfig::hiddenModules), (QStringList{"Other", "LmTestComm"}));
    // Hidden, shown and hidden again: three changes, three signals.
    QCOMPARE(spy.count(), 3);

    // After the reload the state can only come from the setting. The work is fetched anew, as the
    // earlier pointer may no longer be valid.
    m_backend->reloadModules(CSwordBackend::OtherChange);
    QVERIFY(m_backend->findModuleByName("LmTestComm")->isHidden());
    // Clears the setting again, so that the work isn't hidden in the tests that follow.
    QVERIFY(m_backend->findModuleByName("LmTestComm")->setHidden(false));
    QVERIFY(!CLMConfig::get(CLMConfig::hiddenModules).contains("LmTestComm"));
}

void TestCSwordBackend::deleteOrphanedIndices() {
    loadBackend({testkit::fixtureLibrary()});
    const QString indices = CSwordModuleInfo::getGlobalBaseIndexLocation();
    QTemporaryDir outside;
    // The file stands for user data behind a link; it has to survive each clean-up below.
    QVERIFY(QDir().mkpath(outside.path() + "/precious"));
    QFile keep(outside.path() + "/precious/file");
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();

    QVERIFY(QDir().mkpath(indices + "/NoSuchWork/standard"));
    QVERIFY(QDir().mkpath(indices + "/LmTestBible/standard")); // outdated: no metadata
    // One link has the name of no installed work, the other the name of an installed one, so both
    // reasons for deleting an index meet a link.
    QVERIFY(QFile::link(outside.path(), indices + "/LinkedAway"));
    QVERIFY(QFile::link(outside.path(), indices + "/LmTestComm"));

    // With the setting off, the folder of a work that isn't installed stays. The outdated index of
    // an installed work is deleted all the same.
    CLMConfig::set(CLMConfig::autoDeleteOrphanedIndices, false);
    m_backend->deleteOrphanedIndices();
    QVERIFY(QDir(indices + "/NoSuchWork").exists());
    QVERIFY(!QDir(indices + "/LmTestBible").exists());

    CLMConfig::set(CLMConfig::autoDeleteOrphanedIndices, true);
    m_backend->deleteOrphanedIndices();
    QVERIFY(!QDir(indices + "/NoSuchWork").exists());
    // Links are neither followed nor removed.
    QVERIFY(QFileInfo(indices + "/LinkedAway").isSymLink());
    QVERIFY(QFileInfo(indices + "/LmTestComm").isSymLink());
    QVERIFY(QFile::exists(outside.path() + "/precious/file"));
    // Removes the links themselves; the folder they lead to keeps its content.
    QFile::remove(indices + "/LinkedAway");
    QFile::remove(indices + "/LmTestComm");

    // The index folder is a link to a disk that is not mounted: the folders
    // beside it are no indices and stay.
    const QString base = util::directory::getUserBaseDir().absolutePath();
    // The real folder has to go before a link can take its name. The target of the link is not
    // created, so the link leads nowhere.
    QVERIFY(QDir(indices).removeRecursively());
    QVERIFY(QFile::link(outside.path() + "/unmounted", indices));
    // The directory cache was filled while the real folder was there, so it has to be read again
    // to take in the link.
    QVERIFY(util::directory::initDirectoryCache());
    m_backend->deleteOrphanedIndices();
    // Both folders lie beside the index folder. A clean-up that worked in the base folder instead
    // would take them for indices of unknown works.
    for (const char* beside : {"sessions", "cache"})
        QVERIFY2(QDir(base + "/" + beside).exists(), beside);
    CSwordModuleInfo* comm = m_backend->findModuleByName("LmTestComm");
    // Building and deleting an index must not fall back to the base folder either: no folder with
    // the name of the work may appear there, and the cache has to stay.
    comm->buildIndex();
    comm->deleteIndex();
    QVERIFY(QDir(base + "/cache").exists());
    QVERIFY(!QDir(base + "/LmTestComm").exists());
    // Takes the link away and has the cache set up again, which creates a real index folder for
    // the tests that follow.
    QVERIFY(QFile::remove(indices));
    QVERIFY(util::directory::initDirectoryCache());
    QVERIFY(QDir(indices).exists());
}

// Works with unsafe names, lying drivers, missing or damaged data and
// looping trees load (or are left out) and read without hanging or crashing.
void TestCSwordBackend::brokenWorksLoadAndRead() {
    // The damaged works are found through an environment variable. Without them the test would
    // have nothing to read, so it stops at the check that follows.
    const QString broken = QString::fromLocal8Bit(qgetenv("LUMORA_BROKEN_FIXTURES"));
    QVERIFY(QDir(broken + "/mods.d").exists());
    loadBackend({broken, testkit::fixtureLibrary()});

    // These works must be refused while loading, before anything can read from them.
    for (const char* gone : {"LmBadDriver", "LmBadLoopParent", "LmBadLoopSibling", "LmBadLoopSelf",
                             "LmBadLinks", "LmBadLexCut", "LmBadClimb"})
        QVERIFY2(!m_backend->findModuleByName(gone), gone);
    // These works are listed in spite of their names or their data. An unsafe or empty name is no
    // reason to leave a work out; it just gets no index.
    for (const char* listed : {"..", "a/b", "", ".LmBadHidden", "LmBadDotPath", "LmBadGone",
                               "LmBadLiar4", "LmBadLexLiar", "LmBadTruncated", "LmBadMissing",
                               "LmBadEndless", "LmBadEndless4", "LmBadLexLiarOdd", "LmBadLoopChild",
                               "LmTestBible"})
        QVERIFY2(m_backend->findModuleByName(QString::fromUtf8(listed)), listed);

    for (CSwordModuleInfo* work : m_backend->moduleList()) {
        const QByteArray what = work->name().toUtf8();
        // The index location is made from the name, so it must be empty exactly when the name
        // isn't safe. With a path for "..", an index would land outside its folder.
        QCOMPARE(work->getModuleBaseIndexLocation().isEmpty(), !work->hasSafeName());
        switch (work->type()) {
            case CSwordModuleInfo::Lexicon: {
                QStringList* entries = static_cast<CSwordLexiconModuleInfo*>(work)->entries();
                QVERIFY2(entries, what.constData());
                // The works in both libraries are small. A hundred or more entries would mean that
                // a damaged index had been taken at its word.
                QVERIFY2(entries->size() < 100, what.constData());
                break;
            }
            case CSwordModuleInfo::GenericBook:
                // The depth is found by walking the tree, so a tree that loops would give a huge
                // value or no end.
                QVERIFY2(static_cast<CSwordBookModuleInfo*>(work)->depth() < 100, what.constData());
                break;
            default:
                // The result isn't used; the call just has to come back. Works that are neither
                // lexicons nor books are read through the Bible class here.
                static_cast<CSwordBibleModuleInfo*>(work)->books();
                break;
        }
        std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(work));
        QVERIFY2(key, what.constData());
        // The texts of damaged works can't be predicted, so they are read without a comparison:
        // what counts is that each call returns.
        key->rawText();
        key->strippedText();
        key->renderedText();
        if (auto* verse = dynamic_cast<CSwordVerseKey*>(key.get())) {
            // Stops after five verses, or sooner when there is no next one.
            for (int i = 0; i < 5 && verse->next(CSwordVerseKey::UseVerse); ++i)
                verse->renderedText();
        } else if (auto* entry = dynamic_cast<CSwordLDKey*>(key.get())) {
            // Takes five steps whether or not the end is reached, and uses each result at once, so
            // NextEntry() has to return a key each time.
            for (int i = 0; i < 5; ++i)
                entry->NextEntry()->renderedText();
        }
    }

    // Index builds over damaged data end, and end with an index or none.
    for (const char* name : {"LmBadEndless", "LmBadEndless4", "LmBadLexLiar", "LmBadLexLiarOdd", "LmBadUnsorted",
                             "LmBadTruncated", "LmBadLiar4", "LmBadLoopChild", "a/b"}) {
        CSwordModuleInfo* work = m_backend->findModuleByName(QString::fromUtf8(name));
        // The spy is attached before the build and read straight after it: buildIndex() has to
        // send its signal once before it returns, even when the build fails.
        QSignalSpy finished(work, &CSwordModuleInfo::indexingFinished);
        work->buildIndex();
        QCOMPARE(finished.count(), 1);
        // A work with an unsafe name must have no index. For the others a finished index is fine,
        // but a failed build may not leave its folder behind.
        if (!work->hasSafeName())
            QVERIFY(!work->hasIndex());
        else if (!work->hasIndex())
            QVERIFY(!QDir(work->getModuleBaseIndexLocation()).exists());
    }
}

// Each row names the fixture folder to copy, the file in it to damage and the end of the warning
// that is expected when the work is refused.
void TestCSwordBackend::changedDataIsCheckedAgain_data() {
    QTest::addColumn<QString>("conf");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("lexicon entry") << lexData << "modules/lexdict/rawld4/lmtestlex" << "dict.idx"
                                   << "an entry claims a length of 4026531840 bytes";
    QTest::newRow("compressed block") << bibleData << "modules/texts/ztext/lmtestbible" << "ot.bzs"
                                      << "a compressed block claims a length of 4026531840 bytes";
}

// The checks' verdicts are kept per process; files that change (here of the
// same size) are checked again at the next load, and so is their mending.
void TestCSwordBackend::changedDataIsCheckedAgain() {
    QFETCH(QString, conf);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QTemporaryDir lib;
    QVERIFY(QDir(lib.path()).mkpath("mods.d") && QDir(lib.path()).mkpath(folder));
    // The files are copied and not linked, because the test overwrites one of them and the
    // fixtures have to stay as they are.
    for (const QString& name : QDir(testkit::fixtureLibrary() + "/" + folder).entryList(QDir::Files))
        QVERIFY(QFile::copy(testkit::fixtureLibrary() + "/" + folder + "/" + name,
                            lib.path() + "/" + folder + "/" + name));
    QFile c(lib.path() + "/mods.d/lmchanging.conf");
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.write(("[LmChanging]\n" + conf + "\nEncoding=UTF-8\n").toUtf8());
    c.close();

    const QString path = lib.path() + "/" + folder + "/" + file;
    QFile data(path);
    QVERIFY(data.open(QIODevice::ReadOnly));
    // Kept in memory for two purposes: the damaged version is made from it, and the file is mended
    // with it later.
    const QByteArray sound = data.readAll();
    data.close();
    QByteArray damaged = sound;
    // Replaces the four bytes at offset 4. Read with the lowest byte first, 00 00 00 f0 is
    // 0xf0000000, or 4026531840, the length in the expected warning. The explicit size is needed
    // because the literal begins with a NUL, and replacing four bytes by four keeps the file as
    // long as it was.
    damaged.replace(4, 4, QByteArray("\x00\x00\x00\xf0", 4)); // the first record's length
    // A short write counts as a failure. The file is closed when the lambda returns, so the next
    // load sees all of its bytes.
    auto write = [&path](const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };

    // This first load leaves a good verdict behind. If the reload below relied on it, the damage
    // would go unnoticed.
    loadBackend({lib.path()});
    QVERIFY(m_backend->findModuleByName("LmChanging"));
    QVERIFY(write(damaged));
    // Has to be announced before the reload that prints it. QtTest also fails the test if the
    // message doesn't come, so this checks the reason for leaving the work out.
    QTest::ignoreMessage(QtWarningMsg, qPrintable("The work \"LmChanging\" is left out: " + reason));
    m_backend->reloadModules(CSwordBackend::OtherChange);
    QVERIFY(!m_backend->findModuleByName("LmChanging"));
    QVERIFY(write(sound));
    // The bad verdict must not stick either: with the original bytes back, the work is listed
    // again.
    m_backend->reloadModules(CSwordBackend::OtherChange);
    QVERIFY(m_backend->findModuleByName("LmChanging"));
}

QTEST_GUILESS_MAIN(TestCSwordBackend)
#include "tst_cswordbackend.moc"
