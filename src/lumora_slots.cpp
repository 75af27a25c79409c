// The main window's slots: settings, the Window menu and its arrangement
// modes, toolbars, search, help, full screen and sessions.
#include "lumora.h"

#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/lmmodulemanagerdialog.h"
#include "frontend/cinfodisplay.h"
#include "frontend/cmdiarea.h"
#include "frontend/displaywindow/cdisplaywindowfactory.h"
#include "frontend/displaywindow/creadwindow.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/lmaboutdialog.h"
#include "frontend/lmaboutmoduledialog.h"
#include "frontend/profile/cprofile.h"
#include "frontend/profile/cprofilewindow.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "frontend/settingsdialogs/cconfigurationdialog.h"
#include "util/cpointers.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalMapper>
#include <QToolBar>
#include <QUrl>

namespace {

// Reserved name: saveToNewProfile() refuses it when the user types it for a new session. The
// comparison is exact, so the case of the letters counts.
const QString startupSessionName() { return QStringLiteral("_startup_"); }

} // namespace

void Lumora::searchInModule(CSwordModuleInfo* module) {
    Search::CSearchDialog::openDialog(QList<CSwordModuleInfo*>{module}, QString());
}

// The dialog is shown without waiting for it. WA_DeleteOnClose lets it free itself when it is
// closed, so no pointer is kept here.
void Lumora::moduleAbout(CSwordModuleInfo* module) {
    LMAboutModuleDialog* const dialog = new LMAboutModuleDialog(module, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
}

// close() only asks: it leads to closeEvent(), where a text window may refuse, so the application
// can still be running after this call.
void Lumora::quit() {
    Search::CSearchDialog::closeDialog();
    close();
}

// Closing by the window frame does not pass through quit(), so the search dialog is closed here as
// well. This happens before QMainWindow::event() hands the event on to closeEvent().
bool Lumora::event(QEvent* event) {
    if (event->type() == QEvent::Close)
        Search::CSearchDialog::closeDialog();
    return QMainWindow::event(event);
}

// show() returns at once, so changes come back later through signalSettingsChanged, which
// slotSettingsChanged() spreads over the main window.
void Lumora::slotSettingsOptions() {
    qDebug("Lumora::slotSettingsOptions");
    CConfigurationDialog* const dialog = new CConfigurationDialog(this, m_actionCollection);
    connect(dialog, &CConfigurationDialog::signalSettingsChanged, this, &Lumora::slotSettingsChanged);
    dialog->show();
}

// Uses the dialog only for its save() and never shows it. It gets no action collection, and it is
// gone again before this method returns.
void Lumora::saveConfigSettings() {
    CConfigurationDialog* const dialog = new CConfigurationDialog(this, nullptr);
    dialog->save();
    delete dialog;
}

// The language of the book names is set on the backend first, because the windows reloaded
// afterwards should already get their text with the new language in force.
void Lumora::slotSettingsChanged() {
    qDebug("Lumora::slotSettingsChanged");
    CPointers::backend()->booknameLanguage(CLMConfig::get(CLMConfig::language));
    refreshLumoraAccel();
    refreshDisplayWindows();
    m_infoDisplay->refresh();
    refreshProfileMenus();
    qDebug("Lumora::slotSettingsChanged");
}

void Lumora::refreshLumoraAccel() {
    CLMConfig::setupAccelSettings(CLMConfig::application, m_actionCollection);
}

void Lumora::slotSwordSetupDialog() {
    LmModuleManagerDialog* const dialog = LmModuleManagerDialog::getInstance(this);
    // showNormal() brings the dialog back if it was minimized; raise() and activateWindow() then
    // put it in front and ask for the keyboard focus.
    dialog->showNormal();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// Brings the entries in line with the number of subwindows each time the menu opens. With one
// window the four arranging commands are off but the close commands are on; with none, both groups
// and the list of open windows are off.
void Lumora::slotWindowMenuAboutToShow() {
    const int count = m_mdi->subWindowList().count();
    if (count < 2) {
        m_windowCascadeAction->setEnabled(false);
        m_windowTileAction->setEnabled(false);
        m_windowTileVerticalAction->setEnabled(false);
        m_windowTileHorizontalAction->setEnabled(false);
    } else {
        // Null means that nothing was clicked: no mode changes, and the four commands are enabled
        // or disabled by the check mark of the manual mode.
        slotUpdateWindowArrangementActions(nullptr);
    }
    m_windowCloseAction->setEnabled(count > 0);
    m_windowCloseAllAction->setEnabled(count > 0);
    m_openWindowsMenu->setEnabled(count > 0);
}

// The list is built anew at each opening, so titles and the active window are current. clear()
// deletes the old entries that the menu owns, and QSignalMapper drops the mapping of a deleted
// sender by itself.
void Lumora::slotOpenWindowsMenuAboutToShow() {
    m_openWindowsMenu->clear();
    const QList<QMdiSubWindow*> windows = m_mdi->usableWindowList();
    for (QMdiSubWindow* const window : windows) {
        QAction* const entry = m_openWindowsMenu->addAction(window->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(window == m_mdi->activeSubWindow());
        // QSignalMapper::map is overloaded. The form without arguments is picked, which finds the
        // entry through sender(); the checked flag of triggered is dropped.
        connect(entry, &QAction::triggered, m_windowMapper, qOverload<>(&QSignalMapper::map));
        m_windowMapper->setMapping(entry, window);
    }
}

// The mapper deals in plain QWidget pointers, hence the cast. Null is stopped first because
// QMdiArea takes a null window as a request to deactivate the active one.
void Lumora::slotSetActiveSubWindow(QWidget* window) {
    if (window == nullptr)
        return;
    m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window));
}

// Single place where the arrangement mode is switched. The clicked action falls into one of three
// groups: the manual mode, an automatic mode that stays in force, or an explicit command that
// arranges the windows once. Null only refreshes the enabled state of the explicit commands. The
// check mark of the clicked mode is not set here: it must already be set on entry, as
// applyProfileSettings() does before it calls a slot.
void Lumora::slotUpdateWindowArrangementActions(QAction* clickedAction) {
    QAction* const explicitCommands[] = {m_windowTileVerticalAction, m_windowTileHorizontalAction,
                                         m_windowCascadeAction, m_windowTileAction};
    QAction* const autoModes[] = {m_windowAutoTileVerticalAction, m_windowAutoTileHorizontalAction,
                                  m_windowAutoCascadeAction, m_windowAutoTileAction,
                                  m_windowAutoTabbedViewAction};
    // Runs parallel to autoModes: the same index must mean the same mode in both, and the loop
    // below counts to 5. For example, m_windowAutoTileAction is at index 3, and so is
    // ArrangementModeTile. A new mode needs an entry in both arrays and a higher count.
    const CMDIArea::MDIArrangementMode autoModeValues[] = {
        CMDIArea::ArrangementModeTileVertical, CMDIArea::ArrangementModeTileHorizontal,
        CMDIArea::ArrangementModeCascade, CMDIArea::ArrangementModeTile,
        CMDIArea::ArrangementModeTabbed};

    if (clickedAction != nullptr) {
        bool isExplicit = false;
        for (QAction* const a : explicitCommands)
            isExplicit = isExplicit || a == clickedAction;
        // The manual entry is disabled when it was clicked itself, and also after an explicit
        // command, since that leaves the area in manual mode. After an automatic mode it is
        // enabled and offers the way back.
        m_windowManualModeAction->setEnabled(clickedAction != m_windowManualModeAction
                                             && !isExplicit);
        // The automatic mode in force is disabled, so a second click cannot take away its check
        // mark and leave no mode checked. After a manual or explicit click, all five are enabled.
        for (QAction* const a : autoModes)
            a->setEnabled(a != clickedAction);

        if (clickedAction == m_windowManualModeAction) {
            for (QAction* const a : autoModes)
                a->setChecked(false);
            // Windows get their minimize and maximize buttons in manual mode; the automatic modes
            // below take them away again.
            m_mdi->enableWindowMinMaxFlags(true);
            m_mdi->setMDIArrangementMode(CMDIArea::ArrangementModeManual);
        }
        for (int i = 0; i < 5; ++i) {
            if (clickedAction != autoModes[i])
                continue;
            // Clearing this check mark is what turns the explicit commands off at the end of the
            // method, which reads it as the sign of manual mode.
            m_windowManualModeAction->setChecked(false);
            for (QAction* const a : autoModes)
                if (a != clickedAction)
                    a->setChecked(false);
            m_mdi->enableWindowMinMaxFlags(false);
            m_mdi->setMDIArrangementMode(autoModeValues[i]);
        }
        if (isExplicit) {
            // The mode is set to manual before the windows are arranged, so the arrangement is
            // done once and no automatic mode is in force to redo it.
            m_mdi->setMDIArrangementMode(CMDIArea::ArrangementModeManual);
            if (clickedAction == m_windowTileAction)
                m_mdi->myTile();
            else if (clickedAction == m_windowCascadeAction)
                m_mdi->myCascade();
            else if (clickedAction == m_windowTileVerticalAction)
                m_mdi->myTileVertical();
            else
                m_mdi->myTileHorizontal();
        }
    }

    // Decided after the checks above, so that a shortcut can never run an
    // explicit command while an automatic mode is in force.
    const bool manual = m_windowManualModeAction->isChecked();
    // Example: after a click on automatic tiling the manual mark is gone, so all four commands are
    // disabled. After a click on the manual mode, whose mark is set, all four are enabled.
    for (QAction* const a : explicitCommands)
        a->setEnabled(manual);
}

// Each of these slots names its own action instead of asking sender(), so it can also be called
// directly, as applyProfileSettings() does when it restores a session.
void Lumora::slotManualArrangementMode() { slotUpdateWindowArrangementActions(m_windowManualModeAction); }
void Lumora::slotAutoTileVertical() { slotUpdateWindowArrangementActions(m_windowAutoTileVerticalAction); }
void Lumora::slotAutoTileHorizontal() { slotUpdateWindowArrangementActions(m_windowAutoTileHorizontalAction); }
void Lumora::slotAutoTile() { slotUpdateWindowArrangementActions(m_windowAutoTileAction); }
void Lumora::slotAutoTabbed() { slotUpdateWindowArrangementActions(m_windowAutoTabbedViewAction); }
void Lumora::slotAutoCascade() { slotUpdateWindowArrangementActions(m_windowAutoCascadeAction); }
void Lumora::slotTile() { slotUpdateWindowArrangementActions(m_windowTileAction); }
void Lumora::slotCascade() { slotUpdateWindowArrangementActions(m_windowCascadeAction); }
void Lumora::slotTileVertical() { slotUpdateWindowArrangementActions(m_windowTileVerticalAction); }
void Lumora::slotTileHorizontal() { slotUpdateWindowArrangementActions(m_windowTileHorizontalAction); }

// Takes the new state from the check mark of the action, unlike the toggles below, which negate a
// stored setting.
void Lumora::slotToggleMainToolbar() {
    Q_ASSERT(m_mainToolBar);
    m_mainToolBar->setVisible(m_showMainToolbarAction->isChecked());
}

// The headers have no counterpart among the main window's toolbars, so the new value goes straight
// to the text windows, whatever showToolbarsInEachWindow says.
void Lumora::slotToggleTextWindowHeader() {
    const bool newState = !CLMConfig::get(CLMConfig::showTextWindowHeaders);
    CLMConfig::set(CLMConfig::showTextWindowHeaders, newState);
    emit toggledTextWindowHeader(newState);
}

namespace {

/// Negates the setting and tells whether the text windows show their own bar.
bool toggleSetting(CLMConfig::bools setting) {
    // Example: with the setting off and showToolbarsInEachWindow off, the setting is stored as on
    // but the result is false, because the bar then belongs to the main window and the text
    // windows must keep theirs hidden.
    const bool newState = !CLMConfig::get(setting);
    CLMConfig::set(setting, newState);
    return newState && CLMConfig::get(CLMConfig::showToolbarsInEachWindow);
}

} // namespace

// The setting has to be stored before showOrHideToolBars() runs, since that reads it back from the
// configuration. The signal then tells the text windows about their own bar. The three toggles
// that follow work the same way.
void Lumora::slotToggleNavigatorToolbar() {
    const bool inWindows = toggleSetting(CLMConfig::showTextWindowNavigator);
    showOrHideToolBars();
    emit toggledTextWindowNavigator(inWindows);
}

void Lumora::slotToggleToolsToolbar() {
    const bool inWindows = toggleSetting(CLMConfig::showTextWindowToolButtons);
    showOrHideToolBars();
    emit toggledTextWindowToolButtons(inWindows);
}

void Lumora::slotToggleWorksToolbar() {
    const bool inWindows = toggleSetting(CLMConfig::showTextWindowModuleSelectorButtons);
    showOrHideToolBars();
    emit toggledTextWindowModuleChooser(inWindows);
}

void Lumora::slotToggleFormatToolbar() {
    const bool inWindows = toggleSetting(CLMConfig::showFormatToolbarButtons);
    showOrHideToolBars();
    emit toggledTextWindowFormatToolbar(inWindows);
}

// Moves the bars between the main window and the text windows. The four settings themselves stay
// as they are; they are only combined with the new place. If the bars move into the windows and
// only the navigator is on, the first signal carries true and the other three false.
void Lumora::slotToggleToolBarsInEachWindow() {
    const bool inWindows = !CLMConfig::get(CLMConfig::showToolbarsInEachWindow);
    CLMConfig::set(CLMConfig::showToolbarsInEachWindow, inWindows);
    showOrHideToolBars();
    emit toggledTextWindowNavigator(inWindows && CLMConfig::get(CLMConfig::showTextWindowNavigator));
    emit toggledTextWindowToolButtons(inWindows
                                      && CLMConfig::get(CLMConfig::showTextWindowToolButtons));
    emit toggledTextWindowModuleChooser(
        inWindows && CLMConfig::get(CLMConfig::showTextWindowModuleSelectorButtons));
    emit toggledTextWindowFormatToolbar(inWindows
                                        && CLMConfig::get(CLMConfig::showFormatToolbarButtons));
}

// The main window's bars and those in the text windows exclude each other: when each window has
// its own, the four shared ones are hidden whatever their settings say. Depends on the
// configuration alone, so it can be called again at any time after a setting was stored.
void Lumora::showOrHideToolBars() {
    if (CLMConfig::get(CLMConfig::showToolbarsInEachWindow)) {
        m_navToolBar->setVisible(false);
        m_worksToolBar->setVisible(false);
        m_toolsToolBar->setVisible(false);
        m_formatToolBar->setVisible(false);
        return;
    }
    m_navToolBar->setVisible(CLMConfig::get(CLMConfig::showTextWindowNavigator));
    m_worksToolBar->setVisible(CLMConfig::get(CLMConfig::showTextWindowModuleSelectorButtons));
    m_toolsToolBar->setVisible(CLMConfig::get(CLMConfig::showTextWindowToolButtons));
    m_formatToolBar->setVisible(CLMConfig::get(CLMConfig::showFormatToolbarButtons));
}

// Without a standard Bible in the configuration the dialog still opens, with an empty list of
// modules.
void Lumora::slotSearchDefaultBible() {
    QList<CSwordModuleInfo*> modules;
    if (CSwordModuleInfo* const bible = CLMConfig::get(CLMConfig::standardBible))
        modules.append(bible);
    Search::CSearchDialog::openDialog(modules, QString());
}

namespace {

// fromLocalFile() builds a proper file URL from the path, so blanks and special characters in
// folder names survive. The page opens in the program the desktop has set for such URLs.
void openHelpPage(const QDir& folder) {
    const QString page = folder.canonicalPath() + QStringLiteral("/index.html");
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

} // namespace

void Lumora::openOnlineHelp_Handbook() {
    openHelpPage(util::directory::getHandbookDir());
}

void Lumora::openOnlineHelp_Howto() {
    openHelpPage(util::directory::getHowtoDir());
}

void Lumora::slotOpenAboutDialog() {
    LmAboutDialog* const dialog = new LmAboutDialog(this, Qt::Dialog);
    dialog->show();
}

// The check mark of the action must already show the wanted state on entry: checked means enter
// full screen, unchecked means leave it.
void Lumora::toggleFullscreen() {
    if (m_windowFullscreenAction->isChecked()) {
        // Has to be read before showFullScreen(), which clears the maximized state; the way back
        // depends on it.
        m_windowWasMaximizedBeforeFullScreen = isMaximized();
        showFullScreen();
    } else if (m_windowWasMaximizedBeforeFullScreen) {
        showMaximized();
    } else {
        showNormal();
    }
    m_mdi->triggerWindowUpdate();
}

// Gives null when there is no action; callers must check the result before they use it.
Profile::CProfile* Lumora::profileOfAction(QAction* action) const {
    // The entry's data holds the name: its text may carry accelerator marks.
    return action ? m_profileMgr.profile(action->data().toString()) : nullptr;
}

void Lumora::saveProfile(QAction* action) {
    Profile::CProfile* const profile = profileOfAction(action);
    if (profile == nullptr)
        return;
    // Painting of the area is held while the session is collected and written. The call in between
    // is the overload that takes a profile.
    m_mdi->setUpdatesEnabled(false);
    saveProfile(profile);
    m_mdi->setUpdatesEnabled(true);
}

// Counterpart of applyProfileSettings(). The version number given to saveState() must equal the
// one given to restoreState() there, or Qt refuses the stored state and the toolbars stay where
// they are.
void Lumora::storeProfileSettings(Profile::CProfile* profile) {
    profile->setMainwindowState(saveState(0));
    profile->setMainwindowGeometry(saveGeometry());
    profile->setMDIArrangementMode(m_mdi->getMDIArrangementMode());
}

void Lumora::applyProfileSettings(Profile::CProfile* profile) {
    Q_ASSERT(profile);
    // A session without usable geometry, such as one never saved, makes restoreGeometry() return
    // false; the window is then given a size by fitToScreen().
    if (!restoreGeometry(profile->getMainwindowGeometry()))
        fitToScreen();
    restoreState(profile->getMainwindowState(), 0);
    // The restored geometry can itself bring full screen, so the check mark is brought in line
    // with what the window really is.
    m_windowFullscreenAction->setChecked(isFullScreen());

    // In each branch the check mark comes before the slot, because setChecked() does not emit
    // triggered and the slot decides by the marks which commands are enabled.
    switch (profile->getMDIArrangementMode()) {
    case CMDIArea::ArrangementModeTileHorizontal:
        m_windowAutoTileHorizontalAction->setChecked(true);
        slotAutoTileHorizontal();
        break;
    case CMDIArea::ArrangementModeCascade:
        m_windowAutoCascadeAction->setChecked(true);
        slotAutoCascade();
        break;
    case CMDIArea::ArrangementModeManual:
        m_windowManualModeAction->setChecked(true);
        slotManualArrangementMode();
        break;
    case CMDIArea::ArrangementModeTile:
        m_windowAutoTileAction->setChecked(true);
        slotAutoTile();
        break;
    case CMDIArea::ArrangementModeTabbed:
        m_windowAutoTabbedViewAction->setChecked(true);
        slotAutoTabbed();
        break;
    // Takes both the vertical tiling mode and any value not listed above, so an unknown number in
    // a stored session still ends in a defined mode.
    default:
        m_windowAutoTileVerticalAction->setChecked(true);
        slotAutoTileVertical();
        break;
    }
    layout()->invalidate();
}

void Lumora::loadProfile(QAction* action) {
    Profile::CProfile* const profile = profileOfAction(action);
    if (profile == nullptr)
        return;
    // The windows of the present session are closed first; loadProfile(profile) itself only adds
    // windows to those already there.
    m_mdi->closeAllSubWindows();
    loadProfile(profile);
}

void Lumora::deleteProfile(QAction* action) {
    if (Profile::CProfile* const profile = profileOfAction(action))
        m_profileMgr.remove(profile);
    refreshProfileMenus();
}

// An empty name or a cancelled prompt creates nothing. A reserved name, or one that yields no file
// name, gets a warning. Otherwise the new session is filled at once with the present windows. The
// menus are rebuilt in every case.
void Lumora::saveToNewProfile() {
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("New Session"),
                                               tr("Please enter a name for the new session."),
                                               QLineEdit::Normal, QString(), &ok);
    if (ok && !name.isEmpty()) {
        if (name == startupSessionName()
            || Profile::CProfile::fileNameForName(name).isEmpty()) {
            util::showWarning(this, tr("New Session"),
                              tr("\"%1\" cannot be the name of a session. Please choose another "
                                 "name.").arg(name));
        } else if (Profile::CProfile* const profile = m_profileMgr.create(name)) {
            // The session manager asked before it replaced a session of that name.
            saveProfile(profile);
        }
    }
    refreshProfileMenus();
}

// Rebuilds the save, load and delete menus from the manager's list after it has been refreshed.
// Without sessions the three menus are disabled rather than left open and empty.
void Lumora::refreshProfileMenus() {
    m_windowSaveProfileMenu->clear();
    m_windowLoadProfileMenu->clear();
    m_windowDeleteProfileMenu->clear();

    m_profileMgr.refresh();
    const QList<Profile::CProfile*>& profiles = m_profileMgr.profiles();
    const bool any = !profiles.isEmpty();
    m_windowSaveProfileMenu->setEnabled(any);
    m_windowLoadProfileMenu->setEnabled(any);
    m_windowDeleteProfileMenu->setEnabled(any);

    for (const Profile::CProfile* const p : profiles) {
        QMenu* const menus[] = {m_windowSaveProfileMenu, m_windowLoadProfileMenu,
                                m_windowDeleteProfileMenu};
        for (QMenu* const menu : menus) {
            // A "&" in the name would otherwise mark an accelerator.
            QString text = p->name();
            text.replace(QLatin1Char('&'), QStringLiteral("&&"));
            QAction* const entry = menu->addAction(text);
            // The plain name goes into the data, where profileOfAction() looks it up. A session
            // called "Q&A" gets the text "Q&&A" but keeps "Q&A" as its data.
            entry->setData(p->name());
        }
    }
}

// If the manager has no startup session and returns null, loadProfile() does nothing.
void Lumora::restoreWorkspace() {
    loadProfile(m_profileMgr.startupProfile());
}

CDisplayWindow* Lumora::createReadDisplayWindow(QList<CSwordModuleInfo*> modules,
                                                const QString& key) {
    return openReadWindow(modules, key, nullptr);
}

// Shared by windows opened one at a time, which pass no record, and by loadProfile(), which passes
// the stored one. Override cursors are stacked by Qt, so each path must reach the restore call;
// that is why a failed creation skips the block instead of returning early.
CDisplayWindow* Lumora::openReadWindow(const QList<CSwordModuleInfo*>& modules, const QString& key,
                                       Profile::CProfileWindow* record) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CDisplayWindow* const window = CDisplayWindowFactory::createReadInstance(modules, m_mdi);
    if (window != nullptr) {
        window->init();
        m_mdi->addSubWindow(window);
        // Stored settings are applied before show() and before the key is looked up, so the window
        // first appears with them in place.
        if (record != nullptr)
            window->applyProfileSettings(record);
        window->show();
        // In place before its page is laid out, so that the page is laid out
        // once, at its own width; a session's windows are arranged together.
        if (!m_loadingSession)
            m_mdi->arrangePending();
        window->lookupKey(key);
    }
    // Laid out and painted before the cursor returns; a session's windows
    // are painted together when all are there.
    if (!m_loadingSession)
        QApplication::processEvents();
    QApplication::restoreOverrideCursor();
    return window;
}

