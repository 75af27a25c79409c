/*
 * Reads the data files of a work and tells in words what in them could make the library allocate
 * absurd amounts or loop without end; an empty string means nothing was found. problem() takes
 * driver, folder and stem from the module's configuration, and check() looks for a verdict stored
 * under the driver and a stamp of the files' sizes, times and identities. When there is none,
 * filesProblem() picks the check for the driver: trees, lexicons, raw verses or compressed verses.
 * The verdicts are shared by all threads under one lock, and a changed file gives a new stamp and
 * so a new check.
 */
#include "backend/drivers/lmworkcheck.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QVector>

#include <swmodule.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond any real work; they only keep the checks finite.
constexpr qint64 maxNodes = 10000000;
// Also keeps positions in stem.dat within int, which treeProblem() casts them to: 128 MiB is
// 134217728, well below 2^31.
constexpr qint64 maxTreeData = qint64(128) << 20;
constexpr qint64 maxLexiconEntries = 2000000;
// Records read at a time by forEachRecord(): with 8-byte records a chunk is 512 KiB, so a large
// index is not held in memory whole.
constexpr qint64 chunkRecords = 65536;

// Builds the value from the highest byte down: the bytes 01 02 (hex) give 0x0201. At most four
// bytes fit the result.
inline quint32 readLe(const char* p, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(p[i]);
    return v;
}

// Gives -1 for a missing file or a folder, which tells it apart from an empty file; a caller that
// uses the size as a bound raises it to 0.
qint64 fileSize(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

// Calls f(record) for every whole record of the file, a chunk at a time;
// stops early when f returns false. False when the file cannot be read.
template <typename F>
bool forEachRecord(const QString& path, int width, F&& f) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (;;) {
        const QByteArray chunk = file.read(chunkRecords * width);
        // Integer division drops an incomplete record at the end: 20 bytes of 8-byte records give
        // two calls. Checks that care about the rest must test the length themselves, as
        // cutShort() does.
        const int n = chunk.size() / width;
        for (int i = 0; i < n; ++i)
            if (!f(chunk.constData() + i * width))
                return true;
        // A chunk that is not full is taken as the end of the file.
        if (chunk.size() < chunkRecords * width)
            return true;
    }
}

// Longer than the data it is read from could give and than any real entry.
bool absurd(quint64 length, qint64 dataSize, quint64 cap = LmWorkCheck::maxEntryLength) {
    // Both bounds must be exceeded: a length up to cap passes even when it is larger than the
    // data, and a longer one passes when the data file is that large. A missing file's -1 is
    // raised to 0 first, since as an unsigned number it would exceed every length.
    return length > cap && length > quint64(qMax<qint64>(dataSize, 0));
}

QString tooLong(quint64 length) {
    return QStringLiteral("an entry claims a length of %1 bytes").arg(length);
}

