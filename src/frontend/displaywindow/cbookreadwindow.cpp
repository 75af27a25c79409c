/*
 * Shows a book's text in a splitter beside a tree of its sections, and keeps the tree and the
 * toolbar's key chooser on the same position. initView() builds the whole layout itself instead of
 * extending the base class, and must run before the actions, toolbars and connections that use its
 * parts. One checkable action decides whether the tree is visible, and its state is what the
 * session stores. After a change of works, the tree is given the new list separately from the
 * toolbar's chooser.
 */
#include "frontend/displaywindow/cbookreadwindow.h"

#include <QSplitter>
#include <QToolBar>

#include "backend/config/clmconfig.h"
#include "backend/keys/cswordkey.h"
#include "frontend/display/creaddisplay.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmdisplaysettingsbutton.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/displaywindow/lmtoolbarpopupaction.h"
#include "frontend/keychooser/cbooktreechooser.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/profile/cprofilewindow.h"
#include "lumora.h"
#include "util/cresmgr.h"
#include "util/tool.h"

CBookReadWindow::CBookReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : CLexiconReadWindow(modules, parent), m_treeAction(nullptr), m_treeChooser(nullptr) {}

// The collection is the parent of the action and deletes it. Being checkable, the action itself
// remembers whether the tree is shown.
void CBookReadWindow::insertKeyboardActions(LmActionCollection* a) {
    auto* toggle = new QAction(tr("Toggle tree view"), a);
    toggle->setCheckable(true);
    toggle->setShortcut(CResMgr::displaywindows::bookWindow::toggleTree::accel);
    a->addAction(QStringLiteral("toggleTree"), toggle);
}

void CBookReadWindow::initActions() {
    LmActionCollection* ac = actionCollection();
    CLexiconReadWindow::initActions();
    insertKeyboardActions(ac);

    // The entry actions stay findable by name but cannot be used in book windows.
    ac->action(QStringLiteral("nextEntry"))->setEnabled(false);
    ac->action(QStringLiteral("previousEntry"))->setEnabled(false);

    m_treeAction = ac->action(QStringLiteral("toggleTree"));
    // Connected to triggered, not toggled: setChecked() from code changes the mark without showing
    // or hiding the tree.
    connect(m_treeAction, &QAction::triggered, this, &CBookReadWindow::treeToggled);
    addAction(m_treeAction);

    CLMConfig::setupAccelSettings(CLMConfig::bookWindow, ac);
}

void CBookReadWindow::initView() {
    auto* splitter = new QSplitter(this);
    // Both parts are children of the splitter, which lays them out in the order they are made: the
    // tree first, then the text.
    m_treeChooser = new CBookTreeChooser(modules(), history(), key(), splitter);
    setDisplayWidget(CDisplay::createReadInstance(this, splitter));
    // Hidden from the start, to agree with the unchecked action that initToolbars() sets up.
    m_treeChooser->hide();

    setMainToolBar(new QToolBar(this));
    mainToolBar()->setAllowedAreas(Qt::TopToolBarArea);
    mainToolBar()->setFloatable(false);
    addToolBar(mainToolBar());

    // Needs the main toolbar as its parent, so the bar is made first. It gets the same history and
    // key as the tree.
    setKeyChooser(CKeyChooser::createInstance(modules(), history(), key(), mainToolBar()));

    setModuleChooserBar(new LmModuleChooserBar(this));
    moduleChooserBar()->setModules(getModuleList(), modules().first()->type(), this);
    addToolBar(moduleChooserBar());

    setButtonsToolBar(new QToolBar(this));
    buttonsToolBar()->setAllowedAreas(Qt::TopToolBarArea);
    buttonsToolBar()->setFloatable(false);
    addToolBar(buttonsToolBar());

    setCentralWidget(splitter);
    setWindowIcon(util::tool::getIconForModule(modules().first()));
}

