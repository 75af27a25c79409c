/*
 * Puts a trigger and a menu behind one toolbar button. createWidget makes the button and ties it
 * to the action and the menu; a press or a shortcut event ends in triggered(false).
 */
#include "frontend/displaywindow/lmtoolbarpopupaction.h"

#include <QEvent>
#include <QMenu>

LmToolBarPopupAction::LmToolBarPopupAction(const QIcon& icon, const QString& text, QObject* parent)
    : QWidgetAction(parent), m_menu(new QMenu()), m_icon(icon), m_text(text) {
    setText(text);
}

LmToolBarPopupAction::~LmToolBarPopupAction() {
    // The menu has no parent and QToolButton::setMenu takes no ownership, so it is freed here.
    delete m_menu;
}

QWidget* LmToolBarPopupAction::createWidget(QWidget* parent) {
    m_button = new LmToolButton(parent);
    setIcon(m_icon);
    setToolTip(m_text);
    m_button->setDefaultAction(this);
    m_button->setPopupMode(QToolButton::MenuButtonPopup);
    m_button->setMenu(m_menu);
    const bool ok = connect(m_button, &QToolButton::pressed, this, &LmToolBarPopupAction::buttonPressed);
    Q_ASSERT(ok);
    Q_UNUSED(ok);
    return m_button;
}

void LmToolBarPopupAction::buttonPressed() {
    emit triggered(false);
}

bool LmToolBarPopupAction::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        emit triggered(false);
        // Returning here keeps the base class from triggering a second time.
        return true;
    }
    return QWidgetAction::event(e);
}
