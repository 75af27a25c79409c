/*
 * A drop-down button that offers the books of a module: newList() supplies the menu entries and
 * slotMenuTriggered() applies the one chosen.
 */
#ifndef LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMBOOKDROPDOWNCHOOSERBUTTON_H
#define LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMBOOKDROPDOWNCHOOSERBUTTON_H

#include "frontend/keychooser/versekeychooser/lmdropdownchooserbutton.h"

class LmBookDropdownChooserButton : public LmDropdownChooserButton {
    Q_OBJECT
public:
    explicit LmBookDropdownChooserButton(CKeyReferenceWidget* ref);

    void newList() override;

public slots:
    void slotMenuTriggered(QAction* action) override;
};

#endif
