// lumora-test: xvfb
// The bookshelf dock and the open-work menu inside the real main window, on
// the Debian works.
#include "backend/bookshelfmodel/lmbookshelftreemodel.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/lmaboutmoduledialog.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "frontend/lmopenworkaction.h"
#include "lumora.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"
#include "util/gui/dialogutil.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextEdit>
#include <QWebFrame>
#include <QWebPage>
#include <QtTest>

typedef LmBookshelfTreeModel M;

// The slots share one main window and run in the order they are declared.
// openWorkMenuFollowsTheDock changes the dock's grouping and puts it back, because
// choosingInTheOpenWorkMenuOpensAReadWindow needs the category and language submenus.
class TestBookshelfInMainWindow : public QObject {
    Q_OBJECT

    Lumora* m_main = nullptr;
    // Borrowed: the dock is a descendant of m_main and is destroyed with it.
    LmBookshelfDockWidget* m_dock = nullptr;

    LmBookshelfView* view() { return m_dock->bookshelfWidget()->treeView(); }

    // The search starts at the first top-level row and goes down through the groups, so it needs
    // no wrapping and finds rows in collapsed groups too. The text must match in full and the
    // first hit wins. A returned index is not persistent, so look the row up again after the model
    // changes.
    QModelIndex findRow(const QString& text) {
        const QAbstractItemModel* model = view()->model();
        const QModelIndexList hits = model->match(model->index(0, 0), Qt::DisplayRole, text, 1,
                                                  Qt::MatchExactly | Qt::MatchRecursive);
        return hits.isEmpty() ? QModelIndex() : hits.first();
    }

    // Looks just one level deep, at the entries of the menus in the menu bar, and returns null if
    // the action is not there.
    LmOpenWorkAction* openWorkAction() {
        for (QAction* menu : m_main->menuBar()->actions())
            if (menu->menu())
                for (QAction* a : menu->menu()->actions())
                    if (auto* open = qobject_cast<LmOpenWorkAction*>(a))
                        return open;
        return nullptr;
    }

    /// The newest text window, once it shows text.
    CDisplayWindow* newWindow(int before) {
        // Waits until the area holds more than `before` windows, so the caller must count them
        // before it opens one. It does not wait for the page to load, so callers poll pageText for
        // that.
        CMDIArea* mdi = m_main->findChild<CMDIArea*>();
        if (!mdi || !QTest::qWaitFor([&] { return mdi->subWindowList().size() > before; }))
            return nullptr;
        // QMdiArea lists its windows in creation order by default, so the last one is the newest.
        return qobject_cast<CDisplayWindow*>(mdi->subWindowList().last()->widget());
    }

    int windowCount() { return m_main->findChild<CMDIArea*>()->subWindowList().size(); }

    // A null window or a display that is not a web page gives an empty string, so the result can
    // be polled while a window is still loading.
    static QString pageText(CDisplayWindow* window) {
        auto* page = window ? dynamic_cast<QWebPage*>(window->displayWidget()) : nullptr;
        return page ? page->mainFrame()->toPlainText() : QString();
    }

    // Marks a submenu with a trailing ">", as in "Bibles>", while a work stays plain, as in
    // "engKJV2006eb". Filtering for ">" then tells whether a menu has groups.
    static QStringList entries(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->menu() ? a->menu()->title() + ">" : a->text());
        return out;
    }

