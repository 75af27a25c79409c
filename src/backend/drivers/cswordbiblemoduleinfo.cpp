/*
 * Answers questions about the layout of a verse-keyed work: which testaments hold text, its first
 * and last verse, its book names and the sizes of its books and chapters. The testaments are found
 * once, by looking at both ends of the work, and the bounds and the book list build on that
 * result. Counts are taken from fresh keys, not from the work's own key. Book numbers run across
 * both testaments, so those of the New Testament start after the last book of the Old.
 */
#include "backend/drivers/cswordbiblemoduleinfo.h"

#include <memory>

#include <swmodule.h>

#include "backend/managers/cswordbackend.h"

namespace {

/// Whether the work holds no text at its current position. The index says
/// so without reading (and, for compressed works, unpacking) the text; works
/// whose driver keeps no such index are read.
bool isEmptyEntry(sword::SWModule* module) {
    return !module->hasEntry(module->getKey()) && module->getRawEntryBuf().length() == 0;
}

/// A fresh library key of the work's kind on its first position.
std::unique_ptr<sword::VerseKey> freshKey(sword::SWModule* module) {
    std::unique_ptr<sword::SWKey> k(module->createKey());
    sword::VerseKey* vk = dynamic_cast<sword::VerseKey*>(k.get());
    // When the cast fails, k still owns the key and frees it, and the caller gets a default verse
    // key; the result is never null.
    if (!vk)
        return std::unique_ptr<sword::VerseKey>(new sword::VerseKey());
    k.release();
    std::unique_ptr<sword::VerseKey> result(vk);
    result->setAutoNormalize(true);
    result->setPosition(sword::TOP);
    return result;
}

// Counts on a copy, so the caller's key keeps its position. The count is the offset between a
// book's number in the New Testament and its number in the whole work.
int oldTestamentBooks(const sword::VerseKey& key) {
    sword::VerseKey k(key);
    k.setTestament(1);
    return k.getBookMax();
}

} // namespace

// -1 means not looked up yet; hasTestament() settles both values to 0 or 1 together.
CSwordBibleModuleInfo::CSwordBibleModuleInfo(sword::SWModule* module, CSwordBackend* backend)
    : CSwordModuleInfo(module, backend), m_bookList(nullptr), m_cachedLocale(QStringLiteral("unknown")), m_hasOT(-1), m_hasNT(-1) {}

// The book list is copied in depth because each object deletes its own. The bounds are not copied:
// m_boundsSet starts as false, so a clone makes them again when asked.
CSwordBibleModuleInfo::CSwordBibleModuleInfo(const CSwordBibleModuleInfo& copy)
    : CSwordModuleInfo(copy), m_bookList(copy.m_bookList ? new QStringList(*copy.m_bookList) : nullptr),
      m_cachedLocale(copy.m_cachedLocale), m_hasOT(copy.m_hasOT), m_hasNT(copy.m_hasNT) {}

CSwordBibleModuleInfo::~CSwordBibleModuleInfo() {
    delete m_bookList;
}

CSwordModuleInfo* CSwordBibleModuleInfo::clone() {
    return new CSwordBibleModuleInfo(*this);
}

bool CSwordBibleModuleInfo::hasTestament(Testament testament) {
    if (m_hasOT == -1 || m_hasNT == -1) {
        sword::SWModule* mod = module();
        // Clones share the library module, so the setting is put back once both ends have been
        // read.
        const bool oldSkip = mod->isSkipConsecutiveLinks();
        mod->setSkipConsecutiveLinks(true);
        m_hasOT = 0;
        m_hasNT = 0;

        // The first and last positions of a verse-keyed work are those of
        // its versification; when they hold no text, the nearest entry
        // that does counts.
        mod->setPosition(sword::TOP);
        // In a work with the New Testament only, the top (Genesis 1:1) is empty and the step leads
        // to Matthew, in testament 2, so m_hasOT stays 0. The bottom is treated the same way
        // backwards.
        if (isEmptyEntry(mod))
            mod->increment();
        mod->popError();
        std::unique_ptr<sword::VerseKey> key = freshKey(mod);
        key->positionFrom(*mod->getKey());
        if (key->getTestament() == 1)
            m_hasOT = 1;

        mod->setPosition(sword::BOTTOM);
        if (isEmptyEntry(mod))
            mod->decrement();
        mod->popError();
        key->positionFrom(*mod->getKey());
        if (key->getTestament() == 2)
            m_hasNT = 1;

        mod->setSkipConsecutiveLinks(oldSkip);
    }
    switch (testament) {
        case OldTestament: return m_hasOT > 0;
        case NewTestament: return m_hasNT > 0;
    }
    return false;
}

