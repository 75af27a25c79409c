#ifndef CSWORDMODULEINFO_H
#define CSWORDMODULEINFO_H

#include <array>

#include <QFlags>
#include <QIcon>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <listkey.h>
#include <swversion.h>

#include "backend/managers/clanguagemgr.h"

namespace sword {
class SWModule;
}
namespace Rendering {
class CEntryDisplay;
}
class CSwordBackend;
class CSwordKey;

/// One installed work: wraps a library module (owned by the library manager)
/// with type, category, language, configuration entries, text options, the
/// hidden flag and the full-text index.
class CSwordModuleInfo : public QObject {
    Q_OBJECT

public:
    enum ModuleType { Bible = 0, Commentary = 1, Lexicon = 2, GenericBook = 3, UnknownType = 4 };

    enum Category {
        UnknownCategory = 0x0,
        Bibles = 0x01,
        Commentaries = 0x02,
        Books = 0x04,
        Lexicons = 0x08,
        Glossary = 0x10,
        DailyDevotional = 0x20,
        Images = 0x40,
        Cult = 0x80
    };
    Q_DECLARE_FLAGS(Categories, Category)

    enum Feature { GreekDef = 0, HebrewDef = 1, GreekParse = 2, HebrewParse = 3 };

    enum FilterTypes {
        footnotes = 0,
        strongNumbers = 1,
        headings = 2,
        morphTags = 3,
        lemmas = 4,
        hebrewPoints = 5,
        hebrewCantillation = 6,
        greekAccents = 7,
        scriptureReferences = 8,
        redLetterWords = 9,
        textualVariants = 10,
        morphSegmentation = 11
    };

    enum TextDirection { LeftToRight = 0, RightToLeft = 1 };

    enum ConfigEntry {
        About,
        AbsoluteDataPath,
        DataPath,
        Description,
        Version,
        MinimumVersion,
        Direction,
        DisplayLevel,
        GlossaryFrom,
        GlossaryTo,
        DistributionLicense,
        DistributionSource,
        DistributionNotes,
        TextSource,
        CopyrightNotes,
        CopyrightHolder,
        CopyrightDate,
        CopyrightContactName,
        CopyrightContactAddress,
        CopyrightContactEmail,
        SourceType
    };

    /// A null backend stands for the shared one.
    CSwordModuleInfo(sword::SWModule* module, CSwordBackend* backend = nullptr);
    ~CSwordModuleInfo() override;

    virtual CSwordModuleInfo* clone();

    const QString& name() const { return m_dataCache.name; }
    sword::SWModule* module() const { return m_module; }
    CSwordBackend* backend() const { return m_backend; }

    virtual ModuleType type() const { return UnknownType; }

    QString config(ConfigEntry entry) const;
    QString getSimpleConfigEntry(const QString& key) const;
    QString getFormattedConfigEntry(const QString& key) const;

    bool isUnicode() const { return m_dataCache.isUnicode; }
    bool hasVersion() const { return m_dataCache.hasVersion; }
    sword::SWVersion minimumSwordVersion() const;

    Category category() const;
    const CLanguageMgr::Language* language() const;
    /// One HTML fragment describing the work (its own source file).
    QString aboutText() const;

    bool has(Feature feature) const;
    bool has(FilterTypes option) const;

    virtual TextDirection textDirection() const;

    bool isHidden() const { return m_hidden; }
    /// Returns whether the flag changed.
    bool setHidden(bool hide);

    virtual bool isWritable() const { return false; }
    virtual void write(CSwordKey* key, const QString& newText);
    bool deleteEntry(CSwordKey* key);

    virtual bool snap() { return false; }

    /// The work display the backend attached to the library module, or null.
    Rendering::CEntryDisplay* getDisplay() const;

    static QIcon moduleIcon(const CSwordModuleInfo* work);
    static QIcon categoryIcon(const Category& category);
    static QString categoryName(const Category& category);

    /// True when the name can be used as one path segment below a folder of
    /// ours: not empty, no "/", "\" or NUL, no leading ".".
    static bool isSafeName(const QString& name);
    bool hasSafeName() const { return isSafeName(m_dataCache.name); }

    // Full-text index.
    static QString getGlobalBaseIndexLocation();
    /// Empty when the work's name is not safe as a folder name.
    virtual QString getModuleBaseIndexLocation() const;
    virtual QString getModuleStandardIndexLocation() const;
    virtual bool hasIndex() const;
    virtual void buildIndex();
    void deleteIndex();
    static void deleteIndexForModule(const QString& name);
    virtual quint64 indexSize() const;
    virtual bool searchIndexed(const QString& searchedText, sword::ListKey& scope);
    /// The hits of the last search as keys of the work; a new list replaces them.
    virtual const sword::ListKey& searchResult(const sword::ListKey* newResult = nullptr);
    /// The texts of the hits' keys, in the order of searchResult(). They are
    /// for showing: the library cannot read every verse text it writes.
    const QStringList& searchResultKeys() const { return m_hitKeys; }
    /// The verse positions of the hits in the order of searchResultKeys();
    /// empty when the work is not keyed by verse.
    const QVector<long>& searchResultIndices() const { return m_hitIndices; }
    /// The key text of the verse at the position in a form the work's keys
    /// read back to that entry, introductions included; empty when the work
    /// is not keyed by verse.
    QString verseReference(long index) const;
    int searchResultCount() const { return m_hitKeys.size(); }

signals:
    void hasIndexChanged(bool hasIndex);
    void hiddenChanged(bool hidden);
    void indexingFinished();
    void indexingProgress(int percent);

public slots:
    void cancelIndexing() { m_cancelIndexing = true; }

protected:
    CSwordModuleInfo(const CSwordModuleInfo& copy);

    /// Whether any configuration line of the work with this key has this value.
    bool hasConfigPair(const char* key, const char* value) const;

private:
    struct DataCache {
        QString name;
        bool isUnicode = false;
        mutable int category = 0;
        mutable const CLanguageMgr::Language* language = nullptr;
        bool hasVersion = false;
    };

    /// Forgets the hits of the last search.
    void clearSearchResult();
    /// Whether the index folder holds an index of this version of the work,
    /// read from the folder and its settings file.
    bool readIndexState(const QString& standard) const;

    /// What the index folder held when it was last looked at: the folder's
    /// and its settings file's device, inode, times and size.
    struct IndexCheck {
        bool known = false;
        bool result = false;
        std::array<long long, 12> stamp{};
    };

    sword::SWModule* m_module;
    // The hits are kept as key texts and, in verse-keyed works, verse
    // indices; the list of keys is made from them when it is asked for.
    QStringList m_hitKeys;
    QVector<long> m_hitIndices;
    sword::ListKey m_searchResult;
    bool m_searchResultMade = true;
    DataCache m_dataCache;
    CSwordBackend* m_backend;
    bool m_hidden;
    bool m_cancelIndexing;
    mutable IndexCheck m_indexCheck;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CSwordModuleInfo::Categories)
Q_DECLARE_METATYPE(CSwordModuleInfo::Category)

#endif
