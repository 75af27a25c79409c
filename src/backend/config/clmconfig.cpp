/*
 * Typed reads and writes all go through one shared QSettings object on an INI file. An enum value
 * is turned into key text by indexing a parallel table, then looked up in the group of its value
 * type, with a built-in default as the fallback. Search scopes take a longer path, where names are
 * escaped and verse ranges are parsed again on both reading and writing. Fonts pass through a
 * process-wide cache, which a write must clear for its language. Groups opened on the shared
 * object prefix later keys, so each accessor closes its group before it returns.
 */
#include "backend/config/clmconfig.h"

#include "backend/managers/cdisplaytemplatemgr.h"
#include "util/cpointers.h"
#include "util/directory.h"
#include "util/tool.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QSettings>
#include <QtGlobal>

#include <listkey.h>
#include <versekey.h>

#include <iterator>
#include <memory>

namespace {

// Entries follow the enum order, because the enum value is the index: displayStyle is 2 and reads
// the third entry. Renaming a text here orphans the values users have already stored under the old
// one.
const char* const stringsKeys[] = {
    "lumoraVersion",
    "language",
    "displayStyle",
    "bookshelfCurrentItem",
};
const char* const modulesKeys[] = {
    "standardBible",
    "standardCommentary",
    "standardLexicon",
    "standardDailyDevotional",
    "standardHebrewLexicon",
    "standardGreekLexicon",
    "standardHebrewMorphLexicon",
    "standardGreekMorphLexicon",
};
const char* const boolsKeys[] = {
    "firstSearchDialog",
    "readOldBookmarks",
    "toolbar",
    "mainIndex",
    "infoDisplay",
    "autoTileVertical",
    "autoTileHorizontal",
    "autoTile",
    "autoTabbed",
    "autoCascade",
    "lineBreaks",
    "verseNumbers",
    "logo",
    "autoDeleteOrphanedIndices",
    "crashedLastTime",
    "crashedTwoTimes",
    "bookshelfShowHidden",
    "allowNetworkConnection",
    "showTextWindowHeaders",
    "showTextWindowNavigator",
    "showTextWindowToolButtons",
    "showTextWindowModuleSelectorButtons",
    "showFormatToolbarButtons",
    "showToolbarsInEachWindow",
};
const char* const intsKeys[] = {
    "footnotes",
    "strongNumbers",
    "headings",
    "morphTags",
    "lemmas",
    "hebrewPoints",
    "hebrewCantillation",
    "greekAccents",
    "textualVariants",
    "scriptureReferences",
    "morphSegmentation",
    "bookshelfContentsX",
    "bookshelfContentsY",
    "magDelay",
    "bookshelfGrouping",
    "mainindexActiveTab",
    "searchDialogWidth",
    "searchDialogHeight",
    "searchDialogX",
    "searchDialogY",
    "searchType",
    "installPathIndex",
    "bookshelfPosX",
    "bookshelfPosY",
    "bookshelfHeight",
    "bookshelfWidth",
    "configDialogPosX",
    "configDialogPosY",
    "configDialogHeight",
    "configDialogWidth",
};
const char* const intListsKeys[] = {
    "leftPaneSplitterSizes",
    "mainSplitterSizes",
    "searchMainSplitterSizes",
    "searchResultSplitterSizes",
};
const char* const stringListsKeys[] = {
    "searchCompletionTexts",
    "searchTexts",
    "searchModulesHistory",
    "bookshelfOpenGroups",
    "hiddenModules",
};

// The enum for these groups has no closing Max entry, so length and order must be kept in step by
// hand: bookWindow is 3 and gives "Book shortcuts".
const char* const keysGroups[] = {
    "Displaywindow shortcuts",
    "Readwindow shortcuts",
    "Writewindow shortcuts",
    "Book shortcuts",
    "Bible shortcuts",
    "Commentary shortcuts",
    "Lexicon shortcuts",
    "Application shortcuts",
};

// Indexed by the modules enum. The Hebrew and Greek names occur twice because the lexicon settings
// (4 and 5) and the morph settings (6 and 7) share their defaults.
const char* const moduleDefaults[] = {
    "KJV", "MHC", "ISBE", "", "StrongsHebrew", "StrongsGreek", "StrongsHebrew", "StrongsGreek",
};

// Only the position counts; the names at the line ends are reading aids. A new setting needs its
// entry at the same place in the enum, the key table and here.
const bool boolDefaults[] = {
    true,  // firstSearchDialog
    false, // readOldBookmarks
    true,  // toolbar
    true,  // mainIndex
    true,  // infoDisplay
    true,  // autoTileVertical
    false, // autoTileHorizontal
    false, // autoTile
    false, // autoTabbed
    false, // autoCascade
    false, // lineBreaks
    true,  // verseNumbers
    true,  // logo
    true,  // autoDeleteOrphanedIndices
    false, // crashedLastTime
    false, // crashedTwoTimes
    false, // bookshelfShowHidden
    false, // allowNetworkConnection
    true,  // showTextWindowHeaders
    true,  // showTextWindowNavigator
    true,  // showTextWindowToolButtons
    true,  // showTextWindowModuleSelectorButtons
    true,  // showFormatToolbarButtons
    true,  // showToolbarsInEachWindow
};

const int intDefaults[] = {
    1,   // footnotes
    1,   // strongNumbers
    1,   // headings
    1,   // morphTags
    1,   // lemmas
    1,   // hebrewPoints
    1,   // hebrewCantillation
    1,   // greekAccents
    0,   // textualVariants
    1,   // scriptureReferences
    1,   // morphSegmentation
    0,   // bookshelfContentsX
    0,   // bookshelfContentsY
    400, // magDelay
    0,   // bookshelfGrouping
    0,   // mainindexActiveTab
    200, // searchDialogWidth
    400, // searchDialogHeight
    200, // searchDialogX
    200, // searchDialogY
    0,   // searchType
    0,   // installPathIndex
    1,   // bookshelfPosX
    1,   // bookshelfPosY
    1,   // bookshelfHeight
    1,   // bookshelfWidth
    1,   // configDialogPosX
    1,   // configDialogPosY
    1,   // configDialogHeight
    1,   // configDialogWidth
};

// These stop the build when an enum grows without its tables. They compare lengths only, so two
// swapped entries still compile and would exchange the stored values of two settings.
static_assert(std::size(stringsKeys) == CLMConfig::MaxStrings, "strings");
static_assert(std::size(modulesKeys) == CLMConfig::MaxModules, "modules");
static_assert(std::size(moduleDefaults) == CLMConfig::MaxModules, "module defaults");
static_assert(std::size(boolsKeys) == CLMConfig::MaxBools, "bools");
static_assert(std::size(boolDefaults) == CLMConfig::MaxBools, "bool defaults");
static_assert(std::size(intsKeys) == CLMConfig::MaxInts, "ints");
static_assert(std::size(intDefaults) == CLMConfig::MaxInts, "int defaults");
static_assert(std::size(intListsKeys) == CLMConfig::MaxIntLists, "int lists");
static_assert(std::size(stringListsKeys) == CLMConfig::MaxStringLists, "string lists");

// Taking the table by reference lets the compiler deduce N for the range check. A Max value has
// the right type but equals N, so it is not a valid key. The check exists only in builds with
// assertions enabled.
template <typename Enum, std::size_t N>
QString keyText(const char* const (&table)[N], Enum key) {
    Q_ASSERT(key >= 0 && static_cast<std::size_t>(key) < N);
    return QString::fromLatin1(table[key]);
}

const QString scopesGroup = QStringLiteral("SearchScopes");
const QString fontSwitchGroup = QStringLiteral("font standard settings");
const QString fontsGroup = QStringLiteral("fonts");

// The name serves as the key in both font groups, so a language without a name cannot have font
// settings.
QString languageKey(const CLanguageMgr::Language* language) {
    Q_ASSERT(language && !language->name().isEmpty());
    return language->name();
}

/// The settings file reads "/" in a key as a group separator, so scope names
/// are stored with "/" (and "%") escaped.
QString encodeScopeName(const QString& name) {
    QString encoded = name;
    // "%" has to go first: "a/b%" becomes "a/b%25" and then "a%2Fb%25". In the other order the "%"
    // of a fresh "%2F" would be escaped again.
    encoded.replace(QLatin1Char('%'), QLatin1String("%25"));
    encoded.replace(QLatin1Char('/'), QLatin1String("%2F"));
    return encoded;
}

// Undoes the escaping in one pass from left to right, so a decoded "%" is never read as the start
// of another code: "%252F" yields "%2F", not "/". A "%" that starts neither code is kept as it
// stands.
QString decodeScopeName(const QString& key) {
    QString decoded;
    decoded.reserve(key.size());
    for (int i = 0; i < key.size(); ++i) {
        // Near the end of the key this holds fewer than two characters and matches no code, so a
        // trailing "%" is copied unchanged.
        const QStringRef code = key.midRef(i + 1, 2);
        if (key.at(i) == QLatin1Char('%') && code == QLatin1String("25")) {
            decoded += QLatin1Char('%');
            i += 2;
        } else if (key.at(i) == QLatin1Char('%') && code.compare(QLatin1String("2F"), Qt::CaseInsensitive) == 0) {
            decoded += QLatin1Char('/');
            i += 2;
        } else {
            decoded += key.at(i);
        }
    }
    return decoded;
}

/// Parses verse ranges with the library's parser; every range is followed
/// by the separator. With englishNames the ranges use English book names.
QString normalizeRanges(const QByteArray& text, const QString& separator, const char* locale,
                        bool englishNames) {
    sword::ListKey ranges = util::tool::parseVerseRanges(text, locale);
    QString result;
    for (int i = 0; i < ranges.getCount(); ++i) {
        sword::SWKey* element = ranges.getElement(i);
        if (englishNames) {
            auto* verseKey = dynamic_cast<sword::VerseKey*>(element);
            // An element that is no verse key has no book name to switch to English, so it is left
            // out; without englishNames it would be kept.
            if (!verseKey)
                continue;
            // Must come before getRangeText, which writes the book names in the key's current
            // locale.
            verseKey->setLocale("en");
        }
        result += QString::fromUtf8(element->getRangeText()) + separator;
    }
    return result;
}

// Entries are keyed by the language object's address, not its name, and stay until the font setter
// removes them. Creating the table inside the function avoids any dependence on the order of
// static initialisation.
QHash<const CLanguageMgr::Language*, CLMConfig::FontSettingsPair>& languageFontCache() {
    static QHash<const CLanguageMgr::Language*, CLMConfig::FontSettingsPair> cache;
    return cache;
}

} // namespace

