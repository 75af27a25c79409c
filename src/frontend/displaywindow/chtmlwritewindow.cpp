/*
 * Builds a rich-text editor window on top of the plain editor window, adding a formatting toolbar
 * and storing the text as HTML. initView() has to run before initToolbars(), because it makes the
 * display and the toolbar that the latter joins. The display fills the formatting controls in two
 * places, the window's own toolbar and the main window's.
 */
#include "frontend/displaywindow/chtmlwritewindow.h"

#include "frontend/display/chtmlwritedisplay.h"
#include "lumora.h"
#include "util/tool.h"

#include <QToolBar>

CHTMLWriteWindow::CHTMLWriteWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : CPlainWriteWindow(modules, parent) {}

void CHTMLWriteWindow::initView() {
    CWriteDisplay* const display = CDisplay::createWriteInstance(this, CDisplay::HtmlWriteDisplay);
    Q_ASSERT(display);
    // Has to be set before the next line, which asks displayWidget() for the view.
    setDisplayWidget(display);
    setCentralWidget(displayWidget()->view());
    if (!modules().isEmpty())
        setWindowIcon(util::tool::getIconForModule(modules().first()));
    setMainToolBar(new QToolBar(this));
    setButtonsToolBar(new QToolBar(this));
    setFormatToolBar(new QToolBar(this));
    addToolBar(mainToolBar());
    addToolBar(buttonsToolBar());
    // The formatting controls take a row of their own.
    addToolBarBreak();
    addToolBar(formatToolBar());
}

void CHTMLWriteWindow::initActions() {
    insertKeyboardActions(actionCollection());
    CPlainWriteWindow::initActions();
}

void CHTMLWriteWindow::initToolbars() {
    CPlainWriteWindow::initToolbars();
    writeDisplay()->setupToolbar(formatToolBar(), actionCollection());
}

void CHTMLWriteWindow::setupMainWindowToolBars() {
    CPlainWriteWindow::setupMainWindowToolBars();
    if (Lumora* const main = lmMainWindow())
        writeDisplay()->setupToolbar(main->formatToolBar(), actionCollection());
}

// If the display is not the HTML one, the assertion stops a debug build, while a release build
// passes an empty body to store().
bool CHTMLWriteWindow::saveCurrentText(const QString& keyText) {
    auto* const display = dynamic_cast<CHTMLWriteDisplay*>(writeDisplay());
    Q_ASSERT(display);
    return store(keyText, display ? display->bodyHtml() : QString(),
                 QStringLiteral("<qt><b>%1</b><br />%2</qt>"));
}
