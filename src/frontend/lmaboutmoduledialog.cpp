#include "frontend/lmaboutmoduledialog.h"

#include "backend/drivers/cswordmoduleinfo.h"

#include <QTextBrowser>
#include <QVBoxLayout>

LMAboutModuleDialog::LMAboutModuleDialog(CSwordModuleInfo* module, QWidget* parent,
                                         Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setWindowTitle(tr("Information about %1").arg(module->name()));
    auto* const view = new QTextBrowser(this);
    view->setOpenLinks(false);
    view->setHtml(module->aboutText());
    auto* const layout = new QVBoxLayout(this);
    layout->addWidget(view);
    resize(600, 400);
    connect(module, &QObject::destroyed, this, &QWidget::close);
    connect(this, &QDialog::rejected, this, &QWidget::close);
}
