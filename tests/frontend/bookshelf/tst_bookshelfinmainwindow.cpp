// lumora-test: xvfb
// The bookshelf dock and the open-work menu inside the real main window, on
// the Debian works.
#include "backend/bookshelfmodel/lmbookshelftreemodel.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/lmaboutmoduledialog.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "frontend/lmopenworkaction.h"
#include "lumora.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"
#include "util/gui/dialogutil.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextEdit>
#include <QtTest>

typedef LmBookshelfTreeModel M;

class TestBookshelfInMainWindow : public QObject {
    Q_OBJECT

    Lumora* m_main = nullptr;
    LmBookshelfDockWidget* m_dock = nullptr;

    LmBookshelfView* view() { return m_dock->bookshelfWidget()->treeView(); }

    QModelIndex findRow(const QString& text) {
        const QAbstractItemModel* model = view()->model();
        const QModelIndexList hits = model->match(model->index(0, 0), Qt::DisplayRole, text, 1,
                                                  Qt::MatchExactly | Qt::MatchRecursive);
        return hits.isEmpty() ? QModelIndex() : hits.first();
    }

    LmOpenWorkAction* openWorkAction() {
        for (QAction* menu : m_main->menuBar()->actions())
            if (menu->menu())
                for (QAction* a : menu->menu()->actions())
                    if (auto* open = qobject_cast<LmOpenWorkAction*>(a))
                        return open;
        return nullptr;
    }

    static QStringList entries(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->menu() ? a->menu()->title() + ">" : a->text());
        return out;
    }

private slots:
    void initTestCase() {
        qRegisterMetaType<M::Grouping>("LmBookshelfTreeModel::Grouping");
        qRegisterMetaTypeStreamOperators<M::Grouping>("LmBookshelfTreeModel::Grouping");
        testkit::useLibraries({testkit::systemLibrary()});
        QVERIFY(testkit::initDirectories());
        util::installMessageBoxHook();
        m_main = new Lumora();
        m_main->resize(1200, 760);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        m_dock = m_main->findChild<LmBookshelfDockWidget*>("BookshelfDock");
        QVERIFY(m_dock);
        QCOMPARE(LmBookshelfDockWidget::getInstance(), m_dock);
        m_dock->show();
        m_dock->raise();
        view()->expandAll();
    }

    void cleanupTestCase() { delete m_main; }

    void dockShowsTheWorksGrouped() {
        QVERIFY(m_dock->isVisible());
        const QModelIndex kjv = findRow("engKJV2006eb");
        QVERIFY(kjv.isValid());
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
        QCOMPARE(entries(menu), QStringList({"Bibles>", "Commentaries>", "Lexicons and Dictionaries>"}));
        menu->close();

        for (QAction* a : m_dock->bookshelfWidget()->findChildren<QAction*>())
            if (a->text() == "No grouping")
                a->trigger();
        menu->popup(QPoint(20, 20));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(entries(menu).contains("engKJV2006eb"));
        QVERIFY(entries(menu).filter(">").isEmpty());
        menu->close();
        for (QAction* a : m_dock->bookshelfWidget()->findChildren<QAction*>())
            if (a->text() == "Category/Language")
                a->trigger();
        QCOMPARE(m_dock->groupingOrder(), M::defaultGrouping());
    }

    void aboutFromTheDockMenu() {
        view()->expandAll();
        const QModelIndex web = findRow("engWEB2015eb");
        view()->scrollTo(web);
        QTest::mouseClick(view()->viewport(), Qt::RightButton, Qt::NoModifier, view()->visualRect(web).center());
        QMenu* menu = m_dock->itemContextMenu();
        QTRY_VERIFY(menu->isVisible());
        menu->actions().last()->trigger();
        menu->close();
        QPointer<LMAboutModuleDialog> about = m_main->findChild<LMAboutModuleDialog*>();
        QVERIFY(about);
        QTRY_VERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("Information About engWEB2015eb"));
        QVERIFY(about->findChild<QTextEdit*>()->toPlainText().contains("World English Bible"));

        // A reload takes the work away: the dialog closes and goes.
        CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
        QTRY_VERIFY(!about);
        view()->expandAll();
        QVERIFY(findRow("engWEB2015eb").isValid());
    }
};

QTEST_MAIN(TestBookshelfInMainWindow)
#include "tst_bookshelfinmainwindow.moc"
