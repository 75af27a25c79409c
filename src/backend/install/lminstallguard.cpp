/*
 * Judges the names, paths and files that come with an install source, and answers with a bool, a
 * cleaned path or nothing. The name checks and dataFolder work on text alone, while insideFolder
 * and readRegularFile also ask the file system. modulePath is the shared parser for data paths:
 * dataFolder sends both the DataPath and the File entries through it, so they obey the same rules.
 * No state is kept between calls, and a refusal carries no reason.
 */
#include "backend/install/lminstallguard.h"

#include <QFile>
#include <QList>

#include <installmgr.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would otherwise be
// negative and count as control characters.
bool hasControl(const QByteArray& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

/// The parts of a relative path below "modules/", or nothing.
QList<QByteArray> modulePath(QByteArray path) {
    if (path.isEmpty() || path.contains('\\') || hasControl(path) || path.startsWith('/'))
        return {};
    if (path.startsWith("./"))
        path.remove(0, 2);
    // A trailing slash would give an empty last part. "./modules/texts/ztext/kjv/" ends up as the
    // four parts modules, texts, ztext and kjv.
    while (path.endsWith('/'))
        path.chop(1);
    const QList<QByteArray> parts = path.split('/');
    for (const QByteArray& part : parts)
        if (part.isEmpty() || part == "." || part == "..")
            return {};
    if (parts.size() < 2 || parts.first() != "modules")
        return {};
    return parts;
}

QByteArray entry(const sword::ConfigEntMap& section, const char* key) {
    auto it = section.find(key);
    return it != section.end() ? QByteArray(it->second.c_str()) : QByteArray();
}

} // namespace

bool LmInstallGuard::isServerName(const QByteArray& server) {
    if (server.isEmpty() || server.size() > 255)
        return false;
    QByteArray host = server;
    const int colon = server.lastIndexOf(':');
    if (colon >= 0) {
        const QByteArray port = server.mid(colon + 1);
        bool ok = false;
        const int number = port.toInt(&ok);
        if (!ok || port.isEmpty() || number < 1 || number > 65535 || port.startsWith('+'))
            return false;
        host = server.left(colon);
    }
    if (host.isEmpty() || host.startsWith('.') || host.startsWith('-') || host.endsWith('-'))
        return false;
    for (const char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || c == '.' || c == '-';
        if (!ok)
            return false;
    }
    return !host.contains("..");
}

bool LmInstallGuard::isPlainToken(const QByteArray& token) {
    // With no leading dot and no slash in the set below, a token can be neither "." nor ".." and
    // stays one path part.
    if (token.isEmpty() || token.size() > 255 || token.startsWith('.'))
        return false;
    for (const char c : token) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || c == '.' || c == '-' || c == '_' || c == ':';
        if (!ok)
            return false;
    }
    return true;
}

bool LmInstallGuard::isSafeSource(const sword::InstallSource& source) {
    if (QByteArray(source.type.c_str()) == "DIR")
        return isLocalFolder(source.directory.c_str());
    const QByteArray uid(source.uid.c_str());
    const QByteArray server(source.source.c_str());
    if (!isPlainToken(uid.isEmpty() ? server : uid))
        return false;
    return isServerName(server);
}

bool LmInstallGuard::isLocalFolder(const QByteArray& folder) {
    return !folder.isEmpty() && folder.size() <= 4096 && !hasControl(folder);
}

bool LmInstallGuard::isConfigField(const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char('|') || c.category() == QChar::Other_Control
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

QByteArray LmInstallGuard::dataFolder(const sword::ConfigEntMap& section) {
    QList<QByteArray> parts = modulePath(entry(section, "DataPath"));
    if (parts.isEmpty())
        return QByteArray();
    const QByteArray driver = entry(section, "ModDrv").toLower();
    // Lexicons and general books name a file stem inside their folder.
    if (driver == "rawld" || driver == "rawld4" || driver == "zld" || driver == "rawgenbook") {
        // "modules/lexdict/zld/strongs/strongs" becomes "modules/lexdict/zld/strongs". A stem
        // directly below "modules" leaves one part and is refused, as the folder would be
        // "modules" itself.
        parts.removeLast();
        if (parts.size() < 2)
            return QByteArray();
    }
    // File may occur many times in the map; one bad entry refuses the whole work, even when its
    // DataPath is good.
    for (auto it = section.lower_bound("File"); it != section.upper_bound("File"); ++it)
        if (modulePath(QByteArray(it->second.c_str())).isEmpty())
            return QByteArray();
    return parts.join('/');
}

QString LmInstallGuard::insideFolder(const QString& root, const QByteArray& relative) {
    struct stat st;
    const QByteArray base = root.toLocal8Bit();
    // stat follows links, so root itself may be one; the parts below it are looked at with lstat.
    if (base.isEmpty() || ::stat(base.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QString();
    if (relative.isEmpty() || relative.startsWith('/'))
        return QString();
    QByteArray path = base.endsWith('/') ? base.left(base.size() - 1) : base;
    for (const QByteArray& part : relative.split('/')) {
        if (part.isEmpty() || part == "." || part == "..")
            return QString();
        path += '/' + part;
        if (::lstat(path.constData(), &st) != 0)
            break; // nothing below exists yet
        // lstat reports a link as a link, so one that points to a folder fails here just like a
        // file.
        if (!S_ISDIR(st.st_mode))
            return QString();
    }
    return QString::fromLocal8Bit(base.endsWith('/') ? base + relative : base + '/' + relative);
}

bool LmInstallGuard::readRegularFile(const QString& path, qint64 limit, QByteArray* data) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // The type is looked at before the open, which may have effects on a
    // device; the open itself neither follows a link nor waits on a pipe.
    if (name.isEmpty() || ::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The name may lead to another file since the lstat, so the type is asked again of what was
    // really opened.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit;
    QByteArray bytes;
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // The size is counted again while reading, as the file can grow after fstat. With a limit
        // of 10, 8 bytes held and 3 more read end in false; exactly 10 pass.
        if (bytes.size() + got > limit)
            ok = false;
        else
            bytes.append(buffer, int(got));
    }
    ::close(fd);
    if (ok)
        *data = bytes;
    return ok;
}
