#ifndef LMHITCOLLECTOR_H
#define LMHITCOLLECTOR_H

#include <cstdint>
#include <vector>

#include <CLucene.h>

/// The documents a query matches, gathered in one pass over the index (a
/// list of hits runs the query again each time it grows).
class LmHitCollector : public lucene::search::HitCollector {
public:
    void collect(const int32_t doc, const float_t score) override;

    /// The numbers of the matching documents in the index's order, once each.
    const std::vector<int32_t>& documents();

private:
    std::vector<int32_t> m_documents;
    bool m_ordered = true;
};

#endif
