// The settings dialog opened from the main window: what OK and Apply change
// in the open read windows.
#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cinfodisplay.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/display/creaddisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/settingsdialogs/cconfigurationdialog.h"
#include "frontend/settingsdialogs/lmshortcutsdialog.h"
#include "frontend/settingsdialogs/lmshortcutseditor.h"
#include "lumora.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QWebFrame>
#include <QWebPage>
#include <QtTest>

namespace {

// A display that is not also a QWebPage, or a null one, gives an empty string. Checks for present
// text then fail, but checks for absent text pass, so the test first waits for known content in a
// page before it asserts that something is missing from it.
QString pageHtml(CDisplay* display) {
    auto* const page = dynamic_cast<QWebPage*>(display);
    return page ? page->mainFrame()->toHtml() : QString();
}

QString pageHtml(CDisplayWindow* w) {
    return pageHtml(w->displayWidget());
}

// Walks to the entry with the keyboard, so the combo box changes as it does for a user. For an
// entry at index 2 that is Home, Down, Down. A failed check here leaves only this helper: the
// calling test is marked as failed but runs on.
void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}

} // namespace

class TestSettingsInMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Deleting a null pointer is harmless, so this also holds when initTestCase() stops before the
    // window is created.
    void cleanupTestCase() { delete m_main; }
    void okAppliesTemplateAndShortcutsToOpenWindows();

private:
    // Has no parent, so the test owns it and frees it in cleanupTestCase().
    Lumora* m_main = nullptr;
};

