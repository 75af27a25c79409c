/*
 * Runs a window of Bible text shown by the chapter: it wires the actions, packs the display
 * switches into one integer for the session, exports the chapter, and passes its key on to
 * following windows. The overrides build on the base class, whose initActions() must fill the
 * collection before the names are looked up here. initActions() gathers the action pointers that
 * setupPopupMenu() and updatePopupMenu() use later, so it has to run before both. Movement by
 * book, chapter or verse is left to LmVerseNavigation. A lookup renders the page first and then
 * calls syncWindows(), which acts only for the active window.
 */
#include "frontend/displaywindow/cbiblereadwindow.h"

#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/cexportmanager.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/display/creaddisplay.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmversenavigation.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/profile/cprofilewindow.h"
#include "util/cresmgr.h"
#include "util/tool.h"

namespace {

/// The twelve filter switches in their stored order, then the two display switches.
int* filterSwitch(CSwordBackend::FilterOptions* f, int bit) {
    // The position in this array is the bit number in the stored integer: footnotes is bit 0,
    // morphSegmentation bit 11. Reordering or inserting entries would give the sessions already
    // saved another meaning.
    int* switches[] = {&f->footnotes,     &f->strongNumbers,      &f->headings,       &f->morphTags,
                       &f->lemmas,        &f->hebrewPoints,       &f->hebrewCantillation, &f->greekAccents,
                       &f->textualVariants, &f->redLetterWords,   &f->scriptureReferences, &f->morphSegmentation};
    // The bit must lie in 0 to 11; the callers loop below 12. The result points into the caller's
    // struct and lives no longer than it does.
    return switches[bit];
}

} // namespace

CBibleReadWindow::CBibleReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : CLexiconReadWindow(modules, parent) {}

CBibleReadWindow::~CBibleReadWindow() = default;

// Turns each switch into one bit. With footnotes (bit 0), headings (bit 2) and verse numbers (bit
// 13) on, the result is 1 + 4 + 8192 = 8197. settingsToOptions() must read the same positions.
int CBibleReadWindow::optionsToSettings(const CSwordBackend::FilterOptions& filter,
                                        const CSwordBackend::DisplayOptions& display) {
    // filterSwitch() needs a struct it may modify, so the const argument is copied first.
    CSwordBackend::FilterOptions f = filter;
    int settings = 0;
    // Anything but zero counts as on, so a switch holding 2 would be stored as a plain set bit and
    // come back as 1.
    for (int bit = 0; bit < 12; ++bit)
        if (*filterSwitch(&f, bit))
            settings |= 1 << bit;
    // The display switches follow the twelve filter bits, at 12 (4096) and 13 (8192). A new filter
    // switch therefore cannot simply be appended to the array without colliding with them.
    if (display.lineBreaks)
        settings |= 1 << 12;
    if (display.verseNumbers)
        settings |= 1 << 13;
    return settings;
}

// Overwrites just the fourteen switches that have a bit; other fields keep what the caller put in,
// so both structs should be filled beforehand. A value of 0 turns all fourteen off, and bits from
// 14 upwards are ignored.
void CBibleReadWindow::settingsToOptions(int settings, CSwordBackend::FilterOptions* filter,
                                         CSwordBackend::DisplayOptions* display) {
    for (int bit = 0; bit < 12; ++bit)
        *filterSwitch(filter, bit) = (settings >> bit) & 1;
    display->lineBreaks = (settings >> 12) & 1;
    display->verseNumbers = (settings >> 13) & 1;
}

// Saves the options this window is using now, not the configured defaults, so that
// applyProfileSettings() can give each window its own set back.
void CBibleReadWindow::storeProfileSettings(Profile::CProfileWindow* profileWindow) {
    profileWindow->setWindowSettings(optionsToSettings(filterOptions(), displayOptions()));
    CLexiconReadWindow::storeProfileSettings(profileWindow);
}

// Starts from the current options, lets the stored integer overwrite the switches it covers, and
// renders again only if one of them really changed.
void CBibleReadWindow::applyProfileSettings(Profile::CProfileWindow* profileWindow) {
    CLexiconReadWindow::applyProfileSettings(profileWindow);
    CSwordBackend::FilterOptions filter = filterOptions();
    CSwordBackend::DisplayOptions display = displayOptions();
    settingsToOptions(profileWindow->windowSettings(), &filter, &display);
    // A modifiable copy for filterSwitch(), taken before setFilterOptions() replaces the old
    // values it is compared with.
    CSwordBackend::FilterOptions before = filterOptions();
    bool same = display.lineBreaks == displayOptions().lineBreaks
                && display.verseNumbers == displayOptions().verseNumbers;
    for (int bit = 0; bit < 12; ++bit)
        same = same && *filterSwitch(&filter, bit) == *filterSwitch(&before, bit);
    // The setters store the values and tell the settings buttons, but do not render. Both can
    // therefore be called before a single lookup() shows the two changes together.
    setFilterOptions(filter);
    setDisplayOptions(display);
    // The page shows the key with these options already when they did not change.
    if (!same)
        lookup();
}

