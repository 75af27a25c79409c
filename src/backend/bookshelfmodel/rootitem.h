#ifndef LUMORA_BACKEND_BOOKSHELFMODEL_ROOTITEM_H
#define LUMORA_BACKEND_BOOKSHELFMODEL_ROOTITEM_H

#include "backend/bookshelfmodel/item.h"

namespace BookshelfModel {

/// The invisible root of the grouped works tree.
class RootItem : public Item {
public:
    RootItem() : Item(ITEM_ROOT) {}
};

} // namespace BookshelfModel

#endif
