#ifndef LUMORA_FRONTEND_MAININDEX_BOOKMARKS_CBOOKMARKINDEX_H
#define LUMORA_FRONTEND_MAININDEX_BOOKMARKS_CBOOKMARKINDEX_H

#include <QList>
#include <QString>
#include <QTreeWidget>

class CSwordModuleInfo;

/// The bookmarks panel. Bookmarks are not kept yet: the tree stays empty.
class CBookmarkIndex : public QTreeWidget {
    Q_OBJECT
public:
    explicit CBookmarkIndex(QWidget* parent = nullptr);

signals:
    /// Asks for a read window on the works at the key of a bookmark.
    void createReadDisplayWindow(QList<CSwordModuleInfo*> modules, const QString& key);
};

#endif
