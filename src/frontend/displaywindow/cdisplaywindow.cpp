/*
 * Holds what the text windows share: the list of works, the key, the options, the toolbars, the
 * actions and the popup menu. init() builds the parts in a fixed order after construction, and
 * lookups by name are ignored until it has finished. Works are kept as names and resolved through
 * the backend when needed, because a reload replaces the work objects. Changes of options, works
 * or key are stored here and sent out as signals to the settings buttons and choosers, while
 * lookup() renders the current key again. When the window becomes active, it empties the main
 * window's toolbars and fills them with its own controls.
 */
#include "frontend/displaywindow/cdisplaywindow.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmdisplaysettingsbutton.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/displaywindow/lmtoolbarpopupaction.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/keychooser/lmhistory.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "lumora.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// The collection becomes the parent of the action, and the name is the key under which
// initActions() finds it.
void addStandardAction(LmActionCollection* a, const char* name, const QString& text,
                       const QKeySequence& shortcut) {
    auto* action = new QAction(text, a);
    action->setShortcut(shortcut);
    a->addAction(QLatin1String(name), action);
}

} // namespace

// Does only what needs no derived class; the view and actions wait for init(), because virtual
// calls made in a constructor do not reach the overrides.
CDisplayWindow::CDisplayWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : QMainWindow(parent), m_mdi(parent) {
    // The window deletes itself once closed, so a pointer to it that outlives a close must be
    // guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    m_actionCollection = new LmActionCollection(this);
    setModules(modules);

    if (CSwordBackend* const b = backend()) {
        // Slots run in the order in which they were connected, and a pointer to the virtual
        // reload() reaches the override. The toolbars are therefore refilled only after the
        // derived class has finished.
        connect(b, &CSwordBackend::sigSwordSetupChanged, this, &CDisplayWindow::reload);
        // After the window's own reload, derived parts included.
        connect(b, &CSwordBackend::sigSwordSetupChanged, this,
                &CDisplayWindow::refillMainWindowToolBars);
    }

    // Each window listens for itself, so one switch in the main window shows or hides that bar in
    // all open text windows.
    if (Lumora* const mainWindow = lmMainWindow()) {
        connect(mainWindow, &Lumora::toggledTextWindowHeader, this, &CDisplayWindow::slotShowHeader);
        connect(mainWindow, &Lumora::toggledTextWindowNavigator, this,
                &CDisplayWindow::slotShowNavigator);
        connect(mainWindow, &Lumora::toggledTextWindowToolButtons, this,
                &CDisplayWindow::slotShowToolButtons);
        connect(mainWindow, &Lumora::toggledTextWindowModuleChooser, this,
                &CDisplayWindow::slotShowModuleChooser);
        connect(mainWindow, &Lumora::toggledTextWindowFormatToolbar, this,
                &CDisplayWindow::slotShowFormatToolBar);
    }
}

CDisplayWindow::~CDisplayWindow() {
    // The window owns the key it received through setKey(). Child widgets are destroyed after this
    // body, by the base destructor.
    delete m_swordKey;
    m_swordKey = nullptr;
}

// Resolves the names anew at each call, so the pointers are current but should not be kept across
// a reload. Without a backend the list is empty.
QList<CSwordModuleInfo*> CDisplayWindow::modules() const {
    if (backend() == nullptr)
        return QList<CSwordModuleInfo*>();
    return backend()->getPointerList(m_modules);
}

// A key John 3:16 with the works KJV and ASV gives "John 3:16 (KJV | ASV)". Without works the
// caption is empty.
QString CDisplayWindow::windowCaption() {
    if (m_modules.isEmpty())
        return QString();
    return (m_swordKey ? m_swordKey->key() : QString()) + QStringLiteral(" (")
           + m_modules.join(QStringLiteral(" | ")) + QStringLiteral(")");
}

// closeEvent() asks this before it accepts; true lets the window close.
bool CDisplayWindow::queryClose() {
    return true;
}

