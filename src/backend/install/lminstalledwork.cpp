/*
 * Finds one work in an install folder and removes or swaps out its files. The constructor reads
 * all configuration files, because it must know the other works' folders before it may call a data
 * folder the work's own; if it cannot, m_dataFolder stays null and remove() and moveAside()
 * refuse. An update calls moveAside() first and then either restore() or discardAside(), with
 * m_aside marking the time between. Both ways of taking a work out end in dropSection().
 */
#include "backend/install/lminstalledwork.h"

#include "backend/install/lminstallguard.h"
#include "backend/managers/lmconfreader.h"
#include "util/directory.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <swconfig.h>

namespace {

// The added slash keeps whole folder names apart: "modules/a" overlaps "modules/a/b" but not
// "modules/ab".
bool overlaps(const QByteArray& a, const QByteArray& b) {
    return a == b || a.startsWith(b + '/') || b.startsWith(a + '/');
}

/// The folder another work's DataPath points at, cleaned only enough to
/// compare it, for works whose paths do not pass the checks.
QByteArray roughFolder(const sword::ConfigEntMap& section) {
    auto it = section.find("DataPath");
    QByteArray path = it != section.end() ? QByteArray(it->second.c_str()) : QByteArray();
    path = QDir::cleanPath(QString::fromLocal8Bit(path)).toLocal8Bit();
    if (path == ".")
        path.clear();
    return path;
}

// Far above any real configuration file.
constexpr qint64 maxConfSize = qint64(4) << 20;

/// The sections of a configuration file that is a regular file: nothing
/// else is opened (a pipe would block the reader for good).
sword::SectionMap sectionsOf(const QByteArray& file) {
    QByteArray text;
    sword::SectionMap sections;
    if (LmInstallGuard::readRegularFile(QFile::decodeName(file), maxConfSize, &text)
        && !LmConfReader::parse(text.constData(), std::size_t(text.size()), sections))
        sections.clear();
    return sections;
}

bool exists(const QString& path) {
    // lstat() looks at the name itself, so a symbolic link counts as existing even when its target
    // is gone.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

LmInstalledWork::LmInstalledWork(const QString& installFolder, const QString& name)
    : m_installFolder(installFolder), m_name(name.toUtf8()) {
    const QByteArray mods = QFile::encodeName(installFolder) + "/mods.d/";
    std::vector<QByteArray> files;
    if (DIR* d = ::opendir(mods.constData())) {
        while (const dirent* e = ::readdir(d)) {
            const QByteArray file(e->d_name);
            struct stat st;
            if (file.size() > 5 && file.endsWith(".conf") && ::lstat((mods + file).constData(), &st) == 0
                && S_ISREG(st.st_mode))
                files.push_back(file);
        }
        ::closedir(d);
    }
    // readdir() gives no fixed order. Sorting makes the same file win every time when two of them
    // hold the work.
    std::sort(files.begin(), files.end());

    QByteArray ours;
    QList<QByteArray> others;
    for (const QByteArray& file : files) {
        const sword::SectionMap sections = sectionsOf(mods + file);
        for (auto& section : sections) {
            // Only the first match is ours. A second section of the same name counts as another
            // work, so if it points at the same folder, that folder is treated as shared.
            const bool mine = m_confFile.isEmpty() && QByteArray(section.first.c_str()) == m_name;
            if (mine) {
                m_confFile = QFile::decodeName(mods + file);
                ours = LmInstallGuard::dataFolder(section.second);
                m_confShared = sections.size() > 1;
                // A section may hold several "File" entries under one key, so the whole range of
                // equal keys is read.
                for (auto it = section.second.lower_bound("File"); it != section.second.upper_bound("File"); ++it)
                    m_files.append(QByteArray(it->second.c_str()));
            } else if (section.second.find("DataPath") != section.second.end()) {
                const QByteArray folder = LmInstallGuard::dataFolder(section.second);
                others.append(folder.isNull() ? roughFolder(section.second) : folder);
            }
        }
    }
    // Set before the check for sharing, so the relative folder is known even when m_dataFolder
    // stays null.
    m_relative = ours;
    if (ours.isNull())
        return;
    // An empty folder here means that the other work's path is absent or comes down to the install
    // folder itself, so it cannot be told apart from ours and counts as shared.
    for (const QByteArray& other : others)
        if (other.isEmpty() || overlaps(ours, other))
            return;
    m_dataFolder = LmInstallGuard::insideFolder(installFolder, ours);
}

bool LmInstalledWork::dropSection() {
    if (!m_confShared)
        return QFile::remove(m_confFile);
    sword::SWConfig config(QFile::encodeName(m_confFile).constData());
    config.getSections().erase(sword::SWBuf(m_name.constData()));
    config.save();
    return true;
}

bool LmInstalledWork::remove() {
    if (!found() || m_dataFolder.isNull())
        return false;
    // A missing data folder is no failure; the configuration entry still goes.
    if (exists(m_dataFolder))
        util::directory::removeRecursive(m_dataFolder);
    return dropSection();
}

bool LmInstalledWork::moveAside() {
    // A second call before restore() or discardAside() would overwrite the kept text and folder
    // name, so it is refused.
    if (!found() || m_dataFolder.isNull() || m_aside)
        return false;
    QFile conf(m_confFile);
    if (!conf.open(QIODevice::ReadOnly))
        return false;
    // Read before anything changes, so that a file that cannot be opened stops the move while all
    // is still in place.
    m_confText = conf.readAll();
    conf.close();

    if (exists(m_dataFolder)) {
        int n = 0;
        // Counts up from 1 to the first free name. The new name lies beside the old one, so the
        // rename stays within one parent folder.
        do
            m_asideFolder = m_dataFolder + QStringLiteral(".lumora-old-%1").arg(++n);
        while (exists(m_asideFolder));
        if (::rename(QFile::encodeName(m_dataFolder).constData(),
                     QFile::encodeName(m_asideFolder).constData()) != 0) {
            m_asideFolder.clear();
            return false;
        }
    }
    if (!dropSection()) {
        // The folder goes back to its place, so a failed second step does not leave the work half
        // removed.
        if (!m_asideFolder.isEmpty())
            ::rename(QFile::encodeName(m_asideFolder).constData(), QFile::encodeName(m_dataFolder).constData());
        m_asideFolder.clear();
        return false;
    }
    m_aside = true;
    return true;
}

bool LmInstalledWork::restore() {
    if (!m_aside)
        return false;
    bool ok = true;
    if (!m_asideFolder.isEmpty()) {
        // rename() cannot replace a folder that has content, so whatever the update put there must
        // go first.
        if (exists(m_dataFolder))
            util::directory::removeRecursive(m_dataFolder);
        ok = ::rename(QFile::encodeName(m_asideFolder).constData(),
                      QFile::encodeName(m_dataFolder).constData()) == 0;
    }
    QFile conf(m_confFile);
    // ok stands last so that the text is written back even when the rename failed. The whole file
    // is replaced by the kept text, including the sections of other works.
    ok = conf.open(QIODevice::WriteOnly | QIODevice::Truncate) && conf.write(m_confText) == m_confText.size() && ok;
    m_aside = false;
    m_asideFolder.clear();
    return ok;
}

void LmInstalledWork::discardAside() {
    // m_asideFolder is empty when the work had no data folder to move; then there is nothing to
    // delete.
    if (m_aside && !m_asideFolder.isEmpty())
        util::directory::removeRecursive(m_asideFolder);
    m_aside = false;
    m_asideFolder.clear();
}
