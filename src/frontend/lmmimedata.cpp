/*
 * Carries bookmark records inside a drag object, next to its ordinary formats. A drop finds them
 * again by the object's class and the marker format.
 */
#include "frontend/lmmimedata.h"

namespace {
const QString bookmarkFormat = QStringLiteral("Lumora/Bookmark");
}

LMMimeData::LMMimeData(QString module, QString key, QString description) {
    appendBookmark(std::move(module), std::move(key), std::move(description));
}

LMMimeData::LMMimeData(const QString& text) {
    setText(text);
}

void LMMimeData::appendBookmark(QString module, QString key, QString description) {
    m_bookmarks.append(BookmarkItem(std::move(module), std::move(key), std::move(description)));
    // The bytes stay empty, but the format must exist, because bookmarksOf() tests for it.
    setData(bookmarkFormat, QByteArray());
}

const BookmarkItem& LMMimeData::bookmark() const {
    // Static, so that the returned reference outlives the call.
    static const BookmarkItem none;
    return m_bookmarks.isEmpty() ? none : m_bookmarks.first();
}

LMMimeData::ItemList LMMimeData::bookmarksOf(const QMimeData* data) {
    // The cast also yields null for null data.
    const auto* own = qobject_cast<const LMMimeData*>(data);
    if (own == nullptr || !own->hasFormat(bookmarkFormat))
        return ItemList();
    return own->bookmarks();
}
