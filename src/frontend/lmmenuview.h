#ifndef LUMORA_FRONTEND_LMMENUVIEW_H
#define LUMORA_FRONTEND_LMMENUVIEW_H

#include <QList>
#include <QMap>
#include <QMenu>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemModel;
class QActionGroup;

/// A menu that shows an item model: inner rows become submenus, leaves
/// actions. It is rebuilt from the model each time it opens; a chosen
/// action is reported as the index of its row.
class LmMenuView : public QMenu {
    Q_OBJECT
public:
    explicit LmMenuView(QWidget* parent = nullptr);
    ~LmMenuView() override;

    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return m_model; }

    /// An invalid index or one of this menu's model; others are ignored.
    void setParentIndex(const QModelIndex& parent);
    QModelIndex parentIndex() const { return m_parentIndex; }

signals:
    void triggered(QModelIndex index);

protected:
    virtual void preBuildMenu();
    virtual void postBuildMenu();
    virtual QAction* newAction(QMenu* parentMenu, const QModelIndex& index);
    virtual QMenu* newMenu(QMenu* parentMenu, const QModelIndex& index);

private slots:
    void slotAboutToShow();
    void slotAboutToHide();
    void slotActionTriggered(QAction* action);

private:
    void buildMenu(QMenu* menu, const QModelIndex& parentIndex);
    /// Deletes what the last build made.
    void deleteBuild();

    QPointer<QAbstractItemModel> m_model;
    QPersistentModelIndex m_parentIndex;
    QActionGroup* m_actions;
    QMap<QAction*, QPersistentModelIndex> m_indexMap;
    QList<QPointer<QObject>> m_built;
};

#endif
