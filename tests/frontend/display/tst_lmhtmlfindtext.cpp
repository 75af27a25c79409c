// lumora-test: xvfb
// The find dialog searches the page of the active window of a real main window.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWebFrame>
#include <QWebView>

#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/display/lmhtmlfindtext.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "lumora.h"
#include "testkit/gui/mainwindow.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

namespace {

// Gives nullptr when the window's view is no web view. The helpers below use the result unchecked,
// so they are meant for read windows only.
QWebView* viewOf(CDisplayWindow* w) { return qobject_cast<QWebView*>(w->displayWidget()->view()); }

/// The text around the start of the selection (its nearest element holding
/// more than a few words); empty without a selection.
QString selectedPlace(CDisplayWindow* w) {
    // The selected word is the same at each match. Climbing until the element holds at least 40
    // characters gives a phrase that tells one verse from another.
    return viewOf(w)->page()->mainFrame()->evaluateJavaScript(
        "(function(){var s=window.getSelection(); if (!s.rangeCount) return '';"
        "var n=s.getRangeAt(0).startContainer;"
        "while (n.parentNode && n.textContent.length < 40) n=n.parentNode;"
        "return n.textContent;})()").toString();
}

/// Where the selection starts in the page's text, or -1 without one.
int selectionOffset(CDisplayWindow* w) {
    // Measures the text from the start of the body to the start of the selection. A bare caret
    // counts as no selection and gives -1.
    return viewOf(w)->page()->mainFrame()->evaluateJavaScript(
        "(function(){var s=window.getSelection(); if (!s.rangeCount || s.isCollapsed) return -1;"
        "var r=document.createRange(); r.setStart(document.body,0);"
        "r.setEnd(s.getRangeAt(0).startContainer, s.getRangeAt(0).startOffset);"
        "return r.toString().length;})()").toInt();
}

/// Where the word stands in the page's text, ignoring case.
QList<int> wordOffsets(CDisplayWindow* w, const QString& word) {
    // textContent counts characters the way the range in selectionOffset() does, so the two kinds
    // of offset can be compared directly. The text as laid out would have other line breaks and
    // shift them.
    const QString text = viewOf(w)->page()->mainFrame()->evaluateJavaScript("document.body.textContent").toString();
    QList<int> out;
    // Goes on one character after each hit and counts parts of words too: "light" in "Light,
    // lights" gives 0 and 7.
    for (int at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive))
        out << at;
    return out;
}

/// A point just right of the word's first occurrence in the view.
QPoint pointAfterFirst(CDisplayWindow* w, const QString& word) {
    // Finds the word only if it lies within one text node, and gives a point 3 pixels right of its
    // box at half height, or a null point if it is not found. The word is put into a quoted script
    // string, so it must not contain a quote or backslash.
    const QVariantList r = viewOf(w)->page()->mainFrame()->evaluateJavaScript(QStringLiteral(
        "(function(){var w='%1', n, walker=document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
        "while ((n=walker.nextNode())) { var i=n.data.toLowerCase().indexOf(w); if (i>=0) {"
        "var r=document.createRange(); r.setStart(n,i); r.setEnd(n,i+w.length); var b=r.getBoundingClientRect();"
        "return [b.right+3, (b.top+b.bottom)/2]; } } return [];})()").arg(word.toLower())).toList();
    return r.size() == 2 ? QPoint(r.at(0).toInt(), r.at(1).toInt()) : QPoint();
}

} // namespace

// The tests share one main window and leave their read windows open in it. The dialog is worked
// through its named child widgets, and the result is read back from the page's selection by
// script.
class TestLmHtmlFindText : public QObject {
    Q_OBJECT

    Lumora* m_main = nullptr;
    CMDIArea* m_mdi = nullptr;

    /// Opens a read window and waits until its page shows the text.
    CDisplayWindow* open(const QString& work, const QString& key, const QString& shows = "Nicodemus") {
        // The default word suits John 3; for another chapter the caller has to pass a word that
        // stands there, or the wait runs out and nullptr comes back.
        CDisplayWindow* w = m_main->createReadDisplayWindow(CPointers::backend()->findModuleByName(work), key);
        if (!w)
            return nullptr;
        activate(w);
        // The page loads in its own time, so its text is polled; searching earlier could meet an
        // empty page.
        const bool shown = QTest::qWaitFor(
            [w, shows] { return viewOf(w)->page()->mainFrame()->toPlainText().contains(shows, Qt::CaseInsensitive); });
        return shown ? w : nullptr;
    }

    void activate(CDisplayWindow* w) {
        // The area handles the frames around the windows, so the frame holding this window is
        // looked up. A window that is not in the area changes nothing.
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            if (sub->widget() == w)
                m_mdi->setActiveSubWindow(sub);
    }

