/*
 * Shows entries of lexicons and serves as the base for the Bible, commentary and book windows. The
 * constructor makes the key, initView() the display, key chooser and toolbars, and initActions()
 * the actions; the toolbar, connection and popup menu steps then use these members, so they have
 * to come later. A key picked in a chooser goes to lookupSwordKey(), and history changes come back
 * as enabled states of the two history buttons. The same action objects sit in the window's own
 * toolbars and in the main window's, so one state change shows in both.
 */
#include "frontend/displaywindow/clexiconreadwindow.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTextStream>
#include <QToolBar>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordldkey.h"
#include "frontend/cexportmanager.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/display/creaddisplay.h"
#include "frontend/display/lmhtmlreaddisplay.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmdisplaysettingsbutton.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/displaywindow/lmtextwindowheader.h"
#include "frontend/displaywindow/lmtoolbarpopupaction.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/keychooser/lmhistory.h"
#include "lumora.h"
#include "util/cresmgr.h"
#include "util/tool.h"

CLexiconReadWindow::CLexiconReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : CReadWindow(modules, parent) {
    // The list must not be empty. The key is made this early because initView() hands key() to the
    // key chooser.
    setKey(CSwordKey::createInstance(modules.first()));
}

CLexiconReadWindow::~CLexiconReadWindow() = default;

void CLexiconReadWindow::insertKeyboardActions(LmActionCollection* a) {
    namespace lex = CResMgr::displaywindows::lexiconWindow;
    // The names given here are the ones initActions() looks up again, so a name has to be changed
    // in both places.
    a->addTextAction(QStringLiteral("nextEntry"), tr("Next entry"), lex::nextEntry::accel);
    a->addTextAction(QStringLiteral("previousEntry"), tr("Previous entry"), lex::previousEntry::accel);
    a->addTextAction(QStringLiteral("copyReferenceOnly"), tr("Copy reference only"));
    a->addTextAction(QStringLiteral("saveHtml"), tr("Save entry as HTML"));
    a->addTextAction(QStringLiteral("printReferenceOnly"), tr("Print reference only"));
    a->addTextAction(QStringLiteral("copyEntryWithText"), tr("Entry with text"));
    a->addTextAction(QStringLiteral("saveEntryAsPlain"), tr("Entry as plain text"));
    a->addTextAction(QStringLiteral("printEntryWithText"), tr("Entry with text"));
    a->addTextAction(QLatin1String(CResMgr::displaywindows::general::findStrongs::actionName),
                     tr("Strong's Search"), CResMgr::displaywindows::general::findStrongs::accel);
}

