/*
 * Implements a folder of the bookmarks tree, which holds bookmarks and further folders as its
 * child items. Its state is that of the tree item: the name is the text of column 0, and the icon
 * follows from whether it is open and has children, so update() must run after either changes.
 * Export and import pass the children through LmBookmarkLoader and share one remembered directory.
 * Telling the panel that something has to be saved is left to the caller.
 */
#include "frontend/mainindex/bookmarks/lmbookmarkfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QTreeWidget>

#include "frontend/mainindex/bookmarks/lmbookmarkitem.h"
#include "frontend/mainindex/bookmarks/lmbookmarkloader.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"

namespace {

/// Where the last export or import dialog was left in this run, so that an
/// import finds what was just exported.
QString& bookmarkFilesFolder() {
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

LmBookmarkFolder::LmBookmarkFolder(const QString& name, QTreeWidgetItem* parent) : LmBookmarkItemBase(parent) {
    setText(0, name);
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
             | Qt::ItemIsEnabled);
}

QString LmBookmarkFolder::toolTip() const {
    return QString();
}

// Actions not listed, such as changing a bookmark's description, are refused for folders.
bool LmBookmarkFolder::enableAction(MenuAction action) const {
    switch (action) {
    case NewFolder:
    case ChangeFolder:
    case ImportBookmarks:
    case ExportBookmarks:
    case DeleteEntries:
        return true;
    case PrintBookmarks:
        // Printing takes the folder's own bookmarks; offer it only when one of
        // them can be printed.
        for (int i = 0; i < childCount(); ++i) {
            const auto* bookmark = dynamic_cast<const LmBookmarkItem*>(child(i));
            if (bookmark && bookmark->enableAction(PrintBookmarks))
                return true;
        }
        return false;
    default:
        return false;
    }
}

// Returns as soon as the editor is open; the new name is set later by the tree. A folder outside
// any tree has no editor, and nothing happens.
void LmBookmarkFolder::rename() {
    if (QTreeWidget* tree = treeWidget())
        tree->editItem(this, 0);
}

void LmBookmarkFolder::update() {
    // An expanded folder without children still gets the closed icon, so adding the first child or
    // removing the last one calls for an update.
    setIcon(0, util::directory::getIcon(isExpanded() && childCount() > 0 ? CResMgr::mainIndex::openedFolder::icon
                                                                          : CResMgr::mainIndex::closedFolder::icon));
}

void LmBookmarkFolder::newSubFolder() {
    // Passing this as parent already puts the new folder into the tree, which is why it can be
    // made current and edited below.
    auto* folder = new LmBookmarkFolder(QCoreApplication::translate("QObject", "New folder"), this);
    if (QTreeWidget* tree = treeWidget())
        tree->setCurrentItem(folder);
    folder->update();
    folder->rename();
}

QList<QTreeWidgetItem*> LmBookmarkFolder::getChildList() const {
    QList<QTreeWidgetItem*> children;
    for (int i = 0; i < childCount(); ++i)
        children.append(child(i));
    return children;
}

bool LmBookmarkFolder::hasDescendant(const QTreeWidgetItem* item) const {
    // Climbs from the item to the top, starting with the item itself, so a folder counts as its
    // own descendant. For A containing B containing C, asking A about C visits C, B and A and
    // gives true.
    for (const QTreeWidgetItem* up = item; up; up = up->parent())
        if (up == this)
            return true;
    return false;
}

// The copy and all below it belong to no tree, and the caller owns them. Children that are neither
// bookmark nor folder are left out.
LmBookmarkFolder* LmBookmarkFolder::deepCopy() const {
    auto* copy = new LmBookmarkFolder(text(0));
    for (int i = 0; i < childCount(); ++i) {
        if (const auto* bookmark = dynamic_cast<const LmBookmarkItem*>(child(i)))
            copy->addChild(new LmBookmarkItem(*bookmark));
        else if (const auto* folder = dynamic_cast<const LmBookmarkFolder*>(child(i)))
            copy->addChild(folder->deepCopy());
    }
    copy->update();
    return copy;
}

bool LmBookmarkFolder::exportBookmarks() {
    const QString fileName =
        util::getSaveFileName(nullptr, QCoreApplication::translate("QObject", "Export Bookmarks"),
                              LmBookmarkLoader::fileFilter(), QFileDialog::Options(), &bookmarkFilesFolder());
    if (fileName.isEmpty())
        return false;
    LmBookmarkLoader loader;
    return loader.saveTreeFromRootItem(this, fileName, false);
}

// Returns true only if items were added, which the panel takes as the sign to save; a cancelled
// dialog, an unusable file and a file without bookmarks all give false.
bool LmBookmarkFolder::importBookmarks() {
    const QString fileName =
        util::getOpenFileName(nullptr, QCoreApplication::translate("QObject", "Import bookmarks"),
                              LmBookmarkLoader::fileFilter(), &bookmarkFilesFolder());
    if (fileName.isEmpty())
        return false;
    LmBookmarkLoader loader;
    LmBookmarkLoader::LoadResult result = LmBookmarkLoader::NoFile;
    const QList<QTreeWidgetItem*> items = loader.loadTree(fileName, &result);
    if (result != LmBookmarkLoader::Loaded) {
        util::showWarning(treeWidget(), QCoreApplication::translate("QObject", "Import bookmarks"),
                          QStringLiteral("<qt>%1<br/><b>%2</b></qt>")
                              .arg(QCoreApplication::translate(
                                       "QObject", "The file is not a Lumora bookmarks file; nothing was imported."),
                                   fileName.toHtmlEscaped()));
        return false;
    }
    // The items go before the existing children in the order of the file, and the folder owns them
    // from here on.
    insertChildren(0, items);
    for (QTreeWidgetItem* item : items)
        if (auto* base = dynamic_cast<LmBookmarkItemBase*>(item))
            base->update();
    // Comes after the insertion, since the icon depends on the folder having children.
    update();
    return !items.isEmpty();
}
