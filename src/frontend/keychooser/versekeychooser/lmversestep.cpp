/*
 * Moves a verse key by one step. Chapter and book steps prepare their goal on a copy and reach the
 * real key through land(), so a step that fails on the way leaves it alone; other step types go
 * straight to the key's own next() or previous().
 */
#include "frontend/keychooser/versekeychooser/lmversestep.h"

bool LmVerseStep::move(CSwordVerseKey* key, bool forward, CSwordVerseKey::JumpType type) {
    if (key == nullptr)
        return false;
    if (type == CSwordVerseKey::UseChapter)
        return stepChapter(key, forward);
    if (type == CSwordVerseKey::UseBook)
        return stepBook(key, forward);
    return forward ? key->next(type) : key->previous(type);
}

bool LmVerseStep::stepBook(CSwordVerseKey* key, bool forward) {
    CSwordVerseKey target(*key);
    if (!(forward ? target.next(CSwordVerseKey::UseBook) : target.previous(CSwordVerseKey::UseBook)))
        return false;
    target.setChapter(1);
    target.setVerse(1);
    return land(key, target);
}

bool LmVerseStep::land(CSwordVerseKey* key, const CSwordVerseKey& target) {
    // The comparison is by text: a goal that reads the same as the key counts as no move.
    const QString landing = target.key();
    if (landing == key->key())
        return false;
    return key->key(landing);
}

bool LmVerseStep::stepChapter(CSwordVerseKey* key, bool forward) {
    // Worked out on a copy: the key changes once, to the chapter's first verse.
    CSwordVerseKey target(*key);
    const int chapter = target.getChapter();
    if (forward) {
        if (chapter < target.getChapterMax()) {
            target.setChapter(chapter + 1);
        } else {
            if (!target.next(CSwordVerseKey::UseBook))
                return false;
            target.setChapter(1);
        }
    } else {
        if (chapter > 1) {
            target.setChapter(chapter - 1);
        } else {
            // Chapter 1, and 0 as well, goes back to the previous book. getChapterMax() is read
            // after that move, so it counts the chapters of the book just reached.
            if (!target.previous(CSwordVerseKey::UseBook))
                return false;
            target.setChapter(target.getChapterMax());
        }
    }
    target.setVerse(1);
    return land(key, target);
}
