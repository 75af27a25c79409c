/*
 * Turns the SWORD library's module loading into a list of wrapped works for the program. The
 * constructors load nothing; initModules or reloadModules starts the library's load, which calls
 * back into loadConfigDir, augmentModules, createModule and addRenderFilters here. Those note
 * configured works in m_configured and refusals in m_refused, which warnLeftOut compares with the
 * result before the usable modules are wrapped and put into m_dataModel. Lookups and locale
 * changes then go through that model. Modules share the filters and displays made here and read
 * sections of the configuration objects, so every teardown removes the works first.
 */
#include "backend/managers/cswordbackend.h"
#include "backend/managers/lmconfreader.h"
#include "backend/managers/lmencodingfiltermgr.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <QSet>

#include <encfiltmgr.h>
#include <filemgr.h>
#include <localemgr.h>
#include <swconfig.h>
#include <swfilter.h>
#include <swmodule.h>
#include <swversion.h>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/drivers/cswordbookmoduleinfo.h"
#include "backend/drivers/cswordcommentarymoduleinfo.h"
#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/drivers/lmrawfiles.h"
#include "backend/drivers/lmworkcheck.h"
#include "backend/filters/barelessthan.h"
#include "backend/filters/lm_gbfhtml.h"
#include "backend/filters/lm_osishtml.h"
#include "backend/filters/lm_plainhtml.h"
#include "backend/filters/lm_teihtml.h"
#include "backend/filters/lm_thmlhtml.h"
#include "backend/filters/lm_thmlplain.h"
#include "backend/filters/osismorphsegmentation.h"
#include "backend/rendering/cbookdisplay.h"
#include "backend/rendering/cchapterdisplay.h"
#include "backend/rendering/centrydisplay.h"
#include "util/directory.h"

// Autoload is off because a base constructor cannot reach the overrides of this class: a load
// started there would bypass createModule and loadConfigDir. The caller runs initModules once the
// object is complete.
CSwordBackend::CSwordBackend()
    : QObject(nullptr),
      sword::SWMgr(nullptr, nullptr, false, new LmEncodingFilterMgr(), true),
      m_dataModel(this) {
    createFiltersAndDisplays();
    filterInit();
}

// An empty path is passed on as null. The temporary byte array lives until the base constructor
// returns, but no longer. m_privateInstance makes reloadModules keep this folder instead of
// searching for a configuration again.
CSwordBackend::CSwordBackend(const QString& path, bool augmentHome)
    : QObject(nullptr),
      sword::SWMgr(path.isEmpty() ? nullptr : path.toLocal8Bit().constData(), false,
                   new LmEncodingFilterMgr(), false, augmentHome),
      m_dataModel(nullptr), m_privateInstance(true) {
    createFiltersAndDisplays();
    filterInit();
}

// The works must go before the filters and displays, since the modules hold plain pointers to
// them. The segmentation filter and thmlplain are not deleted here: they are in cleanupFilters,
// which the library empties itself.
CSwordBackend::~CSwordBackend() {
    shutdownModules();
    delete m_filters.gbf;
    delete m_filters.plain;
    delete m_filters.thml;
    delete m_filters.osis;
    delete m_filters.tei;
    delete m_filters.bareLessThan;
    delete m_displays.book;
    delete m_displays.chapter;
    delete m_displays.entry;
}

// Makes one object of each kind for the lifetime of the manager. addRenderFilters and initModules
// hand the same pointers to many modules, so these must exist before the first load and must not
// be replaced while modules are loaded.
void CSwordBackend::createFiltersAndDisplays() {
    m_filters.gbf = new Filters::LM_GBFHTML();
    m_filters.plain = new Filters::LM_PLAINHTML();
    m_filters.thml = new Filters::LM_ThMLHTML();
    m_filters.osis = new Filters::LM_OSISHTML();
    m_filters.tei = new Filters::LM_TEIHTML();
    m_filters.bareLessThan = new Filters::BareLessThan();
    m_displays.entry = new Rendering::CEntryDisplay();
    m_displays.chapter = new Rendering::CChapterDisplay();
    m_displays.book = new Rendering::CBookDisplay();
}

