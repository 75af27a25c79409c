/*
 * Tests how the MDI area places, tiles and activates its sub-windows, and what it reports to the
 * main window. One main window lives for the whole run, while init() and cleanup() give each test
 * its own 800 by 600 area, the base of most expected numbers. Automatic arrangement modes mostly
 * queue a layout for the next event loop turn, so a plain QCOMPARE right after a call checks that
 * nothing has moved yet, and QTRY_COMPARE or qWait lets the queued work run. Windows come from
 * addWindow(), and their activations counter shows how often the area has told them they became
 * active.
 */
#include "frontend/cmdiarea.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "lumora.h"
#include "testkit/testkit.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

namespace {

// The smallest display window that can be created: the overrides do nothing, except that
// setupMainWindowToolBars counts its calls so tests can see each activation.
class TestWindow : public CDisplayWindow {
public:
    TestWindow() : CDisplayWindow(QList<CSwordModuleInfo*>(), nullptr) {}
    void storeProfileSettings(Profile::CProfileWindow*) override {}
    void applyProfileSettings(Profile::CProfileWindow*) override {}
    void setupMainWindowToolBars() override { ++activations; }
    int activations = 0;

protected:
    void initToolbars() override {}
    void setupPopupMenu() override {}
    void initConnections() override {}
    void initView() override {}
    void lookupSwordKey(CSwordKey*) override {}
};

} // namespace

class TestCMDIArea : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void layoutsWithoutUsableWindowsChangeNothing_data();
    void layoutsWithoutUsableWindowsChangeNothing();
    void tileVertical_data();
    void tileVertical();
    void tileHorizontal();
    void cascadeOneWindowMaximizes();
    void cascadeTwoWindows();
    void manualPlacement();
    void manualPlacementAtEdgeRestartsAt30();
    void manualPlacementAfterMaximized();
    void automaticModesLeavePlacementToQueuedLayout();
    void modeSwitchTilesNowOrOnNextTurn();
    void closeQueuesLayout();
    void queuedLayoutRunsNowAndOnce();
    void manualModeDropsQueuedLayout();
    void tabbedModeQueuesNothing();
    void systemMenuCloseHasNoShortcut();
    void minMaxFlags();
    void windowActivatedOncePerChange();
    void captionFollowsActiveWindow();
    void lastClosedWindowEmptiesToolbars();

private:
    QMdiSubWindow* addWindow(int minimumWidth = 0, int minimumHeight = 0);
    Lumora* m_main = nullptr;
    CMDIArea* m_area = nullptr;
};

// One main window for the program, as in the real one; each test gets a fresh area.
void TestCMDIArea::initTestCase() {
    QVERIFY(testkit::initDirectories());
    m_main = new Lumora();
    m_main->resize(900, 700);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TestCMDIArea::cleanupTestCase() {
    delete m_main;
    m_main = nullptr;
}

// The area is a child of the main window but is sized by hand, so expected geometries depend on
// these numbers and not on the main window's layout.
void TestCMDIArea::init() {
    m_area = new CMDIArea(m_main);
    m_area->setGeometry(0, 0, 800, 600);
    m_area->show();
}

// Deleting the area also deletes its sub-windows and the windows inside them, so no test sees
// those of another.
void TestCMDIArea::cleanup() {
    delete m_area;
    m_area = nullptr;
}

// Adds a titled window and shows it. A minimum of 0 leaves that direction alone. The title number
// is the current window count plus one, so the first is "Window 1".
QMdiSubWindow* TestCMDIArea::addWindow(int minimumWidth, int minimumHeight) {
    TestWindow* const w = new TestWindow();
    w->setWindowTitle(QStringLiteral("Window %1").arg(m_area->subWindowList().size() + 1));
    QMdiSubWindow* const sub = m_area->addSubWindow(w);
    if (minimumWidth > 0)
        sub->setMinimumWidth(minimumWidth);
    if (minimumHeight > 0)
        sub->setMinimumHeight(minimumHeight);
    // Shown only after the minimum sizes are set, so that a layout started by showing already
    // respects them.
    sub->show();
    return sub;
}

void TestCMDIArea::layoutsWithoutUsableWindowsChangeNothing_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("hiddenWindow");
    // Four layouts, each with an empty area and with one hidden window, make eight rows. The
    // numbers select a case in the switch of the test; 5 has no case of its own and reaches
    // myTile() through default.
    for (bool hidden : {false, true}) {
        const char* tag = hidden ? " (hidden window)" : " (empty)";
        QTest::newRow(QByteArray("vertical").append(tag).constData()) << 1 << hidden;
        QTest::newRow(QByteArray("horizontal").append(tag).constData()) << 2 << hidden;
        QTest::newRow(QByteArray("cascade").append(tag).constData()) << 3 << hidden;
        QTest::newRow(QByteArray("grid").append(tag).constData()) << 5 << hidden;
    }
}

