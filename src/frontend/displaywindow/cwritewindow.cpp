/*
 * Keeps the text in an editor tied to the entry it was loaded from, and works between that editor,
 * the window's key and the stored work. lookupSwordKey() fills the editor and records the entry's
 * name and stored text in m_entryKey and m_loadedText; storing and deleting compare the work with
 * that snapshot before they change it. Moves from the key chooser and from lookupModKey() go
 * through beforeKeyChange(), which leaves its outcome in the editor's modified flag. After a
 * change, entryChanged() refreshes the other windows in the MDI area.
 */
#include "frontend/displaywindow/cwritewindow.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cwritedisplay.h"
#include "frontend/displaywindow/creadwindow.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/profile/cprofilewindow.h"
#include "util/gui/dialogutil.h"

#include <QMdiSubWindow>

#include <memory>

namespace {

/// A text that names the key's entry in any book-name language.
QString entryText(CSwordKey* key) {
    if (!key)
        return QString();
    // An OSIS reference such as "Gen.1.1" is the same in each locale, so these texts can be
    // compared between windows with ==. entryChanged() also relies on the dots to cut out the
    // chapter.
    if (auto* verse = dynamic_cast<CSwordVerseKey*>(key))
        return QString::fromUtf8(verse->getOSISRef());
    return key->key();
}

} // namespace

CWriteWindow::CWriteWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : CDisplayWindow(modules, parent) {}

// The cast result is kept so that the rest of the class reaches the editor without casting again.
// In a build without assertions another kind of display leaves m_writeDisplay null, which the
// lookup, close and key-change methods test for.
void CWriteWindow::setDisplayWidget(CDisplay* display) {
    auto* writeDisplay = dynamic_cast<CWriteDisplay*>(display);
    Q_ASSERT(writeDisplay);
    CDisplayWindow::setDisplayWidget(display);
    m_writeDisplay = writeDisplay;
}

void CWriteWindow::initActions() {
    CDisplayWindow::initActions();
}

// The key chooser must exist by now, as it is the sender of the signal that lets changed text be
// settled before a move.
void CWriteWindow::initConnections() {
    Q_ASSERT(keyChooser());
    connect(keyChooser(), &CKeyChooser::beforeKeyChange, this, &CWriteWindow::beforeKeyChange);
}

// What happens depends on the editor: changed text of a known entry is left alone and the key is
// put back to it, otherwise the stored text is loaded and becomes the new snapshot. Passing the
// window's own key reloads the entry, which is how entryChanged() refreshes other windows.
void CWriteWindow::lookupSwordKey(CSwordKey* newKey) {
    if (!newKey)
        return;
    // The window keeps its own key object and takes over only the text of the new one.
    if (newKey != key())
        key()->key(newKey->key());
    if (m_writeDisplay && m_writeDisplay->isModified() && !m_entryKey.isEmpty()) {
        // The edits stay with their own entry: a key that moved on without
        // them being saved (a failed save, say) goes back to it.
        if (entryText(key()) != m_entryKey) {
            key()->key(m_entryKey);
            // The key had already moved, so the chooser and the listeners of sigKeyChanged have to
            // be told that it is back.
            if (keyChooser())
                keyChooser()->updateKey(key());
            emit sigKeyChanged(key());
        }
        setWindowTitle(windowCaption());
        return;
    }
    if (!modules().isEmpty() && m_writeDisplay) {
        // The snapshot is the text as the work returns it, not as the editor may reshape it,
        // because mayChange() compares it with a later rawText().
        m_loadedText = key()->rawText();
        m_writeDisplay->setText(m_loadedText);
        // Cleared after setText(), so that filling the editor cannot pass for an edit by the user.
        m_writeDisplay->setModified(false);
        m_entryKey = entryText(key());
    }
    setWindowTitle(windowCaption());
}

void CWriteWindow::lookupModKey(const QString& moduleName, const QString& keyName) {
    if (!isReady())
        return;
    CSwordModuleInfo* const work = backend() ? backend()->findModuleByName(moduleName) : nullptr;
    if (!work)
        return;
    // The question is asked here only for a work of this window; for another work the call goes
    // straight to the base class.
    if (modules().contains(work) && m_writeDisplay && m_writeDisplay->isModified()) {
        // The target is worked out on a copy, so the window's key stays put until it is settled
        // that the move may go ahead.
        const std::unique_ptr<CSwordKey> target(key()->copy());
        target->module(work);
        target->key(keyName);
        if (entryText(target.get()) == m_entryKey)
            return; // already there, with the edits
        beforeKeyChange(key()->key());
        // beforeKeyChange() returns nothing, so the flag is the only sign of how it ended.
        if (m_writeDisplay->isModified())
            return; // not saved: the window stays on the edited entry
    }
    CDisplayWindow::lookupModKey(moduleName, keyName);
}

