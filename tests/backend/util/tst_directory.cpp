/*
 * Runs util::directory with SWORD_PATH set to a temporary folder: which folders it sets up, how it
 * finds and caches icons, and how it removes, measures and copies folder trees. initTestCase()
 * sets the environment before initialising the directories, and the tests for paths and icons
 * depend on that. The tests on trees build their own files with makeFile() in a fresh temporary
 * folder, so they do not depend on one another. Links, hidden files and sizes beyond 32 bits are
 * the cases where a recursive walk can go astray.
 */
#include "testkit/testkit.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

namespace dir = util::directory;

class TestDirectory : public QObject {
    Q_OBJECT

    QTemporaryDir m_swordPath;

    // Makes the missing parent folders first, since QFile::open() does not create them, then
    // writes size bytes. QVERIFY leaves a function with a bare return, so the helper has to return
    // void. The file is flushed and closed when f goes out of scope, which lets the size be read
    // straight afterwards.
    static void makeFile(const QString& path, int size) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }

private slots:
    void initTestCase() {
        // Has to come before initDirectories(): the next test expects the value to have been taken
        // over and the variable to have been emptied by then.
        qputenv("SWORD_PATH", m_swordPath.path().toLocal8Bit());
        QVERIFY(testkit::initDirectories());
    }

    void swordPathIsTakenAndEmptied() {
        QCOMPARE(dir::getSwordPathDir().absolutePath(), QDir(m_swordPath.path()).absolutePath());
        // qgetenv() gives an empty array both for an empty and for an unset variable, so this line
        // is what shows that the variable was kept.
        QVERIFY(qEnvironmentVariableIsSet("SWORD_PATH"));
        QCOMPARE(qgetenv("SWORD_PATH"), QByteArray());
    }

    void userFoldersAreCreated() {
        const QString home = testkit::homeDir();
        for (const char* sub : {".lumora", ".lumora/sessions", ".lumora/cache", ".lumora/indices",
                                ".lumora/display-templates", ".sword", ".sword/mods.d"})
            QVERIFY2(QFileInfo(home + '/' + sub).isDir(), sub);
        QCOMPARE(dir::getUserBaseDir().absolutePath(), QDir(home + "/.lumora").absolutePath());
        QCOMPARE(dir::getUserIndexDir().absolutePath(),
                 QDir(home + "/.lumora/indices").absolutePath());
        // For these two folders a known file is looked for, not a path, so the test holds wherever
        // the data lies.
        QVERIFY(dir::getHandbookDir().exists(QStringLiteral("index.html")));
        QVERIFY(dir::getIconDir().exists(QStringLiteral("default.svg")));
    }

    void iconNamesShareOneCachedIcon() {
        // Icons are compared by address, which works because getIcon() returns a reference to a
        // stored icon. The reference is still in use after further calls, so adding an icon to the
        // store must not move the ones already there.
        const QIcon& plain = dir::getIcon(QStringLiteral("bible"));
        QVERIFY(!plain.isNull());
        // The suffix is dropped whatever its case, so bible, bible.svg and bible.SVG come to one
        // entry.
        QCOMPARE(&dir::getIcon(QStringLiteral("bible.svg")), &plain);
        QCOMPARE(&dir::getIcon(QStringLiteral("bible.SVG")), &plain);
        QVERIFY(&dir::getIcon(QStringLiteral("book")) != &plain);
    }

    void missingIconFallsBackAndWarnsEachTime() {
        const QIcon& fallback = dir::getIcon(QStringLiteral("default"));
        for (int i = 0; i < 2; ++i) {
            // The expected message has to be announced before the call that causes it, and one
            // announcement covers one message, hence its place in the loop. If the warning failed
            // to appear, QtTest would fail the test.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^Cannot find icon file .*no_such_icon\\.png.*"
                                                    ", using default icon\\.$"));
            QCOMPARE(&dir::getIcon(QStringLiteral("no_such_icon")), &fallback);
        }
    }

    // Lists icon constants that tst_cresmgr checks for spelling, this time to see that a picture
    // stands behind the name. Shortcuts and action names have no place here. A new icon constant
    // needs a row in both tables.
    void resourceIconsHaveTheirOwnFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bookshelfmgr::indexpage::icon") << CResMgr::bookshelfmgr::indexpage::icon;
        QTest::newRow("bookshelfmgr::indexpage::create_icon") << CResMgr::bookshelfmgr::indexpage::create_icon;
        QTest::newRow("bookshelfmgr::indexpage::delete_icon") << CResMgr::bookshelfmgr::indexpage::delete_icon;
        QTest::newRow("bookshelfmgr::installpage::icon") << CResMgr::bookshelfmgr::installpage::icon;
        QTest::newRow("bookshelfmgr::installpage::add_icon") << CResMgr::bookshelfmgr::installpage::add_icon;
        QTest::newRow("bookshelfmgr::installpage::delete_icon") << CResMgr::bookshelfmgr::installpage::delete_icon;
        QTest::newRow("bookshelfmgr::installpage::install_icon") << CResMgr::bookshelfmgr::installpage::install_icon;
        QTest::newRow("bookshelfmgr::installpage::path_icon") << CResMgr::bookshelfmgr::installpage::path_icon;
        QTest::newRow("bookshelfmgr::installpage::refresh_icon") << CResMgr::bookshelfmgr::installpage::refresh_icon;
        QTest::newRow("bookshelfmgr::paths::add_icon") << CResMgr::bookshelfmgr::paths::add_icon;
        QTest::newRow("bookshelfmgr::paths::edit_icon") << CResMgr::bookshelfmgr::paths::edit_icon;
        QTest::newRow("bookshelfmgr::paths::remove_icon") << CResMgr::bookshelfmgr::paths::remove_icon;
        QTest::newRow("bookshelfmgr::removepage::icon") << CResMgr::bookshelfmgr::removepage::icon;
        QTest::newRow("bookshelfmgr::removepage::remove_icon") << CResMgr::bookshelfmgr::removepage::remove_icon;
        // Some names carry .svg and some do not; the test function below strips the suffix before
        // it looks for a file.
        QTest::newRow("categories::bibles::icon") << CResMgr::categories::bibles::icon;
        QTest::newRow("categories::books::icon") << CResMgr::categories::books::icon;
        QTest::newRow("categories::commentaries::icon") << CResMgr::categories::commentaries::icon;
        QTest::newRow("categories::cults::icon") << CResMgr::categories::cults::icon;
        QTest::newRow("categories::dailydevotional::icon") << CResMgr::categories::dailydevotional::icon;
        QTest::newRow("categories::glossary::icon") << CResMgr::categories::glossary::icon;
        QTest::newRow("categories::images::icon") << CResMgr::categories::images::icon;
        QTest::newRow("categories::lexicons::icon") << CResMgr::categories::lexicons::icon;
        QTest::newRow("displaywindows::commentaryWindow::syncWindow::icon") << CResMgr::displaywindows::commentaryWindow::syncWindow::icon;
        QTest::newRow("displaywindows::displaySettings::icon") << CResMgr::displaywindows::displaySettings::icon;
        QTest::newRow("displaywindows::general::addmoduleicon") << CResMgr::displaywindows::general::addmoduleicon;
        QTest::newRow("displaywindows::general::removemoduleicon") << CResMgr::displaywindows::general::removemoduleicon;
        QTest::newRow("displaywindows::general::replacemoduleicon") << CResMgr::displaywindows::general::replacemoduleicon;
        QTest::newRow("displaywindows::general::backInHistory::icon") << CResMgr::displaywindows::general::backInHistory::icon;
        QTest::newRow("displaywindows::general::forwardInHistory::icon") << CResMgr::displaywindows::general::forwardInHistory::icon;
        QTest::newRow("displaywindows::general::search::icon") << CResMgr::displaywindows::general::search::icon;
        QTest::newRow("displaywindows::writeWindow::alignCenter::icon") << CResMgr::displaywindows::writeWindow::alignCenter::icon;
        QTest::newRow("displaywindows::writeWindow::alignLeft::icon") << CResMgr::displaywindows::writeWindow::alignLeft::icon;
        QTest::newRow("displaywindows::writeWindow::alignRight::icon") << CResMgr::displaywindows::writeWindow::alignRight::icon;
        QTest::newRow("displaywindows::writeWindow::boldText::icon") << CResMgr::displaywindows::writeWindow::boldText::icon;
        QTest::newRow("displaywindows::writeWindow::deleteEntry::icon") << CResMgr::displaywindows::writeWindow::deleteEntry::icon;
        QTest::newRow("displaywindows::writeWindow::italicText::icon") << CResMgr::displaywindows::writeWindow::italicText::icon;
        QTest::newRow("displaywindows::writeWindow::restoreText::icon") << CResMgr::displaywindows::writeWindow::restoreText::icon;
        QTest::newRow("displaywindows::writeWindow::saveText::icon") << CResMgr::displaywindows::writeWindow::saveText::icon;
        QTest::newRow("displaywindows::writeWindow::underlinedText::icon") << CResMgr::displaywindows::writeWindow::underlinedText::icon;
        QTest::newRow("mainIndex::aboutModule::icon") << CResMgr::mainIndex::aboutModule::icon;
        QTest::newRow("mainIndex::bookmark::icon") << CResMgr::mainIndex::bookmark::icon;
        QTest::newRow("mainIndex::changeBookmark::icon") << CResMgr::mainIndex::changeBookmark::icon;
        QTest::newRow("mainIndex::changeFolder::icon") << CResMgr::mainIndex::changeFolder::icon;
        QTest::newRow("mainIndex::closedFolder::icon") << CResMgr::mainIndex::closedFolder::icon;
        QTest::newRow("mainIndex::deleteItems::icon") << CResMgr::mainIndex::deleteItems::icon;
        QTest::newRow("mainIndex::editModuleHTML::icon") << CResMgr::mainIndex::editModuleHTML::icon;
        QTest::newRow("mainIndex::editModuleMenu::icon") << CResMgr::mainIndex::editModuleMenu::icon;
        QTest::newRow("mainIndex::editModulePlain::icon") << CResMgr::mainIndex::editModulePlain::icon;
        QTest::newRow("mainIndex::exportBookmarks::icon") << CResMgr::mainIndex::exportBookmarks::icon;
        QTest::newRow("mainIndex::grouping::icon") << CResMgr::mainIndex::grouping::icon;
        QTest::newRow("mainIndex::importBookmarks::icon") << CResMgr::mainIndex::importBookmarks::icon;
        QTest::newRow("mainIndex::newFolder::icon") << CResMgr::mainIndex::newFolder::icon;
        QTest::newRow("mainIndex::openedFolder::icon") << CResMgr::mainIndex::openedFolder::icon;
        QTest::newRow("mainIndex::printBookmarks::icon") << CResMgr::mainIndex::printBookmarks::icon;
        QTest::newRow("mainIndex::search::icon") << CResMgr::mainIndex::search::icon;
        QTest::newRow("mainMenu::help::bibleStudyHowTo::icon") << CResMgr::mainMenu::help::bibleStudyHowTo::icon;
        QTest::newRow("mainMenu::help::handbook::icon") << CResMgr::mainMenu::help::handbook::icon;
        QTest::newRow("mainMenu::mainIndex::search::icon") << CResMgr::mainMenu::mainIndex::search::icon;
        QTest::newRow("mainMenu::mainIndex::searchdefaultbible::icon") << CResMgr::mainMenu::mainIndex::searchdefaultbible::icon;
        QTest::newRow("mainMenu::settings::swordSetupDialog::icon") << CResMgr::mainMenu::settings::swordSetupDialog::icon;
        QTest::newRow("mainMenu::window::arrangementMode::autoCascade::icon") << CResMgr::mainMenu::window::arrangementMode::autoCascade::icon;
        QTest::newRow("mainMenu::window::arrangementMode::autoTabbed::icon") << CResMgr::mainMenu::window::arrangementMode::autoTabbed::icon;
        QTest::newRow("mainMenu::window::arrangementMode::autoTile::icon") << CResMgr::mainMenu::window::arrangementMode::autoTile::icon;
        QTest::newRow("mainMenu::window::arrangementMode::autoTileHorizontal::icon") << CResMgr::mainMenu::window::arrangementMode::autoTileHorizontal::icon;
        QTest::newRow("mainMenu::window::arrangementMode::autoTileVertical::icon") << CResMgr::mainMenu::window::arrangementMode::autoTileVertical::icon;
        QTest::newRow("mainMenu::window::arrangementMode::manual::icon") << CResMgr::mainMenu::window::arrangementMode::manual::icon;
        QTest::newRow("mainMenu::window::cascade::icon") << CResMgr::mainMenu::window::cascade::icon;
        QTest::newRow("mainMenu::window::close::icon") << CResMgr::mainMenu::window::close::icon;
        QTest::newRow("mainMenu::window::closeAll::icon") << CResMgr::mainMenu::window::closeAll::icon;
        QTest::newRow("mainMenu::window::saveToNewProfile::icon") << CResMgr::mainMenu::window::saveToNewProfile::icon;
        QTest::newRow("mainMenu::window::showFullscreen::icon") << CResMgr::mainMenu::window::showFullscreen::icon;
        QTest::newRow("mainMenu::window::tile::icon") << CResMgr::mainMenu::window::tile::icon;
        QTest::newRow("mainMenu::window::tileHorizontal::icon") << CResMgr::mainMenu::window::tileHorizontal::icon;
        QTest::newRow("mainMenu::window::tileVertical::icon") << CResMgr::mainMenu::window::tileVertical::icon;
        QTest::newRow("mainWindow::icon") << CResMgr::mainWindow::icon;
        QTest::newRow("modules::bible::icon") << CResMgr::modules::bible::icon;
        QTest::newRow("modules::bible::icon_add") << CResMgr::modules::bible::icon_add;
        QTest::newRow("modules::book::icon") << CResMgr::modules::book::icon;
        QTest::newRow("modules::book::icon_add") << CResMgr::modules::book::icon_add;
        QTest::newRow("modules::commentary::icon") << CResMgr::modules::commentary::icon;
        QTest::newRow("modules::commentary::icon_add") << CResMgr::modules::commentary::icon_add;
        QTest::newRow("modules::lexicon::icon") << CResMgr::modules::lexicon::icon;
        QTest::newRow("modules::lexicon::icon_add") << CResMgr::modules::lexicon::icon_add;
        QTest::newRow("searchdialog::icon") << CResMgr::searchdialog::icon;
        QTest::newRow("searchdialog::chooseworks_icon") << CResMgr::searchdialog::chooseworks_icon;
        QTest::newRow("searchdialog::close_icon") << CResMgr::searchdialog::close_icon;
        QTest::newRow("searchdialog::setupscope_icon") << CResMgr::searchdialog::setupscope_icon;
        QTest::newRow("searchdialog::result::foundItems::copyMenu::icon") << CResMgr::searchdialog::result::foundItems::copyMenu::icon;
        QTest::newRow("searchdialog::result::foundItems::printMenu::icon") << CResMgr::searchdialog::result::foundItems::printMenu::icon;
        QTest::newRow("searchdialog::result::foundItems::saveMenu::icon") << CResMgr::searchdialog::result::foundItems::saveMenu::icon;
        QTest::newRow("searchdialog::result::moduleList::copyMenu::icon") << CResMgr::searchdialog::result::moduleList::copyMenu::icon;
        QTest::newRow("searchdialog::result::moduleList::printMenu::icon") << CResMgr::searchdialog::result::moduleList::printMenu::icon;
        QTest::newRow("searchdialog::result::moduleList::saveMenu::icon") << CResMgr::searchdialog::result::moduleList::saveMenu::icon;
        QTest::newRow("settings::fonts::icon") << CResMgr::settings::fonts::icon;
        QTest::newRow("settings::keys::icon") << CResMgr::settings::keys::icon;
        QTest::newRow("settings::languages::icon") << CResMgr::settings::languages::icon;
        QTest::newRow("settings::startup::icon") << CResMgr::settings::startup::icon;
        QTest::newRow("settings::sword::icon") << CResMgr::settings::sword::icon;
    }

    void resourceIconsHaveTheirOwnFiles() {
        QFETCH(QString, name);
        // Reduces the name to its stem: bible.svg loses its last four characters and becomes
        // bible, while trash stays as it is.
        QString file = name;
        if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            file.chop(4);
        QVERIFY2(dir::getIconDir().exists(file + ".svg") || dir::getIconDir().exists(file + ".png"),
                 qPrintable(file));
        // A file on disk is not enough: getIcon() must also find it. It hands out the default icon
        // when it does not, so equal addresses would mean a miss.
        QVERIFY(&dir::getIcon(name) != &dir::getIcon(QStringLiteral("default")));
    }

    // Sets up a folder to delete with links leading out of it to keep. A deletion that followed
    // the links would take precious.txt or deep.txt along, so their survival is the point of the
    // test.
    void removeRecursiveRemovesLinksNotTargets() {
        QTemporaryDir tmp;
        const QString keep = tmp.path() + "/keep";
        makeFile(keep + "/precious.txt", 10);
        makeFile(keep + "/sub/deep.txt", 10);
        const QString doomed = tmp.path() + "/doomed";
        makeFile(doomed + "/a.txt", 5);
        // A hidden file is left out of QDir listings by default, and one left behind would keep
        // the folder from being removed.
        makeFile(doomed + "/.hidden", 5);
        makeFile(doomed + "/sub/b.txt", 5);
        QVERIFY(QFile::link(keep, doomed + "/sub/dirlink"));
        QVERIFY(QFile::link(keep + "/precious.txt", doomed + "/filelink"));
        // QFileInfo::exists() follows a link and is false for one whose target is missing, so code
        // that asks it first would pass this link by and fail to empty the folder.
        QVERIFY(QFile::link(tmp.path() + "/nowhere", doomed + "/dangling"));

        dir::removeRecursive(doomed);
        QVERIFY(!QFileInfo::exists(doomed));
        QVERIFY(!QFileInfo(doomed).isSymLink());
        QVERIFY(QFileInfo::exists(keep + "/precious.txt"));
        QVERIFY(QFileInfo::exists(keep + "/sub/deep.txt"));

        // A link given as the folder itself goes, its target stays.
        const QString link = tmp.path() + "/link";
        QVERIFY(QFile::link(keep, link));
        dir::removeRecursive(link);
        QVERIFY(!QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo::exists(keep + "/precious.txt"));
        QVERIFY(QFileInfo::exists(keep + "/sub/deep.txt"));

        // QDir takes an empty path for the current directory, so a walk that went ahead with it
        // would delete files there.
        dir::removeRecursive(QString()); // nothing to do, no crash
        QVERIFY(QFileInfo::exists(keep));
    }

    void dirSize() {
        QTemporaryDir tmp;
        QCOMPARE(dir::getDirSizeRecursive(tmp.path() + "/missing"), quint64(0));
        // Hidden files are not counted: 100 bytes in .a still give 0. The folder's own name has no
        // leading dot, so it is the file that is passed over.
        makeFile(tmp.path() + "/hidden/.a", 100);
        QCOMPARE(dir::getDirSizeRecursive(tmp.path() + "/hidden"), quint64(0));

        const QString tree = tmp.path() + "/tree";
        makeFile(tree + "/a", 3);
        makeFile(tree + "/sub/b", 4);
        // The link leads back to tree itself. Counting through it would add the same files again,
        // 3 + 4 a second time, and without a stop the walk would go round in circles. With the
        // link left alone the sum is 7.
        QVERIFY(QFile::link(tree, tree + "/sub/loop")); // a cycle is not entered again
        QCOMPARE(dir::getDirSizeRecursive(tree), quint64(7));
    }

    void dirSizeAbove4GiB() {
        QTemporaryDir tmp;
        QFile big(tmp.path() + "/big");
        QVERIFY(big.open(QIODevice::WriteOnly));
        // The cast comes before the shift because 5 << 30 does not fit an int. The size is
        // 5368709120 + 17 = 5368709137 bytes, and a sum kept in 32 bits would drop 4294967296 of
        // them.
        const qint64 size = (qint64(5) << 30) + 17; // sparse
        // resize() sets the length without writing data, so on a file system with sparse files the
        // 5 GiB take up next to no space. QSKIP ends the test here.
        if (!big.resize(size))
            QSKIP("the file system cannot hold a sparse 5 GiB file");
        big.close();
        // With a second file the total, 5368709140, has to come from adding, in whichever order
        // the files are met.
        makeFile(tmp.path() + "/small", 3);
        QCOMPARE(dir::getDirSizeRecursive(tmp.path()), quint64(size + 3));
    }

    // Copies into a folder that already has content. The two trees overlap in top.txt and in the
    // folder one, while two exists in the source alone, so overwriting, merging and creating are
    // seen in one run.
    void copyRecursiveFillsExistingFolders() {
        QTemporaryDir tmp;
        const QString src = tmp.path() + "/src";
        makeFile(src + "/top.txt", 1);
        makeFile(src + "/.hidden", 1);
        makeFile(src + "/one/a.txt", 2);
        makeFile(src + "/two/b.txt", 3);
        const QString dest = tmp.path() + "/dest";
        makeFile(dest + "/one/old.txt", 4);
        // Nine bytes here against one in the source: a size of 1 afterwards proves that the file
        // was replaced.
        makeFile(dest + "/top.txt", 9);

        dir::copyRecursive(src, dest);
        QCOMPARE(QFileInfo(dest + "/top.txt").size(), qint64(1));
        QVERIFY(QFileInfo::exists(dest + "/one/a.txt"));
        QVERIFY(QFileInfo::exists(dest + "/one/old.txt"));
        QVERIFY(QFileInfo::exists(dest + "/two/b.txt"));
        // Hidden files stay behind, as getDirSizeRecursive() also leaves them out, while
        // removeRecursive() takes them along.
        QVERIFY(!QFileInfo::exists(dest + "/.hidden"));
        // The contents of src go straight into dest, not into a folder dest/src.
        QVERIFY(!QFileInfo::exists(dest + "/src"));
    }

    void convertDirSeparators() {
        // The backslashes are doubled for C++; the string itself is a\b\c/d, and the slash already
        // in it stays.
        QCOMPARE(dir::convertDirSeparators(QStringLiteral("a\\b\\c/d")), QStringLiteral("a/b/c/d"));
    }
};

// Icons need a GUI application object, so this test cannot use the guiless main that tst_cresmgr
// has.
QTEST_MAIN(TestDirectory)
#include "tst_directory.moc"
