// The main window's named actions, menus, toolbar contents and connections.
#include "lumora.h"

#include "backend/config/clmconfig.h"
#include "frontend/cmdiarea.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmopenworkaction.h"
#include "frontend/mainindex/bookmarks/cbookmarkindex.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalMapper>
#include <QToolBar>
#include <QToolButton>

namespace {

// One row of the action table. The name is the key under which other methods find the action
// again, so renaming a row means changing those lookups too. A null text or tool tip, an empty
// icon or an empty shortcut means that this property is not set from the table.
struct ActionRow {
    const char* name;
    const char* text;
    const char* toolTip;
    QString icon;
    QKeySequence shortcut;
};

} // namespace

// Fills the collection with one action per row, without connecting any of them; initActions does
// that for the main window. Because the collection is a parameter, the same named actions can be
// put into another collection as well.
void Lumora::insertKeyboardActions(LmActionCollection* const a) {
    namespace mm = CResMgr::mainMenu;
    namespace win = CResMgr::mainMenu::window;
    namespace arr = CResMgr::mainMenu::window::arrangementMode;
    // QT_TR_NOOP only marks a string for the translation tools and leaves it in English. The
    // translation happens in the loop below, when tr() is called with the stored pointer. The ten
    // rows with a null text get theirs from retranslateUiActions.
    const ActionRow rows[] = {
        {"quit", QT_TR_NOOP("&Quit"), QT_TR_NOOP("Quit Lumora"), QStringLiteral("exit.svg"),
         QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"toggleFullscreen", QT_TR_NOOP("&Fullscreen mode"),
         QT_TR_NOOP("Toggle fullscreen mode of the main window"), win::showFullscreen::icon,
         win::showFullscreen::accel},
        {"showToolbar", nullptr, nullptr, QString(), QKeySequence(Qt::Key_F6)},
        {"searchOpenWorks", QT_TR_NOOP("Search in &open works..."),
         QT_TR_NOOP("Search in all works that are currently open"), mm::mainIndex::search::icon,
         mm::mainIndex::search::accel},
        {"searchStdBible", QT_TR_NOOP("Search in standard &Bible..."),
         QT_TR_NOOP("Search in the standard Bible"), mm::mainIndex::searchdefaultbible::icon,
         mm::mainIndex::searchdefaultbible::accel},
        {"saveNewSession", QT_TR_NOOP("Save as &new session..."),
         QT_TR_NOOP("Create and save a new session"), win::saveToNewProfile::icon,
         win::saveToNewProfile::accel},
        {"manualArrangement", QT_TR_NOOP("&Manual mode"),
         QT_TR_NOOP("Manually arrange the open windows"), arr::manual::icon, arr::manual::accel},
        {"autoVertical", QT_TR_NOOP("Auto-tile &vertically"),
         QT_TR_NOOP("Automatically tile the open windows vertically (arrange side by side)"),
         arr::autoTileVertical::icon, arr::autoTileVertical::accel},
        {"autoHorizontal", QT_TR_NOOP("Auto-tile &horizontally"),
         QT_TR_NOOP("Automatically tile the open windows horizontally (arrange on top of each other)"),
         arr::autoTileHorizontal::icon, arr::autoTileHorizontal::accel},
        {"autoTile", QT_TR_NOOP("Auto-&tile"), QT_TR_NOOP("Automatically tile the open windows"),
         arr::autoTile::icon, arr::autoTile::accel},
        {"autoTabbed", QT_TR_NOOP("Ta&bbed"), QT_TR_NOOP("Automatically tab the open windows"),
         arr::autoTabbed::icon, arr::autoTabbed::accel},
        {"autoCascade", QT_TR_NOOP("Auto-&cascade"),
         QT_TR_NOOP("Automatically cascade the open windows"), arr::autoCascade::icon,
         arr::autoCascade::accel},
        {"cascade", QT_TR_NOOP("&Cascade"), QT_TR_NOOP("Cascade the open windows"),
         win::cascade::icon, win::cascade::accel},
        {"tile", QT_TR_NOOP("&Tile"), QT_TR_NOOP("Tile the open windows"), win::tile::icon,
         win::tile::accel},
        {"tileVertically", QT_TR_NOOP("Tile &vertically"),
         QT_TR_NOOP("Vertically tile (arrange side by side) the open windows"),
         win::tileVertical::icon, win::tileVertical::accel},
        {"tileHorizontally", QT_TR_NOOP("Tile &horizontally"),
         QT_TR_NOOP("Horizontally tile (arrange on top of each other) the open windows"),
         win::tileHorizontal::icon, win::tileHorizontal::accel},
        {"closeWindow", QT_TR_NOOP("Close &window"), QT_TR_NOOP("Close the current open window"),
         win::close::icon, win::close::accel},
        {"closeAllWindows", QT_TR_NOOP("Cl&ose all windows"),
         QT_TR_NOOP("Close all open windows inside Lumora"), win::closeAll::icon,
         win::closeAll::accel},
        {"setPreferences", QT_TR_NOOP("&Configure Lumora..."), QT_TR_NOOP("Set Lumora's preferences"),
         QStringLiteral("configure.svg"), QKeySequence()},
        {"bookshelfManager", QT_TR_NOOP("Bookshelf &Manager..."),
         QT_TR_NOOP("Configure your bookshelf and install/update/remove/index works"),
         mm::settings::swordSetupDialog::icon, mm::settings::swordSetupDialog::accel},
        {"openHandbook", QT_TR_NOOP("&Handbook"), QT_TR_NOOP("Open Lumora's handbook"),
         mm::help::handbook::icon, mm::help::handbook::accel},
        {"bibleStudyHowto", QT_TR_NOOP("&Bible Study Howto"),
         QT_TR_NOOP("Open the Bible study HowTo included with Lumora.<br/>This HowTo is an "
                    "introduction on how to study the Bible in an efficient way."),
         mm::help::bibleStudyHowTo::icon, mm::help::bibleStudyHowTo::accel},
        {"aboutLumora", QT_TR_NOOP("&About Lumora"), QT_TR_NOOP("Information about the Lumora program"),
         QString(), QKeySequence()},
        {"showToolbarsInTextWindows", nullptr, nullptr, QString(), QKeySequence()},
        {"showNavigation", nullptr, nullptr, QString(), QKeySequence()},
        {"showWorks", nullptr, nullptr, QString(), QKeySequence()},
        {"showTools", nullptr, nullptr, QString(), QKeySequence()},
        {"showFormat", nullptr, nullptr, QString(), QKeySequence()},
        {"showParallelTextHeaders", nullptr, nullptr, QString(), QKeySequence()},
        {"showBookshelf", nullptr, nullptr, QString(), QKeySequence()},
        {"showBookmarks", nullptr, nullptr, QString(), QKeySequence()},
        {"showMag", nullptr, nullptr, QString(), QKeySequence()},
    };
    for (const ActionRow& row : rows) {
        // The collection is the parent, so the actions are deleted together with it.
        QAction* const action = new QAction(a);
        if (row.text != nullptr)
            action->setText(tr(row.text));
        if (!row.icon.isEmpty())
            action->setIcon(util::directory::getIcon(row.icon));
        // An empty key sequence leaves the action without a shortcut. Keys must be unique among
        // the actions active in one window: Qt treats a key shared by two enabled actions as
        // ambiguous and triggers neither.
        action->setShortcut(row.shortcut);
        if (row.toolTip != nullptr)
            action->setToolTip(tr(row.toolTip));
        // The object name repeats the key in the collection. initActions keeps the same pairing
        // for the toggle actions of the docks.
        action->setObjectName(QString::fromLatin1(row.name));
        a->addAction(QString::fromLatin1(row.name), action);
    }
    // Must follow the loop, since it looks up ten of the actions by name and uses the results
    // without a null test.
    retranslateUiActions(a);
}

