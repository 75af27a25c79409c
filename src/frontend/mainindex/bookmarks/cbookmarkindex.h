#ifndef LUMORA_FRONTEND_MAININDEX_BOOKMARKS_CBOOKMARKINDEX_H
#define LUMORA_FRONTEND_MAININDEX_BOOKMARKS_CBOOKMARKINDEX_H

#include <functional>

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QTreeWidget>

#include "frontend/mainindex/bookmarks/lmbookmarkitembase.h"

class CSwordModuleInfo;
class QAction;
class QMenu;
class QMimeData;

/// The bookmarks panel: folders and bookmarks kept in the bookmarks file,
/// arranged by drag and drop, opened in read windows, shown in the
/// information panel when the mouse rests on them. Changes are saved 1.5
/// seconds after the last one and, when some are still unsaved, when the
/// panel goes.
class CBookmarkIndex : public QTreeWidget {
    Q_OBJECT
public:
    explicit CBookmarkIndex(QWidget* parent = nullptr);
    ~CBookmarkIndex() override;

    QAction* action(LmBookmarkItemBase::MenuAction type) const;
    /// Whether the action may work on several selected items at once.
    static bool isMultiAction(LmBookmarkItemBase::MenuAction type);

    /// Whether changes to the tree wait to be written to the bookmarks file.
    bool hasUnsavedChanges() const;

    /// The drag data for the selected bookmarks; the caller owns it.
    virtual QMimeData* dragObject();

signals:
    /// Asks for a read window on the works at the key of a bookmark.
    void createReadDisplayWindow(QList<CSwordModuleInfo*> modules, const QString& key);

public slots:
    void needToSaveBookmarks();
    void needToSaveBookmarks(QTreeWidgetItem* item);
    void expandAutoCollapsedItem(QTreeWidgetItem* item);
    void slotExecuted(QTreeWidgetItem* item);
    void contextMenu(const QPoint& point);
    void createNewFolder();
    void changeFolder();
    void changeBookmark();
    void importBookmarks();
    void exportBookmarks();
    void printBookmarks();
    void deleteEntries(bool confirm = true);
    void slotItemEntered(QTreeWidgetItem* item, int column);
    void magTimeout();
    void considerSavingBookmarks();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    /// Where a drop at the position lands: under parent (null for the top
    /// level) at index.
    struct DropTarget {
        QTreeWidgetItem* parent = nullptr;
        int index = 0;
    };

    QAction* newQAction(const QString& text, const QString& icon, const std::function<void()>& slot);
    void initTree();
    void showLoadWarning();
    DropTarget dropTarget(const QPoint& pos) const;
    bool fromThisPanel(const QDropEvent* event) const;
    /// Copies of the selected items for an internal drop onto the target, or
    /// none with the reason in refusal.
    QList<QTreeWidgetItem*> addItemsToDropTree(QTreeWidgetItem* targetParent, QString* refusal);
    void insertAt(const DropTarget& target, const QList<QTreeWidgetItem*>& items);
    bool saveBookmarks();
    /// Refreshes every item's text and icon, without counting it as a change.
    void refreshItems(QTreeWidgetItem* parent = nullptr);
    /// The same for the folders' icons only.
    void refreshFolders(QTreeWidgetItem* parent = nullptr);

    QAction* m_actions[LmBookmarkItemBase::ActionEnd + 1];
    QMenu* m_popup;
    QTimer m_magTimer;
    int m_mouseReleaseEventModifiers = 0;
    QTreeWidgetItem* m_previousEventItem = nullptr;
    QPoint m_dragMovementPosition;
    QTreeWidgetItem* m_extraItem;
    QTimer m_bookmarksModifiedTimer;
    bool m_bookmarksModified = false;
    bool m_dragging = false;
    bool m_quietChange = false;
    // The payload of the panel's own drag, known at the drop even where the
    // platform does not name the drag's source.
    QPointer<QMimeData> m_ownDragData;
    QPixmap m_dropIndicator;
    bool m_dropIndicatorLoaded = false;

    // The book-name language the rows were last shown in.
    QString m_shownLanguage;

    // What became of an unusable bookmarks file found at start.
    QString m_unreadableFile;
    QString m_keptAsFile;
    bool m_saveBlocked = false;
};

#endif
