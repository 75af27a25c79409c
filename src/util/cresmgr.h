/*
 * Gives the user interface its icon names, default shortcuts and some action names as constants,
 * grouped in nested namespaces by the place they belong to, so a caller writes a path such as
 * CResMgr::mainMenu::window::close::icon. The variables are inline, so all files that include the
 * header share one object for each name. Equal values are written out anew in each namespace, so a
 * change in one leaves the others as they are. Icon names carry no folder, and an empty
 * QKeySequence means that there is no default key.
 */
#ifndef LUMORA_UTIL_CRESMGR_H
#define LUMORA_UTIL_CRESMGR_H

#include <QKeySequence>
#include <QString>

/// Icon names, default shortcuts and action names of the user interface.
/// Icon names are loaded through util::directory::getIcon; a trailing ".svg"
/// does not matter.
namespace CResMgr {

/// Called once at start-up; nothing to do.
void init_tr();

} // namespace CResMgr

namespace CResMgr::bookshelfmgr::indexpage {
    // Names with and without the suffix are mixed in this header. getIcon looks for the scalable
    // file first and then for a ".png", whichever way the name is written.
    inline const QString icon = QStringLiteral("document_magnifier");
    inline const QString create_icon = QStringLiteral("folder_new");
    inline const QString delete_icon = QStringLiteral("trash");
}
namespace CResMgr::bookshelfmgr::installpage {
    // The page and its install_icon below use the same picture through two constants; to change
    // the picture for both, edit both.
    inline const QString icon = QStringLiteral("bible_add");
    inline const QString add_icon = QStringLiteral("plus");
    inline const QString delete_icon = QStringLiteral("trash");
    inline const QString install_icon = QStringLiteral("bible_add");
    inline const QString path_icon = QStringLiteral("configure");
    inline const QString refresh_icon = QStringLiteral("refresh");
}
namespace CResMgr::bookshelfmgr::paths {
    // "plus" and "trash" also serve the install page above, so a new picture file under either
    // name changes both pages.
    inline const QString add_icon = QStringLiteral("plus");
    inline const QString edit_icon = QStringLiteral("pencil");
    inline const QString remove_icon = QStringLiteral("trash");
}
namespace CResMgr::bookshelfmgr::removepage {
    inline const QString icon = QStringLiteral("bible_remove");
    inline const QString remove_icon = QStringLiteral("trash");
}
namespace CResMgr::categories::bibles {
    // Looked up and cached as "bible", the same cache entry that modules::bible::icon uses.
    inline const QString icon = QStringLiteral("bible.svg");
}
namespace CResMgr::categories::books {
    inline const QString icon = QStringLiteral("books.svg");
}
namespace CResMgr::categories::commentaries {
    inline const QString icon = QStringLiteral("commentary.svg");
}
namespace CResMgr::categories::cults {
    // The picture is not named after the namespace. If the file is renamed, this string must
    // follow, since getIcon answers an unknown name with the default icon and a warning.
    inline const QString icon = QStringLiteral("questionable.svg");
}
namespace CResMgr::categories::dailydevotional {
    inline const QString icon = QStringLiteral("calendar.svg");
}
namespace CResMgr::categories::glossary {
    inline const QString icon = QStringLiteral("dictionary.svg");
}
namespace CResMgr::categories::images {
    inline const QString icon = QStringLiteral("map.svg");
}
namespace CResMgr::categories::lexicons {
    inline const QString icon = QStringLiteral("lexicon.svg");
}
namespace CResMgr::displaywindows::bibleWindow::nextBook {
    // The six Bible window keys form three pairs: Ctrl with a letter goes forward, and the same
    // letter with Shift added goes back. Y steps by book, X by chapter and V by verse, so Ctrl+X
    // is the next chapter and Ctrl+Shift+X the previous one.
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_Y);
}
namespace CResMgr::displaywindows::bibleWindow::nextChapter {
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_X);
}
namespace CResMgr::displaywindows::bibleWindow::nextVerse {
    // The same key as lexiconWindow::nextEntry. Qt triggers neither of two actions whose equal
    // shortcuts are active at once, so a shared key needs contexts that do not overlap.
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_V);
}
namespace CResMgr::displaywindows::bibleWindow::previousBook {
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y);
}
namespace CResMgr::displaywindows::bibleWindow::previousChapter {
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X);
}
namespace CResMgr::displaywindows::bibleWindow::previousVerse {
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
}
namespace CResMgr::displaywindows::bookWindow::toggleTree {
    // A default-constructed sequence is empty, so no key press matches it.
    inline const QKeySequence accel = QKeySequence();
}
namespace CResMgr::displaywindows::commentaryWindow::syncWindow {
    inline const QString icon = QStringLiteral("sync.svg");
    // Shift without Ctrl, the only default here built that way, so this is the same stroke that
    // types a capital S.
    inline const QKeySequence accel = QKeySequence(Qt::SHIFT | Qt::Key_S);
    // A compile-time constant, unlike the QString and QKeySequence objects, which are built while
    // the program starts; it can be read even while other globals are still being built.
    inline constexpr const char* actionName = "commentary_syncWindow";
}
namespace CResMgr::displaywindows::displaySettings {
    inline const QString icon = QStringLiteral("displayconfig.svg");
}
namespace CResMgr::displaywindows::general {
    // These three sit directly in general, beside the nested namespaces that follow, so their
    // names carry the action that elsewhere is told by the namespace.
    inline const QString addmoduleicon = QStringLiteral("plus");
    inline const QString removemoduleicon = QStringLiteral("fileclose");
    inline const QString replacemoduleicon = QStringLiteral("checkbox");
}
namespace CResMgr::displaywindows::general::backInHistory {
    inline const QString icon = QStringLiteral("back.svg");
    // Mirrors forwardInHistory, which uses Alt with the right arrow; change the two together to
    // keep them a pair.
    inline const QKeySequence accel = QKeySequence(Qt::ALT | Qt::Key_Left);
    inline constexpr const char* actionName = "window_history_back_action";
}
namespace CResMgr::displaywindows::general::findStrongs {
    // No default key and no icon; the action is described here by its name alone.
    inline const QKeySequence accel = QKeySequence();
    inline constexpr const char* actionName = "window_find_strongs_action";
}
namespace CResMgr::displaywindows::general::forwardInHistory {
    inline const QString icon = QStringLiteral("forward.svg");
    inline const QKeySequence accel = QKeySequence(Qt::ALT | Qt::Key_Right);
    inline constexpr const char* actionName = "window_history_forward_action";
}
namespace CResMgr::displaywindows::general::search {
    inline const QString icon = QStringLiteral("find.svg");
    // Searching has three defaults in this header: Ctrl+N here, Ctrl+O in
    // mainMenu::mainIndex::search and Ctrl+Alt+F in searchdefaultbible. All three show the same
    // picture, so only the keys tell them apart.
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_N);
    inline constexpr const char* actionName = "window_search_action";
}
namespace CResMgr::displaywindows::lexiconWindow::nextEntry {
    // This and previousEntry repeat the Bible window's verse keys, Ctrl+V and Ctrl+Shift+V, so
    // that stepping feels alike in both kinds of window only as long as both places are changed
    // together.
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_V);
}
namespace CResMgr::displaywindows::lexiconWindow::previousEntry {
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
}
namespace CResMgr::displaywindows::writeWindow::alignCenter {
    inline const QString icon = QStringLiteral("text_center");
    // Every accel in the writeWindow group is empty, saving and deleting included. A key added
    // here must not clash with the editing keys of the text field or with the menu keys below.
    inline const QKeySequence accel = QKeySequence();
}
namespace CResMgr::displaywindows::writeWindow::alignLeft {
    inline const QString icon = QStringLiteral("text_leftalign");
    inline const QKeySequence accel = QKeySequence();
}
namespace CResMgr::displaywindows::writeWindow::alignRight {
    inline const QString icon = QStringLiteral("text_rightalign");
    inline const QKeySequence accel = QKeySequence();
}
namespace CResMgr::displaywindows::writeWindow::boldText {
    inline const QString icon = QStringLiteral("text_bold.svg");
    inline const QKeySequence accel = QKeySequence();
}
namespace CResMgr::displaywindows::writeWindow::deleteEntry {
    inline const QString icon = QStringLiteral("edit_delete.svg");
    inline const QKeySequence accel = QKeySequence();
    // Only the delete, restore and save entries of this group have an action name; the alignment
    // and text style entries have just an icon and an empty key.
    inline constexpr const char* actionName = "writeWindow_deleteEntry";
}
namespace CResMgr::displaywindows::writeWindow::italicText {
    inline const QString icon = QStringLiteral("text_italic.svg");
    inline const QKeySequence accel = QKeySequence();
}
namespace CResMgr::displaywindows::writeWindow::restoreText {
    // Shared with mainIndex::importBookmarks, so a new picture under this name changes both.
    inline const QString icon = QStringLiteral("import.svg");
    inline const QKeySequence accel = QKeySequence();
    inline constexpr const char* actionName = "writeWindow_restoreText";
}
namespace CResMgr::displaywindows::writeWindow::saveText {
    // The same picture as "file_save.svg" in the search dialog's save menus, since both spellings
    // end up as "file_save" in the icon cache.
    inline const QString icon = QStringLiteral("file_save");
    inline const QKeySequence accel = QKeySequence();
    inline constexpr const char* actionName = "writeWindow_saveText";
}
namespace CResMgr::displaywindows::writeWindow::underlinedText {
    inline const QString icon = QStringLiteral("text_under.svg");
    inline const QKeySequence accel = QKeySequence();
}
namespace CResMgr::mainIndex::aboutModule {
    inline const QString icon = QStringLiteral("info.svg");
}
namespace CResMgr::mainIndex::bookmark {
    inline const QString icon = QStringLiteral("bookmark.svg");
}
namespace CResMgr::mainIndex::changeBookmark {
    // The same picture as the bookmark itself, so the icon does not tell the item from the action
    // that changes it.
    inline const QString icon = QStringLiteral("bookmark.svg");
}
namespace CResMgr::mainIndex::changeFolder {
    inline const QString icon = QStringLiteral("folder.svg");
}
namespace CResMgr::mainIndex::closedFolder {
    // Differs from openedFolder, which uses "folder_open.svg", so that the two states of a folder
    // can be told apart; changeFolder shares the closed picture.
    inline const QString icon = QStringLiteral("folder.svg");
}
namespace CResMgr::mainIndex::deleteItems {
    inline const QString icon = QStringLiteral("edit_delete.svg");
}
namespace CResMgr::mainIndex::editModuleHTML {
    // The three module editing entries use one pencil picture, so only their texts can tell them
    // apart.
    inline const QString icon = QStringLiteral("pencil.svg");
}
namespace CResMgr::mainIndex::editModuleMenu {
    inline const QString icon = QStringLiteral("pencil.svg");
}
namespace CResMgr::mainIndex::editModulePlain {
    inline const QString icon = QStringLiteral("pencil.svg");
}
namespace CResMgr::mainIndex::exportBookmarks {
    inline const QString icon = QStringLiteral("export.svg");
}
namespace CResMgr::mainIndex::grouping {
    // The only name here with a hyphen instead of an underscore. Apart from the cut suffix, a name
    // must match its file exactly, so the hyphen has to stay as long as the file has it.
    inline const QString icon = QStringLiteral("view-tree.svg");
}
namespace CResMgr::mainIndex::importBookmarks {
    inline const QString icon = QStringLiteral("import.svg");
}
namespace CResMgr::mainIndex::newFolder {
    inline const QString icon = QStringLiteral("folder_new.svg");
}
namespace CResMgr::mainIndex::openedFolder {
    inline const QString icon = QStringLiteral("folder_open.svg");
}
namespace CResMgr::mainIndex::printBookmarks {
    inline const QString icon = QStringLiteral("print.svg");
}
namespace CResMgr::mainIndex::search {
    // Not the same as CResMgr::mainMenu::mainIndex::search, which also has a key. Code inside
    // CResMgr::mainMenu that writes just mainIndex gets the menu's namespace, not this one.
    inline const QString icon = QStringLiteral("find.svg");
}
namespace CResMgr::mainMenu::help::bibleStudyHowTo {
    inline const QString icon = QStringLiteral("contents2.svg");
    // Function keys stand alone, without Ctrl or Alt: F1 and F2 for help, F4 for the setup dialog
    // and F5 for full screen. F3 is not taken in this header.
    inline const QKeySequence accel = QKeySequence(Qt::Key_F2);
}
namespace CResMgr::mainMenu::help::handbook {
    inline const QString icon = QStringLiteral("contents2.svg");
    inline const QKeySequence accel = QKeySequence(Qt::Key_F1);
}
namespace CResMgr::mainMenu::mainIndex::search {
    inline const QString icon = QStringLiteral("find.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_O);
}
namespace CResMgr::mainMenu::mainIndex::searchdefaultbible {
    inline const QString icon = QStringLiteral("find.svg");
    // Ctrl+Alt with a letter is used by several window entries below as well, so a new key of this
    // form must be checked against J, T, I, H, G, M, W and S.
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F);
}
namespace CResMgr::mainMenu::settings::swordSetupDialog {
    inline const QString icon = QStringLiteral("swordconfig.svg");
    inline const QKeySequence accel = QKeySequence(Qt::Key_F4);
}
namespace CResMgr::mainMenu::window::arrangementMode::autoCascade {
    inline const QString icon = QStringLiteral("cascade_auto.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J);
}
namespace CResMgr::mainMenu::window::arrangementMode::autoTabbed {
    inline const QString icon = QStringLiteral("tabbed.svg");
    // No plain counterpart exists for this mode or for manual, so Ctrl+T and Ctrl+M are not taken
    // in this header.
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T);
}
namespace CResMgr::mainMenu::window::arrangementMode::autoTile {
    inline const QString icon = QStringLiteral("tile_auto.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I);
}
namespace CResMgr::mainMenu::window::arrangementMode::autoTileHorizontal {
    inline const QString icon = QStringLiteral("tile_horiz.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H);
}
namespace CResMgr::mainMenu::window::arrangementMode::autoTileVertical {
    inline const QString icon = QStringLiteral("tile_vert.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G);
}
namespace CResMgr::mainMenu::window::arrangementMode::manual {
    // The same picture as window::tile below, although the two entries have different keys.
    inline const QString icon = QStringLiteral("tile.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M);
}
namespace CResMgr::mainMenu::window::cascade {
    inline const QString icon = QStringLiteral("cascade.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_J);
}
namespace CResMgr::mainMenu::window::close {
    inline const QString icon = QStringLiteral("fileclose.svg");
    // One modifier separates this from closeAll, which is Ctrl+Alt+W and shows the same picture.
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_W);
}
namespace CResMgr::mainMenu::window::closeAll {
    inline const QString icon = QStringLiteral("fileclose.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W);
}
namespace CResMgr::mainMenu::window::saveToNewProfile {
    inline const QString icon = QStringLiteral("view_profile.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S);
}
namespace CResMgr::mainMenu::window::showFullscreen {
    inline const QString icon = QStringLiteral("window_fullscreen.svg");
    inline const QKeySequence accel = QKeySequence(Qt::Key_F5);
}
namespace CResMgr::mainMenu::window::tile {
    inline const QString icon = QStringLiteral("tile.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_I);
}
namespace CResMgr::mainMenu::window::tileHorizontal {
    inline const QString icon = QStringLiteral("tile_horiz.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_H);
}
namespace CResMgr::mainMenu::window::tileVertical {
    inline const QString icon = QStringLiteral("tile_vert.svg");
    inline const QKeySequence accel = QKeySequence(Qt::CTRL | Qt::Key_G);
}
namespace CResMgr::mainWindow {
    inline const QString icon = QStringLiteral("lumora.svg");
}
namespace CResMgr::modules::bible {
    inline const QString icon = QStringLiteral("bible.svg");
    // Each of the four module kinds pairs a plain icon with one ending in "_add". This one is the
    // same picture as "bible_add" on the bookshelf manager's install page.
    inline const QString icon_add = QStringLiteral("bible_add.svg");
}
namespace CResMgr::modules::book {
    // The singular "book" is a different file from "books", which the category of books uses.
    inline const QString icon = QStringLiteral("book.svg");
    inline const QString icon_add = QStringLiteral("book_add.svg");
}
namespace CResMgr::modules::commentary {
    inline const QString icon = QStringLiteral("commentary.svg");
    inline const QString icon_add = QStringLiteral("commentary_add.svg");
}
namespace CResMgr::modules::lexicon {
    inline const QString icon = QStringLiteral("lexicon.svg");
    inline const QString icon_add = QStringLiteral("lexicon_add.svg");
}
namespace CResMgr::searchdialog {
    inline const QString icon = QStringLiteral("find.svg");
    inline const QString chooseworks_icon = QStringLiteral("checkbox");
    // Closing the dialog shows "stop", while the window menu's close entries show "fileclose", so
    // the two pictures can be changed separately.
    inline const QString close_icon = QStringLiteral("stop.svg");
    inline const QString setupscope_icon = QStringLiteral("configure");
}
namespace CResMgr::searchdialog::result::foundItems::copyMenu {
    // The copy, print and save pictures here are repeated for moduleList below; keep both sets
    // equal if the two menus are to look alike.
    inline const QString icon = QStringLiteral("edit_copy.svg");
}
namespace CResMgr::searchdialog::result::foundItems::printMenu {
    inline const QString icon = QStringLiteral("print.svg");
}
namespace CResMgr::searchdialog::result::foundItems::saveMenu {
    inline const QString icon = QStringLiteral("file_save.svg");
}
namespace CResMgr::searchdialog::result::moduleList::copyMenu {
    inline const QString icon = QStringLiteral("edit_copy.svg");
}
namespace CResMgr::searchdialog::result::moduleList::printMenu {
    inline const QString icon = QStringLiteral("print.svg");
}
namespace CResMgr::searchdialog::result::moduleList::saveMenu {
    inline const QString icon = QStringLiteral("file_save.svg");
}
namespace CResMgr::settings::fonts {
    inline const QString icon = QStringLiteral("fonts.svg");
}
namespace CResMgr::settings::keys {
    inline const QString icon = QStringLiteral("key_bindings.svg");
}
namespace CResMgr::settings::languages {
    inline const QString icon = QStringLiteral("flag.svg");
}
namespace CResMgr::settings::startup {
    inline const QString icon = QStringLiteral("startconfig.svg");
}
namespace CResMgr::settings::sword {
    // The same picture as mainMenu::settings::swordSetupDialog, so a new file under this name
    // changes the menu entry and the settings page.
    inline const QString icon = QStringLiteral("swordconfig.svg");
}

#endif