void CSwordBackend::filterInit() {
    // Our morph segmentation option filter and ThML strip filter replace the
    // library's own; the library manager deletes them with its clean-up list.
    auto old = optionFilters.find("OSISMorphSegmentation");
    // The old filter has to leave both the clean-up list and the option map before it is deleted.
    // Left in the list it would be deleted a second time; left in the map it would be found by its
    // name after its death.
    if (old != optionFilters.end()) {
        sword::SWOptionFilter* filter = old->second;
        cleanupFilters.remove(filter);
        optionFilters.erase(old);
        delete filter;
    }
    sword::SWOptionFilter* segmentation = new Filters::OSISMorphSegmentation();
    optionFilters.insert(sword::OptionFilterMap::value_type("OSISMorphSegmentation", segmentation));
    cleanupFilters.push_back(segmentation);

    // The same exchange for a filter the library reaches through a member: the old pointer leaves
    // the list, the member gets the new object, and the list takes over its ownership.
    cleanupFilters.remove(thmlplain);
    delete thmlplain;
    thmlplain = new Filters::LM_ThMLPlain();
    cleanupFilters.push_back(thmlplain);
}

// Loading ---------------------------------------------------------------------

signed char CSwordBackend::initModules(SetupChangedReason reason) {
    // Starts from an empty state, so it can be called repeatedly. The notes about configured and
    // refused works are filled during load(), so they are cleared before it and evaluated after
    // it.
    shutdownModules();
    m_dataModel.clear(false);
    m_configured.clear();
    m_refused.clear();

    // Without this, a second load would take the folders of the first one for already read, and
    // augmentModules would skip their works.
    m_augmentedFolders.clear();
    const signed char ret = load();
    warnLeftOut();

    // Wraps what the library loaded. A module passed over in this loop stays in the library's
    // Modules map and is just absent from the model, so warnLeftOut does not report it.
    for (auto it = Modules.begin(); it != Modules.end(); ++it) {
        sword::SWModule* const module = it->second;
        if (!module)
            continue;
        // A module without a type gives an empty string, which matches none of the branches below
        // and is skipped like an unknown type.
        const char* const typeText = module->getType();
        const QString type = QString::fromUtf8(typeText ? typeText : "");

        CSwordModuleInfo* work = nullptr;
        sword::SWDisplay* display = nullptr;
        if (type == QLatin1String("Biblical Texts")) {
            work = new CSwordBibleModuleInfo(module, this);
            display = m_displays.chapter;
        } else if (type == QLatin1String("Commentaries")) {
            work = new CSwordCommentaryModuleInfo(module, this);
            display = m_displays.entry;
        } else if (type == QLatin1String("Lexicons / Dictionaries")) {
            work = new CSwordLexiconModuleInfo(module, this);
            display = m_displays.entry;
        } else if (type == QLatin1String("Generic Books")) {
            work = new CSwordBookModuleInfo(module, this);
            display = m_displays.book;
        } else {
            continue;
        }
        // The display belongs to this class and is shared by all modules of the same kind; the
        // module gets just the pointer.
        if (display)
            module->setDisplay(display);

        // A work that asks for a newer library than the running one loses its wrapper again. With
        // library 1.8, for example, a work demanding 1.9 is skipped, while one demanding 1.8
        // passes.
        if (work->hasVersion() && work->minimumSwordVersion() > sword::SWVersion::currentVersion) {
            delete work;
            continue;
        }
        if (!work->hasSafeName())
            qWarning("The work name \"%s\" is not usable as a file name: the work gets no "
                     "search index and no entry cache.", work->name().toUtf8().constData());
        m_dataModel.addModule(work);
    }

    // Sent after the model is filled, so that receivers can look up the new works at once. It goes
    // out whatever load() returned; the caller judges the result by the return value.
    emit sigSwordSetupChanged(reason);
    return ret;
}

// Chooses the render filter by the markup named in SourceType, compared with exact case. The
// driver counts only if SourceType matches none of the five names: a RawCom work without
// SourceType is rendered as plain text, a zText work without it gets no render filter.
void CSwordBackend::addRenderFilters(sword::SWModule* module, sword::ConfigEntMap& section) {
    auto value = [&section](const char* key) {
        auto it = section.find(key);
        return it != section.end() ? QString::fromUtf8(it->second.c_str()) : QString();
    };
    const QString source = value("SourceType");
    const QString driver = value("ModDrv");

    sword::SWFilter* filter = nullptr;
    if (source == QLatin1String("OSIS"))
        filter = m_filters.osis;
    else if (source == QLatin1String("ThML"))
        filter = m_filters.thml;
    else if (source == QLatin1String("TEI"))
        filter = m_filters.tei;
    else if (source == QLatin1String("GBF"))
        filter = m_filters.gbf;
    else if (source == QLatin1String("PLAIN"))
        filter = m_filters.plain;
    else if (driver == QLatin1String("RawCom") || driver == QLatin1String("RawLD"))
        filter = m_filters.plain;

    // The filter may still be null here. The comparison with m_filters.thml cannot match then,
    // because that pointer is set in the constructor before any load.
    if (filter)
        module->addRenderFilter(filter);
    // Before the library's ThML option filters read the tags of the text.
    if (filter == m_filters.thml)
        module->addRawFilter(m_filters.bareLessThan);
}

