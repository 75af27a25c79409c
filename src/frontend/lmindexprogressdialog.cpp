/*
 * Shows the progress of an index build in two bars and turns every way of dismissing the window
 * into a single cancel request. The builder pushes texts and values in, and learns of the request
 * from canceled() or by polling wasCanceled().
 */
#include "frontend/lmindexprogressdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

LmIndexProgressDialog::LmIndexProgressDialog(int workCount, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("indexProgressDialog"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("indexLabel"));
    // Markup characters in a label text are shown as they are.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setMinimumWidth(360);
    m_workBar = new QProgressBar(this);
    m_workBar->setObjectName(QStringLiteral("workProgress"));
    m_workBar->setRange(0, 100);
    m_workBar->setValue(0);
    m_totalBar = new QProgressBar(this);
    m_totalBar->setObjectName(QStringLiteral("totalProgress"));
    // Each work counts 100 steps, so 3 works give 0 to 300. At least one work is assumed, because
    // an empty range of 0 to 0 would turn the bar into a busy indicator.
    m_totalBar->setRange(0, qMax(1, workCount) * 100);
    m_totalBar->setValue(0);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    // Keeps Return from pressing Cancel while another widget has the focus.
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &LmIndexProgressDialog::cancel);

    auto* const buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    auto* const layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(new QLabel(tr("This work:"), this));
    layout->addWidget(m_workBar);
    layout->addWidget(new QLabel(tr("All works:"), this));
    layout->addWidget(m_totalBar);
    layout->addLayout(buttons);
}

void LmIndexProgressDialog::setLabelText(const QString& text) { m_label->setText(text); }

// QProgressBar ignores values outside its range, so 120 is cut to 100 instead of being dropped.
void LmIndexProgressDialog::setWorkValue(int percent) { m_workBar->setValue(qBound(0, percent, 100)); }

void LmIndexProgressDialog::setValue(int value) {
    m_totalBar->setValue(qBound(0, value, m_totalBar->maximum()));
}

int LmIndexProgressDialog::value() const { return m_totalBar->value(); }

int LmIndexProgressDialog::maximum() const { return m_totalBar->maximum(); }

void LmIndexProgressDialog::cancel() {
    // Repeated requests end here, so canceled() is emitted at most once.
    if (m_canceled)
        return;
    m_canceled = true;
    m_cancelButton->setEnabled(false);
    emit canceled();
}

void LmIndexProgressDialog::reject() {
    // The window stays until the build has stopped; the builder closes it.
    cancel();
}
