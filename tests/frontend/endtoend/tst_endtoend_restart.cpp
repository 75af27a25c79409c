/*
 * Drives the running program with mouse and key events on a home that an earlier run has filled,
 * and checks that its windows, note and bookmark return. It then installs and removes works
 * through the manager dialog. QtTest runs the slots in declaration order and they share one main
 * window, so each relies on the windows left by those before it: the count of text windows goes
 * from 2 to 3 to 4. Dialogs are answered by ModalAnswer objects created before the click or key
 * that opens them. The last slot quits, which ends the life of the shared window.
 */
#include "tst_endtoend_restart.h"

#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/mainindex/bookmarks/cbookmarkindex.h"
#include "lumora.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"
#include "tst_endtoend_user.h"
#include "util/cpointers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

void TestAfterRestart::initTestCase() {
    // Checked before the program starts, so the directory can only come from an earlier run and
    // not from this one. A failure here makes QtTest skip the other slots.
    QVERIFY2(QFileInfo::exists(testkit::homeDir() + "/.lumora"), "no first run on this home");
    m_main = user::startLikeTheProgram();
    QVERIFY(m_main);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
}

void TestAfterRestart::sessionComesBackWithItsTemplate() {
    // The Bible window and the editing window of the first run.
    QTRY_COMPARE(user::textWindows(m_main).size(), 2);
    // The order of the windows matters: the parallel Bible window is first, and the next slot
    // takes the editing window at index 1.
    CDisplayWindow* const window = user::textWindows(m_main).first();
    QCOMPARE(window->getModuleList(), (QStringList{"engKJV2006eb", "engWEB2015eb"}));
    QCOMPARE(window->key()->key(), QLatin1String(user::firstHit));
    // Only this check retries. Once the first translation is on the page, the second one and the
    // template marker are expected in the same page and are read at once.
    QTRY_VERIFY(user::pageText(window).contains(QLatin1String("I love the Father, and as the Father commanded me")));
    QVERIFY(user::pageText(window).contains(QLatin1String("I love the Father; and as the Father gave me commandment")));
    QVERIFY(user::pageHtml(window).contains(QLatin1String("<!-- Night")));

    QWidget* const view = window->displayWidget()->view();
    const QImage shot = user::screenshot(m_main, QStringLiteral("13-after-restart"));
    // An empty string is the passing result, so on failure QCOMPARE prints whatever text the
    // helper returned.
    QCOMPARE(user::showsText(shot, user::areaOf(view, m_main)), QString());
    // The marker in the HTML shows which template was chosen; the low brightness shows that its
    // dark page was really painted.
    QVERIFY(user::brightness(shot, user::areaOf(view, m_main)) < 90);
}

