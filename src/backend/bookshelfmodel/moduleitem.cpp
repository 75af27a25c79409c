/*
 * A work's leaf stores no texts of its own: each query hands the work pointer to the tree model,
 * so both must outlive the item.
 */
#include "backend/bookshelfmodel/moduleitem.h"

#include "backend/bookshelfmodel/lmbookshelftreemodel.h"

namespace BookshelfModel {

ModuleItem::ModuleItem(CSwordModuleInfo* work, LmBookshelfTreeModel* model)
    : Item(ITEM_MODULE), m_moduleInfo(work), m_model(model) {
    Q_ASSERT(work != nullptr);
    Q_ASSERT(model != nullptr);
}

QVariant ModuleItem::data(int role) const {
    return m_model->data(m_moduleInfo, role);
}

} // namespace BookshelfModel
