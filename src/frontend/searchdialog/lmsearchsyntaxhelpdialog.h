#ifndef LUMORA_FRONTEND_SEARCHDIALOG_LMSEARCHSYNTAXHELPDIALOG_H
#define LUMORA_FRONTEND_SEARCHDIALOG_LMSEARCHSYNTAXHELPDIALOG_H

#include <QDialog>
#include <QUrl>

class QDialogButtonBox;
class QWebView;

namespace Search {

/// A small window that explains the query syntax of the full-text search.
/// Deletes itself when closed.
class LmSearchSyntaxHelpDialog : public QDialog {
    Q_OBJECT
public:
    explicit LmSearchSyntaxHelpDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    /// Sets the window title and rebuilds the page in the current language.
    void retranslateUi();

    /// The address of the index library's query syntax page.
    static QString luceneSyntaxUrl();

protected slots:
    void linkClicked(const QUrl& url);

private:
    QWebView* m_webView;
    QDialogButtonBox* m_buttons;
};

} // namespace Search

#endif