    // Triggers the window's own find action. Gives nullptr if that is missing or disabled, or if
    // there is not exactly one find dialog afterwards, so each use also checks that no second one
    // was made.
    LmHtmlFindText* openDialog(CDisplayWindow* w) {
        QAction* find = w->actionCollection()->action("findText");
        if (!find || !find->isEnabled())
            return nullptr;
        find->trigger();
        const QList<LmHtmlFindText*> dialogs = m_mdi->findChildren<LmHtmlFindText*>();
        return dialogs.size() == 1 ? dialogs.first() : nullptr;
    }

    static void press(LmHtmlFindText* dialog, const char* button) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    // Only fills in the dialog; the search itself starts with a button or the Return key.
    static void search(LmHtmlFindText* dialog, const QString& text, bool caseSensitive = false) {
        dialog->findChild<QComboBox*>("findTextComboBox")->setEditText(text);
        dialog->findChild<QCheckBox*>("caseBox")->setChecked(caseSensitive);
    }

private slots:
    void initTestCase() {
        // The libraries are chosen before the main window starts, as the works are looked up in
        // its backend later.
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
        QVERIFY((m_main = testkit::startMainWindow()));
        m_mdi = m_main->findChild<CMDIArea*>();
        QVERIFY(m_mdi);
    }

    void cleanupTestCase() { delete m_main; }

    void findsForwardAndBackWithoutWrapping() {
        CDisplayWindow* w = open("engKJV2006eb", "John 3:16");
        QVERIFY(w);
        LmHtmlFindText* dialog = openDialog(w);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Find Text"));
        QVERIFY(dialog->findChild<QPushButton*>("nextButton")->isDefault());
        QVERIFY(!dialog->findChild<QCheckBox*>("caseBox")->isChecked());

        // Searching for nothing must leave the page without a selection.
        search(dialog, QString());
        press(dialog, "nextButton");
        QCOMPARE(viewOf(w)->selectedText(), QString());

        // "loved" stands in verses 16 and 19 of the chapter
        search(dialog, "loved");
        press(dialog, "nextButton");
        QCOMPARE(viewOf(w)->selectedText(), QStringLiteral("loved"));
        const QString first = selectedPlace(w);
        QVERIFY2(first.contains("For God so loved"), qPrintable(first));
        press(dialog, "nextButton");
        const QString second = selectedPlace(w);
        QVERIFY2(second.contains("men loved darkness"), qPrintable(second));
        // There is no third match, so this press must not wrap round to verse 16. The first press
        // back then reaches verse 16, and the second has nothing above it and must stay there;
        // wrapping would land on verse 19.
        press(dialog, "nextButton");
        QVERIFY(!selectedPlace(w).contains("For God so loved"));
        press(dialog, "previousButton");
        press(dialog, "previousButton");
        QVERIFY(selectedPlace(w).contains("For God so loved"));

        // case
        viewOf(w)->page()->mainFrame()->evaluateJavaScript("window.getSelection().removeAllRanges()");
        // The old selection was removed first, so an empty selection afterwards shows that the
        // search in capitals found nothing, not that it kept an earlier match.
        search(dialog, "GOD SO", true);
        press(dialog, "nextButton");
        QCOMPARE(viewOf(w)->selectedText(), QString());
        search(dialog, "GOD SO", false);
        press(dialog, "nextButton");
        QCOMPARE(viewOf(w)->selectedText().toLower(), QStringLiteral("god so"));

        // The folder is made first because saving an image does not create it.
        QDir().mkpath(testkit::buildDir() + "/artefacts");
        QVERIFY(dialog->grab().save(testkit::buildDir() + "/artefacts/find-text-dialog.png"));
        press(dialog, "closeButton");
        QVERIFY(!dialog->isVisible());
    }

