/*
 * Builds a prompt around a multi-line text field and returns what was typed as plain text. getText
 * runs it from the stack and tells a cancelled dialog from an accepted empty field by returning a
 * null string for the first and an empty, non-null one for the second.
 */
#include "frontend/cinputdialog.h"

#include "util/gui/dialogutil.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

CInputDialog::CInputDialog(const QString& caption, const QString& description,
                           const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setWindowTitle(caption);
    resize(400, 300);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(description, this));

    m_textEdit = new QTextEdit(this);
    m_textEdit->setWordWrapMode(QTextOption::WordWrap);
    m_textEdit->setText(text);
    // With the preset text selected, the first key typed replaces it.
    if (!text.isEmpty())
        m_textEdit->selectAll();
    layout->addWidget(m_textEdit);

    auto* row = new QHBoxLayout();
    auto* clearButton = new QPushButton(tr("Clear"), this);
    row->addWidget(clearButton);
    // The expanding spacer keeps Clear at the left edge and pushes the other buttons to the right.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         Qt::Horizontal, this);
    util::prepareDialogBox(buttons);
    row->addWidget(buttons);
    layout->addLayout(row);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Clear empties the field and leaves the dialog open.
    connect(clearButton, &QPushButton::clicked, m_textEdit, &QTextEdit::clear);

    m_textEdit->setFocus();
}

QString CInputDialog::text() const { return m_textEdit->toPlainText(); }

QString CInputDialog::getText(const QString& caption, const QString& description,
                              const QString& text, bool* ok, QWidget* parent,
                              Qt::WindowFlags flags) {
    CInputDialog dialog(caption, description, text, parent, flags);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Callers that do not need the flag may pass null.
    if (ok)
        *ok = accepted;
    if (!accepted)
        return QString();
    const QString result = dialog.text();
    // Keeps an accepted empty field from looking like a cancelled dialog to callers that test
    // isNull().
    return result.isNull() ? QStringLiteral("") : result;
}