void TestAfterRestart::noteComesBackInTheEditorAndThePage() {
    const QString note = QStringLiteral("God's love for the world, written down at John 3:16");
    // Index 1 exists because the previous slot waited until there were two text windows.
    CDisplayWindow* const editor = user::textWindows(m_main).at(1);
    QCOMPARE(editor->getModuleList(), QStringList{"Personal"});
    QCOMPARE(editor->key()->key(), QStringLiteral("John 3:16"));
    auto* const text = editor->findChild<QTextEdit*>();
    QVERIFY(text);
    QTRY_COMPARE(text->toPlainText(), note);
    // Loading the stored note must not count as an edit.
    QVERIFY(!text->document()->isModified());

    // Read, not edited: the commentary opened from the bookshelf at the verse.
    auto* const tree = m_main->findChild<QTreeView*>(QStringLiteral("bookshelfTree"));
    // The tree must be on screen before the click below, since the click position comes from its
    // laid-out rows.
    user::showDockTab(m_main, QStringLiteral("Bookshelf"));
    QTRY_VERIFY(tree->isVisible());
    const QModelIndex personal = user::bookshelfRow(m_main, QStringLiteral("Personal"));
    QVERIFY(personal.isValid());
    // The click makes the row current and Return then opens it, which takes the count of text
    // windows from 2 to 3.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(personal).center());
    QTest::keyClick(tree, Qt::Key_Return);
    QTRY_COMPARE(user::textWindows(m_main).size(), 3);
    // A newly opened window is expected at the end of the list.
    CDisplayWindow* const reader = user::textWindows(m_main).last();
    QCOMPARE(reader->getModuleList(), QStringList{"Personal"});
    auto* const edit = reader->keyChooser()->findChild<QLineEdit*>(QStringLiteral("referenceEdit"));
    QVERIFY(edit && edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    // Selects the reference already in the field, so that typing replaces it instead of adding to
    // it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("John 3:16"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The editor showed the note in a QTextEdit; here the same note has to arrive through the
    // rendered page.
    QTRY_VERIFY(user::pageText(reader).contains(note));

    const QImage shot = user::screenshot(m_main, QStringLiteral("14-note-after-restart"));
    QCOMPARE(user::showsText(shot, user::areaOf(reader->displayWidget()->view(), m_main)), QString());
}

void TestAfterRestart::bookmarkComesBackAndOpens() {
    auto* const panel = m_main->findChild<CBookmarkIndex*>();
    QVERIFY(panel);
    user::showDockTab(m_main, QStringLiteral("Bookmarks"));
    QTRY_VERIFY(panel->isVisible());
    // The caption is the verse followed by the module name in brackets. The search is recursive
    // because a bookmark can lie below a folder, and the size check also fails on a duplicate.
    const QList<QTreeWidgetItem*> marks =
        panel->findItems(QLatin1String(user::firstHit) + QStringLiteral(" (engKJV2006eb)"),
                         Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(marks.size(), 1);

    QTest::mouseClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier,
                      panel->visualItemRect(marks.first()).center());
    // Return acts on the current item, so this makes sure the click landed on the bookmark first.
    QCOMPARE(panel->currentItem(), marks.first());
    QTest::keyClick(panel, Qt::Key_Return);
    QTRY_COMPARE(user::textWindows(m_main).size(), 4);
    CDisplayWindow* const opened = user::textWindows(m_main).last();
    QCOMPARE(opened->getModuleList(), QStringList{"engKJV2006eb"});
    QCOMPARE(opened->key()->key(), QLatin1String(user::firstHit));
    QTRY_VERIFY(user::pageText(opened).contains(QLatin1String("I love the Father; and as the Father gave me commandment")));

    const QImage shot = user::screenshot(m_main, QStringLiteral("15-bookmark-opened"));
    QCOMPARE(user::showsText(shot, user::areaOf(opened->displayWidget()->view(), m_main)), QString());
    QCOMPARE(user::showsText(shot, user::areaOf(panel->viewport(), m_main)), QString());
}

namespace {

/// Answers the new source dialog as its user fills it in; a local folder
/// is chosen in the folder dialog that choosing "Local" opens.
void fillSourceDialog(QWidget* w, const QString& caption, const QString& server, const QString& path,
                      QString* failure) {
    auto* const dialog = qobject_cast<QDialog*>(w);
    auto* const name = w->findChild<QLineEdit*>(QStringLiteral("sourceCaptionEdit"));
    auto* const type = w->findChild<QComboBox*>(QStringLiteral("sourceTypeCombo"));
    auto* const host = w->findChild<QLineEdit*>(QStringLiteral("sourceServerEdit"));
    auto* const folder = w->findChild<QLineEdit*>(QStringLiteral("sourcePathEdit"));
    // Problems go into failure because this runs inside a callback, where a QVERIFY would leave
    // only the callback. The dialog is closed so that the test goes on to report the failure
    // instead of waiting on it.
    if (!dialog || !name || !type || !host || !folder) {
        *failure = QStringLiteral("no new source dialog: ") + w->windowTitle();
        w->close();
        return;
    }
    auto retype = [](QLineEdit* edit, const QString& text) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };
    retype(name, caption);
    // An empty server marks a local source. Otherwise the type stays as the dialog offers it and
    // host and folder are typed in.
    if (server.isEmpty()) {
        // Must exist before the End key is sent, because that key opens the folder dialog and
        // answered() is read as soon as keyClick returns.
        testkit::ModalAnswer chooseFolder([path](QWidget* d) {
            auto* const files = qobject_cast<QFileDialog*>(d);
            if (!files) {
                d->close();
                return;
            }
            files->setDirectory(path);
            // Clears the name field so that no leftover name is taken in place of the directory
            // set above.
            if (auto* const edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->clear();
            // QFileDialog makes accept() protected while QDialog has it public. The cast only gets
            // past the access check; the call is virtual and still runs the QFileDialog version.
            static_cast<QDialog*>(files)->accept();
        });
        // End selects the last entry of the combo box, so this depends on "Local" being last.
        QTest::keyClick(type, Qt::Key_End); // "Local"
        if (!chooseFolder.answered())
            *failure = QStringLiteral("no folder dialog for a local source");
    } else {
        retype(host, server);
        retype(folder, path);
    }
    // The button is found by its role, so its label does not matter.
    for (QAbstractButton* button : w->findChild<QDialogButtonBox*>()->buttons())
        if (w->findChild<QDialogButtonBox*>()->buttonRole(button) == QDialogButtonBox::AcceptRole)
            QTest::mouseClick(button, Qt::LeftButton);
    // A dialog still visible after the accepting click has not taken the input. Rejecting it lets
    // the caller go on and report the failure.
    if (dialog->isVisible()) {
        *failure = QStringLiteral("the new source was refused");
        dialog->reject();
    }
}

/// Ticks a work of a tree of works, as its user does with the keys.
void tick(QAbstractItemView* view, const QModelIndex& index) {
    // A row outside the viewport cannot be hit by the click, so it is scrolled into view first.
    // Space toggles the box and would untick a work already ticked, which is why callers check the
    // state afterwards.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    QTest::keyClick(view, Qt::Key_Space);
}

QModelIndex rowOf(QAbstractItemView* view, const QString& text) {
    const QAbstractItemModel* const model = view->model();
    // Searches the whole tree from its first row and stops at one hit. Without a hit, value(0)
    // yields an invalid index, so callers can poll this while the model is still empty.
    return model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive)
        .value(0);
}

} // namespace

