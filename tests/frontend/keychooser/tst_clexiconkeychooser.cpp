// lumora-test: xvfb
#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/keys/cswordldkey.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/keychooser/ckccombobox.h"
#include "frontend/keychooser/ckeychooserwidget.h"
#include "frontend/keychooser/clexiconkeychooser.h"
#include "frontend/keychooser/lmhistory.h"
#include "testkit/backend.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Lets a QVariant hold a CSwordKey pointer, the form in which QSignalSpy stores signal arguments;
// initTestCase() registers the type at run time as well.
Q_DECLARE_METATYPE(CSwordKey*)

namespace {
// Ends the test program when the work is not installed, so callers use the result without a null
// check.
CSwordModuleInfo* work(const QString& name) {
    CSwordModuleInfo* w = CPointers::backend()->findModuleByName(name);
    if (!w)
        qFatal("missing work %s", qPrintable(name));
    return w;
}

// Reads the rows from top to bottom, so comparing the result checks order and duplicates as well
// as content.
QStringList items(QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}
} // namespace

// Drives the chooser in a real window. build() creates window, history and key, a test then works
// on the combo box inside the chooser, and the outcome is read from m_key, the key object the
// chooser moves in place.
class TestCLexiconKeyChooser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void mergedEntries_data();
    void mergedEntries();
    void listsTheUnionOfTheWindowsLexicons_data();
    void listsTheUnionOfTheWindowsLexicons();
    void unionOfTheStrongsLexiconsIsSortedAndComplete();
    void constructionAndRefreshKeepTheCurrentEntry();
    void choosingEntries();
    void tabWithUnknownTextGoesToTheFirstEntry();
    void aBibleKeyClearsTheKey();
    void damagedLexiconFillsOnceAndEnds();

private:
    CLexiconKeyChooser* build(const QStringList& names, const QString& at = QString());

    // Parent of the chooser, the history and the line edit, which are deleted together with it.
    QWidget* m_window = nullptr;
    LMHistory* m_history = nullptr;
    // Not a QObject child of the window, so cleanup() has to delete it separately.
    CSwordLDKey* m_key = nullptr;
    // Gives Tab a second widget to move the focus to.
    QLineEdit* m_other = nullptr;
};

void TestCLexiconKeyChooser::initTestCase() {
    qRegisterMetaType<CSwordKey*>();
    // An unset variable reads as empty. A failure in initTestCase() keeps Qt Test from running the
    // test functions.
    const QString broken = QString::fromLocal8Bit(qgetenv("LUMORA_BROKEN_FIXTURES"));
    QVERIFY2(!broken.isEmpty(), "LUMORA_BROKEN_FIXTURES names no library");
    QVERIFY(testkit::startBackend({testkit::fixtureLibrary(), testkit::systemLibrary(), broken}));
}

// Qt Test calls this after each test function or data row, and damagedLexiconFillsOnceAndEnds()
// also calls it directly. Resetting both pointers makes such a repeated call harmless, since
// deleting null does nothing. The window goes first because the chooser in it was given m_key.
void TestCLexiconKeyChooser::cleanup() {
    delete m_window;
    m_window = nullptr;
    delete m_key;
    m_key = nullptr;
}

CLexiconKeyChooser* TestCLexiconKeyChooser::build(const QStringList& names, const QString& at) {
    QList<CSwordModuleInfo*> works;
    for (const QString& name : names)
        works << work(name);
    m_window = new QWidget();
    auto* layout = new QVBoxLayout(m_window);
    m_history = new LMHistory(m_window);
    // The first name must exist and be a lexicon: the key is created from that work, and for
    // another kind of key the cast would give null.
    m_key = dynamic_cast<CSwordLDKey*>(CSwordKey::createInstance(works.first()));
    // The key is positioned before the chooser exists, so the tests can see whether construction
    // keeps that entry.
    if (!at.isEmpty())
        m_key->key(at);
    auto* chooser = new CLexiconKeyChooser(works, m_history, m_key, m_window);
    m_other = new QLineEdit(m_window);
    layout->addWidget(chooser);
    layout->addWidget(m_other);
    m_window->show();
    m_window->activateWindow();
    // Just a warning, because most checks work without focus; the Tab test waits for the focus
    // itself.
    if (!QTest::qWaitForWindowActive(m_window))
        qWarning("window not active");
    return chooser;
}

