#ifndef LUMORA_FRONTEND_KEYCHOOSER_LMKEYLINEEDIT_H
#define LUMORA_FRONTEND_KEYCHOOSER_LMKEYLINEEDIT_H

#include <QLineEdit>

/// The line edit of a key chooser's combo box: focus given by the program
/// selects the whole key.
class LmKeyLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LmKeyLineEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
};

#endif
