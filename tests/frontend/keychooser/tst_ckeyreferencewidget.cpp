// lumora-test: xvfb
#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/keychooser/cscrollbutton.h"
#include "frontend/keychooser/cscrollerwidgetset.h"
#include "frontend/keychooser/versekeychooser/ckeyreferencewidget.h"
#include "frontend/keychooser/versekeychooser/lmdropdownchooserbutton.h"
#include "testkit/backend.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <functional>

namespace {
const QString kjv = QStringLiteral("engKJV2006eb");
const QString web = QStringLiteral("engWEB2015eb");
} // namespace

// Tests the reference line for verses: typing, the three scroller columns, the drop-down menus and
// the strip that holds them. A test calls build() for a work and a starting verse, then usually
// record(), acts on a child widget found by its object name, and compares the signal log and the
// line. The log shows order as well as number: beforeChange comes while the key still stands on
// the old verse, changed once it stands on the new one.
class TestCKeyReferenceWidget : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedReference_data();
    void typedReference();
    void stepping_data();
    void stepping();
    void wheelOverColumnsAndButtons();
    void dragEmitsOnceOnRelease_data();
    void dragEmitsOnceOnRelease();
    void menusListTheWork_data();
    void menusListTheWork();
    void choosingFromTheMenus_data();
    void choosingFromTheMenus();
    void quickReleaseNeverChooses();
    void stripFollowsTheMouse();
    void lineWidensButNeverShrinks();
    void clearAndProgramFocus();

private:
    void build(const QString& work, const QString& at);
    QString line() const { return m_edit->text(); }
    CScrollerWidgetSet* scroller(const char* name) const;
    LmDropdownChooserButton* dropdown(const char* name) const;
    /// Presses the drop-down button and runs body on its menu while the
    /// button's menu loop runs; the menu is closed afterwards if body left it open.
    bool withMenu(const char* button, const std::function<void(QMenu*)>& body);
    /// Records "before <key>" and "changed <key>" as the signals come.
    QStringList* record();

    // Owns the reference widget and the line edits, which are its children or further descendants.
    // The key has no parent here and is deleted on its own.
    QWidget* m_window = nullptr;
    CKeyReferenceWidget* m_ref = nullptr;
    CSwordVerseKey* m_key = nullptr;
    QLineEdit* m_edit = nullptr;
    QLineEdit* m_other = nullptr;
    // Filled by the connections made in record() and emptied by init(), so entries never carry
    // over between tests or data rows.
    QStringList m_log;
};

void TestCKeyReferenceWidget::initTestCase() {
    QVERIFY(testkit::startBackend({testkit::systemLibrary()}));
    QVERIFY(CPointers::backend()->findModuleByName(kjv));
    QVERIFY(CPointers::backend()->findModuleByName(web));
}

// Runs before each data row as well. The window is not made here, because its work and verse
// differ from row to row; build() does that.
void TestCKeyReferenceWidget::init() {
    m_log.clear();
    // Keep the real pointer off the window: its enter events show the strip.
    QCursor::setPos(1270, 790);
}

// The window goes first, since the reference widget inside it was given a pointer to the key.
// Resetting both pointers keeps a later cleanup harmless if build() stopped early, as deleting
// null does nothing.
void TestCKeyReferenceWidget::cleanup() {
    delete m_window;
    m_window = nullptr;
    delete m_key;
    m_key = nullptr;
}

