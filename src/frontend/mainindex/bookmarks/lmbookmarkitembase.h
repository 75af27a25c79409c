#ifndef LUMORA_FRONTEND_MAININDEX_BOOKMARKS_LMBOOKMARKITEMBASE_H
#define LUMORA_FRONTEND_MAININDEX_BOOKMARKS_LMBOOKMARKITEMBASE_H

#include <QString>
#include <QTreeWidgetItem>

/// A row of the bookmarks panel: a folder or a bookmark.
class LmBookmarkItemBase : public QTreeWidgetItem {
public:
    /// The actions of the panel's context menu.
    enum MenuAction {
        NewFolder = 0,
        ChangeFolder = 1,
        ChangeBookmark = 2,
        ImportBookmarks = 3,
        ExportBookmarks = 4,
        PrintBookmarks = 5,
        DeleteEntries = 6,
        ActionBegin = NewFolder,
        ActionEnd = DeleteEntries
    };

    LmBookmarkItemBase() = default;
    explicit LmBookmarkItemBase(QTreeWidgetItem* parent) : QTreeWidgetItem(parent) {}

    using QTreeWidgetItem::toolTip; // the tool tip shown in a column
    virtual QString toolTip() const = 0;
    /// Whether the panel's action applies to this item.
    virtual bool enableAction(MenuAction action) const = 0;
    virtual void rename() = 0;
    /// Refreshes the text, icon and tool tip.
    virtual void update() {}
};

#endif
