/*
 * Keeps a row of chooser buttons in step with the works of a display window. A button's position
 * in m_buttonList is the index of its work in m_modules, and the last button, beyond the works,
 * serves for adding one. setModules() builds the row and connects the window's signals; the two
 * slots then fetch the list again, correct the number of buttons and refresh their menus.
 */
#include "frontend/displaywindow/lmmodulechooserbar.h"

#include "frontend/displaywindow/lmmodulechooserbutton.h"

#include <QAction>
#include <QDebug>
#include <QWidgetAction>

LmModuleChooserBar::LmModuleChooserBar(QWidget* parent)
    : QToolBar(parent), LmWindowModuleChooser(CSwordModuleInfo::UnknownType, nullptr) {
    qDebug("LmModuleChooserBar::LmModuleChooserBar");
    setAllowedAreas(Qt::TopToolBarArea);
    setFloatable(false);
}

QList<LmModuleChooserButton*> LmModuleChooserBar::buttons() const {
    QList<LmModuleChooserButton*> list;
    for (const auto& button : m_buttonList)
        if (button)
            list.append(button);
    return list;
}

// A QPointer turns null when its button is deleted and then equals a default-made one. This has to
// run before m_buttonList is counted or indexed.
void LmModuleChooserBar::pruneButtons() {
    m_buttonList.removeAll(QPointer<LmModuleChooserButton>());
}

LmModuleChooserButton* LmModuleChooserBar::addButton() {
    auto* b = new LmModuleChooserButton(this, m_moduleType);
    QAction* a = addWidget(b);
    a->setVisible(true);
    m_buttonList.append(b);
    // m_window must be set before buttons are made, since this is the only place where they are
    // connected to it.
    if (m_window) {
        connect(b, &LmModuleChooserButton::sigModuleAdd, m_window.data(),
                &CDisplayWindow::slotAddModule);
        connect(b, &LmModuleChooserButton::sigModuleReplace, m_window.data(),
                &CDisplayWindow::slotReplaceModule);
        connect(b, &LmModuleChooserButton::sigModuleRemove, m_window.data(),
                &CDisplayWindow::slotRemoveModule);
    }
    return b;
}

void LmModuleChooserBar::adjustButtonCount(bool adjustToZero) {
    pruneButtons();
    // One button for each work plus one: 3 buttons and 1 work give 3 - 2 = 1 to remove, 1 button
    // and 2 works give 1 - 3 = -2, so two are added. A generic book has a single button.
    int surplus = m_buttonList.size() - (m_modules.size() + 1);
    if (adjustToZero)
        surplus = m_buttonList.size();
    else if (m_moduleType == CSwordModuleInfo::GenericBook)
        surplus = m_buttonList.size() - 1;

    if (surplus > 0) {
        for (int i = 0; i < surplus; ++i) {
            // Taking from the front shifts the remaining buttons to lower positions, so their
            // menus must be refreshed afterwards.
            LmModuleChooserButton* b = m_buttonList.takeFirst();
            for (QAction* a : actions()) {
                if (widgetForAction(a) == b) {
                    removeAction(a);
                    // The entry addWidget() made goes too; it deletes the button.
                    if (a->parent() == this)
                        a->deleteLater();
                    break;
                }
            }
            b->hide();
            b->deleteLater();
        }
    } else {
        for (int i = surplus; i < 0; ++i)
            addButton();
    }
}

void LmModuleChooserBar::updateButtonMenus() {
    pruneButtons();
    // value(i) gives an empty name past the last work, which is what the extra button receives.
    for (int i = 0; i < m_buttonList.size(); ++i)
        m_buttonList.at(i)->updateMenu(m_modules, m_modules.value(i), i);
}

void LmModuleChooserBar::slotWindowModulesChanged() {
    if (!m_window)
        return;
    m_modules = m_window->getModuleList();
    adjustButtonCount();
    updateButtonMenus();
}

void LmModuleChooserBar::slotBackendModulesChanged() {
    if (!m_window)
        return;
    m_modules = m_window->getModuleList();
    adjustButtonCount();
    for (int i = 0; i < m_buttonList.size(); ++i) {
        const QString name = m_modules.value(i);
        qDebug() << "refresh button's menu:" << name << i;
        m_buttonList.at(i)->recreateMenu(m_modules, name, i);
    }
}

void LmModuleChooserBar::setModules(QStringList useModules, CSwordModuleInfo::ModuleType type,
                                    CDisplayWindow* window) {
    qDebug("LmModuleChooserBar::setModules");
    m_modules = useModules;
    m_window = window;
    m_moduleType = type;

    // Every action leaves the bar, but only widget actions owned by the bar are deleted.
    for (QAction* a : actions()) {
        removeAction(a);
        if (qobject_cast<QWidgetAction*>(a) && a->parent() == this)
            a->deleteLater();
    }
    adjustButtonCount(true);

    for (int i = 0; i < m_modules.size(); ++i)
        addButton();
    if (m_moduleType != CSwordModuleInfo::GenericBook)
        addButton();
    updateButtonMenus();

    if (window) {
        // UniqueConnection keeps a repeated call with the same window from running the slots twice
        // for each signal.
        connect(window, &CDisplayWindow::sigModuleListSet, this,
                &LmModuleChooserBar::slotBackendModulesChanged, Qt::UniqueConnection);
        connect(window, &CDisplayWindow::sigModuleListChanged, this,
                &LmModuleChooserBar::slotWindowModulesChanged, Qt::UniqueConnection);
    }
    qDebug("LmModuleChooserBar::setModules end");
}
