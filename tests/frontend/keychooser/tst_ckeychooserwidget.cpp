// lumora-test: xvfb
#include "frontend/keychooser/ckccombobox.h"
#include "frontend/keychooser/ckeychooserwidget.h"
#include "frontend/keychooser/cscrollbutton.h"
#include "frontend/keychooser/lmkeylineedit.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// Drives one combo-box chooser inside a real, active window. Two signals matter: changed reports a
// new item chosen by stepping, dragging or the popup, and focusOut reports a typed key taken over
// with Return or Tab. Most tests fill the widget silently, attach a spy, act, and then compare the
// number of signals as well as the index, since a doubled signal would be as wrong as a lost one.
class TestCKeyChooserWidget : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyWidgetIsDisabledUntilFilled();
    void changeComboClampsAndEmits_data();
    void changeComboClampsAndEmits();
    void dragEmitsOnceOnRelease();
    void pickingTheSameItemEmitsOnce();
    void returnAndTab_data();
    void returnAndTab();
    void resetFromItsOwnSignalIsRefused();
    void setItemSelectsWithoutSignal();
    void programFocusSelectsTheWholeKey();

private:
    void fill(const QStringList& items, int index = 0);
    void dragHandle(const QList<int>& moves);

    QWidget* m_window = nullptr;
    CKeyChooserWidget* m_chooser = nullptr;
    QLineEdit* m_other = nullptr;
};

