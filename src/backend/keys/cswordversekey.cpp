#include "backend/keys/cswordversekey.h"

#include <QHash>

#include <memory>

#include <rawtext.h>
#include <swmodule.h>
#include <ztext.h>

#include <cstring>
#include <typeinfo>

#include "backend/drivers/cswordbiblemoduleinfo.h"

namespace {
CSwordBibleModuleInfo* asBible(CSwordModuleInfo* work) {
    if (work && (work->type() == CSwordModuleInfo::Bible
                 || work->type() == CSwordModuleInfo::Commentary))
        return static_cast<CSwordBibleModuleInfo*>(work);
    return nullptr;
}
} // namespace

CSwordVerseKey::CSwordVerseKey(CSwordModuleInfo* module) : CSwordKey(module) {
    if (CSwordBibleModuleInfo* bible = asBible(module)) {
        if (const sword::VerseKey* vk = dynamic_cast<const sword::VerseKey*>(bible->module()->getKey())) {
            sword::VerseKey::copyFrom(*vk);
            setLocale(vk->getLocale());
        }
        positionFrom(bible->lowerBound());
    }
    setAutoNormalize(true);
}

CSwordVerseKey::CSwordVerseKey(const CSwordVerseKey& copy)
    : CSwordKey(copy), sword::VerseKey(copy) {
    setAutoNormalize(true);
}

CSwordVerseKey::CSwordVerseKey(const sword::VerseKey* k, CSwordModuleInfo* module)
    : CSwordKey(module) {
    if (k) {
        sword::VerseKey::copyFrom(*k);
        setLocale(k->getLocale());
    }
}

CSwordVerseKey::~CSwordVerseKey() = default;

std::unique_ptr<CSwordVerseKey> CSwordVerseKey::chapterRange() const {
    CSwordVerseKey lower(*this);
    lower.setVerse(1);
    CSwordVerseKey upper(*this);
    upper.setVerse(upper.getVerseMax());
    std::unique_ptr<CSwordVerseKey> range(new CSwordVerseKey(*this));
    range->setLowerBound(lower);
    range->setUpperBound(upper);
    return range;
}

QString CSwordVerseKey::key() const {
    return QString::fromUtf8(parseableText(*this));
}

bool CSwordVerseKey::key(const QString& newKey) {
    if (!isBounded(newKey)) {
        emitChanged();
        return false;
    }
    return key(newKey.toUtf8().constData());
}

bool CSwordVerseKey::key(const char* newKey) {
    popError(); // only this setting counts
    if (!isBounded(newKey)) {
        emitChanged();
        return false;
    }
    if (newKey) {
        if (*newKey) {
            // Parsing a reference is slow; a text read once before gives
            // the same verse again (for the same language, versification
            // and introductions setting).
            static QHash<QByteArray, long> parsed;
            // Texts without a book name are read against the current place.
            bool named = false;
            for (const char* c = newKey; *c && !named; ++c)
                named = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c & 0x80);
            const bool cacheable = named && !isBoundSet();
            QByteArray id;
            if (cacheable) {
                id = QByteArray(getLocale()) + '\n' + getVersificationSystem() + '\n'
                     + (isIntros() ? '1' : '0') + newKey;
                auto it = parsed.constFind(id);
                if (it != parsed.constEnd()) {
                    setIndex(*it);
                    emitChanged();
                    return !popError();
                }
            }
            parsePlace(newKey);
            if (cacheable && !popError()) {
                if (parsed.size() > 200000)
                    parsed.clear();
                parsed.insert(id, getIndex());
            } else if (cacheable) {
                // keep the error for the caller
                emitChanged();
                return false;
            }
        } else if (CSwordBibleModuleInfo* bible = asBible(m_module)) {
            positionFrom(bible->lowerBound());
        }
    }
    emitChanged();
    return !popError();
}

