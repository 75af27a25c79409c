/*
 * Lays out a caption, a bookshelf widget and Ok/Cancel from top to bottom and wires them together.
 * The buttons end the dialog through QDialog's accept() and reject(), while activating a work in
 * the tree opens a separate window about it.
 */
#include "frontend/lmmodulechooserdialog.h"

#include "frontend/lmaboutmoduledialog.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "util/gui/dialogutil.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

LmModuleChooserDialog::LmModuleChooserDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    auto* layout = new QVBoxLayout(this);
    m_captionLabel = new QLabel(this);
    layout->addWidget(m_captionLabel);
    m_bookshelfWidget = new LmBookshelfWidget(this);
    layout->addWidget(m_bookshelfWidget);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    layout->addWidget(m_buttonBox);

    // Activating a row does not accept the dialog; that is left to Ok.
    connect(m_bookshelfWidget->treeView(), &LmBookshelfView::moduleActivated,
            this, &LmModuleChooserDialog::slotModuleAbout);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    retranslateUi();
}

void LmModuleChooserDialog::retranslateUi() {
    util::prepareDialogBox(m_buttonBox);
}

void LmModuleChooserDialog::slotModuleAbout(CSwordModuleInfo* module) {
    auto* dialog = new LMAboutModuleDialog(module, this);
    // show() returns at once, so the window deletes itself on closing; otherwise each one would
    // remain until the chooser is destroyed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
}
