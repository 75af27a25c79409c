#ifndef LUMORA_BACKEND_BOOKSHELFMODEL_MODULEITEM_H
#define LUMORA_BACKEND_BOOKSHELFMODEL_MODULEITEM_H

#include "backend/bookshelfmodel/item.h"

class LmBookshelfTreeModel;

namespace BookshelfModel {

/// The leaf of one work; answers every role through the tree model.
class ModuleItem : public Item {
public:
    ModuleItem(CSwordModuleInfo* work, LmBookshelfTreeModel* model);

    CSwordModuleInfo* moduleInfo() const { return m_moduleInfo; }

    QVariant data(int role = Qt::DisplayRole) const override;

private:
    CSwordModuleInfo* const m_moduleInfo;
    LmBookshelfTreeModel* const m_model;
};

} // namespace BookshelfModel

#endif
