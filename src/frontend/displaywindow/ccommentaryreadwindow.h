#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CCOMMENTARYREADWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CCOMMENTARYREADWINDOW_H

#include "frontend/displaywindow/clexiconreadwindow.h"

class CSwordVerseKey;

/// Shows the comments of one or more commentaries on one verse; follows the
/// active Bible window while its synchronise action is checked.
class CCommentaryReadWindow : public CLexiconReadWindow {
    Q_OBJECT
public:
    CCommentaryReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent);

    /// The actions of commentary windows (shortcut group "commentaryWindow").
    static void insertKeyboardActions(LmActionCollection* a);

    void storeProfileSettings(Profile::CProfileWindow* profileWindow) override;
    void applyProfileSettings(Profile::CProfileWindow* profileWindow) override;
    bool syncAllowed() const override;

public slots:
    void nextBook();
    void previousBook();
    void nextChapter();
    void previousChapter();
    void nextVerse();
    void previousVerse();
    void reload(CSwordBackend::SetupChangedReason reason) override;

protected:
    void initActions() override;
    void initToolbars() override;
    void setupMainWindowToolBars() override;
    void setupPopupMenu() override;

private:
    QAction* m_syncAction;
};

#endif
