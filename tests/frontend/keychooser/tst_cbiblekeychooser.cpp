// lumora-test: xvfb
#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/keys/cswordldkey.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/keychooser/clexiconkeychooser.h"
#include "frontend/keychooser/cscrollerwidgetset.h"
#include "frontend/keychooser/lmhistory.h"
#include "frontend/keychooser/versekeychooser/cbiblekeychooser.h"
#include "frontend/keychooser/versekeychooser/lmdropdownchooserbutton.h"
#include "testkit/backend.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
const QString kjv = QStringLiteral("engKJV2006eb");
const QString web = QStringLiteral("engWEB2015eb");

// Ends the whole test program when a work is missing, so callers can use the result without a null
// check.
CSwordModuleInfo* work(const QString& name) {
    CSwordModuleInfo* w = CPointers::backend()->findModuleByName(name);
    if (!w)
        qFatal("missing work %s", qPrintable(name));
    return w;
}
} // namespace

// Checks that the chooser announces a move with the key being left, then changes the key and
// reports the new one. Most of this runs on a window made by build, whose connections write both
// signals into one log, so their order and number can be compared. QtTest calls init before and
// cleanup after each function and data row.
class TestCBibleKeyChooser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void factoryMakesTheChooserOfTheFirstWork_data();
    void factoryMakesTheChooserOfTheFirstWork();
    void withoutBibleThereIsNothingToChoose();
    void pathsAnnounceThenChange_data();
    void pathsAnnounceThenChange();
    void aChangeDuringTheWindowsLookupIsDropped();
    void historyMovesSetTheKeyOnce();
    void setModulesRebindsTheKey();

private:
    void build(const QString& name, const QString& at);

    // The history and the window's widgets are freed together with m_window, so these pointers are
    // stale once cleanup has run.
    LMHistory* m_history = nullptr;
    QWidget* m_window = nullptr;
    CBibleKeyChooser* m_chooser = nullptr;
    // Belongs to the test, while the chooser works on the same object; this is how the tests see
    // where the chooser has moved it.
    CSwordVerseKey* m_key = nullptr;
    QLineEdit* m_edit = nullptr;
    QStringList m_log;
};

void TestCBibleKeyChooser::initTestCase() {
    QVERIFY(testkit::startBackend({testkit::fixtureLibrary(), testkit::systemLibrary()}));
}

void TestCBibleKeyChooser::init() {
    m_log.clear();
    // Puts the pointer at the same place before each run, so that a position left by an earlier
    // test does not cause hover effects.
    QCursor::setPos(1270, 790);
}

void TestCBibleKeyChooser::cleanup() {
    // The window goes first because the chooser in it still refers to the key. Tests that never
    // call build leave both pointers null, and deleting null does nothing.
    delete m_window;
    m_window = nullptr;
    delete m_key;
    m_key = nullptr;
}

// Shows a chooser for one work at the given key. The signals are connected last, so whatever
// construction emits does not get into the log.
void TestCBibleKeyChooser::build(const QString& name, const QString& at) {
    m_window = new QWidget();
    m_history = new LMHistory(m_window);
    m_key = new CSwordVerseKey(work(name));
    m_key->key(at);
    m_chooser = new CBibleKeyChooser({work(name)}, m_history, m_key, m_window);
    m_chooser->resize(400, 40);
    m_window->resize(450, 120);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_edit = m_chooser->findChild<QLineEdit*>(QStringLiteral("referenceEdit"));
    QVERIFY(m_edit);
    QCOMPARE(m_edit->text(), at);
    connect(m_chooser, &CKeyChooser::beforeKeyChange, this,
            [this](const QString& k) { m_log << "before " + k; });
    connect(m_chooser, &CKeyChooser::keyChanged, this, [this](CSwordKey* k) {
        m_log << "changed " + k->key();
    });
}