// The order matters: the view creates the display and key chooser, the actions connect to them,
// the toolbars show the actions, and the popup menu is filled last.
bool CDisplayWindow::init() {
    initView();
    setMinimumSize(100, 100);
    setWindowTitle(windowCaption());
    setFocusPolicy(Qt::ClickFocus);
    if (parentWidget())
        parentWidget()->setFocusPolicy(Qt::ClickFocus);
    initActions();
    initToolbars();
    // Hides the bars only after they are built, because their setters turn them visible by their
    // own settings. A kind of window may lack some of them, hence the null check.
    if (!CLMConfig::get(CLMConfig::showToolbarsInEachWindow)) {
        for (QToolBar* bar : {m_mainToolBar, m_buttonsToolBar,
                              static_cast<QToolBar*>(m_moduleChooserBar), m_formatToolBar})
            if (bar)
                bar->setVisible(false);
    }
    if (Lumora* const mainWindow = lmMainWindow())
        mainWindow->clearMdiToolBars();
    clearMainWindowToolBars();
    initConnections();
    setupPopupMenu();

    // Overwrites options set earlier, so stored session options must be applied after init(). The
    // signals then bring the settings buttons, made with the toolbars before this point, up to
    // date.
    m_filterOptions = CLMConfig::getFilterOptionDefaults();
    m_displayOptions = CLMConfig::getDisplayOptionDefaults();
    emit sigDisplayOptionsChanged(m_displayOptions);
    emit sigFilterOptionsChanged(m_filterOptions);
    emit sigModulesChanged(modules());
    // Comes last, as lookupModKey() does nothing before it.
    setReady(true);
    return true;
}

// Expects a key to be set; in a release build a missing one comes back as null. Members that can
// run without a key test m_swordKey themselves.
CSwordKey* CDisplayWindow::key() const {
    Q_ASSERT(m_swordKey != 0);
    return m_swordKey;
}

// Made at first use and owned by the window, so the choosers that receive it share one history.
LMHistory* CDisplayWindow::history() {
    if (m_history == nullptr)
        m_history = new LMHistory(this);
    return m_history;
}

QMenu* CDisplayWindow::popup() {
    if (m_popupMenu == nullptr) {
        m_popupMenu = new QMenu(this);
        connect(m_popupMenu, &QMenu::aboutToShow, this, &CDisplayWindow::updatePopupMenu);
        // The menu is attached only when the display exists at this first call, so initView() has
        // to set the display before anything asks for the popup.
        if (m_displayWidget)
            m_displayWidget->installPopup(m_popupMenu);
    }
    return m_popupMenu;
}

// The main window is found as the parent of the area. The result is null without an area or when
// the parent is of another type, so callers test it.
Lumora* CDisplayWindow::lmMainWindow() const {
    return m_mdi ? qobject_cast<Lumora*>(m_mdi->parentWidget()) : nullptr;
}

CDisplay* CDisplayWindow::displayWidget() const {
    Q_ASSERT(m_displayWidget != 0);
    return m_displayWidget;
}

void CDisplayWindow::setDisplayWidget(CDisplay* newDisplay) {
    m_displayWidget = newDisplay;
}

// The destructor deletes this pointer, so the key must come from new and have no other owner.
void CDisplayWindow::setKey(CSwordKey* key) {
    Q_ASSERT(key);
    m_swordKey = key;
}

void CDisplayWindow::setKeyChooser(CKeyChooser* ck) {
    m_keyChooser = ck;
}

// Keeps names rather than pointers, since the objects do not survive a reload. Null entries are
// skipped.
void CDisplayWindow::setModules(const QList<CSwordModuleInfo*>& modules) {
    m_modules.clear();
    for (const CSwordModuleInfo* m : modules)
        if (m)
            m_modules.append(m->name());
}

void CDisplayWindow::setMainToolBar(QToolBar* bar) {
    bar->setWindowTitle(tr("Navigation"));
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setFloatable(false);
    // The setting gives only the starting state; later changes arrive through slotShowNavigator().
    bar->setVisible(CLMConfig::get(CLMConfig::showTextWindowNavigator));
    m_mainToolBar = bar;
}

void CDisplayWindow::setButtonsToolBar(QToolBar* bar) {
    bar->setWindowTitle(tr("Tool"));
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setFloatable(false);
    bar->setVisible(CLMConfig::get(CLMConfig::showTextWindowToolButtons));
    m_buttonsToolBar = bar;
}

void CDisplayWindow::setFormatToolBar(QToolBar* bar) {
    bar->setWindowTitle(tr("Format"));
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setFloatable(false);
    bar->setVisible(true);
    m_formatToolBar = bar;
}

