#ifndef LUMORA_FRONTEND_DISPLAY_LMHTMLFINDTEXT_H
#define LUMORA_FRONTEND_DISPLAY_LMHTMLFINDTEXT_H

#include <QDialog>

class CMDIArea;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWebView;

/// The find dialog of the process: searches the page of the window that is
/// active in the area when a button is pressed.
class LmHtmlFindText : public QDialog {
    Q_OBJECT
public:
    LmHtmlFindText(CMDIArea* area, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    /// The web view of the active window's read display, or null.
    QWebView* getActiveWindowWebView();

public slots:
    void findNext();
    void findPrevious();

private:
    /// Selects the next match after the selection, or from the top of the
    /// page (the bottom when backward) when nothing is selected: a click in
    /// the page leaves only a caret, which is no start.
    void find(bool backward);
    /// Says below the text field that the search found nothing.
    void showNotFound(QWebView* view, const QString& text, bool backward);

    CMDIArea* m_area;
    QComboBox* m_findTextComboBox;
    QCheckBox* m_caseBox;
    QLabel* m_resultLabel;
    QPushButton* m_previousButton;
    QPushButton* m_nextButton;
    QPushButton* m_closeButton;
};

/// Makes the dialog on first use and shows it.
void showLmHtmlFindText(CMDIArea* area);

#endif
