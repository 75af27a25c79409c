/*
 * Fills a module chooser with works handed in one by one and returns those left checked. The works
 * go into a bookshelf model, which feeds the tree model that holds the check marks and the source
 * column. Works should be added before the dialog is first shown, because the tree is expanded and
 * its columns are fitted at that moment only.
 */
#include "frontend/bookshelfmanager/installpage/lminstallmodulechooserdialog.h"

#include "backend/bookshelfmodel/lmbookshelffiltermodel.h"
#include "backend/bookshelfmodel/lmbookshelfmodel.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/bookshelfmanager/installpage/lminstallmodulechooserdialogmodel.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "util/gui/tool.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

LmInstallModuleChooserDialog::LmInstallModuleChooserDialog(QWidget* parent, Qt::WindowFlags flags)
    : LmModuleChooserDialog(parent, flags) {
    resize(550, 340);
    m_bookshelfModel = new LmBookshelfModel(this);
    bookshelfWidget()->postFilterModel()->setShowShown(true);

    LmBookshelfDockWidget* const dock = LmBookshelfDockWidget::getInstance();
    // The grouping is read once, here; without a dock widget the tree model's default grouping is
    // used.
    m_treeModel = new LmInstallModuleChooserDialogModel(
        dock ? dock->groupingOrder() : LmBookshelfTreeModel::defaultGrouping(), this);
    bookshelfWidget()->setTreeModel(m_treeModel);
    bookshelfWidget()->setSourceModel(m_bookshelfModel);

    bookshelfWidget()->showHideAction()->setVisible(false);
    bookshelfWidget()->showHideButton()->hide();
    bookshelfWidget()->treeView()->header()->show();

    setWindowTitle(tr("Install/Update works?"));
    util::tool::initExplanationLabel(
        label(), QString(),
        tr("Do you really want to install these works?") + QStringLiteral("<br/><br/><small>")
            + tr("Only one version of a work can be installed at the same time. Select only one if there are "
                 "items marked with red.")
            + QStringLiteral("</small>"));
}

void LmInstallModuleChooserDialog::addModuleItem(CSwordModuleInfo* module, const QString& sourceName) {
    // The caption is kept on the work itself, where the tree model's second column and the
    // progress dialog read it back under the same property name.
    module->setProperty("installSourceName", sourceName);
    m_bookshelfModel->addModule(module);
}

QSet<CSwordModuleInfo*> LmInstallModuleChooserDialog::checkedModules() const {
    return m_treeModel->checkedModules();
}

void LmInstallModuleChooserDialog::showEvent(QShowEvent* event) {
    LmModuleChooserDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event; leaving here keeps the groups
    // collapsed and the column widths set since.
    if (m_shown)
        return;
    m_shown = true;
    bookshelfWidget()->treeView()->expandAll();
    bookshelfWidget()->treeView()->header()->resizeSections(QHeaderView::ResizeToContents);
}
