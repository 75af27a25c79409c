#ifndef LUMORA_FRONTEND_LMOPENWORKACTIONMENU_H
#define LUMORA_FRONTEND_LMOPENWORKACTIONMENU_H

#include "frontend/lmmenuview.h"

class CSwordModuleInfo;
class LmBookshelfFilterModel;
class LmBookshelfTreeModel;

/// The installed works as a menu, grouped like the bookshelf dock, without
/// hidden works. Needs the dock.
class LmOpenWorkActionMenu : public LmMenuView {
    Q_OBJECT
public:
    explicit LmOpenWorkActionMenu(QWidget* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model);
    LmBookshelfFilterModel* postFilterModel() const { return m_postFilterModel; }
    LmBookshelfTreeModel* treeModel() const { return m_treeModel; }

signals:
    void triggered(CSwordModuleInfo* module);

private slots:
    void slotIndexTriggered(const QModelIndex& index);

private:
    LmBookshelfTreeModel* m_treeModel;
    LmBookshelfFilterModel* m_postFilterModel;
};

#endif