// The name identifies an action, not its text: three entries read "Reference with text" and differ
// only in whether they copy, print or save. initActions() finds them by these names, so a renamed
// entry has to be changed there as well.
void CBibleReadWindow::insertKeyboardActions(LmActionCollection* a) {
    LmVerseNavigation::insertKeyboardActions(a);
    const struct {
        const char* name;
        QString text;
        QKeySequence shortcut;
    } actions[] = {
        {"copyChapter", tr("Copy chapter"), QKeySequence()},
        {"saveChapterAsPlainText", tr("Save chapter as plain text"), QKeySequence()},
        {"saveChapterAsHTML", tr("Save chapter as HTML"), QKeySequence()},
        {"printChapter", tr("Print chapter"), QKeySequence(QKeySequence::Print)},
        {"copyTextOfReference", tr("Text of reference"), QKeySequence()},
        {"copyReferenceWithText", tr("Reference with text"), QKeySequence()},
        {"printReferenceWithText", tr("Reference with text"), QKeySequence()},
        {"saveReferenceWithText", tr("Reference with text"), QKeySequence()},
    };
    for (const auto& entry : actions)
        a->addTextAction(QLatin1String(entry.name), entry.text, entry.shortcut);
}

// The collection is filled by the base class and insertKeyboardActions() before anything is looked
// up in it. The shortcut settings come last, when all the actions they may apply to exist.
void CBibleReadWindow::initActions() {
    LmActionCollection* ac = actionCollection();
    CLexiconReadWindow::initActions();
    insertKeyboardActions(ac);

    // This window steps by book, chapter and verse instead. The entry actions stay in the
    // collection, disabled, so that a lookup by name still finds them.
    ac->action(QStringLiteral("nextEntry"))->setEnabled(false);
    ac->action(QStringLiteral("previousEntry"))->setEnabled(false);
    LmVerseNavigation::connectActions(this);

    CDisplayConnections* display = displayWidget()->connectionsProxy();
    // The display's own entry text is that of a single key, which a chapter page is not.
    QAction* entry = ac->action(QStringLiteral("copyEntryWithText"));
    // The disconnect must name exactly the signal, receiver and slot of the connection it undoes.
    // Without it, one trigger would run both copyAll() and copyPageText().
    disconnect(entry, &QAction::triggered, display, &CDisplayConnections::copyAll);
    connect(entry, &QAction::triggered, this, &CBibleReadWindow::copyPageText);
    // Finds an action by name, connects it and adds it to the window, which makes its shortcut
    // work even when no toolbar or open menu shows it. The name must already be in the collection,
    // as the result is used unchecked.
    const auto wire = [this, ac](const char* name, auto* receiver, auto slot) {
        QAction* action = ac->action(QLatin1String(name));
        connect(action, &QAction::triggered, receiver, slot);
        addAction(action);
        return action;
    };
    // Actions on a reference go to the display, which knows the active anchor; those on the
    // chapter go to this window, which knows the key.
    m_bibleActions.copy.referenceTextOnly =
        wire("copyTextOfReference", display, &CDisplayConnections::copyAnchorTextOnly);
    m_bibleActions.copy.referenceAndText =
        wire("copyReferenceWithText", display, &CDisplayConnections::copyAnchorWithText);
    m_bibleActions.copy.chapter = wire("copyChapter", this, &CBibleReadWindow::copyDisplayedText);
    m_bibleActions.save.referenceAndText =
        wire("saveReferenceWithText", display, &CDisplayConnections::saveAnchorWithText);
    m_bibleActions.save.chapterAsPlain =
        wire("saveChapterAsPlainText", this, &CBibleReadWindow::saveChapterPlain);
    m_bibleActions.save.chapterAsHTML = wire("saveChapterAsHTML", this, &CBibleReadWindow::saveChapterHTML);
    // Printing a reference goes through the window rather than straight to the display, because
    // the window's slot adds its current display and filter options.
    m_bibleActions.print.reference =
        wire("printReferenceWithText", this, &CBibleReadWindow::printAnchorWithText);
    m_bibleActions.print.chapter = wire("printChapter", this, &CBibleReadWindow::printAll);

    // These actions are already in the collection; only their pointers are fetched, for the popup
    // menu, and nothing is connected to them here.
    m_bibleActions.selectAll = ac->action(QStringLiteral("selectAll"));
    m_bibleActions.findText = ac->action(QStringLiteral("findText"));
    m_bibleActions.copy.selectedText = ac->action(QStringLiteral("copySelectedText"));
    m_bibleActions.findStrongs = ac->action(CResMgr::displaywindows::general::findStrongs::actionName);
    m_bibleActions.copy.referenceOnly = ac->action(QStringLiteral("copyReferenceOnly"));
    Q_ASSERT(m_bibleActions.selectAll && m_bibleActions.findText && m_bibleActions.copy.selectedText);

    CLMConfig::setupAccelSettings(CLMConfig::bibleWindow, ac);
}

