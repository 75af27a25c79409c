#include "backend/rendering/centrydisplay.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/lmwalkguard.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cwchar>
#include <memory>
#include <stdexcept>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include <CLucene.h>
#include <rtfhtml.h>
#include <swbuf.h>
#include <swconfig.h>
#include <swld.h>
#include <swmodule.h>
#include <versekey.h>
#include <zld.h>

#include "backend/config/clmconfig.h"
#include "backend/keys/cswordkey.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/clanguagemgr.h"
#include "backend/managers/cswordbackend.h"
#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/drivers/lmhitcollector.h"
#include "backend/drivers/lmindexreaddirectory.h"
#include "backend/drivers/lmindexfeeder.h"
#include "backend/drivers/lmindextext.h"
#include "backend/drivers/lmstrongsqueryparser.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/messagehook.h"
#include "util/tool.h"

namespace {

const unsigned int INDEX_VERSION = 7;
const std::size_t BUFFER_CHARS = 1048576;

// The library's query parser recurses for every level of parentheses, and
// builds the error of a query of more than 1024 clauses (two characters each
// at the least) past the end of a buffer: texts beyond these bounds never
// reach it.
const int MAX_QUERY_LENGTH = 1000;
const int MAX_QUERY_NESTING = 100;

bool withinQueryBounds(const QString& query) {
    if (query.size() > MAX_QUERY_LENGTH)
        return false;
    int depth = 0;
    for (const QChar c : query) {
        if (c == QLatin1Char('(') && ++depth > MAX_QUERY_NESTING)
            return false;
        if (c == QLatin1Char(')') && depth > 0)
            --depth;
    }
    return true;
}

void showSearchAborted() {
    util::showBackendMessage(
        util::MessageKind::Warning, QCoreApplication::translate("QCoreApplication", "Search aborted"),
        QCoreApplication::translate("QCoreApplication", "An internal error occurred while executing your search."));
}

const char* featureValue(CSwordModuleInfo::Feature f) {
    switch (f) {
        case CSwordModuleInfo::HebrewDef: return "HebrewDef";
        case CSwordModuleInfo::GreekParse: return "GreekParse";
        case CSwordModuleInfo::HebrewParse: return "HebrewParse";
        default: return "GreekDef";
    }
}

/// The query with every "strong:" number widened to its plain and zero-padded
/// forms: indices hold the numbers as the work gives them, padded or not.
QString withStrongsForms(const QString& query) {
    static const QRegularExpression term(
        QStringLiteral("(?<![\\w:])strong:([HhGg][0-9]+[A-Za-z]?)(?![\\w*?])"));
    QString result;
    int last = 0;
    auto it = term.globalMatch(query);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString plain = util::tool::normalizedStrongsNumber(m.captured(1));
        const QChar prefix = plain.at(0);
        int digits = 1;
        while (digits < plain.size() && plain.at(digits).isDigit())
            ++digits;
        const QString number = plain.mid(1, digits - 1);
        const QString suffix = plain.mid(digits);
        QStringList forms{QStringLiteral("strong:") + plain};
        for (int width : {4, 5})
            if (number.size() < width)
                forms << QStringLiteral("strong:") + prefix + number.rightJustified(width, QLatin1Char('0'))
                             + suffix;
        result += query.midRef(last, m.capturedStart() - last);
        result += QLatin1Char('(') + forms.join(QLatin1String(" OR ")) + QLatin1Char(')');
        last = m.capturedEnd();
    }
    if (last == 0)
        return query;
    result += query.midRef(last);
    return result;
}

/// The text as a wide string in the buffer, cut at its size.
const wchar_t* toWide(const QString& text, std::vector<wchar_t>& buffer) {
    // Worst case one wide character per UTF-16 unit.
    const QString cut = text.size() >= static_cast<int>(buffer.size())
                            ? text.left(static_cast<int>(buffer.size()) - 1)
                            : text;
    const int n = cut.toWCharArray(buffer.data());
    buffer[static_cast<std::size_t>(n)] = L'\0';
    return buffer.data();
}

/// The text of a stored key. The library reads back 16-bit units, so a key
/// holds the surrogates of letters past 16 bits as they were written; the
/// toolkit's own conversion reads each as a whole letter, a replacement
/// character, and costs more than the rest of reading a hit's key.
QString fromStored(const wchar_t* text) {
    const int length = static_cast<int>(std::min<std::size_t>(std::wcslen(text), INT_MAX));
    QString result(length, Qt::Uninitialized);
    QChar* const out = result.data();
    for (int i = 0; i < length; ++i) {
        const uint32_t c = static_cast<uint32_t>(text[i]);
        out[i] = c <= 0xFFFF ? QChar(static_cast<ushort>(c)) : QChar(QChar::ReplacementCharacter);
    }
    return result;
}

/// A number written as the library writes it: digits without a leading zero.
bool plainNumber(const QChar* begin, const QChar* end, int& value) {
    if (begin == end || end - begin > 6 || (*begin == QLatin1Char('0') && end - begin > 1))
        return false;
    value = 0;
    for (const QChar* c = begin; c != end; ++c) {
        if (c->unicode() < '0' || c->unicode() > '9')
            return false;
        value = value * 10 + (c->unicode() - '0');
    }
    return true;
}