void TestCKeyReferenceWidget::build(const QString& work, const QString& at) {
    // The cast gives null for an unknown work and for one that is not a Bible, and the check below
    // stops both.
    auto* bible =
        qobject_cast<CSwordBibleModuleInfo*>(CPointers::backend()->findModuleByName(work));
    QVERIFY(bible);
    m_key = new CSwordVerseKey(bible);
    m_key->key(at);
    m_window = new QWidget();
    auto* layout = new QVBoxLayout(m_window);
    // The widget and the test share one key object, so the test can move the key from outside and
    // see the line follow.
    m_ref = new CKeyReferenceWidget(bible, m_key, m_window);
    m_other = new QLineEdit(m_window);
    layout->addWidget(m_ref);
    // The stretch pushes the second line edit to the bottom and leaves free space under the
    // reference line, where the strip opens.
    layout->addStretch();
    layout->addWidget(m_other);
    m_window->resize(500, 200);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_edit = m_ref->findChild<QLineEdit*>(QStringLiteral("referenceEdit"));
    QVERIFY(m_edit);
    // The starting verse has to be spelled the way the key prints it: "Psalms 23:1" works, an
    // abbreviation would fail here.
    QCOMPARE(line(), at);
}

// Call it once, after build(): the connections need the new widget, and a second call would log
// each signal twice.
QStringList* TestCKeyReferenceWidget::record() {
    connect(m_ref, &CKeyReferenceWidget::beforeChange, this,
            [this](CSwordVerseKey* k) { m_log << "before " + k->key(); });
    connect(m_ref, &CKeyReferenceWidget::changed, this, [this](CSwordVerseKey* k) {
        // The signal must hand out the very key the widget was given, not a copy.
        QCOMPARE(k, m_key);
        m_log << "changed " + k->key();
    });
    return &m_log;
}

CScrollerWidgetSet* TestCKeyReferenceWidget::scroller(const char* name) const {
    return m_ref->findChild<CScrollerWidgetSet*>(QLatin1String(name));
}

// Searches from the window, because the strip with these buttons is a child of the window and not
// of the reference widget, as stripFollowsTheMouse checks.
LmDropdownChooserButton* TestCKeyReferenceWidget::dropdown(const char* name) const {
    return m_window->findChild<LmDropdownChooserButton*>(QLatin1String(name));
}

bool TestCKeyReferenceWidget::withMenu(const char* button,
                                       const std::function<void(QMenu*)>& body) {
    QEvent enter(QEvent::Enter);
    // The buttons can be pressed only while the strip shows. The real pointer is kept away, so an
    // enter event is sent by hand.
    QApplication::sendEvent(m_ref, &enter);
    LmDropdownChooserButton* b = dropdown(button);
    if (!b || !b->isVisible())
        return false;
    bool ran = false;
    // Has to be queued before the press below, which doesn't return while the menu is open; the
    // timer then fires inside the menu's own event loop. The captured references stay valid
    // because this function is still waiting in the press.
    QTimer::singleShot(0, this, [&] {
        QMenu* menu = b->menu();
        if (QTest::qWaitFor([menu] { return menu->isVisible(); })) {
            body(menu);
            ran = true;
        }
        // A menu left open would keep its loop running and the press below would never return, so
        // it is closed even if the body gave up early.
        if (menu->isVisible())
            menu->hide();
    });
    QTest::mousePress(b, Qt::LeftButton);
    // Stays false when the menu did not open, so a body that never ran can't pass for a success.
    return ran;
}

void TestCKeyReferenceWidget::typedReference_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The line shows the key's own spelling, not the typed text, which is why "Rom" comes back as
    // "Romans".
    QTest::newRow("KJV reference") << kjv << "John 3:16" << "John 3:16";
    QTest::newRow("KJV abbreviation") << kjv << "Rom 8:28" << "Romans 8:28";
    QTest::newRow("KJV empty line") << kjv << "" << "Genesis 1:1";
    // Verses past the end of a chapter run on into the next ones. John 3 has 36 verses, leaving 63
    // of the 99; John 4 takes 54 of them, which ends on John 5:9.
    QTest::newRow("KJV past the chapter") << kjv << "John 3:99" << "John 5:9";
    QTest::newRow("WEB deuterocanon") << web << "Tobit 2:3" << "Tobit 2:3";
    QTest::newRow("WEB empty line") << web << "" << "Genesis 1:1";
    // Out of range, and longer than any reference: the same verse every time,
    // or the key stays.
    QTest::newRow("KJV out of range") << kjv << "Gen 999:999" << "Acts 5:35";
    // Text that is no reference leaves the key on the starting verse of the test, Psalms 23:1.
    // Both signals are still expected, naming that same verse.
    QTest::newRow("KJV 5,000 letters") << kjv << QString(5000, 'a') << "Psalms 23:1";
    QTest::newRow("WEB 10,000 digits") << web << "Gen " + QString(10000, '1') << "Psalms 23:1";
}

