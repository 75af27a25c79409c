/*
 * Builds language records from a static table and finds them by code, by alternative code or by
 * translated name. The constructor fills a list, which owns the records and keeps table order, and
 * then a hash over the same records for quick lookup by code. Codes that the table does not know
 * get records of their own on first request, kept in a second owning hash, so a lookup by code
 * always has a result. The map of languages in use is derived from the backend's works through
 * that same lookup. Every record handed out belongs to the manager and lives until it is
 * destroyed.
 */
#include "backend/managers/clanguagemgr.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"

#include <QCoreApplication>
#include <QSet>

#include <swmodule.h>

namespace {

// One row of the built-in table, held as plain C strings so that the table needs no construction
// at run time; init() turns each row into a Language.
struct LanguageRow {
    const char* abbrev;
    // init() reads these bytes one at a time as Latin-1. Itzá has four letters but five bytes, so
    // Language::name() returns five characters for it. Text for display comes from
    // translatedName() instead.
    const char* englishName; // UTF-8
    // Source text for the translation lookup. QT_TRANSLATE_NOOP leaves the literal as it is and
    // only marks it for extraction; the "QObject" context in the rows has to match the one init()
    // passes to translate(), or no translation is found.
    const char* translationSource;
    // Further codes for the same language, separated by semicolons without spaces, or an empty
    // string for none.
    const char* altAbbrevs;
};

// The row order is visible to callers through languages() and decides which record wins when a
// search through the list could match more than one. Codes are compared whole and with case: pt
// and pt_BR are separate languages, and pt_PT matches neither, so it ends up with a record of its
// own.
const LanguageRow languageTable[] = {
    {"af", "Afrikaans", QT_TRANSLATE_NOOP("QObject", "Afrikaans"), ""},
    {"amu", "Amuzgo, Guerrero", QT_TRANSLATE_NOOP("QObject", "Amuzgo, Guerrero"), ""},
    {"ang", "English, Old (ca.450-1100)", QT_TRANSLATE_NOOP("QObject", "English, Old (ca.450-1100)"), ""},
    {"ar", "Arabic", QT_TRANSLATE_NOOP("QObject", "Arabic"), ""},
    {"az", "Azerbaijani", QT_TRANSLATE_NOOP("QObject", "Azerbaijani"), ""},
    {"azb", "Azerbaijani, South", QT_TRANSLATE_NOOP("QObject", "Azerbaijani, South"), ""},
    {"bar", "Bavarian", QT_TRANSLATE_NOOP("QObject", "Bavarian"), ""},
    {"be", "Belarusian", QT_TRANSLATE_NOOP("QObject", "Belarusian"), ""},
    {"bg", "Bulgarian", QT_TRANSLATE_NOOP("QObject", "Bulgarian"), ""},
    {"br", "Breton", QT_TRANSLATE_NOOP("QObject", "Breton"), ""},
    {"bs", "Bosnian", QT_TRANSLATE_NOOP("QObject", "Bosnian"), ""},
    {"ca", "Catalan", QT_TRANSLATE_NOOP("QObject", "Catalan"), ""},
    {"cco", "Chinantec, Comaltepec", QT_TRANSLATE_NOOP("QObject", "Chinantec, Comaltepec"), ""},
    {"ceb", "Cebuano", QT_TRANSLATE_NOOP("QObject", "Cebuano"), ""},
    {"ch", "Chamorro", QT_TRANSLATE_NOOP("QObject", "Chamorro"), ""},
    {"chd", "Chontal, Highland Oaxaca", QT_TRANSLATE_NOOP("QObject", "Chontal, Highland Oaxaca"), ""},
    {"chq", "Chinantec, Quiotepec", QT_TRANSLATE_NOOP("QObject", "Chinantec, Quiotepec"), ""},
    {"chz", "Chinantec, Ozumacín", QT_TRANSLATE_NOOP("QObject", "Chinantec, Ozumacín"), ""},
    {"ckw", "Cakchiquel, Western", QT_TRANSLATE_NOOP("QObject", "Cakchiquel, Western"), ""},
    {"cnl", "Chinantec, Lalana", QT_TRANSLATE_NOOP("QObject", "Chinantec, Lalana"), ""},
    {"cnt", "Chinantec, Tepetotutla", QT_TRANSLATE_NOOP("QObject", "Chinantec, Tepetotutla"), ""},
    {"cop", "Coptic", QT_TRANSLATE_NOOP("QObject", "Coptic"), ""},
    {"cs", "Czech", QT_TRANSLATE_NOOP("QObject", "Czech"), ""},
    {"cso", "Chinantec, Sochiapan", QT_TRANSLATE_NOOP("QObject", "Chinantec, Sochiapan"), ""},
    {"cti", "Chol, Tila", QT_TRANSLATE_NOOP("QObject", "Chol, Tila"), ""},
    {"ctp", "Chatino, Western Highland", QT_TRANSLATE_NOOP("QObject", "Chatino, Western Highland"), ""},
    {"cu", "Church Slavic", QT_TRANSLATE_NOOP("QObject", "Church Slavic"), ""},
    {"cy", "Welsh", QT_TRANSLATE_NOOP("QObject", "Welsh"), ""},
    {"da", "Danish", QT_TRANSLATE_NOOP("QObject", "Danish"), ""},
    {"de", "German", QT_TRANSLATE_NOOP("QObject", "German"), ""},
    {"dug", "Duruma", QT_TRANSLATE_NOOP("QObject", "Duruma"), ""},
    {"el", "Greek, Modern (1453-)", QT_TRANSLATE_NOOP("QObject", "Greek, Modern (1453-)"), "gre;ell"},
    {"en", "English", QT_TRANSLATE_NOOP("QObject", "English"), ""},
    {"en_US", "American English", QT_TRANSLATE_NOOP("QObject", "American English"), ""},
    {"enm", "English, Middle (1100-1500)", QT_TRANSLATE_NOOP("QObject", "English, Middle (1100-1500)"), ""},
    {"eo", "Esperanto", QT_TRANSLATE_NOOP("QObject", "Esperanto"), ""},
    {"es", "Spanish", QT_TRANSLATE_NOOP("QObject", "Spanish"), ""},
    {"et", "Estonian", QT_TRANSLATE_NOOP("QObject", "Estonian"), ""},
    {"eu", "Basque", QT_TRANSLATE_NOOP("QObject", "Basque"), ""},
    {"fa", "Persian", QT_TRANSLATE_NOOP("QObject", "Persian"), ""},
    {"fi", "Finnish", QT_TRANSLATE_NOOP("QObject", "Finnish"), ""},
    {"fr", "French", QT_TRANSLATE_NOOP("QObject", "French"), ""},
    {"fy", "Frisian", QT_TRANSLATE_NOOP("QObject", "Frisian"), ""},
    {"ga", "Irish", QT_TRANSLATE_NOOP("QObject", "Irish"), ""},
    {"gd", "Gaelic (Scots)", QT_TRANSLATE_NOOP("QObject", "Gaelic (Scots)"), ""},
    {"gez", "Geez", QT_TRANSLATE_NOOP("QObject", "Geez"), ""},
    {"got", "Gothic", QT_TRANSLATE_NOOP("QObject", "Gothic"), ""},
    {"gv", "Manx", QT_TRANSLATE_NOOP("QObject", "Manx"), ""},
    {"grc", "Greek, Ancient (to 1453)", QT_TRANSLATE_NOOP("QObject", "Greek, Ancient (to 1453)"), ""},
    {"he", "Hebrew", QT_TRANSLATE_NOOP("QObject", "Hebrew"), ""},
    {"hau", "Hausa", QT_TRANSLATE_NOOP("QObject", "Hausa"), ""},
    {"haw", "Hawaiian", QT_TRANSLATE_NOOP("QObject", "Hawaiian"), ""},
    {"hi", "Hindi", QT_TRANSLATE_NOOP("QObject", "Hindi"), ""},
    {"hr", "Croatian", QT_TRANSLATE_NOOP("QObject", "Croatian"), ""},
    {"ht", "Haitian Creole", QT_TRANSLATE_NOOP("QObject", "Haitian Creole"), ""},
    {"hu", "Hungarian", QT_TRANSLATE_NOOP("QObject", "Hungarian"), ""},
    {"huv", "Huave, San Mateo Del Mar", QT_TRANSLATE_NOOP("QObject", "Huave, San Mateo Del Mar"), ""},
    {"hy", "Armenian", QT_TRANSLATE_NOOP("QObject", "Armenian"), ""},
    {"id", "Indonesian", QT_TRANSLATE_NOOP("QObject", "Indonesian"), ""},
    {"is", "Icelandic", QT_TRANSLATE_NOOP("QObject", "Icelandic"), ""},
    {"it", "Italian", QT_TRANSLATE_NOOP("QObject", "Italian"), ""},
    {"itz", "Itzá", QT_TRANSLATE_NOOP("QObject", "Itzá"), ""},
    {"ixl", "Ixil, San Juan Cotzal", QT_TRANSLATE_NOOP("QObject", "Ixil, San Juan Cotzal"), ""},
    {"ja", "Japanese", QT_TRANSLATE_NOOP("QObject", "Japanese"), ""},
    {"jac", "Jacalteco, Eastern", QT_TRANSLATE_NOOP("QObject", "Jacalteco, Eastern"), ""},
    {"jvn", "Javanese, Caribbean", QT_TRANSLATE_NOOP("QObject", "Javanese, Caribbean"), ""},
    {"ka", "Georgian", QT_TRANSLATE_NOOP("QObject", "Georgian"), ""},
    {"kek", "Kekchí", QT_TRANSLATE_NOOP("QObject", "Kekchí"), ""},
    {"ko", "Korean", QT_TRANSLATE_NOOP("QObject", "Korean"), ""},
    {"ku", "Kurdish", QT_TRANSLATE_NOOP("QObject", "Kurdish"), ""},
    {"ky", "Kirghiz", QT_TRANSLATE_NOOP("QObject", "Kirghiz"), ""},
    {"la", "Latin", QT_TRANSLATE_NOOP("QObject", "Latin"), ""},
    {"lac", "Lacandon", QT_TRANSLATE_NOOP("QObject", "Lacandon"), ""},
    {"lmo", "Lombard", QT_TRANSLATE_NOOP("QObject", "Lombard"), ""},
    {"lt", "Lithuanian", QT_TRANSLATE_NOOP("QObject", "Lithuanian"), ""},
    {"lv", "Latvian", QT_TRANSLATE_NOOP("QObject", "Latvian"), ""},
    {"mg", "Malagasy", QT_TRANSLATE_NOOP("QObject", "Malagasy"), ""},
    {"mi", "Maori", QT_TRANSLATE_NOOP("QObject", "Maori"), ""},
    {"mir", "Mixe, Isthmus", QT_TRANSLATE_NOOP("QObject", "Mixe, Isthmus"), ""},
    {"miz", "Mixtec, Coatzospan", QT_TRANSLATE_NOOP("QObject", "Mixtec, Coatzospan"), ""},
    {"mk", "Macedonian", QT_TRANSLATE_NOOP("QObject", "Macedonian"), ""},
    {"mks", "Mixtec, Silacayoapan", QT_TRANSLATE_NOOP("QObject", "Mixtec, Silacayoapan"), ""},
    {"mos", "More", QT_TRANSLATE_NOOP("QObject", "More"), ""},
    {"ms", "Malay", QT_TRANSLATE_NOOP("QObject", "Malay"), ""},
    {"mt", "Maltese", QT_TRANSLATE_NOOP("QObject", "Maltese"), ""},
    {"mul", "(Multiple languages)", QT_TRANSLATE_NOOP("QObject", "(Multiple languages)"), ""},
    {"mvc", "Mam, Central", QT_TRANSLATE_NOOP("QObject", "Mam, Central"), ""},
    {"mvj", "Mam, Todos Santos Cuchumatán", QT_TRANSLATE_NOOP("QObject", "Mam, Todos Santos Cuchumatán"), ""},
    {"mxq", "Mixe, Juquila", QT_TRANSLATE_NOOP("QObject", "Mixe, Juquila"), ""},
    {"mxt", "Mixtec, Jamiltepec", QT_TRANSLATE_NOOP("QObject", "Mixtec, Jamiltepec"), ""},
    {"my", "Burmese", QT_TRANSLATE_NOOP("QObject", "Burmese"), ""},
    {"nb", "Norwegian Bokmål", QT_TRANSLATE_NOOP("QObject", "Norwegian Bokmål"), ""},
    {"ncl", "Nahuatl, Michoacán", QT_TRANSLATE_NOOP("QObject", "Nahuatl, Michoacán"), ""},
    {"nds", "Low German; Low Saxon", QT_TRANSLATE_NOOP("QObject", "Low German; Low Saxon"), ""},
    {"ne", "Nepali", QT_TRANSLATE_NOOP("QObject", "Nepali"), ""},
    {"ngu", "Nahuatl, Guerrero", QT_TRANSLATE_NOOP("QObject", "Nahuatl, Guerrero"), ""},
    {"nhy", "Nahuatl, Northern Oaxaca", QT_TRANSLATE_NOOP("QObject", "Nahuatl, Northern Oaxaca"), ""},
    {"nl", "Dutch", QT_TRANSLATE_NOOP("QObject", "Dutch"), ""},
    {"nn", "Norwegian Nynorsk", QT_TRANSLATE_NOOP("QObject", "Norwegian Nynorsk"), ""},
    {"no", "Norwegian", QT_TRANSLATE_NOOP("QObject", "Norwegian"), ""},
    {"otq", "Otomi, Querétaro", QT_TRANSLATE_NOOP("QObject", "Otomi, Querétaro"), ""},
    {"pap", "Papiamento", QT_TRANSLATE_NOOP("QObject", "Papiamento"), ""},
    {"ppk", "Uma", QT_TRANSLATE_NOOP("QObject", "Uma"), ""},
    {"pl", "Polish", QT_TRANSLATE_NOOP("QObject", "Polish"), ""},
    {"pot", "Potawatomi", QT_TRANSLATE_NOOP("QObject", "Potawatomi"), ""},
    {"ppk", "Uma", QT_TRANSLATE_NOOP("QObject", "Uma"), ""},
    {"prs", "Persian (Dari)", QT_TRANSLATE_NOOP("QObject", "Persian (Dari)"), ""},
    {"pt", "Portuguese", QT_TRANSLATE_NOOP("QObject", "Portuguese"), ""},
    {"pt_BR", "Brasilian Portuguese", QT_TRANSLATE_NOOP("QObject", "Brasilian Portuguese"), ""},
    {"qut", "Quiché, West Central", QT_TRANSLATE_NOOP("QObject", "Quiché, West Central"), ""},
    {"ro", "Romanian", QT_TRANSLATE_NOOP("QObject", "Romanian"), ""},
    {"ru", "Russian", QT_TRANSLATE_NOOP("QObject", "Russian"), ""},
    {"sco", "Scots", QT_TRANSLATE_NOOP("QObject", "Scots"), ""},
    {"sk", "Slovak", QT_TRANSLATE_NOOP("QObject", "Slovak"), ""},
    {"sl", "Slovenian", QT_TRANSLATE_NOOP("QObject", "Slovenian"), ""},
    {"so", "Somali", QT_TRANSLATE_NOOP("QObject", "Somali"), ""},
    {"sq", "Albanian", QT_TRANSLATE_NOOP("QObject", "Albanian"), ""},
    {"srn", "Sranan", QT_TRANSLATE_NOOP("QObject", "Sranan"), ""},
    {"sv", "Swedish", QT_TRANSLATE_NOOP("QObject", "Swedish"), ""},
    {"sw", "Swahili", QT_TRANSLATE_NOOP("QObject", "Swahili"), ""},
    {"syr", "Syriac", QT_TRANSLATE_NOOP("QObject", "Syriac"), ""},
    {"ta", "Tamil", QT_TRANSLATE_NOOP("QObject", "Tamil"), ""},
    {"th", "Thai", QT_TRANSLATE_NOOP("QObject", "Thai"), ""},
    {"tl", "Tagalog", QT_TRANSLATE_NOOP("QObject", "Tagalog"), ""},
    {"tlh", "Klingon", QT_TRANSLATE_NOOP("QObject", "Klingon"), ""},
    {"tn", "Tswana", QT_TRANSLATE_NOOP("QObject", "Tswana"), ""},
    {"tr", "Turkish", QT_TRANSLATE_NOOP("QObject", "Turkish"), ""},
    {"ttc", "Tektiteko", QT_TRANSLATE_NOOP("QObject", "Tektiteko"), ""},
    {"ty", "Tahitian", QT_TRANSLATE_NOOP("QObject", "Tahitian"), ""},
    {"tzz", "Tzotzil, Zinacantán", QT_TRANSLATE_NOOP("QObject", "Tzotzil, Zinacantán"), ""},
    {"uk", "Ukrainian", QT_TRANSLATE_NOOP("QObject", "Ukrainian"), ""},
    {"ury", "Orya", QT_TRANSLATE_NOOP("QObject", "Orya"), ""},
    {"usp", "Uspanteco", QT_TRANSLATE_NOOP("QObject", "Uspanteco"), ""},
    {"vi", "Vietnamese", QT_TRANSLATE_NOOP("QObject", "Vietnamese"), ""},
    {"xh", "Xhosa", QT_TRANSLATE_NOOP("QObject", "Xhosa"), ""},
    {"xtd", "Mixtec, Diuxi-Tilantongo", QT_TRANSLATE_NOOP("QObject", "Mixtec, Diuxi-Tilantongo"), ""},
    {"yi", "Yiddish", QT_TRANSLATE_NOOP("QObject", "Yiddish"), ""},
    {"yo", "Yoruba", QT_TRANSLATE_NOOP("QObject", "Yoryba"), ""},
    {"zab", "Zapotec, San Juan Guelavía", QT_TRANSLATE_NOOP("QObject", "Zapotec, San Juan Guelavía"), ""},
    {"zaw", "Zapotec, Mitla", QT_TRANSLATE_NOOP("QObject", "Zapotec, Mitla"), ""},
    {"zh", "Chinese", QT_TRANSLATE_NOOP("QObject", "Chinese"), ""},
    {"zpo", "Zapotec, Amatlán", QT_TRANSLATE_NOOP("QObject", "Zapotec, Amatlán"), ""},
    {"zpq", "Zapotec, Zoogocho", QT_TRANSLATE_NOOP("QObject", "Zapotec, Zoogocho"), ""},
    {"zpu", "Zapotec, Yalálag", QT_TRANSLATE_NOOP("QObject", "Zapotec, Yalálag"), ""},
    {"zpv", "Zapotec, Chichicapan", QT_TRANSLATE_NOOP("QObject", "Zapotec, Chichicapan"), ""},
    {"zsr", "Zapotec, Southern Rincon", QT_TRANSLATE_NOOP("QObject", "Zapotec, Southern Rincon"), ""},
    {"ztq", "Zapotec, Quioquitani-Quierí", QT_TRANSLATE_NOOP("QObject", "Zapotec, Quioquitani-Quierí"), ""},
    {"zty", "Zapotec, Yatee", QT_TRANSLATE_NOOP("QObject", "Zapotec, Yatee"), ""},
    {"zu", "Zulu", QT_TRANSLATE_NOOP("QObject", "Zulu"), ""},
};

} // namespace

