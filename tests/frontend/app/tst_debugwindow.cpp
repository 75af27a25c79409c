// lumora-test: xvfb
// The "Whats this widget?" window follows the pointer over the main window.
#include "lumora.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QtTest>

namespace {

// Goes by title and visibility, so a hidden window counts as gone. The cast also gives null if the
// window with that title is not a QLabel, and callers see both cases as no window.
QLabel* debugWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() == QLatin1String("Whats this widget?") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    }
    return nullptr;
}

// Compares the full text, quotes included; the search covers the main window's children at every
// depth.
QAction* debugAction(Lumora* main) {
    for (QAction* a : main->findChildren<QAction*>()) {
        if (a->text() == QLatin1String("Show \"Whats this widget\" dialog"))
            return a;
    }
    return nullptr;
}

} // namespace

// The slots run in the order written and share one main window. The first leaves the debug window
// open, the second starts from that checked action and ends unchecked, and the third opens the
// window again and deletes the main window with it.
class TestDebugWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testkit::useLibraries({testkit::fixtureLibrary()});
        QVERIFY(testkit::initDirectories());
        util::installMessageBoxHook();
        m_main = new Lumora();
        m_main->setGeometry(20, 20, 700, 450);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        m_action = debugAction(m_main);
        QVERIFY(m_action);
        QVERIFY(m_action->isCheckable());
        // The action is the last entry of the Help menu.
        QMenu* help = nullptr;
        for (QAction* a : m_main->menuBar()->actions())
            if (a->menu() && a->menu()->actions().contains(m_action))
                help = a->menu();
        QVERIFY(help);
        QCOMPARE(help->actions().last(), m_action);
    }

    // When the last test has run through, m_main is null here, and deleting null does nothing.
    void cleanupTestCase() { delete m_main; }

    void namesTheWidgetUnderThePointerAndItsParents() {
        m_action->trigger();
        QTRY_VERIFY(debugWindow());
        QLabel* label = debugWindow();
        QCOMPARE(label->textFormat(), Qt::RichText);

        QMenuBar* bar = m_main->menuBar();
        // The entry's rectangle is in the menu bar's coordinates, while the cursor is placed in
        // screen coordinates.
        const QPoint overMenu = bar->mapToGlobal(bar->actionGeometry(bar->actions().first()).center());
        QCursor::setPos(overMenu);
        QTRY_VERIFY(label->text().startsWith("<b>This widget is:</b> QMenuBar: QWidget: QObject"));
        const QStringList lines = label->text().split("<br/>");
        QVERIFY(lines.size() >= 2);
        // Entry 0 names the widget itself, so the parents start at 1.
        for (int i = 1; i < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith("<b>child of:</b> "), qPrintable(lines[i]));
        QCOMPARE(lines.last(), QStringLiteral("<b>child of:</b> Lumora: QMainWindow: QWidget: QObject"));
        QTRY_COMPARE(label->size(), label->minimumSizeHint());

        // Well away from every window of the program.
        QCursor::setPos(QPoint(1200, 760));
        QTRY_COMPARE(label->text(), QStringLiteral("No widget"));
    }

    void closingTheWindowUnchecksTheAction() {
        QVERIFY(m_action->isChecked());
        // QPointer turns null when the label is deleted, which a plain pointer would not show.
        QPointer<QLabel> first = debugWindow();
        QVERIFY(first);
        first->close(); // deletes itself
        QTRY_VERIFY(first.isNull());
        QVERIFY(!m_action->isChecked());

        m_action->trigger();
        QTRY_VERIFY(debugWindow());
        QVERIFY(m_action->isChecked());
        // Unchecking deletes the window.
        QPointer<QLabel> second = debugWindow();
        m_action->trigger();
        QVERIFY(!m_action->isChecked());
        // Checked without waiting: the window has to be gone by the time trigger() returns.
        QVERIFY(second.isNull());
    }

    void quittingWithTheWindowOpenDeletesIt() {
        m_action->trigger();
        QTRY_VERIFY(debugWindow());
        QPointer<QLabel> window = debugWindow();
        delete m_main;
        // Without this, cleanupTestCase() would delete the same object again.
        m_main = nullptr;
        QVERIFY(window.isNull());
        QCoreApplication::processEvents(); // no timer left behind touches it
    }

private:
    Lumora* m_main = nullptr;
    QAction* m_action = nullptr;
};

QTEST_MAIN(TestDebugWindow)
#include "tst_debugwindow.moc"