// Runs before each test function, so no test sees the items or the focus left by another. The
// chooser starts with a count of 0, and the line edit gives the focus somewhere else to go.
void TestCKeyChooserWidget::init() {
    m_window = new QWidget();
    auto* layout = new QVBoxLayout(m_window);
    m_chooser = new CKeyChooserWidget(0, m_window);
    m_other = new QLineEdit(m_window);
    layout->addWidget(m_chooser);
    layout->addWidget(m_other);
    m_window->resize(300, 100);
    m_window->show();
    m_window->activateWindow();
    // Keyboard focus is granted only in an active window, so the focus tests depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

// The window owns the chooser and the line edit, so deleting it frees both. Their pointers are
// stale from here until init() sets them again.
void TestCKeyChooserWidget::cleanup() {
    delete m_window;
    m_window = nullptr;
}

// The last argument turns the signal off, so filling never counts as a change.
void TestCKeyChooserWidget::fill(const QStringList& items, int index) {
    m_chooser->reset(items, index, false);
}

// Plays a whole drag on the scroll handle: press, moves, release. Each entry is an offset from the
// centre of the handle, not from the previous position, so {3, 2, 4} means three moves downwards.
void TestCKeyChooserWidget::dragHandle(const QList<int>& moves) {
    auto* handle = m_chooser->findChild<CScrollButton*>();
    QVERIFY(handle);
    const QPoint local(handle->width() / 2, handle->height() / 2);
    // Delivers the event directly and at once, without moving the real pointer. For a move the
    // button is NoButton while buttons still holds the left one; on release it is the other way
    // round.
    const auto send = [&](QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent e(type, handle->mapFromGlobal(global), global, button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    };
    const QPoint centre = handle->mapToGlobal(local);
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    // While the handle is held the text can't be edited; dragEmitsOnceOnRelease checks that the
    // release ends this.
    QVERIFY(m_chooser->comboBox()->lineEdit()->isReadOnly());
    for (int dy : moves)
        send(QEvent::MouseMove, centre + QPoint(0, dy), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
}

void TestCKeyChooserWidget::emptyWidgetIsDisabledUntilFilled() {
    QVERIFY(!m_chooser->isEnabled());
    QCOMPARE(m_chooser->comboBox()->count(), 0);
    QCOMPARE(m_chooser->comboBox()->currentText(), QString());

    QSignalSpy changed(m_chooser, &CKeyChooserWidget::changed);
    // A count fills the box with the numbers from 1 up, so index 1 of 3 shows "2". The signal
    // carries the index, not the number.
    m_chooser->reset(3, 1, true);
    QVERIFY(m_chooser->isEnabled());
    QCOMPARE(m_chooser->comboBox()->currentText(), QStringLiteral("2"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);

    // An empty list takes the widget back to its disabled state, just like the count of 0 it was
    // built with.
    m_chooser->reset(QStringList(), 0, false);
    QVERIFY(!m_chooser->isEnabled());

    const QStringList items{QStringLiteral("x"), QStringLiteral("y")};
    CKeyChooserWidget fromList(&items);
    QVERIFY(fromList.isEnabled());
    QCOMPARE(fromList.comboBox()->currentText(), QStringLiteral("x"));
    // The cast picks the constructor that takes a list; a null list is treated like an empty one.
    CKeyChooserWidget fromNull(static_cast<const QStringList*>(nullptr));
    QVERIFY(!fromNull.isEnabled());
}

// The target is clamped to the five items: 3 + 5 = 8 becomes 4, and 1 - 3 = -2 becomes 0. A signal
// is due only if the index really moved, so a step beyond either end from the end itself stays
// silent.
void TestCKeyChooserWidget::changeComboClampsAndEmits_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("emits");
    QTest::newRow("+5 from second to last") << 3 << 5 << 4 << true;
    QTest::newRow("-3 from item 1") << 1 << -3 << 0 << true;
    QTest::newRow("+1 in the middle") << 2 << 1 << 3 << true;
    QTest::newRow("-1 on the first") << 0 << -1 << 0 << false;
    QTest::newRow("+1 on the last") << 4 << 1 << 4 << false;
    QTest::newRow("+1600 jump") << 0 << 1600 << 4 << true;
}

void TestCKeyChooserWidget::changeComboClampsAndEmits() {
    QFETCH(int, start);
    QFETCH(int, step);
    QFETCH(int, expected);
    QFETCH(bool, emits);
    fill({"a", "b", "c", "d", "e"}, start);
    QSignalSpy changed(m_chooser, &CKeyChooserWidget::changed);
    m_chooser->changeCombo(step);
    QCOMPARE(m_chooser->comboBox()->currentIndex(), expected);
    QCOMPARE(changed.count(), emits ? 1 : 0);
    if (emits)
        QCOMPARE(changed.at(0).at(0).toInt(), expected);
}

void TestCKeyChooserWidget::dragEmitsOnceOnRelease() {
    fill({"a", "b", "c", "d", "e", "f"}, 1);
    QSignalSpy changed(m_chooser, &CKeyChooserWidget::changed);
    // Three moves down take item 1 to item 4, "e". The spy sees the end of the drag alone, not
    // items 2 and 3 on the way.
    dragHandle({3, 2, 4});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 4);
    QCOMPARE(m_chooser->comboBox()->currentText(), QStringLiteral("e"));

    // Back and forth to where it started: nothing.
    changed.clear();
    // Down, up, down, up from item 4 passes through 5 and ends on 4 again, and the release then
    // has nothing to report.
    dragHandle({2, -3, 1, -2});
    QCOMPARE(m_chooser->comboBox()->currentIndex(), 4);
    QCOMPARE(changed.count(), 0);

    // The field is editable again and still reports typed keys.
    auto* edit = m_chooser->comboBox()->lineEdit();
    QVERIFY(!edit->isReadOnly());
    QVERIFY(qobject_cast<LmKeyLineEdit*>(edit));
    QSignalSpy focusOut(m_chooser, &CKeyChooserWidget::focusOut);
    edit->setText(QStringLiteral("b"));
    // The combo box is the focus proxy of its line edit, so keys are sent to the box, as they
    // would arrive in use.
    QTest::keyClick(m_chooser->comboBox(), Qt::Key_Return);
    QCOMPARE(focusOut.count(), 1);
    QCOMPARE(focusOut.at(0).at(0).toInt(), 1);
}

void TestCKeyChooserWidget::pickingTheSameItemEmitsOnce() {
    fill({"a", "b", "c"}, 0);
    QSignalSpy changed(m_chooser, &CKeyChooserWidget::changed);
    CKCComboBox* combo = m_chooser->comboBox();
    // Chooses a row the way a user does, through the open popup. Showing and hiding can take some
    // event-loop turns, hence the waits on both sides.
    const auto pick = [&](int row) {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(combo->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
    };
    pick(2);
    pick(2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 2);
    // The silent reset already selects item 2, yet picking it afterwards is reported again: a
    // reset also forgets which item was reported last. Without that, a choice made in the new list
    // could be lost.
    m_chooser->reset(QStringList{"a", "b", "c"}, 2, false);
    pick(2);
    QCOMPARE(changed.count(), 2);
}

// Only the report column that belongs to the pressed key is read. The value -1 means no signal and
// an unchanged index. Matching respects case, so "cc" doesn't find "Cc". With no match Return does
// nothing, while Tab falls back to the first item.
void TestCKeyChooserWidget::returnAndTab_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("returnReports");
    QTest::addColumn<int>("tabReports");
    QTest::newRow("matching") << "Cc" << int(Qt::Key_Return) << 2 << 2;
    QTest::newRow("matching, tab") << "Cc" << int(Qt::Key_Tab) << -1 << 2;
    QTest::newRow("no match, return") << "zz" << int(Qt::Key_Return) << -1 << -1;
    QTest::newRow("no match, tab") << "zz" << int(Qt::Key_Tab) << -1 << 0;
    QTest::newRow("other case, tab") << "cc" << int(Qt::Key_Tab) << -1 << 0;
}

void TestCKeyChooserWidget::returnAndTab() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, returnReports);
    QFETCH(int, tabReports);
    // Starting on item 1 keeps the outcomes apart: 0 is the fallback, 1 is unchanged and 2 is the
    // match.
    fill({"Aa", "Bb", "Cc"}, 1);
    m_chooser->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(m_chooser->comboBox()->hasFocus());
    QSignalSpy focusOut(m_chooser, &CKeyChooserWidget::focusOut);
    m_chooser->comboBox()->lineEdit()->setText(typed);
    QTest::keyClick(m_chooser->comboBox(), Qt::Key(key));
    const int expected = key == Qt::Key_Tab ? tabReports : returnReports;
    if (expected < 0) {
        QCOMPARE(focusOut.count(), 0);
        QCOMPARE(m_chooser->comboBox()->currentIndex(), 1);
    } else {
        QCOMPARE(focusOut.count(), 1);
        QCOMPARE(focusOut.at(0).at(0).toInt(), expected);
        QCOMPARE(m_chooser->comboBox()->currentIndex(), expected);
    }
    // Tab has to move the focus on even when the typed text matched nothing.
    if (key == Qt::Key_Tab)
        QTRY_VERIFY(m_other->hasFocus());
}

