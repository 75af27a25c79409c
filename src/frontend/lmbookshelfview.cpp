/*
 * Turns clicks and keys in the tree into signals. getModule() decides the case: an item with a
 * work behind it leads to a signal with that work, while one without is only folded or unfolded by
 * Enter, or gets the general context menu.
 */
#include "frontend/lmbookshelfview.h"

#include "backend/bookshelfmodel/lmbookshelfmodel.h"
#include "backend/drivers/cswordmoduleinfo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

LmBookshelfView::LmBookshelfView(QWidget* parent) : QTreeView(parent) {
    header()->hide();
    connect(this, &QAbstractItemView::activated, this, &LmBookshelfView::slotItemActivated);
}

CSwordModuleInfo* LmBookshelfView::getModule(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    // The cast is unchecked, so the model must store a CSwordModuleInfo pointer under this role;
    // an item without one gives null.
    return static_cast<CSwordModuleInfo*>(index.data(LmBookshelfModel::ModulePointerRole).value<void*>());
}

void LmBookshelfView::slotItemActivated(const QModelIndex& index) {
    if (CSwordModuleInfo* work = getModule(index))
        emit moduleActivated(work);
}

void LmBookshelfView::emitContextMenu(const QModelIndex& index, const QPoint& globalPos) {
    if (CSwordModuleInfo* work = getModule(index))
        emit moduleContextMenuActivated(work, globalPos);
    else
        emit contextMenuActivated(globalPos);
}

void LmBookshelfView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    // Not passed on to QTreeView, whose own handling can emit activated() and would then report
    // the work a second time through slotItemActivated().
    case Qt::Key_Enter: {
        const QModelIndex current = currentIndex();
        if (CSwordModuleInfo* work = getModule(current))
            emit moduleActivated(work);
        else if (current.isValid())
            setExpanded(current, !isExpanded(current));
        event->accept();
        return;
    }
    case Qt::Key_Menu: {
        const QModelIndex current = currentIndex();
        // Scrolling comes first, since visualRect() depends on the scroll position and the menu is
        // to open at the visible item.
        scrollTo(current);
        const QRect rect = visualRect(current);
        emitContextMenu(current, viewport()->mapToGlobal(rect.bottomLeft()));
        event->accept();
        return;
    }
    default:
        QTreeView::keyPressEvent(event);
    }
}

void LmBookshelfView::mousePressEvent(QMouseEvent* event) {
    // buttons() holds all pressed buttons, so a right press while another is held also goes to
    // QTreeView.
    if (event->buttons() != Qt::RightButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        setCurrentIndex(index);
    emitContextMenu(index, event->globalPos());
    event->accept();
}