void TestCMDIArea::layoutsWithoutUsableWindowsChangeNothing() {
    QFETCH(int, layout);
    QFETCH(bool, hiddenWindow);
    // Tabbed view serves as a marker: a layout that went ahead without usable windows and switched
    // to sub-window view would be caught by the comparison at the end.
    m_area->setViewMode(QMdiArea::TabbedView);
    QMdiSubWindow* hidden = nullptr;
    if (hiddenWindow) {
        hidden = addWindow();
        hidden->hide();
    }
    // A hidden window is still a sub-window of the area but does not count as usable.
    QVERIFY(m_area->usableWindowList().isEmpty());
    const QRect hiddenGeometry = hidden ? hidden->geometry() : QRect();
    switch (layout) {
    case 1: m_area->myTileVertical(); break;
    case 2: m_area->myTileHorizontal(); break;
    case 3: m_area->myCascade(); break;
    default: m_area->myTile(); break;
    }
    QCOMPARE(m_area->viewMode(), QMdiArea::TabbedView);
    if (hidden) {
        QCOMPARE(hidden->geometry(), hiddenGeometry);
    }
}

void TestCMDIArea::tileVertical_data() {
    QTest::addColumn<int>("secondMinimumWidth");
    QTest::addColumn<QList<int>>("xs");
    QTest::addColumn<QList<int>>("widths");
    // 1000 / 3 gives 333 for each window, leaving one pixel uncovered at the right. In the second
    // row the minimum of 400 wins over 333, so the third window starts at 333 + 400 = 733 and ends
    // at 1066, beyond the area; the others are not narrowed to make room.
    QTest::newRow("equal") << 0 << QList<int>{0, 333, 666} << QList<int>{333, 333, 333};
    QTest::newRow("wide second") << 400 << QList<int>{0, 333, 733} << QList<int>{333, 400, 333};
}

void TestCMDIArea::tileVertical() {
    QFETCH(int, secondMinimumWidth);
    QFETCH(QList<int>, xs);
    QFETCH(QList<int>, widths);
    m_area->resize(1000, 600);
    QList<QMdiSubWindow*> windows;
    windows << addWindow() << addWindow(secondMinimumWidth) << addWindow();
    // A maximized window must be restored by the tiling, otherwise it would keep covering the
    // area.
    windows[1]->showMaximized();
    m_area->myTileVertical();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!windows[i]->isMaximized());
        QCOMPARE(windows[i]->geometry(), QRect(xs[i], 0, widths[i], 600));
    }
}

void TestCMDIArea::tileHorizontal() {
    m_area->resize(800, 900);
    QList<QMdiSubWindow*> windows;
    // Each window's share is 900 / 3 = 300. The second insists on 500, which pushes the third down
    // to 300 + 500 = 800, still 300 high and so partly below the lower edge.
    windows << addWindow() << addWindow(0, 500) << addWindow();
    m_area->myTileHorizontal();
    QCOMPARE(windows[0]->geometry(), QRect(0, 0, 800, 300));
    QCOMPARE(windows[1]->geometry(), QRect(0, 300, 800, 500));
    QCOMPARE(windows[2]->geometry(), QRect(0, 800, 800, 300));
}

void TestCMDIArea::cascadeOneWindowMaximizes() {
    QMdiSubWindow* const w = addWindow();
    m_area->myCascade();
    QVERIFY(w->isMaximized());
}

