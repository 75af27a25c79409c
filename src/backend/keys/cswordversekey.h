#ifndef CSWORDVERSEKEY_H
#define CSWORDVERSEKEY_H

#include "backend/keys/cswordkey.h"

#include <QByteArray>

#include <memory>

#include <versekey.h>

namespace sword {
class SWModule;
}

/// A verse reference in a Bible or commentary. Moves are clamped into the
/// work's bounds; every change is announced through signaler().
class CSwordVerseKey : public CSwordKey, public sword::VerseKey {
public:
    enum JumpType { UseBook = 0, UseChapter = 1, UseVerse = 2 };

    /// Stands on the first verse of a Bible or commentary.
    explicit CSwordVerseKey(CSwordModuleInfo* module);
    CSwordVerseKey(const CSwordVerseKey& copy);
    CSwordVerseKey(const sword::VerseKey* k, CSwordModuleInfo* module);
    ~CSwordVerseKey() override;

    QString key() const override;
    bool key(const QString& newKey) override;
    bool key(const char* newKey) override;
    CSwordKey* copy() const override;
    CSwordModuleInfo* module(CSwordModuleInfo* newModule = nullptr) override;
    const char* rawKey() const override;

    /// Takes the position of another library verse key.
    CSwordVerseKey& operator=(const sword::VerseKey& k) override;

    /// Sets the book by name when not empty; returns the current book name,
    /// or a null string when the key lies outside the work's testaments.
    QString book(const QString& newBook = QString());
    bool next(JumpType type = UseVerse);
    bool previous(JumpType type = UseVerse);

    void positionModuleKey(sword::SWKey* moduleKey) const override;

    /// A copy of this key bounded to its chapter, verse 1 to the last verse.
    std::unique_ptr<CSwordVerseKey> chapterRange() const;

    /// The key's text in its own locale, in a form the library parses back
    /// to the same verse: the library's text, or the book's OSIS name with
    /// chapter and verse where the book name does not parse.
    static QByteArray parseableText(const sword::VerseKey& key);
    /// Whether the name of the key's book, in the key's locale, parses back
    /// to that book in the key's versification.
    static bool bookNameParses(const sword::VerseKey& key);
    /// The same for a bound range: "lower-upper", or the one verse.
    static QByteArray parseableRangeText(const sword::VerseKey& range);

private:
    /// Sets the key from a reference text to the same place whatever the
    /// key stood on or whether it shows introductions: a text naming no
    /// place of the versification goes where the library's normalisation
    /// without introductions carries it.
    void parsePlace(const char* text);
    void clampInto(bool* result);
    /// One entry of the work on or back; false past either end.
    bool stepVerse(bool forward);
    int stepEntryForward(sword::SWModule* mod, std::unique_ptr<sword::VerseKey>* landed);
    /// Clamps into the work's bounds and announces the change.
    bool endMove(bool result);

    mutable QByteArray m_rawText;
    // Where the entry the key stands on lies in its work's files, kept from
    // the last step so that the next one need not read it again.
    const sword::SWModule* m_placeModule = nullptr;
    int m_placeTestament = 0;
    long m_placeIndex = -1;
    long m_placeStart = 0;
    unsigned long m_placeSize = 0;
};

#endif
