#ifndef LUMORA_UTIL_DIRECTORY_H
#define LUMORA_UTIL_DIRECTORY_H

#include <QDir>
#include <QIcon>
#include <QString>

/// Every folder the program uses, icon loading and folder-tree tools.
namespace util {
namespace directory {

/// Finds the installed data folders relative to the program and creates the
/// user folders. False (after a warning) when a needed folder is missing.
bool initDirectoryCache();

/// Whether initDirectoryCache() has succeeded, so the user folders are known.
bool directoryCacheReady();

const QDir& getSwordPathDir();
const QDir& getIconDir();
const QDir& getJavascriptDir();
const QDir& getLicenseDir();
const QDir& getPicsDir();
const QDir& getLocaleDir();
const QDir& getHandbookDir();
const QDir& getHowtoDir();
const QDir& getDisplayTemplatesDir();
const QDir& getUserHomeDir();
const QDir& getUserBaseDir();
const QDir& getUserHomeSwordDir();
const QDir& getUserHomeSwordModsDir();
const QDir& getUserSessionsDir();
const QDir& getUserCacheDir();
const QDir& getUserIndexDir();
const QDir& getUserDisplayTemplatesDir();

/// The named icon (".svg" may be given or not), cached, with the "default"
/// icon as fallback.
const QIcon& getIcon(const QString& name);

/// Deletes a folder tree. Symbolic links are removed, never followed.
void removeRecursive(const QString& dir);

/// Sum of the sizes of the non-hidden files in a folder tree.
quint64 getDirSizeRecursive(const QString& dir);

/// Copies a folder tree into the existing folder dest.
void copyRecursive(const QString& src, const QString& dest);

QString convertDirSeparators(const QString& path);

} // namespace directory
} // namespace util

#endif
