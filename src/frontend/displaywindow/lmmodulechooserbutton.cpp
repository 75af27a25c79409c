/*
 * Builds the menu of one chooser button and turns a choice in it into a signal. populateMenu reads
 * the module tree into language submenus, and updateMenu then sets the marks, icon and tooltip
 * from the window's works, the button's own work and its index. A choice leaves the button's state
 * alone; the button shows another work only when updateMenu is called again.
 */
#include "frontend/displaywindow/lmmodulechooserbutton.h"

#include "backend/config/clmconfig.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QAction>
#include <QDebug>
#include <QMenu>

LmModuleChooserButton::LmModuleChooserButton(LmModuleChooserBar* parent,
                                             CSwordModuleInfo::ModuleType type)
    : QToolButton(parent), m_moduleType(type) {
    setPopupMode(QToolButton::InstantPopup);
}

QString LmModuleChooserButton::iconName() {
    qDebug() << "LmModuleChooserButton::iconName, has module:" << m_hasModule;
    switch (m_moduleType) {
    case CSwordModuleInfo::Bible:
        return m_hasModule ? CResMgr::modules::bible::icon : CResMgr::modules::bible::icon_add;
    case CSwordModuleInfo::Commentary:
        return m_hasModule ? CResMgr::modules::commentary::icon
                           : CResMgr::modules::commentary::icon_add;
    case CSwordModuleInfo::Lexicon:
        return m_hasModule ? CResMgr::modules::lexicon::icon : CResMgr::modules::lexicon::icon_add;
    case CSwordModuleInfo::GenericBook:
        return m_hasModule ? CResMgr::modules::book::icon : CResMgr::modules::book::icon_add;
    default:
        return CResMgr::modules::bible::icon;
    }
}

void LmModuleChooserButton::recreateMenu(QStringList newModulesToUse, QString thisModule,
                                         int newIndex) {
    populateMenu();
    updateMenu(newModulesToUse, thisModule, newIndex);
}

void LmModuleChooserButton::updateMenu(QStringList newModulesToUse, QString thisModule,
                                       int newIndex) {
    if (!m_popup)
        populateMenu();
    m_id = newIndex;
    m_module = thisModule;
    m_hasModule = !thisModule.isEmpty();

    // With works A and B in the window and B on this button, B is checked and disabled, A is
    // disabled, and C stays free, so a listed work cannot be picked again.
    for (QMenu* menu : m_submenus) {
        for (QAction* a : menu->actions()) {
            a->setChecked(a->text() == thisModule);
            a->setDisabled(newModulesToUse.contains(a->text()));
        }
    }
    m_noneAction->setChecked(!m_hasModule);
    // A window's only work cannot be removed; with two or more the entry is enabled.
    m_noneAction->setDisabled(newModulesToUse.size() == 1);

    setIcon(util::directory::getIcon(iconName()));
    setToolTip(m_hasModule ? tr("Select a work [%1]").arg(m_module)
                           : tr("Select an additional work"));
}

void LmModuleChooserButton::moduleChosen(QAction* action) {
    if (action == m_noneAction) {
        if (m_hasModule) {
            qDebug() << "remove module" << m_id;
            emit sigModuleRemove(m_id);
        } else {
            // NONE is checkable, so the click has just unchecked it; an empty button must keep it
            // checked.
            m_noneAction->setChecked(true);
        }
        return;
    }
    // A replacement goes to the button's own index, an addition to the place after it: with m_id 1
    // the signals carry 1 and 2.
    if (m_hasModule)
        emit sigModuleReplace(m_id, action->text());
    else
        emit sigModuleAdd(m_id + 1, action->text());
}

void LmModuleChooserButton::populateMenu() {
    // The submenus are children of m_popup. They go first, because deleting the popup would take
    // them along and leave dangling pointers in m_submenus for qDeleteAll.
    qDeleteAll(m_submenus);
    m_submenus.clear();
    delete m_popup;

    m_popup = new QMenu(this);
    m_noneAction = m_popup->addAction(tr("NONE"));
    m_noneAction->setCheckable(true);
    m_noneAction->setChecked(!m_hasModule);
    m_popup->addSeparator();
    connect(m_popup, &QMenu::triggered, this, &LmModuleChooserButton::moduleChosen);
    setMenu(m_popup);

    // Declared before the tree, the filters outlive it; the menu keeps only copied texts.
    LMModuleTreeItem::HiddenOff hiddenFilter;
    TypeFilter typeFilter(m_moduleType);
    QList<LMModuleTreeItem::Filter*> filters;
    if (!CLMConfig::get(CLMConfig::bookshelfShowHidden))
        filters.append(&hiddenFilter);
    filters.append(&typeFilter);
    LMModuleTreeItem root(filters, LMModuleTreeItem::LangMod);
    addItemToMenu(&root, m_popup);
}

void LmModuleChooserButton::addItemToMenu(LMModuleTreeItem* item, QMenu* menu) {
    qDebug("LmModuleChooserButton::addItemToMenu");
    for (LMModuleTreeItem* child : item->children()) {
        if (child->type() == LMModuleTreeItem::LanguageNode) {
            auto* langMenu = new QMenu(child->text(), menu);
            menu->addMenu(langMenu);
            // updateMenu visits only the menus in this list, so a language menu left out would
            // never get its marks.
            m_submenus.append(langMenu);
            addItemToMenu(child, langMenu);
        } else {
            QAction* a = menu->addAction(child->text());
            a->setCheckable(true);
        }
    }
}