void CSwordBibleModuleInfo::initBounds() {
    hasTestament(OldTestament); // settles both testaments
    // The testaments and the versification never change for a work.
    if (m_boundsSet)
        return;
    m_boundsSet = true;

    // Positions by number so that any versification and any book-name
    // language gives the right first and last verse.
    std::unique_ptr<sword::VerseKey> key = freshKey(module());
    m_lowerBound.reset(new CSwordVerseKey(nullptr));
    m_upperBound.reset(new CSwordVerseKey(nullptr));
    // The copy gives both bounds the versification of the work, in which the book, chapter and
    // verse numbers below are counted.
    m_lowerBound->sword::VerseKey::copyFrom(*key);
    m_upperBound->sword::VerseKey::copyFrom(*key);
    m_lowerBound->setAutoNormalize(true);
    m_upperBound->setAutoNormalize(true);

    m_lowerBound->setTestament(m_hasOT > 0 ? 1 : 2);
    m_lowerBound->setBook(1);
    m_lowerBound->setChapter(1);
    m_lowerBound->setVerse(1);

    const int otBooks = oldTestamentBooks(*key);
    m_upperBound->setTestament(m_hasNT > 0 ? 2 : 1);
    if (m_hasNT > 0) {
        sword::VerseKey nt(*key);
        nt.setTestament(2);
        m_upperBound->setBook(static_cast<char>(nt.getBookMax()));
    } else {
        m_upperBound->setBook(static_cast<char>(otBooks));
    }
    // The order matters: the last chapter depends on the book just set, and the last verse on that
    // chapter. With a New Testament in the KJV versification this gives book 27, chapter 22, verse
    // 21.
    m_upperBound->setChapter(m_upperBound->getChapterMax());
    m_upperBound->setVerse(m_upperBound->getVerseMax());
}

const CSwordVerseKey& CSwordBibleModuleInfo::lowerBound() {
    initBounds();
    return *m_lowerBound;
}

const CSwordVerseKey& CSwordBibleModuleInfo::upperBound() {
    initBounds();
    return *m_upperBound;
}

// The list is kept until the book-name language changes. The next call then deletes it, so callers
// must fetch the pointer anew and not hold on to it.
QStringList* CSwordBibleModuleInfo::books() {
    const QString locale = backend() ? backend()->booknameLanguage() : QString();
    if (locale != m_cachedLocale) {
        delete m_bookList;
        m_bookList = nullptr;
    }
    if (!m_bookList) {
        m_bookList = new QStringList();
        hasTestament(OldTestament); // settles both testaments

        int min = 1, max = 2;
        if (m_hasOT > 0 && m_hasNT > 0) {
            min = 1; max = 2;
        } else if (m_hasOT > 0) {
            min = 1; max = 1;
        } else if (m_hasNT > 0) {
            min = 2; max = 2;
        } else {
            qWarning("CSwordBibleModuleInfo (%s) no OT and not NT! Check your config!",
                     name().toUtf8().constData());
            // An empty range skips the walk below. The empty list is kept like any other, so the
            // warning is not repeated on each call.
            min = 1; max = 0;
        }
        if (min <= max) {
            std::unique_ptr<sword::VerseKey> key = freshKey(module());
            key->setTestament(static_cast<char>(min));
            // An error left over from positioning would end the loop before its first book.
            key->popError();
            while (!key->popError() && key->getTestament() <= max) {
                m_bookList->append(QString::fromUtf8(key->getBookName()));
                const int t = key->getTestament();
                const int b = key->getBook();
                // After the last book of testament 2 there is nowhere to go. After the last book
                // of testament 1 the key moves to testament 2, where the loop condition ends the
                // walk if max is 1.
                if (t == 2 && b >= key->getBookMax())
                    break;
                if (b >= key->getBookMax()) {
                    key->setTestament(static_cast<char>(t + 1));
                    key->setBook(1);
                } else {
                    key->setBook(static_cast<char>(b + 1));
                }
            }
        }
        m_cachedLocale = locale;
    }
    return m_bookList;
}

namespace {
/// A fresh key of the work's kind on the book of that number, counted
/// across both testaments; null for book 0.
std::unique_ptr<sword::VerseKey> keyAtBook(sword::SWModule* module, unsigned int book) {
    if (book < 1)
        return nullptr;
    std::unique_ptr<sword::VerseKey> key = freshKey(module);
    const int otBooks = oldTestamentBooks(*key);
    // With 39 books in the Old Testament, book 39 stays in testament 1 and book 40 becomes book 1
    // of testament 2.
    if (static_cast<int>(book) > otBooks) {
        key->setTestament(2);
        key->setBook(static_cast<char>(book - static_cast<unsigned>(otBooks)));
    } else {
        key->setTestament(1);
        key->setBook(static_cast<char>(book));
    }
    return key;
}
} // namespace

unsigned int CSwordBibleModuleInfo::chapterCount(unsigned int book) {
    std::unique_ptr<sword::VerseKey> key = keyAtBook(module(), book);
    return key ? static_cast<unsigned>(key->getChapterMax()) : 0;
}

unsigned int CSwordBibleModuleInfo::chapterCount(const QString& book) {
    return chapterCount(bookNumber(book));
}

unsigned int CSwordBibleModuleInfo::verseCount(unsigned int book, unsigned int chapter) {
    std::unique_ptr<sword::VerseKey> key = keyAtBook(module(), book);
    if (!key)
        return 0;
    // The chapter must be set first, as getVerseMax() speaks of the key's current chapter: book 1,
    // chapter 1 gives 31 in the KJV versification.
    key->setChapter(static_cast<int>(chapter));
    return static_cast<unsigned>(key->getVerseMax());
}

unsigned int CSwordBibleModuleInfo::verseCount(const QString& book, unsigned int chapter) {
    return verseCount(bookNumber(book), chapter);
}

unsigned int CSwordBibleModuleInfo::bookNumber(const QString& book) {
    initBounds();
    std::unique_ptr<sword::VerseKey> key = freshKey(module());
    key->setBookName(book.toUtf8().constData());
    unsigned int n = static_cast<unsigned>(key->getBook());
    // The key counts books within a testament, so the Old Testament's books are added, the reverse
    // of keyAtBook(): Matthew is book 1 there and becomes 1 + 39 = 40.
    if (key->getTestament() >= 2)
        n += static_cast<unsigned>(oldTestamentBooks(*key));
    return n;
}
