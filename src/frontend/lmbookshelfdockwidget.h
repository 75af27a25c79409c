#ifndef LUMORA_FRONTEND_LMBOOKSHELFDOCKWIDGET_H
#define LUMORA_FRONTEND_LMBOOKSHELFDOCKWIDGET_H

#include "backend/bookshelfmodel/lmbookshelftreemodel.h"

#include <QDockWidget>

class CSwordModuleInfo;
class LmBookshelfWidget;
class QAction;
class QActionGroup;
class QMenu;

/// The main window's single dock with the grouped tree of installed works.
/// Its grouping is the one the open-work menu and the work choosers follow.
class LmBookshelfDockWidget : public QDockWidget {
    Q_OBJECT
public:
    explicit LmBookshelfDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~LmBookshelfDockWidget() override;

    /// The dock, or null before it is built.
    static LmBookshelfDockWidget* getInstance() { return m_instance; }

    LmBookshelfTreeModel::Grouping groupingOrder() const;
    /// The stored grouping; the default one when it is missing or damaged.
    LmBookshelfTreeModel::Grouping loadGroupingSetting() const;

    LmBookshelfWidget* bookshelfWidget() const { return m_bookshelfWidget; }
    QMenu* itemContextMenu() const { return m_itemContextMenu; }

signals:
    void moduleOpenTriggered(CSwordModuleInfo* module);
    void moduleSearchTriggered(CSwordModuleInfo* module);
    void moduleEditPlainTriggered(CSwordModuleInfo* module);
    void moduleEditHtmlTriggered(CSwordModuleInfo* module);
    void moduleAboutTriggered(CSwordModuleInfo* module);
    void groupingOrderChanged(LmBookshelfTreeModel::Grouping newGrouping);

protected slots:
    void slotModuleActivated(CSwordModuleInfo* module);
    void slotModuleChecked(CSwordModuleInfo* module, bool checked);
    void slotItemActionTriggered(QAction* action);
    void slotPrepareItemContextMenu();

private:
    void initMenus();
    void retranslateUi();
    CSwordModuleInfo* menuModule() const;

    static LmBookshelfDockWidget* m_instance;

    LmBookshelfWidget* m_bookshelfWidget;
    LmBookshelfTreeModel* m_treeModel;

    QMenu* m_itemContextMenu;
    QActionGroup* m_itemActionGroup;
    QAction* m_itemOpenAction;
    QAction* m_itemSearchAction;
    QMenu* m_itemEditMenu;
    QAction* m_itemEditPlainAction;
    QAction* m_itemEditHtmlAction;
    QAction* m_itemAboutAction;
};

#endif
