/*
 * Offers the verse numbers of the chapter the reference widget's key stands in, and passes a
 * chosen number or a wheel step back to that widget.
 */
#include "frontend/keychooser/versekeychooser/lmversedropdownchooserbutton.h"

#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/keychooser/versekeychooser/ckeyreferencewidget.h"

#include <QMenu>

LmVerseDropdownChooserButton::LmVerseDropdownChooserButton(CKeyReferenceWidget* ref)
    : LmDropdownChooserButton(ref) {
    setToolTip(tr("Select verse"));
    connect(this, &LmDropdownChooserButton::stepItem, ref, &CKeyReferenceWidget::slotStepVerse);
}

void LmVerseDropdownChooserButton::newList() {
    CSwordBibleModuleInfo* work = ref()->module();
    CSwordVerseKey* key = ref()->key();
    if (!work || !key)
        return;
    const unsigned int count = work->verseCount(key->book(), key->getChapter());
    // Entries start at 1; a count of 0 adds none.
    for (unsigned int i = 1; i <= count; ++i)
        menu()->addAction(QString::number(i));
}

void LmVerseDropdownChooserButton::slotMenuTriggered(QAction* action) {
    // The entry's text is the verse number as newList() wrote it, so the labels must stay plain
    // numbers for toInt().
    ref()->slotChangeVerse(action->text().toInt());
}
