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

namespace {

QAction* plainAction(LmActionCollection* a, const char* name, const QString& text, const QKeySequence& shortcut) {
    auto* action = new QAction(text, a);
    action->setShortcut(shortcut);
    a->addAction(QString::fromLatin1(name), action);
    return action;
}

} // namespace

CLexiconReadWindow::CLexiconReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : CReadWindow(modules, parent) {
    setKey(CSwordKey::createInstance(modules.first()));
}

CLexiconReadWindow::~CLexiconReadWindow() = default;

void CLexiconReadWindow::insertKeyboardActions(LmActionCollection* a) {
    namespace lex = CResMgr::displaywindows::lexiconWindow;
    plainAction(a, "nextEntry", tr("Next entry"), lex::nextEntry::accel);
    plainAction(a, "previousEntry", tr("Previous entry"), lex::previousEntry::accel);
    plainAction(a, "copyReferenceOnly", tr("Copy reference only"), QKeySequence());
    plainAction(a, "saveHtml", tr("Save entry as HTML"), QKeySequence());
    plainAction(a, "printReferenceOnly", tr("Print reference only"), QKeySequence());
    plainAction(a, "copyEntryWithText", tr("Entry with text"), QKeySequence());
    plainAction(a, "saveEntryAsPlain", tr("Entry as plain text"), QKeySequence());
    plainAction(a, "printEntryWithText", tr("Entry with text"), QKeySequence());
    plainAction(a, CResMgr::displaywindows::general::findStrongs::actionName, tr("Strong's Search"),
                CResMgr::displaywindows::general::findStrongs::accel);
}

void CLexiconReadWindow::initActions() {
    LmActionCollection* ac = actionCollection();
    CReadWindow::initActions();
    insertKeyboardActions(ac);

    m_actions.backInHistory = qobject_cast<LmToolBarPopupAction*>(
        ac->action(CResMgr::displaywindows::general::backInHistory::actionName));
    Q_ASSERT(m_actions.backInHistory);
    addAction(m_actions.backInHistory);
    m_actions.forwardInHistory = qobject_cast<LmToolBarPopupAction*>(
        ac->action(CResMgr::displaywindows::general::forwardInHistory::actionName));
    Q_ASSERT(m_actions.forwardInHistory);
    addAction(m_actions.forwardInHistory);

    CDisplayConnections* display = displayWidget()->connectionsProxy();
    auto wire = [this, ac](const char* name, const QObject* receiver, const char* slot) {
        QAction* action = ac->action(QString::fromLatin1(name));
        connect(action, SIGNAL(triggered()), receiver, slot);
        addAction(action);
        return action;
    };
    wire("nextEntry", this, SLOT(nextEntry()));
    wire("previousEntry", this, SLOT(previousEntry()));
    m_actions.findStrongs = wire(CResMgr::displaywindows::general::findStrongs::actionName, this,
                                 SLOT(openSearchStrongsDialog()));
    m_actions.copy.reference = wire("copyReferenceOnly", display, SLOT(copyAnchorOnly()));
    m_actions.copy.entry = wire("copyEntryWithText", display, SLOT(copyAll()));
    m_actions.save.entryAsPlain = wire("saveEntryAsPlain", this, SLOT(saveAsPlain()));
    m_actions.save.entryAsHTML = wire("saveHtml", this, SLOT(saveAsHTML()));
    m_actions.print.reference = wire("printReferenceOnly", this, SLOT(printAnchorWithText()));
    m_actions.print.entry = wire("printEntryWithText", this, SLOT(printAll()));

    m_actions.selectAll = ac->action(QStringLiteral("selectAll"));
    m_actions.findText = ac->action(QStringLiteral("findText"));
    m_actions.copy.selectedText = ac->action(QStringLiteral("copySelectedText"));
    Q_ASSERT(m_actions.selectAll && m_actions.findText && m_actions.copy.selectedText);

    CLMConfig::setupAccelSettings(CLMConfig::lexiconWindow, ac);
}

