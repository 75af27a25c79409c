/*
 * Drives the open-work action, its menu and the general menu view with real mouse clicks on a
 * small test library, next to a dock that decides the grouping. The first test creates the action
 * on an empty library and then loads the works, so the later ones depend on it. The menu builds
 * its entries when it opens and empties after it closes, so entries are read while it is open.
 * Tests that change the grouping, the hidden works or the library list restore them at the end.
 */
#include "bookshelflibrary.h"

#include "backend/bookshelfmodel/lmbookshelffiltermodel.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfwidget.h"
#include "frontend/lmmenuview.h"
#include "frontend/lmopenworkaction.h"
#include "frontend/lmopenworkactionmenu.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

typedef LmBookshelfTreeModel M;

class TestLmOpenWorkAction : public QObject {
    Q_OBJECT

    QTemporaryDir m_lib;
    // Stays empty and serves as a library without works.
    QTemporaryDir m_empty;
    std::unique_ptr<QMainWindow> m_window;
    LmBookshelfDockWidget* m_dock = nullptr;
    std::unique_ptr<LmOpenWorkAction> m_action;

    CSwordModuleInfo* work(const char* name) { return CPointers::backend()->findModuleByName(name); }
    LmOpenWorkActionMenu* menu() { return m_action->openWorkMenu(); }

    // A submenu is found by its title and a plain entry by its text, without the ">" that
    // entries() adds. Returns null if nothing matches.
    static QAction* entry(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if ((a->menu() ? a->menu()->title() : a->text()) == text)
                return a;
        return nullptr;
    }

    static QStringList entries(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->menu() ? a->menu()->title() + ">" : a->text());
        return out;
    }

    /// Clicks the entry as a reader does; a submenu entry opens its submenu.
    static QMenu* click(QMenu* menu, const QString& text) {
        QAction* a = entry(menu, text);
        if (!a) {
            qWarning("no entry %s in %s", qPrintable(text), qPrintable(entries(menu).join(", ")));
            return nullptr;
        }
        // A real click rather than trigger(), so that the menu also closes by itself as it does
        // for a reader.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
        if (QMenu* sub = a->menu()) {
            if (!QTest::qWaitFor([sub] { return sub->isVisible(); }))
                return nullptr;
            // The result tells what happened: the opened submenu for a group, the same menu for a
            // plain entry, and null if the entry is missing or its submenu did not open.
            return sub;
        }
        return menu;
    }

    void openMenu() {
        // Opening is what builds the entries, so this comes before anything is read from the menu.
        menu()->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitFor([this] { return menu()->isVisible(); }));
    }

    void chooseGrouping(const QString& text) {
        for (QAction* a : m_dock->bookshelfWidget()->findChildren<QAction*>())
            if (a->text() == text && a->actionGroup())
                return a->trigger();
        // Reached only if no grouping choice has this text, since the loop returns right after
        // triggering one.
        QFAIL("no grouping action");
    }