/// The books of the key's versification by their names in the key's
/// locale, for the names that the library parses back to their book.
const QHash<QString, std::pair<char, char>>& parseableBooks(const sword::VerseKey& key) {
    static QHash<QByteArray, QHash<QString, std::pair<char, char>>> known;
    const QByteArray id = QByteArray(key.getLocale()) + '\n' + key.getVersificationSystem();
    auto it = known.find(id);
    if (it != known.end())
        return *it;
    QHash<QString, std::pair<char, char>> books;
    sword::VerseKey walk;
    walk.setVersificationSystem(key.getVersificationSystem());
    walk.setLocale(key.getLocale());
    for (char testament = 1; testament <= 2; ++testament) {
        walk.setTestament(testament);
        const int count = walk.getBookMax();
        for (int book = 1; book <= count; ++book) {
            walk.setTestament(testament);
            walk.setBook(static_cast<char>(book));
            if (walk.getTestament() == testament && walk.getBook() == book
                && CSwordVerseKey::bookNameParses(walk))
                books.insert(QString::fromUtf8(walk.getBookName()), {testament, static_cast<char>(book)});
        }
    }
    return *known.insert(id, books);
}

/// The index of the last verse, introductions counted, of the key's
/// versification; found once for each.
long lastIndex(const sword::VerseKey& key) {
    static QHash<QByteArray, long> known;
    const QByteArray id(key.getVersificationSystem());
    auto it = known.constFind(id);
    if (it != known.constEnd())
        return *it;
    sword::VerseKey last(key);
    last.setIntros(true);
    last.setPosition(sword::BOTTOM);
    return *known.insert(id, std::max(0L, last.getIndex()));
}

/// Whether the index folder holds a commit, a file "segments" or one of
/// "segments_" and a generation in base 36, as the library looks for one;
/// its own check opens the folder as an index directory first, which costs
/// a dozen system calls.
bool holdsCommit(DIR* folder) {
    while (const dirent* entry = readdir(folder)) {
        const char* const name = entry->d_name;
        if (std::strncmp(name, "segments", 8) != 0)
            continue;
        if (name[8] == '\0')
            return true;
        if (name[8] != '_' || name[9] == '\0')
            continue;
        const char* c = name + 9;
        while (std::isdigit(static_cast<unsigned char>(*c)) || (*c >= 'a' && *c <= 'z'))
            ++c;
        if (*c == '\0')
            return true;
    }
    return false;
}

/// A search in the index of one work: the index folder read in large
/// blocks (the library's own reads of a kilobyte cost a system call or two
/// for every hit), the query parsed by a parser of our own, the matching
/// documents collected once.
class IndexSearch {
public:
    explicit IndexSearch(const QString& folder)
        : m_analyzer(m_noStopWords)
        , m_directory(new LmIndexReadDirectory(QFile::encodeName(folder).constData()))
        , m_reader(lucene::index::IndexReader::open(m_directory.get()))
        , m_searcher(m_reader.get()) {}

    /// The documents that match the query, in index order.
    std::vector<int32_t> matching(const QString& question) {
        std::vector<wchar_t> wbuf(
            std::min<std::size_t>(static_cast<std::size_t>(question.size()) + 1, BUFFER_CHARS));
        // The library's static parse leaks its parser when the question does
        // not parse.
        LmStrongsQueryParser parser(_T("content"), &m_analyzer, m_reader.get());
        std::unique_ptr<lucene::search::Query> query(parser.parse(toWide(question, wbuf)));
        LmHitCollector collector;
        m_searcher._search(query.get(), nullptr, &collector);
        return collector.documents();
    }

    /// The stored key of the document, read into doc; null when it has none.
    const TCHAR* storedKey(int32_t document, lucene::document::Document& doc) {
        doc.clear();
        if (!m_searcher.doc(document, doc))
            return nullptr;
        return doc.get(_T("key"));
    }

    void close() { m_searcher.close(); }

private:
    struct ReleaseDirectory {
        void operator()(LmIndexReadDirectory* d) const { _CLDECDELETE(d); }
    };
    struct CloseReader {
        void operator()(lucene::index::IndexReader* r) const {
            r->close();
            _CLDELETE(r);
        }
    };

    const TCHAR* m_noStopWords[1] = {nullptr};
    lucene::analysis::standard::StandardAnalyzer m_analyzer;
    std::unique_ptr<LmIndexReadDirectory, ReleaseDirectory> m_directory;
    std::unique_ptr<lucene::index::IndexReader, CloseReader> m_reader;
    lucene::search::IndexSearcher m_searcher;
};

/// Turns the stored keys of hits into the search result of a work: each
/// key placed, counted once (a verse once, entries of one name once) and
/// once more for every verse range of the scope that holds it.
class HitList {
public:
    HitList(sword::SWModule* module, sword::ListKey& scope, int count, QStringList& keys, QVector<long>& indices)
        : m_keys(keys)
        , m_indices(indices)
        // One key reads every hit: making a key and finding its locale cost
        // more than reading the text.
        , m_key(module->createKey())
        , m_verseKey(dynamic_cast<sword::VerseKey*>(m_key.get()))
        // Verses of known books are placed by number on a key that is not
        // normalised: each normalisation compares the key with its bounds,
        // which costs more than the rest of a hit.
        , m_numberKey(m_verseKey ? module->createKey() : nullptr)
        , m_number(dynamic_cast<sword::VerseKey*>(m_numberKey.get())) {
        m_keys.reserve(count);
        if (m_verseKey)
            prepareVerseKeys(count);
        readScope(scope);
    }

    void add(const QString& keyText) {
        // Entries of one name (lexicon entries of the same title) give one key.
        if (!m_verseKey) {
            if (m_seen.contains(keyText))
                return;
            m_seen.insert(keyText);
        }
        const Placed placed = place(keyText);
        long index = 0;
        if (m_verseKey) {
            index = static_cast<sword::VerseKey*>(placed.key)->getIndex();
            if (!firstTimeAt(index))
                return;
        }
        const QString shown = placed.ownText ? keyText : QString::fromUtf8(placed.key->getText());
        for (int t = timesInScope(placed.key); t > 0; --t) {
            m_keys.append(shown);
            if (m_verseKey)
                m_indices.append(index);
        }
    }

private:
    /// The key placed at the stored text, and whether the text is the key's.
    struct Placed {
        sword::SWKey* key;
        bool ownText;
    };
    /// The bounds of a verse range of the scope.
    struct Range {
        sword::VerseKey lower;
        sword::VerseKey upper;
    };
    using BookPlace = std::pair<char, char>;