// Works in stages: refuse a path that climbs out, correct the driver to fit the index files, check
// the data, and only then let the library build the module. A null result leaves the work out, and
// the reason put into m_refused is what warnLeftOut prints.
sword::SWModule* CSwordBackend::createModule(const char* name, const char* driver,
                                             sword::ConfigEntMap& section) {
    auto entry = section.find("DataPath");
    const QByteArray givenPath = entry != section.end() ? QByteArray(entry->second.c_str()) : QByteArray();
    // Two spellings are kept: dataPath with forward slashes for the checks, givenPath as written
    // in the configuration. Turning backslashes first lets the test below also see "..\x" as
    // "../x".
    QByteArray dataPath = givenPath;
    dataPath.replace('\\', '/');
    const QString clean = QDir::cleanPath(QString::fromLocal8Bit(dataPath));
    // Cleaning resolves inner steps first, so only the net effect counts: "modules/../x" becomes
    // "x" and passes, while "./modules/a/../../../x" becomes "../x" and is refused.
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"))) {
        m_refused.insert(QString::fromUtf8(name), QStringLiteral("its DataPath leads out of the library"));
        return nullptr;
    }

    const char* realDriver = driver;
    if (driver) {
        auto prefix = section.find("PrefixPath");
        // The section's own PrefixPath wins over the manager's prefixPath, so that a work from a
        // further folder is looked for in that folder.
        const QByteArray root = prefix != section.end() ? QByteArray(prefix->second.c_str()) : QByteArray(prefixPath);
        const QByteArray full = root + '/' + dataPath;
        const QByteArray kind = QByteArray(driver).toLower();
        const bool stemmed = kind == "rawgenbook" || kind == "rawld" || kind == "rawld4" || kind == "zld";
        const bool zVerse = kind == "ztext" || kind == "zcom" || kind == "ztext4" || kind == "zcom4";
        // Lexicons and general books name a file stem inside their folder.
        QByteArray folder = full, stem;
        // With "/lib/modules/dict/abc" the stem is "abc" and the folder "/lib/modules/dict", which
        // gets its closing slash below. The other drivers treat the whole path as the folder and
        // keep an empty stem.
        if (stemmed) {
            const int slash = full.lastIndexOf('/');
            stem = full.mid(slash + 1);
            folder = slash > 0 ? full.left(slash) : QByteArray("/");
        }
        if (!folder.endsWith('/'))
            folder += '/';
        // Sizes in bytes of the index files, with two special values: -2 for a file that cannot be
        // found and -1 for something that is not a regular file.
        qint64 indexSizes[2] = {-2, -2};
        const QByteArray stamp = LmWorkCheck::stamp(kind, folder, stem, indexSizes);

        // A compressed verse driver whose index has the other width reads
        // every verse at a wrong place and with a wrong length: use the
        // driver the data was written for.
        QByteArray realKind = kind;
        if (zVerse) {
            const bool four = kind.endsWith('4');
            // The section passed to the library still holds the path as written. On a POSIX system
            // a backslash is an ordinary character in a file name, so that spelling can lead to
            // other files than dataPath; the sizes are therefore measured again there.
            if (givenPath != dataPath) {
                const QByteArray given = root + '/' + givenPath + '/';
                for (int t = 0; t < 2; ++t) {
                    struct stat st;
                    const QByteArray file = given + (t == 0 ? "ot.bzv" : "nt.bzv");
                    indexSizes[t] = ::stat(file.constData(), &st) != 0 ? -2
                                    : S_ISREG(st.st_mode)             ? qint64(st.st_size)
                                                                      : -1;
                }
            }
            // Both testaments share one driver, so the larger answer decides: 2 and 4 give 4. A
            // missing testament is passed over, and if neither file yields 2 or 4 the configured
            // driver stays.
            int width = 0;
            for (qint64 size : indexSizes)
                if (size != -2)
                    width = qMax(width, LmWorkCheck::verseIndexSizeBytes(size, four ? 4 : 2));
            // Only the width is exchanged, never text for commentary: a "zText4" work with 2-byte
            // sizes is opened as "zText", a "zCom" work with 4-byte sizes as "zCom4".
            const bool text = kind.startsWith("ztext");
            if (width == 2 && four)
                realDriver = text ? "zText" : "zCom";
            else if (width == 4 && !four)
                realDriver = text ? "zText4" : "zCom4";
        } else if (kind == "rawld" || kind == "rawld4") {
            // The same for the key index of a raw lexicon, in which the
            // library's search for a key may never end.
            const bool four = kind.endsWith('4');
            const int width =
                LmWorkCheck::lexiconIndexSizeBytes(QFile::decodeName(folder + stem), indexSizes[0], four ? 4 : 2);
            if (width == 2 && four)
                realDriver = "RawLD";
            else if (width == 4 && !four)
                realDriver = "RawLD4";
        }
        // Compares pointers, not texts. They differ only if one of the branches above has put in
        // another driver name, so unusual capitals in the configured name do not count as a
        // change.
        if (realDriver != driver) {
            qWarning("The work \"%s\" claims the driver \"%s\" over data written for \"%s\".",
                     name, driver, realDriver);
            // The check below must judge the files by the driver that will really read them, not
            // by the one the configuration claims.
            realKind = QByteArray(realDriver).toLower();
        }

        // Our checks of the data, before the library reads any of it.
        const QString problem = LmWorkCheck::check(realKind, folder, stem, stamp);
        if (!problem.isEmpty()) {
            // Stored under the name decoded as UTF-8. warnLeftOut decodes the same way for its
            // lookup, so both sides must be changed together.
            m_refused.insert(QString::fromUtf8(name), problem);
            return nullptr;
        }
    }

    sword::SWModule* module = sword::SWMgr::createModule(name, realDriver, section);
    // Asks for the configured driver, ignoring case. The library's module serves here as a source
    // of the parsed description, encoding, direction, markup and language.
    if (module && driver && qstricmp(driver, "RawFiles") == 0) {
        // The same work, on a driver that keeps its entries in its folder.
        auto path = section.find("AbsoluteDataPath");
        if (path == section.end()) {
            delete module;
            return nullptr;
        }
        // Built while the library's module still exists, because its arguments are read from that
        // module; the delete has to stay below the last use.
        auto* confined = new LmRawFiles(path->second.c_str(), name, module->getDescription(),
                                        SWTextEncoding(module->getEncoding()),
                                        SWTextDirection(module->getDirection()),
                                        SWTextMarkup(module->getMarkup()), module->getLanguage());
        confined->setType(module->getType());
        // The module keeps reading this section through the pointer, so the configuration object
        // that holds the section must outlive the module. shutdownModules keeps to that order.
        confined->setConfig(&section);
        delete module;
        module = confined;
    }
    return module;
}

