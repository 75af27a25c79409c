#ifndef LUMORA_FRONTEND_LMBOOKSHELFVIEW_H
#define LUMORA_FRONTEND_LMBOOKSHELFVIEW_H

#include <QPoint>
#include <QTreeView>

#include "backend/drivers/cswordmoduleinfo.h"

/// The tree of a bookshelf widget. Activation, Return/Enter, the menu key and
/// right presses become signals that carry the work of the row.
class LmBookshelfView : public QTreeView {
    Q_OBJECT
public:
    explicit LmBookshelfView(QWidget* parent = nullptr);

    /// The work of the row, null for group rows.
    CSwordModuleInfo* getModule(const QModelIndex& index) const;

signals:
    void moduleActivated(CSwordModuleInfo* item);
    /// Positions are global.
    void moduleContextMenuActivated(CSwordModuleInfo* item, QPoint pos);
    void contextMenuActivated(QPoint pos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void slotItemActivated(const QModelIndex& index);

private:
    void emitContextMenu(const QModelIndex& index, const QPoint& globalPos);
};

#endif
