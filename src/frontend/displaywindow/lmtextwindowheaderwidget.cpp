/*
 * Shows one work's name beside a button whose menu removes it, replaces it or adds another after
 * it. populateMenu builds the Remove entry and two trees of works by language, tagging the entries
 * with the action they stand for; updateWidget stores the index and name and marks the entries.
 * moduleChosen reads the tag back and emits the matching signal, leaving the shown name alone
 * until updateWidget is called again.
 */
#include "frontend/displaywindow/lmtextwindowheaderwidget.h"

#include "backend/config/clmconfig.h"
#include "frontend/displaywindow/lmtextwindowheader.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QAction>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
const char actionTypeProperty[] = "ActionType";
}

LmTextWindowHeaderWidget::LmTextWindowHeaderWidget(LmTextWindowHeader* parent,
                                                   CSwordModuleInfo::ModuleType mtype)
    : QWidget(parent), m_moduleType(mtype) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_label = new QLabel(QString(), this);
    m_label->setObjectName(QStringLiteral("workName"));
    // The name's own width is ignored by the layout, so a long one does not force the header
    // wider.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_label->setStyleSheet(QStringLiteral("QLabel{font-weight:bold}"));
    layout->addWidget(m_label, 0, Qt::AlignRight);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("workMenuButton"));
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setArrowType(Qt::NoArrow);
    m_button->setStyleSheet(QStringLiteral(
        "QToolButton{margin:0px;}QToolButton::menu-indicator{subcontrol-position: center center;}"));
    m_button->setToolTip(tr("Add/remove/replace"));
    layout->addWidget(m_button, 0, Qt::AlignLeft);

    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("separator"));
    m_separator->setFrameShape(QFrame::VLine);
    layout->addWidget(m_separator);
}

void LmTextWindowHeaderWidget::populateMenu() {
    // Language menus sit below Replace and Add, which m_popup owns. Clearing them first keeps
    // m_submenus from holding pointers that the popup has already deleted.
    qDeleteAll(m_submenus);
    m_submenus.clear();
    delete m_popup;

    m_popup = new QMenu(m_button);
    m_button->setMenu(m_popup);
    // QMenu also emits triggered for choices in its submenus, so one connection serves the
    // language menus too.
    connect(m_popup, &QMenu::triggered, this, &LmTextWindowHeaderWidget::moduleChosen);

    m_removeAction = new QAction(tr("Remove"), m_popup);
    m_removeAction->setProperty(actionTypeProperty, RemoveWork);
    m_removeAction->setIcon(
        util::directory::getIcon(CResMgr::displaywindows::general::removemoduleicon));
    m_popup->addAction(m_removeAction);

    QMenu* replaceMenu = new QMenu(tr("Replace"), m_popup);
    replaceMenu->setProperty(actionTypeProperty, ReplaceWork);
    replaceMenu->setIcon(
        util::directory::getIcon(CResMgr::displaywindows::general::replacemoduleicon));
    m_popup->addMenu(replaceMenu);

    QMenu* addMenu = new QMenu(tr("Add"), m_popup);
    addMenu->setProperty(actionTypeProperty, AddWork);
    addMenu->setIcon(util::directory::getIcon(CResMgr::displaywindows::general::addmoduleicon));
    m_popup->addMenu(addMenu);

    // Both branches need entries of their own, because an action carries one tag: the same work is
    // tagged ReplaceWork in one and AddWork in the other.
    for (QMenu* menu : {replaceMenu, addMenu}) {
        LMModuleTreeItem::HiddenOff hiddenFilter;
        TypeFilter typeFilter(m_moduleType);
        QList<LMModuleTreeItem::Filter*> filters;
        if (!CLMConfig::get(CLMConfig::bookshelfShowHidden))
            filters.append(&hiddenFilter);
        filters.append(&typeFilter);
        LMModuleTreeItem root(filters, LMModuleTreeItem::LangMod);
        addItemToMenu(&root, menu,
                      static_cast<TypeOfAction>(menu->property(actionTypeProperty).toInt()));
    }
}

void LmTextWindowHeaderWidget::addItemToMenu(LMModuleTreeItem* item, QMenu* menu,
                                             TypeOfAction actionType) {
    qDebug("LmTextWindowHeaderWidget::addItemToMenu");
    for (LMModuleTreeItem* child : item->children()) {
        if (child->type() == LMModuleTreeItem::LanguageNode) {
            auto* langMenu = new QMenu(child->text(), menu);
            langMenu->setProperty(actionTypeProperty, actionType);
            menu->addMenu(langMenu);
            // Language menus of both branches land in this one list, so updateWidget marks them in
            // a single loop.
            m_submenus.append(langMenu);
            addItemToMenu(child, langMenu, actionType);
        } else {
            QAction* a = menu->addAction(child->text());
            a->setCheckable(true);
            a->setProperty(actionTypeProperty, actionType);
        }
    }
}

void LmTextWindowHeaderWidget::recreateWidget(QStringList newModulesToUse, QString thisModule,
                                              int newIndex) {
    populateMenu();
    updateWidget(newModulesToUse, thisModule, newIndex);
}

void LmTextWindowHeaderWidget::updateWidget(QStringList newModulesToUse, QString thisModule,
                                            int newIndex) {
    m_label->setText(thisModule);
    // The constructor leaves the menu unbuilt and m_removeAction null, so the first update has to
    // build it.
    if (!m_popup)
        populateMenu();
    m_id = newIndex;
    m_module = thisModule;

    // For work B in a window with A and B, B is checked and both A and B are disabled, under
    // Replace and Add alike.
    for (QMenu* menu : m_submenus) {
        for (QAction* a : menu->actions()) {
            a->setChecked(a->text() == thisModule);
            a->setDisabled(newModulesToUse.contains(a->text()));
        }
    }
    // The line divides neighbours: with two works it shows at index 0 (2 != 1) and is hidden at
    // index 1 (2 != 2).
    m_separator->setVisible(newModulesToUse.size() != newIndex + 1);
    m_removeAction->setEnabled(newModulesToUse.size() > 1);
}

void LmTextWindowHeaderWidget::moduleChosen(QAction* action) {
    const QVariant type = action ? action->property(actionTypeProperty) : QVariant();
    // A missing tag would turn into 0, which is RemoveWork, so it has to be caught before toInt().
    if (!type.isValid())
        return;
    switch (type.toInt()) {
    case RemoveWork:
        emit sigModuleRemove(m_id);
        break;
    case AddWork:
        // The new work goes directly behind this one: index 0 adds at 1.
        emit sigModuleAdd(m_id + 1, action->text());
        break;
    case ReplaceWork:
        emit sigModuleReplace(m_id, action->text());
        break;
    default:
        break;
    }
}
