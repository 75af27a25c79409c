/*
 * Runs a text editor for one entry of a work, with actions to synchronise, save, delete and
 * restore. initView() makes the display and toolbars and initActions() the actions; initToolbars()
 * needs both, and initConnections() also needs the key chooser made there. A key from either
 * chooser goes through lookupSwordKey(), which hands it to the base class and then calls
 * textChanged(). The editor's modified flag is the shared state: restoring, deleting and saving
 * under the shown entry clear it, and textChanged() turns it into the enabled state of save and
 * restore.
 */
#include "frontend/displaywindow/cplainwritewindow.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/display/cwritedisplay.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/profile/cprofilewindow.h"
#include "lumora.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"
#include "util/tool.h"

#include <QRegularExpression>
#include <QToolBar>

namespace {

// The collection becomes the action's parent and so deletes it. The name is the handle by which
// action() finds it again.
QAction* addWindowAction(LmActionCollection* a, const char* name, const QString& icon,
                         const QString& text, const QKeySequence& shortcut, const QString& tip) {
    auto* action = new QAction(util::directory::getIcon(icon), text, a);
    action->setShortcut(shortcut);
    action->setToolTip(tip);
    a->addAction(QLatin1String(name), action);
    return action;
}

// Feeds the window's own actions, its button toolbar and the main window's tools toolbar, in this
// order. A name listed here must also be registered by insertKeyboardActions().
const char* const toolbarActions[] = {
    CResMgr::displaywindows::commentaryWindow::syncWindow::actionName,
    CResMgr::displaywindows::writeWindow::saveText::actionName,
    CResMgr::displaywindows::writeWindow::deleteEntry::actionName,
    CResMgr::displaywindows::writeWindow::restoreText::actionName,
};

} // namespace

CPlainWriteWindow::CPlainWriteWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : CWriteWindow(modules, parent) {
    // The list must not be empty, as first() does not check. The key has to exist before
    // initToolbars() gives it to the chooser.
    setKey(CSwordKey::createInstance(modules.first()));
}

void CPlainWriteWindow::insertKeyboardActions(LmActionCollection* a) {
    namespace sync = CResMgr::displaywindows::commentaryWindow::syncWindow;
    namespace ww = CResMgr::displaywindows::writeWindow;
    QAction* const syncAction =
        addWindowAction(a, sync::actionName, sync::icon, tr("Sync with active Bible"), sync::accel,
                        tr("Synchronize (show the same verse) with the active Bible window"));
    // This action needs no slot in initActions(): its checked state is the setting itself, read by
    // syncAllowed().
    syncAction->setCheckable(true);
    addWindowAction(a, ww::saveText::actionName, ww::saveText::icon, tr("Save text"),
                    ww::saveText::accel, tr("Save text"));
    addWindowAction(a, ww::deleteEntry::actionName, ww::deleteEntry::icon, tr("Delete current entry"),
                    ww::deleteEntry::accel, tr("Delete current entry (no undo)"));
    addWindowAction(a, ww::restoreText::actionName, ww::restoreText::icon, tr("Restore original text"),
                    ww::restoreText::accel, tr("Restore original text, new text will be lost"));
}

QAction* CPlainWriteWindow::action(const char* name) const {
    return actionCollection()->action(QLatin1String(name));
}

void CPlainWriteWindow::initView() {
    setDisplayWidget(CDisplay::createWriteInstance(this, CDisplay::PlainWriteDisplay));
    setCentralWidget(displayWidget()->view());
    if (!modules().isEmpty())
        setWindowIcon(util::tool::getIconForModule(modules().first()));
    setMainToolBar(new QToolBar(this));
    setButtonsToolBar(new QToolBar(this));
    addToolBar(mainToolBar());
    addToolBar(buttonsToolBar());
}

void CPlainWriteWindow::initActions() {
    CWriteWindow::initActions();
    insertKeyboardActions(actionCollection());
    namespace ww = CResMgr::displaywindows::writeWindow;
    // The lambda picks the overload without a key and drops both the signal's bool and the result.
    bool ok = connect(action(ww::saveText::actionName), &QAction::triggered, this,
                      [this] { saveCurrentText(); });
    Q_ASSERT(ok);
    ok = connect(action(ww::deleteEntry::actionName), &QAction::triggered, this,
                 &CPlainWriteWindow::deleteEntry);
    Q_ASSERT(ok);
    ok = connect(action(ww::restoreText::actionName), &QAction::triggered, this,
                 &CPlainWriteWindow::restoreText);
    Q_ASSERT(ok);
    Q_UNUSED(ok);
    // Qt acts on a shortcut only if its action belongs to a widget, so the window gets the actions
    // itself and does not depend on the toolbars for them.
    for (const char* name : toolbarActions)
        addAction(action(name));
    CLMConfig::setupAccelSettings(CLMConfig::writeWindow, actionCollection());
}

void CPlainWriteWindow::initToolbars() {
    setKeyChooser(CKeyChooser::createInstance(modules(), history(), key(), mainToolBar()));
    if (keyChooser())
        mainToolBar()->addWidget(keyChooser());
    for (const char* name : toolbarActions)
        buttonsToolBar()->addAction(action(name));
}