    void prepareVerseKeys(int count) {
        // The index holds introductions too: read their keys as such.
        m_verseKey->setLocale("en_US");
        m_verseKey->setIntros(true);
        m_number->setLocale("en_US");
        m_number->setIntros(true);
        m_number->setAutoNormalize(false);
        m_indices.reserve(count);
        m_seenVerses.resize(static_cast<std::size_t>(lastIndex(*m_verseKey)) + 1);
        m_parseable = &parseableBooks(*m_verseKey);
    }

    void readScope(sword::ListKey& scope) {
        m_scoped = scope.getCount() > 0;
        const long count = scope.getCount();
        for (long s = 0; s < count; ++s)
            if (sword::VerseKey* range = dynamic_cast<sword::VerseKey*>(scope.getElement(s))) {
                // The two bound accessors share one key: copy the lower bound first.
                sword::VerseKey lower(range->getLowerBound());
                m_ranges.push_back({lower, range->getUpperBound()});
            }
    }

    /// Whether the verse at the index is met for the first time.
    bool firstTimeAt(long index) {
        const std::size_t at = static_cast<std::size_t>(std::max(0L, index));
        if (at >= m_seenVerses.size())
            m_seenVerses.resize(at + 1);
        if (m_seenVerses[at])
            return false;
        m_seenVerses[at] = true;
        return true;
    }

    /// How often the hit counts: once without a scope, else once in each
    /// verse range that holds it.
    int timesInScope(sword::SWKey* key) {
        if (!m_scoped)
            return 1;
        int times = 0;
        if (m_verseKey)
            for (Range& range : m_ranges)
                times += range.lower.compare(*key) <= 0 && range.upper.compare(*key) >= 0;
        return times;
    }

    /// A verse key is stored as "Book chapter:verse". A book name the library
    /// parses back is placed by number, and the stored text is the key's own;
    /// other names are parsed once per search, and those that do not place
    /// the key are parsed for every hit.
    Placed place(const QString& keyText) {
        if (m_verseKey) {
            const int blank = keyText.lastIndexOf(QLatin1Char(' '));
            const int colon = keyText.indexOf(QLatin1Char(':'), blank + 1);
            int chapter = 0, verse = 0;
            const QChar* const text = keyText.constData();
            if (blank > 0 && colon > blank && plainNumber(text + blank + 1, text + colon, chapter)
                && plainNumber(text + colon + 1, text + keyText.size(), verse))
                return placeVerse(keyText, keyText.leftRef(blank), chapter, verse);
        }
        m_key->setText(keyText.toUtf8().constData());
        return {m_key.get(), false};
    }

    Placed placeVerse(const QString& keyText, const QStringRef& book, int chapter, int verse) {
        if (m_lastPlace.first == 0 || book != m_lastBook) {
            m_lastBook = book.toString();
            auto own = m_parseable->constFind(m_lastBook);
            m_lastOwnText = own != m_parseable->constEnd();
            if (m_lastOwnText) {
                m_lastPlace = *own;
            } else {
                auto other = m_learned.constFind(m_lastBook);
                m_lastPlace = other != m_learned.constEnd() ? *other : BookPlace{0, 0};
            }
        }
        if (m_lastPlace.first != 0 && placeByNumber(m_lastPlace, chapter, verse))
            return {m_number, m_lastOwnText};
        m_verseKey->setText(keyText.toUtf8().constData());
        if (!m_lastOwnText && m_lastPlace.first == 0 && m_verseKey->getBook() > 0
            && m_verseKey->getChapter() == chapter && m_verseKey->getVerse() == verse) {
            m_lastPlace = {m_verseKey->getTestament(), m_verseKey->getBook()};
            m_learned.insert(m_lastBook, m_lastPlace);
        }
        return {m_verseKey, false};
    }

    /// Whether a verse of the book at the number key's place exists.
    bool placeByNumber(BookPlace book, int chapter, int verse) {
        m_number->setTestament(book.first);
        m_number->setBook(book.second);
        if (m_number->getTestament() != book.first || m_number->getBook() != book.second
            || chapter > m_number->getChapterMax())
            return false;
        m_number->setChapter(chapter);
        if (chapter == 0 ? verse != 0 : verse > m_number->getVerseMax())
            return false;
        m_number->setVerse(verse);
        return true;
    }

    QStringList& m_keys;
    QVector<long>& m_indices;
    std::unique_ptr<sword::SWKey> m_key;
    sword::VerseKey* const m_verseKey;
    std::unique_ptr<sword::SWKey> m_numberKey;
    sword::VerseKey* const m_number;
    QSet<QString> m_seen;
    std::vector<bool> m_seenVerses;
    bool m_scoped = false;
    std::vector<Range> m_ranges;
    const QHash<QString, BookPlace>* m_parseable = nullptr;
    QHash<QString, BookPlace> m_learned;
    QString m_lastBook;
    BookPlace m_lastPlace{0, 0};
    bool m_lastOwnText = false;
};

} // namespace

