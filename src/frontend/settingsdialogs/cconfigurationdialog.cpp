#include "frontend/settingsdialogs/cconfigurationdialog.h"

#include "util/gui/dialogutil.h"

#include <QPushButton>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CConfigurationDialog::CConfigurationDialog(QWidget* parent, LmActionCollection* actionCollection)
    : QDialog(parent), m_actionCollection(actionCollection) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Configure Lumora"));
    auto* const buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    util::prepareDialogBox(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        save();
        close();
    });
    connect(buttons->button(QDialogButtonBox::Apply), &QAbstractButton::clicked, this,
            &CConfigurationDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* const layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(buttons);
}

void CConfigurationDialog::save() {
    emit signalSettingsChanged();
}