void CDisplayWindow::setHeaderBar(QToolBar* bar) {
    bar->setWindowTitle(tr("Text area header"));
    bar->setMovable(false);
    bar->setVisible(CLMConfig::get(CLMConfig::showTextWindowHeaders));
    m_headerBar = bar;
}

void CDisplayWindow::setModuleChooserBar(LmModuleChooserBar* bar) {
    // deleteLater() keeps the old bar alive until control is back in the event loop, as one of its
    // own signals may have led here. Passing the same bar again does not delete it.
    if (m_moduleChooserBar && m_moduleChooserBar != bar)
        m_moduleChooserBar->deleteLater();
    bar->setWindowTitle(tr("Work chooser buttons"));
    bar->setLayoutDirection(Qt::LeftToRight);
    bar->setVisible(CLMConfig::get(CLMConfig::showTextWindowModuleSelectorButtons));
    m_moduleChooserBar = bar;
}

// Connects window and button in both directions. Several buttons may exist at once, in the window
// and in the main window, and the window's signals keep them equal.
void CDisplayWindow::setDisplaySettingsButton(LmDisplaySettingsButton* button) {
    // The button is the context of the lambda, so the connection ends when the button is deleted,
    // as happens whenever the main window's bars are cleared.
    bool ok = connect(this, &CDisplayWindow::sigDisplayOptionsChanged, button,
                      [button](const CSwordBackend::DisplayOptions& o) { button->setDisplayOptions(o); });
    Q_ASSERT(ok);
    ok = connect(this, &CDisplayWindow::sigFilterOptionsChanged, button,
                 [button](const CSwordBackend::FilterOptions& o) { button->setFilterOptions(o); });
    Q_ASSERT(ok);
    ok = connect(this, &CDisplayWindow::sigModulesChanged, button, &LmDisplaySettingsButton::setModules);
    Q_ASSERT(ok);
    Q_UNUSED(ok);

    // Fills the button before its own signals are connected, so this first filling cannot come
    // back as a change and start a lookup.
    button->setDisplayOptions(m_displayOptions, false);
    button->setFilterOptions(m_filterOptions, false);
    button->setModules(modules());

    connect(button, &LmDisplaySettingsButton::sigFilterOptionsChanged, this,
            &CDisplayWindow::setFilterOptions);
    connect(button, &LmDisplaySettingsButton::sigDisplayOptionsChanged, this,
            &CDisplayWindow::setDisplayOptions);
    connect(button, &LmDisplaySettingsButton::sigChanged, this, &CDisplayWindow::lookup);
}

void CDisplayWindow::clearToolBar(QToolBar* bar) {
    if (bar == nullptr)
        return;
    // Works on a copy of the list, because removeAction() changes the bar's own.
    const QList<QAction*> actions = bar->actions();
    for (QAction* action : actions) {
        bar->removeAction(action);
        // addWidget() made this action for the widget: both go with the entry.
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        // Only an action that the bar made for a widget is deleted, and its widget goes with it.
        // Actions of the windows are merely taken off the bar, as their collections still own
        // them.
        if (widgetAction && widgetAction->parent() == bar && widgetAction->defaultWidget())
            delete widgetAction;
    }
}

// Leaves the works toolbar alone; windowActivated() cuts that one's old connections instead.
void CDisplayWindow::clearMainWindowToolBars() {
    Lumora* const mainWindow = lmMainWindow();
    if (mainWindow == nullptr)
        return;
    clearToolBar(mainWindow->navToolBar());
    clearToolBar(mainWindow->toolsToolBar());
    clearToolBar(mainWindow->formatToolBar());
}

void CDisplayWindow::keepWithoutWorks() {
    // The user kept the window for its text: its key and controls still
    // name the removed works, so nothing but the text stays in use.
    if (Lumora* const mainWindow = lmMainWindow())
        if (m_mdi && m_mdi->toolBarWindow() == this)
            mainWindow->clearMdiToolBars();
    // The casts give the list a single element type. Bars that this window does not have are null
    // and skipped.
    for (QWidget* control : {static_cast<QWidget*>(m_keyChooser), static_cast<QWidget*>(m_mainToolBar),
                             static_cast<QWidget*>(m_buttonsToolBar), static_cast<QWidget*>(m_moduleChooserBar),
                             static_cast<QWidget*>(m_formatToolBar)})
        if (control)
            control->setEnabled(false);
    // Disabled bars alone would not stop the shortcuts, so the actions are disabled one by one.
    if (m_actionCollection)
        for (QAction* a : m_actionCollection->actions())
            a->setEnabled(false);
}

