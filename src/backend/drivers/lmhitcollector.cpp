#include "backend/drivers/lmhitcollector.h"

#include <algorithm>

void LmHitCollector::collect(const int32_t doc, const float_t score) {
    // As the library's own lists of hits: a document scoring nothing is none.
    if (score <= 0.0f)
        return;
    if (!m_documents.empty() && doc <= m_documents.back())
        m_ordered = false;
    m_documents.push_back(doc);
}

const std::vector<int32_t>& LmHitCollector::documents() {
    if (!m_ordered) {
        std::sort(m_documents.begin(), m_documents.end());
        m_documents.erase(std::unique(m_documents.begin(), m_documents.end()), m_documents.end());
        m_ordered = true;
    }
    return m_documents;
}
