#ifndef CSWORDMODULESEARCH_H
#define CSWORDMODULESEARCH_H

#include <QList>
#include <QObject>
#include <QString>

#include <listkey.h>

#include "util/cpointers.h"

class CSwordModuleInfo;

/// One full-text query over several works, each through its own index.
/// The hits stay in the works (CSwordModuleInfo::searchResult).
class CSwordModuleSearch : public QObject, public CPointers {
    Q_OBJECT

public:
    CSwordModuleSearch();
    ~CSwordModuleSearch() override;

    void setModules(const QList<CSwordModuleInfo*>& works) { m_searchedModules = works; }
    void setSearchedText(const QString& text) { m_searchedText = text; }
    /// An empty range text empties the scope: whole works are searched.
    void setSearchScope(const sword::ListKey& scope);
    void resetSearchScope();
    const sword::ListKey& searchScope() const { return m_searchScope; }

    /// Searches every work; emits finished() and returns true.
    bool startSearch();
    bool foundItems() const { return m_foundItems; }

    /// Connects finished() to slot of receiver.
    template <typename Receiver, typename Slot>
    void connectFinished(const Receiver* receiver, Slot slot) {
        connect(this, &CSwordModuleSearch::finished, receiver, slot);
    }

    /// True when every work has a usable index (an empty list too).
    static bool modulesHaveIndices(const QList<CSwordModuleInfo*>& works);

signals:
    void finished();

private:
    QString m_searchedText;
    sword::ListKey m_searchScope;
    QList<CSwordModuleInfo*> m_searchedModules;
    bool m_foundItems;
};

#endif
