#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMMODULECHOOSERBUTTON_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMMODULECHOOSERBUTTON_H

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/lmmoduletreeitem.h"

#include <QList>
#include <QStringList>
#include <QToolButton>

class LmModuleChooserBar;
class QAction;
class QMenu;

/// One button of the work chooser bar: its menu lists the installed works
/// of the window's type by language, and "NONE" to remove the button's work.
class LmModuleChooserButton : public QToolButton {
    Q_OBJECT
public:
    /// Lets in the works of one type.
    class TypeFilter : public LMModuleTreeItem::Filter {
    public:
        explicit TypeFilter(CSwordModuleInfo::ModuleType t) : m_mType(t) {}
        bool filter(CSwordModuleInfo* mi) override { return mi && mi->type() == m_mType; }

    private:
        CSwordModuleInfo::ModuleType m_mType;
    };

    LmModuleChooserButton(LmModuleChooserBar* parent, CSwordModuleInfo::ModuleType type);

    /// The menu built anew, then brought up to date.
    void recreateMenu(QStringList newModulesToUse, QString thisModule, int newIndex);
    /// Marks the window's works and this button's own in the menu.
    void updateMenu(QStringList newModulesToUse, QString thisModule, int newIndex);

    QString moduleName() const { return m_module; }
    bool hasModule() const { return m_hasModule; }

signals:
    void sigModuleReplace(int index, QString newModule);
    void sigModuleAdd(int index, QString module);
    void sigModuleRemove(int index);

private slots:
    void moduleChosen(QAction* action);

private:
    QString iconName();
    void populateMenu();
    void addItemToMenu(LMModuleTreeItem* item, QMenu* menu);

    bool m_hasModule = false;
    int m_id = 0;
    QAction* m_noneAction = nullptr;
    CSwordModuleInfo::ModuleType m_moduleType;
    QString m_module;
    QMenu* m_popup = nullptr;
    QList<QMenu*> m_submenus;
};

#endif
