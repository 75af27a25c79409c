/*
 * Runs one query over a list of works, one after the other within the call to startSearch(), and
 * remembers only whether anything was found. Works, text and scope must be set before the start
 * and stay set for the next search.
 */
#include "backend/cswordmodulesearch.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"

CSwordModuleSearch::CSwordModuleSearch() : QObject(nullptr), m_foundItems(false) {}

CSwordModuleSearch::~CSwordModuleSearch() = default;

void CSwordModuleSearch::setSearchScope(const sword::ListKey& scope) {
    const char* range = scope.getRangeText();
    if (!range || !*range) {
        resetSearchScope();
        return;
    }
    m_searchScope.copyFrom(scope);
}

void CSwordModuleSearch::resetSearchScope() {
    m_searchScope.clear();
}

bool CSwordModuleSearch::startSearch() {
    // The same text options for every work, whatever the windows set last.
    if (CSwordBackend* b = backend())
        b->setFilterOptions(CLMConfig::getFilterOptionDefaults());
    m_foundItems = false;
    // The loop does not stop at the first match: searchIndexed() also drops a work's old hits,
    // which would otherwise remain from an earlier query.
    for (CSwordModuleInfo* work : m_searchedModules)
        if (work->searchIndexed(m_searchedText, m_searchScope))
            m_foundItems = true;
    emit finished();
    return true;
}

bool CSwordModuleSearch::modulesHaveIndices(const QList<CSwordModuleInfo*>& works) {
    for (CSwordModuleInfo* work : works)
        if (!work->hasIndex())
            return false;
    return true;
}
