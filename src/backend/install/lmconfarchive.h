#ifndef LUMORA_BACKEND_INSTALL_LMCONFARCHIVE_H
#define LUMORA_BACKEND_INSTALL_LMCONFARCHIVE_H

#include <QString>

/// The list of works of a remote source: a gzip-compressed tar file of its
/// "mods.d" folder.
class LmConfArchive {
public:
    /// Unpacks the archive into folder/mods.d, which must exist. Every entry
    /// is checked first: only regular files directly inside "mods.d" (and
    /// that folder itself) with relative names without "..". When any entry
    /// is refused or the archive is damaged nothing is written, error (when
    /// given) says why and the result is false.
    static bool extract(const QString& archive, const QString& folder, QString* error = nullptr);
};

#endif
