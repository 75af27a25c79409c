/*
 * Keeps a file-per-entry work inside its data folder by checking file names before the base driver
 * uses them. On construction the names in both testament indexes are scanned, and the first bad
 * one is kept as a problem that makes isWritable() refuse for the object's lifetime. Reading and
 * writing an entry check the current name once more through currentName() and insideFolder(),
 * since the index and the links on disk can change after the scan. Linking and deleting rest on
 * isWritable() alone.
 */
#include "backend/drivers/lmrawfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <versekey.h>

namespace {

// Starts at the highest byte, so the bytes 34 12 (hex) give 0x1234 whatever the byte order of the
// machine.
quint32 readLe(const char* p, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(p[i]);
    return v;
}

// The added slash keeps "/data/work2" from counting as inside "/data/work"; the folder itself does
// not count either.
bool within(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

LmRawFiles::LmRawFiles(const char* path, const char* name, const char* description,
                       SWTextEncoding encoding, SWTextDirection direction,
                       SWTextMarkup markup, const char* language)
    : sword::RawFiles(path, name, description, nullptr, encoding, direction, markup, language),
      m_folder(QFile::decodeName(this->path)) {
    // Every name in the index ("ot.vss"/"nt.vss": offset and 16-bit size of
    // the name in "ot"/"nt") must stay in the folder.
    for (const char* t : {"ot", "nt"}) {
        QFile index(m_folder + QLatin1Char('/') + QLatin1String(t) + QLatin1String(".vss"));
        QFile names(m_folder + QLatin1Char('/') + QLatin1String(t));
        // A testament that lacks either file has no names to check and is no problem.
        if (!index.open(QIODevice::ReadOnly) || !names.open(QIODevice::ReadOnly))
            continue;
        if (index.size() > (qint64(16) << 20)) {
            m_writeProblem = QStringLiteral("its index is larger than any versification needs");
            break;
        }
        const QByteArray records = index.readAll();
        // A partial record at the end is ignored, and the first bad name ends the scan.
        for (int i = 0; i + 6 <= records.size() && m_writeProblem.isEmpty(); i += 6) {
            const quint32 start = readLe(records.constData() + i, 4);
            const quint32 size = readLe(records.constData() + i + 4, 2);
            if (size == 0 || !names.seek(start))
                continue;
            QByteArray entry = names.read(size);
            if (entry.contains('\0'))
                entry.truncate(entry.indexOf('\0'));
            if (!insideFolder(m_folder, entry))
                m_writeProblem = QStringLiteral("an entry names the file \"%1\" outside the work's folder")
                                     .arg(QString::fromLocal8Bit(entry));
        }
    }
    if (!m_writeProblem.isEmpty())
        qWarning("The work \"%s\" is not writable: %s", name ? name : "",
                 m_writeProblem.toUtf8().constData());
}

bool LmRawFiles::insideFolder(const QString& folderName, const QByteArray& rawName) {
    const int nul = rawName.indexOf('\0');
    const QByteArray name = nul < 0 ? rawName : rawName.left(nul);
    if (name.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(folderName);
    // With the folder "/d/w", the name "../x" cleans to "/d/x" and is refused before any link is
    // resolved.
    const QString file = QDir::cleanPath(folder + QLatin1Char('/') + QFile::decodeName(name));
    if (!within(file, folder))
        return false;
    // Links: the real file (or, for a new one, its real folder) must lie in
    // the real data folder. A dangling link is refused.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (realFolder.isEmpty())
        return false;
    const QFileInfo info(file);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too; the
    // canonical path is then empty and fails within().
    if (info.exists() || info.isSymLink())
        return within(info.canonicalFilePath(), realFolder);
    const QString realParent = QFileInfo(info.absolutePath()).canonicalFilePath();
    // A parent that does not exist has an empty canonical path and is refused.
    return realParent == realFolder || within(realParent, realFolder);
}

QByteArray LmRawFiles::currentName() const {
    const sword::VerseKey& key = getVerseKey();
    long start = 0;
    unsigned short size = 0;
    findOffset(key.getTestament(), key.getTestamentIndex(), &start, &size);
    if (!size)
        return QByteArray();
    sword::SWBuf name;
    readText(key.getTestament(), start, size, name);
    return QByteArray(name.c_str(), int(name.length()));
}

sword::SWBuf& LmRawFiles::getRawEntryBuf() const {
    const QByteArray name = currentName();
    // An empty name means no entry and is left to the base driver; a refused name reads as an
    // empty entry.
    if (!name.isEmpty() && !insideFolder(m_folder, name)) {
        entryBuf = "";
        return entryBuf;
    }
    return sword::RawFiles::getRawEntryBuf();
}

void LmRawFiles::setEntry(const char* text, long length) {
    if (!isWritable()) {
        qWarning("The work \"%s\" is not writable: %s", getName(), m_writeProblem.toUtf8().constData());
        return;
    }
    const QByteArray name = currentName();
    if (!name.isEmpty() && !insideFolder(m_folder, name)) {
        qWarning("The entry of \"%s\" names a file outside the work's folder: not written", getName());
        return;
    }
    sword::RawFiles::setEntry(text, length);
}

void LmRawFiles::linkEntry(const sword::SWKey* linkKey) {
    if (isWritable())
        sword::RawFiles::linkEntry(linkKey);
}

void LmRawFiles::deleteEntry() {
    if (isWritable())
        sword::RawFiles::deleteEntry();
}

bool LmRawFiles::isWritable() const {
    return m_writeProblem.isEmpty() && sword::RawFiles::isWritable();
}