// The main window's bar gets the same QAction objects, so their enabled and checked states match
// the window's own buttons without extra code.
void CPlainWriteWindow::setupMainWindowToolBars() {
    Lumora* const main = lmMainWindow();
    if (!main)
        return;
    CKeyChooser* const chooser = CKeyChooser::createInstance(modules(), history(), key(), main->navToolBar());
    if (chooser) {
        main->navToolBar()->addWidget(chooser);
        // Like the window's own chooser it asks about changed text first.
        bool ok = connect(chooser, &CKeyChooser::beforeKeyChange, this, &CPlainWriteWindow::beforeKeyChange);
        Q_ASSERT(ok);
        ok = connect(chooser, &CKeyChooser::keyChanged, this, &CPlainWriteWindow::lookupSwordKey);
        Q_ASSERT(ok);
        // This is the way back: a key change in the window reaches this chooser too, which would
        // otherwise go on showing the old key.
        ok = connect(this, &CDisplayWindow::sigKeyChanged, chooser, &CKeyChooser::updateKey);
        Q_ASSERT(ok);
        Q_UNUSED(ok);
    }
    for (const char* name : toolbarActions)
        main->toolsToolBar()->addAction(action(name));
}

void CPlainWriteWindow::initConnections() {
    CWriteWindow::initConnections();
    connect(keyChooser(), &CKeyChooser::keyChanged, this, &CPlainWriteWindow::lookupSwordKey);
    connect(displayWidget()->connectionsProxy(), &CDisplayConnections::textChanged, this,
            &CPlainWriteWindow::textChanged);
}

bool CPlainWriteWindow::syncAllowed() const {
    QAction* const sync = action(CResMgr::displaywindows::commentaryWindow::syncWindow::actionName);
    return sync && sync->isChecked();
}

void CPlainWriteWindow::lookupSwordKey(CSwordKey* key) {
    CWriteWindow::lookupSwordKey(key);
    // The buttons come last because the modified flag they depend on may change while the base
    // class handles the key.
    textChanged();
}

void CPlainWriteWindow::reload(CSwordBackend::SetupChangedReason reason) {
    CWriteWindow::reload(reason);
    CLMConfig::setupAccelSettings(CLMConfig::writeWindow, actionCollection());
}

// Reads the editor's flag instead of assuming an edit, so it also serves after a save or a lookup.
// Without a write display both actions are disabled.
void CPlainWriteWindow::textChanged() {
    const bool modified = writeDisplay() && writeDisplay()->isModified();
    namespace ww = CResMgr::displaywindows::writeWindow;
    if (QAction* const save = action(ww::saveText::actionName))
        save->setEnabled(modified);
    if (QAction* const restore = action(ww::restoreText::actionName))
        restore->setEnabled(modified);
}

// Inverted greediness makes the quantifiers take as little as possible, so the first removal ends
// where the body tag closes and not at a later bracket in the text. The dot also matches line
// breaks, as the head may span lines. With html, head and body tags around "Amen", the first
// removal takes all up to the end of the body tag, the second the closing pair, and "Amen" is
// left.
QString CPlainWriteWindow::withoutDocumentFrame(QString text) {
    const QRegularExpression::PatternOptions options = QRegularExpression::CaseInsensitiveOption
                                                       | QRegularExpression::DotMatchesEverythingOption
                                                       | QRegularExpression::InvertedGreedinessOption;
    text.remove(QRegularExpression(QStringLiteral("(?:<html.*>.+<body.*>)"), options));
    text.remove(QRegularExpression(QStringLiteral("</body></html>"), options));
    return text;
}

// Returns true only if the text was stored. The pattern takes a heading as %1 and an explanation
// as %2.
bool CPlainWriteWindow::store(const QString& keyText, const QString& text, const QString& pattern) {
    const StoreResult result = storeEntry(keyText, text);
    // The key may name another entry than the one shown. Storing there leaves the shown entry's
    // edits unsaved, so the flag stays set and saving remains possible.
    if (result == Stored) {
        // Stored under its own entry, the text is no longer changed.
        if (isEntryKey(keyText)) {
            writeDisplay()->setModified(false);
            textChanged();
        }
        return true;
    }
    if (result == NotReplaced)
        return false; // the user's choice, the text stays in the editor
    if (result == NotWritable)
        util::showCritical(this, tr("Module not writable"),
                           pattern.arg(tr("Module is not writable."),
                                       tr("Either the module may not be edited, or you do not have "
                                          "write permission.")));
    else
        util::showCritical(this, tr("Text not saved"),
                           pattern.arg(tr("The text could not be saved."),
                                       tr("The module's files could not be written; the disk may be full.")));
    return false;
}

bool CPlainWriteWindow::saveCurrentText(const QString& keyText) {
    return store(keyText, withoutDocumentFrame(writeDisplay()->plainText()),
                 QStringLiteral("<qt><b>%1</b><br/>%2</qt>"));
}

// Clearing the flag first gives the edits up, so the lookup of the window's own key does not start
// from a text that counts as changed.
void CPlainWriteWindow::restoreText() {
    writeDisplay()->setModified(false);
    lookupSwordKey(key());
}

void CPlainWriteWindow::deleteEntry() {
    // On false the editor and its flag stay untouched, so unsaved typing survives a deletion that
    // did not happen.
    if (!deleteStoredEntry())
        return;
    writeDisplay()->setModified(false);
    lookupSwordKey(key());
}

void CPlainWriteWindow::storeProfileSettings(Profile::CProfileWindow* profileWindow) {
    CWriteWindow::storeProfileSettings(profileWindow);
    profileWindow->setWindowSettings(syncAllowed() ? 1 : 0);
}

void CPlainWriteWindow::applyProfileSettings(Profile::CProfileWindow* profileWindow) {
    CWriteWindow::applyProfileSettings(profileWindow);
    // Only a nonzero value acts; 0 leaves the toggle as it is, which is unchecked for a new
    // action.
    if (profileWindow->windowSettings())
        if (QAction* const sync = action(CResMgr::displaywindows::commentaryWindow::syncWindow::actionName))
            sync->setChecked(true);
}
