#ifndef LUMORA_FRONTEND_LMMIMEDATA_H
#define LUMORA_FRONTEND_LMMIMEDATA_H

#include "frontend/bookmarkitem.h"

#include <QList>
#include <QMimeData>
#include <QString>

/// Drag data that carries references inside the program. The format
/// "Lumora/Bookmark" only marks their presence; the records stay in the
/// object and are never written into the format's bytes.
class LMMimeData : public QMimeData {
    Q_OBJECT
public:
    typedef QList<BookmarkItem> ItemList;

    LMMimeData() = default;
    LMMimeData(QString module, QString key, QString description);
    explicit LMMimeData(const QString& text);

    virtual void appendBookmark(QString module, QString key, QString description);
    virtual const ItemList& bookmarks() const { return m_bookmarks; }
    /// The first record; an empty record when none was appended.
    virtual const BookmarkItem& bookmark() const;

    /// The records of drag data seen at a drop. Only a payload made by this
    /// program carries records; anything else (another program's data, whatever
    /// its bytes) gives none.
    static ItemList bookmarksOf(const QMimeData* data);

private:
    ItemList m_bookmarks;
};

#endif
