#ifndef CSWORDLEXICONMODULEINFO_H
#define CSWORDLEXICONMODULEINFO_H

#include "backend/drivers/cswordmoduleinfo.h"

#include <QStringList>

/// A lexicon, dictionary, glossary or devotional; lists its entry keys,
/// kept in a cache file between runs.
class CSwordLexiconModuleInfo : public CSwordModuleInfo {
    Q_OBJECT

public:
    CSwordLexiconModuleInfo(sword::SWModule* module, CSwordBackend* backend = nullptr);
    ~CSwordLexiconModuleInfo() override;

    CSwordModuleInfo* clone() override;
    ModuleType type() const override { return Lexicon; }
    bool snap() override;

    /// All entry keys; owned by the work. Null only without a library module.
    QStringList* entries();

    /// The cache file of this work, or an empty string when its name is not
    /// safe as a file name.
    QString cacheFilePath() const;

protected:
    CSwordLexiconModuleInfo(const CSwordLexiconModuleInfo& copy);

private:
    bool readCache(const QString& path);
    void writeCache(const QString& path) const;

    QStringList* m_entryList;
};

#endif
