// The shortcuts editor, its rows and the key-capture dialog.
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/settingsdialogs/lmshortcutsdialog.h"
#include "frontend/settingsdialogs/lmshortcutseditor.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Tests the shortcuts table, its radio buttons and the capture dialog against a small set of
// actions with known default and current keys. init() builds the collection first and then the
// editor on it; tests change rows through clicks, read the cells back, and call commitChanges()
// before they expect new shortcuts on the actions. Captured keys travel from the dialog through
// the editor's keyChangeRequest signal to a connected handler, and reach the dialog's text when
// that handler calls changeShortcutInDialog(). Key texts passed to and from the dialog are in
// portable form, while cells and labels show the native form.
QKeySequence keys(const char* text) {
    return QKeySequence(QString::fromLatin1(text), QKeySequence::PortableText);
}

/// Gives the toolkit's key names of another language, as a translated
/// desktop does.
class GermanKeys : public QTranslator {
public:
    // No message file is loaded, so the base class would report this translator as empty.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(source, "Ctrl") == 0)
            return QStringLiteral("Strg");
        // A null string means "no translation here", so Qt falls back to the source text and the
        // other key names stay as they are.
        return QString();
    }
};

// Sends a release with no press before it, directly to the widget, so neither focus nor a visible
// window is needed. sendEvent() returns after the event is handled, so results can be checked at
// once.
void release(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods) {
    QKeyEvent event(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &event);
}

} // namespace

class TestLmShortcutsEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void captureSendsNormalisedKeys_data();
    void captureSendsNormalisedKeys();
    void captureTakesTheModifiersOfThePress_data();
    void captureTakesTheModifiersOfThePress();
    void rowsShowTheirState_data();
    void rowsShowTheirState();
    void noneAndDefaultCommit();
    void capturedKeysNeedTheOwnersAnswer();
    void sameKeysTwiceKeepOnlyTheFirst();
    void conflictsAreFoundAndCleared();
    void translatedKeyNamesChangeNoComparison();
    void emptyCollectionHasNoCurrentRow();

private:
    /// Clicks the row of the action named text.
    void clickRow(const QString& text);
    // Looked up on each call rather than stored, because a test may replace m_editor with a new
    // one.
    QTableWidget* table() { return m_editor->findChild<QTableWidget*>("shortcutsTable"); }
    QRadioButton* radio(const char* name) { return m_editor->findChild<QRadioButton*>(name); }
    QString cell(const QString& action, int column);
    /// Runs the capture dialog through the Custom button; inside it, answer
    /// gets the dialog.
    void capture(const std::function<void(LmShortcutsDialog*)>& answer);

    // Parent of the actions, which are deleted with it; the pointers in m_actions are valid no
    // longer than this object.
    LmActionCollection* m_collection = nullptr;
    LmShortcutsEditor* m_editor = nullptr;
    QMap<QString, QAction*> m_actions;
};

void TestLmShortcutsEditor::init() {
    m_collection = new LmActionCollection;
    m_actions.clear();
    // name, default keys, then the shortcuts the settings gave it
    const struct {
        const char* name;
        const char* defaults;
        QList<QKeySequence> now;
    } rows[] = {
        {"&Copy", "Ctrl+C", {keys("Ctrl+C")}},
        {"Back", "Alt+Left", {keys("F5"), keys("F6")}},
        {"Sync", "", {}},
        {"Zoom", "Ctrl++", {keys("F7")}},
        {"Alpha", "Ctrl+A", {keys("Ctrl+A")}},
        {"Twin", "", {keys("F5")}},
    };
    for (const auto& r : rows) {
        auto* const action = new QAction(QString::fromLatin1(r.name), m_collection);
        // The default keys are on the action when it joins the collection, and the settings'
        // shortcuts replace them afterwards. Back thus has Alt+Left as its default but F5 and F6
        // as its current keys. Setting the current keys first would make them the defaults.
        action->setShortcut(keys(r.defaults));
        m_collection->addAction(QString::fromLatin1(r.name).remove('&'), action);
        action->setShortcuts(r.now);
        // The ampersand is cut from the lookup name but stays in the action's text, so "&Copy" is
        // found here as "Copy".
        m_actions.insert(QString::fromLatin1(r.name).remove('&'), action);
    }
    // Built after the loop, so the table starts from the finished shortcuts of the six actions.
    m_editor = new LmShortcutsEditor(m_collection, nullptr);
    m_editor->resize(500, 400);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor));
}

