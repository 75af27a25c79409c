/*
 * Finds the installed and per-user folders once, keeps them in file-level variables and hands them
 * out through getters; it also loads icons and offers helpers for folder trees. initDirectoryCache
 * must run before the getters and getIcon, as until then each QDir is default-constructed and
 * stands for the current directory. It goes from the program's folder up to the install prefix,
 * demands every installed folder, then creates missing user folders. The tree helpers take their
 * paths as arguments and do not need the cache.
 */
#include "util/directory.h"

#include "util/lmfileiconengine.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QtGlobal>

#include <cstdlib>

namespace util {
namespace directory {

namespace {

QDir cachedSwordPathDir;
QDir cachedIconDir;
QDir cachedJavascriptDir;
QDir cachedLicenseDir;
QDir cachedPicsDir;
QDir cachedLocaleDir;
QDir cachedHandbookDir;
QDir cachedHowtoDir;
QDir cachedDisplayTemplatesDir;
QDir cachedUserHomeDir;
QDir cachedUserBaseDir;
QDir cachedUserHomeSwordDir;
QDir cachedUserHomeSwordModsDir;
QDir cachedUserSessionsDir;
QDir cachedUserCacheDir;
QDir cachedUserIndexDir;
QDir cachedUserDisplayTemplatesDir;
bool cacheReady = false;

/// Enters sub from base, creating it when missing.
bool enterOrMake(QDir& dir, const QDir& base, const QString& sub) {
    dir = base;
    // A failed cd leaves dir at base, so mkdir creates sub there; the second cd then enters the
    // new folder.
    if (dir.cd(sub) || (dir.mkdir(sub) && dir.cd(sub)))
        return true;
    // A folder that cannot be made still names its own place, never its
    // parent: whatever later lists or removes "its" contents must not reach
    // the folders beside it.
    dir = QDir(base.absoluteFilePath(sub));
    return false;
}

// On failure dir is left at the prefix or at the unreadable folder, so callers must go by the
// result.
bool enterReadable(QDir& dir, const QDir& prefix, const QString& sub) {
    dir = prefix;
    return dir.cd(sub) && dir.isReadable();
}

/// Tries share/lumora/docs/<kind>/<locale>, then its language, then "en/".
bool enterLocalized(QDir& dir, const QDir& prefix, const QString& kind) {
    const QString localeName = QLocale::system().name();
    // For "de_DE" the language is "de", so the folders tried are "de_DE", "de" and "en/"; a name
    // without an underscore is its own language and is tried twice.
    const QString language = localeName.section('_', 0, 0);
    const QString base = QStringLiteral("share/lumora/docs/") + kind + '/';
    for (const QString& sub : {base + localeName, base + language, base + QStringLiteral("en/")}) {
        dir = prefix;
        if (dir.cd(sub))
            return true;
    }
    return false;
}

// Without NoDotAndDotDot the recursive callers would step into the folder itself and its parent.
// The list is read in full first, so callers may delete entries while they walk it.
QFileInfoList entries(const QString& dir, QDir::Filters filters) {
    return QDir(dir).entryInfoList(filters | QDir::NoDotAndDotDot);
}

// Sums file sizes depth first. onPath holds the canonical folders from the start down to this one,
// so a loop of links ends with 0; the entry is taken out again on return, so a folder reached by
// two separate routes counts twice. Hidden entries are not listed and do not count.
quint64 dirSize(const QString& dir, QSet<QString>& onPath) {
    QFileInfo info(dir);
    if (!info.isDir())
        return 0;
    const QString canonical = info.canonicalFilePath();
    if (onPath.contains(canonical))
        return 0;
    onPath.insert(canonical);
    quint64 total = 0;
    for (const QFileInfo& f : entries(dir, QDir::Files))
        total += static_cast<quint64>(f.size());
    for (const QFileInfo& d : entries(dir, QDir::Dirs))
        total += dirSize(d.absoluteFilePath(), onPath);
    onPath.remove(canonical);
    return total;
}

// Copies the contents of src into dest, which must already exist. Files of the same name are
// replaced, other entries in dest stay, and errors are not reported.
void copyTree(const QString& src, const QString& dest, QSet<QString>& onPath) {
    const QString canonical = QFileInfo(src).canonicalFilePath();
    if (canonical.isEmpty() || onPath.contains(canonical))
        return;
    onPath.insert(canonical);
    for (const QFileInfo& f : entries(src, QDir::Files)) {
        const QString target = dest + '/' + f.fileName();
        // QFile::copy refuses an existing target, so that goes first; the link test catches a
        // dangling link, for which exists is false.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            QFile::remove(target);
        QFile::copy(src + '/' + f.fileName(), target);
    }
    for (const QFileInfo& d : entries(src, QDir::Dirs)) {
        const QString target = dest + '/' + d.fileName();
        if (!QFileInfo(target).isDir())
            QDir().mkdir(target);
        copyTree(src + '/' + d.fileName(), target, onPath);
    }
    onPath.remove(canonical);
}

} // namespace

bool initDirectoryCache() {
    const QString appDir = QCoreApplication::applicationDirPath();
    // For a program in "/usr/bin" the prefix becomes "/usr", and the icons are expected in
    // "/usr/share/lumora/icons".
    QDir prefix(QDir(appDir).absolutePath());
    if (!prefix.cdUp()) {
        qWarning() << "Cannot cd up from directory " << appDir;
        return false;
    }

    cachedSwordPathDir = QDir();
    if (qEnvironmentVariableIsSet("SWORD_PATH")) {
        cachedSwordPathDir = QDir(QString::fromLocal8Bit(qgetenv("SWORD_PATH")));
        // The library starts later and must find the variable empty.
        static char emptySwordPath[] = "SWORD_PATH=";
        // putenv keeps the pointer itself and copies nothing, so the array must be static.
        putenv(emptySwordPath);
    }

    enum Check { Readable, Exists, Localized };
    struct Installed {
        QDir* dir;
        const char* sub;
        Check check;
        const char* warning;
    };
    // Checked from top to bottom; the first folder that fails ends the function with a warning. In
    // Localized rows sub is only the kind of document, and enterLocalized builds the path.
    const Installed installed[] = {
        {&cachedIconDir, "share/lumora/icons", Readable,
         "Cannot find icon directory relative to"},
        {&cachedJavascriptDir, "share/lumora/javascript", Readable,
         "Cannot find javascript directory relative to"},
        {&cachedLicenseDir, "share/lumora/license", Readable,
         "Cannot find license directory relative to"},
        {&cachedPicsDir, "share/lumora/pics", Readable,
         "Cannot find pictures directory relative to"},
        {&cachedLocaleDir, "share/lumora/locale", Exists,
         "Cannot find locale directory relative to"},
        {&cachedHandbookDir, "handbook", Localized,
         "Cannot find handbook directory relative to"},
        {&cachedHowtoDir, "howto", Localized, "Cannot find howto directory relative to"},
        {&cachedDisplayTemplatesDir, "share/lumora/display-templates/", Exists,
         "Cannot find display template directory relative to"},
    };
    for (const Installed& folder : installed) {
        const QString sub = QString::fromLatin1(folder.sub);
        bool found = false;
        switch (folder.check) {
        case Readable:
            found = enterReadable(*folder.dir, prefix, sub);
            break;
        case Exists:
            *folder.dir = prefix;
            found = folder.dir->cd(sub);
            break;
        case Localized:
            found = enterLocalized(*folder.dir, prefix, sub);
            break;
        }
        if (!found) {
            qWarning() << folder.warning << appDir;
            return false;
        }
    }

    cachedUserHomeDir = QDir(QString::fromLocal8Bit(qgetenv("HOME")));

    struct User {
        QDir* dir;
        const QDir* base;
        const char* sub;
        bool needed;
        const char* warning;
    };
    // The order matters: a row's base must be filled by an earlier row, as ".sword" is before
    // "mods.d" and ".lumora" before "sessions". Rows with needed set to false only warn on
    // failure.
    const User user[] = {
        {&cachedUserBaseDir, &cachedUserHomeDir, ".lumora", true,
         "Could not create user setting directory."},
        {&cachedUserHomeSwordDir, &cachedUserHomeDir, ".sword", true,
         "Could not create user home .sword directory."},
        {&cachedUserHomeSwordModsDir, &cachedUserHomeSwordDir, "mods.d", true,
         "Could not create user home .sword mods.d directory."},
        {&cachedUserSessionsDir, &cachedUserBaseDir, "sessions", true,
         "Could not create user sessions directory."},
        {&cachedUserCacheDir, &cachedUserBaseDir, "cache", true,
         "Could not create user cache directory."},
        {&cachedUserIndexDir, &cachedUserBaseDir, "indices", false,
         "Could not create user indices directory."},
        {&cachedUserDisplayTemplatesDir, &cachedUserBaseDir, "display-templates", false,
         "Could not create user display templates directory."},
    };
    for (const User& folder : user) {
        if (enterOrMake(*folder.dir, *folder.base, QString::fromLatin1(folder.sub)))
            continue;
        qWarning() << folder.warning;
        if (folder.needed)
            return false;
    }
    // Reached only when every needed folder is there; an early return leaves the flag as it was.
    cacheReady = true;
    return true;
}

bool directoryCacheReady() { return cacheReady; }

const QDir& getSwordPathDir() { return cachedSwordPathDir; }
const QDir& getIconDir() { return cachedIconDir; }
const QDir& getJavascriptDir() { return cachedJavascriptDir; }
const QDir& getLicenseDir() { return cachedLicenseDir; }
const QDir& getPicsDir() { return cachedPicsDir; }
const QDir& getLocaleDir() { return cachedLocaleDir; }
const QDir& getHandbookDir() { return cachedHandbookDir; }
const QDir& getHowtoDir() { return cachedHowtoDir; }
const QDir& getDisplayTemplatesDir() { return cachedDisplayTemplatesDir; }
const QDir& getUserHomeDir() { return cachedUserHomeDir; }
const QDir& getUserBaseDir() { return cachedUserBaseDir; }
const QDir& getUserHomeSwordDir() { return cachedUserHomeSwordDir; }
const QDir& getUserHomeSwordModsDir() { return cachedUserHomeSwordModsDir; }
const QDir& getUserSessionsDir() { return cachedUserSessionsDir; }
const QDir& getUserCacheDir() { return cachedUserCacheDir; }
const QDir& getUserIndexDir() { return cachedUserIndexDir; }
const QDir& getUserDisplayTemplatesDir() { return cachedUserDisplayTemplatesDir; }

// Returned references stay valid because nothing is removed from the static cache. Only icons that
// were found are cached, so a missing name searches the disk and warns again on each call.
const QIcon& getIcon(const QString& name) {
    static QHash<QString, QIcon> iconCache;
    static const QIcon nullIcon;

    QString plainName = name;
    // "find.svg" and "find" both become "find" and share one cache entry.
    if (plainName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        plainName.chop(4);

    auto it = iconCache.constFind(plainName);
    if (it != iconCache.constEnd())
        return *it;

    const QString base = cachedIconDir.canonicalPath() + '/' + plainName;
    // Scalable icons are read when first drawn.
    if (QFileInfo(base + QStringLiteral(".svg")).isFile())
        return *iconCache.insert(plainName, QIcon(new LmFileIconEngine(base + QStringLiteral(".svg"))));
    if (QFileInfo(base + QStringLiteral(".png")).isFile())
        return *iconCache.insert(plainName, QIcon(base + QStringLiteral(".png")));
    const QString lastTried = base + QStringLiteral(".png");
    // This test ends the recursion: a missing "default" icon yields the null icon instead of
    // another call for itself.
    if (plainName != QLatin1String("default")) {
        qWarning() << "Cannot find icon file" << lastTried << ", using default icon.";
        return getIcon(QStringLiteral("default"));
    }
    qWarning() << "Cannot find default icon" << lastTried << ", using null icon.";
    return nullIcon;
}

void removeRecursive(const QString& dir) {
    if (dir.isEmpty())
        return;
    const QFileInfo info(dir);
    // isDir follows links, so links are tested first; otherwise the contents of the target would
    // be deleted.
    if (info.isSymLink()) {
        QFile::remove(dir);
        return;
    }
    if (!info.isDir())
        return;
    const QDir d(dir);
    // Hidden and System add dot files and dangling links to the list.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System;
    for (const QFileInfo& entry : entries(dir, all)) {
        if (entry.isSymLink())
            QFile::remove(entry.absoluteFilePath()); // the link, not its target
        else if (entry.isDir()) {
            if (!entry.isHidden())
                removeRecursive(entry.absoluteFilePath());
        } else if (entry.isFile())
            QFile::remove(entry.absoluteFilePath());
    }
    // rmdir removes only an empty folder, so it comes last, and dir stays if anything is left in
    // it.
    QDir().rmdir(d.absolutePath());
}

quint64 getDirSizeRecursive(const QString& dir) {
    QSet<QString> onPath;
    return dirSize(dir, onPath);
}

void copyRecursive(const QString& src, const QString& dest) {
    QSet<QString> onPath;
    copyTree(src, dest, onPath);
}

QString convertDirSeparators(const QString& path) {
    QString result = path;
    // Replaces every backslash, so "a\b" becomes "a/b", even where file names may contain one.
    result.replace('\\', '/');
    return result;
}

} // namespace directory
} // namespace util
