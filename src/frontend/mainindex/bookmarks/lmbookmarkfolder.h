#ifndef LUMORA_FRONTEND_MAININDEX_BOOKMARKS_LMBOOKMARKFOLDER_H
#define LUMORA_FRONTEND_MAININDEX_BOOKMARKS_LMBOOKMARKFOLDER_H

#include "frontend/mainindex/bookmarks/lmbookmarkitembase.h"

#include <QList>

/// A folder of the bookmarks panel; its name is the text of column 0.
class LmBookmarkFolder : public LmBookmarkItemBase {
public:
    explicit LmBookmarkFolder(const QString& name, QTreeWidgetItem* parent = nullptr);

    using QTreeWidgetItem::toolTip;
    QString toolTip() const override;
    bool enableAction(MenuAction action) const override;
    /// Opens the tree's in-place editor on the name.
    void rename() override;
    void update() override;

    /// Saves the children into a chosen file; true when written.
    virtual bool exportBookmarks();
    /// Inserts the bookmarks of a chosen file at the top of the folder; true
    /// when something was imported.
    virtual bool importBookmarks();

    /// Appends a folder "New folder", makes it current and starts renaming it.
    void newSubFolder();
    QList<QTreeWidgetItem*> getChildList() const;
    /// Whether the item is this folder or lies anywhere below it.
    bool hasDescendant(const QTreeWidgetItem* item) const;
    /// A copy of the folder and everything below it, without parent.
    LmBookmarkFolder* deepCopy() const;
};

#endif