CSwordModuleInfo::CSwordModuleInfo(sword::SWModule* module, CSwordBackend* backend)
    : QObject(nullptr), m_module(module), m_backend(backend ? backend : CPointers::backend()),
      m_hidden(false), m_cancelIndexing(false) {
    Q_ASSERT(module);

    m_dataCache.name = QString::fromUtf8(module->getName());
    m_dataCache.isUnicode = module->isUnicode();
    m_dataCache.category = UnknownCategory;
    m_dataCache.language = nullptr;
    m_dataCache.hasVersion = !getSimpleConfigEntry("Version").isEmpty();

    m_hidden = CLMConfig::get(CLMConfig::hiddenModules).contains(m_dataCache.name);

    if (m_backend && m_dataCache.hasVersion
        && minimumSwordVersion() > sword::SWVersion::currentVersion) {
        qWarning("The module \"%s\" requires a newer Sword library. Please update to \"Sword %s\".",
                 m_dataCache.name.toUtf8().constData(),
                 minimumSwordVersion().getText());
    }
}

CSwordModuleInfo::CSwordModuleInfo(const CSwordModuleInfo& copy)
    : QObject(nullptr), m_module(copy.m_module), m_hitKeys(copy.m_hitKeys),
      m_hitIndices(copy.m_hitIndices), m_searchResult(copy.m_searchResult),
      m_searchResultMade(copy.m_searchResultMade), m_dataCache(copy.m_dataCache),
      m_backend(copy.m_backend), m_hidden(copy.m_hidden), m_cancelIndexing(copy.m_cancelIndexing) {}

CSwordModuleInfo::~CSwordModuleInfo() {
    clearSearchResult();
    m_module = nullptr;
}

CSwordModuleInfo* CSwordModuleInfo::clone() {
    return new CSwordModuleInfo(*this);
}

bool CSwordModuleInfo::isSafeName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

// Configuration ---------------------------------------------------------------

QString CSwordModuleInfo::getSimpleConfigEntry(const QString& key) const {
    // The work's own section of the library configuration; a private backend
    // or a module without backend falls back to the module's copy.
    const char* raw = m_module->getConfigEntry(key.toUtf8().constData());
    if (!raw || !*raw)
        return QString();
    return m_dataCache.isUnicode ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
}

QString CSwordModuleInfo::getFormattedConfigEntry(const QString& key) const {
    const char* raw = m_module->getConfigEntry(key.toUtf8().constData());
    if (!raw || !*raw)
        return QString();
    sword::SWBuf buf(raw);
    sword::RTFHTML filter;
    filter.processText(buf, nullptr, nullptr);
    if (buf.length() == 0)
        return QString();
    return m_dataCache.isUnicode ? QString::fromUtf8(buf.c_str()) : QString::fromLatin1(buf.c_str());
}

QString CSwordModuleInfo::config(ConfigEntry entry) const {
    auto withDefault = [](const QString& v, const char* def) {
        return v.isEmpty() ? QString::fromLatin1(def) : v;
    };
    switch (entry) {
        case About: return getFormattedConfigEntry("About");
        case AbsoluteDataPath: {
            QString path = getSimpleConfigEntry("AbsoluteDataPath");
            path.replace(QLatin1String("/./"), QLatin1String("/"));
            if (!path.endsWith(QLatin1Char('/')))
                path.append(QLatin1Char('/'));
            return path;
        }
        case DataPath: {
            QString path = getSimpleConfigEntry("DataPath");
            const ModuleType t = type();
            if ((t == Lexicon || t == GenericBook) && path.contains(QLatin1Char('/')))
                path = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
            return path;
        }
        case Description: return getFormattedConfigEntry("Description");
        case Version: return withDefault(getSimpleConfigEntry("Version"), "1.0");
        case MinimumVersion: return withDefault(getSimpleConfigEntry("MinimumVersion"), "0.0");
        case Direction: return withDefault(getSimpleConfigEntry("Direction"), "LtoR");
        case DisplayLevel: return withDefault(getSimpleConfigEntry("DisplayLevel"), "1");
        case GlossaryFrom:
            return category() == Glossary ? getSimpleConfigEntry("GlossaryFrom") : QString();
        case GlossaryTo:
            return category() == Glossary ? getSimpleConfigEntry("GlossaryTo") : QString();
        case DistributionLicense: return getSimpleConfigEntry("DistributionLicense");
        case DistributionSource: return getSimpleConfigEntry("DistributionSource");
        case DistributionNotes: return getSimpleConfigEntry("DistributionNotes");
        case TextSource: return getSimpleConfigEntry("TextSource");
        case CopyrightNotes: return getSimpleConfigEntry("CopyrightNotes");
        case CopyrightHolder: return getSimpleConfigEntry("CopyrightHolder");
        case CopyrightDate: return getSimpleConfigEntry("CopyrightDate");
        case CopyrightContactName: return getSimpleConfigEntry("CopyrightContactName");
        case CopyrightContactAddress: return getSimpleConfigEntry("CopyrightContactAddress");
        case CopyrightContactEmail: return getSimpleConfigEntry("CopyrightContactEmail");
        case SourceType: return withDefault(getSimpleConfigEntry("SourceType"), "Unknown");
    }
    return QString();
}

sword::SWVersion CSwordModuleInfo::minimumSwordVersion() const {
    return sword::SWVersion(config(MinimumVersion).toUtf8().constData());
}

bool CSwordModuleInfo::hasConfigPair(const char* key, const char* value) const {
    const sword::ConfigEntMap& section = m_module->getConfig();
    for (auto it = section.lower_bound(key), end = section.upper_bound(key); it != end; ++it)
        if (it->second == value)
            return true;
    return false;
}

