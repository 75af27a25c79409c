#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTBACKEND_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTBACKEND_H

#include <QDir>
#include <QString>
#include <QStringList>

#include <installmgr.h>

class CSwordBackend;

/// The library's configuration of install sources ("InstallMgr.conf") and
/// install folders ("sword.conf"). Every call reads the files anew;
/// captions and folder texts are UTF-8 in the files.
namespace instbackend {

/// Appends the source to "InstallMgr.conf" (an FTP source loses one
/// trailing "/" of its directory). False, with nothing written, for a type
/// other than "FTP" and "DIR", a field holding "|" or a control character,
/// or a remote source whose server or uid could name another folder.
bool addSource(sword::InstallSource& source);

/// The source with that caption, remote sources first; a placeholder of
/// type "EMPTY" (caption "unknown caption") when there is none.
sword::InstallSource source(const QString& caption);

/// Removes the first entry whose caption is the given one; false when
/// there was none.
bool deleteSource(const QString& caption);

/// Captions of the remote sources (sorted), then of the local ones (in
/// file order).
QStringList sourceList();

/// Type "FTP".
bool isRemote(const sword::InstallSource& source);

/// Sets "PassiveFTP" of section "General" to "true".
void initPassiveFtpMode();

/// The install manager's folder and its configuration file.
QString configPath();
QString configFilename();

/// The folders the shared backend reads works from.
QStringList targetList();

/// Rewrites the "Install" section of "sword.conf" with the folders (the
/// first as "DataPath", the others as "AugmentPath"), leaving out the
/// user's own SWORD folder and keeping the file's other sections, then
/// reloads the shared backend. False, after a warning, when the file cannot
/// be written.
bool setTargetList(const QStringList& targets);

QString swordConfigFilename();
/// The user's own SWORD folder, "~/.sword/".
QDir swordDir();

/// A new library manager over the source's works (its local copy for a
/// remote source, its folder for a local one); the caller owns it.
CSwordBackend* backend(const sword::InstallSource& source);

} // namespace instbackend

#endif
