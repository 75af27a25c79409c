#ifndef LMWORKCHECK_H
#define LMWORKCHECK_H

#include <QByteArray>
#include <QString>

namespace sword {
class SWModule;
}

/// Checks for damage in a work's data on which the SWORD library itself
/// would spin forever or allocate without bound, out of reach of any loop
/// of ours: a general book whose tree is cut short or loops (reading a node
/// whose name runs to the end of the file never returns, nor does asking a
/// key of a parent loop for its path, nor looking for a missing name among
/// siblings that link round), a raw lexicon whose "@LINK" entries link
/// round in a circle, a lexicon key index that is no whole number of
/// records (the search for a key never ends), and index entries or
/// compressed blocks whose stated length no data file can hold.
///
/// Every check reads the work's files itself, never through the library,
/// and is bounded by the size of those files. Verdicts are kept per process,
/// keyed by the files' sizes and times, so a reload does not read them again.
class LmWorkCheck {
public:
    /// Empty when the work can be opened, else a short reason for a warning.
    static QString problem(sword::SWModule* module);

    /// problem() before the library makes the module (it reads the root of a
    /// general book while doing so): by driver, data folder and file stem.
    static QString check(const QString& driver, const QString& folder, const QString& stem);

    /// What a verdict on the data under folder (ending in '/') and stem
    /// depends on: each file's name, type, size, time and inode, each file
    /// looked at once. Empty for drivers no check reads. indexSizes (when
    /// given) receives the lengths of "ot.bzv" and "nt.bzv" for the
    /// compressed verse drivers and that of stem.idx in its first field for
    /// the raw lexicon drivers: -2 where missing, -1 where not a regular file.
    static QByteArray stamp(const QByteArray& driver, const QByteArray& folder, const QByteArray& stem,
                            qint64* indexSizes = nullptr);

    /// check() on the library's own (local 8-bit) paths, with the stamp()
    /// of its files; driver in lower case, folder ending in '/'.
    static QString check(const QByteArray& driver, const QByteArray& folder, const QByteArray& stem,
                         const QByteArray& stamp);

    /// The checks behind problem(), by driver name and the work's data
    /// folder; stem is the file stem of lexicons and general books.
    static QString filesProblem(const QString& driver, const QString& folder, const QString& stem);

    /// The tree files stem.idx, stem.dat and stem.bdt of a general book.
    static QString treeProblem(const QString& stem);

    /// True when a chain of "@LINK" entries in the raw lexicon files
    /// stem.idx/stem.dat comes back to an entry it has passed (or when the
    /// index holds more entries than any lexicon).
    /// sizeBytes is 2 for RawLD and 4 for RawLD4.
    static bool lexiconLinksLoop(const QString& stem, int sizeBytes);

    /// The width of the size field (2 or 4) of the compressed verse index
    /// bzv, by its length, when that contradicts the width claimed by the
    /// driver (a "zCom4" work over "zCom" data); else the claimed one.
    static int verseIndexSizeBytes(const QString& bzv, int claimed);
    /// The same by the length of the index (0 or less: unknown).
    static int verseIndexSizeBytes(qint64 size, int claimed);

    /// The width of the size field (2 or 4) of a raw lexicon's key index
    /// stem.idx of the given length, when that contradicts the width claimed
    /// by the driver (a "RawLD4" work over "RawLD" data); else the claimed one.
    static int lexiconIndexSizeBytes(qint64 size, int claimed);
    /// The same, and where the length fits both widths, by the records of
    /// stem.idx: the width under which every entry lies inside stem.dat,
    /// when under the claimed one some do not.
    static int lexiconIndexSizeBytes(const QString& stem, qint64 size, int claimed);

    /// Entries and blocks longer than these and than their data file are refused.
    static constexpr quint64 maxEntryLength = quint64(64) << 20;
    /// The longest compressed block (the library inflates up to 20 times it).
    static constexpr quint64 maxCompressedLength = quint64(16) << 20;
};

#endif