void TestCLexiconKeyChooser::mergedEntries_data() {
    QTest::addColumn<QList<QStringList>>("lists");
    QTest::addColumn<QStringList>("merged");
    QTest::newRow("none") << QList<QStringList>{} << QStringList{};
    // A single list passes through unsorted; sorting it would give A, B, C.
    QTest::newRow("one keeps its order") << QList<QStringList>{{"C", "A", "B"}}
                                         << QStringList{"C", "A", "B"};
    QTest::newRow("two") << QList<QStringList>{{"A", "B", "C"}, {"B", "D"}}
                         << QStringList{"A", "B", "C", "D"};
    // Nine strings go in and six come out: d occurs three times and h twice, and each is kept
    // once.
    QTest::newRow("three sorted") << QList<QStringList>{{"b", "d", "f", "h"}, {"a", "d"}, {"c", "d", "h"}}
                                  << QStringList{"a", "b", "c", "d", "f", "h"};
    // QString's operator< compares character codes, so B (66) comes before a (97), and abd still
    // precedes b.
    QTest::newRow("plain comparison: upper case first")
        << QList<QStringList>{{"abc", "b"}, {"B", "abd"}} << QStringList{"B", "abc", "abd", "b"};
    // The shortest list runs first, so an unsorted longer one is merged into it.
    QTest::newRow("shortest first") << QList<QStringList>{{"C", "A"}, {"B"}}
                                    << QStringList{"B", "C", "A"};
    // With one entry in each list, length decides nothing and the comparison puts Y before Z.
    QTest::newRow("equal lengths keep the order")
        << QList<QStringList>{{"Z"}, {"Y"}} << QStringList{"Y", "Z"};
    QTest::newRow("an empty list") << QList<QStringList>{{"A"}, {}} << QStringList{"A"};
}

void TestCLexiconKeyChooser::mergedEntries() {
    QFETCH(QList<QStringList>, lists);
    QFETCH(QStringList, merged);
    QCOMPARE(CLexiconKeyChooser::mergedEntries(lists), merged);
}

void TestCLexiconKeyChooser::listsTheUnionOfTheWindowsLexicons_data() {
    QTest::addColumn<QStringList>("works");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("current");
    QTest::newRow("one lexicon") << QStringList{"LmTestLex"}
                                 << QStringList{"00025", "02316", "02889", "03779"} << "00025";
    // Digits sort before letters, so the numbered entries come first whichever work is named
    // first.
    const QStringList both{"00025", "02316", "02889", "03779", "AARON", "MOSES"};
    QTest::newRow("two lexicons") << QStringList{"LmTestLex", "LmTestTEI"} << both << "00025";
    // The key now belongs to LmTestTEI, so the start entry has to be one of that work's.
    QTest::newRow("two lexicons, other order") << QStringList{"LmTestTEI", "LmTestLex"} << both
                                               << "MOSES";
    QTest::newRow("a Bible among them is left out")
        << QStringList{"LmTestTEI", "engKJV2006eb"} << QStringList{"AARON", "MOSES"} << "AARON";
}

void TestCLexiconKeyChooser::listsTheUnionOfTheWindowsLexicons() {
    QFETCH(QStringList, works);
    QFETCH(QStringList, entries);
    QFETCH(QString, current);
    CLexiconKeyChooser* chooser = build(works, current);
    CKCComboBox* combo = chooser->findChild<CKCComboBox*>();
    QVERIFY(combo);
    QCOMPARE(items(combo), entries);
    QCOMPARE(combo->maximumWidth(), 200);
    QCOMPARE(combo->currentText(), current);
    QCOMPARE(chooser->key()->key(), current);
}

void TestCLexiconKeyChooser::unionOfTheStrongsLexiconsIsSortedAndComplete() {
    CLexiconKeyChooser* chooser = build({"StrongsGreek", "StrongsHebrew"});
    const QStringList list = items(chooser->findChild<CKCComboBox*>());
    auto* greek = qobject_cast<CSwordLexiconModuleInfo*>(work("StrongsGreek"));
    auto* hebrew = qobject_cast<CSwordLexiconModuleInfo*>(work("StrongsHebrew"));
    // The set folds entries found in both works into one, which gives the expected size of the
    // union.
    QSet<QString> all;
    for (const QString& e : *greek->entries())
        all.insert(e);
    for (const QString& e : *hebrew->entries())
        all.insert(e);
    QCOMPARE(list.size(), all.size());
    QVERIFY(list.size() > greek->entries()->size());
    // Strictly ascending neighbours rule out duplicates too. Together with the equal size this
    // leaves no room for a repeated entry hiding a lost one.
    for (int i = 1; i < list.size(); ++i)
        QVERIFY2(list.at(i - 1) < list.at(i), qPrintable(list.at(i - 1) + " / " + list.at(i)));
}

