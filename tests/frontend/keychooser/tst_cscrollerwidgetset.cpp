// lumora-test: xvfb
#include "frontend/keychooser/cscrollbutton.h"
#include "frontend/keychooser/cscrollerwidgetset.h"

#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

// Sends made-up mouse events straight to the handle and watches the signals of the surrounding
// widget set. That gives exact drag distances wherever the real pointer is. The press, moves and
// release of one drag must come in that order, because the handle remembers whether a drag is
// running.
class TestCScrollerWidgetSet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dragCounts_data();
    void dragCounts();
    void slowDragStreamsOnes();
    void moveToCentreEmitsNothingButRecentres();
    void pressAndReleaseFrameOneDrag();
    void otherButtonsAndSecondPressDoNothing();
    void arrowsAndWheel();
    void toolTipsLand();

private:
    void press(Qt::MouseButton button);
    void release(Qt::MouseButton button);
    void moveBy(int dy);
    QPoint centre() const;

    // Has no parent, so cleanup() deletes it. The three pointers below are its children and are
    // looked up again by init() before each test or data row.
    CScrollerWidgetSet* m_set = nullptr;
    CScrollButton* m_handle = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

void TestCScrollerWidgetSet::init() {
    m_set = new CScrollerWidgetSet();
    // Leaves room on the screen for the pointer to move above and below the handle.
    m_set->move(200, 200);
    m_set->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_set));
    m_handle = m_set->findChild<CScrollButton*>();
    // The arrows are looked up by object name, because the type alone would not tell one
    // QToolButton from another.
    m_up = m_set->findChild<QToolButton*>(QStringLiteral("scrollerUp"));
    m_down = m_set->findChild<QToolButton*>(QStringLiteral("scrollerDown"));
    QVERIFY(m_handle && m_up && m_down);
}

void TestCScrollerWidgetSet::cleanup() {
    // A failed check returns before the test reaches its release(), which would leave the mouse
    // grabbed for the tests that follow.
    if (QWidget::mouseGrabber())
        QWidget::mouseGrabber()->releaseMouse();
    delete m_set;
    m_set = nullptr;
}

// The handle's middle in screen coordinates, from which drag distances are measured and to which
// the pointer is returned.
QPoint TestCScrollerWidgetSet::centre() const {
    return m_handle->mapToGlobal(QPoint(m_handle->width() / 2, m_handle->height() / 2));
}

void TestCScrollerWidgetSet::press(Qt::MouseButton button) {
    const QPoint local(m_handle->width() / 2, m_handle->height() / 2);
    QMouseEvent e(QEvent::MouseButtonPress, local, m_handle->mapToGlobal(local), button, button,
                  Qt::NoModifier);
    QApplication::sendEvent(m_handle, &e);
}

void TestCScrollerWidgetSet::release(Qt::MouseButton button) {
    const QPoint local(m_handle->width() / 2, m_handle->height() / 2);
    QMouseEvent e(QEvent::MouseButtonRelease, local, m_handle->mapToGlobal(local), button,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_handle, &e);
}

// Reports a pointer position dy pixels from the centre, not from the previous move, so successive
// calls do not add up. The real pointer stays where it is. As usual for a move event, no button
// caused it, but the left one is marked as held.
void TestCScrollerWidgetSet::moveBy(int dy) {
    const QPoint global = centre() + QPoint(0, dy);
    QMouseEvent e(QEvent::MouseMove, m_handle->mapFromGlobal(global), global, Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_handle, &e);
}

void TestCScrollerWidgetSet::dragCounts_data() {
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("count");
    // The pairs sit at the edges of the speed ranges: 9 gives 1 but 10 gives 3, 29 gives 7 but 30
    // gives 59, and 39 gives 81 but 40 gives 1600. The last two counts are the squares of their
    // distances.
    const QList<QPair<int, int>> table{{1, 1},   {9, 1},    {10, 3},   {15, 5},    {20, 6},
                                       {29, 7},  {30, 59},  {39, 81},  {40, 1600}, {50, 2500}};
    for (const auto& row : table) {
        QTest::addRow("down %d", row.first) << row.first << row.second;
        // Upward drags mirror downward ones: -40 must give -1600.
        QTest::addRow("up %d", row.first) << -row.first << -row.second;
    }
}

void TestCScrollerWidgetSet::dragCounts() {
    QFETCH(int, distance);
    QFETCH(int, count);
    QSignalSpy change(m_set, &CScrollerWidgetSet::change);
    press(Qt::LeftButton);
    moveBy(distance);
    QCOMPARE(change.count(), 1);
    QCOMPARE(change.at(0).at(0).toInt(), count);
    // The static function must agree with the signal sent during a real drag.
    QCOMPARE(CScrollButton::countForDistance(distance), count);
    release(Qt::LeftButton);
}

