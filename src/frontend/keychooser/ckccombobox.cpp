#include "frontend/keychooser/ckccombobox.h"

#include "frontend/keychooser/lmkeylineedit.h"

#include <QFocusEvent>

CKCComboBox::CKCComboBox() : QComboBox(nullptr) {
    setFocusPolicy(Qt::WheelFocus);
    setLineEdit(new LmKeyLineEdit(this));
    // The line edit's focus is proxied to the combo box, which hands the
    // focus events on to it directly; watch both to see the field lose it.
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
}

bool CKCComboBox::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && (o == lineEdit() || o == this)) {
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::TabFocusReason) {
            int index = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index == -1)
                index = 0;
            setCurrentIndex(index);
            if (lineEdit())
                setEditText(itemText(index));
            emit focusOut(index);
        }
    }
    return QComboBox::eventFilter(o, e);
}

void CKCComboBox::wheelEvent(QWheelEvent* e) {
    QComboBox::wheelEvent(e);
}
