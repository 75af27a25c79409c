/*
 * Plays one reader's session on an empty home with synthetic clicks, keys, pointer moves and
 * drags, and checks the program's state, the page and the painted picture along the way. The steps
 * lean on each other: m_main holds the window made at the start, the Bible opened from the
 * bookshelf is the one later steps work in, and m_hit carries the search hit to the bookmark step
 * and to the final look at the saved files. A step therefore needs those before it to have run in
 * order. Results that arrive through the event loop are polled with the QTRY macros, and follow-on
 * facts are then compared at once. The last step quits and reads what was left on disk.
 */
#include "tst_endtoend_firstrun.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cinfodisplay.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/displaywindow/lmmodulechooserbutton.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/mainindex/bookmarks/cbookmarkindex.h"
#include "frontend/mainindex/bookmarks/lmbookmarkloader.h"
#include "frontend/profile/cprofile.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "frontend/settingsdialogs/cconfigurationdialog.h"
#include "lumora.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"
#include "tst_endtoend_user.h"
#include "util/cpointers.h"
#include "util/directory.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebElement>
#include <QWebFrame>
#include <QWebHitTestResult>
#include <QWebPage>
#include <QWebView>
#include <QtTest>

namespace {

// Phrases looked up in the page's text. The two Genesis lines open chapters 1 and 2, so they tell
// which chapter is loaded. The two John lines differ in "believeth" and "believes", so they tell
// which translation is present when both stand side by side.
const char* const kjvGenesis1 = "In the beginning God created the heaven and the earth.";
const char* const kjvGenesis2 = "Thus the heavens and the earth were finished";
const char* const kjvJohn316 = "whosoever believeth in him should not perish";
const char* const webJohn316 = "whoever believes in him should not perish";
const char* const note = "God's love for the world, written down at John 3:16";
const char* const lexiconG25 = "to love (in a social or moral sense)";

// Joins the first column of the top-level rows with bars, so that one comparison covers the names,
// their order and their number. Child rows are left out, and a model without rows gives an empty
// string.
QString rowsOf(const QAbstractItemModel* model) {
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString();
    return rows.join(QLatin1Char('|'));
}

/// A point of the page's visible part that is on no link, as a reader
/// clicks into the text to give it the keys.
QPoint plainPoint(CDisplayWindow* window) {
    QWebPage* const page = user::page(window);
    QWidget* const view = window->displayWidget()->view();
    // Probes downwards from the middle in steps of 7 pixels, a third of the way in, and stops 10
    // pixels short of the lower edge. In a view 600 pixels high that is 300, 307 and so on to 587.
    // The point is in the view's own coordinates, as mouseClick expects.
    for (int y = view->height() / 2; y < view->height() - 10; y += 7) {
        const QPoint at(view->width() / 3, y);
        if (page->mainFrame()->hitTestContent(at).linkUrl().isEmpty())
            return at;
    }
    // Reached when each probe met a link, or when the view is at most 20 pixels high and the loop
    // has no row to try.
    return QPoint(5, 5);
}

/// The link of the verse number of the reference in the work's column.
QWebElement verseLink(CDisplayWindow* window, const QString& work, const QString& reference) {
    for (const QWebElement& a : user::page(window)->mainFrame()->findAllElements(QStringLiteral("a[href]"))) {
        // The link is decoded first because a reference holds a space, which a URL carries as %20:
        // "John%203:16" has to become "John 3:16" before it can match.
        const QString href = QUrl::fromPercentEncoding(a.attribute(QStringLiteral("href")).toUtf8());
        // Both columns of a parallel page can link the same verse, so the work's name is part of
        // the match. Comparing the end of the link ignores what precedes the name and keeps "John
        // 3:1" from matching "John 3:16".
        if (href.endsWith(work + QLatin1Char('/') + reference))
            return a;
    }
    // A null element stands for "no such link"; the caller has to test isNull() before using it.
    return QWebElement();
}

} // namespace