CSwordModuleInfo::Category CSwordModuleInfo::category() const {
    if (m_dataCache.category != UnknownCategory)
        return static_cast<Category>(m_dataCache.category);

    const char* rawCat = m_module->getConfigEntry("Category");
    const QString c = rawCat ? QString::fromUtf8(rawCat) : QString();
    Category result = UnknownCategory;
    if (c == QLatin1String("Cults / Unorthodox / Questionable Material"))
        result = Cult;
    else if (c == QLatin1String("Daily Devotional") || hasConfigPair("Feature", "DailyDevotion"))
        result = DailyDevotional;
    else if (c == QLatin1String("Glossaries") || hasConfigPair("Feature", "Glossary"))
        result = Glossary;
    else if (c == QLatin1String("Images") || c == QLatin1String("Maps"))
        result = Images;
    else {
        switch (type()) {
            case Commentary: result = Commentaries; break;
            case Bible: result = Bibles; break;
            case Lexicon: result = Lexicons; break;
            case GenericBook: result = Books; break;
            default: break;
        }
    }
    m_dataCache.category = result;
    return result;
}

const CLanguageMgr::Language* CSwordModuleInfo::language() const {
    if (!m_dataCache.language) {
        if (!m_module)
            return CPointers::languageMgr()->defaultLanguage();
        const QString code = category() == Glossary
                                 ? config(GlossaryFrom)
                                 : QString::fromUtf8(m_module->getLanguage());
        m_dataCache.language = CPointers::languageMgr()->languageForAbbrev(code);
    }
    return m_dataCache.language;
}

bool CSwordModuleInfo::has(Feature feature) const {
    return hasConfigPair("Feature", featureValue(feature));
}

bool CSwordModuleInfo::has(FilterTypes option) const {
    const QByteArray n = CSwordBackend::configOptionName(option).toUtf8();
    if (n.isEmpty())
        return false;
    for (const char* prefix : {"OSIS", "GBF", "ThML", "UTF8", ""})
        if (hasConfigPair("GlobalOptionFilter", (QByteArray(prefix) + n).constData()))
            return true;
    return false;
}

CSwordModuleInfo::TextDirection CSwordModuleInfo::textDirection() const {
    return config(Direction) == QLatin1String("RtoL") ? RightToLeft : LeftToRight;
}

bool CSwordModuleInfo::setHidden(bool hide) {
    if (hide == m_hidden)
        return false;
    m_hidden = hide;
    // The list is user-editable: add the name once, remove every copy.
    QStringList hidden = CLMConfig::get(CLMConfig::hiddenModules);
    if (hide) {
        if (!hidden.contains(m_dataCache.name))
            hidden.append(m_dataCache.name);
    } else {
        hidden.removeAll(m_dataCache.name);
    }
    CLMConfig::set(CLMConfig::hiddenModules, hidden);
    emit hiddenChanged(hide);
    return true;
}

// Entries ---------------------------------------------------------------------

void CSwordModuleInfo::write(CSwordKey* key, const QString& newText) {
    if (!m_module || !key)
        return;
    key->positionModuleKey(m_module->getKey());
    // Stored as UTF-8 whatever the locale: the entry is read back as UTF-8.
    const QByteArray text = newText.toUtf8();
    m_module->setEntry(text.constData(), text.size());
}

bool CSwordModuleInfo::deleteEntry(CSwordKey* key) {
    if (!m_module || !key)
        return false;
    key->positionModuleKey(m_module->getKey());
    m_module->deleteEntry();
    return true;
}

// Icons and names -------------------------------------------------------------

QIcon CSwordModuleInfo::moduleIcon(const CSwordModuleInfo* work) {
    const Category cat = work ? work->category() : UnknownCategory;
    switch (cat) {
        case Bibles: return util::directory::getIcon(CResMgr::modules::bible::icon);
        case Commentaries: return util::directory::getIcon(CResMgr::modules::commentary::icon);
        case Books: return util::directory::getIcon(CResMgr::modules::book::icon);
        case Lexicons: return util::directory::getIcon(CResMgr::modules::lexicon::icon);
        default: return categoryIcon(cat);
    }
}

QIcon CSwordModuleInfo::categoryIcon(const Category& category) {
    switch (category) {
        case Bibles: return util::directory::getIcon(CResMgr::categories::bibles::icon);
        case Commentaries: return util::directory::getIcon(CResMgr::categories::commentaries::icon);
        case Books: return util::directory::getIcon(CResMgr::categories::books::icon);
        case Lexicons: return util::directory::getIcon(CResMgr::categories::lexicons::icon);
        case Glossary: return util::directory::getIcon(CResMgr::categories::glossary::icon);
        case DailyDevotional:
            return util::directory::getIcon(CResMgr::categories::dailydevotional::icon);
        case Images: return util::directory::getIcon(CResMgr::categories::images::icon);
        case Cult: return util::directory::getIcon(CResMgr::categories::cults::icon);
        default: return QIcon();
    }
}

QString CSwordModuleInfo::categoryName(const Category& category) {
    switch (category) {
        case Bibles: return tr("Bibles");
        case Commentaries: return tr("Commentaries");
        case Books: return tr("Books");
        case Lexicons: return tr("Lexicons and Dictionaries");
        case Glossary: return tr("Glossaries");
        case DailyDevotional: return tr("Daily Devotionals");
        case Images: return tr("Maps and Images");
        case Cult: return tr("Cults/Unorthodox");
        default: return tr("Unknown");
    }
}

// Full-text index -------------------------------------------------------------


QString CSwordModuleInfo::getGlobalBaseIndexLocation() {
    return util::directory::getUserIndexDir().absolutePath();
}

QString CSwordModuleInfo::getModuleBaseIndexLocation() const {
    if (!hasSafeName())
        return QString();
    return getGlobalBaseIndexLocation() + QLatin1Char('/') + m_dataCache.name;
}

QString CSwordModuleInfo::getModuleStandardIndexLocation() const {
    const QString base = getModuleBaseIndexLocation();
    return base.isEmpty() ? QString() : base + QLatin1String("/standard");
}