// The filter on the parent is what lets eventFilter() see focus reaching it, which in turn starts
// a synchronisation.
void CBibleReadWindow::initView() {
    CLexiconReadWindow::initView();
    // The window is added to the area only after init(): the parent is the area.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

void CBibleReadWindow::initToolbars() { CLexiconReadWindow::initToolbars(); }

void CBibleReadWindow::initConnections() { CLexiconReadWindow::initConnections(); }

void CBibleReadWindow::setupMainWindowToolBars() { CLexiconReadWindow::setupMainWindowToolBars(); }

// Uses the pointers set in initActions(), and needs at least one work for the icon.
void CBibleReadWindow::setupPopupMenu() {
    popup()->setTitle(tr("Bible window"));
    popup()->setIcon(util::tool::getIconForModule(modules().first()));
    popup()->addAction(m_bibleActions.findText);
    popup()->addAction(m_bibleActions.findStrongs);
    popup()->addAction(m_bibleActions.selectAll);
    popup()->addSeparator();

    // The submenus get the popup as parent because addMenu() does not take ownership; they are
    // deleted together with it.
    m_bibleActions.copyMenu = new QMenu(tr("Copy..."), popup());
    m_bibleActions.copyMenu->addAction(m_bibleActions.copy.referenceOnly);
    m_bibleActions.copyMenu->addAction(m_bibleActions.copy.referenceTextOnly);
    m_bibleActions.copyMenu->addAction(m_bibleActions.copy.referenceAndText);
    m_bibleActions.copyMenu->addAction(m_bibleActions.copy.chapter);
    m_bibleActions.copyMenu->addSeparator();
    m_bibleActions.copyMenu->addAction(m_bibleActions.copy.selectedText);
    popup()->addMenu(m_bibleActions.copyMenu);

    m_bibleActions.saveMenu = new QMenu(tr("Save..."), popup());
    m_bibleActions.saveMenu->addAction(m_bibleActions.save.referenceAndText);
    m_bibleActions.saveMenu->addAction(m_bibleActions.save.chapterAsPlain);
    m_bibleActions.saveMenu->addAction(m_bibleActions.save.chapterAsHTML);
    addRawHtmlEntry(m_bibleActions.saveMenu);
    popup()->addMenu(m_bibleActions.saveMenu);

    m_bibleActions.printMenu = new QMenu(tr("Print..."), popup());
    m_bibleActions.printMenu->addAction(m_bibleActions.print.reference);
    m_bibleActions.printMenu->addAction(m_bibleActions.print.chapter);
    popup()->addMenu(m_bibleActions.printMenu);
}

// Runs each time the popup is about to show, so the enabled states match the spot and selection at
// that moment.
void CBibleReadWindow::updatePopupMenu() {
    auto* display = static_cast<CReadDisplay*>(displayWidget());
    // Without a lemma at the current node there is nothing to search for, so the action is
    // disabled.
    m_bibleActions.findStrongs->setEnabled(!display->getCurrentNodeInfo().value(CDisplay::Lemma).isNull());
    const bool anchor = display->hasActiveAnchor();
    m_bibleActions.copy.referenceOnly->setEnabled(anchor);
    m_bibleActions.copy.referenceTextOnly->setEnabled(anchor);
    m_bibleActions.copy.referenceAndText->setEnabled(anchor);
    m_bibleActions.save.referenceAndText->setEnabled(anchor);
    m_bibleActions.print.reference->setEnabled(anchor);
    m_bibleActions.copy.selectedText->setEnabled(display->hasSelection());
}

// The base class moves the key to the reloaded works first; only then can the navigation be
// refreshed. An empty list afterwards means that none of the works is left.
void CBibleReadWindow::reload(CSwordBackend::SetupChangedReason reason) {
    CLexiconReadWindow::reload(reason);
    if (modules().isEmpty())
        return; // closed
    LmVerseNavigation::reload(this);
    // The base class has applied the shared shortcut groups; this adds the group of Bible windows.
    CLMConfig::setupAccelSettings(CLMConfig::bibleWindow, actionCollection());
}

// The assertion stops a debug build when the key is not a verse key. A release build returns null
// instead, which chapterRange() checks for.
CSwordVerseKey* CBibleReadWindow::verseKey() {
    auto* k = dynamic_cast<CSwordVerseKey*>(key());
    Q_ASSERT(k);
    return k;
}

// The six slots differ only in direction, where true is forward, and in the unit of the step.
void CBibleReadWindow::nextBook() { LmVerseNavigation::step(this, true, CSwordVerseKey::UseBook); }
void CBibleReadWindow::previousBook() { LmVerseNavigation::step(this, false, CSwordVerseKey::UseBook); }
void CBibleReadWindow::nextChapter() { LmVerseNavigation::step(this, true, CSwordVerseKey::UseChapter); }
void CBibleReadWindow::previousChapter() {
    LmVerseNavigation::step(this, false, CSwordVerseKey::UseChapter);
}
void CBibleReadWindow::nextVerse() { LmVerseNavigation::step(this, true, CSwordVerseKey::UseVerse); }
void CBibleReadWindow::previousVerse() { LmVerseNavigation::step(this, false, CSwordVerseKey::UseVerse); }

// The caller owns the returned range, so exporting it does not move the window's own key. A null
// result makes the chapter slots return without doing anything.
std::unique_ptr<CSwordVerseKey> CBibleReadWindow::chapterRange() {
    CSwordVerseKey* current = verseKey();
    return current ? current->chapterRange() : nullptr;
}

void CBibleReadWindow::copyDisplayedText() {
    // Keeps the range alive until the export call returns, since the manager is handed only a raw
    // pointer.
    const std::unique_ptr<CSwordVerseKey> range = chapterRange();
    if (!range)
        return;
    // The window's own options are passed, so that the exported chapter follows the switches set
    // in this window.
    CExportManager mgr(tr("Copy chapter to clipboard ..."), false, tr("Copying"), filterOptions(),
                       displayOptions());
    mgr.copyKey(range.get(), CExportManager::FormatText, true);
}

void CBibleReadWindow::saveChapterHTML() {
    Q_ASSERT(modules().first()->type() == CSwordModuleInfo::Bible);
    const std::unique_ptr<CSwordVerseKey> range = chapterRange();
    if (!range)
        return;
    CExportManager mgr(tr("Saving chapter ..."), true, tr("Saving"), filterOptions(), displayOptions());
    mgr.saveKey(range.get(), CExportManager::FormatHtml, true);
}

void CBibleReadWindow::saveChapterPlain() {
    const std::unique_ptr<CSwordVerseKey> range = chapterRange();
    if (!range)
        return;
    CExportManager mgr(tr("Saving chapter ..."), true, tr("Saving"), filterOptions(), displayOptions());
    mgr.saveKey(range.get(), CExportManager::FormatText, true);
}

void CBibleReadWindow::copyPageText() {
    // Takes the text of the rendered page, without markup, and replaces the clipboard contents. A
    // display that is not a web page leaves the clipboard as it was.
    if (auto* page = dynamic_cast<QWebPage*>(displayWidget()))
        QApplication::clipboard()->setText(page->mainFrame()->toPlainText(), QClipboard::Clipboard);
}

// The base class must run first: syncWindows() reads the window's key and would otherwise pass on
// the previous position.
void CBibleReadWindow::lookupSwordKey(CSwordKey* newKey) {
    CLexiconReadWindow::lookupSwordKey(newKey);
    syncWindows();
}

// Without an area the answer is false, which is also why syncWindows() may use mdi() unchecked
// after asking this.
bool CBibleReadWindow::isActiveBibleWindow() {
    CMDIArea* area = mdi();
    if (!area)
        return false;
    QMdiSubWindow* current = area->currentSubWindow();
    if (!current)
        return true; // nothing active yet: the window the user just opened
    return current->widget() == this;
}

void CBibleReadWindow::syncWindows() {
    // A Bible window that renders while another window is active (a reload,
    // a restored session) must not pull the followers away from it.
    if (!isActiveBibleWindow())
        return;
    // Followers get the position as text, because each of them has a key of its own that belongs
    // to its own works.
    const QString text = key()->key();
    for (QMdiSubWindow* sub : mdi()->subWindowList(QMdiArea::CreationOrder)) {
        auto* w = qobject_cast<CDisplayWindow*>(sub->widget());
        // Skipping this window keeps it from looking up its own key again. Of the others, only
        // those that allow it follow, such as a commentary window with its synchronise action
        // checked.
        if (w && w != this && w->syncAllowed())
            w->lookupKey(text);
    }
}

// The zero timer delays the call until control is back in the event loop, so that the area can
// settle which window is active before isActiveBibleWindow() asks. With this window as context,
// the call is dropped if the window is destroyed first. The event itself still goes on to the base
// class.
bool CBibleReadWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, &CBibleReadWindow::syncWindows);
    return CLexiconReadWindow::eventFilter(watched, event);
}