void CLexiconReadWindow::initView() {
    setDisplayWidget(CDisplay::createReadInstance(this, nullptr));
    setCentralWidget(displayWidget()->view());
    setWindowIcon(util::tool::getIconForModule(modules().first()));

    setMainToolBar(new QToolBar(this));
    addToolBar(mainToolBar());

    setKeyChooser(CKeyChooser::createInstance(modules(), history(), key(), mainToolBar()));

    setModuleChooserBar(new LmModuleChooserBar(this));
    moduleChooserBar()->setModules(getModuleList(), modules().first()->type(), this);
    addToolBar(moduleChooserBar());

    setButtonsToolBar(new QToolBar(this));
    addToolBar(buttonsToolBar());

    addToolBarBreak();

    setHeaderBar(new QToolBar(this));
    addToolBar(headerBar());
}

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

void CLexiconReadWindow::setupMainWindowToolBars() {
    Lumora* main = lmMainWindow();
    if (!main)
        return;

    CKeyChooser* chooser = CKeyChooser::createInstance(modules(), history(), key(), main->navToolBar());
    if (chooser) {
        main->navToolBar()->addWidget(chooser);
        bool ok = connect(chooser, SIGNAL(keyChanged(CSwordKey*)), this, SLOT(lookupSwordKey(CSwordKey*)));
        Q_ASSERT(ok);
        ok = connect(this, SIGNAL(sigKeyChanged(CSwordKey*)), chooser, SLOT(updateKey(CSwordKey*)));
        Q_ASSERT(ok);
        Q_UNUSED(ok);
    }
    main->navToolBar()->addAction(m_actions.backInHistory);
    main->navToolBar()->addAction(m_actions.forwardInHistory);

    main->worksToolBar()->setModules(getModuleList(), modules().first()->type(), this);

    QAction* search = actionCollection()->action(CResMgr::displaywindows::general::search::actionName);
    Q_ASSERT(search);
    main->toolsToolBar()->addAction(search);
    auto* button = new LmDisplaySettingsButton(buttonsToolBar());
    setDisplaySettingsButton(button);
    main->toolsToolBar()->addWidget(button);
}

void CLexiconReadWindow::initConnections() {
    Q_ASSERT(keyChooser());
    connect(keyChooser(), SIGNAL(keyChanged(CSwordKey*)), this, SLOT(lookupSwordKey(CSwordKey*)));
    connect(history(), SIGNAL(historyChanged(bool, bool)), this, SLOT(slotUpdateHistoryButtons(bool, bool)));

    bool ok = connect(m_actions.backInHistory->popupMenu(), SIGNAL(aboutToShow()), this,
                      SLOT(slotFillBackHistory()));
    Q_ASSERT(ok);
    ok = connect(m_actions.backInHistory->popupMenu(), SIGNAL(triggered(QAction*)), history(),
                 SLOT(move(QAction*)));
    Q_ASSERT(ok);
    ok = connect(m_actions.forwardInHistory->popupMenu(), SIGNAL(aboutToShow()), this,
                 SLOT(slotFillForwardHistory()));
    Q_ASSERT(ok);
    ok = connect(m_actions.forwardInHistory->popupMenu(), SIGNAL(triggered(QAction*)), history(),
                 SLOT(move(QAction*)));
    Q_ASSERT(ok);
    Q_UNUSED(ok);
}

void CLexiconReadWindow::addRawHtmlEntry(QMenu* saveMenu) {
    if (qApp->property("--debug").toBool()) {
        auto* raw = new QAction(QStringLiteral("Raw HTML"), this);
        connect(raw, SIGNAL(triggered()), this, SLOT(saveRawHTML()));
        saveMenu->addAction(raw);
    }
}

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

CSwordLDKey* CLexiconReadWindow::ldKey() { return dynamic_cast<CSwordLDKey*>(key()); }

void CLexiconReadWindow::nextEntry() {
    // only lexicon keys have entries; the derived windows disable this
    if (CSwordLDKey* k = ldKey()) {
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
    if (fileName.isEmpty())
        return;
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
    out.setCodec("UTF-8");
    out << display->getCurrentSource();
}

void CLexiconReadWindow::slotFillBackHistory() {
    QMenu* menu = m_actions.backInHistory->popupMenu();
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

void CLexiconReadWindow::slotUpdateHistoryButtons(bool backEnabled, bool fwEnabled) {
    Q_ASSERT(m_actions.backInHistory && keyChooser());
    m_actions.backInHistory->setEnabled(backEnabled);
    m_actions.forwardInHistory->setEnabled(fwEnabled);
}
