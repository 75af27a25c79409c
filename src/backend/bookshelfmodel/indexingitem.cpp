/*
 * Groups works by whether they have an index, a state read once from the work the group is made
 * for.
 */
#include "backend/bookshelfmodel/indexingitem.h"

#include "backend/drivers/cswordmoduleinfo.h"

#include <QCoreApplication>

namespace BookshelfModel {

IndexingItem::IndexingItem(CSwordModuleInfo* work)
    : Item(ITEM_INDEXING), m_indexed(work->hasIndex()) {}

QVariant IndexingItem::data(int role) const {
    if (role == Qt::DisplayRole)
        return m_indexed ? QCoreApplication::translate("QObject", "Indexed works")
                         : QCoreApplication::translate("QObject", "Unindexed works");
    return Item::data(role);
}

bool IndexingItem::fitFor(CSwordModuleInfo* work) const {
    // The work is asked anew, so one indexed since then no longer fits its unindexed group.
    return work->hasIndex() == m_indexed;
}

} // namespace BookshelfModel