void TestCScrollerWidgetSet::slowDragStreamsOnes() {
    QSignalSpy change(m_set, &CScrollerWidgetSet::change);
    press(Qt::LeftButton);
    // All five distances are below 10, so each move counts one step in its own direction. Going
    // from 1 to 4 still gives 1, and -2 gives -1.
    for (int dy : {2, 3, 1, 4, -2})
        moveBy(dy);
    QCOMPARE(change.count(), 5);
    QList<int> counts;
    for (const auto& args : change)
        counts << args.at(0).toInt();
    QCOMPARE(counts, (QList<int>{1, 1, 1, 1, -1}));
    release(Qt::LeftButton);
}

void TestCScrollerWidgetSet::moveToCentreEmitsNothingButRecentres() {
    QSignalSpy change(m_set, &CScrollerWidgetSet::change);
    press(Qt::LeftButton);
    QCOMPARE(QWidget::mouseGrabber(), m_handle);
    // Moves the real pointer 25 pixels off, while the event sent next claims to be at the centre.
    // Distance 0 must emit nothing, yet the pointer has to come back.
    QCursor::setPos(centre() + QPoint(0, 25));
    moveBy(0);
    QCOMPARE(change.count(), 0);
    // The window system may move the pointer with a delay, so the comparison is retried.
    QTRY_COMPARE(QCursor::pos(), centre());
    moveBy(12);
    QTRY_COMPARE(QCursor::pos(), centre());
    // Putting the pointer back may cause further move events; these must not add to the one
    // change.
    QCOMPARE(change.count(), 1);
    release(Qt::LeftButton);
}

void TestCScrollerWidgetSet::pressAndReleaseFrameOneDrag() {
    QSignalSpy pressed(m_set, &CScrollerWidgetSet::scroller_pressed);
    QSignalSpy released(m_set, &CScrollerWidgetSet::scroller_released);
    QSignalSpy clicked(m_handle, &QToolButton::clicked);
    press(Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    // The handle does not act as a normal button: it neither looks pressed nor emits clicked().
    QVERIFY(!m_handle->isDown());
    release(Qt::LeftButton);
    QCOMPARE(released.count(), 1);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(QWidget::mouseGrabber() == nullptr);
    // A release without a drag and a move after the drag report nothing.
    QSignalSpy change(m_set, &CScrollerWidgetSet::change);
    release(Qt::LeftButton);
    // The event still marks the left button as held, so the handle must go by its own drag state
    // to ignore it.
    moveBy(30);
    QCOMPARE(released.count(), 1);
    QCOMPARE(change.count(), 0);
}

void TestCScrollerWidgetSet::otherButtonsAndSecondPressDoNothing() {
    QSignalSpy pressed(m_set, &CScrollerWidgetSet::scroller_pressed);
    QSignalSpy released(m_set, &CScrollerWidgetSet::scroller_released);
    QSignalSpy change(m_set, &CScrollerWidgetSet::change);
    press(Qt::RightButton);
    // In a running drag this distance would report 59.
    moveBy(30);
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(change.count(), 0);
    QVERIFY(QWidget::mouseGrabber() == nullptr);

    press(Qt::LeftButton);
    // A second press during a drag must not start another one.
    press(Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    // Letting go of a different button leaves the drag running, as the next move shows.
    release(Qt::RightButton);
    QCOMPARE(released.count(), 0);
    moveBy(10);
    QCOMPARE(change.count(), 1);
    release(Qt::LeftButton);
    QCOMPARE(released.count(), 1);
}

void TestCScrollerWidgetSet::arrowsAndWheel() {
    QSignalSpy change(m_set, &CScrollerWidgetSet::change);
    QTest::mouseClick(m_up, Qt::LeftButton);
    QTest::mouseClick(m_down, Qt::LeftButton);
    // A positive delta scrolls up and gives -1. Everything else gives 1, including 0, which
    // explains the last count expected below.
    for (int delta : {120, -120, 0}) {
        const QPoint local(8, 5);
        QWheelEvent e(local, m_set->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_set, &e);
        QVERIFY(e.isAccepted());
    }
    QList<int> counts;
    for (const auto& args : change)
        counts << args.at(0).toInt();
    QCOMPARE(counts, (QList<int>{-1, 1, -1, 1, 1}));
}

void TestCScrollerWidgetSet::toolTipsLand() {
    // The first text belongs to the down arrow and the last to the up arrow.
    m_set->setToolTips(QStringLiteral("Next book"), QStringLiteral("scroll"),
                       QStringLiteral("Previous book"));
    QCOMPARE(m_down->toolTip(), QStringLiteral("Next book"));
    QCOMPARE(m_handle->toolTip(), QStringLiteral("scroll"));
    QCOMPARE(m_up->toolTip(), QStringLiteral("Previous book"));
    QCOMPARE(m_handle->cursor().shape(), Qt::SplitVCursor);
    QCOMPARE(m_set->minimumWidth(), 16);
}

QTEST_MAIN(TestCScrollerWidgetSet)
#include "tst_cscrollerwidgetset.moc"