void TestCKeyReferenceWidget::typedReference() {
    QFETCH(QString, work);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    build(work, QStringLiteral("Psalms 23:1"));
    record();
    m_edit->setText(typed);
    QTest::keyClick(m_edit, Qt::Key_Return);
    // Announced while the key still stands on the old verse.
    QCOMPARE(m_log, (QStringList{"before Psalms 23:1", "changed " + shown}));
    QCOMPARE(line(), shown);
}

// The up arrow goes back and the down arrow goes on. A chapter step lands on verse 1 and a book
// step on 1:1, while a verse step runs over the chapter end, from John 3:36 to John 4:1. The order
// of books comes from the work: Malachi is followed by Matthew in one and by Tobit in the other.
// At the first and the last verse the key stays.
void TestCKeyReferenceWidget::stepping_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("verse back") << kjv << "verseScroller" << "scrollerUp" << "John 3:16"
                                << "John 3:15";
    QTest::newRow("verse on over a chapter") << kjv << "verseScroller" << "scrollerDown"
                                             << "John 3:36" << "John 4:1";
    QTest::newRow("chapter on") << kjv << "chapterScroller" << "scrollerDown" << "John 3:16"
                                << "John 4:1";
    QTest::newRow("book on into the NT") << kjv << "bookScroller" << "scrollerDown"
                                         << "Malachi 4:6" << "Matthew 1:1";
    QTest::newRow("first verse back stays") << kjv << "verseScroller" << "scrollerUp"
                                            << "Genesis 1:1" << "Genesis 1:1";
    QTest::newRow("WEB book on into the deuterocanon") << web << "bookScroller" << "scrollerDown"
                                                       << "Malachi 4:6" << "Tobit 1:1";
    QTest::newRow("WEB verse back") << web << "verseScroller" << "scrollerUp" << "Tobit 2:3"
                                    << "Tobit 2:2";
    QTest::newRow("WEB last verse on stays") << web << "verseScroller" << "scrollerDown"
                                             << "Revelation of John 22:21"
                                             << "Revelation of John 22:21";
}

void TestCKeyReferenceWidget::stepping() {
    QFETCH(QString, work);
    QFETCH(QString, column);
    QFETCH(QString, arrow);
    QFETCH(QString, from);
    QFETCH(QString, to);
    build(work, from);
    record();
    CScrollerWidgetSet* set = scroller(qPrintable(column));
    QVERIFY(set);
    // The arrow buttons have the same names in each column, so the search is limited to the chosen
    // one.
    auto* button = set->findChild<QToolButton*>(arrow);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Both signals are due even at the ends of the work, where from and to are the same verse. A
    // drag back to its start behaves differently and sends no changed.
    QCOMPARE(m_log, (QStringList{"before " + from, "changed " + to}));
    QCOMPARE(line(), to);
}

