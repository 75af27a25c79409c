#include "frontend/displaywindow/ccommentaryreadwindow.h"

#include <QToolBar>

#include "backend/config/clmconfig.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/profile/cprofilewindow.h"
#include "lumora.h"
#include "util/cresmgr.h"
#include "util/directory.h"

namespace {

QAction* plainAction(LmActionCollection* a, const char* name, const QString& text, const QKeySequence& shortcut) {
    auto* action = new QAction(text, a);
    action->setShortcut(shortcut);
    a->addAction(QString::fromLatin1(name), action);
    return action;
}

} // namespace

CCommentaryReadWindow::CCommentaryReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : CLexiconReadWindow(modules, parent), m_syncAction(nullptr) {}

void CCommentaryReadWindow::insertKeyboardActions(LmActionCollection* a) {
    namespace bible = CResMgr::displaywindows::bibleWindow;
    namespace sync = CResMgr::displaywindows::commentaryWindow::syncWindow;
    plainAction(a, "nextBook", tr("Next book"), bible::nextBook::accel);
    plainAction(a, "previousBook", tr("Previous book"), bible::previousBook::accel);
    plainAction(a, "nextChapter", tr("Next chapter"), bible::nextChapter::accel);
    plainAction(a, "previousChapter", tr("Previous chapter"), bible::previousChapter::accel);
    plainAction(a, "nextVerse", tr("Next verse"), bible::nextVerse::accel);
    plainAction(a, "previousVerse", tr("Previous verse"), bible::previousVerse::accel);

    auto* syncAction = new QAction(util::directory::getIcon(sync::icon), tr("Synchronize"), a);
    syncAction->setCheckable(true);
    syncAction->setShortcut(sync::accel);
    syncAction->setToolTip(tr("Synchronize the displayed entry of this work with the active Bible window"));
    a->addAction(QString::fromLatin1(sync::actionName), syncAction);
}

void CCommentaryReadWindow::initActions() {
    LmActionCollection* ac = actionCollection();
    CLexiconReadWindow::initActions();
    insertKeyboardActions(ac);

    ac->action(QStringLiteral("nextEntry"))->setEnabled(false);
    ac->action(QStringLiteral("previousEntry"))->setEnabled(false);

    auto wire = [this, ac](const char* name, const char* slot) {
        QAction* action = ac->action(QString::fromLatin1(name));
        connect(action, SIGNAL(triggered()), this, slot);
        addAction(action);
    };
    wire("nextBook", SLOT(nextBook()));
    wire("previousBook", SLOT(previousBook()));
    wire("nextChapter", SLOT(nextChapter()));
    wire("previousChapter", SLOT(previousChapter()));
    wire("nextVerse", SLOT(nextVerse()));
    wire("previousVerse", SLOT(previousVerse()));

    m_syncAction = ac->action(CResMgr::displaywindows::commentaryWindow::syncWindow::actionName);
    addAction(m_syncAction);

    CLMConfig::setupAccelSettings(CLMConfig::commentaryWindow, ac);
}

void CCommentaryReadWindow::initToolbars() {
    CLexiconReadWindow::initToolbars();
    buttonsToolBar()->addAction(m_syncAction);
}

void CCommentaryReadWindow::setupMainWindowToolBars() {
    CLexiconReadWindow::setupMainWindowToolBars();
    if (Lumora* main = lmMainWindow())
        main->toolsToolBar()->addAction(m_syncAction);
}

void CCommentaryReadWindow::setupPopupMenu() { CLexiconReadWindow::setupPopupMenu(); }

bool CCommentaryReadWindow::syncAllowed() const { return m_syncAction && m_syncAction->isChecked(); }

void CCommentaryReadWindow::storeProfileSettings(Profile::CProfileWindow* profileWindow) {
    CLexiconReadWindow::storeProfileSettings(profileWindow);
    profileWindow->setWindowSettings(syncAllowed() ? 1 : 0);
}

void CCommentaryReadWindow::applyProfileSettings(Profile::CProfileWindow* profileWindow) {
    CLexiconReadWindow::applyProfileSettings(profileWindow);
    if (profileWindow->windowSettings() && m_syncAction)
        m_syncAction->setChecked(true);
}

void CCommentaryReadWindow::reload(CSwordBackend::SetupChangedReason reason) {
    CLexiconReadWindow::reload(reason);
    if (modules().isEmpty())
        return; // closed
    if (auto* k = dynamic_cast<CSwordVerseKey*>(key()))
        k->setLocale(backend()->booknameLanguage().toLatin1().constData());
    keyChooser()->refreshContent();
    CLMConfig::setupAccelSettings(CLMConfig::commentaryWindow, actionCollection());
}

void CCommentaryReadWindow::move(bool forward, int jumpType) {
    auto* k = dynamic_cast<CSwordVerseKey*>(key());
    Q_ASSERT(k);
    if (!k)
        return;
    const auto type = static_cast<CSwordVerseKey::JumpType>(jumpType);
    if (forward ? k->next(type) : k->previous(type))
        keyChooser()->setKey(key());
}

void CCommentaryReadWindow::nextBook() { move(true, CSwordVerseKey::UseBook); }
void CCommentaryReadWindow::previousBook() { move(false, CSwordVerseKey::UseBook); }
void CCommentaryReadWindow::nextChapter() { move(true, CSwordVerseKey::UseChapter); }
void CCommentaryReadWindow::previousChapter() { move(false, CSwordVerseKey::UseChapter); }
void CCommentaryReadWindow::nextVerse() { move(true, CSwordVerseKey::UseVerse); }
void CCommentaryReadWindow::previousVerse() { move(false, CSwordVerseKey::UseVerse); }