void TestFirstRun::initTestCase() {
    // Has to come before the start, because the running program creates .lumora itself and the
    // check would then fail on a fresh home too.
    QVERIFY2(!QFileInfo::exists(testkit::homeDir() + "/.lumora"), "the home is not fresh");
    m_main = user::startLikeTheProgram();
    QVERIFY(m_main);
    // A fixed place and size keep the pictures comparable between runs and leave the search step a
    // known area in which to put its dialog beside the text.
    m_main->move(0, 0);
    m_main->resize(1260, 780);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->activateWindow();
    // Qt gives a widget the keyboard focus only in an active window, so the later hasFocus() check
    // and the typing depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_main));
}

void TestFirstRun::freshStartShowsTheBookshelf() {
    QCOMPARE(m_main->windowTitle(), QStringLiteral("Lumora " LUMORA_VERSION));
    QVERIFY(user::textWindows(m_main).isEmpty());
    // The two .lumora folders must have been made by this start, since initTestCase found no
    // .lumora at all. For .sword/mods.d the check says only that it is there, as the home's
    // library is set up before this run.
    for (const char* folder : {".lumora/sessions", ".lumora/indices", ".sword/mods.d"})
        QVERIFY2(QFileInfo(testkit::homeDir() + '/' + folder).isDir(), folder);

    auto* const tree = m_main->findChild<QTreeView*>(QStringLiteral("bookshelfTree"));
    QVERIFY(tree);
    QTRY_VERIFY(tree->isVisible());
    QCOMPARE(rowsOf(tree->model()), QStringLiteral("Bibles|Commentaries|Lexicons and Dictionaries"));
    QTRY_VERIFY(user::infoText().contains(QLatin1String("Mag viewer area")));

    const QImage shot = user::screenshot(m_main, QStringLiteral("01-first-start"));
    // An empty string from showsText means the area passed. Comparing it with QString() instead of
    // using a plain QVERIFY puts the returned text into the failure message.
    QCOMPARE(user::showsText(shot, user::areaOf(tree->viewport(), m_main)), QString());
}

void TestFirstRun::bibleOpensFromTheBookshelf() {
    auto* const tree = m_main->findChild<QTreeView*>(QStringLiteral("bookshelfTree"));
    const QModelIndex bibles = tree->model()->index(0, 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(bibles).center());
    QCOMPARE(tree->currentIndex(), bibles);
    QTest::keyClick(tree, Qt::Key_Right); // opens the group
    // Down reaches the first child only because Right has opened the group; on a closed group it
    // would move to the next one, Commentaries. The same pair of keys then goes from the language
    // to its first work.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("English"));
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Down);
    // Checked before Return, so that a changed order in the tree fails here and not later as a
    // wrong window.
    QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("engKJV2006eb"));
    QTest::keyClick(tree, Qt::Key_Return);

    QTRY_COMPARE(user::textWindows(m_main).size(), 1);
    CDisplayWindow* const window = user::textWindows(m_main).first();
    QCOMPARE(window->getModuleList(), QStringList{"engKJV2006eb"});
    QTRY_VERIFY(user::pageText(window).contains(QLatin1String(kjvGenesis1)));
    QCOMPARE(window->key()->key(), QStringLiteral("Genesis 1:1"));

    const QImage shot = user::screenshot(m_main, QStringLiteral("02-bible-opened"));
    QCOMPARE(user::showsText(shot, user::areaOf(window->displayWidget()->view(), m_main)), QString());
}

