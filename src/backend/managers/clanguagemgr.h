#ifndef LUMORA_BACKEND_MANAGERS_CLANGUAGEMGR_H
#define LUMORA_BACKEND_MANAGERS_CLANGUAGEMGR_H

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// The built-in table of languages, lookups by code and translated name, and
/// the languages of the installed works.
class CLanguageMgr {
public:
    class Language {
    public:
        Language() = default;
        Language(const QString& abbrev, const QString& englishName,
                 const QString& translatedName,
                 const QStringList& altAbbrevs = QStringList());

        /// The code, or the first alternative code when the code is empty.
        const QString& abbrev() const;
        const QString& name() const { return m_englishName; }
        const QString& translatedName() const { return m_translatedName; }
        QStringList alternativeAbbrevs() const { return m_altAbbrevs; }
        bool isValid() const { return !abbrev().isEmpty() && !m_englishName.isEmpty(); }

    private:
        QString m_abbrev;
        QString m_englishName;
        QString m_translatedName;
        QStringList m_altAbbrevs;
    };

    using LangMap = QHash<QString, const Language*>;

    CLanguageMgr();
    virtual ~CLanguageMgr();

    /// Never null. A code outside the table gets a record named by the code,
    /// the same record for the same code on every call.
    const Language* languageForAbbrev(const QString& abbrev) const;
    /// The default (invalid) language when no record has that name.
    const Language* languageForTranslatedName(const QString& name) const;
    /// The languages of the installed works, by their code; rebuilt on every
    /// call, so it is right after any reload. Needs the backend.
    const LangMap* availableLanguages();
    const Language* defaultLanguage() const { return &m_defaultLanguage; }

    /// The whole table in table order.
    const QList<Language*>& languages() const { return m_langList; }

    static QStringList makeStringList(const QString& text);

private:
    void init();
    const Language* extraLanguage(const QString& abbrev) const;

    Language m_defaultLanguage;
    QList<Language*> m_langList;
    LangMap m_langMap;
    /// Records for codes that are not in the table, by code.
    mutable QHash<QString, Language*> m_extraLanguages;
    LangMap m_availableLanguages;
};

#endif
