#include "tst_endtoend_restart.h"

#include "backend/keys/cswordkey.h"
#include "frontend/display/cdisplay.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/mainindex/bookmarks/cbookmarkindex.h"
#include "lumora.h"
#include "testkit/testkit.h"
#include "tst_endtoend_user.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

void TestAfterRestart::initTestCase() {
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
    CDisplayWindow* const window = user::textWindows(m_main).first();
    QCOMPARE(window->getModuleList(), (QStringList{"engKJV2006eb", "engWEB2015eb"}));
    QCOMPARE(window->key()->key(), QLatin1String(user::firstHit));
    QTRY_VERIFY(user::pageText(window).contains(QLatin1String("I love the Father, and as the Father commanded me")));
    QVERIFY(user::pageText(window).contains(QLatin1String("I love the Father; and as the Father gave me commandment")));
    QVERIFY(user::pageHtml(window).contains(QLatin1String("<!-- Night")));

    QWidget* const view = window->displayWidget()->view();
    const QImage shot = user::screenshot(m_main, QStringLiteral("13-after-restart"));
    QCOMPARE(user::showsText(shot, user::areaOf(view, m_main)), QString());
    QVERIFY(user::brightness(shot, user::areaOf(view, m_main)) < 90);
}

void TestAfterRestart::noteComesBackInTheEditorAndThePage() {
    const QString note = QStringLiteral("God's love for the world, written down at John 3:16");
    CDisplayWindow* const editor = user::textWindows(m_main).at(1);
    QCOMPARE(editor->getModuleList(), QStringList{"Personal"});
    QCOMPARE(editor->key()->key(), QStringLiteral("John 3:16"));
    auto* const text = editor->findChild<QTextEdit*>();
    QVERIFY(text);
    QTRY_COMPARE(text->toPlainText(), note);
    QVERIFY(!text->document()->isModified());

    // Read, not edited: the commentary opened from the bookshelf at the verse.
    auto* const tree = m_main->findChild<QTreeView*>(QStringLiteral("bookshelfTree"));
    user::showDockTab(m_main, QStringLiteral("Bookshelf"));
    QTRY_VERIFY(tree->isVisible());
    const QModelIndex personal = user::bookshelfRow(m_main, QStringLiteral("Personal"));
    QVERIFY(personal.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(personal).center());
    QTest::keyClick(tree, Qt::Key_Return);
    QTRY_COMPARE(user::textWindows(m_main).size(), 3);
    CDisplayWindow* const reader = user::textWindows(m_main).last();
    QCOMPARE(reader->getModuleList(), QStringList{"Personal"});
    auto* const edit = reader->keyChooser()->findChild<QLineEdit*>(QStringLiteral("referenceEdit"));
    QVERIFY(edit && edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("John 3:16"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(user::pageText(reader).contains(note));

    const QImage shot = user::screenshot(m_main, QStringLiteral("14-note-after-restart"));
    QCOMPARE(user::showsText(shot, user::areaOf(reader->displayWidget()->view(), m_main)), QString());
}

void TestAfterRestart::bookmarkComesBackAndOpens() {
    auto* const panel = m_main->findChild<CBookmarkIndex*>();
    QVERIFY(panel);
    user::showDockTab(m_main, QStringLiteral("Bookmarks"));
    QTRY_VERIFY(panel->isVisible());
    const QList<QTreeWidgetItem*> marks =
        panel->findItems(QLatin1String(user::firstHit) + QStringLiteral(" (engKJV2006eb)"),
                         Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(marks.size(), 1);

    QTest::mouseClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier,
                      panel->visualItemRect(marks.first()).center());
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

void TestAfterRestart::quitAgain() {
    QCOMPARE(user::clickMenus(m_main->menuBar(), {"File", "Quit"}), QString());
    QTRY_VERIFY(m_main.isNull());
}
