// The bookmarks panel on the Debian works: its tree, drops, menu, hover
// information, printing, activation and the timed save of the bookmarks file.
#include <QtTest>

#include <QDialog>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QMenu>
#include <QProcess>
#include <QTextEdit>
#include <QToolTip>
#include <QWebFrame>
#include <QWebPage>

#include <functional>
#include <memory>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "bookmarkfiles.h"
#include "frontend/cinfodisplay.h"
#include "frontend/cprinter.h"
#include "frontend/display/creaddisplay.h"
#include "frontend/lmmimedata.h"
#include "frontend/mainindex/bookmarks/cbookmarkindex.h"
#include "frontend/mainindex/bookmarks/lmbookmarkloader.h"
#include "testkit/backend.h"
#include "testkit/gui/modal.h"
#include "testkit/gui/saveas.h"
#include "util/gui/dialogutil.h"

using testkit::readBytes;
using testkit::writeBytes;
using A = LmBookmarkItemBase;

namespace {

/// Answers the next popup menu: records its enabled entries, then chooses the
/// entry of that text or, for an empty text, closes the menu.
class PopupAnswer {
public:
    // The constructor starts polling for a menu, so the object has to exist before the code that
    // opens the menu and which then blocks in the menu's own event loop. It answers one menu. If
    // none comes up, the timer runs on until the object is destroyed and seen() stays false.
    explicit PopupAnswer(const QString& choose = QString()) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopping before the key press keeps this object from answering a second menu, and
            // the enabled entries are noted while the menu is still open.
            m_timer.stop();
            m_seen = true;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isEnabled())
                    m_enabled << a->text();
            // The entry has to be made the active action first, because the Return key below
            // triggers whatever entry is active at that moment.
            for (QAction* a : menu->actions())
                if (!choose.isEmpty() && a->text() == choose)
                    menu->setActiveAction(a);
            QTest::keyClick(menu, choose.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        // Polls every 10 ms. The timer is a member, so the connection that captures this ends
        // together with the object.
        m_timer.start(10);
    }
    bool seen() const { return m_seen; }
    QStringList enabled() const { return m_enabled; }

private:
    QTimer m_timer;
    bool m_seen = false;
    QStringList m_enabled;
};

/// What a file dialog showed when it was answered.
struct FileDialogSeen {
    // The absolute path the dialog started in, taken before the answer changes the directory.
    QString folder;
    QStringList listed;
};

/// The names the dialog lists in its current folder, once the listing holds
/// the awaited name (or after a while without it).
QStringList listedFiles(QFileDialog* dialog, const QString& awaited) {
    // Looks the view up by the object name it has in Qt's own widget dialog. A native platform
    // dialog has no such child, and the listing is then empty.
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    // Counts rows under the view's root index, which is the current folder, and not under the
    // model's root. The lambda reads view unchecked, so it may be called only after the null test
    // below.
    const auto names = [view] {
        QStringList out;
        const QModelIndex root = view->rootIndex();
        for (int i = 0; i < view->model()->rowCount(root); ++i)
            out << view->model()->index(i, 0, root).data().toString();
        return out;
    };
    if (!view)
        return {};
    (void)QTest::qWaitFor([&] { return names().contains(awaited); }, 3000);
    // Asks again after the wait, so the result is the latest listing whether or not the awaited
    // name turned up. With an empty awaited name, as the export answers pass, the wait uses up its
    // whole 3000 ms.
    return names();
}