void CSwordBackend::loadConfigDir(const char* path) {
    // As the library does it (every "*.conf" file, merged into one
    // configuration), but only regular files, in the order of their names.
    // The folder is listed with readdir: its entry types spare a stat of
    // every file. Each file is read with one read.
    const QByteArray folder = QByteArray(path).endsWith('/') ? QByteArray(path) : QByteArray(path) + '/';
    std::vector<QByteArray> names;
    // A folder that cannot be opened simply yields no names, and the method goes on to the
    // fallback at its end.
    if (DIR* d = opendir(folder.constData())) {
        while (const dirent* e = readdir(d)) {
            const QByteArray entry(e->d_name);
            // The ending alone has five characters, so "a.conf" is the shortest name accepted and
            // a file called just ".conf" is passed over.
            if (entry.size() < 6 || !entry.endsWith(".conf"))
                continue;
            bool regular = e->d_type == DT_REG;
            // Some file systems do not report a type, and a link says nothing about its target.
            // Both need a stat, which follows links: a link to a regular file is accepted, a
            // dangling one fails and is skipped.
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                struct stat st;
                regular = ::stat((folder + entry).constData(), &st) == 0 && S_ISREG(st.st_mode);
            }
            if (!regular) {
                qWarning("The configuration \"%s\" is not a regular file and is skipped.",
                         (folder + entry).constData());
                continue;
            }
            names.push_back(entry);
        }
        closedir(d);
    }
    // readdir promises no order. Since the files are merged one after another, sorting by bytes
    // makes the outcome the same on every start.
    std::sort(names.begin(), names.end());
    for (const QByteArray& entry : names) {
        const QByteArray name = folder + entry;
        // The first file becomes the configuration itself; each is read once.
        std::unique_ptr<sword::SWConfig> one(LmConfReader::load(name.constData()));
        // Noted per file and before the merge, because sections of the same name become one in the
        // merged configuration. A name found in two files therefore has two entries in
        // m_configured.
        for (auto it = one->getSections().begin(); it != one->getSections().end(); ++it) {
            auto driver = it->second.find("ModDrv");
            m_configured.append(qMakePair(QByteArray(it->first.c_str()),
                                          driver != it->second.end()
                                              ? QString::fromUtf8(driver->second.c_str())
                                              : QString()));
        }
        // If a configuration exists already, the sections are merged into it and the object just
        // read is freed at the end of the round. Otherwise release() hands it over, and myconfig
        // marks it as ours to delete in reloadModules.
        if (config)
            *config += *one;
        else
            config = myconfig = one.release();
    }
    // Reached when no file was usable and no earlier folder supplied a configuration. It makes
    // sure that config is not null when this method returns.
    if (!config) {
        const QByteArray name = folder + "globals.conf";
        config = myconfig = new sword::SWConfig(name.constData());
    }
}

