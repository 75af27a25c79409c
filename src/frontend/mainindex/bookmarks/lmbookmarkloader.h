#ifndef LUMORA_FRONTEND_MAININDEX_BOOKMARKS_LMBOOKMARKLOADER_H
#define LUMORA_FRONTEND_MAININDEX_BOOKMARKS_LMBOOKMARKLOADER_H

#include <QList>
#include <QString>

class QDomElement;
class QTreeWidgetItem;

/// Reads a bookmarks file into folder and bookmark items and writes a tree of
/// them back. Made on the stack for each use.
class LmBookmarkLoader {
public:
    enum LoadResult {
        Loaded = 0,     ///< a bookmarks file, read whole
        NoFile = 1,     ///< no file, or one with nothing in it
        Unreadable = 2, ///< a file that exists but cannot be opened
        Malformed = 3   ///< a file that is no bookmarks file
    };

    /// The top-level items of the file (the default file for a null name), in
    /// file order and without parent; the caller owns them.
    QList<QTreeWidgetItem*> loadTree(QString fileName = QString(), LoadResult* result = nullptr);

    /// Writes the children of rootItem (not rootItem itself) whole or not at
    /// all. Unless forceOverwrite is set the user is asked before an existing
    /// file is replaced. False when nothing was written.
    bool saveTreeFromRootItem(QTreeWidgetItem* rootItem, QString fileName = QString(),
                              bool forceOverwrite = true);

    /// "bookmarks.xml" in the user's settings folder.
    static QString defaultFile();
    /// The filter of the file dialogs for exported bookmarks.
    static QString fileFilter();
    /// Moves the file aside to a free name beside it ("NAME.bak", "NAME.bak1",
    /// ...), copying it when it cannot be moved. The backup's path, or an empty
    /// string when the file could not be kept aside.
    static QString keepAside(const QString& fileName);

private:
    QString loadXmlFromFile(QString fileName, LoadResult* result);
    /// Appends the top-level items of the file's text; false, with what was
    /// read appended, when the text is no bookmarks file.
    bool readItems(const QString& xml, QList<QTreeWidgetItem*>& items);
    void saveItem(QTreeWidgetItem* item, QDomElement& parentElement);
};

#endif