// Clears the bars, cuts old connections and only then fills in this window's controls; filling
// first would lose them again.
void CDisplayWindow::windowActivated() {
    clearMainWindowToolBars();
    if (Lumora* const mainWindow = lmMainWindow()) {
        // The works toolbar serves only the active window: drop what earlier
        // windows connected to it, so connections neither pile up nor linger.
        if (QObject* const works = mainWindow->worksToolBar()) {
            if (m_mdi) {
                // The null signal and slot match all connections from that window to the works
                // toolbar, whatever they are.
                for (QMdiSubWindow* sub : m_mdi->subWindowList())
                    if (QWidget* const w = sub->widget())
                        disconnect(w, nullptr, works, nullptr);
            }
            // Covers this window also when it is not among the area's subwindows.
            disconnect(this, nullptr, works, nullptr);
        }
    }
    setupMainWindowToolBars();
}

// Looks the text up in the first work. Bible windows call this to move their followers.
void CDisplayWindow::lookupKey(const QString& key) {
    const QList<CSwordModuleInfo*> works = modules();
    Q_ASSERT(!works.isEmpty() && works.first());
    if (works.isEmpty())
        return;
    lookupModKey(works.first()->name(), key);
}

// A work shown here moves this window's key, and another installed work opens in a new read
// window. With KJV shown, a request for KJV stays here and one for a lexicon does not. Before
// init() has finished, or for an unknown name, nothing happens.
void CDisplayWindow::lookupModKey(const QString& moduleName, const QString& keyName) {
    if (!isReady())
        return;
    CSwordModuleInfo* const m = backend() ? backend()->findModuleByName(moduleName) : nullptr;
    if (m == nullptr)
        return;
    if (modules().contains(m)) {
        if (m_swordKey == nullptr)
            return;
        // Sets the key first, so the chooser and the receivers of sigKeyChanged see the new
        // position.
        key()->key(keyName);
        if (m_keyChooser)
            m_keyChooser->setKey(key());
        emit sigKeyChanged(key());
        return;
    }
    Lumora* const mainWindow = lmMainWindow();
    Q_ASSERT(mainWindow != 0);
    if (mainWindow)
        mainWindow->createReadDisplayWindow(QList<CSwordModuleInfo*>() << m, keyName);
}

void CDisplayWindow::slotAddModule(int index, QString module) {
    // An index outside the list is moved to its nearest end: with three works, 7 appends at 3 and
    // -1 inserts at 0.
    m_modules.insert(qBound(0, index, m_modules.size()), module);
    lookup();
    modulesChanged();
    emit sigModuleListChanged();
}

void CDisplayWindow::slotReplaceModule(int index, QString newModule) {
    // Unlike adding, an index out of range changes nothing and emits no signal.
    if (index < 0 || index >= m_modules.size())
        return;
    m_modules.replace(index, newModule);
    lookup();
    modulesChanged();
    emit sigModuleListChanged();
}

// Taking away the only work makes modulesChanged() close the window.
void CDisplayWindow::slotRemoveModule(int index) {
    if (index < 0 || index >= m_modules.size())
        return;
    m_modules.removeAt(index);
    lookup();
    modulesChanged();
    emit sigModuleListChanged();
}

// Passes the new list to the settings buttons, the key and the chooser. The key goes with the
// first work, so replacing that one also changes the work the key refers to.
void CDisplayWindow::modulesChanged() {
    const QList<CSwordModuleInfo*> works = modules();
    if (works.isEmpty()) {
        close();
        return;
    }
    emit sigModulesChanged(works);
    if (m_swordKey)
        m_swordKey->module(works.first());
    if (m_keyChooser)
        m_keyChooser->setModules(works, true);
}