void TestLmShortcutsEditor::cleanup() {
    // The editor goes first because it was built on the collection and its actions.
    delete m_editor;
    delete m_collection;
}

void TestLmShortcutsEditor::clickRow(const QString& text) {
    QTableWidget* const t = table();
    for (int row = 0; row < t->rowCount(); ++row) {
        if (t->item(row, 0)->text() == text) {
            // Scrolling comes before the rectangle is read, since it moves the row within the
            // viewport.
            t->scrollToItem(t->item(row, 1));
            const QRect rect = t->visualItemRect(t->item(row, 1));
            QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            return;
        }
    }
    // Reached when no row matched, so a misspelt name fails here instead of leaving the previous
    // row selected unnoticed.
    QFAIL(qPrintable("no row " + text));
}

QString TestLmShortcutsEditor::cell(const QString& action, int column) {
    QTableWidget* const t = table();
    for (int row = 0; row < t->rowCount(); ++row)
        if (t->item(row, 0)->text() == action)
            return t->item(row, column)->text();
    // Differs from the empty text of a cell without keys, so a missing row cannot pass for a
    // cleared shortcut.
    return QStringLiteral("<none>");
}

void TestLmShortcutsEditor::capture(const std::function<void(LmShortcutsDialog*)>& answer) {
    // Set up before the click below, so that it is ready when the Custom button opens the dialog.
    testkit::ModalAnswer modal([&](QWidget* w) {
        auto* const dialog = qobject_cast<LmShortcutsDialog*>(w);
        QVERIFY(dialog);
        answer(dialog);
        // An answer that neither accepted nor rejected the dialog would leave it open, so it is
        // cancelled here.
        if (dialog->isVisible())
            dialog->reject();
    });
    radio("shortcutCustom")->click();
    QVERIFY(modal.answered());
}

void TestLmShortcutsEditor::captureSendsNormalisedKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("sent"); // empty: nothing is sent
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << "Ctrl+X";
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << int(Qt::NoModifier) << "";
    // The Shift key arrives with its own modifier set, and still counts as no shortcut because no
    // other key goes with it.
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "";
    // The Meta modifier is dropped while the key itself is kept, so Meta+F1 is sent as F1.
    QTest::newRow("Meta is not written") << int(Qt::Key_F1) << int(Qt::MetaModifier) << "F1";
    // The expected text is made by QKeySequence instead of being written out, so the order of the
    // three modifiers is the toolkit's own.
    QTest::newRow("toolkit order")
        << int(Qt::Key_A) << int(Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier)
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_A).toString(QKeySequence::PortableText);
}

void TestLmShortcutsEditor::captureSendsNormalisedKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, sent);
    LmShortcutsDialog dialog;
    QSignalSpy spy(&dialog, &LmShortcutsDialog::keyChangeRequest);
    // No press comes first, so the modifiers sent can only be those of the release event itself.
    release(&dialog, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // A held key's repeated releases send nothing more.
    QKeyEvent repeat(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), QString(), true);
    QApplication::sendEvent(&dialog, &repeat);
    if (sent.isEmpty()) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), sent);
    }
}

void TestLmShortcutsEditor::captureTakesTheModifiersOfThePress_data() {
    QTest::addColumn<bool>("modifierUpFirst");
    QTest::addColumn<bool>("modifierDownLate");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("Ctrl let go before Q") << true << false << "Ctrl+Q";
    QTest::newRow("Ctrl held until Q is up") << false << false << "Ctrl+Q";
    QTest::newRow("Ctrl pressed after Q") << false << true << "Q";
}