void CLexiconReadWindow::initActions() {
    LmActionCollection* ac = actionCollection();
    // Runs first because the history and text actions fetched below are not registered by this
    // class and have to be in the collection by then.
    CReadWindow::initActions();
    insertKeyboardActions(ac);

    // The cast gives null when the action is missing or is not a popup action; the assertion
    // catches that in debug builds, before the popup menu is used in initConnections().
    m_actions.backInHistory = qobject_cast<LmToolBarPopupAction*>(
        ac->action(CResMgr::displaywindows::general::backInHistory::actionName));
    Q_ASSERT(m_actions.backInHistory);
    addAction(m_actions.backInHistory);
    m_actions.forwardInHistory = qobject_cast<LmToolBarPopupAction*>(
        ac->action(CResMgr::displaywindows::general::forwardInHistory::actionName));
    Q_ASSERT(m_actions.forwardInHistory);
    addAction(m_actions.forwardInHistory);

    // Needs the display, so initView() has to have run.
    CDisplayConnections* display = displayWidget()->connectionsProxy();
    // Looks an action up by name, connects it to the slot and adds it to the window, which lets
    // its shortcut work even while it sits in no visible menu or toolbar. The name must be
    // registered already, as a null action is not handled. The action is returned so that it can
    // be kept for the menus.
    const auto wire = [this, ac](const char* name, auto* receiver, auto slot) {
        QAction* action = ac->action(QLatin1String(name));
        connect(action, &QAction::triggered, receiver, slot);
        addAction(action);
        return action;
    };
    wire("nextEntry", this, &CLexiconReadWindow::nextEntry);
    wire("previousEntry", this, &CLexiconReadWindow::previousEntry);
    m_actions.findStrongs = wire(CResMgr::displaywindows::general::findStrongs::actionName, this,
                                 &CLexiconReadWindow::openSearchStrongsDialog);
    m_actions.copy.reference = wire("copyReferenceOnly", display, &CDisplayConnections::copyAnchorOnly);
    m_actions.copy.entry = wire("copyEntryWithText", display, &CDisplayConnections::copyAll);
    m_actions.save.entryAsPlain = wire("saveEntryAsPlain", this, &CLexiconReadWindow::saveAsPlain);
    m_actions.save.entryAsHTML = wire("saveHtml", this, &CLexiconReadWindow::saveAsHTML);
    m_actions.print.reference = wire("printReferenceOnly", this, &CLexiconReadWindow::printAnchorWithText);
    m_actions.print.entry = wire("printEntryWithText", this, &CLexiconReadWindow::printAll);

    // These three are only fetched for the popup menu; neither their registration nor their
    // connection happens in this class.
    m_actions.selectAll = ac->action(QStringLiteral("selectAll"));
    m_actions.findText = ac->action(QStringLiteral("findText"));
    m_actions.copy.selectedText = ac->action(QStringLiteral("copySelectedText"));
    Q_ASSERT(m_actions.selectAll && m_actions.findText && m_actions.copy.selectedText);

    // Comes last so that the collection already holds all the actions added above.
    CLMConfig::setupAccelSettings(CLMConfig::lexiconWindow, ac);
}

void CLexiconReadWindow::initView() {
    setDisplayWidget(CDisplay::createReadInstance(this, nullptr));
    setCentralWidget(displayWidget()->view());
    setWindowIcon(util::tool::getIconForModule(modules().first()));

    // Made before the key chooser, which takes this toolbar as its parent.
    setMainToolBar(new QToolBar(this));
    addToolBar(mainToolBar());

    setKeyChooser(CKeyChooser::createInstance(modules(), history(), key(), mainToolBar()));

    setModuleChooserBar(new LmModuleChooserBar(this));
    moduleChooserBar()->setModules(getModuleList(), modules().first()->type(), this);
    addToolBar(moduleChooserBar());

    setButtonsToolBar(new QToolBar(this));
    addToolBar(buttonsToolBar());

    // Puts the header bar in a row of its own below the other toolbars.
    addToolBarBreak();

    setHeaderBar(new QToolBar(this));
    addToolBar(headerBar());
}

// Fills the toolbars made in initView() with the actions fetched in initActions(), so both have to
// run first.
void CLexiconReadWindow::initToolbars() {
    Q_ASSERT(m_actions.backInHistory);
    mainToolBar()->addWidget(keyChooser());
    mainToolBar()->addAction(m_actions.backInHistory);
    mainToolBar()->addAction(m_actions.forwardInHistory);

    QAction* search = actionCollection()->action(CResMgr::displaywindows::general::search::actionName);
    Q_ASSERT(search);
    buttonsToolBar()->addAction(search);

    auto* button = new LmDisplaySettingsButton(buttonsToolBar());
    setDisplaySettingsButton(button);
    buttonsToolBar()->addWidget(button);

    auto* header = new LmTextWindowHeader(modules().first()->type(), getModuleList(), this);
    headerBar()->addWidget(header);
}

// Fills the main window's toolbars with a second set of controls for this window. The actions are
// shared, but the key chooser and the settings button are made anew on each call, since clearing a
// toolbar deletes the widgets in it. Without a main window nothing is done.
void CLexiconReadWindow::setupMainWindowToolBars() {
    Lumora* main = lmMainWindow();
    if (!main)
        return;

    addMainWindowKeyChooser(main->navToolBar());
    main->navToolBar()->addAction(m_actions.backInHistory);
    main->navToolBar()->addAction(m_actions.forwardInHistory);

    main->worksToolBar()->setModules(getModuleList(), modules().first()->type(), this);

    QAction* search = actionCollection()->action(CResMgr::displaywindows::general::search::actionName);
    Q_ASSERT(search);
    main->toolsToolBar()->addAction(search);
    auto* button = new LmDisplaySettingsButton(buttonsToolBar());
    // From here on the button in the main window is the registered one, in place of the one set in
    // initToolbars().
    setDisplaySettingsButton(button);
    main->toolsToolBar()->addWidget(button);
}