QSettings* CLMConfig::getConfig() {
    // The path is fixed by the first call; later calls return the same object whatever the folder
    // is by then. The object stays owned here, so callers must not delete it.
    static QSettings settings(util::directory::getUserBaseDir().absolutePath()
                                  + QStringLiteral("/lumorarc"),
                              QSettings::IniFormat);
    return &settings;
}

// Writes pending changes to the file and picks up changes made to it by other processes.
void CLMConfig::syncConfig() { getConfig()->sync(); }

// The enum type alone selects the table, since the numbers overlap: 0 is "lumoraVersion" among the
// strings but "standardBible" among the modules. A plain integer would lose that distinction.
QString CLMConfig::getKey(strings key) { return keyText(stringsKeys, key); }
QString CLMConfig::getKey(modules key) { return keyText(modulesKeys, key); }
QString CLMConfig::getKey(bools key) { return keyText(boolsKeys, key); }
QString CLMConfig::getKey(ints key) { return keyText(intsKeys, key); }
QString CLMConfig::getKey(intLists key) { return keyText(intListsKeys, key); }
QString CLMConfig::getKey(stringLists key) { return keyText(stringListsKeys, key); }

QString CLMConfig::getKey(stringMaps key) {
    Q_ASSERT(key == searchScopes);
    Q_UNUSED(key);
    return scopesGroup;
}

