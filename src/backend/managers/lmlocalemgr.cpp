#include "backend/managers/lmlocalemgr.h"

#include "backend/managers/lmconfreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <filemgr.h>
#include <stringmgr.h>
#include <swconfig.h>
#include <swlocale.h>
#include <swmgr.h>
#include <versekey.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct LocaleHead {
    QByteArray name;
    QByteArray encoding;
    bool hasEncoding = false;
};

/// The bytes from the line that opens the "[Meta]" section to the line that
/// opens the next section: the rest of a locale file is its texts.
QByteArray headSection(const QByteArray& text) {
    int head = -1;
    for (int line = 0; line < text.size();) {
        int at = line;
        if (at == 0 && text.startsWith("\xEF\xBB\xBF"))
            at = 3;
        while (at < text.size() && (text.at(at) == ' ' || text.at(at) == '\t'))
            ++at;
        const bool opensSection = at < text.size() && text.at(at) == '[';
        if (head >= 0 && opensSection)
            return text.mid(head, line - head);
        if (head < 0 && opensSection && text.mid(at, 6) == "[Meta]")
            head = line;
        const int end = text.indexOf('\n', line);
        line = end < 0 ? text.size() : end + 1;
    }
    return head < 0 ? QByteArray() : text.mid(head);
}

/// Name and encoding from the "[Meta]" section, as the library's
/// configuration reader gives them.
LocaleHead readHead(const QString& file) {
    LocaleHead head;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return head;
    const QByteArray text = headSection(f.readAll());
    sword::SectionMap sections;
    LmConfReader::parse(text.constData(), static_cast<std::size_t>(text.size()), sections);
    const auto meta = sections.find("Meta");
    if (meta == sections.end())
        return head;
    const auto name = meta->second.find("Name");
    if (name != meta->second.end())
        head.name = QByteArray(name->second.c_str());
    const auto encoding = meta->second.find("Encoding");
    if (encoding != meta->second.end()) {
        head.encoding = QByteArray(encoding->second.c_str());
        head.hasEncoding = true;
    }
    return head;
}

/// Whether the library takes a locale file of this encoding: with Unicode
/// support only UTF-8 and ASCII files, without it all but UTF-8 ones.
bool taken(const LocaleHead& head) {
    if (head.name.isEmpty())
        return false;
    if (sword::StringMgr::hasUTF8Support())
        return head.hasEncoding && (head.encoding == "UTF-8" || head.encoding == "ASCII");
    return !head.hasEncoding || head.encoding != "UTF-8";
}

/// The folders the library's own manager reads, found as it finds them.
QStringList libraryFolders() {
    char configType = 0;
    char* prefixPath = nullptr;
    char* configPath = nullptr;
    sword::StringList augPaths;
    sword::SWConfig* sysConf = nullptr;
    sword::SWMgr::findConfig(&configType, &prefixPath, &configPath, &augPaths, &sysConf);
    QByteArray prefix = prefixPath ? QByteArray(prefixPath) : QByteArray();
    if (sysConf) {
        sword::ConfigEntMap& install = sysConf->getSection("Install");
        const auto entry = install.find("LocalePath");
        if (entry != install.end()) {
            configType = 9;
            prefix = QByteArray(entry->second.c_str());
        }
    }
    QStringList folders;
    if (!prefix.isNull()) {
        QByteArray path;
        if (configType == 2 && configPath) {
            path = configPath;
            const int cut = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
            path.truncate(qMax(cut, 0));
            path += '/';
        } else {
            path = prefix;
            if (!path.endsWith('/') && !path.endsWith('\\'))
                path += '/';
        }
        if (sword::FileMgr::existsDir(path.constData(), "locales.d"))
            folders << QFile::decodeName(path + "locales.d");
    }
    if (configType != 9) {
        for (const sword::SWBuf& aug : augPaths)
            if (sword::FileMgr::existsDir(aug.c_str(), "locales.d"))
                folders << QFile::decodeName(QByteArray(aug.c_str()) + "locales.d");
    }
    delete[] prefixPath;
    delete[] configPath;
    delete sysConf;
    return folders;
}

} // namespace

LmLocaleMgr::LmLocaleMgr() : LmLocaleMgr(libraryFolders()) {}