// Compares the works noted by loadConfigDir with the modules that really exist after the load. It
// must run after load() and before the notes are cleared by the next one.
void CSwordBackend::warnLeftOut() {
    for (const auto& work : m_configured) {
        // The name as the library keeps it: bytes that are no UTF-8 would
        // not survive a round trip through a string.
        const QByteArray name = work.first;
        const sword::SWBuf libraryName(name.isEmpty() ? "" : name.constData());
        // "Globals" is a section of settings rather than a work, so its absence from Modules needs
        // no warning.
        if (Modules.find(libraryName) != Modules.end() || qstricmp(name.constData(), "Globals") == 0)
            continue;
        // A reason from our own checks comes first. Without one, the driver must explain it: a
        // section with ModDrv=Foo is reported as having the unknown driver "Foo", a section
        // without ModDrv as naming none.
        QString why = m_refused.value(QString::fromUtf8(name));
        if (why.isEmpty())
            why = work.second.isEmpty()
                      ? QStringLiteral("it names no driver")
                      : QStringLiteral("its driver \"%1\" is unknown").arg(work.second);
        qWarning("The work \"%s\" is left out: %s", name.constData(), why.toUtf8().constData());
    }
}

// The order matters: first the wrappers, which point to modules, then the modules, which read
// configuration sections, and last the configurations of the augmented folders. A second call in a
// row finds the lists empty, which reloadModules relies on.
bool CSwordBackend::shutdownModules() {
    m_dataModel.clear(true);
    deleteAllModules();
    qDeleteAll(m_augmentedConfigs);
    m_augmentedConfigs.clear();
    return true;
}

// The works are removed before any configuration is touched, since their modules still refer to
// its sections. initModules then shuts down once more, without effect, and loads again.
signed char CSwordBackend::reloadModules(SetupChangedReason reason) {
    shutdownModules();
    if (myconfig) {
        // Our own configuration object: the next load makes it anew. The
        // shared instance searches for its configuration again, so that
        // edited install folders take effect; a private instance keeps the
        // folder it was made for.
        delete myconfig;
        // Both pointers can name the same object, so both are reset after the delete. A null
        // config is also what lets loadConfigDir adopt the first file as the new configuration.
        myconfig = nullptr;
        config = nullptr;
        if (!m_privateInstance) {
            delete[] configPath;
            configPath = nullptr;
            delete mysysconfig;
            mysysconfig = nullptr;
            sysConfig = nullptr;
            // The further folders come from the configuration that is searched for again; the old
            // entries would otherwise remain beside the new ones.
            augPaths.clear();
        }
    } else if (config) {
        // A configuration without myconfig was not made by this manager, so it is read again in
        // place and not deleted.
        config->load();
    }
    return initModules(reason);
}

