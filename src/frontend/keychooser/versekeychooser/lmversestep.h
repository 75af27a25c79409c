#ifndef LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMVERSESTEP_H
#define LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMVERSESTEP_H

#include "backend/keys/cswordversekey.h"

/// One step of a verse key as the user asks for it: a chapter step lands on
/// verse 1 of the chapter it reaches, from an introduction too, and crosses
/// into the next or previous book; a book step lands on the book's first
/// verse; verse steps are the key's own.
class LmVerseStep {
public:
    /// True when the key moved; the key is unchanged otherwise.
    static bool move(CSwordVerseKey* key, bool forward, CSwordVerseKey::JumpType type);

private:
    static bool stepChapter(CSwordVerseKey* key, bool forward);
    static bool stepBook(CSwordVerseKey* key, bool forward);
    /// Moves the key to the target's text; false when that changes nothing.
    static bool land(CSwordVerseKey* key, const CSwordVerseKey& target);
};

#endif
