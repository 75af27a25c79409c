/*
 * Unpacks a gzip-compressed tar archive of configuration files in two passes. The whole archive is
 * first read into memory, and its headers are walked block by block, checking each entry and
 * noting where its content lies. Only when the walk has ended without a refusal are the noted
 * members written below mods.d, so a bad entry at the end still prevents the first file from being
 * written. The helpers return false or -1 for bad input, and extract() turns that into a message.
 */
#include "backend/install/lmconfarchive.h"

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Far above any real list of works; a bigger archive is refused, not read.
constexpr qint64 maxUnpacked = 64 * 1024 * 1024;
constexpr int block = 512;

// The content stays in the unpacked data; offset and size point into it, so that buffer must
// outlive the member and stay unchanged.
struct Member {
    QByteArray name;
    qint64 offset = 0;
    qint64 size = 0;
};

bool fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

bool readAll(const QString& archive, QByteArray* out, QString* error) {
    gzFile in = gzopen(archive.toLocal8Bit().constData(), "rb");
    if (!in)
        return fail(error, QStringLiteral("cannot open the archive"));
    char buffer[65536];
    int got = 0;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0) {
        // Checked before appending, so the limit counts unpacked bytes and memory use stays
        // bounded however well the archive compresses.
        if (out->size() + got > maxUnpacked) {
            gzclose(in);
            return fail(error, QStringLiteral("the archive is too big"));
        }
        out->append(buffer, got);
    }
    // gzread() gives 0 at the end of the data and a negative number on an error, so the loop's
    // last value tells the two apart.
    const bool ok = got == 0;
    gzclose(in);
    return ok || fail(error, QStringLiteral("the archive is damaged"));
}

// Reads a number field of a tar header: spaces, octal digits, then only spaces or zero bytes.
// "0000644" gives 420; a field without digits or with another character gives -1. Twelve digits
// need 36 bits, so the value cannot overflow.
qint64 octal(const char* field, int length) {
    qint64 value = 0;
    int i = 0;
    while (i < length && field[i] == ' ')
        ++i;
    bool any = false;
    for (; i < length && field[i] >= '0' && field[i] <= '7'; ++i) {
        value = value * 8 + (field[i] - '0');
        any = true;
    }
    for (; i < length; ++i)
        if (field[i] != ' ' && field[i] != '\0')
            return -1;
    return any ? value : -1;
}

// A field that fills its whole width has no closing zero byte, hence the bounded length.
QByteArray text(const char* field, int length) {
    return QByteArray(field, static_cast<int>(qstrnlen(field, length)));
}

bool plainName(const QByteArray& name) {
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\'))
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

bool LmConfArchive::extract(const QString& archive, const QString& folder, QString* error) {
    QByteArray data;
    if (!readAll(archive, &data, error))
        return false;

    QList<Member> members;
    qint64 at = 0;
    while (at + block <= data.size()) {
        const char* header = data.constData() + at;
        if (QByteArray(header, block).count('\0') == block)
            break; // end of archive
        qint64 sum = 0;
        // The checksum field itself counts as eight spaces, because the sum is defined that way;
        // the other bytes count unsigned.
        for (int i = 0; i < block; ++i)
            sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
        if (octal(header + 148, 8) != sum)
            return fail(error, QStringLiteral("an archive header is damaged"));
        const qint64 size = octal(header + 124, 12);
        if (size < 0)
            return fail(error, QStringLiteral("an archive entry has no readable size"));
        QByteArray name = text(header, 100);
        // The ustar format splits a long path in two, with the leading folders in the prefix
        // field.
        if (text(header + 257, 5) == "ustar") {
            const QByteArray prefix = text(header + 345, 155);
            if (!prefix.isEmpty())
                name = prefix + '/' + name;
        }
        const char type = header[156];
        const qint64 content = at + block;
        // Content is padded to whole blocks: 700 bytes take (700 + 511) / 512 * 512 = 1024, and 0
        // bytes take none.
        const qint64 next = content + (size + block - 1) / block * block;
        if (content + size > data.size())
            return fail(error, QStringLiteral("the archive ends inside an entry"));

        // Extended headers only describe the entry after them; the names
        // checked are those of the entries themselves.
        if (type != 'x' && type != 'g') {
            // "./mods.d/a.conf" and "mods.d/a.conf" are the same entry to the checks below, while
            // messages show the name as it was stored.
            QByteArray path = name;
            while (path.startsWith("./"))
                path.remove(0, 2);
            const bool isFolder = type == '5';
            if (isFolder) {
                while (path.endsWith('/'))
                    path.chop(1);
                if (path != "mods.d")
                    return fail(error, QStringLiteral("the archive holds the folder \"%1\"")
                                           .arg(QString::fromLocal8Bit(name)));
            } else {
                // A zero byte is the old mark of a regular file, and '7' is a contiguous file,
                // which is read like a regular one.
                if (type != '0' && type != '\0' && type != '7')
                    return fail(error, QStringLiteral("the archive entry \"%1\" is not a regular file")
                                           .arg(QString::fromLocal8Bit(name)));
                if (!path.startsWith("mods.d/") || !plainName(path.mid(7)))
                    return fail(error, QStringLiteral("the archive entry \"%1\" lies outside mods.d")
                                           .arg(QString::fromLocal8Bit(name)));
                members.append({path.mid(7), content, size});
            }
        }
        at = next;
    }

    const QByteArray target = folder.toLocal8Bit() + "/mods.d/";
    for (const Member& m : members) {
        // Removing the old name first lets O_EXCL create a new file, and an existing link is
        // replaced, not written through. When the archive names a file twice, the later entry
        // wins.
        const QByteArray path = target + m.name;
        ::unlink(path.constData());
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
            return fail(error, QStringLiteral("cannot write \"%1\"").arg(QString::fromLocal8Bit(path)));
        qint64 done = 0;
        // write() may take only part of the data, so the rest is offered again until all is
        // written or a call fails.
        while (done < m.size) {
            const ssize_t n = ::write(fd, data.constData() + m.offset + done, size_t(m.size - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fd);
        if (done != m.size)
            return fail(error, QStringLiteral("cannot write \"%1\"").arg(QString::fromLocal8Bit(path)));
    }
    return true;
}