bool CSwordModuleInfo::hasIndex() const {
    const QString standard = getModuleStandardIndexLocation();
    if (standard.isEmpty())
        return false;
    // Reading the settings file costs more than the rest of a search: what
    // was found stands while neither the folder nor the file has changed.
    struct stat folder;
    if (::stat(QFile::encodeName(standard).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        m_indexCheck.known = false;
        return false;
    }
    struct stat meta;
    const QByteArray metaPath =
        QFile::encodeName(getModuleBaseIndexLocation() + QLatin1String("/lumora-index.conf"));
    if (::stat(metaPath.constData(), &meta) != 0)
        std::memset(&meta, 0, sizeof meta);
    const std::array<long long, 12> stamp{
        static_cast<long long>(folder.st_dev),     static_cast<long long>(folder.st_ino),
        static_cast<long long>(folder.st_mtim.tv_sec), static_cast<long long>(folder.st_mtim.tv_nsec),
        static_cast<long long>(folder.st_ctim.tv_sec), static_cast<long long>(folder.st_ctim.tv_nsec),
        static_cast<long long>(meta.st_ino),       static_cast<long long>(meta.st_size),
        static_cast<long long>(meta.st_mtim.tv_sec), static_cast<long long>(meta.st_mtim.tv_nsec),
        static_cast<long long>(meta.st_ctim.tv_sec), static_cast<long long>(meta.st_ctim.tv_nsec)};
    if (m_indexCheck.known && m_indexCheck.stamp == stamp)
        return m_indexCheck.result;
    const bool result = readIndexState(standard);
    m_indexCheck.known = true;
    m_indexCheck.result = result;
    m_indexCheck.stamp = stamp;
    return result;
}

bool CSwordModuleInfo::readIndexState(const QString& standard) const {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(QFile::encodeName(standard).constData()), closedir);
    if (!folder)
        return false;

    QSettings meta(getModuleBaseIndexLocation() + QLatin1String("/lumora-index.conf"),
                   QSettings::IniFormat);
    if (hasVersion() && meta.value("module-version").toString() != config(Version))
        return false;

    if (meta.value("index-version").toUInt() == INDEX_VERSION)
        return holdsCommit(folder.get());
    qDebug("%s: INDEX_VERSION is not compatible with this version of Lumora.",
           m_dataCache.name.toUtf8().constData());
    return false;
}

void CSwordModuleInfo::deleteIndex() {
    m_indexCheck.known = false;
    deleteIndexForModule(m_dataCache.name);
    emit hasIndexChanged(false);
}

void CSwordModuleInfo::deleteIndexForModule(const QString& name) {
    if (!isSafeName(name))
        return;
    const QString path = getGlobalBaseIndexLocation() + QLatin1Char('/') + name;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // Never follow a link out of the index folder: drop the link only.
        QFile::remove(path);
        return;
    }
    if (info.isDir())
        util::directory::removeRecursive(path);
}

quint64 CSwordModuleInfo::indexSize() const {
    const QString base = getModuleBaseIndexLocation();
    if (base.isEmpty() || !QDir(base).exists())
        return 0;
    return util::directory::getDirSizeRecursive(base);
}

namespace {

/// The filter options a build reads the work with.
void setIndexingOptions(CSwordBackend* backend) {
    backend->setFilterOptions(CLMConfig::getFilterOptionDefaults());
    // Strong's numbers and morphology reach the index through the entry
    // attributes, which the library fills whatever these options say;
    // left on, the plain text would carry "<G3439>" between the words
    // and no phrase would match.
    backend->setOption(CSwordModuleInfo::strongNumbers, 0);
    backend->setOption(CSwordModuleInfo::morphTags, 0);
    // Notes reach the index through the entry attributes as well; left in
    // the plain text they would stand between the words of a phrase.
    backend->setOption(CSwordModuleInfo::footnotes, 0);
    backend->setOption(CSwordModuleInfo::headings, 1);
    backend->setOption(CSwordModuleInfo::morphSegmentation, 0);
    backend->setOption(CSwordModuleInfo::scriptureReferences, 0);
    backend->setOption(CSwordModuleInfo::redLetterWords, 0);
}

/// A new, empty index at the path; a lock left by an aborted build goes first.
std::unique_ptr<lucene::index::IndexWriter> createIndexWriter(const QByteArray& path,
                                                              lucene::analysis::Analyzer* analyzer) {
    if (lucene::index::IndexReader::indexExists(path.constData())
        && lucene::index::IndexReader::isLocked(path.constData())) {
        lucene::store::Directory* dir = lucene::store::FSDirectory::getDirectory(path.constData());
        lucene::index::IndexReader::unlock(dir);
        dir->close();
        _CLDECDELETE(dir);
    }
    std::unique_ptr<lucene::index::IndexWriter> writer(
        new lucene::index::IndexWriter(path.constData(), analyzer, true));
    writer->setMaxFieldLength(BUFFER_CHARS);
    writer->setUseCompoundFile(true);
    // The documents stay in memory until the library's buffer fills (16 MB):
    // a work then mostly makes one segment, which the last optimize need not
    // merge with others.
    return writer;
}

QByteArray attributeBytes(const sword::SWBuf& value) {
    return QByteArray(value.c_str(), static_cast<int>(value.length()));
}

/// Notes, headings, Strong's numbers and morphology of the current entry.
void readEntryAttributes(sword::SWModule* module, LmIndexFeeder::Entry& entry) {
    sword::AttributeTypeList& attrs = module->getEntryAttributes();
    auto fn = attrs.find("Footnote");
    if (fn != attrs.end())
        for (auto& item : fn->second) {
            auto body = item.second.find("body");
            if (body != item.second.end())
                entry.footnotes << attributeBytes(body->second);
        }
    auto hd = attrs.find("Heading");
    if (hd != attrs.end()) {
        auto pre = hd->second.find("Preverse");
        if (pre != hd->second.end())
            for (auto& v : pre->second)
                entry.headings << attributeBytes(v.second);
    }
    // All Strong's numbers of an entry in one field, all morphology codes in
    // another: the same terms as a field per word, at a fraction of the cost.
    auto words = attrs.find("Word");
    if (words == attrs.end())
        return;
    for (auto& item : words->second) {
        auto lc = item.second.find("LemmaClass");
        auto lemma = item.second.find("Lemma");
        if (lc != item.second.end() && lc->second == "strong" && lemma != item.second.end()) {
            // One form for padded and plain numbers ("H0430", "H430").
            const QString lemmas = QString::fromUtf8(attributeBytes(lemma->second));
            for (const QString& number : lemmas.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                entry.strongs += util::tool::normalizedStrongsNumber(number).toUtf8();
                entry.strongs += ' ';
            }
        }
        auto morph = item.second.find("Morph");
        if (morph != item.second.end()) {
            entry.morphs.append(attributeBytes(morph->second));
            entry.morphs += ' ';
        }
    }
}

/// Where the walk of a work starts and how many steps it counts for the
/// progress reports: lexicons count entries, other works their key's index.
struct IndexSpan {
    unsigned long low = 0;
    unsigned long current = 0;
    unsigned long span = 0;

