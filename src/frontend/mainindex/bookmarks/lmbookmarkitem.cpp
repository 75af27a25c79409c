/*
 * Turns the key of a Bible or commentary into English book names when a bookmark is made from a
 * work, and back into the current book-name language when it is shown; other keys pass through
 * untouched. The work is looked up by name at each use, so no pointer to it is held and null has
 * to be expected. Text, icon and tool tip are derived from the stored fields by update(), which
 * must run after a field changes, as the file reader does once it has filled an empty bookmark.
 */
#include "frontend/mainindex/bookmarks/lmbookmarkitem.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <localemgr.h>
#include <swmodule.h>
#include <versekey.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cinputdialog.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"

namespace {

constexpr Qt::ItemFlags bookmarkFlags =
    Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;

// Null counts as not versed, so the result of module() can be passed in unchecked.
bool versed(const CSwordModuleInfo* work) {
    return work && (work->type() == CSwordModuleInfo::Bible || work->type() == CSwordModuleInfo::Commentary);
}

// The locale is returned by value, and a pointer from constData() holds only as long as that array
// lives; keep the array in a local when the pointer is needed beyond one expression.
QByteArray currentLocale() {
    return CPointers::backend() ? CPointers::backend()->booknameLanguage().toUtf8() : QByteArray("en");
}

/// Whether the two locales give the same book names (a name the library does
/// not know stands for its default locale).
bool sameBookNames(const char* one, const char* other) {
    if (qstrcmp(one, other) == 0)
        return true;
    sword::LocaleMgr* locales = sword::LocaleMgr::getSystemLocaleMgr();
    return locales->getLocale(one) == locales->getLocale(other);
}

} // namespace

LmBookmarkItem::LmBookmarkItem(const CSwordModuleInfo* work, const QString& key, const QString& description)
    : m_description(description), m_moduleName(work ? work->name() : QString()) {
    setFlags(bookmarkFlags);
    m_key = versed(work) ? translateKey(work, key, currentLocale().constData(), "en") : key;
    update();
}

LmBookmarkItem::LmBookmarkItem(QTreeWidgetItem* parent) : LmBookmarkItemBase(parent) {
    setFlags(bookmarkFlags);
}

// The base is default-constructed so that the copy belongs to no tree; its text, icon and tool tip
// are built afresh by update(), not copied.
LmBookmarkItem::LmBookmarkItem(const LmBookmarkItem& other)
    : LmBookmarkItemBase(), m_key(other.m_key), m_description(other.m_description),
      m_moduleName(other.m_moduleName) {
    setFlags(bookmarkFlags);
    update();
}

QString LmBookmarkItem::translateKey(const CSwordModuleInfo* work, const QString& key, const char* fromLocale,
                                     const char* toLocale) {
    if (key.trimmed().isEmpty() || !keyWithinBound(key) || !versed(work))
        return key;
    sword::VerseKey vk;
    // The work's own versification, so that books beyond the default one
    // (the deuterocanon, for example) are kept.
    if (const auto* own = dynamic_cast<const sword::VerseKey*>(work->module()->getKey()))
        vk.setVersificationSystem(own->getVersificationSystem());
    // These settings and the source locale must be in force before setText(), which parses under
    // them. The target locale is set only after the parse, since it concerns the writing alone.
    vk.setIntros(true);
    vk.setAutoNormalize(false);
    vk.setLocale(fromLocale);
    vk.setText(key.toUtf8().constData());
    if (vk.popError())
        return key;
    vk.setLocale(toLocale);
    return QString::fromUtf8(CSwordVerseKey::parseableText(vk));
}

CSwordModuleInfo* LmBookmarkItem::module() const {
    if (m_moduleName.isEmpty() || !CPointers::backend())
        return nullptr;
    return CPointers::backend()->findModuleByName(m_moduleName);
}

QString LmBookmarkItem::key() const {
    return keyFor(module());
}

QString LmBookmarkItem::keyFor(const CSwordModuleInfo* work) const {
    if (!versed(work))
        return m_key;
    // The stored key is shown as it is where the book names are English.
    const QByteArray locale = currentLocale();
    if (sameBookNames("en", locale.constData()))
        return m_key;
    return translateKey(work, m_key, "en", locale.constData());
}

QString LmBookmarkItem::toolTip() const {
    const CSwordModuleInfo* work = module();
    return work ? toolTipFor(work, keyFor(work)) : QString();
}

QString LmBookmarkItem::toolTipFor(const CSwordModuleInfo* work, const QString& shownKey) const {
    // The arguments are filled in by one call, so a "%1" inside a description stays as typed.
    // Escaping keeps a "<" in the text from being taken as markup.
    return QStringLiteral("<b>%1 (%2)</b><hr>%3")
        .arg(shownKey.toHtmlEscaped(), work->name().toHtmlEscaped(), description().toHtmlEscaped());
}

bool LmBookmarkItem::enableAction(MenuAction action) const {
    switch (action) {
    case ChangeBookmark:
    case DeleteEntries:
        return true;
    case PrintBookmarks:
        // Printing needs the installed work and a key within the bound; the other two actions use
        // stored data only, so they stay open to a bookmark whose work was removed.
        return module() != nullptr && usableKey();
    default:
        return false;
    }
}

void LmBookmarkItem::rename() {
    bool ok = false;
    const QString text = CInputDialog::getText(
        QCoreApplication::translate("QObject", "Change description ..."),
        QCoreApplication::translate("QObject", "Enter a new description for the chosen bookmark."), description(),
        &ok, treeWidget(), Qt::Dialog);
    if (ok) {
        m_description = text;
        update();
    }
}

void LmBookmarkItem::update() {
    setIcon(0, util::directory::getIcon(CResMgr::mainIndex::bookmark::icon));
    const CSwordModuleInfo* work = module();
    // The key is translated once, for the text and the tool tip.
    const QString shown = keyFor(work);
    // Without its work a stored "Genesis 1:1" shows as "Genesis 1:1 (unknown)", untranslated and
    // with an empty tool tip.
    setText(0, QStringLiteral("%1 (%2)").arg(shown, work ? work->name() : QCoreApplication::translate("QObject", "unknown")));
    setToolTip(0, work ? toolTipFor(work, shown) : QString());
}