QString CLMConfig::getKey(keys group) {
    // An unknown group falls back to the shortcuts for all windows, in release builds too. The
    // test relies on allWindows being the first enum value and application the last.
    if (group < allWindows || group > application)
        group = allWindows;
    return QString::fromLatin1(keysGroups[group]);
}

// Defaults

QString CLMConfig::getDefault(strings key) {
    // Computed at each call rather than kept in a table, because the language follows the system
    // locale and the style comes from the template manager.
    switch (key) {
    case lumoraVersion:
        return QStringLiteral("0.0");
    case language:
        return QLocale::system().name();
    case displayStyle:
        return CDisplayTemplateMgr::defaultTemplate();
    case bookshelfCurrentItem:
        return QString();
    default:
        Q_ASSERT(false);
        return QString();
    }
}

QString CLMConfig::getDefault(modules key) { return keyText(moduleDefaults, key); }

bool CLMConfig::getDefault(bools key) {
    Q_ASSERT(key >= 0 && key < MaxBools);
    return boolDefaults[key];
}

int CLMConfig::getDefault(ints key) {
    Q_ASSERT(key >= 0 && key < MaxInts);
    return intDefaults[key];
}

QList<int> CLMConfig::getDefault(intLists key) {
    Q_ASSERT(key >= 0 && key < MaxIntLists);
    Q_UNUSED(key);
    return QList<int>();
}