// Stores the values as given, without checks. A record with an empty code and no alternatives can
// exist, and isValid() reports it as invalid.
CLanguageMgr::Language::Language(const QString& abbrev, const QString& englishName,
                                 const QString& translatedName, const QStringList& altAbbrevs)
    : m_abbrev(abbrev), m_englishName(englishName), m_translatedName(translatedName),
      m_altAbbrevs(altAbbrevs) {}

const QString& CLanguageMgr::Language::abbrev() const {
    // The returned reference points into this record in both cases, so it must not outlive the
    // record.
    if (m_abbrev.isEmpty() && !m_altAbbrevs.isEmpty())
        return m_altAbbrevs.first();
    return m_abbrev;
}

// Translated names are fetched once, here. Translators have to be installed before the manager is
// constructed, or the names stay in the source language for its whole life.
CLanguageMgr::CLanguageMgr() { init(); }

// Only these two containers own records. m_langMap and m_availableLanguages hold pointers to the
// same objects, so deleting through them as well would free a record twice.
CLanguageMgr::~CLanguageMgr() {
    qDeleteAll(m_extraLanguages);
    qDeleteAll(m_langList);
}

// Splits "gre;ell" into gre and ell. Spaces are kept, and an empty text gives a list with one
// empty string, not an empty list.
QStringList CLanguageMgr::makeStringList(const QString& text) {
    return text.split(QLatin1Char(';'));
}

