// The constant names of icons, default shortcuts and action names, each
// against the name the program's other parts and stored settings expect.
#include <QtTest>

#include <QKeySequence>

#include "util/cresmgr.h"

// A table test: QtTest finds names_data() by the _data suffix, runs it once, and calls names() for
// each row it added. A new constant needs just a row; renaming one of the two methods without the
// other would leave names() without data.
class TestCResMgr : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
};

// Brings three kinds of constant to QString so that one pair of columns serves them. Icon names go
// in unchanged, shortcuts through toString() and action names through fromLatin1().
void TestCResMgr::names_data() {
    // names() fetches these columns by title and type, and row() streams its values in this order,
    // so the three places have to change together.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // Adds one row whose tag is the constant's path below CResMgr, so a failure names the constant
    // concerned. Taking the expected name as a plain literal, apart from the constant, is what
    // makes a changed constant show up.
    auto row = [](const char* name, const QString& actual, const char* expected) {
        QTest::newRow(name) << actual << QString::fromLatin1(expected);
    };
    // The names under bookshelfmgr carry no suffix, unlike folder_new.svg under
    // mainIndex::newFolder. The comparison is exact, so the two spellings are not interchangeable
    // here, although tst_directory expects one icon for bible and bible.svg.
    row("bookshelfmgr::indexpage::icon", CResMgr::bookshelfmgr::indexpage::icon, "document_magnifier");
    row("bookshelfmgr::indexpage::create_icon", CResMgr::bookshelfmgr::indexpage::create_icon, "folder_new");
    // Four constants under bookshelfmgr share the name trash, and each has its own row, so
    // changing one of them alone is noticed.
    row("bookshelfmgr::indexpage::delete_icon", CResMgr::bookshelfmgr::indexpage::delete_icon, "trash");
    row("bookshelfmgr::installpage::icon", CResMgr::bookshelfmgr::installpage::icon, "bible_add");
    row("bookshelfmgr::installpage::add_icon", CResMgr::bookshelfmgr::installpage::add_icon, "plus");
    row("bookshelfmgr::installpage::delete_icon", CResMgr::bookshelfmgr::installpage::delete_icon, "trash");
    row("bookshelfmgr::installpage::install_icon", CResMgr::bookshelfmgr::installpage::install_icon, "bible_add");
    row("bookshelfmgr::installpage::path_icon", CResMgr::bookshelfmgr::installpage::path_icon, "configure");
    row("bookshelfmgr::installpage::refresh_icon", CResMgr::bookshelfmgr::installpage::refresh_icon, "refresh");
    row("bookshelfmgr::paths::add_icon", CResMgr::bookshelfmgr::paths::add_icon, "plus");
    row("bookshelfmgr::paths::edit_icon", CResMgr::bookshelfmgr::paths::edit_icon, "pencil");
    row("bookshelfmgr::paths::remove_icon", CResMgr::bookshelfmgr::paths::remove_icon, "trash");
    row("bookshelfmgr::removepage::icon", CResMgr::bookshelfmgr::removepage::icon, "bible_remove");
    row("bookshelfmgr::removepage::remove_icon", CResMgr::bookshelfmgr::removepage::remove_icon, "trash");
    // The category names end in .svg. tst_lmmoduletreeitem compares tree icons with some of these
    // constants by symbol, so a changed string would pass there and fail here.
    row("categories::bibles::icon", CResMgr::categories::bibles::icon, "bible.svg");
    // books.svg with an s, while the single work under modules::book uses book.svg.
    row("categories::books::icon", CResMgr::categories::books::icon, "books.svg");
    row("categories::commentaries::icon", CResMgr::categories::commentaries::icon, "commentary.svg");
    // From the constant's path the file name cannot be guessed: cults use questionable.svg,
    // glossary uses dictionary.svg and images use map.svg.
    row("categories::cults::icon", CResMgr::categories::cults::icon, "questionable.svg");
    row("categories::dailydevotional::icon", CResMgr::categories::dailydevotional::icon, "calendar.svg");
    row("categories::glossary::icon", CResMgr::categories::glossary::icon, "dictionary.svg");
    row("categories::images::icon", CResMgr::categories::images::icon, "map.svg");
    row("categories::lexicons::icon", CResMgr::categories::lexicons::icon, "lexicon.svg");
    // PortableText writes a key sequence the same way on every platform and in every language. The
    // native format may be translated and uses symbols on macOS, so fixed literals would not match
    // it.
    row("displaywindows::bibleWindow::nextBook::accel", CResMgr::displaywindows::bibleWindow::nextBook::accel.toString(QKeySequence::PortableText), "Ctrl+Y");
    row("displaywindows::bibleWindow::nextChapter::accel", CResMgr::displaywindows::bibleWindow::nextChapter::accel.toString(QKeySequence::PortableText), "Ctrl+X");
    row("displaywindows::bibleWindow::nextVerse::accel", CResMgr::displaywindows::bibleWindow::nextVerse::accel.toString(QKeySequence::PortableText), "Ctrl+V");
    // Going back takes the key for going forward plus Shift: Y steps through books, X through
    // chapters and V through verses.
    row("displaywindows::bibleWindow::previousBook::accel", CResMgr::displaywindows::bibleWindow::previousBook::accel.toString(QKeySequence::PortableText), "Ctrl+Shift+Y");
    row("displaywindows::bibleWindow::previousChapter::accel", CResMgr::displaywindows::bibleWindow::previousChapter::accel.toString(QKeySequence::PortableText), "Ctrl+Shift+X");
    row("displaywindows::bibleWindow::previousVerse::accel", CResMgr::displaywindows::bibleWindow::previousVerse::accel.toString(QKeySequence::PortableText), "Ctrl+Shift+V");
    row("displaywindows::bookWindow::toggleTree::accel", CResMgr::displaywindows::bookWindow::toggleTree::accel.toString(QKeySequence::PortableText), "");
    row("displaywindows::commentaryWindow::syncWindow::icon", CResMgr::displaywindows::commentaryWindow::syncWindow::icon, "sync.svg");
    row("displaywindows::commentaryWindow::syncWindow::accel", CResMgr::displaywindows::commentaryWindow::syncWindow::accel.toString(QKeySequence::PortableText), "Shift+S");
    // An action name is held as plain characters, so fromLatin1() turns it into the QString that
    // row() takes.
    row("displaywindows::commentaryWindow::syncWindow::actionName", QString::fromLatin1(CResMgr::displaywindows::commentaryWindow::syncWindow::actionName), "commentary_syncWindow");
    row("displaywindows::displaySettings::icon", CResMgr::displaywindows::displaySettings::icon, "displayconfig.svg");
    row("displaywindows::general::addmoduleicon", CResMgr::displaywindows::general::addmoduleicon, "plus");
    // Spelled without a suffix here and as fileclose.svg under mainMenu::window, so unifying the
    // two means changing a row as well.
    row("displaywindows::general::removemoduleicon", CResMgr::displaywindows::general::removemoduleicon, "fileclose");
    row("displaywindows::general::replacemoduleicon", CResMgr::displaywindows::general::replacemoduleicon, "checkbox");
    // Back and forward mirror each other in three rows apiece: icon, arrow key with Alt, and
    // action name. A change to the scheme belongs in both directions.
    row("displaywindows::general::backInHistory::icon", CResMgr::displaywindows::general::backInHistory::icon, "back.svg");
    row("displaywindows::general::backInHistory::accel", CResMgr::displaywindows::general::backInHistory::accel.toString(QKeySequence::PortableText), "Alt+Left");
    row("displaywindows::general::backInHistory::actionName", QString::fromLatin1(CResMgr::displaywindows::general::backInHistory::actionName), "window_history_back_action");
    row("displaywindows::general::findStrongs::accel", CResMgr::displaywindows::general::findStrongs::accel.toString(QKeySequence::PortableText), "");
    // The action names under general start with window_, those under writeWindow with writeWindow_
    // and the commentary one with commentary_. The prefix does not follow from the namespace, so
    // it has to be looked up here.
    row("displaywindows::general::findStrongs::actionName", QString::fromLatin1(CResMgr::displaywindows::general::findStrongs::actionName), "window_find_strongs_action");
    row("displaywindows::general::forwardInHistory::icon", CResMgr::displaywindows::general::forwardInHistory::icon, "forward.svg");
    row("displaywindows::general::forwardInHistory::accel", CResMgr::displaywindows::general::forwardInHistory::accel.toString(QKeySequence::PortableText), "Alt+Right");
    row("displaywindows::general::forwardInHistory::actionName", QString::fromLatin1(CResMgr::displaywindows::general::forwardInHistory::actionName), "window_history_forward_action");
    row("displaywindows::general::search::icon", CResMgr::displaywindows::general::search::icon, "find.svg");
    // Searching has three default keys by place: Ctrl+N in a display window, Ctrl+O from the main
    // index and Ctrl+Alt+F for the default Bible. Their icon is find.svg in each case.
    row("displaywindows::general::search::accel", CResMgr::displaywindows::general::search::accel.toString(QKeySequence::PortableText), "Ctrl+N");
    row("displaywindows::general::search::actionName", QString::fromLatin1(CResMgr::displaywindows::general::search::actionName), "window_search_action");
    // The same keys step through verses in a Bible window. The table compares a constant with its
    // literal and does not look for two constants that share a key, so a clash between shortcuts
    // would go unnoticed here.
    row("displaywindows::lexiconWindow::nextEntry::accel", CResMgr::displaywindows::lexiconWindow::nextEntry::accel.toString(QKeySequence::PortableText), "Ctrl+V");
    row("displaywindows::lexiconWindow::previousEntry::accel", CResMgr::displaywindows::lexiconWindow::previousEntry::accel.toString(QKeySequence::PortableText), "Ctrl+Shift+V");
    // The three alignment names have no suffix, while bold, italic and underlined text in the same
    // window use .svg.
    row("displaywindows::writeWindow::alignCenter::icon", CResMgr::displaywindows::writeWindow::alignCenter::icon, "text_center");
    row("displaywindows::writeWindow::alignCenter::accel", CResMgr::displaywindows::writeWindow::alignCenter::accel.toString(QKeySequence::PortableText), "");
    row("displaywindows::writeWindow::alignLeft::icon", CResMgr::displaywindows::writeWindow::alignLeft::icon, "text_leftalign");
    row("displaywindows::writeWindow::alignLeft::accel", CResMgr::displaywindows::writeWindow::alignLeft::accel.toString(QKeySequence::PortableText), "");
    row("displaywindows::writeWindow::alignRight::icon", CResMgr::displaywindows::writeWindow::alignRight::icon, "text_rightalign");
    row("displaywindows::writeWindow::alignRight::accel", CResMgr::displaywindows::writeWindow::alignRight::accel.toString(QKeySequence::PortableText), "");
    row("displaywindows::writeWindow::boldText::icon", CResMgr::displaywindows::writeWindow::boldText::icon, "text_bold.svg");
    row("displaywindows::writeWindow::boldText::accel", CResMgr::displaywindows::writeWindow::boldText::accel.toString(QKeySequence::PortableText), "");
    row("displaywindows::writeWindow::deleteEntry::icon", CResMgr::displaywindows::writeWindow::deleteEntry::icon, "edit_delete.svg");
    row("displaywindows::writeWindow::deleteEntry::accel", CResMgr::displaywindows::writeWindow::deleteEntry::accel.toString(QKeySequence::PortableText), "");
    row("displaywindows::writeWindow::deleteEntry::actionName", QString::fromLatin1(CResMgr::displaywindows::writeWindow::deleteEntry::actionName), "writeWindow_deleteEntry");
    row("displaywindows::writeWindow::italicText::icon", CResMgr::displaywindows::writeWindow::italicText::icon, "text_italic.svg");
    row("displaywindows::writeWindow::italicText::accel", CResMgr::displaywindows::writeWindow::italicText::accel.toString(QKeySequence::PortableText), "");
    row("displaywindows::writeWindow::restoreText::icon", CResMgr::displaywindows::writeWindow::restoreText::icon, "import.svg");
    row("displaywindows::writeWindow::restoreText::accel", CResMgr::displaywindows::writeWindow::restoreText::accel.toString(QKeySequence::PortableText), "");
    row("displaywindows::writeWindow::restoreText::actionName", QString::fromLatin1(CResMgr::displaywindows::writeWindow::restoreText::actionName), "writeWindow_restoreText");
    // The save menus of the search dialog use file_save.svg; saving an entry uses the bare name.
    row("displaywindows::writeWindow::saveText::icon", CResMgr::displaywindows::writeWindow::saveText::icon, "file_save");
    row("displaywindows::writeWindow::saveText::accel", CResMgr::displaywindows::writeWindow::saveText::accel.toString(QKeySequence::PortableText), "");
    // Three writeWindow actions have names, and each is writeWindow_ followed by the constant's
    // own namespace; the formatting and alignment entries have rows for icon and shortcut alone.
    row("displaywindows::writeWindow::saveText::actionName", QString::fromLatin1(CResMgr::displaywindows::writeWindow::saveText::actionName), "writeWindow_saveText");
    row("displaywindows::writeWindow::underlinedText::icon", CResMgr::displaywindows::writeWindow::underlinedText::icon, "text_under.svg");
    row("displaywindows::writeWindow::underlinedText::accel", CResMgr::displaywindows::writeWindow::underlinedText::accel.toString(QKeySequence::PortableText), "");
    // The mainIndex rows cover icons alone. The search shortcut for the index sits under
    // mainMenu::mainIndex, a separate namespace with a similar path.
    row("mainIndex::aboutModule::icon", CResMgr::mainIndex::aboutModule::icon, "info.svg");
    row("mainIndex::bookmark::icon", CResMgr::mainIndex::bookmark::icon, "bookmark.svg");
    row("mainIndex::changeBookmark::icon", CResMgr::mainIndex::changeBookmark::icon, "bookmark.svg");
    // A folder being changed looks like a closed one: both use folder.svg, and openedFolder has
    // its own folder_open.svg.
    row("mainIndex::changeFolder::icon", CResMgr::mainIndex::changeFolder::icon, "folder.svg");
    row("mainIndex::closedFolder::icon", CResMgr::mainIndex::closedFolder::icon, "folder.svg");
    row("mainIndex::deleteItems::icon", CResMgr::mainIndex::deleteItems::icon, "edit_delete.svg");
    // The HTML, plain and menu variants use one pencil, so the picture does not tell them apart.
    row("mainIndex::editModuleHTML::icon", CResMgr::mainIndex::editModuleHTML::icon, "pencil.svg");
    row("mainIndex::editModuleMenu::icon", CResMgr::mainIndex::editModuleMenu::icon, "pencil.svg");
    row("mainIndex::editModulePlain::icon", CResMgr::mainIndex::editModulePlain::icon, "pencil.svg");
    row("mainIndex::exportBookmarks::icon", CResMgr::mainIndex::exportBookmarks::icon, "export.svg");
    // The hyphen belongs to the name; the other icon names in this table that have a separator use
    // an underscore.
    row("mainIndex::grouping::icon", CResMgr::mainIndex::grouping::icon, "view-tree.svg");
    row("mainIndex::importBookmarks::icon", CResMgr::mainIndex::importBookmarks::icon, "import.svg");
    row("mainIndex::newFolder::icon", CResMgr::mainIndex::newFolder::icon, "folder_new.svg");
    row("mainIndex::openedFolder::icon", CResMgr::mainIndex::openedFolder::icon, "folder_open.svg");
    row("mainIndex::printBookmarks::icon", CResMgr::mainIndex::printBookmarks::icon, "print.svg");
    row("mainIndex::search::icon", CResMgr::mainIndex::search::icon, "find.svg");
    // bibleStudyHowTo and handbook share contents2.svg and differ in the key, F2 and F1.
    row("mainMenu::help::bibleStudyHowTo::icon", CResMgr::mainMenu::help::bibleStudyHowTo::icon, "contents2.svg");
    row("mainMenu::help::bibleStudyHowTo::accel", CResMgr::mainMenu::help::bibleStudyHowTo::accel.toString(QKeySequence::PortableText), "F2");
    row("mainMenu::help::handbook::icon", CResMgr::mainMenu::help::handbook::icon, "contents2.svg");
    row("mainMenu::help::handbook::accel", CResMgr::mainMenu::help::handbook::accel.toString(QKeySequence::PortableText), "F1");
    row("mainMenu::mainIndex::search::icon", CResMgr::mainMenu::mainIndex::search::icon, "find.svg");
    row("mainMenu::mainIndex::search::accel", CResMgr::mainMenu::mainIndex::search::accel.toString(QKeySequence::PortableText), "Ctrl+O");
    row("mainMenu::mainIndex::searchdefaultbible::icon", CResMgr::mainMenu::mainIndex::searchdefaultbible::icon, "find.svg");
    row("mainMenu::mainIndex::searchdefaultbible::accel", CResMgr::mainMenu::mainIndex::searchdefaultbible::accel.toString(QKeySequence::PortableText), "Ctrl+Alt+F");
    row("mainMenu::settings::swordSetupDialog::icon", CResMgr::mainMenu::settings::swordSetupDialog::icon, "swordconfig.svg");
    row("mainMenu::settings::swordSetupDialog::accel", CResMgr::mainMenu::settings::swordSetupDialog::accel.toString(QKeySequence::PortableText), "F4");
    row("mainMenu::window::arrangementMode::autoCascade::icon", CResMgr::mainMenu::window::arrangementMode::autoCascade::icon, "cascade_auto.svg");
    row("mainMenu::window::arrangementMode::autoCascade::accel", CResMgr::mainMenu::window::arrangementMode::autoCascade::accel.toString(QKeySequence::PortableText), "Ctrl+Alt+J");
    row("mainMenu::window::arrangementMode::autoTabbed::icon", CResMgr::mainMenu::window::arrangementMode::autoTabbed::icon, "tabbed.svg");
    // T for tabbed and M for manual have no partner without Alt in this table.
    row("mainMenu::window::arrangementMode::autoTabbed::accel", CResMgr::mainMenu::window::arrangementMode::autoTabbed::accel.toString(QKeySequence::PortableText), "Ctrl+Alt+T");
    // Cascade and plain tile have separate pictures for the automatic mode, such as tile_auto.svg
    // against tile.svg. The horizontal and vertical modes reuse the pictures of the commands,
    // tile_horiz.svg and tile_vert.svg.
    row("mainMenu::window::arrangementMode::autoTile::icon", CResMgr::mainMenu::window::arrangementMode::autoTile::icon, "tile_auto.svg");
    row("mainMenu::window::arrangementMode::autoTile::accel", CResMgr::mainMenu::window::arrangementMode::autoTile::accel.toString(QKeySequence::PortableText), "Ctrl+Alt+I");
    row("mainMenu::window::arrangementMode::autoTileHorizontal::icon", CResMgr::mainMenu::window::arrangementMode::autoTileHorizontal::icon, "tile_horiz.svg");
    row("mainMenu::window::arrangementMode::autoTileHorizontal::accel", CResMgr::mainMenu::window::arrangementMode::autoTileHorizontal::accel.toString(QKeySequence::PortableText), "Ctrl+Alt+H");
    row("mainMenu::window::arrangementMode::autoTileVertical::icon", CResMgr::mainMenu::window::arrangementMode::autoTileVertical::icon, "tile_vert.svg");
    row("mainMenu::window::arrangementMode::autoTileVertical::accel", CResMgr::mainMenu::window::arrangementMode::autoTileVertical::accel.toString(QKeySequence::PortableText), "Ctrl+Alt+G");
    row("mainMenu::window::arrangementMode::manual::icon", CResMgr::mainMenu::window::arrangementMode::manual::icon, "tile.svg");
    row("mainMenu::window::arrangementMode::manual::accel", CResMgr::mainMenu::window::arrangementMode::manual::accel.toString(QKeySequence::PortableText), "Ctrl+Alt+M");
    row("mainMenu::window::cascade::icon", CResMgr::mainMenu::window::cascade::icon, "cascade.svg");
    row("mainMenu::window::cascade::accel", CResMgr::mainMenu::window::cascade::accel.toString(QKeySequence::PortableText), "Ctrl+J");
    row("mainMenu::window::close::icon", CResMgr::mainMenu::window::close::icon, "fileclose.svg");
    row("mainMenu::window::close::accel", CResMgr::mainMenu::window::close::accel.toString(QKeySequence::PortableText), "Ctrl+W");
    row("mainMenu::window::closeAll::icon", CResMgr::mainMenu::window::closeAll::icon, "fileclose.svg");
    // Closing follows the same pattern: Ctrl+W for one window, Ctrl+Alt+W for the lot, with one
    // icon for both.
    row("mainMenu::window::closeAll::accel", CResMgr::mainMenu::window::closeAll::accel.toString(QKeySequence::PortableText), "Ctrl+Alt+W");
    row("mainMenu::window::saveToNewProfile::icon", CResMgr::mainMenu::window::saveToNewProfile::icon, "view_profile.svg");
    row("mainMenu::window::saveToNewProfile::accel", CResMgr::mainMenu::window::saveToNewProfile::accel.toString(QKeySequence::PortableText), "Ctrl+Alt+S");
    row("mainMenu::window::showFullscreen::icon", CResMgr::mainMenu::window::showFullscreen::icon, "window_fullscreen.svg");
    row("mainMenu::window::showFullscreen::accel", CResMgr::mainMenu::window::showFullscreen::accel.toString(QKeySequence::PortableText), "F5");
    row("mainMenu::window::tile::icon", CResMgr::mainMenu::window::tile::icon, "tile.svg");
    row("mainMenu::window::tile::accel", CResMgr::mainMenu::window::tile::accel.toString(QKeySequence::PortableText), "Ctrl+I");
    row("mainMenu::window::tileHorizontal::icon", CResMgr::mainMenu::window::tileHorizontal::icon, "tile_horiz.svg");
    row("mainMenu::window::tileHorizontal::accel", CResMgr::mainMenu::window::tileHorizontal::accel.toString(QKeySequence::PortableText), "Ctrl+H");
    row("mainMenu::window::tileVertical::icon", CResMgr::mainMenu::window::tileVertical::icon, "tile_vert.svg");
    row("mainMenu::window::tileVertical::accel", CResMgr::mainMenu::window::tileVertical::accel.toString(QKeySequence::PortableText), "Ctrl+G");
    row("mainWindow::icon", CResMgr::mainWindow::icon, "lumora.svg");
    row("modules::bible::icon", CResMgr::modules::bible::icon, "bible.svg");
    // The _add variant puts its ending before the suffix, and the four kinds of work follow that
    // pattern. installpage uses bible_add without .svg.
    row("modules::bible::icon_add", CResMgr::modules::bible::icon_add, "bible_add.svg");
    row("modules::book::icon", CResMgr::modules::book::icon, "book.svg");
    row("modules::book::icon_add", CResMgr::modules::book::icon_add, "book_add.svg");
    // The same file as categories::commentaries, as with bible.svg and lexicon.svg, so a category
    // and its works look alike. book is the exception, with books.svg for the category.
    row("modules::commentary::icon", CResMgr::modules::commentary::icon, "commentary.svg");
    row("modules::commentary::icon_add", CResMgr::modules::commentary::icon_add, "commentary_add.svg");
    row("modules::lexicon::icon", CResMgr::modules::lexicon::icon, "lexicon.svg");
    row("modules::lexicon::icon_add", CResMgr::modules::lexicon::icon_add, "lexicon_add.svg");
    row("searchdialog::icon", CResMgr::searchdialog::icon, "find.svg");
    row("searchdialog::chooseworks_icon", CResMgr::searchdialog::chooseworks_icon, "checkbox");
    // stop.svg serves two purposes: it closes the search dialog, and tst_lmmoduletreeitem expects
    // it for a cult work.
    row("searchdialog::close_icon", CResMgr::searchdialog::close_icon, "stop.svg");
    row("searchdialog::setupscope_icon", CResMgr::searchdialog::setupscope_icon, "configure");
    // Found items and the module list have menus of their own with equal names for copy, print and
    // save. They are separate constants, so the six rows stay even though three strings repeat.
    row("searchdialog::result::foundItems::copyMenu::icon", CResMgr::searchdialog::result::foundItems::copyMenu::icon, "edit_copy.svg");
    row("searchdialog::result::foundItems::printMenu::icon", CResMgr::searchdialog::result::foundItems::printMenu::icon, "print.svg");
    row("searchdialog::result::foundItems::saveMenu::icon", CResMgr::searchdialog::result::foundItems::saveMenu::icon, "file_save.svg");
    row("searchdialog::result::moduleList::copyMenu::icon", CResMgr::searchdialog::result::moduleList::copyMenu::icon, "edit_copy.svg");
    row("searchdialog::result::moduleList::printMenu::icon", CResMgr::searchdialog::result::moduleList::printMenu::icon, "print.svg");
    row("searchdialog::result::moduleList::saveMenu::icon", CResMgr::searchdialog::result::moduleList::saveMenu::icon, "file_save.svg");
    row("settings::fonts::icon", CResMgr::settings::fonts::icon, "fonts.svg");
    row("settings::keys::icon", CResMgr::settings::keys::icon, "key_bindings.svg");
    // tst_lmmoduletreeitem expects the literal flag.svg for a language node, so changing this name
    // may concern the tree as well.
    row("settings::languages::icon", CResMgr::settings::languages::icon, "flag.svg");
    row("settings::startup::icon", CResMgr::settings::startup::icon, "startconfig.svg");
    row("settings::sword::icon", CResMgr::settings::sword::icon, "swordconfig.svg");
}

void TestCResMgr::names() {
    // QFETCH looks a column up by the variable's name, so these two names are the column titles
    // and cannot be renamed alone.
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    // QString comparison is case-sensitive, and a failure prints both strings with the row's tag.
    QCOMPARE(actual, expected);
}

// Strings and key sequences need no window system here, since no icon is loaded; a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCResMgr)
#include "tst_cresmgr.moc"
