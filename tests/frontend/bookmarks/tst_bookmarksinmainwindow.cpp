// The bookmarks panel inside the real main window, on the Debian works, with
// German book names.
#include <QtTest>

#include <QDockWidget>
#include <QDragEnterEvent>
#include <QMdiSubWindow>
#include <QWebFrame>
#include <QWebPage>

#include "backend/config/clmconfig.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "bookmarkfiles.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/lmmimedata.h"
#include "frontend/mainindex/bookmarks/cbookmarkindex.h"
#include "frontend/mainindex/bookmarks/lmbookmarkloader.h"
#include "lumora.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"
#include "util/gui/dialogutil.h"

// One main window serves all the slots, which run in the order they are declared.
// closingSavesTheBookmarks deletes it, so tests that need the window belong before that one.
class TestBookmarksInMainWindow : public QObject {
    Q_OBJECT

    Lumora* m_main = nullptr;
    // Belongs to its dock and so goes with m_main; not to be used after the window is deleted.
    CBookmarkIndex* m_panel = nullptr;

    // Looks at every depth for the exact text shown. It gives the first of several matches and
    // null for none, so callers check the result before using it.
    QTreeWidgetItem* row(const QString& text) const {
        const QList<QTreeWidgetItem*> found = m_panel->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

private slots:
    void initTestCase() {
        testkit::useLibraries({testkit::systemLibrary()});
        QVERIFY(testkit::initDirectories());
        // The file and the language are in place before the window is built, so the panel can show
        // both from the start.
        QVERIFY(testkit::writeBytes(LmBookmarkLoader::defaultFile(), bookmarkfiles::nested()));
        CLMConfig::set(CLMConfig::language, QStringLiteral("de"));
        util::installMessageBoxHook();
        m_main = new Lumora();
        m_main->resize(1200, 760);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        auto* dock = m_main->findChild<QDockWidget*>("BookmarksDock");
        QVERIFY(dock);
        m_panel = qobject_cast<CBookmarkIndex*>(dock->widget());
        QVERIFY(m_panel);
        dock->show();
        dock->raise();
        m_panel->expandAll();
    }

    void panelShowsTheFileInGerman() {
        // rows gives the English keys, which do not depend on the language shown. The German texts
        // are checked separately below.
        QCOMPARE(bookmarkfiles::rows(m_panel->invisibleRootItem()), bookmarkfiles::nestedRows());
        QVERIFY(row("Johannes 3:16 (engKJV2006eb)"));
        // A work that is not installed keeps its key as stored and shows "unknown" in place of its
        // name.
        QVERIFY(row("Gen 1:1 (unknown)"));
    }

    // Activating a bookmark opens a read window of its work at its key.
    void activationOpensAReadWindow() {
        CMDIArea* mdi = m_main->findChild<CMDIArea*>();
        QVERIFY(mdi);
        // Counted first, so the test does not depend on how many windows are open already.
        const int before = mdi->subWindowList().size();
        QTreeWidgetItem* mark = row(QString::fromUtf8("Matthäus 6:9 (engKJV2006eb)"));
        QVERIFY(mark);
        m_panel->setFocus();
        m_panel->setCurrentItem(mark);
        QTest::keyClick(m_panel, Qt::Key_Return);
        QTRY_COMPARE(mdi->subWindowList().size(), before + 1);
        auto* window = qobject_cast<CDisplayWindow*>(mdi->subWindowList().last()->widget());
        QVERIFY(window);
        QCOMPARE(window->modules().size(), 1);
        QCOMPARE(window->modules().first()->name(), QStringLiteral("engKJV2006eb"));
        // The file holds Matthew 6:9; the window's key gives it with the German book name.
        QCOMPARE(window->key()->key(), QString::fromUtf8("Matthäus 6:9"));
        auto* page = dynamic_cast<QWebPage*>(window->displayWidget());
        QVERIFY(page);
        // The page may still be loading when the window appears, so the text is waited for.
        QTRY_VERIFY(page->mainFrame()->toPlainText().contains("Our Father which art in heaven"));
    }

    // Closing the main window writes what changed since the last save.
    void closingSavesTheBookmarks() {
        // The key is dropped with its German book name, while the saved file must hold it in
        // English: Römer 8:28 becomes Romans 8:28.
        LMMimeData data("engKJV2006eb", QString::fromUtf8("Römer 8:28"), "all things");
        // The middle of the last top-level row. visualItemRect counts in viewport coordinates,
        // which is why the events go to the viewport and not to the panel.
        const QPoint pos(20, m_panel->visualItemRect(m_panel->topLevelItem(m_panel->topLevelItemCount() - 1)).center().y());
        QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The enter event comes before the drop, as in a real drag. sendEvent delivers at once and
        // takes no ownership, so events on the stack will do.
        QApplication::sendEvent(m_panel->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_panel->viewport(), &drop);
        QVERIFY(row(QString::fromUtf8("Römer 8:28 (engKJV2006eb)")));
        m_main->close();
        delete m_main;
        // Keeps cleanupTestCase from deleting the window twice. When a check above fails, the
        // pointer is still set and the window is deleted there.
        m_main = nullptr;
        const QString saved = testkit::readFile(LmBookmarkLoader::defaultFile());
        QVERIFY2(saved.contains("key=\"Romans 8:28\""), qPrintable(saved));
        // The earlier entries must survive beside the new one, with the ampersand escaped again.
        QVERIFY(saved.contains("caption=\"Sermon &amp; Mount\""));
    }

    void cleanupTestCase() { delete m_main; }
};

QTEST_MAIN(TestBookmarksInMainWindow)
#include "tst_bookmarksinmainwindow.moc"
