#include "frontend/bookshelfmanager/lmmodulemanagerdialog.h"

#include "util/gui/dialogutil.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

LmModuleManagerDialog* LmModuleManagerDialog::m_staticModuleManagerDialog = nullptr;

LmModuleManagerDialog* LmModuleManagerDialog::getInstance(QWidget* parent) {
    if (m_staticModuleManagerDialog == nullptr)
        m_staticModuleManagerDialog = new LmModuleManagerDialog(parent);
    return m_staticModuleManagerDialog;
}

LmModuleManagerDialog::LmModuleManagerDialog(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Bookshelf Manager"));
    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    util::prepareDialogBox(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* const layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(buttons);
}

LmModuleManagerDialog::~LmModuleManagerDialog() {
    m_staticModuleManagerDialog = nullptr;
}