void TestCLexiconKeyChooser::constructionAndRefreshKeepTheCurrentEntry() {
    CLexiconKeyChooser* chooser = build({"LmTestLex", "LmTestTEI"}, QStringLiteral("02889"));
    CKCComboBox* combo = chooser->findChild<CKCComboBox*>();
    QCOMPARE(m_key->key(), QStringLiteral("02889"));
    QCOMPARE(combo->currentText(), QStringLiteral("02889"));

    // Created after build(), so signals sent during construction are not counted.
    QSignalSpy changed(chooser, &CKeyChooser::keyChanged);
    // Dropping LmTestTEI removes AARON and MOSES, leaving 4 of 6 rows. 02889 is still among them,
    // so the key stays and no change is reported.
    chooser->setModules({work("LmTestLex")}, true);
    QCOMPARE(m_key->key(), QStringLiteral("02889"));
    QCOMPARE(combo->currentText(), QStringLiteral("02889"));
    QCOMPARE(combo->count(), 4);
    QCOMPARE(changed.count(), 0);

    chooser->refreshContent();
    QCOMPARE(m_key->key(), QStringLiteral("02889"));
    QCOMPARE(changed.count(), 0);
}

void TestCLexiconKeyChooser::choosingEntries() {
    CLexiconKeyChooser* chooser = build({"LmTestLex"}, QStringLiteral("00025"));
    chooser->setKey(m_key); // as the window's first lookup does
    CKCComboBox* combo = chooser->findChild<CKCComboBox*>();
    QSignalSpy changed(chooser, &CKeyChooser::keyChanged);
    // Chooses a row as a user would: the view's current index is just the highlight, and Return
    // commits it. A failing QTRY_VERIFY in here returns from the lambda alone, so the test
    // function carries on with its next line.
    const auto pick = [&](int row) {
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        combo->view()->setCurrentIndex(combo->model()->index(row, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QTRY_VERIFY(!combo->view()->isVisible());
    };
    // Row 0 is 00025, the current entry, so choosing it must not report a change.
    pick(0);
    QCOMPARE(changed.count(), 0);
    pick(2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_key->key(), QStringLiteral("02889"));
    // The back list excludes the current entry: 00025 was recorded first, and 02889 is now
    // current.
    QCOMPARE(m_history->getBackList().size(), 1);
    QCOMPARE(m_history->getBackList().first()->text(), QStringLiteral("00025"));

    // The arrows of the scroller step through the entries.
    chooser->findChild<CKeyChooserWidget*>()->changeCombo(1);
    // One step on from row 2 is row 3, the last of the four entries.
    QCOMPARE(m_key->key(), QStringLiteral("03779"));
    QCOMPARE(changed.count(), 2);
}

void TestCLexiconKeyChooser::tabWithUnknownTextGoesToTheFirstEntry() {
    // Starts on the second entry, so that falling back to the first one is a visible change.
    CLexiconKeyChooser* chooser = build({"LmTestTEI"}, QStringLiteral("MOSES"));
    CKCComboBox* combo = chooser->findChild<CKCComboBox*>();
    combo->setFocus(Qt::MouseFocusReason);
    // Tab takes effect in the combo box only while it has the focus, which arrives asynchronously.
    QTRY_VERIFY(combo->hasFocus());
    QSignalSpy changed(chooser, &CKeyChooser::keyChanged);
    combo->lineEdit()->setText(QStringLiteral("nothing like it"));
    QTest::keyClick(combo, Qt::Key_Tab);
    QCOMPARE(m_key->key(), QStringLiteral("AARON"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("AARON"));
}

void TestCLexiconKeyChooser::aBibleKeyClearsTheKey() {
    CLexiconKeyChooser* chooser = build({"LmTestTEI"}, QStringLiteral("AARON"));
    QSignalSpy changed(chooser, &CKeyChooser::keyChanged);
    // Lives on the stack and ends before cleanup() deletes the chooser, so the chooser must not go
    // on using it.
    CSwordVerseKey bibleKey(work("engKJV2006eb"));
    chooser->setKey(&bibleKey);
    // The chooser lets go of its key without deleting it; m_key still belongs to the test.
    QVERIFY(!chooser->key());
    QCOMPARE(changed.count(), 0);
}

void TestCLexiconKeyChooser::damagedLexiconFillsOnceAndEnds() {
    for (const char* name : {"LmBadEndless", "LmBadEndless4"}) {
        CLexiconKeyChooser* chooser = build({QString::fromLatin1(name), "LmTestTEI"});
        const QStringList list = items(chooser->findChild<CKCComboBox*>());
        // AAA comes from the damaged work and AARON from the intact one, so the damage must not
        // cost the other lexicon its entries.
        QVERIFY2(list.contains(QStringLiteral("AAA")), name);
        QVERIFY2(list.contains(QStringLiteral("AARON")), name);
        // Equal sizes mean that no entry was listed twice. A fill that never ended would already
        // have hung in build().
        QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), list.size());
        // The next round of build() overwrites m_window and m_key, so this round's objects must be
        // deleted first.
        cleanup();
    }
}

QTEST_MAIN(TestCLexiconKeyChooser)
#include "tst_clexiconkeychooser.moc"