// Connects the new chooser in both directions: its choice is looked up in this window, and a key
// change of the window updates the chooser. Qt drops both connections when the chooser is deleted,
// so repeated filling leaves no stale ones. Returns null, with the toolbar untouched, if no
// chooser could be made.
CKeyChooser* CLexiconReadWindow::addMainWindowKeyChooser(QToolBar* bar) {
    CKeyChooser* const chooser = CKeyChooser::createInstance(modules(), history(), key(), bar);
    if (chooser == nullptr)
        return nullptr;
    bar->addWidget(chooser);
    connect(chooser, &CKeyChooser::keyChanged, this, &CLexiconReadWindow::lookupSwordKey);
    connect(this, &CDisplayWindow::sigKeyChanged, chooser, &CKeyChooser::updateKey);
    return chooser;
}

void CLexiconReadWindow::initConnections() {
    Q_ASSERT(keyChooser());
    connect(keyChooser(), &CKeyChooser::keyChanged, this, &CLexiconReadWindow::lookupSwordKey);
    connect(history(), &LMHistory::historyChanged, this, &CLexiconReadWindow::slotUpdateHistoryButtons);

    // The history menus are filled only when about to open, so they show the state of that moment.
    // The chosen entry's action is passed on to LMHistory::move().
    QMenu* const back = m_actions.backInHistory->popupMenu();
    connect(back, &QMenu::aboutToShow, this, &CLexiconReadWindow::slotFillBackHistory);
    connect(back, &QMenu::triggered, history(), &LMHistory::move);
    QMenu* const forward = m_actions.forwardInHistory->popupMenu();
    connect(forward, &QMenu::aboutToShow, this, &CLexiconReadWindow::slotFillForwardHistory);
    connect(forward, &QMenu::triggered, history(), &LMHistory::move);
}

void CLexiconReadWindow::addRawHtmlEntry(QMenu* saveMenu) {
    // An unset property reads as false, so the entry appears only when the application object
    // carries this one with a true value.
    if (qApp->property("--debug").toBool()) {
        auto* raw = new QAction(QStringLiteral("Raw HTML"), this);
        connect(raw, &QAction::triggered, this, &CLexiconReadWindow::saveRawHTML);
        saveMenu->addAction(raw);
    }
}

// Uses the actions stored by initActions(), which has to run first. The submenus have the popup as
// parent and are deleted with it.
void CLexiconReadWindow::setupPopupMenu() {
    popup()->setTitle(tr("Lexicon window"));
    popup()->setIcon(util::tool::getIconForModule(modules().first()));
    popup()->addAction(m_actions.findText);
    popup()->addAction(m_actions.findStrongs);
    popup()->addAction(m_actions.selectAll);
    popup()->addSeparator();

    m_actions.copyMenu = new QMenu(tr("Copy..."), popup());
    m_actions.copyMenu->addAction(m_actions.copy.reference);
    m_actions.copyMenu->addAction(m_actions.copy.entry);
    m_actions.copyMenu->addSeparator();
    m_actions.copyMenu->addAction(m_actions.copy.selectedText);
    popup()->addMenu(m_actions.copyMenu);

    m_actions.saveMenu = new QMenu(tr("Save..."), popup());
    m_actions.saveMenu->addAction(m_actions.save.entryAsPlain);
    m_actions.saveMenu->addAction(m_actions.save.entryAsHTML);
    addRawHtmlEntry(m_actions.saveMenu);
    popup()->addMenu(m_actions.saveMenu);

    m_actions.printMenu = new QMenu(tr("Print..."), popup());
    m_actions.printMenu->addAction(m_actions.print.reference);
    m_actions.printMenu->addAction(m_actions.print.entry);
    popup()->addMenu(m_actions.printMenu);
}

