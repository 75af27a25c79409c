#ifndef LMWORKCHECK_H
#define LMWORKCHECK_H

#include <QString>

namespace sword {
class SWModule;
class TreeKeyIdx;
}

/// Checks for damage in a work's data on which the SWORD library itself
/// would spin forever, out of reach of any loop of ours: a general book
/// whose parent chain loops (asking a key for its path never returns) and a
/// raw lexicon whose "@LINK" entries link round in a circle (reading one of
/// them never returns).
class LmWorkCheck {
public:
    /// Empty when the work can be opened, else a short reason for a warning.
    static QString problem(sword::SWModule* module);

    /// True when the parent chain of some node of the tree comes back to
    /// itself. Moves the key.
    static bool treeParentsLoop(sword::TreeKeyIdx& tree);

    /// True when a chain of "@LINK" entries in the raw lexicon files
    /// stem.idx/stem.dat comes back to an entry it has passed.
    /// sizeBytes is 2 for RawLD and 4 for RawLD4.
    static bool lexiconLinksLoop(const QString& stem, int sizeBytes);
};

#endif