void TestCBibleKeyChooser::factoryMakesTheChooserOfTheFirstWork_data() {
    QTest::addColumn<QStringList>("works");
    QTest::addColumn<QString>("kind");
    QTest::newRow("Bible") << QStringList{kjv} << "CBibleKeyChooser";
    QTest::newRow("commentary") << QStringList{"MHCC"} << "CBibleKeyChooser";
    QTest::newRow("lexicon") << QStringList{"StrongsGreek"} << "CLexiconKeyChooser";
    // The first work decides: a lexicon followed by a Bible still gets the lexicon chooser.
    QTest::newRow("lexicon then Bible") << QStringList{"Nave", kjv} << "CLexiconKeyChooser";
    QTest::newRow("general book") << QStringList{"LmTestBook"} << "CBookKeyChooser";
    QTest::newRow("no works") << QStringList() << "";
}

void TestCBibleKeyChooser::factoryMakesTheChooserOfTheFirstWork() {
    QFETCH(QStringList, works);
    QFETCH(QString, kind);
    QList<CSwordModuleInfo*> list;
    for (const QString& name : works)
        list << work(name);
    QWidget parent;
    LMHistory history(&parent);
    std::unique_ptr<CSwordKey> key(list.isEmpty() ? nullptr : CSwordKey::createInstance(list.first()));
    CKeyChooser* chooser = CKeyChooser::createInstance(list, &history, key.get(), &parent);
    if (kind.isEmpty()) {
        QVERIFY(!chooser);
        return;
    }
    QVERIFY(chooser);
    // The class name from the meta object tells the real type behind the base pointer, so the
    // table can hold plain names.
    QCOMPARE(QString::fromLatin1(chooser->metaObject()->className()), kind);
    QCOMPARE(chooser->parentWidget(), &parent);
    QCOMPARE(chooser->key(), key.get());
}

void TestCBibleKeyChooser::withoutBibleThereIsNothingToChoose() {
    QWidget parent;
    LMHistory history(&parent);
    std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(work("StrongsGreek")));
    // Has to be set up before the constructor, which prints the warning. QtTest also fails the
    // test if the message does not come.
    QTest::ignoreMessage(QtWarningMsg, "CBibleKeyChooser: module is not a Bible or commentary!");
    CBibleKeyChooser chooser({work("StrongsGreek")}, &history, key.get(), &parent);
    QVERIFY(!chooser.key());
    QVERIFY(!chooser.findChild<QLineEdit*>());
}

// Six rows cross two works with three ways to move, and a seventh types a book that is tried in
// the second work alone. From John 3:16, one step leads to 3:17 and the fifth menu entry to 3:5.
void TestCBibleKeyChooser::pathsAnnounceThenChange_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("to");
    for (const QString& w : {kjv, web}) {
        const char* tag = w == kjv ? "KJV" : "WEB";
        QTest::addRow("%s typed", tag) << w << "typed" << "Romans 8:28";
        QTest::addRow("%s stepped", tag) << w << "stepped" << "John 3:17";
        QTest::addRow("%s menu", tag) << w << "menu" << "John 3:5";
    }
    QTest::newRow("WEB typed deuterocanon") << web << "typed" << "Judith 8:1";
}