/// Answers the next file dialog: notes its folder and listing, then goes to
/// folder (unless empty) and accepts the typed name.
testkit::ModalAnswer* answerFileDialog(FileDialogSeen* seen, const QString& folder, const QString& typed,
                                       const QString& awaited) {
    // The lambda copies its captures, but seen is a pointer, so the caller's FileDialogSeen has to
    // live until the dialog has been answered. The caller owns the returned object.
    return new testkit::ModalAnswer([=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        // A modal widget of another kind is closed, so that the test fails on its checks and does
        // not hang in that widget's event loop.
        if (!dialog) {
            w->close();
            return;
        }
        // Folder and listing are read before setDirectory, because the tests check where the
        // dialog started and not where the answer takes it.
        seen->folder = dialog->directory().absolutePath();
        seen->listed = listedFiles(dialog, awaited);
        if (!folder.isEmpty())
            dialog->setDirectory(folder);
        // An open dialog would refuse a missing file with a message box.
        if (dialog->acceptMode() == QFileDialog::AcceptOpen
            && !QFileInfo::exists(dialog->directory().filePath(typed))) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
        // QFileDialog::accept() is protected while QDialog::accept() is public. The cast gets at
        // it, and since the method is virtual the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Looks the work up afresh on each call. Tests that reload the library should not hold on to a
// pointer across the reload.
CSwordModuleInfo* work(const char* name) {
    return CPointers::backend()->findModuleByName(QLatin1String(name));
}

} // namespace

// Host window and information panel live for the whole run, while the bookmarks panel and its file
// are made anew for each test by init() and removed by cleanup(). Deleting m_panel is how a test
// closes the panel and so brings on the save at closing. Tests compare the tree in memory through
// tree(), or load the file separately with LmBookmarkLoader to see what reached the disk.
class TestBookmarkIndex : public QObject {
    Q_OBJECT

    QWidget* m_host = nullptr;
    InfoDisplay::CInfoDisplay* m_info = nullptr;
    CBookmarkIndex* m_panel = nullptr;

    // Tests write, read and delete this one file, so they cannot run side by side on the same
    // bookmarks folder.
    static QString file() { return LmBookmarkLoader::defaultFile(); }

    // Does not delete an earlier panel; a test that wants a new one deletes the old one first. The
    // file has to be in its intended state before the call, since the new panel shows what it
    // finds there.
    CBookmarkIndex* makePanel() {
        m_panel = new CBookmarkIndex(m_host);
        m_panel->setGeometry(0, 0, 350, 500);
        m_panel->show();
        // Rows inside a closed folder have no rectangle on screen, so in() could not give a usable
        // point for nested rows without this.
        m_panel->expandAll();
        return m_panel;
    }

    /// The row whose text is text, anywhere in the tree.
    QTreeWidgetItem* row(const QString& text) const {
        // Matches the displayed text, which changes with the book-name language and with the
        // installed works: the same bookmark is "John 3:16 (engKJV2006eb)", "Johannes 3:16
        // (engKJV2006eb)" or "John 3:16 (unknown)". If several rows have the text, the first one
        // found is returned; if none has it, null.
        const QList<QTreeWidgetItem*> found = m_panel->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Relies on the hint being the last top-level row, so a row that landed behind it would be
    // taken for the hint.
    QTreeWidgetItem* hint() const { return m_panel->topLevelItem(m_panel->topLevelItemCount() - 1); }
    // The lines hold the stored module, key and description, with two spaces of indent per level,
    // and leave out the hint row. Unlike the text row() looks for, they stay the same when the
    // display language changes.
    QStringList tree() const { return bookmarkfiles::rows(m_panel->invisibleRootItem()); }

    /// A point in the row at the fraction of its height.
    QPoint in(QTreeWidgetItem* item, double fraction) const {
        // In a row 20 pixels high, the fraction 0.25 gives the point 5 pixels below its top and
        // 0.9 the one 18 pixels below. Fractions from 0 to below 1 stay inside the row.
        const QRect r = m_panel->visualItemRect(item);
        return QPoint(r.left() + 40, r.top() + int(fraction * r.height()));
    }

    /// Drags the data into the panel and drops it at pos, as the toolkit does.
    void drop(QMimeData* data, const QPoint& pos) {
        // An item view gets its drag events through the viewport, in viewport coordinates, which
        // are also those of visualItemRect(). Enter, move and drop follow each other as in a real
        // drag, and both actions are offered. sendEvent() returns after the event has been
        // handled, so a menu opened by the drop is closed again by the time this method ends.
        QWidget* vp = m_panel->viewport();
        QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &enter);
        QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QDropEvent dropped(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &dropped);
    }

    /// The same for data made by the test, which it then deletes.
    void dropNew(QMimeData* data, const QPoint& pos) {
        // Deleting the data on return is fine because drop() delivers its events synchronously.
        std::unique_ptr<QMimeData> owned(data);
        drop(owned.get(), pos);
    }

    /// Drags the selected rows within the panel to pos.
    void dragSelection(const QPoint& pos) {
        // The data comes from the panel itself and belongs to the caller, so it is freed here
        // after the drop.
        std::unique_ptr<QMimeData> data(m_panel->dragObject());
        // The events sent by drop() do not move the real pointer, so it is placed at the drop
        // point as well for code that asks QCursor.
        QCursor::setPos(m_panel->viewport()->mapToGlobal(pos));
        drop(data.get(), pos);
    }

    // Replaces the selection with the rows of these texts; an empty list just clears it. QVERIFY2
    // returns from this helper alone, so after an unknown text the calling test goes on although
    // it is already marked as failed.
    void select(const QStringList& texts) {
        m_panel->clearSelection();
        for (const QString& t : texts) {
            QTreeWidgetItem* item = row(t);
            QVERIFY2(item, qPrintable(t));
            item->setSelected(true);
            // NoUpdate makes the row current without touching the selection; the default command
            // would drop the rows selected before it. The last text in the list ends up as the
            // current row.
            m_panel->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
    }

    /// Waits until the file has been written since the given time.
    static bool writtenSince(const QDateTime& time, int ms = 5000) {
        // The comparison is strict, so the caller has to take the time before it makes the change.
        return QTest::qWaitFor([&] { return QFileInfo(file()).lastModified() > time; }, ms);
    }

    QStringList infoText() const {
        // A cross cast from the display interface to the web page behind it. If the display is not
        // a QWebPage the result is an empty list, which the callers' join turns into an empty
        // text.
        auto* page = dynamic_cast<QWebPage*>(m_info->display());
        return page ? QStringList{page->mainFrame()->toPlainText()} : QStringList();
    }

private slots:
    // The works are checked by name first, so that a library that was not found shows up here and
    // not as odd row texts later. The information panel starts at x 350, right of the bookmarks
    // panel of width 350, and together they fill the 700 pixels of the host. Waiting for the
    // exposed window matters because the tests use row positions, painting and focus.
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary(), testkit::systemLibrary()}));
        for (const char* name : {"engKJV2006eb", "engWEB2015eb", "StrongsGreek"})
            QVERIFY2(work(name), name);
        util::installMessageBoxHook();
        CLMConfig::set(CLMConfig::magDelay, 20);
        m_host = new QWidget;
        m_host->resize(700, 500);
        m_info = new InfoDisplay::CInfoDisplay(m_host);
        m_info->setGeometry(350, 0, 350, 500);
        CPointers::setInfoDisplay(m_info);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host));
    }

    void init() {
        // Several tests switch to German. Row texts depend on the language, so it is set back
        // before the panel is built.
        CPointers::backend()->booknameLanguage(QStringLiteral("en"));
        QDir().mkpath(QFileInfo(file()).absolutePath());
        // Has to come before makePanel(), which shows the content of this file.
        QVERIFY(writeBytes(file(), bookmarkfiles::nested()));
        makePanel();
    }

    void cleanup() {
        // The panel goes first because closing it can write the file; the other way round, a file
        // could be left behind for the next test. Deleting a null pointer does nothing, so a test
        // may have closed the panel itself.
        delete m_panel;
        m_panel = nullptr;
        // The pattern also takes in the side files of the tests: the .bak copy, the .long file and
        // the .import file.
        for (const QString& f : QDir(QFileInfo(file()).absolutePath()).entryList({"bookmarks.xml*"}))
            QFile::remove(QFileInfo(file()).absolutePath() + '/' + f);
    }

    void cleanupTestCase() { delete m_host; }

    // A folder exported under a name without suffix gets the bookmarks
    // suffix, and the import dialog starts where the export was left (the
    // home folder at first), so it lists the file.
    // Runs first of the tests that open file dialogs: the first one starts
    // in the home folder.
    void exportedFolderIsListedByTheImport() {
        // The menu answer exists before contextMenu() is called, and seen() is asked after it has
        // returned. The file dialog that the entry opens is handled by the ModalAnswer the caller
        // set up beforehand.
        const auto viaMenu = [this](const QString& folder, const QString& entry) {
            select({folder});
            PopupAnswer menu(entry);
            m_panel->contextMenu(in(row(folder), 0.5));
            return menu.seen();
        };
        QTemporaryDir elsewhere(QDir::tempPath() + "/lumora-export-XXXXXX");
        QVERIFY(elsewhere.isValid());
        struct Step {
            QString goTo; // the folder the user goes to in the export dialog, if any
            QString startsIn;
        } const steps[] = {{QString(), QDir::homePath()}, {elsewhere.path(), QDir::homePath()}};
        // Step one exports and imports in the home folder. In step two the export still starts in
        // the home folder, where the last import was, but the answer moves it to the temporary
        // folder, and the import then has to start there.
        for (const Step& step : steps) {
            const QString folder = step.goTo.isEmpty() ? QDir::homePath() : step.goTo;
            FileDialogSeen exported;
            std::unique_ptr<testkit::ModalAnswer> save(answerFileDialog(&exported, step.goTo, "epistles", QString()));
            QVERIFY(viaMenu("Gospels", "Export from folder..."));
            QVERIFY(save->answered());

            FileDialogSeen imported;
            std::unique_ptr<testkit::ModalAnswer> open(
                answerFileDialog(&imported, QString(), "epistles.lmb", "epistles.lmb"));
            // The export holds the content of Gospels and not the folder itself, so each import
            // adds its two direct children, John 3:16 and Sermon & Mount. Empty goes from 0 to 2
            // children in step one and from 2 to 4 in step two.
            const int before = row("Empty")->childCount();
            QVERIFY(viaMenu("Empty", "Import to folder..."));
            QVERIFY(open->answered());
            QVERIFY2(imported.listed.contains("epistles.lmb"), qPrintable(imported.listed.join(", ")));
            QCOMPARE(exported.folder, step.startsIn);
            QCOMPARE(imported.folder, folder);
            QVERIFY(QFileInfo::exists(folder + "/epistles.lmb"));
            QVERIFY(!QFileInfo::exists(folder + "/epistles"));
            QCOMPARE(row("Empty")->childCount(), before + 2);
            // The first step writes into the real home folder, which neither cleanup() nor the
            // temporary folder's removal would tidy.
            QFile::remove(folder + "/epistles.lmb");
        }
        // The next export starts where the last import was left.
        FileDialogSeen again;
        std::unique_ptr<testkit::ModalAnswer> cancel(new testkit::ModalAnswer([&again](QWidget* w) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w))
                again.folder = dialog->directory().absolutePath();
            static_cast<QDialog*>(w)->reject();
        }));
        QVERIFY(viaMenu("Gospels", "Export from folder..."));
        QVERIFY(cancel->answered());
        QCOMPARE(again.folder, elsewhere.path());
    }

    // The file's tree with the hint row last; closing the panel writes the
    // same tree back.
    void showsTheFileAndSavesItBack() {
        QCOMPARE(tree(), bookmarkfiles::nestedRows());
        QStringList shown;
        // The iterator walks depth first, in the order the rows are shown. The last, empty text is
        // the hint row, which tree() leaves out.
        for (QTreeWidgetItemIterator it(m_panel); *it; ++it)
            shown << (*it)->text(0);
        QCOMPARE(shown, (QStringList{"Gospels", "John 3:16 (engKJV2006eb)", "Sermon & Mount",
                                     "Matthew 5:3 (engWEB2015eb)", "Deep", "Matthew 6:9 (engKJV2006eb)", "Empty",
                                     "Gen 1:1 (unknown)", "00025 (StrongsGreek)", ""}));
        // With just the drop flag the hint can be neither selected, edited nor dragged, but still
        // takes a drop.
        QCOMPARE(hint()->flags(), Qt::ItemFlags(Qt::ItemIsDropEnabled));

        const QImage shot = m_panel->grab().toImage();
        QVERIFY(shot.save(testkit::buildDir() + "/bookmarks-panel.png"));
        QSet<QRgb> colours;
        // Every third pixel in both directions, about one in nine, is enough to tell painted text
        // and icons from a blank area, which would have few colours. The threshold of 20 needs
        // text to be drawn with smoothed edges or icons in colour.
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                colours.insert(shot.pixel(x, y));
        QVERIFY2(colours.size() > 20, "the panel paints its rows");

        delete m_panel;
        // Null lets cleanup() run its delete without harm if a check below ends the test early.
        m_panel = nullptr;
        QTreeWidgetItem root;
        LmBookmarkLoader loader;
        // Starts with a value other than the expected one, so the check below proves that the
        // loader has set it.
        LmBookmarkLoader::LoadResult result = LmBookmarkLoader::NoFile;
        // The root item takes ownership of the loaded rows and deletes them at the end of the
        // test.
        root.addChildren(loader.loadTree(file(), &result));
        QCOMPARE(result, LmBookmarkLoader::Loaded);
        QCOMPARE(bookmarkfiles::rows(&root), bookmarkfiles::nestedRows());
        makePanel();
    }

    // A file that cannot be read is kept aside with a warning before the
    // panel writes anything; the panel starts empty and saves anew.
    void unusableFileIsKeptAside_data() {
        QTest::addColumn<QByteArray>("content");
        // The two cases fail at different points: the first is not well-formed XML because it
        // breaks off after 250 bytes, the second is well-formed but its root element is not
        // SwordBookmarks.
        QTest::newRow("cut short") << bookmarkfiles::nested().left(250);
        QTest::newRow("other root") << QByteArray("<Bookmarks><Folder caption=\"A\"/></Bookmarks>");
    }
    void unusableFileIsKeptAside() {
        QFETCH(QByteArray, content);
        // The old panel has to be gone before the content is written, or its closing could write
        // over the file under test.
        delete m_panel;
        QVERIFY(writeBytes(file(), content));
        // Set up before the panel is built, since the warning may come at any moment from then on.
        std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::Ok));
        makePanel();
        QTRY_VERIFY(box->answered());
        QVERIFY2(box->seenText().contains("could not be read") && box->seenText().contains("bookmarks.xml.bak"),
                 qPrintable(box->seenText()));
        QCOMPARE(readBytes(file() + ".bak"), content);
        // One top-level row is the hint alone.
        QCOMPARE(m_panel->topLevelItemCount(), 1);

        // The drop and the closing write a fresh bookmarks file. The copy is compared again
        // afterwards, to show that this save has not touched the content kept aside.
        dropNew(new LMMimeData("engKJV2006eb", "John 1:1", QString()), in(hint(), 0.5));
        delete m_panel;
        m_panel = nullptr;
        QVERIFY(testkit::readFile(file()).contains("key=\"John 1:1\""));
        QCOMPARE(readBytes(file() + ".bak"), content);
        makePanel();
        QCOMPARE(tree(), QStringList{"B engKJV2006eb|John 1:1|"});
    }

    void missingFileStartsEmptyWithoutWarning() {
        delete m_panel;
        QFile::remove(file());
        std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::Ok, 300));
        makePanel();
        // That nothing appears can be shown only by waiting: the event loop runs for 400 ms, so a
        // warning raised after the panel was built has time to come up.
        QTest::qWait(400);
        QVERIFY(!box->answered());
        QCOMPARE(m_panel->topLevelItemCount(), 1);
        QVERIFY(!QFile::exists(file() + ".bak"));
    }

    // Where a reference dropped from a text window lands.
    void dropTargets_data() {
        QTest::addColumn<QString>("onto");    // the row's text; empty for the space below all rows
        QTest::addColumn<double>("at");       // fraction of the row's height
        QTest::addColumn<QString>("parent");  // the new row's parent; empty for the top level
        QTest::addColumn<int>("index");
        // The top level holds Gospels 0, Empty 1, Gen 1:1 2, 00025 3 and the hint 4. A reference
        // added at the end therefore gets index 4 and pushes the hint to 5.
        QTest::newRow("empty space") << "" << 0.0 << "" << 4;
        QTest::newRow("hint row") << "<hint>" << 0.5 << "" << 4;
        // A folder splits its height in thirds: 0.5 lies in the lower two and goes inside as child
        // 0, while 0.2 lies in the upper one and goes before the folder, at its own index 1.
        QTest::newRow("folder, lower two thirds") << "Empty" << 0.5 << "Empty" << 0;
        QTest::newRow("folder, upper third") << "Empty" << 0.2 << "" << 1;
        QTest::newRow("nested folder, lower") << "Deep" << 0.9 << "Deep" << 0;
        // A bookmark cannot take children and is split in halves: above the middle of Gen 1:1, at
        // index 2, the new row takes index 2; below the middle it takes 3.
        QTest::newRow("bookmark, upper half") << "Gen 1:1 (unknown)" << 0.25 << "" << 2;
        QTest::newRow("bookmark, lower half") << "Gen 1:1 (unknown)" << 0.75 << "" << 3;
        QTest::newRow("nested bookmark, lower half") << "John 3:16 (engKJV2006eb)" << 0.75 << "Gospels" << 1;
        QTest::newRow("nested bookmark, upper half") << "Matthew 5:3 (engWEB2015eb)" << 0.25 << "Sermon & Mount" << 0;
    }
    void dropTargets() {
        QFETCH(QString, onto);
        QFETCH(double, at);
        QFETCH(QString, parent);
        QFETCH(int, index);
        QPoint pos;
        if (onto.isEmpty())
            pos = QPoint(40, m_panel->visualItemRect(hint()).bottom() + 30);
        else
            pos = in(onto == "<hint>" ? hint() : row(onto), at);
        dropNew(new LMMimeData("engKJV2006eb", "Acts 2:1", "dropped"), pos);
        QTreeWidgetItem* made = row("Acts 2:1 (engKJV2006eb)");
        QVERIFY(made);
        // A top-level item has no parent item, so its parent name counts as empty and its index is
        // asked from the tree instead of from a parent.
        QCOMPARE(made->parent() ? made->parent()->text(0) : QString(), parent);
        QCOMPARE(made->parent() ? made->parent()->indexOfChild(made) : m_panel->indexOfTopLevelItem(made), index);
        QCOMPARE(hint(), m_panel->topLevelItem(m_panel->topLevelItemCount() - 1));
        // A drop on the hint row goes before it and never inside it.
        QCOMPARE(hint()->childCount(), 0);
    }

    // What a drop from elsewhere makes: one bookmark of the first record, in
    // English; nothing for a key beyond any real one or for foreign data.
    void dropsFromElsewhere() {
        // With German names in use the dropped key "Johannes 3:16" has to be stored as "John 3:16"
        // in the tree and in the file, while the row shows the German form.
        CPointers::backend()->booknameLanguage(QStringLiteral("de"));
        auto* three = new LMMimeData("engKJV2006eb", "Johannes 3:16", "first");
        three->appendBookmark("engWEB2015eb", "Genesis 1:1", "second");
        three->appendBookmark("StrongsGreek", "00025", "third");
        // Taken before the drop, so that writtenSince() sees the timed save that follows. The
        // panel stays open here, which makes this a check of the timer and not of the save at
        // closing.
        const QDateTime before = QFileInfo(file()).lastModified();
        dropNew(three, in(hint(), 0.5));
        QCOMPARE(tree().size(), bookmarkfiles::nestedRows().size() + 1);
        QCOMPARE(tree().last(), QStringLiteral("B engKJV2006eb|John 3:16|first"));
        QVERIFY(row("Johannes 3:16 (engKJV2006eb)"));
        QVERIFY(writtenSince(before));
        QTreeWidgetItem root;
        LmBookmarkLoader loader;
        root.addChildren(loader.loadTree(file()));
        QCOMPARE(bookmarkfiles::rows(&root).last(), QStringLiteral("B engKJV2006eb|John 3:16|first"));

        const QStringList now = tree();
        // Three drops that must leave the tree as it is: a key of 5000 characters, foreign data
        // that uses the bookmark format's name with plain text as content, and the program's own
        // data class holding text without a bookmark.
        dropNew(new LMMimeData("engKJV2006eb", QString(5000, QLatin1Char('J')), QString()), in(hint(), 0.5));
        auto* foreign = new QMimeData;
        foreign->setData("Lumora/Bookmark", QByteArray("engKJV2006eb John 3:16"));
        foreign->setText("John 3:16");
        dropNew(foreign, in(hint(), 0.5));
        dropNew(new LMMimeData(QStringLiteral("just text")), in(hint(), 0.5));
        QCOMPARE(tree(), now);
    }

    // Drags within the panel: the two refusals, Move, Copy and a closed menu.
    void dropsWithinThePanel() {
        // Clears an earlier tooltip, so that the text awaited below can only come from this drop.
        // A folder together with a bookmark is the first refused mix.
        QToolTip::hideText();
        select({"Sermon & Mount", "Gen 1:1 (unknown)"});
        dragSelection(in(row("Empty"), 0.5));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Can drop only bookmarks or one folder"));
        QCOMPARE(tree(), bookmarkfiles::nestedRows());

        QToolTip::hideText();
        select({"Gospels"});
        // Deep lies in Sermon & Mount, which lies in Gospels, so this checks a descendant several
        // levels down and not just a direct child.
        dragSelection(in(row("Deep"), 0.6));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Can't drop folder into the folder itself or into its subfolder"));
        QCOMPARE(tree(), bookmarkfiles::nestedRows());

        // Move three bookmarks into a folder: three copies there, the rows
        // themselves gone, no question.
        select({"John 3:16 (engKJV2006eb)", "Gen 1:1 (unknown)", "00025 (StrongsGreek)"});
        {
            // The block ends the answer's life before the next drag sets up its own.
            PopupAnswer menu("Move");
            dragSelection(in(row("Empty"), 0.6));
            QVERIFY(menu.seen());
            QCOMPARE(menu.enabled(), (QStringList{"Copy", "Move"}));
        }
        QCOMPARE(tree(), (QStringList{"F Gospels", "  F Sermon & Mount",
                                      "    B engWEB2015eb|Matthew 5:3|<b>poor</b> in spirit", "    F Deep",
                                      "      B engKJV2006eb|Matthew 6:9|", "F Empty",
                                      "  B engKJV2006eb|John 3:16|God so loved", "  B NotInstalledWork|Gen 1:1|kept",
                                      "  B StrongsGreek|00025|agapao"}));

        // Copy a folder with its subtree before another.
        select({"Deep"});
        {
            PopupAnswer menu("Copy");
            // 0.1 lies in the upper third of the folder row, so the copy goes before Gospels at
            // the top level and not into it.
            dragSelection(in(row("Gospels"), 0.1));
            QVERIFY(menu.seen());
        }
        QCOMPARE(tree().mid(0, 3), (QStringList{"F Deep", "  B engKJV2006eb|Matthew 6:9|", "F Gospels"}));
        // The 9 rows of the start plus the copied folder and its one bookmark; the original Deep
        // is still in its old place.
        QCOMPARE(tree().size(), 11);

        // Closing the menu changes nothing.
        const QStringList now = tree();
        select({"00025 (StrongsGreek)"});
        {
            PopupAnswer menu;
            dragSelection(in(hint(), 0.5));
            QVERIFY(menu.seen());
        }
        QCOMPARE(tree(), now);
    }

    // The drag out carries each selected bookmark, in the book-name language;
    // folders add nothing.
    void dragObjectCarriesTheSelectedBookmarks() {
        CPointers::backend()->booknameLanguage(QStringLiteral("de"));
        {
            // A file may hold a key beyond any real one; it is not dragged out.
            QVERIFY(writeBytes(file() + ".long", "<SwordBookmarks><Bookmark modulename=\"engKJV2006eb\" key=\""
                                                      + QByteArray(3000, 'J') + "\"/></SwordBookmarks>"));
            LmBookmarkLoader loader;
            // Inserted straight into the tree, because a drop with so long a key would be refused
            // and the case could not be set up that way.
            m_panel->insertTopLevelItems(0, loader.loadTree(file() + ".long"));
        }
        select({"Gen 1:1 (unknown)", "Gospels", "Matthew 6:9 (engKJV2006eb)"});
        // Selected by position, as its row text is thousands of characters long; select() above
        // has to run first because it clears the selection.
        m_panel->topLevelItem(0)->setSelected(true);
        std::unique_ptr<QMimeData> data(m_panel->dragObject());
        const LMMimeData::ItemList records = LMMimeData::bookmarksOf(data.get());
        QStringList seen;
        for (const BookmarkItem& b : records)
            seen << b.module() + "|" + b.key() + "|" + b.description();
        // Four rows are selected and two records come out. Gospels adds nothing, not even the
        // bookmarks inside it, and the overlong key is left out. The work that is not installed
        // gives an empty module name and an untranslated key. The order is that of selecting: Gen
        // 1:1 comes first although Matthew 6:9 stands higher in the tree.
        QCOMPARE(seen, (QStringList{"|Gen 1:1|kept", "engKJV2006eb|Matthäus 6:9|"}));
    }

    // Two renames within a second are written once, 1.5 s after the second.
    void renamesAreSavedOnceAfterTheLast() {
        QTRY_VERIFY(!m_panel->hasUnsavedChanges()); // nothing from setting up is pending
        const QDateTime untouched = QFileInfo(file()).lastModified();
        QElapsedTimer clock;
        // The rename action opens a line edit inside the viewport. The delegate may commit the
        // text after the key press has returned, so the lambda waits until the row shows the new
        // name.
        const auto rename = [this](const QString& from, const QString& to) {
            select({from});
            m_panel->action(A::ChangeFolder)->trigger();
            auto* editor = m_panel->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->setText(to);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(row(to));
        };
        rename("Empty", "First name");
        clock.start();
        QTest::qWait(600);
        QCOMPARE(QFileInfo(file()).lastModified(), untouched);
        rename("Deep", "Second name");
        // The time on the clock when the second rename was done, a little over 600 ms; later times
        // are measured from here.
        const qint64 second = clock.elapsed();
        QList<QDateTime> writes;
        QDateTime last = untouched;
        qint64 firstWriteAfterSecond = -1;
        // Watches for 3.5 s, well beyond the delay, so that a second write would be noticed too.
        // Each change of the file's time counts as one write.
        while (clock.elapsed() < second + 3500) {
            const QDateTime m = QFileInfo(file()).lastModified();
            if (m != last) {
                writes << m;
                last = m;
                if (firstWriteAfterSecond < 0)
                    firstWriteAfterSecond = clock.elapsed() - second;
            }
            QTest::qWait(10);
        }
        QCOMPARE(writes.size(), 1);
        // Had the second rename not restarted the delay, the write would come 1500 ms after the
        // first, only about 900 ms after the second. The lower bound sits 100 ms under the delay
        // because the timer starts slightly before the clock is read.
        QVERIFY2(firstWriteAfterSecond >= 1400 && firstWriteAfterSecond < 2500,
                 qPrintable(QString::number(firstWriteAfterSecond)));
        const QString saved = testkit::readFile(file());
        QVERIFY(saved.contains("caption=\"First name\"") && saved.contains("caption=\"Second name\""));
    }

    // Closing the panel writes the file when, and only when, the tree was
    // changed since it was last saved, whatever the change; closing right
    // after a change, before the timed save, loses nothing.
    void closingWritesOnlyChanges_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("saved"); // the file's tree after closing
        const QStringList nested = bookmarkfiles::nestedRows();
        QStringList dropped = nested;
        dropped << "B engKJV2006eb|Acts 2:1|dropped";
        QStringList removed = nested.mid(6);
        QStringList moved = nested.mid(0, 6);
        moved << "F Empty" << "  B NotInstalledWork|Gen 1:1|kept" << "  B StrongsGreek|00025|agapao";
        QStringList copied = moved;
        copied << nested.mid(7);
        QStringList renamed = nested;
        renamed[6] = "F Renamed";
        QStringList described = nested;
        described[1] = "  B engKJV2006eb|John 3:16|new text";
        QStringList describedMissing = nested;
        describedMissing[7] = "B NotInstalledWork|Gen 1:1|new text";
        QStringList imported = nested;
        imported.insert(7, "  B engKJV2006eb|Acts 2:1|imported");
        QStringList newFolder = nested;
        newFolder.insert(7, "  F New folder");

        // An empty list stands for a file that must not be written at all.
        QTest::newRow("looking around only") << "look" << QStringList();
        QTest::newRow("drop from a text window") << "drop" << dropped;
        QTest::newRow("remove") << "remove" << removed;
        QTest::newRow("move by drag and drop") << "move" << moved;
        QTest::newRow("copy by drag and drop") << "copy" << copied;
        QTest::newRow("rename a folder") << "rename" << renamed;
        QTest::newRow("edit a description") << "describe" << described;
        QTest::newRow("edit the description of a missing work's bookmark") << "describe missing"
                                                                            << describedMissing;
        QTest::newRow("import") << "import" << imported;
        QTest::newRow("new folder") << "new folder" << newFolder;
    }
    void closingWritesOnlyChanges() {
        QFETCH(QString, change);
        QFETCH(QStringList, saved);
        // A time far in the past makes any write visible, however coarse the file system's time
        // stamps are.
        const QDateTime old(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC);
        {
            // setFileTime() needs an open file. ReadWrite leaves the content alone, whereas
            // WriteOnly would empty it.
            QFile f(file());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        const QByteArray before = readBytes(file());
        // The answer is created before the action is triggered, because the description dialog
        // blocks in its own event loop until it is answered.
        const auto describe = [this](const QString& rowText) {
            select({rowText});
            std::unique_ptr<testkit::ModalAnswer> answer(new testkit::ModalAnswer([](QWidget* w) {
                if (auto* edit = w->findChild<QTextEdit*>())
                    edit->setPlainText("new text");
                static_cast<QDialog*>(w)->accept();
            }));
            m_panel->action(A::ChangeBookmark)->trigger();
            QVERIFY(answer->answered());
        };

        if (change == "look") {
            // Nothing of this changes the tree.
            row("Gospels")->setExpanded(false);
            // Opened again because the drag onto Deep further down needs that row on screen.
            row("Gospels")->setExpanded(true);
            QCursor::setPos(m_panel->viewport()->mapToGlobal(in(hint(), 0.5)));
            QMouseEvent move(QEvent::MouseMove, in(hint(), 0.5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(m_panel->viewport(), &move);
            QTRY_VERIFY(!hint()->text(0).isEmpty());
            CPointers::backend()->booknameLanguage(QStringLiteral("de"));
            // The rows take their texts in the new language when they are painted, so a repaint is
            // asked for and then awaited.
            m_panel->viewport()->update();
            QTRY_VERIFY(row("Johannes 3:16 (engKJV2006eb)"));
            CPointers::backend()->booknameLanguage(QStringLiteral("en"));
            m_panel->viewport()->update();
            QTRY_VERIFY(row("John 3:16 (engKJV2006eb)"));
            CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
            select({"Gospels"});
            dragSelection(in(row("Deep"), 0.6)); // refused
            select({"00025 (StrongsGreek)"});
            {
                PopupAnswer menu; // closed without a choice
                dragSelection(in(hint(), 0.5));
                QVERIFY(menu.seen());
            }
            select({"John 3:16 (engKJV2006eb)"});
            std::unique_ptr<testkit::ModalAnswer> cancel(new testkit::ModalAnswer(
                [](QWidget* w) { static_cast<QDialog*>(w)->reject(); }));
            m_panel->action(A::ChangeBookmark)->trigger();
            QVERIFY(cancel->answered());
            std::unique_ptr<testkit::ModalAnswer> no(testkit::answerNextMessageBox(QMessageBox::No));
            m_panel->action(A::DeleteEntries)->trigger();
            QVERIFY(no->answered());
        } else if (change == "drop") {
            dropNew(new LMMimeData("engKJV2006eb", "Acts 2:1", "dropped"), in(hint(), 0.5));
        } else if (change == "remove") {
            select({"Gospels"});
            // With false the entries go without a question, so no message box answer is set up
            // here.
            m_panel->deleteEntries(false);
        } else if (change == "move" || change == "copy") {
            select({"Gen 1:1 (unknown)", "00025 (StrongsGreek)"});
            PopupAnswer menu(change == "move" ? "Move" : "Copy");
            dragSelection(in(row("Empty"), 0.6));
            QVERIFY(menu.seen());
        } else if (change == "rename") {
            select({"Empty"});
            m_panel->action(A::ChangeFolder)->trigger();
            auto* editor = m_panel->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->setText("Renamed");
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(row("Renamed"));
        } else if (change == "describe") {
            describe("John 3:16 (engKJV2006eb)");
        } else if (change == "describe missing") {
            describe("Gen 1:1 (unknown)");
        } else if (change == "import") {
            // The name starts with bookmarks.xml so that cleanup() removes this file too.
            const QString importFile = QFileInfo(file()).absolutePath() + "/bookmarks.xml.import";
            QVERIFY(writeBytes(importFile, "<SwordBookmarks><Bookmark modulename=\"engKJV2006eb\" key=\"Acts 2:1\" "
                                           "description=\"imported\"/></SwordBookmarks>"));
            select({"Empty"});
            testkit::SaveAs as(importFile);
            m_panel->action(A::ImportBookmarks)->trigger();
            QVERIFY(as.answered());
        } else if (change == "new folder") {
            select({"Empty"});
            m_panel->action(A::NewFolder)->trigger();
            // The name editor is still open when the panel is deleted below; the folder has to be
            // saved all the same, under its default name.
            QVERIFY(m_panel->viewport()->findChild<QLineEdit*>());
        }
        // A failed check inside select() or the describe lambda leaves just that helper. Without
        // this test the comparison below would run on a change that was never made.
        if (QTest::currentTestFailed())
            return;

        // Closes at once after the change, before the 1.5 s of the timed save have passed, so the
        // write has to come from the closing.
        delete m_panel;
        m_panel = nullptr;
        if (saved.isEmpty()) {
            // Time and bytes are both compared: a save of the same content would leave the bytes
            // equal but change the time.
            QCOMPARE(QFileInfo(file()).lastModified(), old);
            QCOMPARE(readBytes(file()), before);
        } else {
            QVERIFY(QFileInfo(file()).lastModified() != old);
            QTreeWidgetItem root;
            LmBookmarkLoader loader;
            root.addChildren(loader.loadTree(file()));
            QCOMPARE(bookmarkfiles::rows(&root), saved);
        }
    }

    void contextMenu_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("clickOn"); // empty for the space below all rows
        QTest::addColumn<QStringList>("enabled");
        const QString folder = "New folder", rename = "Rename folder", change = "Change bookmark description...",
                      import = "Import to folder...", exportIt = "Export from folder...",
                      print = "Print bookmarks...", remove = "Remove selected items...";
        // The lists are in the order of the menu, as PopupAnswer collects them.
        QTest::newRow("nothing") << QStringList() << "" << QStringList{folder};
        // Nothing is selected here, so the menu has to go by the row under the pointer. Printing
        // is missing from the list because the folder holds no bookmark to print.
        QTest::newRow("empty folder") << QStringList() << "Empty"
                                      << QStringList{folder, rename, import, exportIt, remove};
        QTest::newRow("folder with a bookmark") << QStringList{"Gospels"} << "Gospels"
                                                << QStringList{folder, rename, import, exportIt, print, remove};
        QTest::newRow("installed bookmark") << QStringList{"00025 (StrongsGreek)"} << "00025 (StrongsGreek)"
                                            << QStringList{change, print, remove};
        QTest::newRow("missing work") << QStringList{"Gen 1:1 (unknown)"} << "Gen 1:1 (unknown)"
                                      << QStringList{change, remove};
        // The same two rows offer nothing on empty space but printing and removal when one of them
        // is clicked.
        QTest::newRow("several, on empty space")
            << QStringList{"00025 (StrongsGreek)", "John 3:16 (engKJV2006eb)"} << "" << QStringList();
        QTest::newRow("several printable") << QStringList{"00025 (StrongsGreek)", "John 3:16 (engKJV2006eb)"}
                                           << "John 3:16 (engKJV2006eb)" << QStringList{print, remove};
        // One bookmark of a work that is not installed is enough to turn off printing for the
        // whole selection.
        QTest::newRow("several, one not printable") << QStringList{"00025 (StrongsGreek)", "Gen 1:1 (unknown)"}
                                                    << "00025 (StrongsGreek)" << QStringList{remove};
    }
    void contextMenu() {
        QFETCH(QStringList, selected);
        QFETCH(QString, clickOn);
        QFETCH(QStringList, enabled);
        select(selected);
        // A point 30 pixels below the hint, the last row, hits no row at all.
        const QPoint at = clickOn.isEmpty() ? QPoint(40, m_panel->visualItemRect(hint()).bottom() + 30)
                                            : in(row(clickOn), 0.5);
        PopupAnswer menu;
        m_panel->contextMenu(at);
        QVERIFY(menu.seen());
        QCOMPARE(menu.enabled(), enabled);
    }

    // Plain activation opens the bookmark in the book-name language; a
    // modifier, a folder or a missing work opens nothing.
    void activation() {
        // QSignalSpy can record an argument only if its type is known to the meta-type system, so
        // this has to come before the spy is made.
        qRegisterMetaType<QList<CSwordModuleInfo*>>("QList<CSwordModuleInfo*>");
        QSignalSpy spy(m_panel, &CBookmarkIndex::createReadDisplayWindow);
        CPointers::backend()->booknameLanguage(QStringLiteral("de"));
        m_panel->setFocus();
        QTreeWidgetItem* mark = row("Matthew 6:9 (engKJV2006eb)");
        QVERIFY(mark);
        // With Ctrl held neither a click nor a double click may open anything, which is checked
        // before the plain activation raises the count to 1.
        QTest::mouseClick(m_panel->viewport(), Qt::LeftButton, Qt::ControlModifier, in(mark, 0.5));
        QTest::mouseDClick(m_panel->viewport(), Qt::LeftButton, Qt::ControlModifier, in(mark, 0.5));
        QCOMPARE(spy.count(), 0);
        m_panel->setCurrentItem(mark);
        QTest::keyClick(m_panel, Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QList<CSwordModuleInfo*>>(), QList<CSwordModuleInfo*>{work("engKJV2006eb")});
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("Matthäus 6:9"));

        m_panel->setCurrentItem(row("Gen 1:1 (unknown)"));
        QTest::keyClick(m_panel, Qt::Key_Return);
        QTreeWidgetItem* deep = row("Deep");
        m_panel->setCurrentItem(deep);
        // Checked first, since Return on a folder toggles it and a folder already closed would
        // open.
        QVERIFY(deep->isExpanded());
        QTest::keyClick(m_panel, Qt::Key_Return);
        QVERIFY(!deep->isExpanded());
        // Still the one signal from Matthew 6:9: neither the bookmark of the work that is not
        // installed nor the folder added another.
        QCOMPARE(spy.count(), 1);
    }

    // Resting on a bookmark shows its text in the information panel; a
    // bookmark of a missing work says so; the hint row shows its hint.
    void hoverInformation() {
        m_info->show();
        // Moves the pointer and also sends the move event, so that code asking QCursor and code
        // handling the event see the same spot.
        const auto hover = [this](QTreeWidgetItem* item) {
            const QPoint pos = in(item, 0.5);
            QCursor::setPos(m_panel->viewport()->mapToGlobal(pos));
            QMouseEvent move(QEvent::MouseMove, pos, m_panel->viewport()->mapToGlobal(pos), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(m_panel->viewport(), &move);
        };
        hover(row("John 3:16 (engKJV2006eb)"));
        // The information comes with a delay, hence the repeated check; the panel's text is the
        // failure message.
        QTRY_VERIFY2(infoText().join("").contains("For God so loved the world"), qPrintable(infoText().join("")));
        hover(row("Gen 1:1 (unknown)"));
        QTRY_VERIFY(infoText().join("").contains("The work to which the bookmark points to is not installed."));
        hover(hint());
        QTRY_COMPARE(hint()->text(0), QStringLiteral("Drag references from text views to this view"));
        hover(row("Empty"));
        // The hint shows its text just while the pointer rests on it. isNull() is stricter than
        // isEmpty(): the text has to be reset to a null string.
        QTRY_VERIFY(hint()->text(0).isNull());
        QVERIFY(row("John 3:16 (engKJV2006eb)")->toolTip(0).startsWith("<b>John 3:16 (engKJV2006eb)</b><hr>"));
    }

    // A folder prints its own printable bookmarks; nothing printable prints
    // nothing.
    void printing() {
        const QString pdf = testkit::buildDir() + "/bookmarks-print.pdf";
        // Removes what an earlier run may have left, so that the file's existence below proves
        // that this run printed.
        QFile::remove(pdf);
        Printing::CPrinter::setPdfOutputFile(pdf);
        select({"Sermon & Mount"});
        m_panel->printBookmarks();
        QVERIFY(QFile::exists(pdf));
        QProcess text;
        // The argument "-" sends the text to standard output. The pdftotext program has to be
        // installed; if it cannot be started, waitForFinished() returns false and the test fails.
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // Sermon & Mount holds Matthew 5:3 directly and Matthew 6:9 inside its subfolder Deep. The
        // text of the first has to be on the page, that of the second must not.
        QVERIFY2(printed.contains("Blessed are the poor in spirit"), qPrintable(printed));
        QVERIFY2(!printed.contains("Our Father"), qPrintable(printed));

        QFile::remove(pdf);
        select({"Deep"});
        // takeChildren() detaches the rows and hands over their ownership, so they are deleted
        // here.
        qDeleteAll(row("Deep")->takeChildren()); // an empty folder
        m_panel->printBookmarks();
        select({"Gen 1:1 (unknown)"});
        m_panel->printBookmarks();
        Printing::CPrinter::setPdfOutputFile(QString());
        QVERIFY(!QFile::exists(pdf));
    }

    void deleteAsksFirst() {
        // Gospels brings its five descendants along, so with Gen 1:1 seven of the nine rows go
        // after Yes, and Empty and 00025 remain.
        select({"Gospels", "Gen 1:1 (unknown)"});
        {
            std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::No));
            m_panel->action(A::DeleteEntries)->trigger();
            QVERIFY(box->answered());
            QCOMPARE(box->seenText(), QStringLiteral("Do you really want to delete the selected items and child-items?"));
        }
        QCOMPARE(tree(), bookmarkfiles::nestedRows());
        {
            std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::Yes));
            m_panel->action(A::DeleteEntries)->trigger();
            QVERIFY(box->answered());
        }
        QCOMPARE(tree(), (QStringList{"F Empty", "B StrongsGreek|00025|agapao"}));
    }

    // Rows follow reloads of the library and the book-name language; nothing
    // of it counts as a change of the file.
    void rowsFollowTheLibraryAndTheLanguage() {
        QTRY_VERIFY(!m_panel->hasUnsavedChanges());
        const QDateTime untouched = QFileInfo(file()).lastModified();
        QVERIFY(row("John 3:16 (engKJV2006eb)"));
        // Without the system library the works of these bookmarks are gone. The rows turn to
        // "(unknown)" and lose their tooltips, but the bookmarks keep the names of their works and
        // find them again after the second reload.
        testkit::useLibraries({testkit::fixtureLibrary()});
        CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
        QVERIFY(row("John 3:16 (unknown)"));
        QVERIFY(row("00025 (unknown)"));
        QVERIFY(row("John 3:16 (unknown)")->toolTip(0).isEmpty());
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
        CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
        QVERIFY(row("John 3:16 (engKJV2006eb)"));

        CPointers::backend()->booknameLanguage(QStringLiteral("de"));
        m_panel->viewport()->update();
        QTRY_VERIFY(row("Johannes 3:16 (engKJV2006eb)"));
        QVERIFY(row("Matthäus 5:3 (engWEB2015eb)"));
        // The rows now read German, but the stored keys are still the English ones, so the tree
        // equals that of the file.
        QCOMPARE(tree(), bookmarkfiles::nestedRows());
        // Closing the panel writes what is still unsaved.
        QVERIFY(!m_panel->hasUnsavedChanges());
        delete m_panel;
        m_panel = nullptr;
        QCOMPARE(QFileInfo(file()).lastModified(), untouched);
    }

    void newFolderGoesBeforeTheHint() {
        m_panel->clearSelection();
        m_panel->action(A::NewFolder)->trigger();
        // The last row is the hint, so the one before it is the newest at the top level.
        QTreeWidgetItem* made = m_panel->topLevelItem(m_panel->topLevelItemCount() - 2);
        QCOMPARE(made->text(0), QStringLiteral("New folder"));
        QVERIFY(m_panel->viewport()->findChild<QLineEdit*>());
        // With a folder selected the new one goes inside it, and with nothing selected, as above,
        // to the end of the top level.
        select({"Empty"});
        m_panel->action(A::NewFolder)->trigger();
        QCOMPARE(row("Empty")->childCount(), 1);
        QCOMPARE(row("Empty")->child(0)->text(0), QStringLiteral("New folder"));
    }
};

// Makes the application object and runs the private slots in the order they are declared, on which
// the export test's place as the first one with file dialogs depends. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBookmarkIndex)
#include "tst_cbookmarkindex.moc"