void CSwordVerseKey::parsePlace(const char* text) {
    // The text as written, without carrying overflows over.
    sword::VerseKey literal;
    literal.setVersificationSystem(getVersificationSystem());
    literal.setLocale(getLocale());
    literal.setIntros(isIntros());
    literal.setAutoNormalize(false);
    // Texts without a book name are read against the current place.
    literal.positionFrom(*this);
    literal.setText(text);
    bool exists = !literal.popError();
    if (exists && literal.getBook() > 0) {
        const int chapter = literal.getChapter();
        const int verse = literal.getVerse();
        const int first = isIntros() ? 0 : 1;
        exists = chapter >= first && chapter <= literal.getChapterMax() && verse >= first
                 && (chapter == 0 ? verse == 0 : verse <= literal.getVerseMax());
    }
    if (exists) {
        positionFrom(literal);
        return;
    }
    sword::VerseKey normalised;
    normalised.setVersificationSystem(getVersificationSystem());
    normalised.setLocale(getLocale());
    normalised.setIntros(false);
    normalised.setAutoNormalize(true);
    normalised.positionFrom(*this);
    normalised.setText(text);
    if (normalised.popError()) {
        // Nothing to read in it: the library's own answer, error included.
        setText(text);
        return;
    }
    positionFrom(normalised);
}

CSwordKey* CSwordVerseKey::copy() const {
    return new CSwordVerseKey(*this);
}

CSwordModuleInfo* CSwordVerseKey::module(CSwordModuleInfo* newModule) {
    if (CSwordBibleModuleInfo* bible = asBible(newModule)) {
        m_module = newModule;
        m_placeModule = nullptr; // a new library module may reuse the old one's address
        if (_compare(bible->lowerBound()) < 0)
            positionFrom(bible->lowerBound());
        else if (_compare(bible->upperBound()) > 0)
            positionFrom(bible->upperBound());
    }
    return asBible(m_module);
}

const char* CSwordVerseKey::rawKey() const {
    m_rawText = parseableText(*this);
    return m_rawText.constData();
}

namespace {
QByteArray osisText(const sword::VerseKey& key) {
    return QByteArray(key.getOSISBookName()) + ' ' + QByteArray::number(key.getChapter()) + ':'
           + QByteArray::number(key.getVerse());
}
} // namespace

QByteArray CSwordVerseKey::parseableText(const sword::VerseKey& key) {
    if (key.getTestament() < 1 || key.getBook() < 1)
        return QByteArray(key.getText()); // headings of the work and testaments
    return bookNameParses(key) ? QByteArray(key.getText()) : osisText(key);
}

bool CSwordVerseKey::bookNameParses(const sword::VerseKey& key) {
    const int testament = key.getTestament();
    const int book = key.getBook();
    if (testament < 1 || book < 1)
        return false;
    // The answer depends on the locale and the versification only; each
    // book is probed once, and the last answer is kept at hand for the
    // verses of the same book.
    struct LastBook {
        QByteArray locale;
        QByteArray system;
        int testament = 0;
        int book = 0;
        bool parses = false;
    };
    thread_local LastBook last;
    const char* locale = key.getLocale();
    const char* system = key.getVersificationSystem();
    if (last.testament == testament && last.book == book && last.locale == locale && last.system == system)
        return last.parses;

    static QHash<QByteArray, bool> parses;
    const QByteArray id = QByteArray(locale) + '\n' + system + '\n' + QByteArray::number(testament) + '/'
                          + QByteArray::number(book);
    auto it = parses.constFind(id);
    if (it == parses.constEnd()) {
        sword::VerseKey probe;
        probe.setVersificationSystem(key.getVersificationSystem());
        probe.setLocale(key.getLocale());
        sword::VerseKey back(probe);
        back.setLocale(key.getLocale());
        probe.setTestament(static_cast<char>(testament));
        probe.setBook(static_cast<char>(book));
        probe.setChapter(1);
        probe.setVerse(1);
        back.setText(probe.getText());
        const bool ok = !back.popError() && back.getTestament() == testament && back.getBook() == book;
        it = parses.insert(id, ok);
    }
    last.locale = locale;
    last.system = system;
    last.testament = testament;
    last.book = book;
    last.parses = *it;
    return *it;
}

QByteArray CSwordVerseKey::parseableRangeText(const sword::VerseKey& range) {
    if (!range.isBoundSet())
        return parseableText(range);
    // The two bound accessors share one key: copy the lower bound first.
    sword::VerseKey lower(range.getLowerBound());
    const sword::VerseKey& upper = range.getUpperBound();
    if (lower.getIndex() == upper.getIndex())
        return parseableText(lower);
    return parseableText(lower) + '-' + parseableText(upper);
}

CSwordVerseKey& CSwordVerseKey::operator=(const sword::VerseKey& k) {
    positionFrom(k);
    return *this;
}

