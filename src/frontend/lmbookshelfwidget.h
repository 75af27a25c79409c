/*
 * Declares a panel that joins a filter line, two buttons and a tree view around a filter model of
 * its own. It hands these parts out through accessors, so that an owner can connect to them or
 * trigger the actions. The models given to the setters are held as plain pointers and are not
 * taken over.
 */
#ifndef LUMORA_FRONTEND_LMBOOKSHELFWIDGET_H
#define LUMORA_FRONTEND_LMBOOKSHELFWIDGET_H

#include "backend/bookshelfmodel/lmbookshelftreemodel.h"

#include <QMenu>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class CSwordModuleInfo;
class LmBookshelfFilterModel;
class LmBookshelfView;
class QAbstractItemModel;
class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QToolButton;

/// A filterable tree of works with a grouping menu and a show/hide toggle.
/// The owner gives it the grouped model, the source model and the menu for
/// works.
class LmBookshelfWidget : public QWidget {
    Q_OBJECT
public:
    explicit LmBookshelfWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    /// Must not be null.
    void setSourceModel(QAbstractItemModel* model);
    // Null until a source model has been set.
    QAbstractItemModel* sourceModel() const { return m_sourceModel; }
    /// Only once, with a model the owner keeps.
    void setTreeModel(LmBookshelfTreeModel* model);
    LmBookshelfTreeModel* treeModel() const { return m_treeModel; }

    LmBookshelfView* treeView() const { return m_treeView; }
    LmBookshelfFilterModel* postFilterModel() const { return m_postFilterModel; }
    QAction* showHideAction() const { return m_showHideAction; }
    QToolButton* showHideButton() const { return m_showHideButton; }
    QAction* groupingBookshelfAction() const { return m_groupingBookshelfAction; }
    QLineEdit* nameFilterEdit() const { return m_nameFilterEdit; }

    // The menu stays the caller's; null brings back the general menu for works.
    void setItemContextMenu(QMenu* menu) { m_itemContextMenu = menu; }
    QMenu* itemContextMenu() const { return m_itemContextMenu; }
    QMenu* contextMenu() const { return m_contextMenu; }

    bool eventFilter(QObject* object, QEvent* event) override;

public slots:
    // Expects one of the widget's own grouping actions; an unknown one has the effect of "No
    // grouping".
    void slotGroupingActionTriggered(QAction* action);
    void slotShowContextMenu(const QPoint& pos);
    void slotShowItemContextMenu(CSwordModuleInfo* module, const QPoint& pos);

private:
    void initActions();
    void initMenus();
    void initWidgets();
    void retranslateUi();
    void setGrouping(const LmBookshelfTreeModel::Grouping& grouping);

    // Remembered so that a tree model set later can still receive it.
    QAbstractItemModel* m_sourceModel;
    // Null until setTreeModel() accepts a model, and not replaced afterwards.
    LmBookshelfTreeModel* m_treeModel;
    LmBookshelfFilterModel* m_postFilterModel;

    QLabel* m_nameFilterLabel;
    QLineEdit* m_nameFilterEdit;
    QToolButton* m_groupingButton;
    QToolButton* m_showHideButton;
    LmBookshelfView* m_treeView;

    QMenu* m_contextMenu;
    QMenu* m_groupingMenu;
    QActionGroup* m_groupingActionGroup;
    QAction* m_groupingBookshelfAction;
    QAction* m_groupingCatLangAction;
    QAction* m_groupingCatAction;
    QAction* m_groupingLangCatAction;
    QAction* m_groupingLangAction;
    QAction* m_groupingNoneAction;
    QAction* m_showHideAction;
    // Guarded, since the menu may belong to the owner and be deleted before this widget.
    QPointer<QMenu> m_itemContextMenu;

    // Tests true only while the grouping follows the bookshelf dock.
    QMetaObject::Connection m_dockGroupingConnection;
};

#endif
