#include "frontend/searchdialog/csearchdialog.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "util/gui/dialogutil.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

namespace Search {

CSearchDialog* CSearchDialog::m_staticDialog = nullptr;

void CSearchDialog::openDialog(const QList<CSwordModuleInfo*>& modules, const QString& searchText,
                               QWidget* parentDialog) {
    if (m_staticDialog == nullptr)
        m_staticDialog = new CSearchDialog(parentDialog);
    m_staticDialog->reset(modules, searchText);
    if (m_staticDialog->isHidden())
        m_staticDialog->show();
    m_staticDialog->raise();
    m_staticDialog->activateWindow();
}

void CSearchDialog::closeDialog() {
    if (m_staticDialog != nullptr)
        m_staticDialog->close();
}

CSearchDialog::CSearchDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Search"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_worksLabel = new QLabel(this);
    m_worksLabel->setObjectName(QStringLiteral("searchWorks"));
    m_worksLabel->setTextFormat(Qt::PlainText);
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("searchText"));
    auto* const form = new QFormLayout();
    form->addRow(tr("Works:"), m_worksLabel);
    form->addRow(tr("Search for:"), m_searchEdit);
    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    util::prepareDialogBox(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* const layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CSearchDialog::~CSearchDialog() {
    if (m_staticDialog == this)
        m_staticDialog = nullptr;
}

void CSearchDialog::reset(const QList<CSwordModuleInfo*>& modules, const QString& searchText) {
    QStringList names;
    for (const CSwordModuleInfo* m : modules)
        names << m->name();
    m_worksLabel->setText(names.join(QStringLiteral(", ")));
    m_searchEdit->setText(searchText);
}

} // namespace Search
