/*
 * Supplies the verse entries and the reaction to a choice, while the base class keeps the
 * reference widget and declares the step signal.
 */
#ifndef LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMVERSEDROPDOWNCHOOSERBUTTON_H
#define LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMVERSEDROPDOWNCHOOSERBUTTON_H

#include "frontend/keychooser/versekeychooser/lmdropdownchooserbutton.h"

class LmVerseDropdownChooserButton : public LmDropdownChooserButton {
    Q_OBJECT
public:
    explicit LmVerseDropdownChooserButton(CKeyReferenceWidget* ref);

    void newList() override;

public slots:
    void slotMenuTriggered(QAction* action) override;
};

#endif