// Sets the texts that the table leaves null. It needs all ten names in the collection, so a name
// removed from the table must be removed here too. It can be called repeatedly, as it only
// overwrites texts.
void Lumora::retranslateUiActions(LmActionCollection* const a) {
    a->action(QStringLiteral("showToolbarsInTextWindows"))->setText(tr("Show toolbars in text windows"));
    a->action(QStringLiteral("showToolbar"))->setText(tr("Show main"));
    a->action(QStringLiteral("showNavigation"))->setText(tr("Show navigation"));
    a->action(QStringLiteral("showWorks"))->setText(tr("Show works"));
    a->action(QStringLiteral("showTools"))->setText(tr("Show tools"));
    a->action(QStringLiteral("showFormat"))->setText(tr("Show format"));
    a->action(QStringLiteral("showBookshelf"))->setText(tr("Show bookshelf"));
    a->action(QStringLiteral("showBookmarks"))->setText(tr("Show bookmarks"));
    a->action(QStringLiteral("showMag"))->setText(tr("Show mag"));
    a->action(QStringLiteral("showParallelTextHeaders"))->setText(tr("Show parallel text headers"));
}

// Creates the collection, then fetches each action by name, stores it in a member and connects it.
// The docks and the MDI area must exist beforehand, as their actions and slots are used here.
// initMenubar and initToolbars read the members, so they have to run afterwards.
void Lumora::initActions() {
    m_actionCollection = new LmActionCollection(this);
    insertKeyboardActions(m_actionCollection);
    LmActionCollection* const ac = m_actionCollection;

    m_windowMapper = new QSignalMapper(this);
    // Only the mapper's output is connected here. A sender counts once it has been mapped to a
    // widget, and that widget is what slotSetActiveSubWindow receives.
    connect(m_windowMapper, &QSignalMapper::mappedWidget, this, &Lumora::slotSetActiveSubWindow);

    m_openWorkAction = new LmOpenWorkAction(this);
    // qOverload picks the signal that carries the chosen work instead of the plain triggered(bool)
    // of QAction. The lambda then opens the work without a key.
    connect(m_openWorkAction, qOverload<CSwordModuleInfo*>(&LmOpenWorkAction::triggered), this,
            [this](CSwordModuleInfo* module) { createReadDisplayWindow(module); });

    m_quitAction = ac->action(QStringLiteral("quit"));
    connect(m_quitAction, &QAction::triggered, this, &Lumora::quit);

    m_windowFullscreenAction = ac->action(QStringLiteral("toggleFullscreen"));
    m_windowFullscreenAction->setCheckable(true);
    connect(m_windowFullscreenAction, &QAction::triggered, this, &Lumora::toggleFullscreen);

    m_showMainToolbarAction = ac->action(QStringLiteral("showToolbar"));
    m_showMainToolbarAction->setCheckable(true);
    // Ticked before the connection is made. The slot hangs on triggered, so later calls of
    // setChecked() do not run it either; only activating the action does.
    m_showMainToolbarAction->setChecked(true);
    connect(m_showMainToolbarAction, &QAction::triggered, this, &Lumora::slotToggleMainToolbar);

    // The docks' own toggle actions stand in the collection.
    m_showBookshelfAction = m_bookshelfDock->toggleViewAction();
    // These actions belong to the docks, and Qt keeps their check mark in step with whether the
    // dock is shown. That is why they need no connection to a slot here, unlike the other toggles.
    m_showBookshelfAction->setObjectName(QStringLiteral("showBookshelf"));
    ac->addAction(QStringLiteral("showBookshelf"), m_showBookshelfAction);
    m_showBookmarksAction = m_bookmarksDock->toggleViewAction();
    m_showBookmarksAction->setObjectName(QStringLiteral("showBookmarks"));
    ac->addAction(QStringLiteral("showBookmarks"), m_showBookmarksAction);
    m_showMagAction = m_magDock->toggleViewAction();
    m_showMagAction->setObjectName(QStringLiteral("showMag"));
    ac->addAction(QStringLiteral("showMag"), m_showMagAction);

    // Describes a check mark backed by a stored setting. The member field holds the address of a
    // member pointer, so the loop can fill in the right member for each row.
    struct Toggle {
        const char* name;
        CLMConfig::bools setting;
        QAction** member;
        void (Lumora::*slot)();
    };
    const Toggle toggles[] = {
        {"showParallelTextHeaders", CLMConfig::showTextWindowHeaders, &m_showTextAreaHeadersAction,
         &Lumora::slotToggleTextWindowHeader},
        {"showNavigation", CLMConfig::showTextWindowNavigator, &m_showTextWindowNavigationAction,
         &Lumora::slotToggleNavigatorToolbar},
        {"showWorks", CLMConfig::showTextWindowModuleSelectorButtons,
         &m_showTextWindowModuleChooserAction, &Lumora::slotToggleWorksToolbar},
        {"showTools", CLMConfig::showTextWindowToolButtons, &m_showTextWindowToolButtonsAction,
         &Lumora::slotToggleToolsToolbar},
        {"showFormat", CLMConfig::showFormatToolbarButtons, &m_showFormatToolbarAction,
         &Lumora::slotToggleFormatToolbar},
        {"showToolbarsInTextWindows", CLMConfig::showToolbarsInEachWindow, &m_toolbarsInEachWindow,
         &Lumora::slotToggleToolBarsInEachWindow},
    };
    for (const Toggle& t : toggles) {
        QAction* const action = ac->action(QString::fromLatin1(t.name));
        *t.member = action;
        action->setCheckable(true);
        // The stored value is applied before the connection is made. In the other order, restoring
        // a setting that is on would emit toggled and run the slot during startup.
        action->setChecked(CLMConfig::get(t.setting));
        // toggled fires for clicks and for setChecked() alike, so these slots also follow changes
        // made by code. The connect() call stands outside the assertion because Q_ASSERT does not
        // evaluate its argument in release builds.
        const bool ok = static_cast<bool>(connect(action, &QAction::toggled, this, t.slot));
        Q_ASSERT(ok);
        // Keeps release builds, where the assertion vanishes, from warning about an unused
        // variable.
        Q_UNUSED(ok);
    }

    // Describes an action that runs a slot when activated and has no stored setting behind it.
    // Adding a command takes a row in insertKeyboardActions with the same name and a row here.
    struct Command {
        const char* name;
        QAction** member;
        void (Lumora::*slot)();
        // True for the six arrangement modes, which show a check mark; the one-time commands, such
        // as cascade and tile, have none.
        bool checkable;
    };
    const Command commands[] = {
        {"searchOpenWorks", &m_searchOpenWorksAction, &Lumora::slotSearchModules, false},
        {"searchStdBible", &m_searchStandardBibleAction, &Lumora::slotSearchDefaultBible, false},
        {"cascade", &m_windowCascadeAction, &Lumora::slotCascade, false},
        {"tile", &m_windowTileAction, &Lumora::slotTile, false},
        {"tileVertically", &m_windowTileVerticalAction, &Lumora::slotTileVertical, false},
        {"tileHorizontally", &m_windowTileHorizontalAction, &Lumora::slotTileHorizontal, false},
        {"manualArrangement", &m_windowManualModeAction, &Lumora::slotManualArrangementMode, true},
        {"autoTabbed", &m_windowAutoTabbedViewAction, &Lumora::slotAutoTabbed, true},
        {"autoVertical", &m_windowAutoTileVerticalAction, &Lumora::slotAutoTileVertical, true},
        {"autoHorizontal", &m_windowAutoTileHorizontalAction, &Lumora::slotAutoTileHorizontal, true},
        {"autoTile", &m_windowAutoTileAction, &Lumora::slotAutoTile, true},
        {"autoCascade", &m_windowAutoCascadeAction, &Lumora::slotAutoCascade, true},
        {"saveNewSession", &m_windowSaveToNewProfileAction, &Lumora::saveToNewProfile, false},
        {"setPreferences", &m_setPreferencesAction, &Lumora::slotSettingsOptions, false},
        {"bookshelfManager", &m_bookshelfManagerAction, &Lumora::slotSwordSetupDialog, false},
        {"openHandbook", &m_openHandbookAction, &Lumora::openOnlineHelp_Handbook, false},
        {"bibleStudyHowto", &m_bibleStudyHowtoAction, &Lumora::openOnlineHelp_Howto, false},
        {"aboutLumora", &m_aboutLumoraAction, &Lumora::slotOpenAboutDialog, false},
    };
    for (const Command& c : commands) {
        QAction* const action = ac->action(QString::fromLatin1(c.name));
        *c.member = action;
        if (c.checkable)
            action->setCheckable(true);
        // Uses triggered, not toggled: code can tick an arrangement mode with setChecked() to show
        // the current state without running its slot.
        connect(action, &QAction::triggered, this, c.slot);
    }

    m_windowCloseAction = ac->action(QStringLiteral("closeWindow"));
    // Closing goes straight to the MDI area and needs no slot of the main window.
    connect(m_windowCloseAction, &QAction::triggered, m_mdi, &QMdiArea::closeActiveSubWindow);
    m_windowCloseAllAction = ac->action(QStringLiteral("closeAllWindows"));
    connect(m_windowCloseAllAction, &QAction::triggered, m_mdi, &QMdiArea::closeAllSubWindows);

    // Made by hand and not put in the collection, so it can't be found by name. Its text comes
    // from retranslateUi.
    m_debugWidgetAction = new QAction(this);
    m_debugWidgetAction->setCheckable(true);
    // triggered passes the new check state, which becomes the show argument: ticking opens the
    // window, unticking deletes it.
    connect(m_debugWidgetAction, &QAction::triggered, this, &Lumora::slotShowDebugWindow);

    // insertKeyboardActions already did this once, but before the docks' toggle actions were
    // added. Those carry the dock titles until their texts are set here.
    retranslateUiActions(m_actionCollection);
}