void CLanguageMgr::init() {
    // A filled map means the table is already loaded; a second pass would append every record to
    // m_langList again.
    if (!m_langMap.isEmpty())
        return;
    for (const LanguageRow& row : languageTable) {
        // The test for an empty text below matters. Splitting it would give each such record an
        // empty alternative code, and languageForAbbrev() with an empty code would then return the
        // first row, Afrikaans.
        const QString alt = QString::fromLatin1(row.altAbbrevs);
        // The English name keeps the byte-wise reading of older settings
        // files, where it is the key of the language's fonts.
        m_langList.append(new Language(QString::fromLatin1(row.abbrev),
                                       QString::fromLatin1(row.englishName),
                                       QCoreApplication::translate("QObject", row.translationSource),
                                       alt.isEmpty() ? QStringList() : makeStringList(alt)));
    }
    // insert() replaces an existing key, so of two records with the same code the later one is
    // found by code, while both remain in m_langList and are freed from there.
    for (const Language* lang : qAsConst(m_langList))
        m_langMap.insert(lang->abbrev(), lang);
}

// Creates the record on the first request for a code and returns the same one afterwards, so
// callers may keep the pointer or compare pointers. The code serves as English and translated name
// too, which makes the record valid unless the code is empty.
const CLanguageMgr::Language* CLanguageMgr::extraLanguage(const QString& abbrev) const {
    // operator[] adds a null pointer for a new code, and the reference lets the assignment below
    // fill that entry without a second lookup. This happens inside a const call, which is why the
    // hash is mutable.
    Language*& lang = m_extraLanguages[abbrev];
    if (!lang)
        lang = new Language(abbrev, abbrev, abbrev);
    return lang;
}

