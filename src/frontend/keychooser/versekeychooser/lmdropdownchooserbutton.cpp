/*
 * Shared behaviour of the drop-down buttons: subclasses fill the menu in newList() and handle a
 * choice in slotMenuTriggered(), while wheel turns leave as stepItem().
 */
#include "frontend/keychooser/versekeychooser/lmdropdownchooserbutton.h"

#include "frontend/keychooser/versekeychooser/lmversekeymenu.h"

#include <QWheelEvent>

LmDropdownChooserButton::LmDropdownChooserButton(CKeyReferenceWidget* ref)
    : QToolButton(nullptr), m_ref(ref) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoRaise(false);
    setArrowType(Qt::NoArrow);
    setFixedHeight(15);
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral(
        "QToolButton{margin:0px;}QToolButton::menu-indicator{subcontrol-position: center center;}"));
    auto* menu = new LmVerseKeyMenu(this);
    setMenu(menu);
    connect(menu, &QMenu::triggered, this, &LmDropdownChooserButton::slotMenuTriggered);
}

void LmDropdownChooserButton::mousePressEvent(QMouseEvent* e) {
    // The list is built anew on each press, since the module or key may have changed, and before
    // the base handler, which opens the menu at once in InstantPopup mode.
    menu()->clear();
    newList();
    QToolButton::mousePressEvent(e);
}

void LmDropdownChooserButton::wheelEvent(QWheelEvent* e) {
    emit stepItem(e->angleDelta().y() <= 0 ? 1 : -1);
    e->accept();
}
