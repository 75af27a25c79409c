/*
 * Runs a modeless search dialog over whichever web page is in the active sub-window of the MDI
 * area. One shared instance is made on demand and brought back on later calls. Its Next and
 * Previous buttons lead through findNext and findPrevious to find, which looks up the view afresh
 * for each search, so the user can switch windows between two presses. The position of the search
 * is the page's own selection, not a member here. A miss goes on to showNotFound, which fills the
 * label under the text field; the next hit hides it again.
 */
#include "frontend/display/lmhtmlfindtext.h"

#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

// Turns null by itself when the dialog is destroyed, for example together with its parent area, so
// the next call makes a new dialog instead of using a dangling pointer.
QPointer<LmHtmlFindText> theDialog;

} // namespace

void showLmHtmlFindText(CMDIArea* area) {
    // The area is both the place to search and the parent widget, so the dialog cannot outlive the
    // area it points to.
    if (!theDialog)
        theDialog = new LmHtmlFindText(area, area);
    theDialog->show();
    // For a dialog that is already visible, show does nothing; raising and activating it bring it
    // back to the front with the keyboard focus.
    theDialog->raise();
    theDialog->activateWindow();
}

LmHtmlFindText::LmHtmlFindText(CMDIArea* area, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_area(area) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("findTextDialog"));
    resize(227, 115);
    setWindowTitle(QCoreApplication::translate("findTextDialog", "Find Text"));

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto* findFrame = new QFrame(this);
    findFrame->setObjectName(QStringLiteral("findFrame"));
    findFrame->setFrameShape(QFrame::StyledPanel);
    findFrame->setFrameShadow(QFrame::Raised);
    auto* frameLayout = new QVBoxLayout(findFrame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    frameLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_findTextComboBox = new QComboBox(findFrame);
    m_findTextComboBox->setObjectName(QStringLiteral("findTextComboBox"));
    // The list starts without entries, so the user must be able to type; currentText then returns
    // the typed text.
    m_findTextComboBox->setEditable(true);
    m_findTextComboBox->setToolTip(
        QCoreApplication::translate("findTextDialog", "The text you want to search for"));
    frameLayout->addWidget(m_findTextComboBox);
    m_caseBox = new QCheckBox(QCoreApplication::translate("findTextDialog", "Case &sensitive"), findFrame);
    m_caseBox->setObjectName(QStringLiteral("caseBox"));
    m_caseBox->setToolTip(QCoreApplication::translate("findTextDialog", "Search with case sensitivity"));
    frameLayout->addWidget(m_caseBox);
    m_resultLabel = new QLabel(findFrame);
    m_resultLabel->setObjectName(QStringLiteral("findResultLabel"));
    // The message quotes the user's search text. With automatic format detection, a search for
    // "<b>" could be taken as markup instead of being shown.
    m_resultLabel->setTextFormat(Qt::PlainText);
    m_resultLabel->setWordWrap(true);
    m_resultLabel->hide();
    frameLayout->addWidget(m_resultLabel);
    frameLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout->addWidget(findFrame);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_6"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_previousButton = new QPushButton(QCoreApplication::translate("findTextDialog", "&Previous"), this);
    m_previousButton->setObjectName(QStringLiteral("previousButton"));
    m_previousButton->setToolTip(
        QCoreApplication::translate("findTextDialog", "Find the previous location of the text"));
    // Push buttons in a dialog are auto-default and would take over the Enter key when focused.
    // Switching this off here and for Close leaves Enter in the text field to Next.
    m_previousButton->setAutoDefault(false);
    buttons->addWidget(m_previousButton);
    m_nextButton = new QPushButton(QCoreApplication::translate("findTextDialog", "&Next"), this);
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setToolTip(
        QCoreApplication::translate("findTextDialog", "Find the next location of the text"));
    m_nextButton->setDefault(true);
    buttons->addWidget(m_nextButton);
    m_closeButton = new QPushButton(QCoreApplication::translate("findTextDialog", "&Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setToolTip(QCoreApplication::translate("findTextDialog", "Close the dialog"));
    m_closeButton->setAutoDefault(false);
    buttons->addWidget(m_closeButton);
    verticalLayout->addLayout(buttons);

    bool ok = connect(m_nextButton, &QPushButton::clicked, this, &LmHtmlFindText::findNext);
    Q_ASSERT(ok);
    ok = connect(m_previousButton, &QPushButton::clicked, this, &LmHtmlFindText::findPrevious);
    Q_ASSERT(ok);
    // Rejecting hides the dialog without deleting it, so the search text and the case setting are
    // still there when it is shown again.
    ok = connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    Q_ASSERT(ok);
    // Q_ASSERT expands to nothing in release builds, which would leave ok set but unread.
    Q_UNUSED(ok);
}

// Walks from the area to the sub-window, its display window, the display and the view. Any missing
// step gives null, as do a window that is not ready and a display whose view is no QWebView.
QWebView* LmHtmlFindText::getActiveWindowWebView() {
    if (!m_area)
        return nullptr;
    // The area's current window stays known while this dialog has the focus.
    QMdiSubWindow* const sub = m_area->currentSubWindow();
    if (!sub)
        return nullptr;
    auto* const window = qobject_cast<CDisplayWindow*>(sub->widget());
    if (!window || !window->isReady())
        return nullptr;
    CDisplay* const display = window->displayWidget();
    return display ? qobject_cast<QWebView*>(display->view()) : nullptr;
}

void LmHtmlFindText::findNext() {
    find(false);
}

void LmHtmlFindText::findPrevious() {
    find(true);
}

// Without an active web view or a search text it returns early and leaves the label as it was.
// Previous with the case box checked, for instance, searches with FindCaseSensitively and
// FindBackward together.
void LmHtmlFindText::find(bool backward) {
    QWebView* const view = getActiveWindowWebView();
    if (!view)
        return;
    // No wrap-around flag is set, so a search stops at the end of the page, or at the top when
    // backward, and reports a miss there.
    QWebPage::FindFlags flags;
    if (m_caseBox->isChecked())
        flags |= QWebPage::FindCaseSensitively;
    if (backward)
        flags |= QWebPage::FindBackward;
    const QString text = m_findTextComboBox->currentText();
    if (text.isEmpty())
        return;
    // An empty search clears the caret, so that the engine starts at the top.
    if (view->selectedText().isEmpty())
        view->findText(QString());
    // A hit becomes the new selection, from which the next call goes on. Hiding the label removes
    // the message of an earlier miss.
    if (view->findText(text, flags))
        m_resultLabel->hide();
    else
        showNotFound(view, text, backward);
}

// Tells a text that is absent from one that has no more matches in the search direction. If
// "Light" occurs once and is selected, Next fails but the page text still contains it, so the
// message says "below the selection". A case-sensitive search for "light" on that page gives "is
// not on the page".
void LmHtmlFindText::showNotFound(QWebView* view, const QString& text, bool backward) {
    // Must follow the same case rule as find, or the message could contradict the search.
    const Qt::CaseSensitivity cs = m_caseBox->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!view->page()->mainFrame()->toPlainText().contains(text, cs))
        m_resultLabel->setText(
            QCoreApplication::translate("findTextDialog", "\"%1\" is not on the page.").arg(text));
    else if (backward)
        m_resultLabel->setText(
            QCoreApplication::translate("findTextDialog", "No further match of \"%1\" above the selection.").arg(text));
    else
        m_resultLabel->setText(
            QCoreApplication::translate("findTextDialog", "No further match of \"%1\" below the selection.").arg(text));
    m_resultLabel->show();
}
