#ifndef LUMORA_FRONTEND_KEYCHOOSER_CKCCOMBOBOX_H
#define LUMORA_FRONTEND_KEYCHOOSER_CKCCOMBOBOX_H

#include <QComboBox>

/// The combo box of a key chooser widget; reports the item it settles on
/// when the user leaves the field with Tab.
class CKCComboBox : public QComboBox {
    Q_OBJECT
public:
    CKCComboBox();

signals:
    void focusOut(int itemIndex);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

#endif