void TestLmShortcutsEditor::captureTakesTheModifiersOfThePress() {
    QFETCH(bool, modifierUpFirst);
    QFETCH(bool, modifierDownLate);
    QFETCH(QString, recorded);
    // This handler accepts every key; without it the dialog would keep its old text. The
    // connection ends when cleanup() deletes the editor.
    connect(m_editor, &LmShortcutsEditor::keyChangeRequest, this,
            [](LmShortcutsEditor* editor, const QString& k) { editor->changeShortcutInDialog(k); });
    clickRow("Sync");
    capture([&](LmShortcutsDialog* dialog) {
        if (modifierDownLate) {
            QTest::keyEvent(QTest::Press, dialog, Qt::Key_Q, Qt::NoModifier);
            QTest::keyEvent(QTest::Press, dialog, Qt::Key_Control, Qt::NoModifier);
            // Q comes up with Ctrl held but went down without it. The expected "Q" shows that the
            // press decides, and Ctrl's own release below must not change the record.
            QTest::keyEvent(QTest::Release, dialog, Qt::Key_Q, Qt::ControlModifier);
            QTest::keyEvent(QTest::Release, dialog, Qt::Key_Control, Qt::NoModifier);
        } else {
            // Ctrl goes down, then Q with Ctrl held.
            QTest::keyEvent(QTest::Press, dialog, Qt::Key_Q, Qt::ControlModifier);
            if (modifierUpFirst) {
                // Ctrl is up by the time Q is released, so that release carries no modifier, yet
                // "Ctrl+Q" must be recorded from the press.
                QTest::keyEvent(QTest::Release, dialog, Qt::Key_Control, Qt::NoModifier);
                QTest::keyEvent(QTest::Release, dialog, Qt::Key_Q, Qt::NoModifier);
            } else {
                // Q's release and then Ctrl's.
                QTest::keyEvent(QTest::Release, dialog, Qt::Key_Q, Qt::ControlModifier);
            }
        }
        // getFirstKeys() gives the portable text, while the label is compared with the native text
        // of the same keys.
        QCOMPARE(dialog->getFirstKeys(), recorded);
        QCOMPARE(dialog->findChild<QLabel*>("firstKeys")->text(),
                 keys(qPrintable(recorded)).toString(QKeySequence::NativeText));
        dialog->accept();
    });
    QCOMPARE(cell("Sync", 1), keys(qPrintable(recorded)).toString(QKeySequence::NativeText));
}

void TestLmShortcutsEditor::rowsShowTheirState_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("keysButton");
    QTest::newRow("default keys") << "Copy" << "shortcutDefault"
                                  << keys("Ctrl+C").toString(QKeySequence::NativeText);
    QTest::newRow("two custom keys") << "Back" << "shortcutCustom" << "F5; F6";
    // Having no keys equals an empty default, so this row is marked as default rather than as
    // none.
    QTest::newRow("no keys and no default") << "Sync" << "shortcutDefault" << "";
}

void TestLmShortcutsEditor::rowsShowTheirState() {
    QFETCH(QString, action);
    QFETCH(QString, state);
    QFETCH(QString, keysButton);
    clickRow(action);
    QVERIFY(radio(qPrintable(state))->isChecked());
    QCOMPARE(m_editor->findChild<QPushButton*>("shortcutKeys")->text(), keysButton);
    // The label shows the default whatever the current keys are: for Back it is Alt+Left while the
    // button reads "F5; F6".
    QCOMPARE(m_editor->findChild<QLabel*>("shortcutDefaultKeys")->text(),
             m_collection->getDefaultShortcut(m_actions.value(action)).toString(QKeySequence::NativeText));
}

void TestLmShortcutsEditor::noneAndDefaultCommit() {
    // Rows are sorted by name, and the first one is current at the start.
    QTableWidget* const t = table();
    QStringList names;
    for (int row = 0; row < t->rowCount(); ++row)
        names << t->item(row, 0)->text();
    QCOMPARE(names, (QStringList{"Alpha", "Back", "Copy", "Sync", "Twin", "Zoom"}));
    // Alpha is the current row without a click, and its Ctrl+A equals its default.
    QVERIFY(radio("shortcutDefault")->isChecked());

    clickRow("Copy");
    radio("shortcutNone")->click();
    QCOMPARE(cell("Copy", 1), QString());
    clickRow("Back");
    radio("shortcutDefault")->click();
    // Back's default is the single Alt+Left, so going back to it must also remove F6 from the
    // second column.
    QCOMPARE(cell("Back", 2), QString());
    // Nothing reaches the actions before the commit.
    QCOMPARE(m_actions["Copy"]->shortcuts(), QList<QKeySequence>{keys("Ctrl+C")});
    m_editor->commitChanges();
    QCOMPARE(m_actions["Copy"]->shortcuts(), QList<QKeySequence>());
    QCOMPARE(m_actions["Back"]->shortcuts(), QList<QKeySequence>{keys("Alt+Left")});
    // Untouched rows keep their first two shortcuts.
    QCOMPARE(m_actions["Zoom"]->shortcuts(), QList<QKeySequence>{keys("F7")});
    QCOMPARE(m_actions["Twin"]->shortcuts(), QList<QKeySequence>{keys("F5")});
}