void TestCMDIArea::cascadeTwoWindows() {
    QMdiSubWindow* const first = addWindow();
    QMdiSubWindow* const second = addWindow();
    // Activating the window created first makes the expected order differ from the order of
    // creation.
    m_area->setActiveSubWindow(first);
    QCOMPARE(m_area->activeSubWindow(), first);
    m_area->myCascade();
    // With two windows there is one step of 40, so both are 800 - 40 = 760 wide and 600 - 40 = 560
    // high. The active one takes the last step, and its lower right corner meets that of the area.
    QCOMPARE(second->geometry(), QRect(0, 0, 760, 560));
    QCOMPARE(first->geometry(), QRect(40, 40, 760, 560));
    // The active window is stacked last, i.e. on top.
    const QList<QMdiSubWindow*> stacking = m_area->subWindowList(QMdiArea::StackingOrder);
    QCOMPARE(stacking.last(), first);
    QCOMPARE(m_area->activeSubWindow(), first);
}

void TestCMDIArea::manualPlacement() {
    QCOMPARE(m_area->getMDIArrangementMode(), CMDIArea::ArrangementModeManual);
    QMdiSubWindow* const first = addWindow();
    // With no earlier window to go by, manual placement uses a default size of 400 by 400.
    QCOMPARE(first->size(), QSize(400, 400));
    first->setGeometry(50, 60, 300, 200);
    m_area->setActiveSubWindow(first);
    QMdiSubWindow* const second = addWindow();
    // The new window copies the size of the active one and is shifted by 30 both ways: 50 + 30 =
    // 80 and 60 + 30 = 90.
    QCOMPARE(second->geometry(), QRect(80, 90, 300, 200));
}

void TestCMDIArea::manualPlacementAtEdgeRestartsAt30() {
    QMdiSubWindow* const first = addWindow();
    first->setGeometry(500, 300, 300, 200);  // touches the lower right corner
    m_area->setActiveSubWindow(first);
    QMdiSubWindow* const second = addWindow();
    // One more step would end at 500 + 30 + 300 = 830, past the width of 800, so the position
    // restarts at 30, 30 with the size kept. The height would still fit (300 + 30 + 200 = 530), so
    // overrunning one edge is enough.
    QCOMPARE(second->geometry(), QRect(30, 30, 300, 200));

    // Touching edges count as inside.
    second->setGeometry(470, 370, 300, 200);
    m_area->setActiveSubWindow(second);
    QMdiSubWindow* const third = addWindow();
    // The step ends at 470 + 30 + 300 = 800 and 370 + 30 + 200 = 600, exactly on both edges, so
    // there is no restart.
    QCOMPARE(third->geometry(), QRect(500, 400, 300, 200));
}

// A maximized active window has no useful position to step from; the new window is maximized as
// well.
void TestCMDIArea::manualPlacementAfterMaximized() {
    QMdiSubWindow* const first = addWindow();
    first->showMaximized();
    m_area->setActiveSubWindow(first);
    QMdiSubWindow* const second = addWindow();
    QVERIFY(second->isMaximized());
}

void TestCMDIArea::automaticModesLeavePlacementToQueuedLayout() {
    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeTileVertical);
    TestWindow* const w = new TestWindow();
    // An odd size that no placement rule produces, so any early placement by the area would show.
    w->resize(123, 45);
    QMdiSubWindow* const sub = m_area->addSubWindow(w);
    const QRect before = sub->geometry();
    QVERIFY(before.size() != QSize(400, 400));
    // Automatic modes also take away the maximize button, since the layout decides the size.
    QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    sub->show();
    QCOMPARE(sub->geometry(), before);
    // Only here does the event loop run, and the queued layout gives the single window the whole
    // area.
    QTRY_COMPARE(sub->geometry(), QRect(0, 0, 800, 600));
}

void TestCMDIArea::modeSwitchTilesNowOrOnNextTurn() {
    QMdiSubWindow* const a = addWindow();
    QMdiSubWindow* const b = addWindow();
    a->setGeometry(0, 0, 100, 100);
    b->setGeometry(10, 10, 100, 100);

    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeTileHorizontal);
    // Horizontal tiling chosen by a mode switch waits for the event loop, so the old geometry
    // still holds. The next line lets it run and each window gets 600 / 2 = 300 in height.
    QCOMPARE(a->geometry(), QRect(0, 0, 100, 100));
    QTRY_COMPARE(b->geometry(), QRect(0, 300, 800, 300));
    QCOMPARE(a->geometry(), QRect(0, 0, 800, 300));

    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeManual);
    a->setGeometry(0, 0, 100, 100);
    b->setGeometry(10, 10, 100, 100);
    // Unlike the switch above, this one tiles before returning; no event loop turn lies between it
    // and the comparison.
    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeTile);
    // The grid tiling covers the whole area at once.
    QCOMPARE(a->geometry().united(b->geometry()).size(), m_area->viewport()->size());

    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeTabbed);
    QCOMPARE(m_area->viewMode(), QMdiArea::TabbedView);
    // Leaving tabbed mode has to bring back sub-window view, as tiles and cascades have no effect
    // on tabs.
    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeCascade);
    QCOMPARE(m_area->viewMode(), QMdiArea::SubWindowView);
}

