#ifndef CSWORDBIBLEMODULEINFO_H
#define CSWORDBIBLEMODULEINFO_H

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"

#include <QStringList>

#include <memory>

/// A work keyed by verse: testaments, bounds, books, chapter and verse counts.
class CSwordBibleModuleInfo : public CSwordModuleInfo {
    Q_OBJECT

public:
    enum Testament { OldTestament = 1, NewTestament = 2 };

    CSwordBibleModuleInfo(sword::SWModule* module, CSwordBackend* backend = nullptr);
    ~CSwordBibleModuleInfo() override;

    CSwordModuleInfo* clone() override;
    ModuleType type() const override { return Bible; }

    bool hasTestament(Testament testament);
    const CSwordVerseKey& lowerBound();
    const CSwordVerseKey& upperBound();

    /// Book names in the current book-name language; owned by the work.
    virtual QStringList* books();
    virtual unsigned int chapterCount(unsigned int book);
    virtual unsigned int chapterCount(const QString& book);
    virtual unsigned int verseCount(unsigned int book, unsigned int chapter);
    virtual unsigned int verseCount(const QString& book, unsigned int chapter);
    unsigned int bookNumber(const QString& book);

protected:
    CSwordBibleModuleInfo(const CSwordBibleModuleInfo& copy);

private:
    void initBounds();

    // Made with the bounds: a verse key is costly to make for every work.
    std::unique_ptr<CSwordVerseKey> m_lowerBound;
    std::unique_ptr<CSwordVerseKey> m_upperBound;
    QStringList* m_bookList;
    QString m_cachedLocale;
    short m_hasOT;
    short m_hasNT;
    bool m_boundsSet = false;
};

#endif
