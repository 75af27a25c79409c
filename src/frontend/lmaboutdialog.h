#ifndef LUMORA_FRONTEND_LMABOUTDIALOG_H
#define LUMORA_FRONTEND_LMABOUTDIALOG_H

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QTabWidget;
class QUrl;
class QWebView;

/// The about box: program, contributors, SWORD library, toolkit and licence,
/// one web-view tab each. Destroys itself when closed.
class LmAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit LmAboutDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

private slots:
    void linkClicked(const QUrl& url);

private:
    QWebView* initTab();
    void retranslateUi();
    void retranslateLmTab();
    void retranslateContributorsTab();
    void retranslateSwordTab();
    void retranslateQtTab();
    void retranslateLicenceTab();

    /// The style element of a page, coloured from the view's palette.
    static QString styleElement(const QWebView* view);
    /// A page with the style element in its head and the given body.
    static QString framePage(const QWebView* view, const QString& body);

    QTabWidget* m_tabWidget;
    QWebView* m_lmTab;
    QWebView* m_contributorsTab;
    QWebView* m_swordTab;
    QWebView* m_qtTab;
    QWebView* m_licenceTab;
    QDialogButtonBox* m_buttonBox;
    QLabel* m_iconLabel;
    QLabel* m_versionLabel;
};

#endif