// Adapts the entries to what the display reports now: the Strong's search needs a lemma at the
// current node, the reference entries an active anchor, and copying the selection a selection. The
// unchecked cast relies on the display being a CReadDisplay, as made in initView(); a derived
// window with another kind of display has to override this.
void CLexiconReadWindow::updatePopupMenu() {
    auto* display = static_cast<CReadDisplay*>(displayWidget());
    m_actions.findStrongs->setEnabled(!display->getCurrentNodeInfo().value(CDisplay::Lemma).isNull());
    m_actions.copy.reference->setEnabled(display->hasActiveAnchor());
    m_actions.print.reference->setEnabled(display->hasActiveAnchor());
    m_actions.copy.selectedText->setEnabled(display->hasSelection());
}

void CLexiconReadWindow::reload(CSwordBackend::SetupChangedReason reason) {
    CReadWindow::reload(reason);
    CLMConfig::setupAccelSettings(CLMConfig::lexiconWindow, actionCollection());
}

// Null when the window's key is of another kind, as it can be in derived windows; callers have to
// test for it.
CSwordLDKey* CLexiconReadWindow::ldKey() { return dynamic_cast<CSwordLDKey*>(key()); }

void CLexiconReadWindow::nextEntry() {
    // only lexicon keys have entries; the derived windows disable this
    if (CSwordLDKey* k = ldKey()) {
        // Moves the window's own key object in place, then hands the same object to the chooser so
        // that both stand on the new entry.
        k->NextEntry();
        keyChooser()->setKey(k);
    }
}

void CLexiconReadWindow::previousEntry() {
    if (CSwordLDKey* k = ldKey()) {
        k->PreviousEntry();
        keyChooser()->setKey(k);
    }
}

// Exports the window's current key with its own filter and display options, so the choices made in
// this window apply to the file as well; saveAsPlain() differs only in the format.
void CLexiconReadWindow::saveAsHTML() {
    CExportManager mgr(tr("Saving entry ..."), true, tr("Saving"), filterOptions(), displayOptions());
    mgr.saveKey(key(), CExportManager::FormatHtml, true);
}

void CLexiconReadWindow::saveAsPlain() {
    CExportManager mgr(tr("Saving entry ..."), true, tr("Saving"), filterOptions(), displayOptions());
    mgr.saveKey(key(), CExportManager::FormatText, true);
}

void CLexiconReadWindow::saveRawHTML() {
    const QString fileName = QFileDialog::getSaveFileName(nullptr, QString(), QString(), QString());
    // The name is empty when the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    // Checked before the file is opened, because opening for writing empties an existing file.
    auto* display = dynamic_cast<LmHtmlReadDisplay*>(displayWidget());
    if (!display) {
        qDebug("No htmlreaddisplay widget!");
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug("could not open file");
        return;
    }
    QTextStream out(&file);
    // Without this the stream would write in the locale's encoding and could lose characters.
    out.setCodec("UTF-8");
    out << display->getCurrentSource();
}

void CLexiconReadWindow::slotFillBackHistory() {
    QMenu* menu = m_actions.backInHistory->popupMenu();
    // Emptied on every opening, as the entries of the last one would otherwise stay and pile up.
    menu->clear();
    for (QAction* a : history()->getBackList())
        menu->addAction(a);
}

void CLexiconReadWindow::slotFillForwardHistory() {
    QMenu* menu = m_actions.forwardInHistory->popupMenu();
    menu->clear();
    for (QAction* a : history()->getFwList())
        menu->addAction(a);
}

// Receives the history's state after each change, one flag per direction. Disabling an action
// greys out its button in both the window's and the main window's toolbar.
void CLexiconReadWindow::slotUpdateHistoryButtons(bool backEnabled, bool fwEnabled) {
    Q_ASSERT(m_actions.backInHistory && keyChooser());
    m_actions.backInHistory->setEnabled(backEnabled);
    m_actions.forwardInHistory->setEnabled(fwEnabled);
}