void CSwordBackend::augmentModules(const char* path, bool multiMod) {
    if (!path)
        return;
    // A folder by its device and inode, so that a link to a folder or
    // another spelling of it is the same folder; by its cleaned name where
    // it does not exist.
    const auto identity = [](const char* folder) -> QString {
        struct stat st;
        if (::stat(folder, &st) == 0)
            return QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
        // The leading slash keeps the two forms apart: an existing folder gives something like
        // "2049:131", which can never equal a name that starts with a slash.
        return QLatin1Char('/') + QDir::cleanPath(QFile::decodeName(folder));
    };
    const QString folder = identity(path);
    // The main library folder counts as read from the start. Without this test its works would be
    // configured a second time when the home folder is the same place.
    if ((prefixPath && folder == identity(prefixPath)) || m_augmentedFolders.contains(folder))
        return;
    m_augmentedFolders.insert(folder);
    sword::SWMgr::augmentModules(path, multiMod);
    // The library remembers an augmented folder's configuration in
    // homeConfig and drops the one before: keep each until the works go.
    if (homeConfig) {
        m_augmentedConfigs.append(homeConfig);
        // Taking the pointer away makes the list the single owner. shutdownModules deletes these
        // objects after the modules that use their sections.
        homeConfig = nullptr;
    }
}

// Lookups ---------------------------------------------------------------------

CSwordModuleInfo* CSwordBackend::findModuleByName(const QString& name) const {
    return m_dataModel.getModule(name);
}

// Searches the works in model order and returns the first match, so with equal descriptions the
// earlier work wins. Null means that none matched.
CSwordModuleInfo* CSwordBackend::findModuleByDescription(const QString& description) const {
    for (CSwordModuleInfo* work : moduleList())
        if (work->config(CSwordModuleInfo::Description) == description)
            return work;
    return nullptr;
}

CSwordModuleInfo* CSwordBackend::findSwordModuleByPointer(const sword::SWModule* module) const {
    for (CSwordModuleInfo* work : moduleList())
        if (work->module() == module)
            return work;
    return nullptr;
}

// Keeps the order of the names and silently drops unknown ones, so the result can be shorter than
// the input and its positions need not correspond.
QList<CSwordModuleInfo*> CSwordBackend::getPointerList(const QStringList& names) const {
    QList<CSwordModuleInfo*> list;
    for (const QString& name : names)
        if (CSwordModuleInfo* work = findModuleByName(name))
            list.append(work);
    return list;
}

// Takes the wrappers out of the model without deleting them; the library modules behind them stay
// in the manager. The next shutdownModules deletes those modules, so a taken wrapper must not be
// used with its module after a reload.
QList<CSwordModuleInfo*> CSwordBackend::takeModulesFromList(const QStringList& names) {
    QList<CSwordModuleInfo*> taken;
    for (const QString& name : names) {
        if (CSwordModuleInfo* work = findModuleByName(name)) {
            m_dataModel.removeModule(work, false);
            taken.append(work);
        }
    }
    // One signal covers the whole batch, and none is sent if no name was found.
    if (!taken.isEmpty())
        emit sigSwordSetupChanged(RemovedModules);
    return taken;
}

// Options ---------------------------------------------------------------------

void CSwordBackend::setOption(CSwordModuleInfo::FilterTypes type, int value) {
    const QString name = optionName(type);
    if (name.isEmpty())
        return;
    const char* text;
    // Variants have three states: 0 gives the primary reading, 1 the secondary, and any other
    // value, such as 2 or -1, all readings. For the other options each nonzero value means "On".
    if (type == CSwordModuleInfo::textualVariants)
        text = value == 0 ? "Primary Reading" : value == 1 ? "Secondary Reading" : "All Readings";
    else
        text = value ? "On" : "Off";
    setGlobalOption(name.toUtf8().constData(), text);
}

// Sets every option on each call, so nothing is left over from an earlier set: a field the caller
// did not fill is 0 and switches its option off, or selects the primary reading for variants.
void CSwordBackend::setFilterOptions(const FilterOptions& o) {
    setOption(CSwordModuleInfo::footnotes, o.footnotes);
    setOption(CSwordModuleInfo::strongNumbers, o.strongNumbers);
    setOption(CSwordModuleInfo::headings, o.headings);
    setOption(CSwordModuleInfo::morphTags, o.morphTags);
    setOption(CSwordModuleInfo::lemmas, o.lemmas);
    setOption(CSwordModuleInfo::hebrewPoints, o.hebrewPoints);
    setOption(CSwordModuleInfo::hebrewCantillation, o.hebrewCantillation);
    setOption(CSwordModuleInfo::greekAccents, o.greekAccents);
    setOption(CSwordModuleInfo::textualVariants, o.textualVariants);
    setOption(CSwordModuleInfo::redLetterWords, o.redLetterWords);
    setOption(CSwordModuleInfo::scriptureReferences, o.scriptureReferences);
    setOption(CSwordModuleInfo::morphSegmentation, o.morphSegmentation);
}

