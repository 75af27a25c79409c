/*
 * Supplies the moves by book, chapter and verse, and the refresh after a reload, for windows with
 * a verse key. The action names set here are those connectActions looks up, so the two lists must
 * stay the same. step and reload work on the window's own key and then turn to its chooser, if it
 * has one.
 */
#include "frontend/displaywindow/lmversenavigation.h"

#include "backend/managers/cswordbackend.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/keychooser/versekeychooser/lmversestep.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"

void LmVerseNavigation::insertKeyboardActions(LmActionCollection* a) {
    namespace bible = CResMgr::displaywindows::bibleWindow;
    a->addTextAction(QStringLiteral("nextBook"), tr("Next book"), bible::nextBook::accel);
    a->addTextAction(QStringLiteral("previousBook"), tr("Previous book"),
                     bible::previousBook::accel);
    a->addTextAction(QStringLiteral("nextChapter"), tr("Next chapter"),
                     bible::nextChapter::accel);
    a->addTextAction(QStringLiteral("previousChapter"), tr("Previous chapter"),
                     bible::previousChapter::accel);
    a->addTextAction(QStringLiteral("nextVerse"), tr("Next verse"), bible::nextVerse::accel);
    a->addTextAction(QStringLiteral("previousVerse"), tr("Previous verse"),
                     bible::previousVerse::accel);
}

void LmVerseNavigation::step(CDisplayWindow* w, bool forward, CSwordVerseKey::JumpType type) {
    auto* const key = dynamic_cast<CSwordVerseKey*>(w->key());
    // A window whose key is not a verse key must not call this; the assertion checks it in debug
    // builds only.
    Q_ASSERT(key);
    if (LmVerseStep::move(key, forward, type) && w->keyChooser())
        w->keyChooser()->setKey(key);
}

void LmVerseNavigation::reload(CDisplayWindow* w) {
    // The language is set before the chooser refreshes, so that the key already has it by then.
    if (auto* const key = dynamic_cast<CSwordVerseKey*>(w->key()))
        key->setLocale(CPointers::backend()->booknameLanguage().toLatin1().constData());
    if (w->keyChooser())
        w->keyChooser()->refreshContent();
}
