/*
 * Adds a read-only "Install path" column to the checkable bookshelf tree and leaves everything
 * unticked at first, so that only what the user ticks can be removed.
 */
#include "frontend/bookshelfmanager/removepage/lmremovepagetreemodel.h"

#include "backend/bookshelfmodel/lmbookshelfmodel.h"

LmRemovePageTreeModel::LmRemovePageTreeModel(const Grouping& grouping, QObject* parent)
    : LmBookshelfTreeModel(grouping, parent) {
    setCheckable(true);
    setDefaultChecked(UNCHECKED);
}

int LmRemovePageTreeModel::columnCount(const QModelIndex&) const {
    return 2;
}

QVariant LmRemovePageTreeModel::data(const QModelIndex& index, int role) const {
    if (index.column() == 1) {
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return QVariant();
        // The path is a role of the first column's item, hence the step to the sibling in column
        // 0. Other roles return nothing above, which also keeps a second check box out of this
        // column.
        return LmBookshelfTreeModel::data(index.sibling(index.row(), 0), LmBookshelfModel::ModuleInstallPathRole);
    }
    return LmBookshelfTreeModel::data(index, role);
}

QVariant LmRemovePageTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Work");
        if (section == 1)
            return tr("Install path");
    }
    return QVariant();
}
