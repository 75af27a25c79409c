#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CHTMLWRITEWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CHTMLWRITEWINDOW_H

#include "frontend/displaywindow/cplainwritewindow.h"

/// The rich-text editing window of a personal commentary: the plain window
/// with a formatting toolbar, storing the body of the editor's HTML.
class CHTMLWriteWindow : public CPlainWriteWindow {
    Q_OBJECT
public:
    CHTMLWriteWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent);

    /// Adds nothing: the window has the plain window's actions.
    static void insertKeyboardActions(LmActionCollection*) {}

    WriteWindowType writeWindowType() const override { return WriteWindowHtml; }

protected:
    void initToolbars() override;
    void initActions() override;
    void initView() override;
    void setupMainWindowToolBars() override;
    using CPlainWriteWindow::saveCurrentText;
    bool saveCurrentText(const QString& key) override;
};

#endif
