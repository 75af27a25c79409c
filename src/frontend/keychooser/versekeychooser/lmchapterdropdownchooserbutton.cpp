/*
 * Lists the chapters of the key's present book and hands the chosen number to slotChangeChapter()
 * of the reference widget; wheel steps go to its slotStepChapter().
 */
#include "frontend/keychooser/versekeychooser/lmchapterdropdownchooserbutton.h"

#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/keychooser/versekeychooser/ckeyreferencewidget.h"

#include <QMenu>

LmChapterDropdownChooserButton::LmChapterDropdownChooserButton(CKeyReferenceWidget* ref)
    : LmDropdownChooserButton(ref) {
    setToolTip(tr("Select chapter"));
    connect(this, &LmDropdownChooserButton::stepItem, ref,
            &CKeyReferenceWidget::slotStepChapter);
}

void LmChapterDropdownChooserButton::newList() {
    CSwordBibleModuleInfo* work = ref()->module();
    CSwordVerseKey* key = ref()->key();
    if (!work || !key)
        return;
    const unsigned int count = work->chapterCount(key->book());
    // Chapters count from 1, so a count of 3 gives 1, 2 and 3, and a count of 0 leaves the menu
    // empty.
    for (unsigned int i = 1; i <= count; ++i)
        menu()->addAction(QString::number(i));
}

void LmChapterDropdownChooserButton::slotMenuTriggered(QAction* action) {
    ref()->slotChangeChapter(action->text().toInt());
}