void TestCMDIArea::closeQueuesLayout() {
    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeTileVertical);
    QMdiSubWindow* const a = addWindow();
    QMdiSubWindow* const b = addWindow();
    // Waiting for the two-window layout first ensures that the change after close() comes from a
    // new layout and not from one still queued.
    QTRY_COMPARE(a->geometry(), QRect(0, 0, 400, 600));
    b->close();
    QTRY_COMPARE(a->geometry(), QRect(0, 0, 800, 600));
    // Resizing the area re-arranges too.
    m_area->resize(600, 500);
    QTRY_COMPARE(a->geometry(), QRect(0, 0, 600, 500));
}

void TestCMDIArea::queuedLayoutRunsNowAndOnce() {
    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeTileVertical);
    QMdiSubWindow* const a = addWindow();
    QMdiSubWindow* const b = addWindow();
    // Runs the queued layout without returning to the event loop, so the geometries can be
    // compared directly.
    m_area->arrangePending();
    QCOMPARE(a->geometry(), QRect(0, 0, 400, 600));
    QCOMPARE(b->geometry(), QRect(400, 0, 400, 600));
    // Nothing stays queued: a window placed by hand now is left where it is,
    // and without a queued layout nothing moves.
    b->setGeometry(15, 15, 100, 100);
    // Gives a layout that was wrongly left in the queue the time to run and move the window.
    QTest::qWait(20);
    QCOMPARE(b->geometry(), QRect(15, 15, 100, 100));
    m_area->arrangePending();
    QCOMPARE(b->geometry(), QRect(15, 15, 100, 100));
}

void TestCMDIArea::manualModeDropsQueuedLayout() {
    // Windows opened in an automatic mode, then placed by hand in manual mode
    // within the same turn: the layout they asked for no longer applies.
    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeTileVertical);
    QMdiSubWindow* const a = addWindow();
    QMdiSubWindow* const b = addWindow();
    // No event loop turn has passed since the windows were added, so their layout is still queued
    // when manual mode arrives.
    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeManual);
    a->setGeometry(5, 5, 100, 100);
    b->setGeometry(15, 15, 100, 100);
    QTest::qWait(20);
    QCOMPARE(a->geometry(), QRect(5, 5, 100, 100));
    QCOMPARE(b->geometry(), QRect(15, 15, 100, 100));
}

void TestCMDIArea::tabbedModeQueuesNothing() {
    m_area->setMDIArrangementMode(CMDIArea::ArrangementModeTabbed);
    QMdiSubWindow* const a = addWindow();
    QMdiSubWindow* const b = addWindow();
    QTest::qWait(20);
    // Placing the windows by hand in sub-window view shows whether any layout ran.
    m_area->setViewMode(QMdiArea::SubWindowView);
    // Tabbed view shows windows maximized; they must be normal again before a geometry set by hand
    // can hold.
    a->showNormal();
    b->showNormal();
    a->setGeometry(5, 5, 100, 100);
    b->setGeometry(15, 15, 100, 100);
    // Resizing, closing a window and an explicit update request would each queue a layout in a
    // tiling mode. Here none of them may move the remaining window.
    m_area->resize(700, 500);
    b->close();
    m_area->triggerWindowUpdate();
    QTest::qWait(20);
    QCOMPARE(a->geometry(), QRect(5, 5, 100, 100));
}