void TestCKeyReferenceWidget::wheelOverColumnsAndButtons() {
    build(kjv, QStringLiteral("John 3:16"));
    record();
    // A positive delta means turning the wheel away from the user. The event goes straight to the
    // widget, at its centre, without a real pointer.
    const auto wheel = [](QWidget* w, int delta) {
        const QPoint local(w->width() / 2, w->height() / 2);
        QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    // Away from the user: one chapter back; towards: one book on, whatever
    // the notch size.
    wheel(scroller("chapterScroller"), 120);
    QCOMPARE(line(), QStringLiteral("John 2:1"));
    // Three notches in one event, -360, still make a single step from John to Acts, and the book
    // step drops the chapter and verse.
    wheel(scroller("bookScroller"), -360);
    QCOMPARE(line(), QStringLiteral("Acts 1:1"));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_ref, &enter);
    wheel(dropdown("verseDropdown"), -120);
    QCOMPARE(line(), QStringLiteral("Acts 1:2"));
    // Each "before" names the verse the previous step ended on, so a key moved too early or a step
    // counted twice would show up here.
    QCOMPARE(m_log, (QStringList{"before John 3:16", "changed John 2:1", "before John 2:1",
                                 "changed Acts 1:1", "before Acts 1:1", "changed Acts 1:2"}));
}

void TestCKeyReferenceWidget::dragEmitsOnceOnRelease_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<QString>("end");
    QTest::newRow("KJV five chapters on") << kjv << QList<int>{3, 3, 3, 3, 3} << "Genesis 6:1";
    QTest::newRow("KJV back where it started") << kjv << QList<int>{3, 3, -3, -3}
                                               << "Genesis 1:1";
    QTest::newRow("WEB five chapters on") << web << QList<int>{3, 3, 3, 3, 3} << "Genesis 6:1";
}

// Drags the chapter handle through the same press, move and release that a mouse would cause. The
// end verse decides what is expected: the line follows each move, but changed is sent on release,
// and only if the key ended somewhere new.
void TestCKeyReferenceWidget::dragEmitsOnceOnRelease() {
    QFETCH(QString, work);
    QFETCH(QList<int>, moves);
    QFETCH(QString, end);
    build(work, QStringLiteral("Genesis 1:1"));
    record();
    auto* handle = scroller("chapterScroller")->findChild<CScrollButton*>();
    QVERIFY(handle);
    const QPoint local(handle->width() / 2, handle->height() / 2);
    const QPoint centre = handle->mapToGlobal(local);
    const auto send = [&](QEvent::Type type, int dy, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent e(type, local + QPoint(0, dy), centre + QPoint(0, dy), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    };
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
    QStringList shown;
    // Each offset counts from the press point, not from the last move. In the row that returns,
    // the chapters go 1, 2, 3, 2, 1.
    for (int dy : moves) {
        send(QEvent::MouseMove, dy, Qt::NoButton, Qt::LeftButton);
        shown << line();
    }
    send(QEvent::MouseButtonRelease, 0, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(line(), end);
    // The line followed every step; the window hears of the drag once.
    QCOMPARE(shown.size(), moves.size());
    // beforeChange comes with each move, so the row that ends where it began still logs four of
    // them and no changed.
    QCOMPARE(m_log.filter(QStringLiteral("before")).size(), moves.size());
    const QStringList changes = m_log.filter(QStringLiteral("changed"));
    if (end == QLatin1String("Genesis 1:1"))
        QCOMPARE(changes, QStringList());
    else
        QCOMPARE(changes, QStringList{"changed " + end});
}

void TestCKeyReferenceWidget::menusListTheWork_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("KJV books") << kjv << "John 3:16" << "bookDropdown" << 66 << "Genesis"
                               << "Revelation of John";
    // The verse starts in chapter 4, yet the menu lists chapters 1 to 50: it covers the whole book
    // and doesn't begin at the current place.
    QTest::newRow("KJV chapters of Genesis") << kjv << "Genesis 4:1" << "chapterDropdown" << 50
                                             << "1" << "50";
    QTest::newRow("KJV verses of John 3") << kjv << "John 3:16" << "verseDropdown" << 36 << "1"
                                          << "36";
    QTest::newRow("WEB chapters of Tobit") << web << "Tobit 1:1" << "chapterDropdown" << 14
                                           << "1" << "14";
}

void TestCKeyReferenceWidget::menusListTheWork() {
    QFETCH(QString, work);
    QFETCH(QString, at);
    QFETCH(QString, button);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    build(work, at);
    for (int round = 0; round < 2; ++round) {
        // Opened again, the menu is filled afresh, not appended to.
        QStringList texts;
        QVERIFY(withMenu(qPrintable(button), [&](QMenu* menu) {
            for (QAction* a : menu->actions())
                texts << a->text();
        }));
        // If the second opening appended, the row with 66 books would count 132 here.
        QCOMPARE(texts.size(), count);
        QCOMPARE(texts.first(), first);
        QCOMPARE(texts.last(), last);
    }
}

// A new book starts at 1:1 and a new chapter at verse 1, while a new verse keeps the chapter.
// Choosing the entry that is already current leaves the key alone, verse included: chapter 3 keeps
// John 3:16 and sends changed without beforeChange.
void TestCKeyReferenceWidget::choosingFromTheMenus_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("another book") << kjv << "bookDropdown" << "Exodus"
                                  << QStringList{"before John 3:16", "changed Exodus 1:1"};
    QTest::newRow("the current chapter") << kjv << "chapterDropdown" << "3"
                                         << QStringList{"changed John 3:16"};
    QTest::newRow("another chapter") << kjv << "chapterDropdown" << "7"
                                     << QStringList{"before John 3:16", "changed John 7:1"};
    QTest::newRow("another verse") << kjv << "verseDropdown" << "2"
                                   << QStringList{"before John 3:16", "changed John 3:2"};
    QTest::newRow("WEB deuterocanonical book") << web << "bookDropdown" << "Sirach"
                                               << QStringList{"before John 3:16",
                                                              "changed Sirach 1:1"};
    QTest::newRow("WEB the current verse") << web << "verseDropdown" << "16"
                                           << QStringList{"changed John 3:16"};
}