private slots:
    void initTestCase() {
        qRegisterMetaType<M::Grouping>("LmBookshelfTreeModel::Grouping");
        // QSettings can store a custom type only through its stream operators, so they are
        // registered before the main window is built.
        qRegisterMetaTypeStreamOperators<M::Grouping>("LmBookshelfTreeModel::Grouping");
        testkit::useLibraries({testkit::systemLibrary()});
        QVERIFY(testkit::initDirectories());
        util::installMessageBoxHook();
        m_main = new Lumora();
        m_main->resize(1200, 760);
        m_main->show();
        // Later tests send mouse clicks to positions in the tree, which needs a window that is
        // really laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        m_dock = m_main->findChild<LmBookshelfDockWidget*>("BookshelfDock");
        QVERIFY(m_dock);
        QCOMPARE(LmBookshelfDockWidget::getInstance(), m_dock);
        m_dock->show();
        // A dock that shares a tab bar with others must be in front for its rows to be clickable.
        m_dock->raise();
        view()->expandAll();
    }

    void cleanupTestCase() { delete m_main; }

    void dockShowsTheWorksGrouped() {
        QVERIFY(m_dock->isVisible());
        const QModelIndex kjv = findRow("engKJV2006eb");
        QVERIFY(kjv.isValid());
        // Two steps up from the work show both levels: the language group directly above it, then
        // the category.
        QCOMPARE(kjv.parent().data().toString(), QStringLiteral("English"));
        QCOMPARE(kjv.parent().parent().data().toString(), QStringLiteral("Bibles"));
        QVERIFY(findRow("StrongsGreek").isValid());
    }

    void openWorkMenuFollowsTheDock() {
        LmOpenWorkAction* open = openWorkAction();
        QVERIFY(open);
        QVERIFY(open->isEnabled());
        QMenu* menu = open->menu();
        menu->popup(QPoint(20, 20));
        QTRY_VERIFY(menu->isVisible());
        // The entries are read while the menu is open, because it is empty once closed.
        QCOMPARE(entries(menu), QStringList({"Bibles>", "Commentaries>", "Lexicons and Dictionaries>"}));
        menu->close();

        for (QAction* a : m_dock->bookshelfWidget()->findChildren<QAction*>())
            if (a->text() == "No grouping")
                a->trigger();
        menu->popup(QPoint(20, 20));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(entries(menu).contains("engKJV2006eb"));
        // No entry ends in ">", so the works stand directly in the menu without submenus.
        QVERIFY(entries(menu).filter(">").isEmpty());
        menu->close();
        // Back to the default grouping, which the later tests rely on.
        for (QAction* a : m_dock->bookshelfWidget()->findChildren<QAction*>())
            if (a->text() == "Category/Language")
                a->trigger();
        QCOMPARE(m_dock->groupingOrder(), M::defaultGrouping());
    }

    void activatingABibleOpensAReadWindow() {
        CSwordModuleInfo* kjv = CPointers::backend()->findModuleByName("engKJV2006eb");
        view()->expandAll();
        view()->setFocus();
        view()->setCurrentIndex(findRow("engKJV2006eb"));
        // Counted before the key press, or newWindow could count the new window as an old one.
        const int before = windowCount();
        QTest::keyClick(view(), Qt::Key_Return);
        CDisplayWindow* window = newWindow(before);
        QVERIFY(window);
        QCOMPARE(window->modules(), QList<CSwordModuleInfo*>({kjv}));
        // The page loads after the window opens, so this polls for up to ten seconds instead of
        // the usual five.
        QTRY_VERIFY_WITH_TIMEOUT(pageText(window).contains("In the beginning God created"), 10000);

        // A double click does the same.
        const QModelIndex mhcc = findRow("MHCC");
        view()->scrollTo(mhcc);
        // QAbstractItemView accepts a double click only on the row that was pressed last, so a
        // single click on the same row comes first.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, view()->visualRect(mhcc).center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, view()->visualRect(mhcc).center());
        // The first window is still open. With no window at the start, `before` is 0, the Bible
        // makes it 1, and this waits for a second one.
        window = newWindow(before + 1);
        QVERIFY(window);
        QCOMPARE(window->getModuleList(), QStringList({"MHCC"}));
        m_main->findChild<CMDIArea*>()->closeAllSubWindows();
        // Closing empties the whole area, so this holds when no window was open at the start of
        // the test.
        QTRY_COMPARE(windowCount(), before);
    }

    void choosingInTheOpenWorkMenuOpensAReadWindow() {
        QMenu* menu = openWorkAction()->menu();
        menu->popup(QPoint(20, 20));
        QTRY_VERIFY(menu->isVisible());
        QMenu* bibles = nullptr;
        for (QAction* a : menu->actions())
            if (a->menu() && a->menu()->title() == "Bibles")
                bibles = a->menu();
        QVERIFY(bibles);
        // Opening the top menu is enough to read the levels below it. English comes first among
        // the languages.
        QMenu* english = bibles->actions().first()->menu();
        QVERIFY(english);
        const int before = windowCount();
        // Chosen while open, as a click delivers it.
        for (QAction* a : english->actions())
            if (a->text() == "engWEB2015eb")
                a->trigger();
        menu->close();
        CDisplayWindow* window = newWindow(before);
        QVERIFY(window);
        QCOMPARE(window->getModuleList(), QStringList({"engWEB2015eb"}));
        QTRY_VERIFY_WITH_TIMEOUT(pageText(window).contains("In the beginning"), 10000);
        m_main->findChild<CMDIArea*>()->closeAllSubWindows();
        QTRY_COMPARE(windowCount(), before);
    }

    void aboutFromTheDockMenu() {
        view()->expandAll();
        const QModelIndex web = findRow("engWEB2015eb");
        view()->scrollTo(web);
        QTest::mouseClick(view()->viewport(), Qt::RightButton, Qt::NoModifier, view()->visualRect(web).center());
        QMenu* menu = m_dock->itemContextMenu();
        QTRY_VERIFY(menu->isVisible());
        // About is the last entry of the work's context menu.
        menu->actions().last()->trigger();
        menu->close();
        // The guarded pointer turns null when the dialog is destroyed, which the wait after the
        // reload depends on.
        QPointer<LMAboutModuleDialog> about = m_main->findChild<LMAboutModuleDialog*>();
        QVERIFY(about);
        QTRY_VERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("Information About engWEB2015eb"));
        QVERIFY(about->findChild<QTextEdit*>()->toPlainText().contains("World English Bible"));

        // A reload takes the work away: the dialog closes and goes.
        CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
        QTRY_VERIFY(!about);
        view()->expandAll();
        // The reload makes new rows, so the work is looked up again rather than through the old
        // index.
        QVERIFY(findRow("engWEB2015eb").isValid());
    }
};

QTEST_MAIN(TestBookshelfInMainWindow)
#include "tst_bookshelfinmainwindow.moc"