    int percent() const { return span ? static_cast<int>((current - low) * 100 / span) : 0; }
};

IndexSpan indexSpan(CSwordModuleInfo* work) {
    IndexSpan result;
    if (work->type() == CSwordModuleInfo::Lexicon) {
        QStringList* entries = static_cast<CSwordLexiconModuleInfo*>(work)->entries();
        result.span = entries ? static_cast<unsigned long>(entries->size()) : 0;
        return result;
    }
    sword::SWModule* module = work->module();
    module->setPosition(sword::TOP);
    result.low = static_cast<unsigned long>(module->getIndex());
    module->setPosition(sword::BOTTOM);
    const unsigned long high = static_cast<unsigned long>(module->getIndex());
    result.current = result.low + 1;
    result.span = high - result.low;
    return result;
}

/// Records what the index was built from; an index without it is no index.
void writeIndexSettings(const QString& base, const CSwordModuleInfo* work) {
    QSettings meta(base + QLatin1String("/lumora-index.conf"), QSettings::IniFormat);
    if (work->hasVersion())
        meta.setValue("module-version", work->config(CSwordModuleInfo::Version));
    meta.setValue("index-version", INDEX_VERSION);
    meta.sync();
    if (meta.status() != QSettings::NoError)
        throw std::runtime_error("the index settings were not written");
}

} // namespace

void CSwordModuleInfo::buildIndex() {
    m_cancelIndexing = false;
    m_indexCheck.known = false;

    if (!hasSafeName()) {
        util::showBackendMessage(
            util::MessageKind::Warning,
            QCoreApplication::translate("QCoreApplication", "Indexing aborted"),
            QCoreApplication::translate("QCoreApplication",
                                        "The work \"%1\" cannot be indexed: its name is not "
                                        "usable as a folder name.")
                .arg(m_dataCache.name.toHtmlEscaped()));
        emit indexingFinished();
        return;
    }

    // The walk needs English book names and introductions; the work's own
    // key gets back the user's book-name language and its setting after it.
    sword::VerseKey* const workKey = dynamic_cast<sword::VerseKey*>(m_module->getKey());
    const QByteArray workLocale = workKey ? QByteArray(workKey->getLocale()) : QByteArray();
    const bool workIntros = workKey && workKey->isIntros();

    // Receivers of the progress reports process events; a reload of the
    // library may then delete this work in the middle of its build. From
    // then on nothing of the work is touched: the partial index goes and the
    // build returns.
    const QPointer<CSwordModuleInfo> alive(this);
    const QString ownName = m_dataCache.name;

    try {
        setIndexingOptions(m_backend);

        const TCHAR* noStopWords[] = {nullptr};
        lucene::analysis::standard::StandardAnalyzer analyzer(noStopWords);

        const QString base = getModuleBaseIndexLocation();
        const QString standard = getModuleStandardIndexLocation();
        QDir().mkpath(standard);
        std::unique_ptr<lucene::index::IndexWriter> writer =
            createIndexWriter(QFile::encodeName(standard), &analyzer);

        IndexSpan progress = indexSpan(this);
        emit indexingProgress(0);

        sword::SWKey* modKey = m_module->getKey();
        sword::VerseKey* vk = dynamic_cast<sword::VerseKey*>(modKey);
        if (vk) {
            vk->setLocale("en_US");
            vk->setIntros(true);
        }

        m_module->setSkipConsecutiveLinks(true);
        m_module->setPosition(sword::TOP);
        m_module->popError();

        // A damaged lexicon index can make the walk start over without an
        // error; never visit more entries than the work has.
        const sword::SWLD* ld = dynamic_cast<const sword::SWLD*>(m_module);
        const long limit = ld ? ld->getEntryCount() : -1;
        long visited = 0;
        // Lexicon entries may share a name, so only the entry count bounds
        // their walk; verse and tree walks stop once the key does not move.
        LmWalkGuard guard(QStringLiteral("index of ") + name());
        // The entries are read here and indexed on the feeder's thread.
        LmIndexFeeder feeder(writer.get(), BUFFER_CHARS);
        // A compressed lexicon's step reads the entry it reaches, and the
        // library's reading by name right after it gives that entry again
        // (its search tries the last place first): the step's text is used.
        const bool stepReads = dynamic_cast<sword::zLD*>(m_module) != nullptr;
        bool stepped = false;
        while (alive && !m_module->popError() && !m_cancelIndexing && (limit < 0 || visited++ < limit)
               && (ld || guard.fresh(m_module))) {
            LmIndexFeeder::Entry entry;
            entry.key = vk ? CSwordVerseKey::parseableText(*vk) : QByteArray(modKey->getText());
            entry.content = stepped ? LmIndexText::contentRead(m_module) : LmIndexText::content(m_module);
            readEntryAttributes(m_module, entry);
            feeder.add(std::move(entry));

            if (type() == Lexicon)
                ++progress.current;
            else
                progress.current = static_cast<unsigned long>(m_module->getIndex());

            if (progress.current % 200 == 0) {
                emit indexingProgress(progress.percent());
                if (!alive)
                    break;
            }

            m_module->increment();
            stepped = stepReads;
        }
        feeder.finish();
        if (!alive) {
            writer->close();
            writer.reset();
            deleteIndexForModule(ownName);
            return;
        }

        if (!m_cancelIndexing)
            writer->optimize();
        writer->close();
        writer.reset();
        m_module->setSkipConsecutiveLinks(false);

        if (m_cancelIndexing) {
            deleteIndex();
            m_cancelIndexing = false;
        } else {
            writeIndexSettings(base, this);
            m_indexCheck.known = false;
            emit hasIndexChanged(true);
        }
    } catch (...) {
        if (!alive) {
            deleteIndexForModule(ownName);
            return;
        }
        qWarning("CLucene exception occurred while indexing");
        util::showBackendMessage(
            util::MessageKind::Warning,
            QCoreApplication::translate("QCoreApplication", "Indexing aborted"),
            QCoreApplication::translate("QCoreApplication",
                                        "An internal error occurred while building the index."));
        m_module->setSkipConsecutiveLinks(false);
        deleteIndex();
        m_cancelIndexing = false;
    }
    if (workKey) {
        workKey->setLocale(workLocale.constData());
        workKey->setIntros(workIntros);
    }
    emit indexingFinished();
}

