/*
 * Fills the menu with the book names of the current module and hands the chosen name to
 * slotChangeBook() of the reference widget; wheel steps go to its slotStepBook().
 */
#include "frontend/keychooser/versekeychooser/lmbookdropdownchooserbutton.h"

#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "frontend/keychooser/versekeychooser/ckeyreferencewidget.h"

#include <QMenu>

LmBookDropdownChooserButton::LmBookDropdownChooserButton(CKeyReferenceWidget* ref)
    : LmDropdownChooserButton(ref) {
    setToolTip(tr("Select book"));
    connect(this, &LmDropdownChooserButton::stepItem, ref, &CKeyReferenceWidget::slotStepBook);
}

void LmBookDropdownChooserButton::newList() {
    CSwordBibleModuleInfo* work = ref()->module();
    if (!work)
        return;
    // With a null list the menu simply stays empty.
    if (const QStringList* books = work->books())
        for (const QString& book : *books)
            menu()->addAction(book);
}

void LmBookDropdownChooserButton::slotMenuTriggered(QAction* action) {
    ref()->slotChangeBook(action->text());
}
