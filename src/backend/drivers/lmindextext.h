#ifndef LMINDEXTEXT_H
#define LMINDEXTEXT_H

#include <QByteArray>

namespace sword {
class SWModule;
}

/// The text a full-text index holds of an entry: the library's stripped
/// text, except that a note left out between two letters leaves a word
/// boundary behind ("God<note>...</note>created" is indexed as two words).
class LmIndexText {
public:
    /// The indexed text of the module's current entry. Like the library's
    /// stripping, it fills the entry attributes.
    static QByteArray content(sword::SWModule* module);
    /// The same for an entry the module has read already: a lexicon's
    /// step to the next entry reads it, and reading it again costs a
    /// search of its key.
    static QByteArray contentRead(sword::SWModule* module);

    /// The raw entry with a space after every note (OSIS, ThML and TEI
    /// "note" elements, GBF "RF" notes) that stands between two word
    /// characters, the tags around it not counted; empty when there is none.
    static QByteArray spaceNotes(const QByteArray& raw);
};

#endif
