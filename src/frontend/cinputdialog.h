#ifndef LUMORA_FRONTEND_CINPUTDIALOG_H
#define LUMORA_FRONTEND_CINPUTDIALOG_H

#include <QDialog>

class QTextEdit;

/// Asks for a text that may span several lines.
class CInputDialog : public QDialog {
    Q_OBJECT
public:
    CInputDialog(const QString& caption, const QString& description, const QString& text,
                 QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Dialog);

    /// The field's content as plain text.
    QString text() const;

    /// Runs the dialog; the text when accepted, else a null string.
    static QString getText(const QString& caption, const QString& description,
                           const QString& text, bool* ok, QWidget* parent = nullptr,
                           Qt::WindowFlags flags = Qt::Dialog);

private:
    QTextEdit* m_textEdit;
};

#endif
