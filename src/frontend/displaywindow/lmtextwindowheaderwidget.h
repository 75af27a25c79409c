#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMTEXTWINDOWHEADERWIDGET_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMTEXTWINDOWHEADERWIDGET_H

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/lmmoduletreeitem.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class LmTextWindowHeader;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

/// One work's part of the text window header: its name and a menu to
/// remove, replace or add after it.
class LmTextWindowHeaderWidget : public QWidget {
    Q_OBJECT
public:
    /// The kind of a menu entry, kept in its property "ActionType".
    enum TypeOfAction { RemoveWork = 0, AddWork = 1, ReplaceWork = 2 };

    /// Lets in the works of one type.
    class TypeFilter : public LMModuleTreeItem::Filter {
    public:
        explicit TypeFilter(CSwordModuleInfo::ModuleType t) : m_mType(t) {}
        bool filter(CSwordModuleInfo* mi) override { return mi && mi->type() == m_mType; }

    private:
        CSwordModuleInfo::ModuleType m_mType;
    };

    LmTextWindowHeaderWidget(LmTextWindowHeader* parent, CSwordModuleInfo::ModuleType mtype);

    void recreateWidget(QStringList newModulesToUse, QString thisModule, int newIndex);
    void updateWidget(QStringList newModulesToUse, QString thisModule, int newIndex);

    QString moduleName() const { return m_module; }

signals:
    void sigModuleReplace(int index, QString newModule);
    void sigModuleAdd(int index, QString module);
    void sigModuleRemove(int index);

private slots:
    void moduleChosen(QAction* action);

private:
    void populateMenu();
    void addItemToMenu(LMModuleTreeItem* item, QMenu* menu, TypeOfAction actionType);

    int m_id = 0;
    QAction* m_removeAction = nullptr;
    CSwordModuleInfo::ModuleType m_moduleType;
    QString m_module;
    QLabel* m_label;
    QToolButton* m_button;
    QFrame* m_separator;
    QMenu* m_popup = nullptr;
    QList<QMenu*> m_submenus;
};

#endif