void TestCKeyReferenceWidget::choosingFromTheMenus() {
    QFETCH(QString, work);
    QFETCH(QString, button);
    QFETCH(QString, entry);
    QFETCH(QStringList, log);
    build(work, QStringLiteral("John 3:16"));
    record();
    bool found = false;
    QVERIFY(withMenu(qPrintable(button), [&](QMenu* menu) {
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == entry)
                action = a;
        if (!action)
            return;
        // Set before the click, so a missing entry is reported by name and not mistaken for a
        // choice that had no effect.
        found = true;
        // The menu ignores a click that follows its opening too closely, as
        // quickReleaseNeverChooses shows, so the click has to wait.
        QTest::qWait(350);
        menu->setActiveAction(action);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(action).center());
        QTRY_VERIFY(!menu->isVisible());
    }));
    QVERIFY2(found, qPrintable(entry));
    QCOMPARE(m_log, log);
    // "changed " is 8 characters long, so cutting them off leaves the verse: "changed John 7:1"
    // gives "John 7:1".
    QCOMPARE(line(), log.last().mid(8));
    // the strip goes with the choice, without the mouse leaving the line
    QWidget* strip = m_window->findChild<QWidget*>(QStringLiteral("dropDownStrip"));
    QVERIFY(strip);
    QVERIFY(!strip->isVisible());
}

void TestCKeyReferenceWidget::quickReleaseNeverChooses() {
    build(kjv, QStringLiteral("John 3:16"));
    record();
    bool quickIgnored = false;
    QVERIFY(withMenu("chapterDropdown", [&](QMenu* menu) {
        // Entry 6, counted from 0, is chapter 7. value() gives null if the menu is shorter, where
        // at() would be out of range.
        QAction* seven = menu->actions().value(6);
        if (!seven)
            return;
        menu->setActiveAction(seven);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(seven).center());
        // Must be read before the wait: at this point the menu is still open and no signal has
        // come, so the early click did nothing.
        quickIgnored = menu->isVisible() && m_log.isEmpty();
        QTest::qWait(350);
        // The same click at the same spot works after the pause, which shows that time alone made
        // the difference.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(seven).center());
        QTRY_VERIFY(!menu->isVisible());
    }));
    QVERIFY(quickIgnored);
    QCOMPARE(line(), QStringLiteral("John 7:1"));
}

