/*
 * A plain setFocus() carries Qt::OtherFocusReason and so selects everything; mouse and Tab focus
 * keep QLineEdit's own behaviour.
 */
#include "frontend/keychooser/versekeychooser/lmlineedit.h"

#include <QFocusEvent>

LmLineEdit::LmLineEdit(QWidget* parent) : QLineEdit(parent) {}

void LmLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::OtherFocusReason)
        selectAll();
}
