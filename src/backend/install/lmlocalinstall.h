#ifndef LUMORA_BACKEND_INSTALL_LMLOCALINSTALL_H
#define LUMORA_BACKEND_INSTALL_LMLOCALINSTALL_H

#include <QAtomicInt>
#include <QString>

class LmInstalledWork;

/// Copies one work from a local install source (a folder holding "mods.d"
/// and "modules") into an install folder: the files of its data folder, or
/// its "File" entries when it has any, then its configuration file. Only
/// regular files inside the source folder are read: no part of a path is
/// followed through a symbolic link, and a link, pipe, device or socket in
/// the data folder refuses the install before anything is written. Files
/// are written under a temporary name and renamed into place, so a link in
/// the install folder is replaced, never written through.
class LmLocalInstall {
public:
    enum class Result { Installed, Refused, Failed, Stopped };

    /// work is the work as found in sourceFolder; stop, when given and set,
    /// ends the copy between two pieces of a file. why (when given) says
    /// what refused or failed the copy.
    static Result copy(const LmInstalledWork& work, const QString& sourceFolder, const QString& installFolder,
                       const QAtomicInt* stop = nullptr, QString* why = nullptr);
};

#endif