QStringList CLMConfig::getDefault(stringLists key) {
    Q_ASSERT(key >= 0 && key < MaxStringLists);
    // The search history starts with one empty entry, so its default size is 1, not 0.
    if (key == searchTexts)
        return QStringList(QString());
    return QStringList();
}

CLMConfig::StringMap CLMConfig::getDefault(stringMaps key) {
    StringMap map;
    if (key != searchScopes)
        return map;
    // The names are only marked for translation here and translated at the call, so they follow
    // the translator installed by then. The ranges use English book abbreviations, which is why
    // they are parsed with "en_US".
    static const char* const scopes[][2] = {
        {QT_TRANSLATE_NOOP("QObject", "Old testament"), "Gen - Mal"},
        {QT_TRANSLATE_NOOP("QObject", "Moses/Pentateuch/Torah"), "Gen - Deut"},
        {QT_TRANSLATE_NOOP("QObject", "History"), "Jos - Est"},
        {QT_TRANSLATE_NOOP("QObject", "Prophets"), "Isa - Mal"},
        {QT_TRANSLATE_NOOP("QObject", "New testament"), "Mat - Rev"},
        {QT_TRANSLATE_NOOP("QObject", "Gospels"), "Mat - Joh"},
        {QT_TRANSLATE_NOOP("QObject", "Letters/Epistles"), "Rom - Jude"},
        {QT_TRANSLATE_NOOP("QObject", "Paul's Epistles"), "Rom - Phile"},
    };
    for (const auto& scope : scopes) {
        // The translated name is the map key, so the scopes come out sorted by name rather than in
        // table order, and two names with the same translation would leave only the later range.
        map.insert(QCoreApplication::translate("QObject", scope[0]),
                   normalizeRanges(QByteArray(scope[1]), QStringLiteral("; "), "en_US", false));
    }
    return map;
}