// Drops the names the backend no longer knows and keeps the order of the rest: A, B, C without B
// becomes A, C. Then everything that holds work objects is given the new ones, and the page is
// rendered last.
void CDisplayWindow::reload(CSwordBackend::SetupChangedReason /*reason*/) {
    QStringList kept;
    for (const QString& name : qAsConst(m_modules))
        if (backend() && backend()->findModuleByName(name))
            kept.append(name);
    m_modules = kept;
    if (m_modules.isEmpty()) {
        // The frame in the area goes with the window.
        QPointer<CDisplayWindow> self(this);
        // Closing only the inner widget would leave an empty frame in the area.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
        // The guard is null if closing destroyed the window at once. If the window still exists,
        // because the close was refused or its deletion is pending, its controls are disabled.
        if (self)
            keepWithoutWorks();
        return;
    }
    // The works are new objects after a reload: the key moves to the new
    // first work and keeps its text.
    if (m_swordKey && !modules().isEmpty()) {
        // The text is copied out before the key moves to another work, so it does not depend on
        // what that does to the key.
        const QByteArray keyText(m_swordKey->rawKey());
        m_swordKey->module(modules().first());
        if (!keyText.isEmpty())
            m_swordKey->key(keyText.constData());
    }
    if (m_keyChooser)
        m_keyChooser->setModules(modules(), false);
    // The display settings buttons hold the works too.
    emit sigModulesChanged(modules());
    // Comes after the key, chooser and buttons have the new works, so the page is not rendered
    // from old ones.
    lookup();
    // These two groups are common to read windows; derived reloads apply their own group
    // afterwards.
    CLMConfig::setupAccelSettings(CLMConfig::allWindows, actionCollection());
    CLMConfig::setupAccelSettings(CLMConfig::readWindow, actionCollection());
    emit sigModuleListSet(m_modules);
}

// Does nothing for a window whose controls are not in the main window's bars, or for one left
// without works.
void CDisplayWindow::refillMainWindowToolBars() {
    // The main window's choosers and buttons of this window hold the old
    // work objects: they are made anew on the new ones.
    if (!m_modules.isEmpty() && m_mdi && m_mdi->toolBarWindow() == this)
        windowActivated();
}

// Only creates and names the actions; initActions() connects them. A name changed here must change
// there too.
void CDisplayWindow::insertKeyboardActions(LmActionCollection* a) {
    addStandardAction(a, "zoomIn", tr("Zoom in"), QKeySequence::ZoomIn);
    addStandardAction(a, "zoomOut", tr("Zoom out"), QKeySequence::ZoomOut);
    addStandardAction(a, "selectAll", tr("Select all"), QKeySequence::SelectAll);
    addStandardAction(a, "copySelectedText", tr("Copy"), QKeySequence::Copy);
    addStandardAction(a, "findText", tr("Find..."), QKeySequence::Find);
    addStandardAction(a, "openLocation", tr("Change location"), QKeySequence(Qt::CTRL | Qt::Key_L));

    namespace general = CResMgr::displaywindows::general;
    auto* search = new QAction(util::directory::getIcon(general::search::icon),
                               tr("Search with works of this window"), a);
    search->setShortcut(general::search::accel);
    a->addAction(QLatin1String(general::search::actionName), search);

    auto* back = new LmToolBarPopupAction(util::directory::getIcon(general::backInHistory::icon),
                                          tr("Back in history"), a);
    back->setShortcut(general::backInHistory::accel);
    a->addAction(QLatin1String(general::backInHistory::actionName), back);

    auto* forward = new LmToolBarPopupAction(
        util::directory::getIcon(general::forwardInHistory::icon), tr("Forward in history"), a);
    forward->setShortcut(general::forwardInHistory::accel);
    a->addAction(QLatin1String(general::forwardInHistory::actionName), forward);
}

