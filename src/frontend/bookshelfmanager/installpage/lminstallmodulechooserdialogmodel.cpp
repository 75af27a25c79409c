/*
 * Adds a source column and a conflict colouring to the checkable bookshelf tree. data() asks
 * isMarked() for the two colour roles, answers column 1 from the work's own property and leaves
 * the rest to the base class. Since one check mark can change the colour of other rows,
 * parentDataChanged() answers a data change with a reset of the data, guarded against re-entry.
 */
#include "frontend/bookshelfmanager/installpage/lminstallmodulechooserdialogmodel.h"

#include "backend/bookshelfmodel/lmbookshelfmodel.h"
#include "backend/drivers/cswordmoduleinfo.h"

#include <QBrush>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex parentDataChangedMutex;
bool parentDataChangedRunning = false;
} // namespace

LmInstallModuleChooserDialogModel::LmInstallModuleChooserDialogModel(const Grouping& grouping, QObject* parent)
    : LmBookshelfTreeModel(grouping, parent) {
    setDefaultChecked(CHECKED);
    setCheckable(true);
    connect(this, &QAbstractItemModel::dataChanged, this, &LmInstallModuleChooserDialogModel::parentDataChanged);
}

QVariant LmInstallModuleChooserDialogModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::BackgroundRole && isMarked(index))
        return QBrush(Qt::red);
    if (role == Qt::ForegroundRole && isMarked(index))
        return QBrush(Qt::white);
    if (index.column() == 1) {
        if (role != Qt::DisplayRole)
            return QVariant();
        auto* const work = static_cast<CSwordModuleInfo*>(
            LmBookshelfTreeModel::data(index.sibling(index.row(), 0), LmBookshelfModel::ModulePointerRole)
                .value<void*>());
        return work ? work->property("installSourceName") : QVariant();
    }
    return LmBookshelfTreeModel::data(index, role);
}

int LmInstallModuleChooserDialogModel::columnCount(const QModelIndex&) const {
    return 2;
}

QVariant LmInstallModuleChooserDialogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) {
        if (section == 0)
            return tr("Work");
        if (section == 1)
            return tr("Installation source");
    }
    return QVariant();
}

bool LmInstallModuleChooserDialogModel::isMarked(const QModelIndex& index) const {
    if (!index.isValid())
        return false;
    const QModelIndex first = index.sibling(index.row(), 0);
    const int children = rowCount(first);
    // Child rows hang under column 0, so they are counted there for a cell of either column. A row
    // without children is treated as a work: if its name is checked from two sources, both rows
    // are marked, and unchecking one clears both.
    if (children == 0) {
        auto* const work = static_cast<CSwordModuleInfo*>(
            LmBookshelfTreeModel::data(first, LmBookshelfModel::ModulePointerRole).value<void*>());
        if (!work || !checkedModules().contains(work))
            return false;
        for (CSwordModuleInfo* const other : checkedModules())
            if (other != work && other->name() == work->name())
                return true;
        return false;
    }
    // A group is marked as soon as one row below it is, at any depth, so a conflict shows in a
    // collapsed group too.
    for (int i = 0; i < children; ++i)
        if (isMarked(index.model()->index(i, 0, first)))
            return true;
    return false;
}

void LmInstallModuleChooserDialogModel::parentDataChanged(const QModelIndex&, const QModelIndex&) {
    QMutexLocker lock(&parentDataChangedMutex);
    if (parentDataChangedRunning)
        return;
    parentDataChangedRunning = true;
    // The mutex is not recursive: a dataChanged sent during resetData() comes back here on the
    // same thread and would wait forever if the lock were still held. With the lock released it
    // finds the flag set and returns.
    lock.unlock();
    resetData();
    lock.relock();
    parentDataChangedRunning = false;
}