// Every language gets the same font, whose reference stays valid until the program ends. The first
// call needs a running GUI application, as QFont does.
const QFont& CLMConfig::getDefault(const CLanguageMgr::Language*) {
    // The family the web views use for standard text.
    static const QFont defaultFont = [] {
        QFont probe;
        // The hint must be set before defaultFamily is asked, since that call answers with the
        // family for the current hint.
        probe.setStyleHint(QFont::Serif);
        return QFont(probe.defaultFamily(), 12);
    }();
    return defaultFont;
}

// Reading

namespace {

// Closing the group matters because the object is shared: with "strings" left open, the next read
// of "toolbar" would look for "strings/bools/toolbar" and silently answer the default.
QVariant readValue(const QString& group, const QString& key, const QVariant& fallback) {
    QSettings* settings = CLMConfig::getConfig();
    settings->beginGroup(group);
    const QVariant value = settings->value(key, fallback);
    settings->endGroup();
    return value;
}

void writeValue(const QString& group, const QString& key, const QVariant& value) {
    QSettings* settings = CLMConfig::getConfig();
    settings->beginGroup(group);
    settings->setValue(key, value);
    settings->endGroup();
}

} // namespace

QString CLMConfig::get(strings key) {
    return readValue(QStringLiteral("strings"), getKey(key), getDefault(key)).toString();
}

bool CLMConfig::get(bools key) {
    // The INI file holds text, so the conversion decides: "false", "0" and an empty text are
    // false, anything else is true.
    return readValue(QStringLiteral("bools"), getKey(key), getDefault(key)).toBool();
}

int CLMConfig::get(ints key) {
    // The default covers only an absent key; stored text that is not a number reads as 0.
    return readValue(QStringLiteral("ints"), getKey(key), getDefault(key)).toInt();
}

QList<int> CLMConfig::get(intLists key) {
    // The list is stored as one comma-separated text. The default takes the same form first, so
    // stored and default values share one parser.
    return StringToIntList(readValue(QStringLiteral("intlists"), getKey(key),
                                     IntListToString(getDefault(key)))
                               .toString());
}

QStringList CLMConfig::get(stringLists key) {
    return readValue(QStringLiteral("stringlists"), getKey(key), getDefault(key)).toStringList();
}

CLMConfig::StringMap CLMConfig::get(stringMaps key) {
    QSettings* settings = getConfig();
    settings->beginGroup(getKey(key));
    const QStringList storedKeys = settings->allKeys();
    // Stored scopes replace the defaults as a whole: a single stored scope hides all eight. Saving
    // an empty map leaves the group empty, so the next read gives the defaults again.
    if (storedKeys.isEmpty()) {
        settings->endGroup();
        return getDefault(key);
    }
    StringMap map;
    for (const QString& stored : storedKeys) {
        const QByteArray text = settings->value(stored).toString().toUtf8();
        // The name is unescaped to the form the user sees, and the range text is rebuilt without
        // forcing English book names.
        map.insert(decodeScopeName(stored),
                   normalizeRanges(text, QStringLiteral("; "), nullptr, false));
    }
    settings->endGroup();
    return map;
}

CLMConfig::FontSettingsPair CLMConfig::get(const CLanguageMgr::Language* language) {
    auto& cache = languageFontCache();
    auto it = cache.constFind(language);
    // A hit skips the settings entirely, so font values written around the setter stay unnoticed
    // once a language has been read.
    if (it != cache.constEnd())
        return *it;
    const QString key = languageKey(language);
    const bool ownFont = readValue(fontSwitchGroup, key, false).toBool();
    // With the switch off, the pair still carries the default font, so callers can use the second
    // part without testing the first.
    QFont font = getDefault(language);
    if (ownFont) {
        // Reached only with the switch on; if no font text is stored, the default font is sent
        // through the same text form.
        const QString text = readValue(fontsGroup, key, getDefault(language).toString()).toString();
        font = QFont();
        font.fromString(text);
    }
    const FontSettingsPair pair(ownFont, font);
    cache.insert(language, pair);
    return pair;
}