// A handler that refills the widget while changed is still being sent must not get through. Here
// the inner reset asks for a signal too, so accepting it would call the handler again without end.
// The list and the selection of the outer reset survive.
void TestCKeyChooserWidget::resetFromItsOwnSignalIsRefused() {
    QStringList seen;
    connect(m_chooser, &CKeyChooserWidget::changed, this, [&](int) {
        seen << m_chooser->comboBox()->currentText();
        m_chooser->reset(QStringList{"other"}, 0, true);
    });
    m_chooser->reset(QStringList{"first", "second"}, 1, true);
    QCOMPARE(seen, QStringList{"second"});
    QCOMPARE(m_chooser->comboBox()->count(), 2);
    QCOMPARE(m_chooser->comboBox()->currentText(), QStringLiteral("second"));
}

void TestCKeyChooserWidget::setItemSelectsWithoutSignal() {
    fill({"a", "b", "c"}, 0);
    QSignalSpy changed(m_chooser, &CKeyChooserWidget::changed);
    QVERIFY(m_chooser->setItem(QStringLiteral("c")));
    QCOMPARE(m_chooser->comboBox()->currentIndex(), 2);
    // The lookup is exact, so "C" misses "c". A miss returns false and also clears the selection
    // to -1 instead of keeping the old item.
    QVERIFY(!m_chooser->setItem(QStringLiteral("C")));
    QCOMPARE(m_chooser->comboBox()->currentIndex(), -1);
    QCOMPARE(changed.count(), 0);
}

void TestCKeyChooserWidget::programFocusSelectsTheWholeKey() {
    fill({"Genesis", "Exodus"}, 1);
    auto* edit = m_chooser->comboBox()->lineEdit();
    m_other->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_other->hasFocus());
    // Removes any selection left from before, so the empty selection checked below can be put down
    // to the mouse focus alone.
    edit->deselect();
    m_chooser->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(m_chooser->comboBox()->hasFocus());
    QCOMPARE(edit->selectedText(), QString());
    m_other->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_other->hasFocus());
    // Focus given by the program selects the key, so that typing replaces it; with the mouse
    // reason above, the click position is left alone.
    m_chooser->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_chooser->comboBox()->hasFocus());
    QCOMPARE(edit->selectedText(), QStringLiteral("Exodus"));
}

QTEST_MAIN(TestCKeyChooserWidget)
#include "tst_ckeychooserwidget.moc"