    // A click in the page leaves a caret there; the first search still
    // starts at the top, and Next and Previous meet every match once.
    void stepsThroughEveryMatchOnce_data() {
        // Each page comes once untouched and once with a click after the first match, as the caret
        // must make no difference.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("clickAfterFirst");
        QTest::newRow("John 3, light") << "John 3:16" << "light" << false;
        QTest::newRow("Romans 8, predestinate") << "Romans 8:29" << "predestinate" << false;
        QTest::newRow("John 3, light, caret after the first") << "John 3:16" << "light" << true;
        QTest::newRow("Romans 8, predestinate, caret after the first") << "Romans 8:29" << "predestinate" << true;
    }
    void stepsThroughEveryMatchOnce() {
        QFETCH(QString, key);
        QFETCH(QString, word);
        QFETCH(bool, clickAfterFirst);
        // The searched word is also the one waited for, so the matches are counted on a page that
        // has loaded.
        CDisplayWindow* w = open("engKJV2006eb", key, word);
        QVERIFY(w);
        const QList<int> matches = wordOffsets(w, word);
        // With a single match there would be no step to check.
        QVERIFY2(matches.size() >= 2, qPrintable(word));
        if (clickAfterFirst) {
            const QPoint after = pointAfterFirst(w, word);
            QVERIFY(!after.isNull());
            // Leaves a caret between the first and second match. A search that started from it
            // would find the second match first, and the list of offsets would differ at once.
            QTest::mouseClick(viewOf(w), Qt::LeftButton, Qt::NoModifier, after);
            QCOMPARE(viewOf(w)->page()->mainFrame()->evaluateJavaScript(
                         "window.getSelection().rangeCount == 1 && window.getSelection().isCollapsed").toBool(),
                     true);
        }
        LmHtmlFindText* dialog = openDialog(w);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Keys are sent to the window and reach whichever widget has the focus, so the dialog must
        // be active and the combo box focused before typing.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto* combo = dialog->findChild<QComboBox*>("findTextComboBox");
        combo->clearEditText();
        combo->setFocus();
        for (const QChar c : word)
            QTest::keyClick(dialog->windowHandle(), c.toLatin1());
        QCOMPARE(combo->currentText(), word);

        // Return does the first search and Next the others, hence the loop from 1: with matches at
        // a and b, Return gives a and one press gives b.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QList<int> seen{selectionOffset(w)};
        for (int i = 1; i < matches.size(); ++i) {
            press(dialog, "nextButton");
            seen << selectionOffset(w);
        }
        QCOMPARE(seen, matches);
        QCOMPARE(viewOf(w)->selectedText().toLower(), word.toLower());
        // The note stays hidden as long as matches are found and appears only when a step finds
        // none.
        auto* note = dialog->findChild<QLabel*>("findResultLabel");
        QVERIFY(note);
        QVERIFY(!note->isVisible());
        // Past the last one the selection stays, and the dialog says why.
        press(dialog, "nextButton");
        QCOMPARE(selectionOffset(w), matches.last());
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), "No further match of \"" + word + "\" below the selection.");

        // The selection still stands on the last match, so the walk back starts with it. Each step
        // is put in front, which keeps page order: for three matches the list grows from c to b, c
        // and then a, b, c.
        seen = {matches.last()};
        for (int i = 1; i < matches.size(); ++i) {
            press(dialog, "previousButton");
            seen.prepend(selectionOffset(w));
        }
        QCOMPARE(seen, matches);
        // The steps back found matches, so the note from the failed Next must be gone again.
        QVERIFY(!note->isVisible());
        press(dialog, "previousButton");
        QCOMPARE(selectionOffset(w), matches.first());
        QCOMPARE(note->text(), "No further match of \"" + word + "\" above the selection.");

        // A word the page lacks selects nothing and says so.
        combo->setEditText("Nebuchadnezzar");
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QVERIFY(note->isVisible());
        // Worded differently from the notes above: there matches exist but none lies further on,
        // here the whole page has none.
        QCOMPARE(note->text(), QStringLiteral("\"Nebuchadnezzar\" is not on the page."));
        // A failed search leaves the earlier selection where it was, on the first match.
        QCOMPARE(selectionOffset(w), matches.first());
        press(dialog, "closeButton");
    }

    void searchesTheActiveWindow() {
        CDisplayWindow* kjv = open("engKJV2006eb", "John 3:1");
        CDisplayWindow* web = open("engWEB2015eb", "John 3:1");
        QVERIFY(kjv && web);
        LmHtmlFindText* dialog = openDialog(web);
        QVERIFY(dialog);
        search(dialog, "Nicodemus");
        // The second window becomes active before its find action is used, so the dialog is asked
        // for from there.
        activate(kjv);
        // one dialog, the earlier text kept
        QCOMPARE(openDialog(kjv), dialog);
        QCOMPARE(dialog->findChild<QComboBox*>("findTextComboBox")->currentText(), QStringLiteral("Nicodemus"));
        // The dialog was last called from the other window. The match must still appear here, as
        // the window active at the moment of the press decides, not the one that opened the
        // dialog.
        activate(web);
        press(dialog, "nextButton");
        QCOMPARE(viewOf(web)->selectedText(), QStringLiteral("Nicodemus"));
        QCOMPARE(viewOf(kjv)->selectedText(), QString());

        // with an editing window active nothing is searched
        CDisplayWindow* editor = m_main->moduleEditPlain(CPointers::backend()->findModuleByName("LmTestComm"));
        QVERIFY(editor);
        activate(editor);
        // With no page to work on the dialog has no view, and the two presses that follow must
        // neither crash nor fall back on a read window.
        QVERIFY(dialog->getActiveWindowWebView() == nullptr);
        press(dialog, "nextButton");
        press(dialog, "previousButton");
        QCOMPARE(viewOf(kjv)->selectedText(), QString());
        // an editor has no page to search: its find opens nothing
        press(dialog, "closeButton");
        // Triggered directly because openDialog() expects a dialog to appear. The dialog was
        // closed just before, so if it were visible now, this action would have opened it.
        editor->actionCollection()->action("findText")->trigger();
        QVERIFY(!dialog->isVisible());
    }
};

QTEST_MAIN(TestLmHtmlFindText)
#include "tst_lmhtmlfindtext.moc"