void TestAfterRestart::worksInstalledFromALocalAndAnFtpSourceThenRemoved() {
    const QString port = qEnvironmentVariable("LUMORA_E2E_FTP_PORT");
    // An unset or non-numeric variable converts to 0 and fails here, before any dialog is opened.
    QVERIFY2(port.toInt() > 0, "no FTP server");
    QCOMPARE(user::clickMenus(m_main->menuBar(), {"Settings", "Bookshelf Manager..."}), QString());
    QWidget* manager = nullptr;
    // The condition also assigns, so manager keeps the window found by the attempt that succeeds.
    QTRY_VERIFY((manager = QApplication::activeWindow()) && manager->objectName() == QLatin1String("bookshelfManager"));
    manager->resize(900, 600);

    // Into the home's own library, never the system's.
    auto* const target = manager->findChild<QComboBox*>(QStringLiteral("installPathCombo"));
    QVERIFY(target);
    const QString home = QDir(testkit::homeDir() + QStringLiteral("/.sword")).absolutePath();
    // findText gives -1 when the path is not offered, and the message then prints the path that
    // was looked for.
    const int homeRow = target->findText(home);
    QVERIFY2(homeRow >= 0, qPrintable(home));
    QTest::mouseClick(target, Qt::LeftButton);
    QTRY_VERIFY(target->view()->isVisible());
    // QComboBox ignores mouse releases on its popup for one double-click interval after opening,
    // so an earlier click would not choose the row.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QPoint homeItem(12, target->view()->visualRect(target->model()->index(homeRow, 0)).center().y());
    // The popup's current row follows the pointer. Waiting for it shows that the position belongs
    // to the wanted row before the click chooses it.
    QTest::mouseMove(target->view()->viewport(), homeItem);
    QTRY_COMPARE(target->view()->currentIndex().row(), homeRow);
    QTest::mouseClick(target->view()->viewport(), Qt::LeftButton, Qt::NoModifier, homeItem);
    QTRY_COMPARE(target->currentText(), home);

    auto* const tabs = manager->findChild<QTabWidget*>(QStringLiteral("installSourceTabs"));
    QVERIFY(tabs);
    struct Source {
        QString caption, server, path, work;
    };
    // One local and one FTP source, so both branches of fillSourceDialog are run, each with its
    // own work to install.
    const QList<Source> sources{
        {QStringLiteral("Fixtures"), QString(), testkit::fixtureLibrary(), QStringLiteral("LmTestComm")},
        {QStringLiteral("Loopback"), QStringLiteral("127.0.0.1:") + port, QStringLiteral("/"),
         QStringLiteral("LmTestLex")},
    };
    // Carries on the numbering of the earlier screenshots, which ended at 15: 16-install-fixtures,
    // 17-install-loopback, then 18-remove.
    int shot = 16;
    for (const Source& source : sources) {
        QString failure;
        testkit::ModalAnswer fill([&](QWidget* w) { fillSourceDialog(w, source.caption, source.server, source.path, &failure); },
                                  10000);
        QTest::mouseClick(tabs->currentWidget()->findChild<QPushButton*>(QStringLiteral("sourceAddButton")),
                          Qt::LeftButton);
        QTRY_VERIFY(fill.answered());
        QCOMPARE(failure, QString());
        int tab = -1;
        // The tabs are scanned again on each attempt, and -1 keeps the wait going until one with
        // the new caption appears.
        QTRY_VERIFY((tab = [&] {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == source.caption)
                    return i;
            return -1;
        }()) >= 0);
        // The lookups below go through currentWidget(), so the new source's tab has to be the
        // current one.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(tab).center());
        QTRY_COMPARE(tabs->currentIndex(), tab);
        auto* const works = tabs->currentWidget()->findChild<QTreeWidget*>(QStringLiteral("sourceWorksTree"));
        QVERIFY(works);
        if (!source.server.isEmpty()) {
            QTest::mouseClick(tabs->currentWidget()->findChild<QPushButton*>(QStringLiteral("sourceRefreshButton")),
                              Qt::LeftButton);
        }
        // The list of an FTP source has to be fetched first, hence a longer wait than QTRY_VERIFY
        // allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(works, source.work).isValid(), 30000);
        works->expandAll();
        // Looked up again after expanding, since a row under a collapsed branch has no place on
        // screen to click.
        const QModelIndex row = rowOf(works, source.work);
        tick(works, row);
        QTRY_COMPARE(row.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        const QImage picture =
            user::screenshot(manager, QStringLiteral("%1-install-%2").arg(shot++).arg(source.caption.toLower()));
        QCOMPARE(user::showsText(picture, user::areaOf(works->viewport(), manager)), QString());

        testkit::ModalAnswer confirm([](QWidget* w) {
            if (auto* const box = w->findChild<QDialogButtonBox*>())
                QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
            else
                w->close();
        }, 10000);
        QPushButton* const install = manager->findChild<QPushButton*>(QStringLiteral("installButton"));
        QVERIFY(install->isEnabled());
        QTest::mouseClick(install, Qt::LeftButton);
        QVERIFY(confirm.answered());
        // The install is checked in three places: the backend, the disk and the bookshelf. For
        // LmTestComm the file is mods.d/lmtestcomm.conf below the home library.
        QTRY_VERIFY_WITH_TIMEOUT(CPointers::backend()->findModuleByName(source.work), 60000);
        QVERIFY(QFileInfo::exists(home + QStringLiteral("/mods.d/") + source.work.toLower() + QStringLiteral(".conf")));
        QTRY_VERIFY(user::bookshelfRow(m_main, source.work).isValid());
    }

    // The Remove page takes both away again.
    auto* const pages = manager->findChild<QListWidget*>(QStringLiteral("configPageList"));
    QVERIFY(pages);
    // The page is chosen by position: item 1 is the second entry in the list.
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, Qt::NoModifier, pages->visualItemRect(pages->item(1)).center());
    auto* const installed = manager->findChild<QWidget*>(QStringLiteral("removeWorksWidget"))->findChild<QTreeView*>();
    QVERIFY(installed);
    QTRY_VERIFY(installed->isVisible());
    installed->expandAll();
    // Both works are ticked before the button is pressed, so a single removal has to handle them
    // together.
    for (const Source& source : sources) {
        const QModelIndex row = rowOf(installed, source.work);
        QVERIFY2(row.isValid(), qPrintable(source.work));
        tick(installed, row);
        QTRY_COMPARE(row.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }
    const QImage picture = user::screenshot(manager, QStringLiteral("%1-remove").arg(shot++));
    QCOMPARE(user::showsText(picture, user::areaOf(installed->viewport(), manager)), QString());
    // The returned object is kept until answered() is read, and it is created before the click
    // that brings up the question.
    std::unique_ptr<testkit::ModalAnswer> yes(testkit::answerNextMessageBox(QMessageBox::Yes));
    QTest::mouseClick(manager->findChild<QPushButton*>(QStringLiteral("removeWorksButton")), Qt::LeftButton);
    QVERIFY(yes->answered());
    for (const Source& source : sources) {
        QTRY_VERIFY(!CPointers::backend()->findModuleByName(source.work));
        QVERIFY(!QFileInfo::exists(home + QStringLiteral("/mods.d/") + source.work.toLower() + QStringLiteral(".conf")));
        QTRY_VERIFY(!user::bookshelfRow(m_main, source.work).isValid());
    }
    // The Debian works stayed where they are.
    QVERIFY(CPointers::backend()->findModuleByName(QStringLiteral("engKJV2006eb")));
    QVERIFY(QFileInfo::exists(testkit::systemLibrary() + QStringLiteral("/mods.d/engKJV2006eb.conf")));

    QTest::mouseClick(manager->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close), Qt::LeftButton);
    // The manager must be gone before the next slot goes back to the main window's menus.
    QTRY_VERIFY(!manager->isVisible());
}

void TestAfterRestart::quitAgain() {
    QCOMPARE(user::clickMenus(m_main->menuBar(), {"File", "Quit"}), QString());
    // The QPointer turns null only when the window is destroyed, so merely hiding it would not
    // pass. This slot has to stay last, as the others use m_main.
    QTRY_VERIFY(m_main.isNull());
}