void LmLocaleMgr::install(sword::StringMgr* stringMgr) {
    // The setter asks for the current locale manager first, which would be
    // made reading every locale file.
    sword::LocaleMgr::setSystemLocaleMgr(new sword::LocaleMgr(""));
    // The library looks for its configuration in the working folder first:
    // there, for this moment, one names a locale folder that does not exist.
    QTemporaryDir empty;
    QFile conf(empty.path() + QStringLiteral("/sword.conf"));
    const QString working = QDir::currentPath();
    const bool moved = empty.isValid() && conf.open(QIODevice::WriteOnly)
                       && conf.write("[Install]\nLocalePath=" + QFile::encodeName(empty.path())
                                     + "/none\n") > 0
                       && conf.flush() && QDir::setCurrent(empty.path());
    conf.close();
    sword::StringMgr::setSystemStringMgr(stringMgr);
    if (moved)
        QDir::setCurrent(working);
    sword::LocaleMgr::setSystemLocaleMgr(new LmLocaleMgr());
    // Keys share the locale the last of them looked up, kept by its name: a
    // lookup under another name makes the next key look its own up again, in
    // this manager, instead of taking one of the managers just deleted.
    sword::VerseKey refresh;
    refresh.setLocale("lumora-none");
    refresh.getBookName();
}

LmLocaleMgr::LmLocaleMgr(const QStringList& folders) : sword::LocaleMgr("") {
    for (const QString& folder : folders)
        loadConfigDir(QFile::encodeName(folder).constData());
}

void LmLocaleMgr::loadConfigDir(const char* path) {
    QMutexLocker lock(&m_lock);
    // Read later, perhaps from another working folder.
    const QDir dir(QFileInfo(QFile::decodeName(path)).absoluteFilePath());
    // In the library's order: of two files of one locale the first gives the
    // locale its head.
    for (const sword::DirEntry& entry : sword::FileMgr::getDirList(path)) {
        if (entry.isDirectory || !entry.name.endsWith(".conf"))
            continue;
        const QString full = dir.filePath(QFile::decodeName(entry.name.c_str()));
        const LocaleHead head = readHead(full);
        if (!taken(head))
            continue;
        m_files[head.name] << QFile::encodeName(full);
        // A locale read already takes the new file at once.
        if (m_loaded.contains(head.name)) {
            m_loaded.remove(head.name);
            load(head.name);
        }
    }
}

void LmLocaleMgr::load(const QByteArray& name) {
    if (m_loaded.contains(name))
        return;
    m_loaded.insert(name);
    const auto files = m_files.constFind(name);
    if (files == m_files.constEnd())
        return;
    for (const QByteArray& file : *files) {
        std::unique_ptr<sword::SWLocale> locale(new sword::SWLocale(file.constData()));
        // The library's own test: the name the file gives, its first section.
        if (qstrcmp(locale->getName(), "") == 0)
            continue;
        const sword::SWBuf localeName(locale->getName());
        const auto it = locales->find(localeName);
        if (it != locales->end())
            *it->second += *locale;
        else
            locales->insert(sword::LocaleMap::value_type(localeName, locale.release()));
    }
}

sword::SWLocale* LmLocaleMgr::getLocale(const char* name) {
    QMutexLocker lock(&m_lock);
    const QByteArray wanted(name ? name : "");
    load(wanted);
    auto it = locales->find(wanted.constData());
    if (it != locales->end())
        return it->second;
    load(QByteArray(sword::SWLocale::DEFAULT_LOCALE_NAME));
    it = locales->find(sword::SWLocale::DEFAULT_LOCALE_NAME);
    return it != locales->end() ? it->second : nullptr;
}

void LmLocaleMgr::setDefaultLocaleName(const char* name) {
    QMutexLocker lock(&m_lock);
    // The library looks for the name, then for it without its country, among
    // the locales read; it leaves out an encoding and a modifier.
    QByteArray wanted(name ? name : "");
    for (const char cut : {'.', '@'}) {
        const int at = wanted.indexOf(cut);
        if (at >= 0)
            wanted.truncate(at);
    }
    load(wanted);
    const int country = wanted.indexOf('_');
    if (country >= 0)
        load(wanted.left(country));
    sword::LocaleMgr::setDefaultLocaleName(name);
}

sword::StringList LmLocaleMgr::getAvailableLocales() {
    QMutexLocker lock(&m_lock);
    QSet<QByteArray> names;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        names.insert(it.key());
    for (const auto& entry : *locales)
        names.insert(QByteArray(entry.second->getName()));
    // The library lists the locale names in its map's order, without the
    // list of language names it keeps as a locale.
    QList<QByteArray> sorted = names.values();
    std::sort(sorted.begin(), sorted.end(), [](const QByteArray& a, const QByteArray& b) {
        return std::strcmp(a.constData(), b.constData()) < 0;
    });
    sword::StringList list;
    for (const QByteArray& n : sorted)
        if (n != "locales")
            list.push_back(sword::SWBuf(n.constData()));
    return list;
}