void TestCBibleKeyChooser::pathsAnnounceThenChange() {
    QFETCH(QString, work);
    QFETCH(QString, path);
    QFETCH(QString, to);
    build(work, QStringLiteral("John 3:16"));
    m_chooser->setKey(m_key); // as the window's first lookup does
    // Drops what the first setKey logged. The spy is also created after it, so log and spy cover
    // just the move under test.
    m_log.clear();
    QSignalSpy history(m_history, &LMHistory::historyChanged);
    if (path == QLatin1String("typed")) {
        m_edit->setText(to);
        QTest::keyClick(m_edit, Qt::Key_Return);
    } else if (path == QLatin1String("stepped")) {
        auto* column = m_chooser->findChild<CScrollerWidgetSet*>(QStringLiteral("verseScroller"));
        QVERIFY(column);
        QTest::mouseClick(column->findChild<QToolButton*>(QStringLiteral("scrollerDown")),
                          Qt::LeftButton);
    } else {
        // The pointer is kept elsewhere by init, so the hover that brings up the dropdown buttons
        // is sent as an event.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(m_chooser->findChild<QWidget*>(QStringLiteral("verseKeyReference")),
                                &enter);
        auto* button =
            m_window->findChild<LmDropdownChooserButton*>(QStringLiteral("verseDropdown"));
        QVERIFY(button && button->isVisible());
        bool chosen = false;
        // Queued before the press, because the press opens the menu and does not return until the
        // menu has closed.
        QTimer::singleShot(0, this, [&] {
            QMenu* menu = button->menu();
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
                return;
            QTest::qWait(350);
            // Position 4 is the fifth entry, verse 5. For a shorter menu value() gives null,
            // chosen stays false and the check after the press fails.
            QAction* five = menu->actions().value(4);
            if (five) {
                menu->setActiveAction(five);
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(five).center());
                chosen = true;
            }
            // A menu still open here would keep the press below from returning.
            if (menu->isVisible())
                menu->hide();
        });
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(chosen);
    }
    // Exactly one announcement with the old key, then one change with the new key; an extra or
    // swapped signal fails the comparison.
    QCOMPARE(m_log, (QStringList{"before John 3:16", "changed " + to}));
    QCOMPARE(m_chooser->key()->key(), to);
    QCOMPARE(m_key->key(), to);
    QCOMPARE(m_edit->text(), to);
    // The history has recorded the new key after the first one.
    QCOMPARE(history.count(), 1);
    QCOMPARE(history.at(0).at(0).toBool(), true);
    QCOMPARE(m_history->getBackList().first()->text(), QStringLiteral("John 3:16"));
}

void TestCBibleKeyChooser::aChangeDuringTheWindowsLookupIsDropped() {
    build(kjv, QStringLiteral("John 3:16"));
    auto* column = m_chooser->findChild<CScrollerWidgetSet*>(QStringLiteral("verseScroller"));
    QToolButton* down = column->findChild<QToolButton*>(QStringLiteral("scrollerDown"));
    bool nested = false;
    // Clicks again while the first change is still being delivered. The first click leads from
    // 3:16 to 3:17, the nested one to 3:18 without a second report. The flag limits this to one
    // nested click.
    connect(m_chooser, &CKeyChooser::keyChanged, this, [&] {
        if (nested)
            return;
        nested = true;
        down->click();
    });
    QTest::mouseClick(down, Qt::LeftButton);
    // The key moved twice, but only the first change reached the window.
    QCOMPARE(m_key->key(), QStringLiteral("John 3:18"));
    QCOMPARE(m_log.filter(QStringLiteral("changed")), QStringList{"changed John 3:17"});
}

// Going back must not count as a new visit: the entry moves from the back list to the forward
// list, and the signals come once.
void TestCBibleKeyChooser::historyMovesSetTheKeyOnce() {
    build(web, QStringLiteral("Genesis 1:1"));
    m_chooser->setKey(m_key);
    m_edit->setText(QStringLiteral("Tobit 1:1"));
    QTest::keyClick(m_edit, Qt::Key_Return);
    QCOMPARE(m_history->getBackList().size(), 1);
    m_log.clear();
    m_history->back();
    // announced with the key being left, so that changed text is saved there
    QCOMPARE(m_log, (QStringList{"before Tobit 1:1", "changed Genesis 1:1"}));
    QCOMPARE(m_edit->text(), QStringLiteral("Genesis 1:1"));
    QCOMPARE(m_history->getFwList().size(), 1);
    QCOMPARE(m_history->getBackList().size(), 0);
}

void TestCBibleKeyChooser::setModulesRebindsTheKey() {
    build(web, QStringLiteral("Tobit 2:3"));
    // With true the chooser reports the change of works, while the call with false further down
    // must leave the log empty.
    m_chooser->setModules({work(kjv)}, true);
    // KJV has no Tobit: the key is brought into its bounds and shown again.
    QVERIFY(m_log.last().startsWith(QLatin1String("changed ")));
    // Which verse the key lands on is left open; what counts is that the field shows the same key
    // that the test's own object now holds, bound to the new work.
    QCOMPARE(m_edit->text(), m_key->key());
    QCOMPARE(m_key->module(), work(kjv));
    m_log.clear();
    m_chooser->setModules({work("StrongsGreek")}, false);
    QCOMPARE(m_log, QStringList());
}

QTEST_MAIN(TestCBibleKeyChooser)
#include "tst_cbiblekeychooser.moc"