CDisplayWindow* Lumora::createReadDisplayWindow(CSwordModuleInfo* module, const QString& key) {
    return createReadDisplayWindow(QList<CSwordModuleInfo*>{module}, key);
}

CDisplayWindow* Lumora::createWriteDisplayWindow(CSwordModuleInfo* module, const QString& key,
                                                 CDisplayWindow::WriteWindowType type) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CDisplayWindow* const window =
        CDisplayWindowFactory::createWriteInstance(QList<CSwordModuleInfo*>{module}, m_mdi, type);
    if (window != nullptr) {
        window->init();
        // Must be asked before addSubWindow(), after which the list is no longer empty. The first
        // window in the area opens maximized, later ones at normal size.
        const bool firstWindow = m_mdi->subWindowList().isEmpty();
        m_mdi->addSubWindow(window);
        if (firstWindow)
            window->showMaximized();
        else
            window->show();
        if (!m_loadingSession)
            m_mdi->arrangePending();
        window->lookupKey(key);
    }
    QApplication::restoreOverrideCursor();
    return window;
}

// The empty key leaves the choice of the starting place to the window's own lookupKey().
CDisplayWindow* Lumora::moduleEditPlain(CSwordModuleInfo* module) {
    return createWriteDisplayWindow(module, QString(), CDisplayWindow::WriteWindowPlainText);
}