// Writing

void CLMConfig::set(strings key, const QString& value) {
    writeValue(QStringLiteral("strings"), getKey(key), value);
}

void CLMConfig::set(bools key, bool value) { writeValue(QStringLiteral("bools"), getKey(key), value); }

void CLMConfig::set(ints key, int value) { writeValue(QStringLiteral("ints"), getKey(key), value); }

void CLMConfig::set(intLists key, const QList<int>& value) {
    writeValue(QStringLiteral("intlists"), getKey(key), IntListToString(value));
}

void CLMConfig::set(stringLists key, const QStringList& value) {
    writeValue(QStringLiteral("stringlists"), getKey(key), value);
}

void CLMConfig::set(stringMaps key, const StringMap& value) {
    QSettings* settings = getConfig();
    settings->beginGroup(getKey(key));
    // Inside an open group, removing the empty key deletes every entry of that group, so scopes
    // missing from the new map disappear. Without the open group it would clear all settings.
    settings->remove(QString());
    for (auto it = value.constBegin(); it != value.constEnd(); ++it) {
        // Ranges are written with English book names, so the file does not depend on the language
        // in use. The name "Moses/Pentateuch/Torah" is stored as "Moses%2FPentateuch%2FTorah";
        // unescaped, it would open two nested groups.
        settings->setValue(encodeScopeName(it.key()),
                           normalizeRanges(it.value().toUtf8(), QStringLiteral(";"), nullptr, true));
    }
    settings->endGroup();
}

void CLMConfig::set(const CLanguageMgr::Language* language, const FontSettingsPair& fontSettings) {
    const QString key = languageKey(language);
    // The font is stored even when the switch is off, but reading then answers the default font,
    // so the pair read back can differ from the one set.
    writeValue(fontsGroup, key, fontSettings.second.toString());
    writeValue(fontSwitchGroup, key, fontSettings.first);
    // Without this the getter would go on returning the old pair; the next read rebuilds it from
    // the settings.
    languageFontCache().remove(language);
}

// Options of new text windows

CSwordBackend::DisplayOptions CLMConfig::getDisplayOptionDefaults() {
    CSwordBackend::DisplayOptions options;
    options.lineBreaks = get(lineBreaks) ? 1 : 0;
    options.verseNumbers = get(verseNumbers) ? 1 : 0;
    return options;
}

CSwordBackend::FilterOptions CLMConfig::getFilterOptionDefaults() {
    CSwordBackend::FilterOptions options;
    // The options set to 1 here are always on for new windows and do not consult the settings of
    // the same name; the others take the stored value.
    options.footnotes = 1;
    options.strongNumbers = 1;
    options.headings = get(headings);
    options.morphTags = 1;
    options.lemmas = 1;
    options.hebrewPoints = get(hebrewPoints);
    options.hebrewCantillation = get(hebrewCantillation);
    options.greekAccents = get(greekAccents);
    options.textualVariants = get(textualVariants);
    options.redLetterWords = 1;
    options.scriptureReferences = get(scriptureReferences);
    options.morphSegmentation = get(morphSegmentation);
    return options;
}

// Integer lists

QString CLMConfig::IntListToString(const QList<int>& intList) {
    // The sizes 200 and 400 become "200,400"; an empty list becomes an empty text.
    QStringList parts;
    for (int value : intList)
        parts << QString::number(value);
    return parts.join(QLatin1Char(','));
}

QList<int> CLMConfig::StringToIntList(const QString& text) {
    QList<int> result;
    // Splitting an empty text yields one empty part, which would turn an empty list into a list
    // holding 0.
    if (text.isEmpty())
        return result;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok, 10);
        // An unreadable part counts as 0 instead of being skipped, so later values keep their
        // positions: "200,x, 50" gives 200, 0, 50.
        result << (ok ? value : 0);
    }
    return result;
}