void TestFirstRun::chaptersStepByKeysAndByReference() {
    CDisplayWindow* const window = user::activeWindow(m_main);
    QVERIFY(window);
    QWidget* const view = window->displayWidget()->view();
    // A click on a link could navigate away from Genesis 1, hence the plain point. The click is
    // needed to move the focus from the bookshelf to the text, where the shortcuts are sent.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, plainPoint(window));
    QTRY_VERIFY(view->hasFocus());

    // The shortcuts of "Next chapter" and "Previous chapter".
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    QTRY_VERIFY(user::pageText(window).contains(QLatin1String(kjvGenesis2)));
    // The new chapter has to replace the old one, not be added to it. This needs no polling
    // because the line above has already waited for chapter 2 to arrive.
    QVERIFY(!user::pageText(window).contains(QLatin1String(kjvGenesis1)));
    QCOMPARE(window->key()->key(), QStringLiteral("Genesis 2:1"));
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(user::pageText(window).contains(QLatin1String(kjvGenesis1)));
    QCOMPARE(window->key()->key(), QStringLiteral("Genesis 1:1"));

    // A reference typed into the key chooser.
    auto* const edit = window->keyChooser()->findChild<QLineEdit*>(QStringLiteral("referenceEdit"));
    QVERIFY(edit);
    QVERIFY(edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    // Selects the old reference so that typing replaces it; otherwise the new letters would be
    // mixed into "Genesis 1:1".
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("John 3:16"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(user::pageText(window).contains(QLatin1String(kjvJohn316)));
    QCOMPARE(window->key()->key(), QStringLiteral("John 3:16"));
    QCOMPARE(edit->text(), QStringLiteral("John 3:16"));

    const QImage shot = user::screenshot(m_main, QStringLiteral("03-john-3"));
    QCOMPARE(user::showsText(shot, user::areaOf(view, m_main)), QString());
}

void TestFirstRun::secondBibleMakesTheWindowParallel() {
    CDisplayWindow* const window = user::activeWindow(m_main);
    QVERIFY(window);
    const QList<LmModuleChooserButton*> buttons = window->moduleChooserBar()->buttons();
    QCOMPARE(buttons.size(), 2); // the KJV and the one that adds a work
    QVERIFY(buttons.last()->isVisible());
    QString failure;
    // Set up before the click, because a popup menu that runs its own event loop keeps mouseClick
    // from returning until the menu closes. The failure string is filled in through the pointer,
    // so it has to outlive the popup.
    user::clickInNextPopup({"English", "engWEB2015eb"}, &failure);
    QTest::mouseClick(buttons.last(), Qt::LeftButton);
    QTRY_COMPARE(failure, QString());

    QTRY_COMPARE(window->getModuleList(), (QStringList{"engKJV2006eb", "engWEB2015eb"}));
    QTRY_VERIFY(user::pageText(window).contains(QLatin1String(webJohn316)));
    QVERIFY(user::pageText(window).contains(QLatin1String(kjvJohn316)));
    QCOMPARE(window->key()->key(), QStringLiteral("John 3:16"));
    // Two works and the button that adds another make three; before the choice it was one work and
    // that button.
    QCOMPARE(window->moduleChooserBar()->buttons().size(), 3);

    const QImage shot = user::screenshot(m_main, QStringLiteral("04-parallel"));
    QCOMPARE(user::showsText(shot, user::areaOf(window->displayWidget()->view(), m_main)), QString());
}

void TestFirstRun::hoveringAStrongsNumberShowsTheLexicon() {
    CDisplayWindow* const window = user::activeWindow(m_main);
    QVERIFY(window);
    // The selector matches G0025 anywhere in the attribute, so a word tagged with further values
    // is found too. It takes the first match in the page, which is why the word itself is compared
    // next.
    const QWebElement loved =
        user::page(window)->mainFrame()->findFirstElement(QStringLiteral("[lemma*='G0025']"));
    QCOMPARE(loved.toPlainText().trimmed(), QStringLiteral("loved"));
    const QPoint at = user::onScreen(window, loved);
    QVERIFY2(!at.isNull(), "John 3:16 is not in sight");
    // The entry must not be in the panel yet, or the check after the hover would pass without the
    // hover having done anything.
    QVERIFY(!user::infoText().contains(QLatin1String(lexiconG25)));

    // The real pointer, moved onto the word and left there.
    QCursor::setPos(at + QPoint(0, 60));
    // The pointer rests 60 pixels below the word first. Setting it to a place where it already is
    // would cause no movement, and so no hover.
    QTest::qWait(100);
    QCursor::setPos(at);
    QTRY_VERIFY_WITH_TIMEOUT(user::infoText().contains(QLatin1String(lexiconG25)), 10000);
    QVERIFY(user::infoText().contains(QLatin1String("G0025")));

    const QImage shot = user::screenshot(m_main, QStringLiteral("05-strongs-hover"));
    QWidget* const panel = CPointers::infoDisplay();
    QCOMPARE(user::showsText(shot, user::areaOf(panel, m_main)), QString());
}

void TestFirstRun::searchBuildsTheIndexAndOpensAHit() {
    CDisplayWindow* const window = user::activeWindow(m_main);
    QVERIFY(window);
    QCOMPARE(user::clickMenus(m_main->menuBar(), {"Search", "Search in open works..."}), QString());
    QDialog* dialog = nullptr;
    // The condition is evaluated again on each try and fetches the dialog anew, so the pointer is
    // set as soon as the dialog exists and the wait ends once it is visible too.
    QTRY_VERIFY((dialog = Search::CSearchDialog::getSearchDialog()) && dialog->isVisible());
    // Closing may delete the dialog or just hide it. The guard turns null on deletion, which lets
    // the wait after the close button accept either outcome.
    QPointer<QDialog> guard(dialog);
    // Out of the way of the Bible window, as its user would put it.
    dialog->move(m_main->width() - dialog->width(), m_main->height() - dialog->height());
    QTest::qWait(200);

    auto* const text = dialog->findChild<QComboBox*>(QStringLiteral("searchText"));
    QVERIFY(text && text->isEditable());
    QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("freeSyntax")), Qt::LeftButton);
    QTest::mouseClick(text->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(text->lineEdit(), QStringLiteral("love AND world"));
    // Without this precondition a leftover index would go unnoticed, and the question about
    // indexing that the next click expects would not come up.
    for (const char* name : {"engKJV2006eb", "engWEB2015eb"})
        QVERIFY2(!CPointers::backend()->findModuleByName(QLatin1String(name))->hasIndex(), name);

    // The question comes first; the indices are built after Yes.
    testkit::ModalAnswer question([](QWidget* w) {
        // Any other dialog is rejected, so that an unexpected one does not block the run. The
        // click below would then return and the check of the seen text would report it.
        auto* const box = qobject_cast<QMessageBox*>(w);
        if (box && box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
        else
            static_cast<QDialog*>(w)->reject();
    }, 5000);
    // The message box holds this click in its own event loop until the answer closes it. That is
    // why the answer object has to exist beforehand, and why answered() can be checked straight
    // afterwards without polling.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("searchButton")), Qt::LeftButton);
    QVERIFY(question.answered());
    QVERIFY2(question.seenText().startsWith(QLatin1String("One or more works need indexing")),
             qPrintable(question.seenText()));
    // Indexing runs on after the click, so each work gets up to 120 seconds of its own, the second
    // one counted from when the first is found ready.
    for (const char* name : {"engKJV2006eb", "engWEB2015eb"})
        QTRY_VERIFY2_WITH_TIMEOUT(CPointers::backend()->findModuleByName(QLatin1String(name))->hasIndex(), name,
                                  120000);

    auto* const works = dialog->findChild<QTreeWidget*>(QStringLiteral("moduleResultView"));
    QVERIFY(works);
    QTRY_VERIFY_WITH_TIMEOUT(works->topLevelItemCount() == 2, 60000);
    // value(0) gives a null pointer when nothing matches, which the next line catches; first() on
    // an empty list would not be allowed.
    QTreeWidgetItem* const kjv = works->findItems(QStringLiteral("engKJV2006eb"), Qt::MatchExactly).value(0);
    QVERIFY(kjv);
    QVERIFY2(kjv->text(1).toInt() > 0, qPrintable(kjv->text(1)));
    QTest::mouseClick(works->viewport(), Qt::LeftButton, Qt::NoModifier, works->visualItemRect(kjv).center());
    auto* const hits = dialog->findChild<QTreeWidget*>(QStringLiteral("searchResultView"));
    // The second column of a work's row is its number of hits, and selecting the row has to list
    // exactly that many: a row showing 12 must give 12 entries.
    QTRY_COMPARE(hits->topLevelItemCount(), kjv->text(1).toInt());
    QTreeWidgetItem* const first = hits->topLevelItem(0);
    QTest::mouseClick(hits->viewport(), Qt::LeftButton, Qt::NoModifier, hits->visualItemRect(first).center());
    // Kept for the following steps, which drag this verse to the bookmarks and look for it in the
    // saved files.
    m_hit = first->text(0);
    QCOMPARE(m_hit, QLatin1String(user::firstHit));
    auto* const preview = dialog->findChild<QWidget*>(QStringLiteral("searchPreview"));
    QVERIFY(preview);
    auto* const previewPage = dynamic_cast<QWebView*>(preview) ? static_cast<QWebView*>(preview)->page() : nullptr;
    QVERIFY(previewPage);
    QTRY_VERIFY(previewPage->mainFrame()->toPlainText().contains(QLatin1String("love")));
    QVERIFY(previewPage->mainFrame()->toPlainText().contains(QLatin1String("world")));

    const QImage dialogShot = user::screenshot(dialog, QStringLiteral("06-search"));
    QCOMPARE(user::showsText(dialogShot, user::areaOf(preview, dialog)), QString());
    QCOMPARE(user::showsText(dialogShot, user::areaOf(hits->viewport(), dialog)), QString());

    // The hit dragged onto the Bible window opens there.
    QWidget* const view = window->displayWidget()->view();
    const QPoint drop = view->mapToGlobal(QPoint(view->width() / 4, view->height() / 4));
    // The drop point lies a quarter into the view from its top left, while the dialog was moved to
    // the lower right. If the dialog covered the point all the same, the drop would land on it, so
    // this is settled before the drag.
    QCOMPARE(QApplication::widgetAt(drop)->window(), static_cast<QWidget*>(m_main.data()));
    user::dragAndDrop(hits->viewport(), hits->visualItemRect(first).center(), drop);
    QTRY_COMPARE(window->key()->key(), m_hit);
    // Dropping a hit of one work moves the window to the verse but must leave both works in place.
    QCOMPARE(window->getModuleList(), (QStringList{"engKJV2006eb", "engWEB2015eb"}));

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
    QTRY_VERIFY(guard.isNull() || !guard->isVisible());
    const QImage shot = user::screenshot(m_main, QStringLiteral("07-search-hit-opened"));
    QCOMPARE(user::showsText(shot, user::areaOf(view, m_main)), QString());
}

void TestFirstRun::verseDraggedToTheBookmarks() {
    CDisplayWindow* const window = user::activeWindow(m_main);
    QVERIFY(window);
    auto* const panel = m_main->findChild<CBookmarkIndex*>();
    QVERIFY(panel);
    // The panel has to be in front before the drag, because the drop point is taken from its place
    // on the screen.
    QVERIFY(user::showDockTab(m_main, QStringLiteral("Bookmarks")));
    QTRY_VERIFY(panel->isVisible());

    QVERIFY(!m_hit.isEmpty());
    const QWebElement link = verseLink(window, QStringLiteral("engKJV2006eb"), m_hit);
    QVERIFY2(!link.isNull(), qPrintable(user::pageHtml(window).left(4000)));
    const QPoint from = user::onScreen(window, link);
    QVERIFY(!from.isNull());
    QWidget* const view = window->displayWidget()->view();
    // dragAndDrop takes its start in the widget's coordinates and its end in the screen's. The
    // link's point is a screen position, so it is mapped back: with the view at (300, 100), the
    // point (350, 400) becomes (50, 300).
    user::dragAndDrop(view, view->mapFromGlobal(from),
                      panel->viewport()->mapToGlobal(panel->viewport()->rect().center()));

    const QString caption = m_hit + QStringLiteral(" (engKJV2006eb)");
    // The search is recursive because the new bookmark may sit inside a folder, not just at the
    // top level.
    QTRY_VERIFY(!panel->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    // The page did not follow the link.
    QCOMPARE(window->key()->key(), m_hit);

    const QImage shot = user::screenshot(m_main, QStringLiteral("08-bookmark"));
    QCOMPARE(user::showsText(shot, user::areaOf(panel->viewport(), m_main)), QString());
}

void TestFirstRun::anotherDisplayTemplateChangesThePage() {
    CDisplayWindow* const window = user::activeWindow(m_main);
    QVERIFY(window);
    QWidget* const view = window->displayWidget()->view();
    const int lightBefore = user::brightness(user::screenshot(m_main, QStringLiteral("09-before-template")),
                                             user::areaOf(view, m_main));
    // The page has to be above 170 now and below 90 at the end. The wide gap means that small
    // differences in fonts or layout cannot pass for a change of template.
    QVERIFY2(lightBefore > 170, qPrintable(QString::number(lightBefore)));
    const QString textBefore = user::pageText(window);

    QCOMPARE(user::clickMenus(m_main->menuBar(), {"Settings", "Configure Lumora..."}), QString());
    CConfigurationDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = m_main->findChild<CConfigurationDialog*>()) && dialog->isVisible());
    QPointer<CConfigurationDialog> guard(dialog);
    auto* const styles = dialog->findChild<QComboBox*>(QStringLiteral("displayStyle"));
    QVERIFY(styles && styles->isVisible());
    QTest::mouseClick(styles, Qt::LeftButton);
    QTRY_VERIFY(styles->view()->isVisible());
    const int night = styles->findText(QStringLiteral("Night.tmpl"));
    QVERIFY(night >= 0);
    QAbstractItemView* const list = styles->view();
    // The list takes no click before a double click's time has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QPoint nightRow(12, list->visualRect(list->model()->index(night, 0)).center().y());
    QTest::mouseMove(list->viewport(), nightRow); // the pointer marks the row
    // The click waits until the moved pointer has marked the row, which shows that the list is
    // taking mouse events at that spot.
    QTRY_COMPARE(list->currentIndex().row(), night);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, nightRow);
    QTRY_COMPARE(styles->currentText(), QStringLiteral("Night.tmpl"));

    QWidget* const preview = dialog->findChild<QWidget*>(QStringLiteral("stylePreview"));
    QVERIFY(preview);
    QTest::qWait(300);
    const QImage dialogShot = user::screenshot(dialog, QStringLiteral("10-settings-dialog"));
    QCOMPARE(user::showsText(dialogShot, user::areaOf(preview, dialog)), QString());
    QVERIFY(user::brightness(dialogShot, user::areaOf(preview, dialog)) < 110);
    // Nothing reaches the page before OK.
    QVERIFY(!user::pageHtml(window).contains(QLatin1String("<!-- Night")));

    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // Here the dialog must really be destroyed; hiding it is not enough, unlike with the search
    // dialog.
    QTRY_VERIFY(guard.isNull());
    QTRY_VERIFY(user::pageHtml(window).contains(QLatin1String("<!-- Night")));
    // A template may change how the page looks but not what it says, so the text has to be the
    // same as before the dialog was opened.
    QCOMPARE(user::pageText(window), textBefore);

    const QImage shot = user::screenshot(m_main, QStringLiteral("11-night-template"));
    QCOMPARE(user::showsText(shot, user::areaOf(view, m_main)), QString());
    const int lightAfter = user::brightness(shot, user::areaOf(view, m_main));
    QVERIFY2(lightAfter < 90, qPrintable(QString::number(lightAfter)));
}