// Relies on initActions() having set the history actions and the tree action.
void CBookReadWindow::initToolbars() {
    Q_ASSERT(m_treeAction && m_actions.backInHistory);
    mainToolBar()->addAction(m_actions.backInHistory);
    mainToolBar()->addAction(m_actions.forwardInHistory);
    mainToolBar()->addWidget(keyChooser());

    // Emits no triggered signal, so treeToggled() does not run; the tree is hidden already.
    m_treeAction->setChecked(false);
    buttonsToolBar()->addAction(m_treeAction);
    auto* button = new LmDisplaySettingsButton(buttonsToolBar());
    setDisplaySettingsButton(button);
    buttonsToolBar()->addWidget(button);
    QAction* search = actionCollection()->action(CResMgr::displaywindows::general::search::actionName);
    if (actionCollection()->actions().contains(search))
        buttonsToolBar()->addAction(search);
}

// Runs at each activation of the window, after the main window's bars have been cleared. The
// actions are shared with the window's own toolbar, but the settings button is made anew, since
// clearing the bar deletes the previous one.
void CBookReadWindow::setupMainWindowToolBars() {
    Lumora* main = lmMainWindow();
    if (!main)
        return;
    main->navToolBar()->addAction(m_actions.backInHistory);
    main->navToolBar()->addAction(m_actions.forwardInHistory);
    addMainWindowKeyChooser(main->navToolBar());

    main->worksToolBar()->setModules(getModuleList(), modules().first()->type(), this);

    main->toolsToolBar()->addAction(m_treeAction);
    auto* button = new LmDisplaySettingsButton(buttonsToolBar());
    setDisplaySettingsButton(button);
    main->toolsToolBar()->addWidget(button);
    QAction* search = actionCollection()->action(CResMgr::displaywindows::general::search::actionName);
    if (actionCollection()->actions().contains(search))
        main->toolsToolBar()->addAction(search);
}

void CBookReadWindow::initConnections() {
    CLexiconReadWindow::initConnections();
    // A choice in the tree renders the section and moves the toolbar's chooser; a choice in the
    // toolbar's chooser is mirrored in the tree.
    connect(m_treeChooser, &CKeyChooser::keyChanged, this, &CBookReadWindow::lookupSwordKey);
    connect(m_treeChooser, &CKeyChooser::keyChanged, keyChooser(), &CKeyChooser::updateKey);
    connect(keyChooser(), &CKeyChooser::keyChanged, m_treeChooser, &CKeyChooser::updateKey);
}

void CBookReadWindow::setupPopupMenu() { CLexiconReadWindow::setupPopupMenu(); }

// A checkable action changes its state before it emits triggered, so the state read here is
// already the new one.
void CBookReadWindow::treeToggled() {
    if (m_treeAction->isChecked())
        m_treeChooser->show();
    else
        m_treeChooser->hide();
}

// With no works left the base class closes the window, and the tree is not given an empty list.
void CBookReadWindow::modulesChanged() {
    CLexiconReadWindow::modulesChanged();
    if (!modules().isEmpty() && m_treeChooser)
        m_treeChooser->setModules(modules(), true);
}

// The base class updates only the toolbar's chooser. The tree needs the reloaded works too, as the
// old work objects are replaced.
void CBookReadWindow::reload(CSwordBackend::SetupChangedReason reason) {
    CLexiconReadWindow::reload(reason);
    if (modules().isEmpty())
        return; // closed
    if (m_treeChooser)
        m_treeChooser->setModules(modules(), true);
    // a changed book shortcut reaches open book windows too
    CLMConfig::setupAccelSettings(CLMConfig::bookWindow, actionCollection());
}

// Stores 1 for a visible tree and 0 for a hidden one.
void CBookReadWindow::storeProfileSettings(Profile::CProfileWindow* profileWindow) {
    CLexiconReadWindow::storeProfileSettings(profileWindow);
    profileWindow->setWindowSettings(m_treeAction && m_treeAction->isChecked() ? 1 : 0);
}

void CBookReadWindow::applyProfileSettings(Profile::CProfileWindow* profileWindow) {
    CLexiconReadWindow::applyProfileSettings(profileWindow);
    // Triggering flips the state and runs treeToggled(), which setChecked() would not. It counts
    // on the action being unchecked, as initToolbars() leaves it.
    if (profileWindow->windowSettings() && m_treeAction)
        m_treeAction->activate(QAction::Trigger);
}