// Tries three sources in turn: the hash of table codes, the alternative codes, and the extra
// records. For "ell" the hash has no entry, the scan reaches the row el, and that record is
// returned; its abbrev() is then el, not the code asked for.
const CLanguageMgr::Language* CLanguageMgr::languageForAbbrev(const QString& abbrev) const {
    // Coming first, this gives a table code precedence over an equal alternative code of another
    // row.
    if (const Language* lang = m_langMap.value(abbrev))
        return lang;
    // A scan through the whole list, reached only when the code is not a main code of the table.
    for (const Language* lang : m_langList) {
        if (lang->alternativeAbbrevs().contains(abbrev))
            return lang;
    }
    // The empty code also ends here and gets a record whose isValid() is false.
    return extraLanguage(abbrev);
}

// Compares with the names as translated at construction, exactly and with case, and returns the
// first match in table order. Extra records are not searched, so a name that is only an unknown
// code gives the default language.
const CLanguageMgr::Language* CLanguageMgr::languageForTranslatedName(const QString& name) const {
    for (const Language* lang : m_langList) {
        if (lang->translatedName() == name)
            return lang;
    }
    // Callers get a real object instead of null and have to ask isValid() to notice that nothing
    // was found.
    return &m_defaultLanguage;
}

// Collects the works' codes, then resolves each through languageForAbbrev(). Calling it again
// clears and refills the one member map, so iterators from an earlier call must not be used
// afterwards; the Language pointers themselves stay good, as the map does not own them.
const CLanguageMgr::LangMap* CLanguageMgr::availableLanguages() {
    CSwordBackend* backend = CPointers::backend();
    // Stops a debug build when there is no backend. Where asserts are compiled out, the check
    // below leaves the set empty and the caller receives an empty map.
    Q_ASSERT(backend);
    // A set, so that many works in one language cost a single lookup and give a single entry.
    QSet<QString> codes;
    if (backend) {
        for (const CSwordModuleInfo* work : backend->moduleList())
            codes.insert(QString::fromUtf8(work->module()->getLanguage()));
    }
    // Drops languages whose last work has gone since the previous call.
    m_availableLanguages.clear();
    for (const QString& code : qAsConst(codes)) {
        // The key is the code as the work states it, which can differ from the record's own. A
        // work marked gre is entered under gre with the record of el, and if another work says el,
        // two keys lead to the same record.
        m_availableLanguages.insert(code, languageForAbbrev(code));
    }
    // The address is the same on every call, so a pointer kept by a caller shows the new contents
    // after the next rebuild.
    return &m_availableLanguages;
}