void TestSettingsInMainWindow::initTestCase() {
    testkit::useLibraries({testkit::systemLibrary(), testkit::fixtureLibrary()});
    QVERIFY(testkit::initDirectories());
    util::installMessageBoxHook();
    // Set before the main window is built, so its construction already finds the logo switched
    // off.
    CLMConfig::set(CLMConfig::logo, false);
    m_main = new Lumora();
    m_main->resize(1100, 760);
    m_main->show();
    // The test sends mouse clicks and moves the keyboard focus, which needs a window that is
    // really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

// Makes one pass through the dialog: it records the old template and shortcut, changes both,
// checks that the window still has the old shortcut, presses OK and then looks at the open window,
// the Mag, the stored settings and a new window.
void TestSettingsInMainWindow::okAppliesTemplateAndShortcutsToOpenWindows() {
    CSwordModuleInfo* const kjv = CPointers::backend()->findModuleByName("engKJV2006eb");
    QVERIFY(kjv);
    CDisplayWindow* const window = m_main->createReadDisplayWindow(kjv, "John 3:16");
    QVERIFY(window);
    // The page may carry the reference in either form, and its content may arrive later, hence the
    // repeated check.
    QTRY_VERIFY(pageHtml(window).contains("John3_16") || pageHtml(window).contains("John 3:16"));
    QAction* const nextBook = window->actionCollection()->action("nextBook");
    // The starting value has to differ from F9, or the checks after OK would prove nothing.
    QCOMPARE(nextBook->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));

    m_main->findChild<QAction*>("setPreferences")->trigger();
    CConfigurationDialog* dialog = nullptr;
    // The macro evaluates its expression again on each try, so the assignment inside it searches
    // for the dialog afresh until one exists and is visible.
    QTRY_VERIFY((dialog = m_main->findChild<CConfigurationDialog*>()) && dialog->isVisible());
    // Becomes null when the dialog is deleted, which is how the test sees that OK has closed it.
    // The plain pointer must not be used after that.
    QPointer<CConfigurationDialog> guard(dialog);
    auto* const stack = dialog->findChild<QStackedWidget*>("configPageStack");

    // Another template on the Display page.
    const QString current = CLMConfig::get(CLMConfig::displayStyle);
    auto* const styles = stack->widget(0)->findChild<QComboBox*>("displayStyle");
    QString other;
    // Stops at the first template that is not the current one. With a single template the name
    // stays empty and the next check fails.
    for (int i = 0; i < styles->count() && other.isEmpty(); ++i)
        if (styles->itemText(i) != current)
            other = styles->itemText(i);
    QVERIFY(!other.isEmpty());
    choose(styles, other);
    // Fields count from zero, so this takes the second line of the template file: "a\n b \nc"
    // would give "b". That line has to turn up unchanged in the HTML of a page drawn with the
    // template. If it were empty, the check below would fail, since every string contains the
    // empty one.
    const QString marker = testkit::readFile(util::directory::getDisplayTemplatesDir().filePath(other))
                               .section('\n', 1, 1).trimmed();
    QVERIFY(!pageHtml(window).contains(marker));
    // The Mag shows an entry in the old template.
    auto* const mag = m_main->findChild<InfoDisplay::CInfoDisplay*>();
    QVERIFY(mag);
    mag->lookupInfo("StrongsGreek", "00025");
    QTRY_VERIFY(pageHtml(mag->display()).contains("ag-ap-ah"));
    QVERIFY(!pageHtml(mag->display()).contains(marker));

    // F9 for "Next book" of the Bible windows, captured on the Shortcuts page.
    auto* const groups = stack->widget(4)->findChild<QComboBox*>("shortcutGroup");
    choose(groups, "Bible windows");
    // The current widget is the editor of the chosen group, so the group has to be selected first.
    auto* const editor = qobject_cast<LmShortcutsEditor*>(stack->widget(4)->findChild<QStackedWidget*>()->currentWidget());
    QVERIFY(editor);
    auto* const table = editor->findChild<QTableWidget*>("shortcutsTable");
    const QList<QTableWidgetItem*> rows = table->findItems("Next book", Qt::MatchExactly);
    QVERIFY(!rows.isEmpty());
    // Mouse events of a table go to its viewport, and visualItemRect() answers in the viewport's
    // coordinates. The search gives the row; the click goes to its cell in column 1.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(rows.first()->row(), 1)).center());
    // Has to be in place before the custom button is clicked, because the lambda answers the key
    // dialog that this click brings up. The check of answered() afterwards shows that the dialog
    // did appear.
    testkit::ModalAnswer capture([](QWidget* w) {
        auto* const keys = qobject_cast<LmShortcutsDialog*>(w);
        QVERIFY(keys);
        keys->findChild<QRadioButton*>("firstShortcut")->click();
        // The dialog takes the key from the release event alone. sendEvent() delivers at once, so
        // the event can live on the stack and the result can be read on the next line.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(keys, &release);
        QCOMPARE(keys->getFirstKeys(), QStringLiteral("F9"));
        keys->accept();
    });
    editor->findChild<QRadioButton*>("shortcutCustom")->click();
    QVERIFY(capture.answered());
    // Nothing reaches the windows before OK.
    QCOMPARE(nextBook->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));

    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(CLMConfig::get(CLMConfig::displayStyle), other);
    QTRY_VERIFY(pageHtml(window).contains(marker));
    QTRY_VERIFY(pageHtml(mag->display()).contains(marker));
    // The same entry is still there, so the Mag was redrawn in the new template and not just
    // cleared.
    QVERIFY(pageHtml(mag->display()).contains("ag-ap-ah"));
    // Fetched by name again instead of through nextBook, so the check does not depend on the old
    // action object still being the one in use.
    QCOMPARE(window->actionCollection()->action("nextBook")->shortcut(), QKeySequence(Qt::Key_F9));
    QCOMPARE(CLMConfig::getConfig()->value("Bible shortcuts/nextBook").toStringList(), QStringList{"F9"});

    // A window opened afterwards has them too.
    CDisplayWindow* const second = m_main->createReadDisplayWindow(kjv, "Genesis 1:1");
    QVERIFY(second);
    QCOMPARE(second->actionCollection()->action("nextBook")->shortcut(), QKeySequence(Qt::Key_F9));
    QTRY_VERIFY(pageHtml(second).contains(marker));
}

QTEST_MAIN(TestSettingsInMainWindow)
#include "tst_settingsinmainwindow.moc"
