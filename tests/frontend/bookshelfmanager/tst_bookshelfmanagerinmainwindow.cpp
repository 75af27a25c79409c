// lumora-test: timeout=600
// The bookshelf manager opened from the real main window on the Debian works:
// one dialog, and the open windows and the dock keep working while it
// installs and removes works.
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/installpage/lmsourcearea.h"
#include "frontend/bookshelfmanager/installpage/lmsourcewidget.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lmmodulemanagerdialog.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "lumora.h"
#include "testkit/gui/modal.h"
#include "testkit/install.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"
#include "util/gui/dialogutil.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QWebFrame>
#include <QWebPage>
#include <QtTest>

#include <memory>

// Walks one real main window through a working session: open the manager, install a commentary
// from a local source, read it in a window, remove it again, and check at each stage that the
// Bible window and the dock have kept up. QtTest runs the slots in the order they are declared,
// and they share m_main. theActionShowsOneManager leaves its dialog open, and the long test takes
// that dialog from managers(), so the order matters. The pointer helpers look their widgets up
// afresh on every call, which lets the QTRY macros poll them.
class TestBookshelfManagerInMainWindow : public QObject {
    Q_OBJECT

    Lumora* m_main = nullptr;
    // Listed first among the libraries; the installed work's .conf file is expected under it and
    // must be gone again after the removal.
    QString m_dest;

    // Gives an empty string for a null window or a display that is not a web page, so a polling
    // check simply fails and tries again.
    static QString pageText(CDisplayWindow* window) {
        auto* page = window ? dynamic_cast<QWebPage*>(window->displayWidget()) : nullptr;
        return page ? page->mainFrame()->toPlainText() : QString();
    }