void TestLmShortcutsEditor::capturedKeysNeedTheOwnersAnswer() {
    QStringList requests;
    // Switches the handler below between refusing and accepting. Both it and requests are captured
    // by reference, so the dialog callback can change the answer while the dialog is open.
    bool answer = false;
    connect(m_editor, &LmShortcutsEditor::keyChangeRequest, this,
            [&](LmShortcutsEditor* editor, const QString& k) {
                QCOMPARE(editor, m_editor);
                requests << k;
                if (answer)
                    editor->changeShortcutInDialog(k);
            });
    clickRow("Sync");
    capture([&](LmShortcutsDialog* dialog) {
        // Refused: the dialog keeps its text.
        release(dialog, Qt::Key_K, Qt::ControlModifier);
        // The request was recorded but not answered with changeShortcutInDialog(), so Sync's empty
        // first shortcut stays empty.
        QCOMPARE(dialog->getFirstKeys(), QString());
        answer = true;
        release(dialog, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(dialog->getFirstKeys(), QStringLiteral("Ctrl+J"));
        // The radio button chooses which of the two shortcuts the next captured key goes to; F9
        // then fills the second and leaves Ctrl+J in the first.
        dialog->findChild<QRadioButton*>("secondShortcut")->click();
        release(dialog, Qt::Key_F9, Qt::NoModifier);
        QCOMPARE(dialog->getSecondKeys(), QStringLiteral("F9"));
        QCOMPARE(dialog->findChild<QLabel*>("secondKeys")->text(), QStringLiteral("F9"));
        const QString folder = testkit::buildDir() + "/screenshots";
        // Saving an image does not create missing folders, so the folder is made first.
        QDir().mkpath(folder);
        QVERIFY(dialog->grab().save(folder + "/shortcuts-capture.png"));
        dialog->accept();
    });
    // The refused Ctrl+K is listed too: the request goes out before the owner decides.
    QCOMPARE(requests, (QStringList{"Ctrl+K", "Ctrl+J", "F9"}));
    QCOMPARE(cell("Sync", 1), keys("Ctrl+J").toString(QKeySequence::NativeText));
    QCOMPARE(cell("Sync", 2), QStringLiteral("F9"));
    QVERIFY(radio("shortcutCustom")->isChecked());
    m_editor->commitChanges();
    QCOMPARE(m_actions["Sync"]->shortcuts(), (QList<QKeySequence>{keys("Ctrl+J"), keys("F9")}));

    // A cancelled capture changes nothing.
    clickRow("Alpha");
    capture([&](LmShortcutsDialog* dialog) {
        dialog->findChild<QRadioButton*>("firstShortcut")->click();
        // The handler still accepts, so F11 is taken into the dialog; it is reject() that must
        // keep it from the row and the action.
        release(dialog, Qt::Key_F11, Qt::NoModifier);
        dialog->reject();
    });
    QVERIFY(radio("shortcutDefault")->isChecked());
    m_editor->commitChanges();
    QCOMPARE(m_actions["Alpha"]->shortcuts(), QList<QKeySequence>{keys("Ctrl+A")});
}

void TestLmShortcutsEditor::sameKeysTwiceKeepOnlyTheFirst() {
    clickRow("Back");
    capture([&](LmShortcutsDialog* dialog) {
        // The setters fill the dialog without a key event, so no owner needs to answer. With F8 in
        // both places the editor must keep the first and empty the second, and the commit then
        // gives the action a single shortcut.
        dialog->setFirstKeys("F8");
        dialog->setSecondKeys("F8");
        dialog->accept();
    });
    QCOMPARE(cell("Back", 1), QStringLiteral("F8"));
    QCOMPARE(cell("Back", 2), QString());
    m_editor->commitChanges();
    QCOMPARE(m_actions["Back"]->shortcuts(), QList<QKeySequence>{keys("F8")});
}

void TestLmShortcutsEditor::conflictsAreFoundAndCleared() {
    // F5 is Back's first and Twin's first shortcut: the upper row is named.
    QCOMPARE(m_editor->findConflictWithKeys("F5"), QStringLiteral("Back"));
    QCOMPARE(m_editor->findConflictWithKeys("F7"), QStringLiteral("Zoom"));
    QCOMPARE(m_editor->findConflictWithKeys("F12"), QString());
    // Clears F5 from both Back and Twin, although the search above named just the upper row.
    // Back's F6 is no match and stays in the second column instead of moving up.
    m_editor->clearConflictWithKeys("F5");
    QCOMPARE(m_editor->findConflictWithKeys("F5"), QString());
    QCOMPARE(cell("Back", 1), QString());
    QCOMPARE(cell("Back", 2), QStringLiteral("F6"));
    QCOMPARE(cell("Twin", 1), QString());
    // A second shortcut without a first one is custom.
    clickRow("Back");
    QVERIFY(radio("shortcutCustom")->isChecked());
    // The separator stays in front of F6 to show that the first place is empty.
    QCOMPARE(m_editor->findChild<QPushButton*>("shortcutKeys")->text(), QStringLiteral("; F6"));
    m_editor->commitChanges();
    // The commit leaves out the empty first place, so F6 becomes the action's one shortcut.
    QCOMPARE(m_actions["Back"]->shortcuts(), QList<QKeySequence>{keys("F6")});
    QCOMPARE(m_actions["Twin"]->shortcuts(), QList<QKeySequence>());
}

void TestLmShortcutsEditor::translatedKeyNamesChangeNoComparison() {
    GermanKeys german;
    QCoreApplication::installTranslator(&german);
    // Makes sure that the translator takes effect; otherwise the checks below would pass without
    // testing anything translated.
    QCOMPARE(keys("Ctrl+A").toString(QKeySequence::NativeText), QStringLiteral("Strg+A"));
    // The editor from init() filled its cells before the translator was there, so a new one is
    // built. It is stored in m_editor again, where the helpers and cleanup() find it.
    delete m_editor;
    m_editor = new LmShortcutsEditor(m_collection, nullptr);
    m_editor->resize(500, 400);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor));
    QCOMPARE(cell("Alpha", 1), QStringLiteral("Strg+A"));
    clickRow("Alpha");
    QVERIFY(radio("shortcutDefault")->isChecked());
    // The search takes the portable "Ctrl+A" and must find the row whose cell reads "Strg+A", so
    // comparing displayed texts would fail here.
    QCOMPARE(m_editor->findConflictWithKeys("Ctrl+A"), QStringLiteral("Alpha"));
    clickRow("Back");
    radio("shortcutDefault")->click();
    clickRow("Back");
    QVERIFY(radio("shortcutDefault")->isChecked());
    // An installed translator works for the whole application, so it is taken out before the next
    // test runs.
    QCoreApplication::removeTranslator(&german);
}

void TestLmShortcutsEditor::emptyCollectionHasNoCurrentRow() {
    LmActionCollection empty;
    LmShortcutsEditor editor(&empty, nullptr);
    auto* const t = editor.findChild<QTableWidget*>("shortcutsTable");
    QCOMPARE(t->rowCount(), 0);
    // The columns exist even when there is no action to fill a row.
    QCOMPARE(t->columnCount(), 3);
    testkit::ModalAnswer unexpected([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }, 300);
    // With no current row there is nothing to change, so neither click may open the capture dialog
    // or touch a missing row.
    editor.findChild<QRadioButton*>("shortcutNone")->click();
    editor.findChild<QRadioButton*>("shortcutCustom")->click();
    // Keeps the event loop running, so that a dialog opened with a delay would still be noticed
    // before the check.
    QTest::qWait(400);
    QVERIFY(!unexpected.answered());
    QCOMPARE(editor.findConflictWithKeys("Ctrl+C"), QString());
}

QTEST_MAIN(TestLmShortcutsEditor)
#include "tst_lmshortcutseditor.moc"