private slots:
    void initTestCase() {
        QVERIFY(bookshelflibrary::load(m_lib));
        m_window.reset(new QMainWindow);
        // The dock is built before the action, which takes its grouping from it. The action itself
        // is made in the first test, while the library is empty.
        m_dock = new LmBookshelfDockWidget(m_window.get());
        m_window->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
        m_window->show();
    }

    void cleanupTestCase() {
        // Taken down in reverse order: the action, then the window with the dock, and last the
        // backend whose works both show.
        m_action.reset();
        m_window.reset();
        delete CPointers::backend();
    }

    void enabledWhileWorksAreShown() {
        // Built on an empty library: disabled until a reload adds works.
        testkit::useLibraries({m_empty.path()});
        CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
        QVERIFY(CPointers::backend()->moduleList().isEmpty());
        m_action.reset(new LmOpenWorkAction);
        QCOMPARE(m_action->text(), QStringLiteral("&Open work"));
        QCOMPARE(m_action->menu(), static_cast<QMenu*>(menu()));
        QVERIFY(!m_action->isEnabled());

        // The personal commentary lies in a directory of its own, which lets followsReloads drop
        // that one alone.
        testkit::useLibraries({m_lib.path(), m_lib.path() + "/personal"});
        CPointers::backend()->reloadModules(CSwordBackend::AddedModules);
        QVERIFY(work("LmTestBible"));
        QVERIFY(m_action->isEnabled());

        // All works hidden: nothing to open.
        for (CSwordModuleInfo* w : CPointers::backend()->moduleList())
            w->setHidden(true);
        // The action reacts to the hidden flags at once, without a reload. No entry would be left
        // to show.
        QVERIFY(!m_action->isEnabled());
        for (CSwordModuleInfo* w : CPointers::backend()->moduleList())
            w->setHidden(false);
        QVERIFY(m_action->isEnabled());
    }

    void choosingAWorkInASubmenu() {
        QCOMPARE(menu()->treeModel()->groupingOrder(), M::defaultGrouping());
        // QAction has a triggered signal of its own, so the overload with the work is named here.
        QSignalSpy chosen(m_action.get(), qOverload<CSwordModuleInfo*>(&LmOpenWorkAction::triggered));
        openMenu();
        const QStringList top = entries(menu());
        QVERIFY2(top.contains("Bibles>") && top.contains("Commentaries>"), qPrintable(top.join(", ")));

        // Group entries open submenus and never emit.
        QMenu* bibles = click(menu(), "Bibles");
        QVERIFY(bibles);
        QCOMPARE(entries(bibles), QStringList({"English>", "German>"}));
        QMenu* german = click(bibles, "German");
        QVERIFY(german);
        QCOMPARE(entries(german), QStringList({"LmTestBibleDe"}));
        // Two groups have been clicked by now, and neither sent the signal.
        QCOMPARE(chosen.count(), 0);
        // The guarded pointer shows when the entry object is destroyed.
        QPointer<QAction> picked = entry(german, "LmTestBibleDe");

        click(german, "LmTestBibleDe");
        QTRY_COMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().value<CSwordModuleInfo*>(), work("LmTestBibleDe"));
        QVERIFY(!menu()->isVisible());
        // Closed: the entries are gone, their objects live until the next build.
        QTRY_VERIFY(menu()->actions().isEmpty());
        // The entry outlives the closing, so the click can still be delivered after the menu has
        // emptied.
        QVERIFY(picked);
        openMenu();
        // The next opening builds new entries and destroys the old ones.
        QVERIFY(!picked);
        menu()->close();
    }

    void followsTheDockGrouping() {
        QSignalSpy chosen(m_action.get(), qOverload<CSwordModuleInfo*>(&LmOpenWorkAction::triggered));
        chooseGrouping("No grouping");
        openMenu();
        const QStringList flat = entries(menu());
        QVERIFY(flat.contains("LmTestComm"));
        QVERIFY(flat.filter(">").isEmpty());
        // A top-level entry is delivered too, although the menu empties as it closes.
        click(menu(), "LmTestComm");
        QTRY_COMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().value<CSwordModuleInfo*>(), work("LmTestComm"));

        chooseGrouping("Language");
        openMenu();
        QCOMPARE(entries(menu()), QStringList({"English>", "German>"}));
        menu()->close();
        // Back to the default, since followsReloads looks for the Commentaries submenu.
        chooseGrouping("Category/Language");
    }

    void followsReloads() {
        // Opened and closed once, so that the menu has already been built from the old works when
        // the reload comes.
        openMenu();
        menu()->close();
        // A reload while closed: the next opening shows the new works.
        testkit::useLibraries({m_lib.path()});
        CPointers::backend()->reloadModules(CSwordBackend::RemovedModules);
        QVERIFY(!work("LmPersonal"));
        openMenu();
        QMenu* comms = click(menu(), "Commentaries");
        QVERIFY(comms);
        QMenu* english = click(comms, "English");
        QVERIFY(english);
        QVERIFY(!entry(english, "LmPersonal"));
        // The other commentary keeps the submenu alive, so the check above does not pass merely
        // because the group is gone.
        QVERIFY(entry(english, "LmTestComm"));
        menu()->close();
        // Brings the personal commentary back for later tests.
        testkit::useLibraries({m_lib.path(), m_lib.path() + "/personal"});
        CPointers::backend()->reloadModules(CSwordBackend::AddedModules);
        QVERIFY(work("LmPersonal"));
    }

    // Uses a standard item model without any works, which shows that the menu view depends on the
    // model interface alone.
    void menuViewOfAnyModel() {
        QStandardItemModel model;
        auto* group = new QStandardItem("Group");
        auto* leaf = new QStandardItem("A&B");
        leaf->setToolTip("tip");
        leaf->setCheckable(true);
        leaf->setCheckState(Qt::Checked);
        group->appendRow(leaf);
        group->appendRow(new QStandardItem("Plain"));
        model.appendRow(group);
        model.appendRow(new QStandardItem("Top"));

        LmMenuView view;
        view.setModel(&model);
        QSignalSpy chosen(&view, qOverload<QModelIndex>(&LmMenuView::triggered));
        view.popup(QPoint(10, 10));
        QTRY_VERIFY(view.isVisible());
        QCOMPARE(entries(&view), QStringList({"Group>", "Top"}));
        QMenu* sub = click(&view, "Group");
        QVERIFY(sub);
        QAction* a = sub->actions().first();
        // A single ampersand would mark a shortcut key and vanish from the menu, so the view
        // doubles it.
        QCOMPARE(a->text(), QStringLiteral("A&&B"));
        QCOMPARE(a->toolTip(), QStringLiteral("tip"));
        QVERIFY(a->isCheckable() && a->isChecked());
        QVERIFY(!sub->actions().at(1)->isCheckable());
        click(sub, "Plain");
        QTRY_COMPARE(chosen.count(), 1);
        // "Plain" is row 1 below "Group", which is row 0 of the top level.
        QCOMPARE(chosen.first().first().value<QModelIndex>(), model.index(1, 0, model.index(0, 0)));

        // An index of another model leaves the parent index as it was; one of
        // its own model makes that row the top level.
        QStandardItemModel other;
        other.appendRow(new QStandardItem("x"));
        view.setParentIndex(model.index(0, 0));
        view.setParentIndex(other.index(0, 0));
        QCOMPARE(view.parentIndex(), model.index(0, 0));
        view.popup(QPoint(10, 10));
        QTRY_VERIFY(view.isVisible());
        // With "Group" as the parent index, its two children become the top level of the menu.
        QCOMPARE(entries(&view), QStringList({"A&&B", "Plain"}));
        view.close();
        view.setModel(&other);
        // A new model clears the parent index, which belonged to the old one.
        QVERIFY(!view.parentIndex().isValid());
    }
};

QTEST_MAIN(TestLmOpenWorkAction)
#include "tst_lmopenworkaction.moc"