// Tries the plain text first, then lets a copy of the key read it and compares the entry it
// arrives at. With "Gen.1.1" loaded, "Genesis 1:1" matches too if the key reads it as that verse.
bool CWriteWindow::isEntryKey(const QString& keyText) const {
    if (keyText == m_entryKey)
        return true;
    const std::unique_ptr<CSwordKey> k(key()->copy());
    if (!modules().isEmpty())
        k->module(modules().first());
    k->key(keyText);
    return entryText(k.get()) == m_entryKey;
}

// The entry the text was loaded from goes before the key's present place, since the key may have
// moved on; the key counts only while nothing has been loaded.
bool CWriteWindow::saveCurrentText() {
    if (!m_entryKey.isEmpty())
        return saveCurrentText(m_entryKey);
    if (key())
        return saveCurrentText(key()->key());
    return false;
}

void CWriteWindow::beforeKeyChange(const QString& oldKey) {
    Q_ASSERT(m_writeDisplay);
    Q_ASSERT(keyChooser());
    if (!isReady() || !m_writeDisplay)
        return;
    if (modules().isEmpty() || !m_writeDisplay->isModified())
        return;
    const QMessageBox::StandardButton answer =
        util::showQuestion(this, tr("Save Text?"), tr("Save changed text?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        // The edits belong to the entry they were loaded from; the chooser's
        // old key is that entry unless something moved the key unasked.
        saveCurrentText(m_entryKey.isEmpty() ? oldKey : m_entryKey);
    } else {
        // Clearing the flag is what gives the text up: the next lookupSwordKey() then overwrites
        // the editor instead of sending the key back.
        m_writeDisplay->setModified(false);
    }
}

bool CWriteWindow::queryClose() {
    if (!m_writeDisplay || !m_writeDisplay->isModified())
        return true;
    // The default answer is No here, unlike in the question below, because going on loses the
    // text.
    if (modules().isEmpty()) {
        // The work was removed: there is nowhere to save to, but the text
        // may still be copied out of the window.
        const QMessageBox::StandardButton answer = util::showQuestion(
            this, tr("Work Removed"),
            tr("The work of this window was removed, so its changed text cannot be saved. "
               "Close the window and drop the text?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        m_writeDisplay->setModified(false);
        return true;
    }
    const QMessageBox::StandardButton answer = util::showQuestion(
        this, tr("Save Text?"), tr("Save text before closing?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        // Text that could not be saved keeps the window open.
        if (!saveCurrentText())
            return false;
        m_writeDisplay->setModified(false);
        return true;
    }
    // Any answer but Yes or No, such as Cancel, keeps the window open with its text still marked
    // as changed.
    if (answer != QMessageBox::No)
        return false;
    // Dropped by the user's choice: a second close (the sub-window's, a
    // reload's) must not ask again while this one is under way.
    m_writeDisplay->setModified(false);
    return true;
}

// Works on a copy of the key bound to the first work, so the window's key neither moves nor
// changes its work. The stages are the check for changes made elsewhere, the write, the read-back,
// the new snapshot and the news to other windows; a stage that fails ends the call.
CWriteWindow::StoreResult CWriteWindow::storeEntry(const QString& keyText, const QString& text) {
    const QList<CSwordModuleInfo*> works = modules();
    if (works.isEmpty() || !works.first())
        return NotStored;
    CSwordModuleInfo* const work = works.first();
    if (!work->isWritable())
        return NotWritable;
    const std::unique_ptr<CSwordKey> target(key()->copy());
    target->module(work);
    target->key(keyText);
    const bool ownEntry = isEntryKey(keyText);
    // m_loadedText describes only the entry in the editor, so there is nothing to compare when the
    // text goes to another entry.
    if (ownEntry && !mayChange(target.get(), false))
        return NotReplaced;
    work->write(target.get(), text);
    // The library reports no failed write: the entry is read back. It keeps
    // line breaks as blanks and trims the ends.
    const QString storedText = target->rawText();
    // simplified() makes each run of white space one blank and trims the ends: "a\nb " as sent and
    // "a b" as read back both give "a b" and count as stored.
    if (storedText.simplified() != text.simplified()) {
        qWarning("The entry %s of %s was not stored", qPrintable(target->key()), qPrintable(work->name()));
        return NotStored;
    }
    // The snapshot takes the text as read back. With the text as sent, the next save would compare
    // "a b" with "a\nb" and ask about a change nobody made.
    if (ownEntry)
        m_loadedText = storedText;
    entryChanged(work, entryText(target.get()));
    return Stored;
}

// The target must already have its work and key set. The stored text is compared exactly, without
// simplified(), and the default answer No leaves the entry as it is.
bool CWriteWindow::mayChange(CSwordKey* target, bool deleting) {
    if (m_entryKey.isEmpty() || target->rawText() == m_loadedText)
        return true;
    const QString entry = target->key().toHtmlEscaped();
    const QString text =
        deleting ? tr("The entry %1 was changed, in another window or by another program, since "
                      "this window showed it. Delete it all the same?")
                       .arg(entry)
                 : tr("The entry %1 was changed, in another window or by another program, since "
                      "this window showed it. Replace it with the text of this window?")
                       .arg(entry);
    return util::showQuestion(this, tr("Entry Changed"), QStringLiteral("<qt>%1</qt>").arg(text),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// section() with fields 0 to 1 keeps the first two parts, so "Gen.1.1" gives "Gen.1". Reading
// windows are matched by that chapter, editing windows by the whole entry and by their first work,
// the one they write to.
void CWriteWindow::entryChanged(CSwordModuleInfo* work, const QString& entry) {
    if (!mdi())
        return;
    // A reading window shows the whole chapter of its verse.
    const QString chapter = entry.section(QLatin1Char('.'), 0, 1);
    for (QMdiSubWindow* const sub : mdi()->subWindowList()) {
        if (auto* const reader = qobject_cast<CReadWindow*>(sub->widget())) {
            auto* const verse = dynamic_cast<CSwordVerseKey*>(reader->key());
            if (reader->isReady() && verse && reader->modules().contains(work)
                && QString::fromUtf8(verse->getOSISRef()).section(QLatin1Char('.'), 0, 1) == chapter)
                reader->lookup();
            continue;
        }
        auto* const other = qobject_cast<CWriteWindow*>(sub->widget());
        // The other window's m_entryKey is compared, not its key, because its key may stand
        // elsewhere while its editor still holds this entry.
        if (!other || other == this || !other->isReady() || !other->m_writeDisplay
            || other->m_entryKey != entry)
            continue;
        const QList<CSwordModuleInfo*> works = other->modules();
        if (works.isEmpty() || works.first() != work)
            continue;
        // Changes of its own stay; its save asks before it replaces the entry.
        if (!other->m_writeDisplay->isModified())
            other->lookupSwordKey(other->key());
    }
}

// Success is judged by reading the entry back: it has to be empty. The editor of this window is
// left as it is, since entryChanged() passes over the window that calls it.
bool CWriteWindow::deleteStoredEntry() {
    const QList<CSwordModuleInfo*> works = modules();
    CSwordModuleInfo* const work = works.isEmpty() ? nullptr : works.first();
    bool deleted = false;
    if (work && work->isWritable()) {
        const std::unique_ptr<CSwordKey> target(key()->copy());
        target->module(work);
        target->key(m_entryKey.isEmpty() ? key()->key() : m_entryKey);
        if (!mayChange(target.get(), true))
            return false;
        work->deleteEntry(target.get());
        deleted = target->rawText().isEmpty();
        if (deleted) {
            // An empty snapshot matches the entry as it now stands, so saving new text here later
            // raises no question.
            m_loadedText.clear();
            entryChanged(work, entryText(target.get()));
        }
    }
    if (!deleted) {
        util::showCritical(this, tr("Entry not deleted"),
                           QStringLiteral("<qt><b>%1</b><br />%2</qt>")
                               .arg(tr("The entry was not deleted."),
                                    work && !work->isWritable()
                                        ? tr("Either the module may not be edited, or you do not "
                                             "have write permission.")
                                        : tr("The module's files could not be changed.")));
    }
    return deleted;
}

void CWriteWindow::storeProfileSettings(Profile::CProfileWindow* profileWindow) {
    profileWindow->setWriteWindowType(writeWindowType());
    // The parent, when there is one, is the frame that is moved and resized, so its geometry is
    // stored; applyProfileSettings() picks the same widget.
    QWidget* const frame = parentWidget() ? parentWidget() : this;
    profileWindow->setGeometry(QRect(frame->x(), frame->y(), frame->width(), frame->height()));
    const QList<CSwordModuleInfo*> works = modules();
    if (!works.isEmpty())
        profileWindow->setType(works.first()->type());
    profileWindow->setMaximized(isMaximized() || frame->isMaximized());
    QMdiSubWindow* const active = mdi() ? mdi()->currentSubWindow() : nullptr;
    profileWindow->setFocus(active && active->widget() == this);
    if (CSwordKey* const k = key()) {
        // Sessions hold English book names.
        if (auto* verse = dynamic_cast<CSwordVerseKey*>(k)) {
            // The QByteArray copies the locale name before setLocale() replaces it, so that the
            // key can be put back to the user's language after its English text was taken.
            const QByteArray locale(verse->getLocale());
            verse->setLocale("en");
            profileWindow->setKey(k->key());
            verse->setLocale(locale.constData());
        } else {
            profileWindow->setKey(k->key());
        }
    }
    QStringList names;
    for (CSwordModuleInfo* const work : works)
        names << work->name();
    profileWindow->setModules(names);
}

void CWriteWindow::applyProfileSettings(Profile::CProfileWindow* profileWindow) {
    // Painting is held back while the size and place change; each path must reach the call that
    // turns it on again. Only the geometry is applied here, not the key or the works.
    setUpdatesEnabled(false);
    QWidget* const frame = parentWidget() ? parentWidget() : this;
    if (profileWindow->maximized()) {
        frame->showMaximized();
    } else {
        const QRect rect = profileWindow->geometry();
        frame->resize(rect.width(), rect.height());
        frame->move(rect.x(), rect.y());
    }
    setUpdatesEnabled(true);
}
