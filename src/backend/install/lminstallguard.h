#ifndef LUMORA_BACKEND_INSTALL_LMINSTALLGUARD_H
#define LUMORA_BACKEND_INSTALL_LMINSTALLGUARD_H

#include <QByteArray>
#include <QString>

#include <swconfig.h>

namespace sword {
class InstallSource;
}

/// Checks that keep what an install source offers inside the folders an
/// install may touch: a source's server and uid, a work's data paths and
/// texts written into configuration lines.
class LmInstallGuard {
public:
    /// A host name or address with an optional port ("ftp.example.org",
    /// "127.0.0.1:2121").
    static bool isServerName(const QByteArray& server);

    /// Letters, digits and ".", "-", "_", ":", not starting with ".": a name
    /// that stays one folder below the install manager's own.
    static bool isPlainToken(const QByteArray& token);

    /// Whether the source's uid (or its server, which stands in for an
    /// empty uid) and, for a remote source, its server may name a folder and
    /// a URL. A local source is judged by its folder alone (isLocalFolder):
    /// no folder is made for it, whatever its server and uid say.
    static bool isSafeSource(const sword::InstallSource& source);

    /// A folder name of at most 4096 bytes without control characters.
    static bool isLocalFolder(const QByteArray& folder);

    /// No "|" and no control characters.
    static bool isConfigField(const QString& text);

    /// The folder of a work's data relative to its library, as
    /// "modules/texts/ztext/kjv", or a null array when the work's DataPath or
    /// one of its File entries is not a plain relative path below
    /// "modules/".
    static QByteArray dataFolder(const sword::ConfigEntMap& section);

    /// root + "/" + relative when root exists and no existing part of the
    /// path below it is a symbolic link or a file; else a null string.
    static QString insideFolder(const QString& root, const QByteArray& relative);

    /// Reads a regular file of at most limit bytes into data; a symbolic
    /// link, pipe, device or socket is never opened. False when the file is
    /// none, too big or unreadable.
    static bool readRegularFile(const QString& path, qint64 limit, QByteArray* data);
};

#endif