// Builds the menus from the members that initActions has set, so it must run after it. The menus
// have no titles yet; retranslateUi supplies them. The order of the calls is the order of the
// entries on screen.
void Lumora::initMenubar() {
    m_fileMenu = new QMenu(this);
    m_fileMenu->addAction(m_openWorkAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_quitAction);
    menuBar()->addMenu(m_fileMenu);

    m_viewMenu = new QMenu(this);
    m_viewMenu->addAction(m_windowFullscreenAction);
    m_viewMenu->addAction(m_showBookshelfAction);
    m_viewMenu->addAction(m_showBookmarksAction);
    m_viewMenu->addAction(m_showMagAction);
    m_viewMenu->addAction(m_showTextAreaHeadersAction);
    m_viewMenu->addSeparator();
    // A submenu of the view menu. Its entries are the same action objects that initActions
    // connected, so check marks and shortcuts need no syncing.
    m_toolbarsMenu = new QMenu(this);
    m_toolbarsMenu->addAction(m_showMainToolbarAction);
    m_toolbarsMenu->addAction(m_showTextWindowNavigationAction);
    m_toolbarsMenu->addAction(m_showTextWindowModuleChooserAction);
    m_toolbarsMenu->addAction(m_showTextWindowToolButtonsAction);
    m_toolbarsMenu->addAction(m_showFormatToolbarAction);
    m_toolbarsMenu->addSeparator();
    m_toolbarsMenu->addAction(m_toolbarsInEachWindow);
    m_viewMenu->addMenu(m_toolbarsMenu);
    menuBar()->addMenu(m_viewMenu);

    m_searchMenu = new QMenu(this);
    m_searchMenu->addAction(m_searchOpenWorksAction);
    m_searchMenu->addAction(m_searchStandardBibleAction);
    menuBar()->addMenu(m_searchMenu);

    m_windowMenu = new QMenu(this);
    m_openWindowsMenu = new QMenu(this);
    // aboutToShow is emitted just before the menu appears, so the slot gets its chance to run on
    // each opening.
    connect(m_openWindowsMenu, &QMenu::aboutToShow, this, &Lumora::slotOpenWindowsMenuAboutToShow);
    m_windowMenu->addMenu(m_openWindowsMenu);
    m_windowMenu->addAction(m_windowCloseAction);
    m_windowMenu->addAction(m_windowCloseAllAction);
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(m_windowCascadeAction);
    m_windowMenu->addAction(m_windowTileAction);
    m_windowMenu->addAction(m_windowTileVerticalAction);
    m_windowMenu->addAction(m_windowTileHorizontalAction);
    m_windowArrangementMenu = new QMenu(this);
    m_windowArrangementMenu->addAction(m_windowManualModeAction);
    m_windowArrangementMenu->addAction(m_windowAutoTabbedViewAction);
    m_windowArrangementMenu->addAction(m_windowAutoTileVerticalAction);
    m_windowArrangementMenu->addAction(m_windowAutoTileHorizontalAction);
    m_windowArrangementMenu->addAction(m_windowAutoTileAction);
    m_windowArrangementMenu->addAction(m_windowAutoCascadeAction);
    m_windowMenu->addMenu(m_windowArrangementMenu);
    m_windowMenu->addSeparator();
    m_windowSaveProfileMenu = new QMenu(this);
    m_windowMenu->addMenu(m_windowSaveProfileMenu);
    m_windowMenu->addAction(m_windowSaveToNewProfileAction);
    m_windowLoadProfileMenu = new QMenu(this);
    m_windowMenu->addMenu(m_windowLoadProfileMenu);
    m_windowDeleteProfileMenu = new QMenu(this);
    m_windowMenu->addMenu(m_windowDeleteProfileMenu);
    // The menu's own triggered signal reports whichever entry was chosen. One connection per menu
    // therefore serves entries added later, and the slot tells the sessions apart by the action it
    // receives. qOverload is needed because loadProfile and saveProfile each have more than one
    // form.
    connect(m_windowLoadProfileMenu, &QMenu::triggered, this,
            qOverload<QAction*>(&Lumora::loadProfile));
    connect(m_windowSaveProfileMenu, &QMenu::triggered, this,
            qOverload<QAction*>(&Lumora::saveProfile));
    connect(m_windowDeleteProfileMenu, &QMenu::triggered, this, &Lumora::deleteProfile);
    // Called only after the three session menus have been created and connected.
    refreshProfileMenus();
    connect(m_windowMenu, &QMenu::aboutToShow, this, &Lumora::slotWindowMenuAboutToShow);
    menuBar()->addMenu(m_windowMenu);

    m_settingsMenu = new QMenu(this);
    m_settingsMenu->addAction(m_setPreferencesAction);
    m_settingsMenu->addSeparator();
    m_settingsMenu->addAction(m_bookshelfManagerAction);
    menuBar()->addMenu(m_settingsMenu);

    m_helpMenu = new QMenu(this);
    m_helpMenu->addAction(m_openHandbookAction);
    m_helpMenu->addAction(m_bibleStudyHowtoAction);
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(m_aboutLumoraAction);
    m_helpMenu->addSeparator();
    // This action is checkable, so the entry shows whether the debug window is open;
    // slotDebugWindowClosing clears the mark when the user closes that window.
    m_helpMenu->addAction(m_debugWidgetAction);
    menuBar()->addMenu(m_helpMenu);
}

