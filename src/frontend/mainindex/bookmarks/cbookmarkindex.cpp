/*
 * Shows bookmarks and folders as a tree, loads it from the bookmarks file at construction and
 * writes it back after edits. Inserted, removed or moved rows and changed items end in
 * needToSaveBookmarks(), which starts a delayed save; code that only refreshes how rows look
 * raises m_quietChange first, so that nothing is scheduled. A drop is turned into a DropTarget,
 * then into new items, then passed to insertAt(); a move is a copy followed by deleting the
 * selection. One extra, unselectable row stays last at the top level and carries the drag hint, so
 * new top-level items go in before it.
 */
#include "frontend/mainindex/bookmarks/cbookmarkindex.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QtDebug>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "backend/rendering/ctextrendering.h"
#include "frontend/cinfodisplay.h"
#include "frontend/cprinter.h"
#include "frontend/lmmimedata.h"
#include "frontend/mainindex/bookmarks/lmbookmarkfolder.h"
#include "frontend/mainindex/bookmarks/lmbookmarkitem.h"
#include "frontend/mainindex/bookmarks/lmbookmarkloader.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"
#include "util/gui/tool.h"

namespace {

const QString bookmarkFormat = QStringLiteral("Lumora/Bookmark");

// Gives null for a bookmark, for the extra row and for a null pointer, so callers can pass
// currentItem() or itemAt() without checking them first.
LmBookmarkFolder* asFolder(QTreeWidgetItem* item) {
    return dynamic_cast<LmBookmarkFolder*>(item);
}

LmBookmarkItem* asBookmark(QTreeWidgetItem* item) {
    return dynamic_cast<LmBookmarkItem*>(item);
}

} // namespace