// Adding an action to the window makes its shortcut work without a visible button.
void CDisplayWindow::initActions() {
    namespace general = CResMgr::displaywindows::general;
    LmActionCollection* const ac = actionCollection();
    insertKeyboardActions(ac);

    connect(ac->action(QLatin1String(general::search::actionName)), &QAction::triggered, this,
            &CDisplayWindow::slotSearchInModules);

    QAction* const openLocation = ac->action(QStringLiteral("openLocation"));
    connect(openLocation, &QAction::triggered, this, &CDisplayWindow::setFocusKeyChooser);
    addAction(openLocation);

    // Needs the display, so initView() must have run.
    CDisplayConnections* const conn = displayWidget()->connectionsProxy();
    // Pairs each action name with the display slot it triggers; a further display action needs an
    // entry here and one in insertKeyboardActions().
    const struct {
        const char* name;
        void (CDisplayConnections::*slot)();
    } displayActions[] = {
        {"zoomIn", &CDisplayConnections::zoomIn},
        {"zoomOut", &CDisplayConnections::zoomOut},
        {"selectAll", &CDisplayConnections::selectAll},
        {"copySelectedText", &CDisplayConnections::copySelection},
        {"findText", &CDisplayConnections::openFindTextDialog},
    };
    for (const auto& entry : displayActions) {
        QAction* const action = ac->action(QLatin1String(entry.name));
        connect(action, &QAction::triggered, conn, entry.slot);
        addAction(action);
    }

    // Back and forward must move the history that the chooser uses, so the chooser's own comes
    // first. A window without a chooser uses its own.
    LMHistory* const h = m_keyChooser ? m_keyChooser->history() : history();
    QAction* const back = ac->action(QLatin1String(general::backInHistory::actionName));
    bool ok = connect(back, &QAction::triggered, h, &LMHistory::back);
    Q_ASSERT(ok);
    addAction(back);
    QAction* const forward = ac->action(QLatin1String(general::forwardInHistory::actionName));
    ok = connect(forward, &QAction::triggered, h, &LMHistory::fw);
    Q_ASSERT(ok);
    Q_UNUSED(ok);
    addAction(forward);

    // Runs when all shared actions exist; derived classes add theirs and apply their own group
    // afterwards.
    CLMConfig::setupAccelSettings(CLMConfig::allWindows, ac);
}

void CDisplayWindow::closeEvent(QCloseEvent* e) {
    if (queryClose())
        e->accept();
    else
        e->ignore();
}

// Stores and announces the options without rendering, so a caller who wants them on the page has
// to call lookup() afterwards.
void CDisplayWindow::setFilterOptions(const CSwordBackend::FilterOptions& filterOptions) {
    m_filterOptions = filterOptions;
    emit sigFilterOptionsChanged(m_filterOptions);
}

void CDisplayWindow::setDisplayOptions(const CSwordBackend::DisplayOptions& displayOptions) {
    m_displayOptions = displayOptions;
    emit sigDisplayOptionsChanged(m_displayOptions);
}

// Renders the current key again, through the derived class's lookupSwordKey() where there is one.
// Without a key it does nothing.
void CDisplayWindow::lookup() {
    if (m_swordKey)
        lookupSwordKey(m_swordKey);
}

void CDisplayWindow::slotSearchInModules() {
    Search::CSearchDialog::openDialog(modules(), QString(), nullptr);
}

// Hands over the window's current options, so that the print follows the switches set here rather
// than the defaults.
void CDisplayWindow::printAll() {
    displayWidget()->connectionsProxy()->printAll(m_displayOptions, m_filterOptions);
}

void CDisplayWindow::printAnchorWithText() {
    displayWidget()->connectionsProxy()->printAnchorWithText(m_displayOptions, m_filterOptions);
}

// Target of the "openLocation" action; a window without a key chooser ignores it.
void CDisplayWindow::setFocusKeyChooser() {
    if (m_keyChooser)
        m_keyChooser->setFocus();
}

// This slot and the four after it answer the main window's switches. Not all kinds of window have
// all the bars, so a missing one is skipped.
void CDisplayWindow::slotShowNavigator(bool show) {
    if (m_mainToolBar)
        m_mainToolBar->setVisible(show);
}

void CDisplayWindow::slotShowToolButtons(bool show) {
    if (m_buttonsToolBar)
        m_buttonsToolBar->setVisible(show);
}

void CDisplayWindow::slotShowModuleChooser(bool show) {
    if (m_moduleChooserBar)
        m_moduleChooserBar->setVisible(show);
}

void CDisplayWindow::slotShowFormatToolBar(bool show) {
    if (m_formatToolBar)
        m_formatToolBar->setVisible(show);
}

void CDisplayWindow::slotShowHeader(bool show) {
    if (m_headerBar)
        m_headerBar->setVisible(show);
}