void TestCKeyReferenceWidget::stripFollowsTheMouse() {
    build(kjv, QStringLiteral("John 3:16"));
    QWidget* strip = m_window->findChild<QWidget*>(QStringLiteral("dropDownStrip"));
    QVERIFY(strip);
    QVERIFY(!strip->isVisible());
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(m_ref, &enter);
    QVERIFY(strip->isVisible());
    // As a child of the window the strip can lie over whatever is below the line; inside the
    // reference widget it would be cut off at its edge.
    QCOMPARE(strip->parentWidget(), m_window);
    const QPoint below = m_edit->mapTo(m_window, QPoint(0, m_edit->height()));
    // The strip's geometry is relative to the window, so the lower left corner of the line is
    // mapped into the same coordinates before comparing.
    QCOMPARE(strip->geometry().topLeft(), below);
    QCOMPARE(strip->width(), m_edit->width());

    // From the line down onto the strip: it stays.
    QApplication::sendEvent(m_ref, &leave);
    QApplication::sendEvent(strip, &enter);
    // Longer than the half second after which the strip hides, so a timer still running from the
    // leave event would have closed it by now.
    QTest::qWait(700);
    QVERIFY(strip->isVisible());
    // Leaving both hides it half a second later.
    QApplication::sendEvent(strip, &leave);
    // Well within the half second: the strip must not vanish the moment the mouse leaves.
    QTest::qWait(200);
    QVERIFY(strip->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!strip->isVisible(), 1000);
}

void TestCKeyReferenceWidget::lineWidensButNeverShrinks() {
    build(kjv, QStringLiteral("Jude 1:1"));
    const int start = m_edit->minimumWidth();
    // Moves the shared key directly, not through the widget, and the line has to follow. The key
    // also prints the book as "I Thessalonians", so the width is measured on the printed text.
    m_key->key(QStringLiteral("1 Thessalonians 5:28"));
    QCOMPARE(line(), QStringLiteral("I Thessalonians 5:28"));
    const int wide = m_edit->minimumWidth();
    QVERIFY(wide > start);
    QVERIFY(wide >= m_edit->fontMetrics().horizontalAdvance(line()));
    m_key->key(QStringLiteral("Jude 1:1"));
    // Going back to the short reference keeps the wider minimum, so the line doesn't jump in size
    // while someone steps through verses.
    QCOMPARE(m_edit->minimumWidth(), wide);
}

void TestCKeyReferenceWidget::clearAndProgramFocus() {
    build(kjv, QStringLiteral("John 3:16"));
    m_other->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_other->hasFocus());
    m_ref->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_edit->hasFocus());
    // Focus from the program selects the whole reference, ready to be typed over.
    QCOMPARE(m_edit->selectedText(), QStringLiteral("John 3:16"));

    m_other->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_other->hasFocus());
    QTest::mouseClick(m_edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, m_edit->height() / 2));
    QTRY_VERIFY(m_edit->hasFocus());
    // A click near the left edge only places the cursor; selecting everything would get in the way
    // of correcting one digit.
    QCOMPARE(m_edit->selectedText(), QString());

    m_other->setFocus(Qt::OtherFocusReason);
    // The button empties the line and brings the focus back to it, so a new reference can be typed
    // straight away.
    QTest::mouseClick(m_ref->findChild<QToolButton*>(QStringLiteral("clearReference")),
                      Qt::LeftButton);
    QCOMPARE(line(), QString());
    QTRY_VERIFY(m_edit->hasFocus());
}

QTEST_MAIN(TestCKeyReferenceWidget)
#include "tst_ckeyreferencewidget.moc"