// The extra row has no owner yet; initTree() adds it to the tree, which deletes it from then on.
CBookmarkIndex::CBookmarkIndex(QWidget* parent) : QTreeWidget(parent), m_extraItem(new QTreeWidgetItem()) {
    // Without tracking, move events and itemEntered come only while a button is held, and neither
    // the hover timer nor the drag hint would work.
    setMouseTracking(true);
    m_magTimer.setParent(this);
    m_magTimer.setSingleShot(true);
    m_magTimer.setInterval(CLMConfig::get(CLMConfig::magDelay));
    setContextMenuPolicy(Qt::CustomContextMenu);

    setHeaderHidden(true);
    setFocusPolicy(Qt::WheelFocus);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAutoScroll(true);
    setAutoExpandDelay(800);
    setItemsExpandable(true);
    setRootIsDecorated(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);

    using A = LmBookmarkItemBase;
    m_actions[A::NewFolder] =
        newQAction(tr("New folder"), CResMgr::mainIndex::newFolder::icon, [this] { createNewFolder(); });
    m_actions[A::ChangeFolder] =
        newQAction(tr("Rename folder"), CResMgr::mainIndex::changeFolder::icon, [this] { changeFolder(); });
    m_actions[A::ChangeBookmark] = newQAction(tr("Change bookmark description..."),
                                              CResMgr::mainIndex::changeBookmark::icon, [this] { changeBookmark(); });
    m_actions[A::ImportBookmarks] = newQAction(tr("Import to folder..."), CResMgr::mainIndex::importBookmarks::icon,
                                               [this] { importBookmarks(); });
    m_actions[A::ExportBookmarks] = newQAction(tr("Export from folder..."), CResMgr::mainIndex::exportBookmarks::icon,
                                               [this] { exportBookmarks(); });
    m_actions[A::PrintBookmarks] = newQAction(tr("Print bookmarks..."), CResMgr::mainIndex::printBookmarks::icon,
                                              [this] { printBookmarks(); });
    // triggered(bool) must not reach deleteEntries(bool): a menu click asks.
    m_actions[A::DeleteEntries] = newQAction(tr("Remove selected items..."), CResMgr::mainIndex::deleteItems::icon,
                                             [this] { deleteEntries(); });

    m_popup = new QMenu(viewport());
    m_popup->setTitle(tr("Bookmarks"));
    m_popup->addAction(m_actions[A::NewFolder]);
    m_popup->addAction(m_actions[A::ChangeFolder]);
    m_popup->addSeparator();
    m_popup->addAction(m_actions[A::ChangeBookmark]);
    m_popup->addAction(m_actions[A::ImportBookmarks]);
    m_popup->addAction(m_actions[A::ExportBookmarks]);
    m_popup->addAction(m_actions[A::PrintBookmarks]);
    m_popup->addSeparator();
    m_popup->addAction(m_actions[A::DeleteEntries]);

    bool ok = connect(this, &QTreeWidget::itemActivated, this, &CBookmarkIndex::slotExecuted);
    Q_ASSERT(ok);
    ok = connect(this, &QWidget::customContextMenuRequested, this, &CBookmarkIndex::contextMenu);
    Q_ASSERT(ok);
    ok = connect(&m_magTimer, &QTimer::timeout, this, &CBookmarkIndex::magTimeout);
    Q_ASSERT(ok);
    ok = connect(this, &QTreeWidget::itemEntered, this, &CBookmarkIndex::slotItemEntered);
    Q_ASSERT(ok);
    // Q_ASSERT expands to nothing in release builds, where ok would otherwise be set and never
    // read.
    Q_UNUSED(ok);
    // Catches edited names, but also icon and text updates made by code; the slot sorts these out
    // by m_quietChange and by the type of the item.
    connect(this, &QTreeWidget::itemChanged, this,
            qOverload<QTreeWidgetItem*>(&CBookmarkIndex::needToSaveBookmarks));
    // Rows added, removed or moved by any means change the file.
    const auto rowsChanged = [this] {
        if (!m_quietChange)
            needToSaveBookmarks();
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(model(), &QAbstractItemModel::rowsMoved, this, rowsChanged);
    m_bookmarksModifiedTimer.setSingleShot(true);
    connect(&m_bookmarksModifiedTimer, &QTimer::timeout, this, &CBookmarkIndex::considerSavingBookmarks);

    // A folder shows itself open while it is.
    const auto refreshFolder = [this](QTreeWidgetItem* item) {
        // Setting an icon makes the tree emit itemChanged, which would count as an edit. The
        // former value is put back instead of false because a folder can open or close while an
        // outer block is already quiet.
        if (LmBookmarkFolder* folder = asFolder(item)) {
            const bool quiet = m_quietChange;
            m_quietChange = true;
            folder->update();
            m_quietChange = quiet;
        }
    };
    connect(this, &QTreeWidget::itemExpanded, this, refreshFolder);
    connect(this, &QTreeWidget::itemCollapsed, this, refreshFolder);
    // Works come and go with reloads of the library; bookmarks show which
    // are installed.
    if (CSwordBackend* backend = CPointers::backend())
        connect(backend, &CSwordBackend::sigSwordSetupChanged, this, [this] { refreshItems(); });

    // Runs after the connections are made, so only m_quietChange keeps the loaded rows from
    // counting as changes.
    initTree();
    // Remembered now so that the first paint does not find a different language and refresh all
    // the rows for nothing.
    m_shownLanguage = CPointers::backend() ? CPointers::backend()->booknameLanguage() : QString();
}

// The items are still alive here, since the base class deletes them only after this body, so the
// tree can be written. The timer is stopped first because the save it was waiting for is made here
// directly.
CBookmarkIndex::~CBookmarkIndex() {
    m_bookmarksModifiedTimer.stop();
    // An unchanged tree is in the file already.
    if (m_bookmarksModified)
        saveBookmarks();
}

bool CBookmarkIndex::hasUnsavedChanges() const {
    return m_bookmarksModified;
}

QAction* CBookmarkIndex::newQAction(const QString& text, const QString& icon, const std::function<void()>& slot) {
    auto* action = new QAction(util::directory::getIcon(icon), text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QAction* CBookmarkIndex::action(LmBookmarkItemBase::MenuAction type) const {
    // The type is used directly as an array index, so it has to lie within ActionBegin and
    // ActionEnd.
    Q_ASSERT(type >= LmBookmarkItemBase::ActionBegin && type <= LmBookmarkItemBase::ActionEnd);
    return m_actions[type];
}

bool CBookmarkIndex::isMultiAction(LmBookmarkItemBase::MenuAction type) {
    return type == LmBookmarkItemBase::PrintBookmarks || type == LmBookmarkItemBase::DeleteEntries;
}

// Fills the tree and decides whether saving is allowed in this run. A missing file is no error:
// the result stays NoFile, the tree starts empty and the first change creates the file.
void CBookmarkIndex::initTree() {
    const QString file = LmBookmarkLoader::defaultFile();
    LmBookmarkLoader loader;
    LmBookmarkLoader::LoadResult result = LmBookmarkLoader::NoFile;
    const QList<QTreeWidgetItem*> items = loader.loadTree(file, &result);
    m_quietChange = true;
    addTopLevelItems(items);
    // Drop-enabled is its only flag: the row takes drops but can't be selected, edited or dragged,
    // so it does not turn up in selectedItems() and is not deleted with a selection.
    m_extraItem->setFlags(Qt::ItemIsDropEnabled);
    addTopLevelItem(m_extraItem);
    m_quietChange = false;

    if (result == LmBookmarkLoader::Unreadable || result == LmBookmarkLoader::Malformed) {
        // Nothing is saved over a file that could not be read: it is kept
        // aside first, or, when that fails, never written over.
        m_unreadableFile = file;
        m_keptAsFile = LmBookmarkLoader::keepAside(file);
        m_saveBlocked = m_keptAsFile.isEmpty();
        // The file does not hold the (empty) tree shown.
        m_bookmarksModified = !m_saveBlocked;
        qWarning() << "The bookmarks file" << file << "could not be read;"
                   << (m_saveBlocked ? QStringLiteral("it could not be kept aside and is not written over")
                                     : QStringLiteral("it is kept as ") + m_keptAsFile);
        // Waits for the event loop, so that the dialog does not open while the constructor is
        // still running.
        QTimer::singleShot(0, this, &CBookmarkIndex::showLoadWarning);
    }
}

void CBookmarkIndex::showLoadWarning() {
    // Both names go into one arg() call in the second text: with two chained calls, a "%2" inside
    // the first path would be taken for the second placeholder. The paths are escaped because the
    // text is shown as HTML.
    const QString text =
        m_saveBlocked
            ? tr("The bookmarks file %1 could not be read, nor be kept aside. It is left as it is; the bookmarks "
                 "you make now are not saved.")
                  .arg(QStringLiteral("<b>%1</b>").arg(m_unreadableFile.toHtmlEscaped()))
            : tr("The bookmarks file %1 could not be read. It has been kept as %2; the bookmarks panel starts empty.")
                  .arg(QStringLiteral("<b>%1</b>").arg(m_unreadableFile.toHtmlEscaped()),
                       QStringLiteral("<b>%1</b>").arg(m_keptAsFile.toHtmlEscaped()));
    util::showWarning(this, tr("Bookmarks"), QStringLiteral("<qt>%1</qt>").arg(text));
}

// Walks the tree depth first, starting from the invisible root when no parent is given. Each level
// restores the flag it found, so a nested call leaves it true and only the outermost one can
// return it to false.
void CBookmarkIndex::refreshItems(QTreeWidgetItem* parent) {
    const bool quiet = m_quietChange;
    m_quietChange = true;
    QTreeWidgetItem* const root = parent ? parent : invisibleRootItem();
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* const item = root->child(i);
        if (auto* base = dynamic_cast<LmBookmarkItemBase*>(item))
            base->update();
        refreshItems(item);
    }
    m_quietChange = quiet;
}

void CBookmarkIndex::refreshFolders(QTreeWidgetItem* parent) {
    const bool quiet = m_quietChange;
    m_quietChange = true;
    QTreeWidgetItem* const root = parent ? parent : invisibleRootItem();
    for (int i = 0; i < root->childCount(); ++i) {
        // Only folders are entered, as bookmarks and the extra row have no folders below them to
        // refresh.
        if (LmBookmarkFolder* folder = asFolder(root->child(i))) {
            folder->update();
            refreshFolders(folder);
        }
    }
    m_quietChange = quiet;
}

// Saving ----------------------------------------------------------------------

void CBookmarkIndex::needToSaveBookmarks() {
    m_bookmarksModified = true;
    // Starting a running timer begins the wait anew, so a burst of edits gives one save: changes
    // at 0 and 1000 ms are written at 2500 ms.
    m_bookmarksModifiedTimer.start(1500);
}

void CBookmarkIndex::needToSaveBookmarks(QTreeWidgetItem* item) {
    // The extra row also emits itemChanged when its hint appears or goes; it is neither folder nor
    // bookmark, so hovering over it saves nothing.
    if (!m_quietChange && (asFolder(item) || asBookmark(item)))
        needToSaveBookmarks();
}

// The flag is cleared only after a successful save. After a failed one hasUnsavedChanges() stays
// true, and the next edit or the destructor tries again.
void CBookmarkIndex::considerSavingBookmarks() {
    if (m_bookmarksModified && saveBookmarks())
        m_bookmarksModified = false;
}

bool CBookmarkIndex::saveBookmarks() {
    if (m_saveBlocked) {
        qWarning() << "Bookmarks not saved: the unreadable bookmarks file is not written over";
        return false;
    }
    LmBookmarkLoader loader;
    return loader.saveTreeFromRootItem(invisibleRootItem(), LmBookmarkLoader::defaultFile(), true);
}

// Menu and actions ------------------------------------------------------------

void CBookmarkIndex::contextMenu(const QPoint& point) {
    using A = LmBookmarkItemBase;
    QList<QTreeWidgetItem*> items = selectedItems();
    QTreeWidgetItem* const at = itemAt(point);
    // The item under the pointer counts even when it is not selected, so one selected row and a
    // click on another are judged as two items. The extra row is left out, and a click on it alone
    // is treated like one on empty space.
    if (at && at != m_extraItem && !items.contains(at))
        items.append(at);

    for (int i = A::ActionBegin; i <= A::ActionEnd; ++i)
        m_actions[i]->setEnabled(false);
    if (items.isEmpty()) {
        m_actions[A::NewFolder]->setEnabled(true);
    } else if (items.size() == 1) {
        auto* item = dynamic_cast<LmBookmarkItemBase*>(items.first());
        for (int i = A::ActionBegin; i <= A::ActionEnd; ++i)
            m_actions[i]->setEnabled(item && item->enableAction(static_cast<A::MenuAction>(i)));
    } else if (at) {
        for (int i = A::ActionBegin; i <= A::ActionEnd; ++i) {
            const auto type = static_cast<A::MenuAction>(i);
            if (!isMultiAction(type))
                continue;
            bool all = true;
            for (QTreeWidgetItem* item : items) {
                auto* base = dynamic_cast<LmBookmarkItemBase*>(item);
                all = all && base && base->enableAction(type);
            }
            m_actions[i]->setEnabled(all);
        }
    }
    m_popup->exec(viewport()->mapToGlobal(point));
}

void CBookmarkIndex::createNewFolder() {
    if (selectedItems().isEmpty()) {
        auto* folder = new LmBookmarkFolder(tr("New folder"));
        // The last index belongs to the extra row, so inserting there pushes it down: with three
        // folders and the extra row the count is 4, the new folder gets index 3 and the extra row
        // moves to 4.
        insertTopLevelItem(topLevelItemCount() - 1, folder);
        folder->update();
        // This only opens the editor and returns. The name typed later arrives through itemChanged
        // and schedules its own save.
        folder->rename();
    } else if (LmBookmarkFolder* folder = asFolder(currentItem())) {
        folder->newSubFolder();
    }
    needToSaveBookmarks();
}

void CBookmarkIndex::changeFolder() {
    if (LmBookmarkFolder* folder = asFolder(currentItem()))
        folder->rename();
}

void CBookmarkIndex::changeBookmark() {
    if (LmBookmarkItem* bookmark = asBookmark(currentItem())) {
        const QString before = bookmark->description();
        bookmark->rename();
        // The rows of a bookmark of a missing work do not show its description.
        if (bookmark->description() != before)
            needToSaveBookmarks();
    }
}

void CBookmarkIndex::exportBookmarks() {
    if (LmBookmarkFolder* folder = asFolder(currentItem()))
        folder->exportBookmarks();
}

void CBookmarkIndex::importBookmarks() {
    if (LmBookmarkFolder* folder = asFolder(currentItem())) {
        if (folder->importBookmarks())
            needToSaveBookmarks();
    }
}

void CBookmarkIndex::printBookmarks() {
    QList<QTreeWidgetItem*> source;
    // A current folder takes precedence over the selection and gives only its direct children;
    // subfolders among them are no bookmarks and are skipped below.
    if (LmBookmarkFolder* folder = asFolder(currentItem()))
        source = folder->getChildList();
    else
        source = selectedItems();

    using Item = Rendering::CTextRendering::KeyTreeItem;
    const Item::Settings settings(false, Item::Settings::KeyFaceShortReference);
    Rendering::CTextRendering::KeyTree tree;
    for (QTreeWidgetItem* item : source) {
        LmBookmarkItem* const bookmark = asBookmark(item);
        if (bookmark && bookmark->enableAction(LmBookmarkItemBase::PrintBookmarks))
            tree.append(new Item(bookmark->key(), bookmark->module(), settings));
    }
    // Nothing printable prints nothing: no empty page, no print dialog.
    if (tree.isEmpty()) {
        qWarning() << "Tried to print empty bookmark list.";
        return;
    }
    Printing::CPrinter printer(this, CLMConfig::getDisplayOptionDefaults(), CLMConfig::getFilterOptionDefaults());
    printer.printKeyTree(tree);
    // The tree is a plain list of pointers that does not delete its entries, so they are freed
    // here once printing has returned.
    qDeleteAll(tree);
}

// Removes the selected items, with their children. With confirm false it neither asks nor falls
// back to the current item, which is how dropEvent() removes the originals after a move.
void CBookmarkIndex::deleteEntries(bool confirm) {
    if (confirm) {
        if (selectedItems().isEmpty()) {
            QTreeWidgetItem* const current = currentItem();
            if (!asFolder(current) && !asBookmark(current))
                return;
            // The deletion below works on the selection alone, so the current item has to be
            // selected to be removed.
            current->setSelected(true);
        }
        if (util::showQuestion(this, tr("Delete Items"),
                               tr("Do you really want to delete the selected items and child-items?"),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    m_previousEventItem = nullptr; // it may be among the deleted
    // The selection is fetched again after each deletion, because deleting a folder also deletes
    // its children. With a folder and two of its bookmarks selected, the first pass may remove all
    // three, and a list taken beforehand would hold two dangling pointers.
    while (!selectedItems().isEmpty())
        delete selectedItems().first();
    // A folder that lost its last child has to change to the closed icon.
    refreshFolders();
    needToSaveBookmarks();
}

// Activation and hover --------------------------------------------------------

void CBookmarkIndex::mouseReleaseEvent(QMouseEvent* event) {
    // Stored before the base class handles the release, since that can emit itemActivated at once
    // and slotExecuted() reads the value.
    m_mouseReleaseEventModifiers = static_cast<int>(event->modifiers());
    QTreeWidget::mouseReleaseEvent(event);
}

// Opens a bookmark or toggles a folder. A click with a modifier such as Ctrl or Shift is meant for
// the selection and does nothing here; the stored modifiers are cleared as they are read so that
// they apply to one activation only.
void CBookmarkIndex::slotExecuted(QTreeWidgetItem* item) {
    const int modifiers = m_mouseReleaseEventModifiers;
    m_mouseReleaseEventModifiers = 0;
    if (modifiers != Qt::NoModifier || !item)
        return;
    if (LmBookmarkFolder* folder = asFolder(item)) {
        folder->setExpanded(!folder->isExpanded());
    } else if (LmBookmarkItem* bookmark = asBookmark(item)) {
        CSwordModuleInfo* const work = bookmark->module();
        if (work && bookmark->usableKey())
            emit createReadDisplayWindow(QList<CSwordModuleInfo*>{work}, bookmark->key());
    }
}

// The hover delay starts when the pointer reaches another item, not at each movement, so small
// moves within a row do not postpone the information. Reaching an item with Shift held does not
// start it.
void CBookmarkIndex::mouseMoveEvent(QMouseEvent* event) {
    QTreeWidgetItem* const item = itemAt(event->pos());
    if (item && item != m_previousEventItem && !(event->modifiers() & Qt::ShiftModifier))
        m_magTimer.start();
    m_previousEventItem = item;
    // The null check keeps ordinary mouse moves from setting the text, and so repainting the row,
    // again and again.
    if (item != m_extraItem && !m_extraItem->text(0).isNull())
        m_extraItem->setText(0, QString());
    QTreeWidget::mouseMoveEvent(event);
}

void CBookmarkIndex::slotItemEntered(QTreeWidgetItem* item, int) {
    if (item == m_extraItem)
        m_extraItem->setText(0, tr("Drag references from text views to this view"));
    else
        m_extraItem->setText(0, QString());
}

// The pointer may have left, or the rows may have scrolled beneath it, since the timer started.
// The item is therefore looked up anew and must be the one last seen by mouseMoveEvent(); that
// pointer is only compared, never followed.
void CBookmarkIndex::magTimeout() {
    const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(pos))
        return;
    QTreeWidgetItem* const item = itemAt(pos);
    if (!item || item != m_previousEventItem)
        return;
    LmBookmarkItem* const bookmark = asBookmark(item);
    InfoDisplay::CInfoDisplay* const info = CPointers::infoDisplay();
    if (!bookmark || !info)
        return;
    if (CSwordModuleInfo* work = bookmark->module()) {
        if (bookmark->usableKey())
            info->setInfo(InfoDisplay::CInfoDisplay::CrossReference, work->name() + QLatin1Char(':') + bookmark->key());
    } else {
        info->setInfo(InfoDisplay::CInfoDisplay::RawText,
                      tr("The work to which the bookmark points to is not installed."));
    }
}

// Dragging out ----------------------------------------------------------------

QMimeData* CBookmarkIndex::dragObject() {
    auto* data = new LMMimeData();
    for (QTreeWidgetItem* item : selectedItems()) {
        // A key beyond any real one stays in the panel: a text window would
        // hand it to the library.
        LmBookmarkItem* const bookmark = asBookmark(item);
        if (bookmark && bookmark->usableKey()) {
            const CSwordModuleInfo* work = bookmark->module();
            data->appendBookmark(work ? work->name() : QString(), bookmark->key(), bookmark->description());
        }
    }
    // A QPointer turns null when the drag deletes its data, so a later payload at the same address
    // is not mistaken for this one.
    m_ownDragData = data;
    return data;
}

// Replaces the base version, which would remove the selected rows itself after a move. Here the
// result of exec() is ignored, as dropEvent() has already deleted the originals if the user chose
// to move.
void CBookmarkIndex::startDrag(Qt::DropActions) {
    auto* drag = new QDrag(this);
    drag->setMimeData(dragObject());
    drag->exec(Qt::MoveAction);
    viewport()->update();
}

// Dragging in -----------------------------------------------------------------

void CBookmarkIndex::dragEnterEvent(QDragEnterEvent* event) {
    m_dragging = true;
    QTreeWidget::dragEnterEvent(event);
    // Decided after the base class has run, so that this answer replaces the one it gave from its
    // own model formats.
    if (fromThisPanel(event) || event->mimeData()->hasFormat(bookmarkFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CBookmarkIndex::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidget::dragMoveEvent(event);
    // The base class handles scrolling and opening folders during the drag, but may refuse some
    // positions. Accepting afterwards allows a drop anywhere, as dropTarget() finds a place for
    // each position.
    event->acceptProposedAction();
    event->accept();
    m_dragMovementPosition = event->pos();
    viewport()->update();
}

void CBookmarkIndex::dragLeaveEvent(QDragLeaveEvent* event) {
    m_dragging = false;
    QTreeWidget::dragLeaveEvent(event);
    viewport()->update();
}

namespace {
QString booknameLanguage() {
    return CPointers::backend() ? CPointers::backend()->booknameLanguage() : QString();
}
} // namespace

void CBookmarkIndex::paintEvent(QPaintEvent* event) {
    // Keys are shown in the book-name language, whoever changed it.
    const QString language = booknameLanguage();
    // The refresh is put off because it changes items, which must not happen in the middle of
    // painting them. The new language is stored at once, so that another paint before the refresh
    // does not queue a second one.
    if (language != m_shownLanguage) {
        m_shownLanguage = language;
        QTimer::singleShot(0, this, [this] { refreshItems(); });
    }
    QTreeWidget::paintEvent(event);
    if (!m_dragging)
        return;

    if (!m_dropIndicatorLoaded) {
        // Set before the search, so that a missing picture is looked for and warned about once,
        // not at each paint. The pixmap then stays null and drawing it has no effect.
        m_dropIndicatorLoaded = true;
        const QDir& icons = util::directory::getIconDir();
        QString file = icons.absoluteFilePath(QStringLiteral("pointing_arrow.svg"));
        if (!QFileInfo::exists(file))
            file = icons.absoluteFilePath(QStringLiteral("pointing_arrow.png"));
        if (QFileInfo::exists(file)) {
            const int size = util::tool::mWidth(this, 1);
            m_dropIndicator = QPixmap(file).scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::FastTransformation);
        } else {
            qWarning() << "Picture file pointing_arrow.svg or .png not found!";
        }
    }

    const QPoint pos = m_dragMovementPosition;
    QTreeWidgetItem* const item = itemAt(pos);
    const int half = m_dropIndicator.height() / 2;
    QRect rect;
    int y = 0;
    int x = 0;
    if (item && item != m_extraItem) {
        rect = visualItemRect(item);
        // These limits must match those in dropTarget(), or the arrow would point to another place
        // than the drop takes. For a row from y 0 to 29, a folder counts as entered from y 10 (29
        // - 20 = 9) and a bookmark as passed from y 15 (29 - 15 = 14).
        const bool lower = asFolder(item) ? pos.y() > rect.bottom() - (2 * rect.height()) / 3
                                          : pos.y() > rect.bottom() - rect.height() / 2;
        y = lower ? rect.bottom() - half : rect.top() - half - 1;
        x = isRightToLeft() ? rect.right() : rect.left();
        // A drop into a folder is shown one level deeper, on the side where the children are
        // indented.
        if (lower && asFolder(item))
            x += isRightToLeft() ? -indentation() : indentation();
    } else {
        // Below the last row the arrow points above the extra row, where such a drop is inserted.
        rect = visualItemRect(item ? item : m_extraItem);
        y = rect.top() - half - 1;
        x = isRightToLeft() ? rect.right() : rect.left();
    }
    QPainter painter(viewport());
    painter.drawPixmap(x, y, m_dropIndicator);
}

bool CBookmarkIndex::fromThisPanel(const QDropEvent* event) const {
    // The null check matters: after the drag's data is gone, an event without data would otherwise
    // compare equal.
    return event->source() == this || (m_ownDragData && event->mimeData() == m_ownDragData);
}

CBookmarkIndex::DropTarget CBookmarkIndex::dropTarget(const QPoint& pos) const {
    DropTarget target;
    QTreeWidgetItem* const item = itemAt(pos);
    if (!item) {
        // This is the index of the extra row, so the dropped items land just before it.
        target.index = topLevelItemCount() - 1;
        return target;
    }
    if (item == m_extraItem) {
        target.index = indexOfTopLevelItem(item);
        return target;
    }
    const QRect rect = visualItemRect(item);
    // The lower two thirds of a folder mean "into it, as first child"; the upper third falls
    // through and means "before it". There is no "after" for a folder, as its children may follow
    // it directly.
    if (asFolder(item) && pos.y() > rect.bottom() - (2 * rect.height()) / 3) {
        target.parent = item;
        target.index = 0;
        return target;
    }
    target.parent = item->parent();
    target.index = target.parent ? target.parent->indexOfChild(item) : indexOfTopLevelItem(item);
    // For a bookmark at index 2, the upper half gives 2 and the lower half 3, which is behind it.
    if (!asFolder(item) && pos.y() > rect.bottom() - rect.height() / 2)
        ++target.index;
    return target;
}

// The copies belong to no tree yet, so the caller must insert or delete them. Allowed are
// bookmarks only or a single folder; a folder found among several items refuses the whole drop,
// and the copies made so far are freed.
QList<QTreeWidgetItem*> CBookmarkIndex::addItemsToDropTree(QTreeWidgetItem* targetParent, QString* refusal) {
    QList<QTreeWidgetItem*> copies;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    for (QTreeWidgetItem* item : selected) {
        if (LmBookmarkFolder* folder = asFolder(item)) {
            if (selected.size() > 1)
                *refusal = tr("Can drop only bookmarks or one folder");
            else if (targetParent && folder->hasDescendant(targetParent))
                *refusal = tr("Can't drop folder into the folder itself or into its subfolder");
            if (!refusal->isEmpty()) {
                qDeleteAll(copies);
                return QList<QTreeWidgetItem*>();
            }
            break;
        }
        if (LmBookmarkItem* bookmark = asBookmark(item))
            copies.append(new LmBookmarkItem(*bookmark));
    }
    if (selected.size() == 1 && asFolder(selected.first())) {
        qDeleteAll(copies);
        copies = {asFolder(selected.first())->deepCopy()};
    }
    return copies;
}

void CBookmarkIndex::insertAt(const DropTarget& target, const QList<QTreeWidgetItem*>& items) {
    if (target.parent)
        target.parent->insertChildren(target.index, items);
    else
        insertTopLevelItems(target.index, items);
    if (target.parent)
        target.parent->setExpanded(true);
    // Needed even if the parent was expanded before: an empty expanded folder has the closed icon,
    // and no itemExpanded signal comes when it gets its first child.
    refreshFolders();
}

void CBookmarkIndex::expandAutoCollapsedItem(QTreeWidgetItem* item) {
    expandItem(item);
}

void CBookmarkIndex::dropEvent(QDropEvent* event) {
    // Holds for this drop only, including the time its menu is open: a folder that collapses
    // meanwhile is opened again at once. It has to be disconnected at the end, or the user could
    // no longer close folders.
    const QMetaObject::Connection keepOpen =
        connect(this, &QTreeWidget::itemCollapsed, this, &CBookmarkIndex::expandAutoCollapsedItem);
    const DropTarget target = dropTarget(event->pos());

    if (fromThisPanel(event)) {
        event->accept();
        QString refusal;
        const QList<QTreeWidgetItem*> copies = addItemsToDropTree(target.parent, &refusal);
        if (!refusal.isEmpty()) {
            QToolTip::showText(QCursor::pos(), refusal, this);
        } else if (!copies.isEmpty()) {
            QMenu menu(this);
            QAction* const copy = menu.addAction(tr("Copy"));
            QAction* const move = menu.addAction(tr("Move"));
            QAction* const chosen = menu.exec(QCursor::pos());
            if (chosen == copy || chosen == move) {
                // Inserted before the originals are deleted, since the target index was counted
                // with them in place. Moving the first of a, b, c, d behind c gives index 3: the
                // rows become a, b, c, a, d, and deleting the old a leaves b, c, a, d.
                insertAt(target, copies);
                if (chosen == move)
                    deleteEntries(false);
                needToSaveBookmarks();
            } else {
                // Closing the menu without a choice gives null, which matches neither action; the
                // copies were never inserted and would leak.
                qDeleteAll(copies);
            }
        }
    } else {
        const LMMimeData::ItemList records = LMMimeData::bookmarksOf(event->mimeData());
        if (!records.isEmpty()) {
            event->acceptProposedAction();
            // Only the first bookmark of a drag from elsewhere is taken.
            const BookmarkItem& record = records.first();
            if (!LmBookmarkItem::keyWithinBound(record.key())) {
                qWarning() << "A dropped key of" << record.key().size() << "characters is no key; no bookmark made";
            } else {
                CSwordModuleInfo* const work = CPointers::backend()->findModuleByName(record.module());
                insertAt(target, {new LmBookmarkItem(work, record.key(), record.description())});
                needToSaveBookmarks();
            }
        }
    }
    disconnect(keepOpen);
    m_dragging = false;
    viewport()->update();
}
