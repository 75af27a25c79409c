#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMSOURCEAREA_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMSOURCEAREA_H

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class CSwordBackend;
class CSwordModuleInfo;
class LMModuleTreeItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

/// One tab of the source tabs: the works an install source offers that are
/// not installed in the same or a newer version, as a checkable tree of
/// categories, languages and works, with Refresh, Delete and Add buttons.
class LmSourceArea : public QWidget {
    Q_OBJECT
public:
    explicit LmSourceArea(const QString& sourceName, QWidget* parent = nullptr);
    ~LmSourceArea() override;

    QSize sizeHint() const override;

    QString sourceName() const { return m_sourceName; }
    /// The ticked works, works of the source's private backend.
    QSet<CSwordModuleInfo*> selectedModules() const { return m_checkedModules; }

    /// Builds the tree the first time only.
    void initTreeFirstTime();
    /// Drops a pending tree build; called before the tab is deleted.
    void prepareRemove();

    QPushButton* refreshButton() const { return m_refreshButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* addButton() const { return m_addButton; }
    QTreeWidget* treeWidget() const { return m_view; }

public slots:
    /// Asks for a tree build once the current event has been handled.
    void createModuleTree();
    void slotSwordSetupChanged();

signals:
    void signalSelectionChanged(QString sourceName, int selectedCount);
    void signalCreateTree();

private slots:
    void slotCreateTree();
    void slotSelectionChanged(QTreeWidgetItem* item, int column);
    void slotItemDoubleClicked(QTreeWidgetItem* item, int column);

private:
    void initView();
    void addChildren(QTreeWidgetItem* widgetItem, LMModuleTreeItem* treeItem);

    const QString m_sourceName;
    bool m_treeAlreadyCreated = false;
    QSet<CSwordModuleInfo*> m_checkedModules;
    CSwordBackend* m_remoteBackend = nullptr;
    QList<CSwordModuleInfo*> m_moduleList;

    QTreeWidget* m_view;
    QPushButton* m_refreshButton;
    QPushButton* m_deleteButton;
    QPushButton* m_addButton;
};

#endif
