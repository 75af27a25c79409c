#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CBIBLEREADWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CBIBLEREADWINDOW_H

#include "frontend/displaywindow/clexiconreadwindow.h"

#include <memory>

class CSwordVerseKey;

/// Shows one or more Bibles side by side, a chapter at a time, and pushes
/// its key to the windows that follow the active Bible.
class CBibleReadWindow : public CLexiconReadWindow {
    Q_OBJECT
public:
    CBibleReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent);
    ~CBibleReadWindow() override;

    /// The actions of Bible windows (shortcut group "bibleWindow").
    static void insertKeyboardActions(LmActionCollection* a);

    void storeProfileSettings(Profile::CProfileWindow* profileWindow) override;
    void applyProfileSettings(Profile::CProfileWindow* profileWindow) override;

    /// The window-specific session integer of these options.
    static int optionsToSettings(const CSwordBackend::FilterOptions& filter,
                                 const CSwordBackend::DisplayOptions& display);
    static void settingsToOptions(int settings, CSwordBackend::FilterOptions* filter,
                                  CSwordBackend::DisplayOptions* display);

public slots:
    void nextBook();
    void previousBook();
    void nextChapter();
    void previousChapter();
    void nextVerse();
    void previousVerse();
    void reload(CSwordBackend::SetupChangedReason reason) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void initActions() override;
    void initToolbars() override;
    void initConnections() override;
    void initView() override;
    void setupMainWindowToolBars() override;
    void setupPopupMenu() override;
    CSwordVerseKey* verseKey();

    struct {
        QAction* selectAll = nullptr;
        QAction* findText = nullptr;
        QAction* findStrongs = nullptr;
        QMenu* copyMenu = nullptr;
        struct {
            QAction* referenceOnly = nullptr;
            QAction* referenceTextOnly = nullptr;
            QAction* referenceAndText = nullptr;
            QAction* chapter = nullptr;
            QAction* selectedText = nullptr;
        } copy;
        QMenu* saveMenu = nullptr;
        struct {
            QAction* referenceAndText = nullptr;
            QAction* chapterAsPlain = nullptr;
            QAction* chapterAsHTML = nullptr;
        } save;
        QMenu* printMenu = nullptr;
        struct {
            QAction* reference = nullptr;
            QAction* chapter = nullptr;
        } print;
    } m_bibleActions;

protected slots:
    void updatePopupMenu() override;
    void copyDisplayedText() override;
    void saveChapterHTML();
    void saveChapterPlain();
    void lookupSwordKey(CSwordKey* newKey) override;
    void syncWindows();
    /// "Entry with text" of a Bible window: the page as the user sees it.
    void copyPageText();

private:
    /// A copy of the key bounded by the first and last verse of its chapter.
    std::unique_ptr<CSwordVerseKey> chapterRange();
    /// True when this window is the one the user works in.
    bool isActiveBibleWindow();
};

#endif