// Fills only the main toolbar, which must already exist, and reuses actions from initActions. An
// action is therefore the same object in menu and toolbar, and disabling it affects both.
void Lumora::initToolbars() {
    QToolButton* const openWorkButton = new QToolButton(this);
    openWorkButton->setDefaultAction(m_openWorkAction);
    // With InstantPopup a click opens the menu of the action at once and does not trigger the
    // action itself. A work is then opened through the signal that carries the chosen work.
    openWorkButton->setPopupMode(QToolButton::InstantPopup);
    m_mainToolBar->addWidget(openWorkButton);
    m_mainToolBar->addSeparator();
    m_mainToolBar->addAction(m_windowFullscreenAction);
    m_mainToolBar->addSeparator();
    m_mainToolBar->addAction(m_searchOpenWorksAction);
    m_mainToolBar->addSeparator();
    m_mainToolBar->addAction(m_openHandbookAction);
}

// Connects the bookmark page and the bookshelf dock to the main window. Both must exist by then,
// as connect() is given their pointers.
void Lumora::initConnections() {
    // A bookmark brings a list of works and a key, so the overload taking both is chosen and the
    // window opens at that key.
    connect(m_bookmarksPage, &CBookmarkIndex::createReadDisplayWindow, this,
            qOverload<QList<CSwordModuleInfo*>, const QString&>(&Lumora::createReadDisplayWindow));
    // The bookshelf sends a work without a key, the same case as the open-work action, so it is
    // handled by the same kind of lambda.
    connect(m_bookshelfDock, &LmBookshelfDockWidget::moduleOpenTriggered, this,
            [this](CSwordModuleInfo* module) { createReadDisplayWindow(module); });
    // Selects the form that takes a work. The other searchInModule takes two strings and returns a
    // list of hits to the bus caller.
    connect(m_bookshelfDock, &LmBookshelfDockWidget::moduleSearchTriggered, this,
            qOverload<CSwordModuleInfo*>(&Lumora::searchInModule));
    connect(m_bookshelfDock, &LmBookshelfDockWidget::moduleEditPlainTriggered, this,
            &Lumora::moduleEditPlain);
    connect(m_bookshelfDock, &LmBookshelfDockWidget::moduleEditHtmlTriggered, this,
            &Lumora::moduleEditHtml);
    connect(m_bookshelfDock, &LmBookshelfDockWidget::moduleAboutTriggered, this,
            &Lumora::moduleAbout);
}

