/*
 * Shows commentaries at a verse and can follow the active Bible window. A checkable action holds
 * the choice to follow; it sits in the toolbars, is stored with the session and is read through
 * syncAllowed(). The following itself is driven from the Bible window, which asks syncAllowed()
 * and then calls lookupKey() with its position. Steps by book, chapter and verse go through
 * LmVerseNavigation.
 */
#include "frontend/displaywindow/ccommentaryreadwindow.h"

#include <QToolBar>

#include "backend/config/clmconfig.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmversenavigation.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/profile/cprofilewindow.h"
#include "lumora.h"
#include "util/cresmgr.h"
#include "util/directory.h"

CCommentaryReadWindow::CCommentaryReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : CLexiconReadWindow(modules, parent), m_syncAction(nullptr) {}

void CCommentaryReadWindow::insertKeyboardActions(LmActionCollection* a) {
    namespace sync = CResMgr::displaywindows::commentaryWindow::syncWindow;
    LmVerseNavigation::insertKeyboardActions(a);

    // The collection owns the action. Its name comes from the same constant that initActions()
    // uses to find it again.
    auto* syncAction = new QAction(util::directory::getIcon(sync::icon), tr("Synchronize"), a);
    syncAction->setCheckable(true);
    syncAction->setShortcut(sync::accel);
    syncAction->setToolTip(tr("Synchronize the displayed entry of this work with the active Bible window"));
    a->addAction(QString::fromLatin1(sync::actionName), syncAction);
}

// Fills the collection first, then looks actions up in it, and applies the shortcut settings once
// all of them exist.
void CCommentaryReadWindow::initActions() {
    LmActionCollection* ac = actionCollection();
    CLexiconReadWindow::initActions();
    insertKeyboardActions(ac);

    ac->action(QStringLiteral("nextEntry"))->setEnabled(false);
    ac->action(QStringLiteral("previousEntry"))->setEnabled(false);

    LmVerseNavigation::connectActions(this);

    m_syncAction = ac->action(CResMgr::displaywindows::commentaryWindow::syncWindow::actionName);
    // Makes the shortcut work in this window even while its toolbars are hidden. No slot is
    // connected, as the checked state is simply read when needed.
    addAction(m_syncAction);

    CLMConfig::setupAccelSettings(CLMConfig::commentaryWindow, ac);
}

// The base class comes first, so the synchronise button stands after the buttons it adds.
void CCommentaryReadWindow::initToolbars() {
    CLexiconReadWindow::initToolbars();
    buttonsToolBar()->addAction(m_syncAction);
}

// The same action goes into the main window's bar, so both buttons share one checked state.
void CCommentaryReadWindow::setupMainWindowToolBars() {
    CLexiconReadWindow::setupMainWindowToolBars();
    if (Lumora* main = lmMainWindow())
        main->toolsToolBar()->addAction(m_syncAction);
}

void CCommentaryReadWindow::setupPopupMenu() { CLexiconReadWindow::setupPopupMenu(); }

// False until initActions() has created the action, so a window still being built does not follow.
bool CCommentaryReadWindow::syncAllowed() const { return m_syncAction && m_syncAction->isChecked(); }

// Stores 1 while the window follows and 0 otherwise.
void CCommentaryReadWindow::storeProfileSettings(Profile::CProfileWindow* profileWindow) {
    CLexiconReadWindow::storeProfileSettings(profileWindow);
    profileWindow->setWindowSettings(syncAllowed() ? 1 : 0);
}

void CCommentaryReadWindow::applyProfileSettings(Profile::CProfileWindow* profileWindow) {
    CLexiconReadWindow::applyProfileSettings(profileWindow);
    // Setting the mark is enough, as nothing has to be shown or hidden. No lookup happens here:
    // the window moves when the Bible window next synchronises. A stored 0 leaves the action as it
    // is.
    if (profileWindow->windowSettings() && m_syncAction)
        m_syncAction->setChecked(true);
}

// An empty list after the base class has run means that no work is left to navigate in.
void CCommentaryReadWindow::reload(CSwordBackend::SetupChangedReason reason) {
    CLexiconReadWindow::reload(reason);
    if (modules().isEmpty())
        return; // closed
    LmVerseNavigation::reload(this);
    CLMConfig::setupAccelSettings(CLMConfig::commentaryWindow, actionCollection());
}

// The six steps differ only in direction, where true is forward, and in unit.
void CCommentaryReadWindow::nextBook() { LmVerseNavigation::step(this, true, CSwordVerseKey::UseBook); }
void CCommentaryReadWindow::previousBook() {
    LmVerseNavigation::step(this, false, CSwordVerseKey::UseBook);
}
void CCommentaryReadWindow::nextChapter() {
    LmVerseNavigation::step(this, true, CSwordVerseKey::UseChapter);
}
void CCommentaryReadWindow::previousChapter() {
    LmVerseNavigation::step(this, false, CSwordVerseKey::UseChapter);
}
void CCommentaryReadWindow::nextVerse() { LmVerseNavigation::step(this, true, CSwordVerseKey::UseVerse); }
void CCommentaryReadWindow::previousVerse() {
    LmVerseNavigation::step(this, false, CSwordVerseKey::UseVerse);
}