// These are the names by which setOption addresses the library's options, so they must stay
// exactly as they are and untranslated. A value outside the enumeration gives an empty string,
// which setOption ignores.
QString CSwordBackend::optionName(CSwordModuleInfo::FilterTypes option) {
    switch (option) {
        case CSwordModuleInfo::footnotes: return QStringLiteral("Footnotes");
        case CSwordModuleInfo::strongNumbers: return QStringLiteral("Strong's Numbers");
        case CSwordModuleInfo::headings: return QStringLiteral("Headings");
        case CSwordModuleInfo::morphTags: return QStringLiteral("Morphological Tags");
        case CSwordModuleInfo::lemmas: return QStringLiteral("Lemmas");
        case CSwordModuleInfo::hebrewPoints: return QStringLiteral("Hebrew Vowel Points");
        case CSwordModuleInfo::hebrewCantillation: return QStringLiteral("Hebrew Cantillation");
        case CSwordModuleInfo::greekAccents: return QStringLiteral("Greek Accents");
        case CSwordModuleInfo::scriptureReferences: return QStringLiteral("Cross-references");
        case CSwordModuleInfo::redLetterWords: return QStringLiteral("Words of Christ in Red");
        case CSwordModuleInfo::textualVariants: return QStringLiteral("Textual Variants");
        case CSwordModuleInfo::morphSegmentation: return QStringLiteral("Morph Segmentation");
    }
    return QString();
}

// Text for the user interface, translated at the time of the call. It must not be passed to the
// library, which would not recognise it: the fixed name "Strong's Numbers" appears here as
// "Strong's numbers" even without a translation.
QString CSwordBackend::translatedOptionName(CSwordModuleInfo::FilterTypes option) {
    switch (option) {
        case CSwordModuleInfo::footnotes: return QObject::tr("Footnotes");
        case CSwordModuleInfo::strongNumbers: return QObject::tr("Strong's numbers");
        case CSwordModuleInfo::headings: return QObject::tr("Headings");
        case CSwordModuleInfo::morphTags: return QObject::tr("Morphological tags");
        case CSwordModuleInfo::lemmas: return QObject::tr("Lemmas");
        case CSwordModuleInfo::hebrewPoints: return QObject::tr("Hebrew vowel points");
        case CSwordModuleInfo::hebrewCantillation: return QObject::tr("Hebrew cantillation marks");
        case CSwordModuleInfo::greekAccents: return QObject::tr("Greek accents");
        case CSwordModuleInfo::scriptureReferences: return QObject::tr("Scripture cross-references");
        case CSwordModuleInfo::redLetterWords: return QObject::tr("Red letter words");
        case CSwordModuleInfo::textualVariants: return QObject::tr("Textual variants");
        case CSwordModuleInfo::morphSegmentation: return QObject::tr("Morph segmentation");
    }
    return QString();
}

// A third, shorter set of names for the same options: strongNumbers is "Strongs" here but
// "Strong's Numbers" in optionName. The two are not interchangeable, and a new option needs an
// entry in all three functions.
QString CSwordBackend::configOptionName(CSwordModuleInfo::FilterTypes option) {
    switch (option) {
        case CSwordModuleInfo::footnotes: return QStringLiteral("Footnotes");
        case CSwordModuleInfo::strongNumbers: return QStringLiteral("Strongs");
        case CSwordModuleInfo::headings: return QStringLiteral("Headings");
        case CSwordModuleInfo::morphTags: return QStringLiteral("Morph");
        case CSwordModuleInfo::lemmas: return QStringLiteral("Lemma");
        case CSwordModuleInfo::hebrewPoints: return QStringLiteral("HebrewPoints");
        case CSwordModuleInfo::hebrewCantillation: return QStringLiteral("Cantillation");
        case CSwordModuleInfo::greekAccents: return QStringLiteral("GreekAccents");
        case CSwordModuleInfo::scriptureReferences: return QStringLiteral("Scripref");
        case CSwordModuleInfo::redLetterWords: return QStringLiteral("RedLetterWords");
        case CSwordModuleInfo::textualVariants: return QStringLiteral("Variants");
        case CSwordModuleInfo::morphSegmentation: return QStringLiteral("MorphSegmentation");
    }
    return QString();
}