// Sets all titles that depend on the language. It uses the docks, toolbars, menus and actions
// without null tests, so it can run only after initActions and initMenubar. Calling it again just
// replaces the texts.
void Lumora::retranslateUi() {
    // Qt copies a dock's title to its toggle action, so at this point the menu entry reads
    // "Bookmarks" too. The call at the end of this method turns it back into "Show bookmarks".
    m_bookmarksDock->setWindowTitle(tr("Bookmarks"));
    m_magDock->setWindowTitle(tr("Mag"));
    m_mainToolBar->setWindowTitle(tr("Main toolbar"));
    m_navToolBar->setWindowTitle(tr("Navigation toolbar"));
    m_worksToolBar->setWindowTitle(tr("Works toolbar"));
    m_toolsToolBar->setWindowTitle(tr("Tools toolbar"));
    m_formatToolBar->setWindowTitle(tr("Format toolbar"));

    // The letter after each "&" is the access key and should be unique within one menu level. The
    // bar uses F, V, S, W, T and H; the settings menu takes T because S belongs to the search
    // menu.
    m_fileMenu->setTitle(tr("&File"));
    m_viewMenu->setTitle(tr("&View"));
    m_toolbarsMenu->setTitle(tr("Toolbars"));
    m_searchMenu->setTitle(tr("&Search"));
    m_windowMenu->setTitle(tr("&Window"));
    // The submenu titles share their access keys with the actions of the window menu. P, A, S, L
    // and D are used here, while the actions use W, O, C, T, V, H and N.
    m_openWindowsMenu->setTitle(tr("O&pen windows"));
    m_windowArrangementMenu->setTitle(tr("&Arrangement mode"));
    m_windowSaveProfileMenu->setTitle(tr("&Save session"));
    m_windowLoadProfileMenu->setTitle(tr("&Load session"));
    m_windowDeleteProfileMenu->setTitle(tr("&Delete session"));
    m_settingsMenu->setTitle(tr("Se&ttings"));
    m_helpMenu->setTitle(tr("&Help"));

    m_debugWidgetAction->setText(tr("Show \"Whats this widget\" dialog"));

    // Has to stay behind the dock titles set above, since setting those overwrites the texts of
    // the docks' toggle actions.
    retranslateUiActions(m_actionCollection);
}
