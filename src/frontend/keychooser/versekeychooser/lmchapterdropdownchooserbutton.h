/*
 * A drop-down button that offers the chapters of one book: newList() supplies their numbers and
 * slotMenuTriggered() applies the one chosen.
 */
#ifndef LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMCHAPTERDROPDOWNCHOOSERBUTTON_H
#define LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMCHAPTERDROPDOWNCHOOSERBUTTON_H

#include "frontend/keychooser/versekeychooser/lmdropdownchooserbutton.h"

class LmChapterDropdownChooserButton : public LmDropdownChooserButton {
    Q_OBJECT
public:
    explicit LmChapterDropdownChooserButton(CKeyReferenceWidget* ref);

    void newList() override;

public slots:
    void slotMenuTriggered(QAction* action) override;
};

#endif