void TestFirstRun::noteWrittenInThePersonalCommentary() {
    auto* const tree = m_main->findChild<QTreeView*>(QStringLiteral("bookshelfTree"));
    QVERIFY(user::showDockTab(m_main, QStringLiteral("Bookshelf")));
    QTRY_VERIFY(tree->isVisible());
    const QModelIndex personal = user::bookshelfRow(m_main, QStringLiteral("Personal"));
    QVERIFY(personal.isValid());
    // The tree has the levels group, language and work, so the group is two parents up from the
    // work.
    QCOMPARE(personal.parent().parent().data().toString(), QStringLiteral("Commentaries"));
    const int before = user::textWindows(m_main).size();
    QString failure;
    user::clickInNextPopup({"Edit", "Plain text"}, &failure);
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, tree->visualRect(personal).center());
    QTRY_COMPARE(failure, QString());
    QTRY_COMPARE(user::textWindows(m_main).size(), before + 1);
    // The new window is expected at the end of the list; the next line confirms that it is the
    // right one.
    CDisplayWindow* const editor = user::textWindows(m_main).last();
    QCOMPARE(editor->getModuleList(), QStringList{"Personal"});

    auto* const edit = editor->keyChooser()->findChild<QLineEdit*>(QStringLiteral("referenceEdit"));
    QVERIFY(edit && edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("John 3:16"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The editor has to be at the verse before anything is typed, since the note belongs to the
    // key that is set when it is saved.
    QTRY_COMPARE(editor->key()->key(), QStringLiteral("John 3:16"));

    auto* const text = editor->findChild<QTextEdit*>();
    QVERIFY(text && text->isVisible());
    QVERIFY(text->toPlainText().isEmpty());
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QTest::keyClicks(text, QLatin1String(note));
    QCOMPARE(text->toPlainText(), QLatin1String(note));
    QAction* const save = editor->actionCollection()->action(QStringLiteral("writeWindow_saveText"));
    QVERIFY(save && save->isEnabled());
    QWidget* const saveButton = user::toolButtonOf(editor, save);
    QVERIFY(saveButton);
    QTest::mouseClick(saveButton, Qt::LeftButton);
    // Waiting for the modified mark to clear matters beyond this step: quitting is later expected
    // to ask nothing.
    QTRY_VERIFY(!text->document()->isModified());

    const QImage shot = user::screenshot(m_main, QStringLiteral("12-personal-note"));
    QRect firstLines = user::areaOf(text->viewport(), m_main);
    // The short note fills just the top of the editor and the rest is blank, so the check is cut
    // down to three lines of text: with a line height of 18 pixels, the upper 54.
    firstLines.setHeight(3 * text->fontMetrics().height());
    QCOMPARE(user::showsText(shot, firstLines), QString());
}

void TestFirstRun::quitSavesTheSession() {
    // Everything is saved: quitting asks nothing.
    testkit::ModalAnswer question([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }, 3000);
    QCOMPARE(user::clickMenus(m_main->menuBar(), {"File", "Quit"}), QString());
    // m_main turns null when the window is destroyed, so nothing after this line may use it. The
    // files are read only now because the session is saved on quitting.
    QTRY_VERIFY(m_main.isNull());
    QVERIFY2(!question.answered(), qPrintable(question.seenText()));

    const QString session =
        testkit::readFile(Profile::CProfile::fileNameForName(QStringLiteral("_startup_")));
    QVERIFY2(session.contains(QLatin1String("engWEB2015eb")), qPrintable(session));
    QVERIFY2(session.contains(m_hit), qPrintable(session));
    const QString bookmarks = testkit::readFile(LmBookmarkLoader::defaultFile());
    // The quotes on both sides make the match exact: a bookmark for "John 3:16" would not satisfy
    // a search for "John 3:1".
    QVERIFY2(bookmarks.contains("key=\"" + m_hit + '"'), qPrintable(bookmarks));
}
