/*
 * Lays out a text field above a Close button and fills them from the work. The work is held
 * through a QPointer, which turns null when the work is destroyed, so retranslateUi() can still be
 * called then and shows an empty text.
 */
#include "frontend/lmaboutmoduledialog.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "util/gui/dialogutil.h"

#include <QDialogButtonBox>
#include <QTextEdit>
#include <QVBoxLayout>

LMAboutModuleDialog::LMAboutModuleDialog(CSwordModuleInfo* module, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_module(module) {
    // Where assertions are compiled out, a null module gives a dialog without name or text, and
    // the connection below is skipped.
    Q_ASSERT(module);
    resize(650, 400);

    auto* layout = new QVBoxLayout(this);
    m_textEdit = new QTextEdit(this);
    m_textEdit->setReadOnly(true);
    m_textEdit->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_textEdit);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);

    retranslateUi();

    // A reload deletes every work; the dialog must not outlive its work.
    if (module)
        connect(module, &QObject::destroyed, this, &QWidget::close);
}

void LMAboutModuleDialog::retranslateUi() {
    setWindowTitle(tr("Information About %1").arg(m_module ? m_module->name() : QString()));
    m_textEdit->setHtml(m_module ? m_module->aboutText() : QString());
    util::prepareDialogBox(m_buttons);
}
