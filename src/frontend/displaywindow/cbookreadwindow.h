#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CBOOKREADWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CBOOKREADWINDOW_H

#include "frontend/displaywindow/clexiconreadwindow.h"

class CBookTreeChooser;

/// Shows general books, with a tree of the book's sections beside the text
/// that the user shows and hides.
class CBookReadWindow : public CLexiconReadWindow {
    Q_OBJECT
public:
    CBookReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent);

    /// The actions of book windows (shortcut group "bookWindow").
    static void insertKeyboardActions(LmActionCollection* a);

    void storeProfileSettings(Profile::CProfileWindow* profileWindow) override;
    void applyProfileSettings(Profile::CProfileWindow* profileWindow) override;

public slots:
    void reload(CSwordBackend::SetupChangedReason reason) override;

protected:
    void initActions() override;
    void initToolbars() override;
    void initConnections() override;
    void initView() override;
    void setupMainWindowToolBars() override;
    void setupPopupMenu() override;

protected slots:
    void modulesChanged() override;

private slots:
    void treeToggled();

private:
    QAction* m_treeAction;
    CBookTreeChooser* m_treeChooser;
};

#endif