bool CSwordModuleInfo::searchIndexed(const QString& searchedText, sword::ListKey& scope) {
    {
        std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(this));
        if (sword::SWKey* swKey = dynamic_cast<sword::SWKey*>(key.get()))
            m_module->setKey(swKey);
    }
    clearSearchResult();
    // Hits found before an error are kept.
    m_searchResultMade = false;

    const QString standard = getModuleStandardIndexLocation();
    if (standard.isEmpty())
        return false;

    if (!withinQueryBounds(searchedText)) {
        qWarning("A query of %d characters is refused: it is longer or nested deeper than a query can be.",
                 int(searchedText.size()));
        showSearchAborted();
        return false;
    }

    try {
        IndexSearch search(standard);
        const std::vector<int32_t> documents = search.matching(withStrongsForms(searchedText));
        HitList hits(m_module, scope, static_cast<int>(documents.size()), m_hitKeys, m_hitIndices);
        lucene::document::Document doc;
        for (const int32_t document : documents) {
            if (const TCHAR* stored = search.storedKey(document, doc))
                hits.add(fromStored(stored));
        }
        search.close();
    } catch (...) {
        qWarning("CLucene exception occurred");
        showSearchAborted();
        return false;
    }
    return !m_hitKeys.isEmpty();
}

void CSwordModuleInfo::clearSearchResult() {
    m_hitKeys.clear();
    m_hitIndices.clear();
    m_searchResult.clear();
    m_searchResultMade = true;
}

const sword::ListKey& CSwordModuleInfo::searchResult(const sword::ListKey* newResult) {
    if (newResult) {
        clearSearchResult();
        m_searchResult.copyFrom(*newResult);
        bool verses = true;
        for (long i = 0; i < m_searchResult.getCount(); ++i) {
            const sword::SWKey* const key = m_searchResult.getElement(i);
            m_hitKeys.append(QString::fromUtf8(key->getText()));
            const auto* const vk = dynamic_cast<const sword::VerseKey*>(key);
            verses = verses && vk;
            if (verses)
                m_hitIndices.append(vk->getIndex());
        }
        if (!verses)
            m_hitIndices.clear();
        return m_searchResult;
    }
    if (!m_searchResultMade) {
        m_searchResultMade = true;
        std::unique_ptr<sword::SWKey> key(m_module->createKey());
        sword::VerseKey* const vk = dynamic_cast<sword::VerseKey*>(key.get());
        if (vk) {
            vk->setLocale("en_US");
            vk->setIntros(true);
        }
        const bool byIndex = vk && m_hitIndices.size() == m_hitKeys.size();
        for (int i = 0; i < m_hitKeys.size(); ++i) {
            if (byIndex)
                vk->setIndex(m_hitIndices.at(i));
            else
                key->setText(m_hitKeys.at(i).toUtf8().constData());
            m_searchResult.add(*key);
        }
    }
    return m_searchResult;
}

QString CSwordModuleInfo::verseReference(long index) const {
    std::unique_ptr<sword::SWKey> key(m_module->createKey());
    auto* const vk = dynamic_cast<sword::VerseKey*>(key.get());
    if (!vk)
        return QString();
    // In the book-name language of the work's own key, which reads it back.
    if (const auto* own = dynamic_cast<const sword::VerseKey*>(m_module->getKey()))
        vk->setLocale(own->getLocale());
    vk->setIntros(true);
    vk->setIndex(index);
    return QString::fromUtf8(CSwordVerseKey::parseableText(*vk));
}

Rendering::CEntryDisplay* CSwordModuleInfo::getDisplay() const {
    return m_module ? dynamic_cast<Rendering::CEntryDisplay*>(m_module->getDisplay()) : nullptr;
}
