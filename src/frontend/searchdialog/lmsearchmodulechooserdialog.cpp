/*
 * Lets the user tick works in a bookshelf tree with a model of its own. The caller sets the ticks
 * before running the dialog and reads them afterwards; both calls go straight to that model.
 */
#include "frontend/searchdialog/lmsearchmodulechooserdialog.h"

#include "backend/bookshelfmodel/lmbookshelftreemodel.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfwidget.h"
#include "util/cpointers.h"
#include "util/gui/tool.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

LmSearchModuleChooserDialog::LmSearchModuleChooserDialog(QWidget* parent, Qt::WindowFlags flags)
    : LmModuleChooserDialog(parent, flags) {
    const LmBookshelfDockWidget* const dock = LmBookshelfDockWidget::getInstance();
    // Without a dock there is no grouping to copy, so the default one is used.
    m_bookshelfModel = new LmBookshelfTreeModel(
        dock ? dock->groupingOrder() : LmBookshelfTreeModel::defaultGrouping(), this);
    m_bookshelfModel->setCheckable(true);
    // The action and the button are separate controls; both have to be hidden.
    bookshelfWidget()->showHideAction()->setVisible(false);
    bookshelfWidget()->showHideButton()->hide();
    bookshelfWidget()->setTreeModel(m_bookshelfModel);
    // The tree is filled from the backend's own model, so it offers the works the backend holds.
    bookshelfWidget()->setSourceModel(CPointers::backend()->model());

    setWindowTitle(tr("Works to Search in"));
    util::tool::initExplanationLabel(label(), QString(), tr("Select the works which should be searched."));
}

void LmSearchModuleChooserDialog::setCheckedModules(const QSet<CSwordModuleInfo*>& modules) {
    m_bookshelfModel->setCheckedModules(modules);
}

QSet<CSwordModuleInfo*> LmSearchModuleChooserDialog::checkedModules() const {
    return m_bookshelfModel->checkedModules();
}
