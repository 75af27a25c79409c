#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CLEXICONREADWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CLEXICONREADWINDOW_H

#include "frontend/displaywindow/creadwindow.h"

class CKeyChooser;
class CSwordLDKey;
class LmActionCollection;
class LmToolBarPopupAction;
class QAction;
class QMenu;
class QToolBar;

/// Shows one entry of one or more lexicons; the base of the Bible,
/// commentary and book windows.
class CLexiconReadWindow : public CReadWindow {
    Q_OBJECT
public:
    CLexiconReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent);
    ~CLexiconReadWindow() override;

    /// The actions of lexicon windows (shortcut group "lexiconWindow").
    static void insertKeyboardActions(LmActionCollection* a);

public slots:
    void reload(CSwordBackend::SetupChangedReason reason) override;

protected:
    void initActions() override;
    void initToolbars() override;
    void initConnections() override;
    void initView() override;
    void setupMainWindowToolBars() override;
    void setupPopupMenu() override;

    /// A second key chooser on the window's works, key and history, made in
    /// the bar, that renders what it chooses and follows the window's key.
    CKeyChooser* addMainWindowKeyChooser(QToolBar* bar);

    /// The window's key as a lexicon key, null in the derived windows.
    CSwordLDKey* ldKey();

    struct ActionsStruct {
        LmToolBarPopupAction* backInHistory = nullptr;
        LmToolBarPopupAction* forwardInHistory = nullptr;
        QAction* selectAll = nullptr;
        QAction* findText = nullptr;
        QAction* findStrongs = nullptr;
        QMenu* copyMenu = nullptr;
        struct {
            QAction* reference = nullptr;
            QAction* entry = nullptr;
            QAction* selectedText = nullptr;
        } copy;
        QMenu* saveMenu = nullptr;
        struct {
            QAction* entryAsPlain = nullptr;
            QAction* entryAsHTML = nullptr;
        } save;
        QMenu* printMenu = nullptr;
        struct {
            QAction* reference = nullptr;
            QAction* entry = nullptr;
        } print;
    } m_actions;

protected slots:
    void previousEntry();
    void nextEntry();
    void saveAsHTML();
    void saveAsPlain();
    void saveRawHTML();
    void slotFillBackHistory();
    void slotFillForwardHistory();
    void slotUpdateHistoryButtons(bool backEnabled, bool fwEnabled);
    void updatePopupMenu() override;

protected:
    /// The debug-only entry "Raw HTML" of a "Save..." submenu.
    void addRawHtmlEntry(QMenu* saveMenu);
};

#endif
