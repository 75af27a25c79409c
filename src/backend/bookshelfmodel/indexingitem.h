#ifndef LUMORA_BACKEND_BOOKSHELFMODEL_INDEXINGITEM_H
#define LUMORA_BACKEND_BOOKSHELFMODEL_INDEXINGITEM_H

#include "backend/bookshelfmodel/item.h"

namespace BookshelfModel {

/// The group of the indexed or of the unindexed works. Keeps the state it
/// was made with.
class IndexingItem : public Item {
public:
    static const Type GROUP_TYPE = ITEM_INDEXING;

    explicit IndexingItem(CSwordModuleInfo* work);

    bool indexed() const { return m_indexed; }

    QVariant data(int role = Qt::DisplayRole) const override;
    bool fitFor(CSwordModuleInfo* work) const override;

private:
    const bool m_indexed;
};

} // namespace BookshelfModel

#endif