    // Counts what the user can see: a dialog that was closed but not yet deleted is skipped, while
    // a minimized one still counts, because Qt regards iconified windows as visible.
    QList<LmModuleManagerDialog*> managers() {
        QList<LmModuleManagerDialog*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<LmModuleManagerDialog*>(w))
                if (m->isVisible())
                    out << m;
        return out;
    }

    // A failed QVERIFY returns from this helper alone, so the calling test carries on; callers
    // still have to check the dialog they get.
    void openManager() {
        QAction* const action = m_main->findChild<QAction*>(QStringLiteral("bookshelfManager"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QTRY_COMPARE(managers().size(), 1);
    }

    // Reads the texts from the dock's model each time, so polling sees the works change after an
    // install or a removal.
    QStringList dockWorks() {
        auto* const dock = m_main->findChild<LmBookshelfDockWidget*>(QStringLiteral("BookshelfDock"));
        return testkit::leafTexts(dock->bookshelfWidget()->treeView()->model());
    }


    // Needs an open manager. Returns null while the current tab has no area or the row is not
    // there yet, which is what the QTRY_VERIFY calls wait on.
    QTreeWidgetItem* sourceRow(const QString& name) {
        LmSourceArea* const area = managers().value(0)->findChild<LmSourceWidget*>()->area();
        return area ? area->treeWidget()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0) : nullptr;
    }

private slots:
    void initTestCase() {
        m_dest = QDir::homePath() + QStringLiteral("/lib");
        QVERIFY(QDir().mkpath(m_dest + QStringLiteral("/mods.d")));
        testkit::useLibraries({m_dest, testkit::systemLibrary()});
        QVERIFY(testkit::initDirectories());
        util::installMessageBoxHook();
        sword::InstallSource local = testkit::localSource(QStringLiteral("Fixtures"), testkit::fixtureLibrary());
        // Registered before the main window exists; the install test later looks for a tab with
        // this caption.
        QVERIFY(instbackend::addSource(local));
        m_main = new Lumora();
        m_main->resize(1200, 760);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
    }

    void cleanupTestCase() {
        // managers() returns a list of its own, so closing dialogs inside the loop does not
        // disturb the iteration.
        for (LmModuleManagerDialog* m : managers())
            m->close();
        delete m_main;
    }

    void theActionShowsOneManager() {
        openManager();
        LmModuleManagerDialog* const first = managers().first();
        // The minimized dialog still counts in managers(), so a second dialog would make the count
        // 2 and fail openManager(). The checks below then require the same dialog, restored.
        first->showMinimized();
        openManager();
        QCOMPARE(managers().first(), first);
        QVERIFY(!first->isMinimized());
        QCOMPARE(first->windowTitle(), QStringLiteral("Bookshelf Manager"));
    }

    void windowsAndTheDockFollowAnInstallAndARemoval() {
        CSwordModuleInfo* const kjv = CPointers::backend()->findModuleByName(QStringLiteral("engKJV2006eb"));
        QVERIFY(kjv);
        CDisplayWindow* const bible = m_main->createReadDisplayWindow(kjv, QStringLiteral("John 3:16"));
        QVERIFY(bible);
        // Turns null when the window is destroyed. It is tested before the raw pointer is used
        // again after the library changes.
        QPointer<CDisplayWindow> bibleGuard(bible);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(bible).contains(QStringLiteral("God so loved the world")), 10000);

        LmModuleManagerDialog* const manager = managers().first();
        manager->resize(900, 560);
        LmSourceWidget* const tabs = manager->findChild<LmSourceWidget*>();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String("Fixtures"))
                tabs->setCurrentIndex(i);
        QTRY_VERIFY(sourceRow(QStringLiteral("LmTestComm")));
        tabs->area()->treeWidget()->expandAll();
        QVERIFY(manager->grab().toImage().save(testkit::buildDir() + QStringLiteral("/bookshelfmanager-main-install.png")));

        // Install the commentary.
        sourceRow(QStringLiteral("LmTestComm"))->setCheckState(0, Qt::Checked);
        // Armed before the click because the confirmation is answered while mouseClick() is still
        // running; the plain QVERIFY after it relies on that.
        testkit::ModalAnswer confirm([](QWidget* w) {
            if (auto* box = w->findChild<QDialogButtonBox*>())
                box->button(QDialogButtonBox::Ok)->click();
            else
                w->close();
        });
        QTest::mouseClick(manager->findChild<QPushButton*>(QStringLiteral("installButton")), Qt::LeftButton);
        QVERIFY(confirm.answered());
        // The install may go on after the click returns, so this polls for up to 60 seconds while
        // events are processed.
        QTRY_VERIFY_WITH_TIMEOUT(CPointers::backend()->findModuleByName(QStringLiteral("LmTestComm")), 60000);
        QVERIFY(QFileInfo::exists(m_dest + QStringLiteral("/mods.d/lmtestcomm.conf")));
        QTRY_VERIFY(dockWorks().contains(QStringLiteral("LmTestComm")));
        QVERIFY(bibleGuard);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(bible).contains(QStringLiteral("God so loved the world")), 10000);
        QCOMPARE(bible->getModuleList(), QStringList() << QStringLiteral("engKJV2006eb"));

        // Opens a window on the new work so that the removal below happens while the work is in
        // use.
        CDisplayWindow* const comm =
            m_main->createReadDisplayWindow(CPointers::backend()->findModuleByName(QStringLiteral("LmTestComm")),
                                            QStringLiteral("John 1:1"));
        QVERIFY(comm);
        QPointer<CDisplayWindow> commGuard(comm);
        QTRY_VERIFY_WITH_TIMEOUT(!pageText(comm).trimmed().isEmpty(), 10000);

        // Remove it again while its window is open.
        manager->findChild<QListWidget*>(QStringLiteral("configPageList"))->setCurrentRow(1);
        auto* const removeView =
            manager->findChild<LmBookshelfWidget*>(QStringLiteral("removeWorksWidget"))->treeView();
        const QAbstractItemModel* const model = removeView->model();
        // Starts at the first top-level row and descends, so the work is found below whatever
        // groups the tree has; one hit is enough.
        const QModelIndex row = model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("LmTestComm"), 1,
                                             Qt::MatchExactly | Qt::MatchRecursive)
                                    .value(0);
        QVERIFY(row.isValid());
        // Ticks the work through the model, without needing the row on screen. The view's
        // expansion afterwards serves the picture.
        QVERIFY(const_cast<QAbstractItemModel*>(model)->setData(row, Qt::Checked, Qt::CheckStateRole));
        removeView->expandAll();
        QTRY_VERIFY(removeView->visualRect(row).isValid());
        QVERIFY(manager->grab().toImage().save(testkit::buildDir() + QStringLiteral("/bookshelfmanager-main-remove.png")));
        std::unique_ptr<testkit::ModalAnswer> yes(testkit::answerNextMessageBox(QMessageBox::Yes));
        QTest::mouseClick(manager->findChild<QPushButton*>(QStringLiteral("removeWorksButton")), Qt::LeftButton);
        QVERIFY(yes->answered());
        // Unlike the install, the removal must be complete when the click returns, hence no
        // polling here or for the .conf file.
        QVERIFY(!CPointers::backend()->findModuleByName(QStringLiteral("LmTestComm")));
        QVERIFY(!QFileInfo::exists(m_dest + QStringLiteral("/mods.d/lmtestcomm.conf")));
        // The window on the removed work must go away by itself; its deletion may wait for the
        // event loop, so this polls.
        QTRY_VERIFY(commGuard.isNull());
        QTRY_VERIFY(!dockWorks().contains(QStringLiteral("LmTestComm")));
        QVERIFY(bibleGuard);
        // Moving to another verse shows that the surviving window can still read its work, not
        // merely display old text.
        bible->lookupKey(QStringLiteral("Genesis 1:1"));
        QTRY_VERIFY_WITH_TIMEOUT(pageText(bible).contains(QStringLiteral("In the beginning God created")), 10000);

        manager->findChild<QListWidget*>(QStringLiteral("configPageList"))->setCurrentRow(2);
        auto* const pages = manager->findChild<QStackedWidget*>(QStringLiteral("configPageStack"));
        QVERIFY(pages);
        QTRY_VERIFY(pages->currentIndex() == 2 && pages->currentWidget()->isVisible());
        QVERIFY(manager->grab().toImage().save(testkit::buildDir() + QStringLiteral("/bookshelfmanager-main-index.png")));
        manager->findChild<QListWidget*>(QStringLiteral("configPageList"))->setCurrentRow(0);
        // Back on the install page, the removed work has to be on offer again.
        QTRY_VERIFY(sourceRow(QStringLiteral("LmTestComm")));
    }
};

QTEST_MAIN(TestBookshelfManagerInMainWindow)
#include "tst_bookshelfmanagerinmainwindow.moc"