void TestCMDIArea::systemMenuCloseHasNoShortcut() {
    // A ready-made sub-window shows that only the close entry loses its shortcut.
    QMdiSubWindow* const made = new QMdiSubWindow();
    made->setWidget(new TestWindow());
    QMenu* const menu = made->systemMenu();
    QVERIFY(menu);
    QAction* close = nullptr;
    // The other entries each get their own shortcut, numbered by position in the menu, so that it
    // would show if the area cleared more than the close entry.
    for (QAction* action : menu->actions()) {
        if (action->text().contains(QStringLiteral("Close")))
            close = action;
        else if (!action->isSeparator())
            action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F%1").arg(menu->actions().indexOf(action) + 1)));
    }
    QVERIFY(close);
    // Qt gives the close entry a shortcut by itself. Without this check the test could pass with
    // nothing to remove.
    QVERIFY(!close->shortcuts().isEmpty());
    QCOMPARE(m_area->addSubWindow(made), made);
    QVERIFY(close->shortcuts().isEmpty());
    for (QAction* action : menu->actions())
        if (action != close && !action->isSeparator())
            QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->text()));
}

void TestCMDIArea::minMaxFlags() {
    QMdiSubWindow* const a = addWindow();
    QMdiSubWindow* const b = addWindow();
    // Hidden windows must follow the flag change too, or they would reappear with the wrong
    // buttons.
    b->hide();
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    m_area->enableWindowMinMaxFlags(false);
    QCOMPARE(a->windowFlags() & buttons, Qt::WindowFlags());
    QCOMPARE(b->windowFlags() & buttons, Qt::WindowFlags());
    m_area->enableWindowMinMaxFlags(true);
    QCOMPARE(a->windowFlags() & buttons, buttons);
    QCOMPARE(b->windowFlags() & buttons, buttons);
}

void TestCMDIArea::windowActivatedOncePerChange() {
    QMdiSubWindow* const a = addWindow();
    QMdiSubWindow* const b = addWindow();
    TestWindow* const wa = static_cast<TestWindow*>(a->widget());
    TestWindow* const wb = static_cast<TestWindow*>(b->widget());
    m_area->setActiveSubWindow(a);
    // Adding and showing windows may already have activated this one, so later counts are compared
    // with this value and not with fixed numbers.
    const int aBefore = wa->activations;
    QVERIFY(aBefore >= 1);
    // Re-activating the same window without another in between tells it nothing.
    m_area->setActiveSubWindow(nullptr);
    m_area->setActiveSubWindow(a);
    QCOMPARE(wa->activations, aBefore);
    const int bBefore = wb->activations;
    m_area->setActiveSubWindow(b);
    QCOMPARE(wb->activations, bBefore + 1);
    m_area->setActiveSubWindow(a);
    QCOMPARE(wa->activations, aBefore + 1);
}

void TestCMDIArea::captionFollowsActiveWindow() {
    QSignalSpy captions(m_area, &CMDIArea::sigSetToplevelCaption);
    QMdiSubWindow* const a = addWindow();
    a->setWindowTitle(QStringLiteral("  Genesis 1  "));
    // Deactivated first so that the activation below is a real change and emits a caption, which
    // is expected without the surrounding spaces.
    m_area->setActiveSubWindow(nullptr);
    captions.clear();
    m_area->setActiveSubWindow(a);
    QVERIFY(!captions.isEmpty());
    QCOMPARE(captions.last().first().toString(), QStringLiteral("Genesis 1"));
    captions.clear();
    a->setWindowTitle(QStringLiteral("John 3"));
    QVERIFY(!captions.isEmpty());
    QCOMPARE(captions.last().first().toString(), QStringLiteral("John 3"));
    m_area->setActiveSubWindow(nullptr);
    captions.clear();
    // With no active window, a layout must report exactly one caption, and an empty one, so the
    // main window drops the old title.
    m_area->myTile();
    QCOMPARE(captions.size(), 1);
    QCOMPARE(captions.last().first().toString(), QString());
}

void TestCMDIArea::lastClosedWindowEmptiesToolbars() {
    QToolBar* const nav = m_main->navToolBar();
    QMdiSubWindow* const a = addWindow();
    QMdiSubWindow* const b = addWindow();
    // Plays the part of an action that a display window put into the main window's toolbar.
    nav->addAction(QStringLiteral("from window"));
    m_area->setActiveSubWindow(a);
    a->setAttribute(Qt::WA_DeleteOnClose);
    a->close();
    // Lets deferred deletion and anything it triggers run before checking that the toolbar was
    // left alone.
    QTest::qWait(10);
    QCOMPARE(nav->actions().size(), 1);  // another window is left
    b->setAttribute(Qt::WA_DeleteOnClose);
    b->close();
    QTRY_VERIFY(nav->actions().isEmpty());
}

QTEST_MAIN(TestCMDIArea)
#include "tst_cmdiarea.moc"