QString CSwordVerseKey::book(const QString& newBook) {
    int min = 0, max = 1;
    if (CSwordBibleModuleInfo* bible = asBible(m_module)) {
        const bool ot = bible->hasTestament(CSwordBibleModuleInfo::OldTestament);
        const bool nt = bible->hasTestament(CSwordBibleModuleInfo::NewTestament);
        if (ot && nt) { min = 0; max = 1; }
        else if (ot) { min = 0; max = 0; }
        else if (nt) { min = 1; max = 1; }
        else { min = 0; max = -1; }
    }
    if (!newBook.isEmpty())
        setBookName(newBook.toUtf8().constData());

    const int t = getTestament();
    if (t >= min + 1 && t <= max + 1 && getBook() <= BMAX[min])
        return QString::fromUtf8(getBookName());
    return QString();
}

void CSwordVerseKey::clampInto(bool* result) {
    if (CSwordBibleModuleInfo* bible = asBible(m_module)) {
        if (_compare(bible->lowerBound()) < 0) {
            positionFrom(bible->lowerBound());
            *result = false;
        } else if (_compare(bible->upperBound()) > 0) {
            positionFrom(bible->upperBound());
            *result = false;
        }
    }
}

namespace {
/// Steps the work's library module one entry from the key, visiting linked
/// entries once and with introductions on. False past either end.
bool stepModule(sword::SWModule* mod, const sword::VerseKey& from, bool forward,
                std::unique_ptr<sword::VerseKey>* landed) {
    const bool oldSkip = mod->isSkipConsecutiveLinks();
    mod->setSkipConsecutiveLinks(true);
    sword::VerseKey* mk = dynamic_cast<sword::VerseKey*>(mod->getKey());
    const bool oldIntros = mk ? mk->isIntros() : false;
    if (mk)
        mk->setIntros(true);
    mod->getKey()->positionFrom(from);
    // With introductions on the module also stops on the headings of books
    // and chapters (verse 0); a key without introductions cannot stand
    // there, so those are stepped over.
    bool failed = false;
    do {
        if (forward)
            mod->increment();
        else
            mod->decrement();
        failed = mod->popError() != 0;
    } while (!failed && mk && !from.isIntros() && mk->getVerse() == 0);
    // Taken before the work's key gets its own setting back: without
    // introductions it would leave a heading for the verse before it.
    if (mk && !failed && !oldIntros && mk->getVerse() == 0)
        landed->reset(static_cast<sword::VerseKey*>(mk->clone()));
    if (mk)
        mk->setIntros(oldIntros);
    mod->setSkipConsecutiveLinks(oldSkip);
    if (failed) {
        mod->getKey()->positionFrom(from);
        return false;
    }
    return true;
}
} // namespace

namespace {
/// Puts target on the verse of from. Positioning checks the bounds, which
/// the library works out anew each time; a key without bounds of its own
/// that stands there already only has its error cleared.
void placeOn(sword::VerseKey& target, const sword::VerseKey& from) {
    if (!target.isBoundSet() && target.getIndex() == from.getIndex() && target.getSuffix() == from.getSuffix()
        && !strcmp(target.getVersificationSystem(), from.getVersificationSystem())) {
        target.popError();
        return;
    }
    target.positionFrom(from);
}

/// Whether entryPlace can read where the work's entries lie.
bool placesEntries(const sword::SWModule* mod) {
    const std::type_info& type = typeid(*mod);
    return type == typeid(sword::zText) || type == typeid(sword::RawText);
}

/// The offset and size of the entry at an index of a testament, the two
/// values the work's own stepping compares.
void entryPlace(const sword::SWModule* mod, int testament, long index, long* start, unsigned long* size) {
    unsigned short entrySize = 0;
    if (typeid(*mod) == typeid(sword::zText)) {
        unsigned long block = 0;
        static_cast<const sword::zText*>(mod)->findOffset(static_cast<char>(testament), index, start, &entrySize,
                                                           &block);
    } else {
        static_cast<const sword::RawText*>(mod)->findOffset(static_cast<char>(testament), index, start,
                                                             &entrySize);
    }
    *size = entrySize;
}
} // namespace

/**
 * Steps the work's key one entry on from this key as stepModule does, but
 * reads the place of each entry once: the place of the entry stepped to is
 * kept for the next step. -1 for works read otherwise, else whether it moved.
 */
