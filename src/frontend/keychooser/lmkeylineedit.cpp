/*
 * Selects the text on Qt::OtherFocusReason, the reason a plain setFocus() call passes.
 */
#include "frontend/keychooser/lmkeylineedit.h"

#include <QFocusEvent>

LmKeyLineEdit::LmKeyLineEdit(QWidget* parent) : QLineEdit(parent) {}

void LmKeyLineEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (e->reason() == Qt::OtherFocusReason)
        selectAll();
}
