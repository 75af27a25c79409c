#ifndef LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMLINEEDIT_H
#define LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMLINEEDIT_H

#include <QLineEdit>

/// The reference line of the verse chooser: focus given by the program
/// selects the whole reference.
class LmLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LmLineEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

#endif
