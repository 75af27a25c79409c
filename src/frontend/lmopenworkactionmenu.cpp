/*
 * Feeds a menu of works through a tree model for grouping and a filter model, and turns the index
 * chosen in the base class into a work.
 */
#include "frontend/lmopenworkactionmenu.h"

#include "backend/bookshelfmodel/lmbookshelffiltermodel.h"
#include "backend/bookshelfmodel/lmbookshelfmodel.h"
#include "backend/bookshelfmodel/lmbookshelftreemodel.h"
#include "frontend/lmbookshelfdockwidget.h"

LmOpenWorkActionMenu::LmOpenWorkActionMenu(QWidget* parent) : LmMenuView(parent) {
    LmBookshelfDockWidget* dock = LmBookshelfDockWidget::getInstance();
    Q_ASSERT(dock);
    // Without a dock the default grouping is used and nothing changes it later from here.
    m_treeModel = new LmBookshelfTreeModel(dock ? dock->groupingOrder() : LmBookshelfTreeModel::defaultGrouping(),
                                           this);
    m_postFilterModel = new LmBookshelfFilterModel(this);
    m_postFilterModel->setSourceModel(m_treeModel);
    setModel(m_postFilterModel);

    connect(this, qOverload<QModelIndex>(&LmMenuView::triggered), this, &LmOpenWorkActionMenu::slotIndexTriggered);
    // A new order in the dock goes straight to the tree model; the menu shows it when it next
    // opens.
    if (dock)
        connect(dock, &LmBookshelfDockWidget::groupingOrderChanged, m_treeModel,
                &LmBookshelfTreeModel::setGroupingOrder);
}

void LmOpenWorkActionMenu::setSourceModel(QAbstractItemModel* model) {
    m_treeModel->setSourceModel(model);
}

void LmOpenWorkActionMenu::slotIndexTriggered(const QModelIndex& index) {
    // The index comes from the filter model, so it is asked directly. A row without a work gives
    // null and no signal.
    auto* work = static_cast<CSwordModuleInfo*>(
        m_postFilterModel->data(index, LmBookshelfModel::ModulePointerRole).value<void*>());
    if (work)
        emit triggered(work);
}
