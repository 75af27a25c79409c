#ifndef LUMORA_LUMORA_H
#define LUMORA_LUMORA_H

#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/profile/cprofilemgr.h"

#include <QList>
#include <QMainWindow>
#include <QMutex>
#include <QString>
#include <QStringList>

class CBookmarkIndex;
class CMDIArea;
class CSwordModuleInfo;
class LmActionCollection;
class LmBookshelfDockWidget;
class LmModuleChooserBar;
class LmOpenWorkAction;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QSignalMapper;
class QToolBar;
namespace InfoDisplay {
class CInfoDisplay;
}
namespace Profile {
class CProfile;
class CProfileWindow;
}

/// The main window: the multi-document area with the text windows, the
/// bookshelf, bookmarks and information docks, the toolbars and the menus.
class Lumora : public QMainWindow {
    Q_OBJECT
public:
    explicit Lumora(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Lumora() override;

    /// The help text of the command line, one line each.
    static QStringList helpText();

    /// Fills the collection with the main window's named actions.
    static void insertKeyboardActions(LmActionCollection* actionCollection);
    static void retranslateUiActions(LmActionCollection* actionCollection);

    /// The toolbars the active text window fills.
    QToolBar* navToolBar() const { return m_navToolBar; }
    LmModuleChooserBar* worksToolBar() const { return m_worksToolBar; }
    QToolBar* toolsToolBar() const { return m_toolsToolBar; }
    QToolBar* formatToolBar() const { return m_formatToolBar; }

    /// Removes every action from the navigation, works, tools and format
    /// toolbars.
    void clearMdiToolBars();

    /// Writes every setting of the settings dialog once.
    void saveConfigSettings();
    /// Reloads every text window.
    void refreshDisplayWindows();
    /// Loads the application shortcuts again.
    void refreshLumoraAccel();
    /// Loads the start-up session.
    void restoreWorkspace();
    /// The main window's part of a session.
    void storeProfileSettings(Profile::CProfile* profile);
    void applyProfileSettings(Profile::CProfile* profile);
    /// Shows or hides the four text-window toolbars by the settings.
    void showOrHideToolBars();

    /// The functions behind the D-Bus interface.
    void syncAllBibles(const QString& key);
    void syncAllCommentaries(const QString& key);
    void syncAllLexicons(const QString& key);
    void syncAllVerseBasedModules(const QString& key);
    void openWindow(const QString& moduleName, const QString& key);
    void openDefaultBible(const QString& key);
    void closeAllModuleWindows();
    QString getCurrentReference();
    QStringList searchInModule(const QString& moduleName, const QString& searchText);
    QStringList searchInOpenModules(const QString& searchText);
    QStringList searchInDefaultBible(const QString& searchText);
    QStringList getModulesOfType(const QString& type);

public slots:
    /// Handles the program's own options: "--help" (also "-h", "/h", "/?")
    /// prints the help text and ends the process; the start-up session is
    /// restored unless "--ignore-session"; "--open-default-bible <ref>" opens
    /// the standard Bible. The crash flags suppress the last two.
    void processCommandline();

    /// Opens one read window on the works at the key; null when none was made.
    CDisplayWindow* createReadDisplayWindow(QList<CSwordModuleInfo*> modules, const QString& key);
    CDisplayWindow* createReadDisplayWindow(CSwordModuleInfo* module, const QString& key = QString());
    /// Opens an editing window of that kind on the work.
    CDisplayWindow* createWriteDisplayWindow(CSwordModuleInfo* module, const QString& key,
                                             CDisplayWindow::WriteWindowType type);
    CDisplayWindow* moduleEditPlain(CSwordModuleInfo* module);
    CDisplayWindow* moduleEditHtml(CSwordModuleInfo* module);

    void searchInModule(CSwordModuleInfo* module);
    void moduleAbout(CSwordModuleInfo* module);

    void quit();
    void slotSettingsOptions();
    void slotSettingsChanged();
    void slotSwordSetupDialog();

    void slotWindowMenuAboutToShow();
    void slotOpenWindowsMenuAboutToShow();
    void slotSetActiveSubWindow(QWidget* window);
    void slotUpdateWindowArrangementActions(QAction* clickedAction);
    void slotManualArrangementMode();
    void slotAutoTileVertical();
    void slotAutoTileHorizontal();
    void slotAutoTile();
    void slotAutoTabbed();
    void slotAutoCascade();
    void slotTile();
    void slotCascade();
    void slotTileVertical();
    void slotTileHorizontal();

    void slotToggleMainToolbar();
    void slotToggleTextWindowHeader();
    void slotToggleNavigatorToolbar();
    void slotToggleToolsToolbar();
    void slotToggleWorksToolbar();
    void slotToggleFormatToolbar();
    void slotToggleToolBarsInEachWindow();

    void slotSearchModules();
    void slotSearchDefaultBible();
    void openOnlineHelp_Handbook();
    void openOnlineHelp_Howto();
    void slotOpenAboutDialog();
    void toggleFullscreen();

    void saveToNewProfile();
    void refreshProfileMenus();
    void saveProfile(QAction* action);
    void saveProfile(Profile::CProfile* profile);
    void loadProfile(QAction* action);
    void loadProfile(Profile::CProfile* profile);
    void deleteProfile(QAction* action);

signals:
    void toggledTextWindowHeader(bool newState);
    void toggledTextWindowNavigator(bool newState);
    void toggledTextWindowToolButtons(bool newState);
    void toggledTextWindowModuleChooser(bool newState);
    void toggledTextWindowFormatToolbar(bool newState);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void slotShowDebugWindow(bool show);
    void slotDebugWindowClosing();
    void slotDebugTimeout();

private:
    /// Opens a read window; a stored window's settings (size, options) are
    /// applied before its first page is rendered, so that it is laid out once.
    CDisplayWindow* openReadWindow(const QList<CSwordModuleInfo*>& modules, const QString& key,
                                   Profile::CProfileWindow* record);
    void syncAllModulesByType(CSwordModuleInfo::ModuleType type, const QString& key);
    void initBackends();
    void initSwordConfigFile();
    void initView();
    void createMenuAndToolBar();
    void initToolbars();
    void initActions();
    void initMenubar();
    void initConnections();
    void retranslateUi();
    void readSettings();
    void saveSettings();
    void deleteDebugWindow();
    /// Without a stored geometry: a size that fits the screen, docks included.
    void fitToScreen();

    /// The session of a session menu entry, or null.
    Profile::CProfile* profileOfAction(QAction* action) const;

    bool m_windowWasMaximizedBeforeFullScreen;
    /// True while a session opens its windows, which are painted together.
    bool m_loadingSession = false;
    LmBookshelfDockWidget* m_bookshelfDock;
    QDockWidget* m_bookmarksDock;
    CBookmarkIndex* m_bookmarksPage;
    QDockWidget* m_magDock;
    InfoDisplay::CInfoDisplay* m_infoDisplay;
    QToolBar* m_mainToolBar;
    QToolBar* m_navToolBar;
    LmModuleChooserBar* m_worksToolBar;
    QToolBar* m_toolsToolBar;
    QToolBar* m_formatToolBar;

    QMenu* m_fileMenu;
    LmOpenWorkAction* m_openWorkAction;
    QAction* m_quitAction;
    QMenu* m_viewMenu;
    QAction* m_showMainToolbarAction;
    QAction* m_showBookshelfAction;
    QAction* m_showBookmarksAction;
    QAction* m_showMagAction;
    QMenu* m_toolbarsMenu;
    QAction* m_showTextAreaHeadersAction;
    QAction* m_showTextWindowNavigationAction;
    QAction* m_showTextWindowModuleChooserAction;
    QAction* m_showTextWindowToolButtonsAction;
    QAction* m_showFormatToolbarAction;
    QAction* m_toolbarsInEachWindow;
    QMenu* m_searchMenu;
    QAction* m_searchOpenWorksAction;
    QAction* m_searchStandardBibleAction;
    QMenu* m_windowMenu;
    QMenu* m_openWindowsMenu;
    QAction* m_windowCascadeAction;
    QAction* m_windowTileAction;
    QAction* m_windowTileHorizontalAction;
    QAction* m_windowTileVerticalAction;
    QAction* m_windowManualModeAction;
    QMenu* m_windowArrangementMenu;
    QAction* m_windowAutoCascadeAction;
    QAction* m_windowAutoTileAction;
    QAction* m_windowAutoTabbedViewAction;
    QAction* m_windowAutoTileVerticalAction;
    QAction* m_windowAutoTileHorizontalAction;
    QAction* m_windowCloseAction;
    QAction* m_windowCloseAllAction;
    QMenu* m_settingsMenu;
    QAction* m_setPreferencesAction;
    QAction* m_bookshelfManagerAction;
    QMenu* m_helpMenu;
    QAction* m_openHandbookAction;
    QAction* m_bibleStudyHowtoAction;
    QAction* m_aboutLumoraAction;

    LmActionCollection* m_actionCollection;

    QMenu* m_windowSaveProfileMenu;
    QAction* m_windowSaveToNewProfileAction;
    QMenu* m_windowLoadProfileMenu;
    QMenu* m_windowDeleteProfileMenu;
    QAction* m_windowFullscreenAction;
    QSignalMapper* m_windowMapper;
    CMDIArea* m_mdi;

    Profile::CProfileMgr m_profileMgr;

    QAction* m_debugWidgetAction;

    static QLabel* m_debugWindow;
    static QMutex m_debugWindowLock;
};

#endif
