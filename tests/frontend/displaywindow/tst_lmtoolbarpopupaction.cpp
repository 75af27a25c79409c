// lumora-test: xvfb
#include "frontend/displaywindow/lmtoolbarpopupaction.h"

#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

// Tests a toolbar action with a drop-down menu through the buttons a real QToolBar builds for it.
// init() gives each test function its own shown window, bar and action with one menu entry, and
// cleanup() deletes them again, so signal counts start from zero. The tests find the button
// through the bar, press its button or arrow part at a point worked out by the style, and count
// triggered() and aboutToShow().
class TestLmToolBarPopupAction : public QObject {
    Q_OBJECT

    QMainWindow* m_window = nullptr;
    QToolBar* m_bar = nullptr;
    LmToolBarPopupAction* m_action = nullptr;

    // Gives null when the action is not on this bar or its widget is no QToolButton, so the result
    // is checked before use where that matters.
    QToolButton* button(QToolBar* bar) { return qobject_cast<QToolButton*>(bar->widgetForAction(m_action)); }

    /// The centre of the button part or of the arrow part.
    QPoint spot(QToolButton* b, bool arrow) {
        // The option is filled in by hand because a button's own initStyleOption() is protected.
        // Without MenuButtonPopup in the features the style would not split the button into two
        // parts.
        QStyleOptionToolButton opt;
        opt.initFrom(b);
        opt.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
        opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        const QRect r = b->style()->subControlRect(QStyle::CC_ToolButton, &opt,
                                                   arrow ? QStyle::SC_ToolButtonMenu : QStyle::SC_ToolButton, b);
        return r.center();
    }

private slots:
    void init() {
        m_window = new QMainWindow();
        m_bar = m_window->addToolBar(QStringLiteral("bar"));
        m_action = new LmToolBarPopupAction(QIcon(), QStringLiteral("Back in history"), m_window);
        m_action->popupMenu()->addAction(QStringLiteral("Genesis 1:1"));
        m_bar->addAction(m_action);
        m_window->resize(300, 100);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanup() {
        // The window is parent of both bar and action, so this one delete frees all three; init()
        // sets the pointers anew.
        delete m_window;
        m_window = nullptr;
    }

    void pressTriggersOnceBeforeRelease() {
        QToolButton* const b = button(m_bar);
        QVERIFY(b);
        QCOMPARE(b->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(b->toolTip(), QStringLiteral("Back in history"));
        QSignalSpy triggered(m_action, &QAction::triggered);
        const QPoint p = spot(b, false);
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, p);
        QCOMPARE(triggered.size(), 1);
        QCOMPARE(triggered.first().first().toBool(), false);
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, p);
        QCOMPARE(triggered.size(), 1);
        // a full click counts once as well
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, p);
        // One from the first press plus one from the click makes 2; an action that fired on
        // release too would give 4 here.
        QCOMPARE(triggered.size(), 2);
    }

    void arrowOpensMenuWithoutTriggering() {
        QToolButton* const b = button(m_bar);
        QSignalSpy triggered(m_action, &QAction::triggered);
        QSignalSpy shown(m_action->popupMenu(), &QMenu::aboutToShow);
        // Started before the press, because an open menu may run its own event loop and hold
        // mousePress() until something closes it.
        QTimer::singleShot(100, m_action->popupMenu(), &QMenu::close);
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, spot(b, true));
        QTRY_COMPARE(shown.size(), 1);
        QTRY_VERIFY(!m_action->popupMenu()->isVisible());
        QCOMPARE(triggered.size(), 0);
    }

    void shortcutTriggersOnce() {
        m_action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QSignalSpy triggered(m_action, &QAction::triggered);
        QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(triggered.size(), 1);
        // A disabled action must ignore its shortcut, so the count stays at 1, and its button
        // follows the state.
        m_action->setEnabled(false);
        QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(triggered.size(), 1);
        QVERIFY(!button(m_bar)->isEnabled());
    }

    void twoToolbarsShareTheMenu() {
        QToolBar* const second = m_window->addToolBar(QStringLiteral("second"));
        second->addAction(m_action);
        QToolButton* const a = button(m_bar);
        QToolButton* const b = button(second);
        QVERIFY(a && b && a != b);
        QCOMPARE(a->menu(), m_action->popupMenu());
        QCOMPARE(b->menu(), m_action->popupMenu());
    }
};

QTEST_MAIN(TestLmToolBarPopupAction)
#include "tst_lmtoolbarpopupaction.moc"