int CSwordVerseKey::stepEntryForward(sword::SWModule* mod, std::unique_ptr<sword::VerseKey>* landedKey) {
    sword::VerseKey* mk = dynamic_cast<sword::VerseKey*>(mod->getKey());
    if (!mk || !placesEntries(mod))
        return -1;
    const bool oldIntros = mk->isIntros();
    if (!oldIntros)
        mk->setIntros(true);
    placeOn(*mk, *this);
    mod->popError();

    long lastStart = 0;
    unsigned long lastSize = 0;
    if (m_placeModule == mod && m_placeTestament == mk->getTestament()
        && m_placeIndex == mk->getTestamentIndex()) {
        lastStart = m_placeStart;
        lastSize = m_placeSize;
    } else {
        entryPlace(mod, mk->getTestament(), mk->getTestamentIndex(), &lastStart, &lastSize);
    }
    bool failed = false;
    for (;;) {
        mk->increment(1);
        if (mk->popError()) {
            failed = true;
            break;
        }
        long start = 0;
        unsigned long size = 0;
        entryPlace(mod, mk->getTestament(), mk->getTestamentIndex(), &start, &size);
        // Linked verses share one entry; empty ones have none.
        const bool entry = (start != lastStart || size != lastSize) && size;
        lastStart = start;
        lastSize = size;
        // A key without introductions cannot stand on the headings (verse 0).
        if (entry && (isIntros() || mk->getVerse() != 0))
            break;
    }
    const long landed = mk->getIndex();
    if (!failed && !oldIntros && mk->getVerse() == 0)
        landedKey->reset(static_cast<sword::VerseKey*>(mk->clone()));
    // Turning introductions off again moves a key off a heading.
    if (!oldIntros)
        mk->setIntros(false);
    if (failed) {
        m_placeModule = nullptr;
        mk->positionFrom(*this);
        return 0;
    }
    m_placeModule = mk->getIndex() == landed ? mod : nullptr;
    m_placeTestament = mk->getTestament();
    m_placeIndex = mk->getTestamentIndex();
    m_placeStart = lastStart;
    m_placeSize = lastSize;
    return 1;
}

bool CSwordVerseKey::stepVerse(bool forward) {
    if (m_module && m_module->module()) {
        sword::SWModule* mod = m_module->module();
        std::unique_ptr<sword::VerseKey> landed;
        const int stepped = forward ? stepEntryForward(mod, &landed) : -1;
        if (stepped == 0 || (stepped < 0 && !stepModule(mod, *this, forward, &landed)))
            return false;
        // Where the step landed: kept apart when it is a heading the work's
        // own key cannot stand on.
        if (landed)
            positionFrom(*landed);
        else
            positionFrom(*mod->getKey());
    } else {
        setVerse(getVerse() + (forward ? 1 : -1));
    }
    return true;
}

bool CSwordVerseKey::endMove(bool result) {
    if (asBible(m_module))
        clampInto(&result);
    else if (popError())
        return false;
    emitChanged();
    return result;
}

void CSwordVerseKey::positionModuleKey(sword::SWKey* moduleKey) const {
    if (auto* verseKey = dynamic_cast<sword::VerseKey*>(moduleKey))
        placeOn(*verseKey, *this);
    else
        CSwordKey::positionModuleKey(moduleKey);
}

bool CSwordVerseKey::next(JumpType type) {
    bool result = true;
    popError();

    switch (type) {
        case UseBook: {
            const int t = getTestament();
            const int b = getBook();
            if (t == 2 && b >= BMAX[1])
                return false;
            if (t == 1 && b >= BMAX[0]) {
                setTestament(2);
                setBook(1);
            } else {
                setBook(b + 1);
            }
            break;
        }
        case UseChapter:
            setChapter(getChapter() + 1);
            break;
        case UseVerse:
            result = stepVerse(true);
            break;
        default:
            return false;
    }
    return endMove(result);
}

bool CSwordVerseKey::previous(JumpType type) {
    bool result = true;

    switch (type) {
        case UseBook: {
            const int t = getTestament();
            const int b = getBook();
            if (t == 1 && b <= 1)
                return false;
            if (t == 2 && b <= 1) {
                setTestament(1);
                setBook(BMAX[0]);
            } else {
                setBook(b - 1);
            }
            break;
        }
        case UseChapter:
            setChapter(getChapter() - 1);
            break;
        case UseVerse:
            result = stepVerse(false);
            break;
        default:
            return false;
    }
    return endMove(result);
}