QString CSwordBackend::booknameLanguage(const QString& language) {
    sword::LocaleMgr* locales = sword::LocaleMgr::getSystemLocaleMgr();
    if (!language.isEmpty()) {
        locales->setDefaultLocaleName(language.toUtf8().constData());
        // Read back instead of using the requested language, so that the keys get the name the
        // locale manager settled on.
        const char* current = locales->getDefaultLocaleName();
        // Setting the default does not change keys that exist already, so each loaded Bible and
        // commentary is switched by itself. The other kinds are not looked up by Bible book and
        // are left alone.
        for (CSwordModuleInfo* work : moduleList()) {
            if (work->type() == CSwordModuleInfo::Bible
                || work->type() == CSwordModuleInfo::Commentary)
                work->module()->getKey()->setLocale(current);
        }
    }
    return QString::fromUtf8(locales->getDefaultLocaleName());
}

// Folders ---------------------------------------------------------------------

QStringList CSwordBackend::getSharedSwordConfigFiles() const {
    // The library gives its places as one text, so "/etc/a.conf:/usr/etc/a.conf" becomes two
    // entries. A null value yields a list with one empty entry, which swordDirList skips.
    return QString::fromLocal8Bit(globalConfPath ? globalConfPath : "").split(QLatin1Char(':'));
}

QString CSwordBackend::getPrivateSwordConfigPath() const {
    return util::directory::getUserHomeSwordDir().absolutePath();
}

QString CSwordBackend::getPrivateSwordConfigFile() const {
    return util::directory::convertDirSeparators(getPrivateSwordConfigPath()
                                                 + QLatin1String("/sword.conf"));
}

QStringList CSwordBackend::swordDirList() const {
    QStringList files;
    // A private configuration replaces the shared ones entirely; the folders of the two are not
    // combined.
    if (QFile::exists(getPrivateSwordConfigFile()))
        files << getPrivateSwordConfigFile();
    else
        files = getSharedSwordConfigFiles();

    auto absolute = [](const QString& p) {
        return QDir(p.isEmpty() ? QStringLiteral(".") : p).absolutePath();
    };

    QStringList paths;
    for (const QString& file : files) {
        if (file.isEmpty() || !QFile::exists(file))
            continue;
        sword::SWConfig conf(file.toLocal8Bit().constData());
        sword::ConfigEntMap& install = conf.getSection("Install");
        auto dataPath = install.find("DataPath");
        // A file without a DataPath still adds a folder: the empty value is resolved as ".", the
        // current working directory.
        paths << absolute(dataPath != install.end()
                              ? QString::fromLocal8Bit(dataPath->second.c_str())
                              : QString());
        // AugmentPath may occur several times in the section, so the whole range of equal keys is
        // walked rather than one entry looked up.
        for (auto it = install.lower_bound("AugmentPath"), end = install.upper_bound("AugmentPath");
             it != end; ++it)
            paths << absolute(QString::fromLocal8Bit(it->second.c_str()));
    }
    // The private folder is added even if no configuration names it. Removing duplicates keeps the
    // first occurrence, so a folder configured above holds its earlier place.
    paths << getPrivateSwordConfigPath();
    paths.removeDuplicates();
    return paths;
}

void CSwordBackend::deleteOrphanedIndices() {
    // Only real folders directly inside the index folder; links are never
    // followed or removed.
    const QDir dir(CSwordModuleInfo::getGlobalBaseIndexLocation());
    // The names are collected before anything is deleted, so removing folders in the loop does not
    // disturb the listing.
    const QStringList entries =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : entries) {
        // Folders whose names could not belong to a work's index are left untouched, whatever the
        // setting says.
        if (!CSwordModuleInfo::isSafeName(name))
            continue;
        if (CSwordModuleInfo* work = findModuleByName(name)) {
            // The folder exists, yet the installed work does not accept it as its index. Such a
            // folder is removed regardless of the setting, which governs only folders without an
            // installed work.
            if (!work->hasIndex()) {
                qDebug() << "deleting outdated index for module" << name;
                CSwordModuleInfo::deleteIndexForModule(name);
            }
        } else if (CLMConfig::get(CLMConfig::autoDeleteOrphanedIndices)) {
            qDebug() << "deleting orphaned index in directory" << name;
            CSwordModuleInfo::deleteIndexForModule(name);
        }
    }
}