CDisplayWindow* Lumora::moduleEditHtml(CSwordModuleInfo* module) {
    return createWriteDisplayWindow(module, QString(), CDisplayWindow::WriteWindowHtml);
}

namespace {

/// The text windows of the area in the order asked for.
QList<CDisplayWindow*> textWindows(const CMDIArea* mdi, QMdiArea::WindowOrder order) {
    // Subwindows whose content is not a CDisplayWindow are skipped, so callers need no check for
    // null. The result is a copy of the list, which stays unchanged while they work through it.
    QList<CDisplayWindow*> windows;
    for (QMdiSubWindow* const sub : mdi->subWindowList(order))
        if (CDisplayWindow* const window = qobject_cast<CDisplayWindow*>(sub->widget()))
            windows.append(window);
    return windows;
}

} // namespace

// Asks the windows one after another and stops at the first that refuses; the main window then
// stays open and the remaining windows are not asked. No window is closed in this loop.
void Lumora::closeEvent(QCloseEvent* event) {
    for (CDisplayWindow* const window : textWindows(m_mdi, QMdiArea::CreationOrder)) {
        if (!window->queryClose()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void Lumora::refreshDisplayWindows() {
    for (CDisplayWindow* const window : textWindows(m_mdi, QMdiArea::CreationOrder))
        window->reload(CSwordBackend::OtherChange);
}

// Collects the modules window by window without filtering, so a module shown in two windows is
// listed twice. With no text window open the list is empty.
void Lumora::slotSearchModules() {
    QList<CSwordModuleInfo*> modules;
    for (CDisplayWindow* const window : textWindows(m_mdi, QMdiArea::CreationOrder))
        modules << window->modules();
    Search::CSearchDialog::openDialog(modules, QString());
}

void Lumora::saveProfile(Profile::CProfile* profile) {
    if (profile == nullptr)
        return;
    storeProfileSettings(profile);
    // Windows come back in the order they are stored. The arranging modes
    // and tabs lay them out in the order they were opened, the active one
    // coming back active; by hand they lie where they were put, one above
    // the other as they were stacked.
    const QMdiArea::WindowOrder order = m_mdi->getMDIArrangementMode() == CMDIArea::ArrangementModeManual
                                            ? QMdiArea::StackingOrder
                                            : QMdiArea::CreationOrder;
    QList<Profile::CProfileWindow*> records;
    for (CDisplayWindow* const window : textWindows(m_mdi, order)) {
        // The type given here is only a starting value; storeProfileSettings() lets the window
        // write its own state into the record.
        Profile::CProfileWindow* const record =
            new Profile::CProfileWindow(CSwordModuleInfo::UnknownType);
        window->storeProfileSettings(record);
        records.append(record);
    }
    profile->save(records);
    // The records belong to this method and can go only after save() has used them.
    qDeleteAll(records);
}

// Opens the windows of a session in their stored order, with painting, toolbars and arranging held
// back until the last one is there. There must be no return between setting m_loadingSession and
// clearing it, or windows opened later would never be arranged and the area would stay frozen.
void Lumora::loadProfile(Profile::CProfile* profile) {
    if (profile == nullptr)
        return;
    const QList<Profile::CProfileWindow*> records = profile->load();
    m_loadingSession = true;
    m_mdi->setUpdatesEnabled(false);
    m_mdi->holdToolBars(true);
    // The main window's geometry and the arrangement mode are set before any window is opened, so
    // the windows come into an area that already has its final size and mode.
    applyProfileSettings(profile);

    CDisplayWindow* focusWindow = nullptr;
    for (Profile::CProfileWindow* const record : records) {
        QList<CSwordModuleInfo*> modules;
        // Modules are stored by name and may have been removed since. Missing ones are left out; a
        // record with none left opens no window, while one with two names of which one is found
        // opens with that one.
        for (const QString& name : record->modules())
            if (CSwordModuleInfo* const module = CPointers::backend()->findModuleByName(name))
                modules.append(module);
        if (modules.isEmpty())
            continue;
        // Values below 1 stand for a read window; from 1 on, the number is taken as the
        // WriteWindowType itself. A write window gets only the first of its modules.
        const bool read = record->writeWindowType() < 1;
        CDisplayWindow* const window =
            read ? openReadWindow(modules, record->key(), record)
                 : createWriteDisplayWindow(
                       modules.first(), record->key(),
                       static_cast<CDisplayWindow::WriteWindowType>(record->writeWindowType()));
        if (window == nullptr)
            continue;
        // Should several records claim the focus, the last one wins.
        if (record->hasFocus())
            focusWindow = window;
        // Read windows already got their record in openReadWindow(). For write windows it is
        // applied here, after they have been shown and their key looked up.
        if (!read)
            window->applyProfileSettings(record);
    }

    m_loadingSession = false;
    // Focus alone activates nothing while the main window is not active yet;
    // the toolbars are then filled once, for this window.
    if (focusWindow != nullptr)
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(focusWindow->parentWidget()));
    // The holds are released only after the right window is active, and the update is triggered
    // last, when the area may paint again.
    m_mdi->holdToolBars(false);
    m_mdi->setUpdatesEnabled(true);
    m_mdi->triggerWindowUpdate();
    // Activating the subwindow and giving its content the keyboard focus are separate steps; this
    // one comes when updates are on again.
    if (focusWindow != nullptr)
        focusWindow->setFocus();
}