// Raw verse data: testament index "ot.vss"/"nt.vss" (offset, size) over the
// data files "ot"/"nt". Only a size larger than the whole data file is
// refused: a shorter entry past the end reads as empty.
QString rawVerseProblem(const QString& folder, int sizeBytes) {
    for (const char* t : {"ot", "nt"}) {
        const qint64 data = fileSize(folder + QLatin1String(t));
        QString problem;
        // The result is ignored on purpose of the check: a work may lack a testament, and an index
        // that cannot be opened leaves problem empty. The callback returns false at the first bad
        // record, which ends the reading.
        forEachRecord(folder + QLatin1String(t) + QLatin1String(".vss"), 4 + sizeBytes,
                      [&](const char* p) {
                          const quint64 size = readLe(p + 4, sizeBytes);
                          if (absurd(size, data))
                              problem = tooLong(size);
                          return problem.isEmpty();
                      });
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// Compressed verse data: blocks "ot.bzs" (offset, compressed and inflated
// size) into "ot.bzz", verses "ot.bzv" (block, start, size).
QString zVerseProblem(const QString& folder, int sizeBytes) {
    for (const char* t : {"ot", "nt"}) {
        const QString base = folder + QLatin1String(t);
        const qint64 data = fileSize(base + QLatin1String(".bzz"));
        QString problem;
        forEachRecord(base + QLatin1String(".bzs"), 12, [&](const char* p) {
            const quint64 compressed = readLe(p + 4, 4);
            const quint64 inflated = readLe(p + 8, 4);
            // The compressed bytes must lie in the data file, so its size can justify a long
            // block. No file size bounds the inflated length, which is therefore held to the limit
            // outright.
            if (absurd(compressed, data, LmWorkCheck::maxCompressedLength))
                problem = QStringLiteral("a compressed block claims a length of %1 bytes").arg(compressed);
            else if (inflated > LmWorkCheck::maxEntryLength)
                problem = QStringLiteral("a compressed block claims to hold %1 bytes").arg(inflated);
            return problem.isEmpty();
        });
        // The width comes from the index's real length where that settles it, because records read
        // at the wrong width would give sizes made of other fields.
        const int width = LmWorkCheck::verseIndexSizeBytes(base + QLatin1String(".bzv"), sizeBytes);
        if (problem.isEmpty())
            forEachRecord(base + QLatin1String(".bzv"), 8 + width, [&](const char* p) {
                // The size follows the block number and the start, four bytes each.
                const quint64 size = readLe(p + 8, width);
                if (size > LmWorkCheck::maxEntryLength)
                    problem = tooLong(size);
                return problem.isEmpty();
            });
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// An index of (offset, size) records into a data file.
QString indexProblem(const QString& index, const QString& data, int sizeBytes, quint64 cap) {
    const qint64 dataSize = fileSize(data);
    QString problem;
    forEachRecord(index, 4 + sizeBytes, [&](const char* p) {
        const quint64 size = readLe(p + 4, sizeBytes);
        // The caller picks the cap: entry data and compressed blocks have different limits.
        if (absurd(size, dataSize, cap))
            problem = tooLong(size);
        return problem.isEmpty();
    });
    return problem;
}

// The library's binary search for a key never ends in a key index that is
// no whole number of records.
QString cutShort(qint64 indexSize, int width) {
    // A 20-byte index with 8-byte records leaves 4 bytes over and is refused. An empty or missing
    // index (0 or -1) passes.
    if (indexSize > 0 && indexSize % width != 0)
        return QStringLiteral("the lexicon index is cut short");
    return QString();
}

QString lexiconProblem(const QString& stem, const QString& driver) {
    const qint64 indexSize = fileSize(stem + QLatin1String(".idx"));
    if (driver == QLatin1String("rawld") || driver == QLatin1String("rawld4")) {
        // The driver's name only claims a width, 4 bytes for rawld4 and 2 for rawld. It has to be
        // settled first, since each check below cuts the index into records by it.
        const int sizeBytes =
            LmWorkCheck::lexiconIndexSizeBytes(stem, indexSize, driver == QLatin1String("rawld4") ? 4 : 2);
        const QString cut = cutShort(indexSize, 4 + sizeBytes);
        if (!cut.isEmpty())
            return cut;
        const QString problem = indexProblem(stem + QLatin1String(".idx"), stem + QLatin1String(".dat"),
                                             sizeBytes, LmWorkCheck::maxEntryLength);
        if (!problem.isEmpty())
            return problem;
        // Must come before the search for link circles, which keeps several values in memory for
        // each entry.
        if (fileSize(stem + QLatin1String(".idx")) / (4 + sizeBytes) > maxLexiconEntries)
            return QStringLiteral("the lexicon index is larger than any lexicon");
        if (LmWorkCheck::lexiconLinksLoop(stem, sizeBytes))
            return QStringLiteral("entries of the lexicon link to each other in a circle");
        return QString();
    }
    // zLD: keys in stem.idx/.dat, compressed blocks in stem.zdx/.zdt.
    QString problem = cutShort(indexSize, 8);
    // Each step runs only while no problem is found, so the first one is reported. Both indexes
    // have 4-byte sizes here, hence the fixed record width of 8 above.
    if (problem.isEmpty())
        problem = indexProblem(stem + QLatin1String(".idx"), stem + QLatin1String(".dat"), 4,
                               LmWorkCheck::maxEntryLength);
    if (problem.isEmpty())
        problem = indexProblem(stem + QLatin1String(".zdx"), stem + QLatin1String(".zdt"), 4,
                               LmWorkCheck::maxCompressedLength);
    return problem;
}

// Drivers whose data a check reads.
bool checked(const QByteArray& d) {
    // Has to agree with filesProblem() and with the file lists in stamp(). A driver added to
    // filesProblem() alone is turned away by check() before its files are read, and one added here
    // alone gets the raw verse list in its stamp.
    return d == "rawgenbook" || d == "rawld" || d == "rawld4" || d == "zld" || d == "rawtext4"
           || d == "rawcom4" || d == "ztext" || d == "zcom" || d == "ztext4" || d == "zcom4";
}

QMutex verdictsLock;
// Built on first use. The reference is handed out without locking, so callers must hold
// verdictsLock for as long as they use it.
QHash<QByteArray, QString>& verdicts() {
    static QHash<QByteArray, QString> v;
    return v;
}

} // namespace

// No module means no problem. The stem is the last part of DataPath; the verse checks ignore it,
// as their file names are fixed.
QString LmWorkCheck::problem(sword::SWModule* module) {
    if (!module)
        return QString();
    const QString driver = QString::fromUtf8(module->getConfigEntry("ModDrv")).trimmed().toLower();
    const QString folder = QString::fromLocal8Bit(module->getConfigEntry("AbsoluteDataPath"));
    const QString stem = QFileInfo(QString::fromLocal8Bit(module->getConfigEntry("DataPath"))).fileName();
    return check(driver, folder, stem);
}

QString LmWorkCheck::check(const QString& driverName, const QString& folderName, const QString& stem) {
    QByteArray folder = QFile::encodeName(folderName);
    if (folder.isEmpty())
        return QString();
    // stamp() and filesProblem() get the folder with its slash, so that "/d/w" and "/d/w/" share
    // one stored verdict.
    if (!folder.endsWith('/'))
        folder += '/';
    const QByteArray driver = driverName.toLower().toUtf8();
    const QByteArray name = QFile::encodeName(stem);
    return check(driver, folder, name, stamp(driver, folder, name));
}

// The stamp identifies the state of the files without reading them. It is empty for a driver that
// is not checked. If indexSizes is given it needs room for two values for compressed verses
// (ot.bzv, then nt.bzv) and for one for raw lexicons (the .idx file); for other drivers it is left
// as it was.
QByteArray LmWorkCheck::stamp(const QByteArray& driver, const QByteArray& folder, const QByteArray& stem,
                              qint64* indexSizes) {
    if (!checked(driver))
        return QByteArray();
    static const char* const tree[] = {".idx", ".dat", ".bdt", nullptr};
    static const char* const rawLexicon[] = {".idx", ".dat", nullptr};
    static const char* const zLexicon[] = {".idx", ".dat", ".zdx", ".zdt", nullptr};
    static const char* const rawVerses[] = {"ot", "ot.vss", "nt", "nt.vss", nullptr};
    static const char* const zVerses[] = {"ot.bzs", "ot.bzv", "ot.bzz", "nt.bzs", "nt.bzv", "nt.bzz", nullptr};
    const bool zVerse = driver.startsWith('z') && driver != "zld";
    const char* const* files = driver == "rawgenbook" ? tree
                               : driver == "zld"     ? zLexicon
                               : driver.startsWith("rawld") ? rawLexicon
                               : zVerse ? zVerses
                                        : rawVerses;
    const bool stemmed = files == tree || files == rawLexicon || files == zLexicon;

    // The names first: the same folder and stem give the same list.
    QByteArray key;
    // Room for the names, two zero bytes and at most six files with five 8-byte fields each.
    key.reserve(folder.size() + stem.size() + 2 + 6 * 5 * 8);
    key += folder;
    // The zero bytes keep folder and stem apart, so that different pairs cannot run together into
    // the same key.
    key += '\0';
    key += stem;
    key += '\0';
    // Each file by its name in the folder, which is looked up once.
    const int dir = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QByteArray name = stemmed ? stem : QByteArray();
    const int base = name.size();
    for (int i = 0; files[i]; ++i) {
        name.truncate(base);
        name += files[i];
        struct stat st;
        // -2 stands for a file that cannot be found, and below a size of -1 for something that is
        // no regular file, so a file that appears later changes the stamp. If the folder cannot be
        // opened, all fields stay at -2.
        qint64 fields[5] = {-2, -2, -2, -2, -2};
        if (dir >= 0 && ::fstatat(dir, name.constData(), &st, 0) == 0) {
            fields[0] = S_ISREG(st.st_mode) ? qint64(st.st_size) : -1;
            // Time to the nanosecond, inode and device make a file that was replaced by one of the
            // same size show up as changed.
            fields[1] = qint64(st.st_mtim.tv_sec);
            fields[2] = qint64(st.st_mtim.tv_nsec);
            fields[3] = qint64(st.st_ino);
            fields[4] = qint64(st.st_dev);
        }
        key.append(reinterpret_cast<const char*>(fields), sizeof fields);
        // These positions follow the order of zVerses above, where 1 and 4 are the two .bzv files;
        // reordering that list means changing them too.
        if (indexSizes && zVerse && (i == 1 || i == 4))
            indexSizes[i == 1 ? 0 : 1] = fields[0];
        else if (indexSizes && files == rawLexicon && i == 0)
            indexSizes[0] = fields[0];
    }
    if (dir >= 0)
        ::close(dir);
    return key;
}

QString LmWorkCheck::check(const QByteArray& driver, const QByteArray& folder, const QByteArray& stem,
                           const QByteArray& stamp) {
    if (!checked(driver))
        return QString();
    // The driver belongs to the key because ztext and ztext4 list the same files but read them
    // with different claimed widths.
    const QByteArray key = driver + '\n' + stamp;
    {
        QMutexLocker lock(&verdictsLock);
        auto it = verdicts().constFind(key);
        if (it != verdicts().constEnd())
            return *it;
    }
    // Runs without the lock, so a long check holds up no other thread. Two threads may then check
    // the same files at once, and the later insert replaces the earlier verdict.
    const QString verdict = filesProblem(QString::fromLatin1(driver), QFile::decodeName(folder),
                                         QFile::decodeName(stem));
    QMutexLocker lock(&verdictsLock);
    verdicts().insert(key, verdict);
    return verdict;
}

// Reads the files anew on each call and stores nothing. It lowers the driver's name and adds the
// slash itself, so it does not depend on check() having done so. An unknown driver gives no
// problem.
QString LmWorkCheck::filesProblem(const QString& driverName, const QString& folderName, const QString& stem) {
    const QString driver = driverName.toLower();
    QString folder = folderName;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (driver == QLatin1String("rawgenbook"))
        return treeProblem(folder + stem);
    if (driver == QLatin1String("rawld") || driver == QLatin1String("rawld4")
        || driver == QLatin1String("zld"))
        return lexiconProblem(folder + stem, driver);
    if (driver == QLatin1String("rawtext4") || driver == QLatin1String("rawcom4"))
        return rawVerseProblem(folder, 4);
    if (driver == QLatin1String("ztext") || driver == QLatin1String("zcom"))
        return zVerseProblem(folder, 2);
    if (driver == QLatin1String("ztext4") || driver == QLatin1String("zcom4"))
        return zVerseProblem(folder, 4);
    return QString();
}

// Decides by length alone between records of 6 and 8 bytes. With 4 claimed, 18 bytes make no whole
// 8-byte records but three of 6, so the answer is 2. When both widths fit, as with 24 bytes, or
// neither does, the claim stands.
int LmWorkCheck::lexiconIndexSizeBytes(qint64 size, int claimed) {
    if (size <= 0)
        return claimed;
    if (claimed == 4 && size % 8 != 0 && size % 6 == 0)
        return 2;
    if (claimed == 2 && size % 6 != 0 && size % 8 == 0)
        return 4;
    return claimed;
}

int LmWorkCheck::lexiconIndexSizeBytes(const QString& stem, qint64 size, int claimed) {
    const int byLength = lexiconIndexSizeBytes(size, claimed);
    // Only a multiple of 24 fits both widths and needs a look at the data. An index beyond the
    // entry limit is not scanned.
    if (byLength != claimed || size <= 0 || size % 24 != 0 || size / 6 > maxLexiconEntries)
        return byLength;
    // Either width makes whole records: the one whose entries all lie
    // inside the data, when the other's do not.
    const quint64 data = quint64(qMax<qint64>(fileSize(stem + QLatin1String(".dat")), 0));
    auto inside = [&](int sizeBytes) {
        bool all = true;
        forEachRecord(stem + QLatin1String(".idx"), 4 + sizeBytes, [&](const char* p) {
            // Added in 64 bits: an offset near the 32-bit limit plus the size would otherwise wrap
            // round to a small number and seem to lie inside.
            all = quint64(readLe(p, 4)) + readLe(p + 4, sizeBytes) <= data;
            return all;
        });
        return all;
    };
    const int other = claimed == 4 ? 2 : 4;
    // The claim yields only when it fails and the other width holds; if both or neither do, it
    // stands.
    return !inside(claimed) && inside(other) ? other : claimed;
}

int LmWorkCheck::verseIndexSizeBytes(const QString& bzv, int claimed) {
    return verseIndexSizeBytes(fileSize(bzv), claimed);
}

// The same choice for records of 10 and 12 bytes: with 4 claimed, 30 bytes give 2, since they make
// three records of 10 and no whole number of 12. At 60 bytes both fit and the claim stands,
// without a look at the data.
int LmWorkCheck::verseIndexSizeBytes(qint64 size, int claimed) {
    if (size <= 0)
        return claimed;
    if (claimed == 4 && size % 12 != 0 && size % 10 == 0)
        return 2;
    if (claimed == 2 && size % 10 != 0 && size % 12 == 0)
        return 4;
    return claimed;
}

QString LmWorkCheck::treeProblem(const QString& stem) {
    // A node in stem.dat: parent, next sibling and first child (offsets into
    // stem.idx, negative for none), the name up to a zero byte, the length of
    // the user data (16 bit) and the user data (offset and size in stem.bdt).
    // stem.idx holds the stem.dat offset of node i at 4 * i.
    QFile idx(stem + QLatin1String(".idx"));
    QFile dat(stem + QLatin1String(".dat"));
    if (!idx.open(QIODevice::ReadOnly) || !dat.open(QIODevice::ReadOnly))
        return QString(); // the library reads nothing either
    const qint64 bdtSize = qMax<qint64>(fileSize(stem + QLatin1String(".bdt")), 0);
    if (idx.size() % 4 != 0)
        return QStringLiteral("the tree index is cut short");
    const qint64 count = idx.size() / 4;
    // Checked before anything is read, so that the two readAll() calls and the arrays sized by
    // count stay bounded.
    if (count > maxNodes || dat.size() > maxTreeData)
        return QStringLiteral("the tree is larger than any book");
    const QByteArray offsets = idx.readAll();
    const QByteArray nodes = dat.readAll(); // at most a few bytes per node of a real book
    // A short read, or a file that changed its length meanwhile, would make the offsets below
    // reach past the data.
    if (offsets.size() != idx.size() || nodes.size() != dat.size())
        return QStringLiteral("the tree cannot be read");

    QVector<qint32> parent(int(count), -1);
    QVector<qint32> sibling(int(count), -1);
    QVector<qint32> firstChildren;
    // Turns an offset into stem.idx into a node number: 8 becomes node 2, and a negative value
    // becomes -1 for none. It returns false for an offset inside a record or past the last node,
    // so the walks below can use the numbers as array indexes unchecked.
    auto link = [count](quint32 v, qint32* node) {
        const qint32 s = static_cast<qint32>(v);
        if (s < 0) {
            *node = -1;
            return true;
        }
        if (s % 4 != 0 || s / 4 >= count)
            return false;
        *node = s / 4;
        return true;
    };
    for (qint64 i = 0; i < count; ++i) {
        const quint32 at = readLe(offsets.constData() + 4 * i, 4);
        // The three links take 12 bytes; the sum is made in 64 bits so that a large offset cannot
        // wrap.
        if (qint64(at) + 12 > nodes.size())
            return QStringLiteral("a node of the tree lies beyond its data");
        const char* p = nodes.constData() + at;
        qint32 up, next, child;
        if (!link(readLe(p, 4), &up) || !link(readLe(p + 4, 4), &next)
            || !link(readLe(p + 8, 4), &child))
            return QStringLiteral("a node of the tree links outside the tree");
        parent[int(i)] = up;
        sibling[int(i)] = next;
        if (child >= 0)
            firstChildren.append(child);
        // The name starts after the links. Behind its zero byte come the two length bytes, hence
        // the 3 in this check and the next.
        const int nameEnd = nodes.indexOf('\0', int(at) + 12);
        if (nameEnd < 0 || nameEnd + 3 > nodes.size())
            return QStringLiteral("a node of the tree is cut short");
        const quint32 userSize = readLe(nodes.constData() + nameEnd + 1, 2);
        if (qint64(nameEnd) + 3 + userSize > nodes.size())
            return QStringLiteral("a node of the tree is cut short");
        // Less than 8 bytes cannot hold both offset and size, so there is nothing to check. The
        // size is read after the zero byte and length (3) and the offset (4).
        if (userSize >= 8) {
            const quint64 size = readLe(nodes.constData() + nameEnd + 3 + 4, 4);
            if (absurd(size, bdtSize))
                return tooLong(size);
        }
    }

    // No parent chain may come back to itself: 1 on the chain being
    // climbed, 2 known to reach the root.
    QVector<quint8> state(int(count), 0);
    QVector<qint32> chain;
    // Climbing stops at a node already marked 2, so each node is climbed from once and the time
    // grows with their number. If node 0 has parent 1 and node 1 has parent 0, the climb marks
    // both 1, meets node 0 again and reports the loop.
    for (qint32 i = 0; i < count; ++i) {
        chain.clear();
        qint32 at = i;
        while (at >= 0 && state[at] == 0) {
            state[at] = 1;
            chain.append(at);
            at = parent[at];
        }
        if (at >= 0 && state[at] == 1)
            return QStringLiteral("the tree of the book loops");
        for (qint32 c : chain)
            state[c] = 2;
    }

    // Nor may the siblings that follow a first child come round again: the
    // library walks them for good looking for a name that is not there.
    state.fill(0);
    // The marks were cleared because they now speak of siblings. Walks start at first children
    // only; a second node with the same first child stops at once on a 2.
    for (qint32 first : firstChildren) {
        chain.clear();
        qint32 at = first;
        while (at >= 0 && state[at] == 0) {
            state[at] = 1;
            chain.append(at);
            at = sibling[at];
        }
        if (at >= 0 && state[at] == 1)
            return QStringLiteral("the tree of the book loops");
        for (qint32 c : chain)
            state[c] = 2;
    }
    return QString();
}

bool LmWorkCheck::lexiconLinksLoop(const QString& stem, int sizeBytes) {
    QFile idx(stem + QLatin1String(".idx"));
    QFile dat(stem + QLatin1String(".dat"));
    if (!idx.open(QIODevice::ReadOnly) || !dat.open(QIODevice::ReadOnly))
        return false;
    const int width = 4 + sizeBytes;
    // An index over the limit counts as looping without being read; lexiconProblem() refuses that
    // size beforehand with its own message.
    if (idx.size() / width > maxLexiconEntries)
        return true;
    const qint64 datSize = dat.size();
    const int count = int(idx.size() / width);

    // Keys and link targets by a 64-bit hash of their upper-cased text, so
    // that memory stays a few bytes per entry whatever the keys hold.
    auto hashOf = [](const QByteArray& text) {
        const QByteArray key = text.trimmed().toUpper();
        // The last bit is set so that no hash is 0, the value that marks an entry without a link
        // in targets.
        return (quint64(qHash(key, 0x9e3779b9u)) << 32 | qHash(key, 0x85ebca6bu)) | 1u;
    };
    QVector<quint64> keys(count);
    QVector<quint64> targets(count, 0); // 0 for an entry that is no link
    QHash<quint64, int> byKey;
    int i = 0;
    forEachRecord(idx.fileName(), width, [&](const char* p) {
        const quint32 start = readLe(p, 4);
        const quint32 size = readLe(p + 4, sizeBytes);
        if (start < datSize && dat.seek(start)) {
            // The key and the link line stand at the start of an entry, so at most 1024 bytes are
            // read whatever size the index claims.
            const QByteArray entry = dat.read(qMin<qint64>(size, 1024));
            const int nl = entry.indexOf('\n');
            keys[i] = hashOf(nl < 0 ? entry : entry.left(nl));
            if (nl >= 0 && entry.mid(nl + 1).startsWith("@LINK")) {
                // Skips the line break, the five characters of "@LINK" and one separator: in
                // "ABBA\n@LINK FATHER" the break is at 4 and the target starts at 11.
                QByteArray t = entry.mid(nl + 7);
                const int end = t.indexOf('\n');
                if (end >= 0)
                    t.truncate(end);
                targets[i] = hashOf(t);
            }
            // Of entries with the same key the first one is taken as the link's target.
            if (!byKey.contains(keys[i]))
                byKey.insert(keys[i], i);
        }
        // Stops at count even if the file has grown since it was measured; keys and targets have
        // no room for more. An entry whose offset lies past the data still uses up its place and
        // stays without a link.
        return ++i < count;
    });

    QVector<quint8> state(count, 0); // 1 on the chain being followed, 2 ends
    QVector<int> chain;
    for (int e = 0; e < count; ++e) {
        chain.clear();
        int at = e;
        // An entry without a link ends the chain, and so does a target that no key matches,
        // through the -1 below. An entry that links to itself is met again with mark 1 and counts
        // as a circle.
        while (at >= 0 && state[at] == 0 && targets[at] != 0) {
            state[at] = 1;
            chain.append(at);
            at = byKey.value(targets[at], -1);
        }
        if (at >= 0 && state[at] == 1)
            return true;
        // The whole chain is known to end, so later chains that run into it stop there and no
        // entry is followed twice.
        for (int c : chain)
            state[c] = 2;
    }
    return false;
}
