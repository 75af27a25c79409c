// The find dialog searches the page of the active window of a real main window.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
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

QWebView* viewOf(CDisplayWindow* w) { return qobject_cast<QWebView*>(w->displayWidget()->view()); }

/// The text around the start of the selection (its nearest element holding
/// more than a few words); empty without a selection.
QString selectedPlace(CDisplayWindow* w) {
    return viewOf(w)->page()->mainFrame()->evaluateJavaScript(
        "(function(){var s=window.getSelection(); if (!s.rangeCount) return '';"
        "var n=s.getRangeAt(0).startContainer;"
        "while (n.parentNode && n.textContent.length < 40) n=n.parentNode;"
        "return n.textContent;})()").toString();
}

} // namespace

class TestLmHtmlFindText : public QObject {
    Q_OBJECT

    Lumora* m_main = nullptr;
    CMDIArea* m_mdi = nullptr;

    CDisplayWindow* open(const QString& work, const QString& key) {
        CDisplayWindow* w = m_main->createReadDisplayWindow(CPointers::backend()->findModuleByName(work), key);
        if (w) {
            activate(w);
            QTest::qWaitFor([w] { return viewOf(w)->page()->mainFrame()->toPlainText().contains("Nicodemus"); });
        }
        return w;
    }

    void activate(CDisplayWindow* w) {
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            if (sub->widget() == w)
                m_mdi->setActiveSubWindow(sub);
    }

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

    static void search(LmHtmlFindText* dialog, const QString& text, bool caseSensitive = false) {
        dialog->findChild<QComboBox*>("findTextComboBox")->setEditText(text);
        dialog->findChild<QCheckBox*>("caseBox")->setChecked(caseSensitive);
    }

private slots:
    void initTestCase() {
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
        press(dialog, "nextButton");
        QVERIFY(!selectedPlace(w).contains("For God so loved"));
        press(dialog, "previousButton");
        press(dialog, "previousButton");
        QVERIFY(selectedPlace(w).contains("For God so loved"));

        // case
        viewOf(w)->page()->mainFrame()->evaluateJavaScript("window.getSelection().removeAllRanges()");
        search(dialog, "GOD SO", true);
        press(dialog, "nextButton");
        QCOMPARE(viewOf(w)->selectedText(), QString());
        search(dialog, "GOD SO", false);
        press(dialog, "nextButton");
        QCOMPARE(viewOf(w)->selectedText().toLower(), QStringLiteral("god so"));

        QDir().mkpath(testkit::buildDir() + "/artefacts");
        QVERIFY(dialog->grab().save(testkit::buildDir() + "/artefacts/find-text-dialog.png"));
        press(dialog, "closeButton");
        QVERIFY(!dialog->isVisible());
    }

    void searchesTheActiveWindow() {
        CDisplayWindow* kjv = open("engKJV2006eb", "John 3:1");
        CDisplayWindow* web = open("engWEB2015eb", "John 3:1");
        QVERIFY(kjv && web);
        LmHtmlFindText* dialog = openDialog(web);
        QVERIFY(dialog);
        search(dialog, "Nicodemus");
        activate(kjv);
        // one dialog, the earlier text kept
        QCOMPARE(openDialog(kjv), dialog);
        QCOMPARE(dialog->findChild<QComboBox*>("findTextComboBox")->currentText(), QStringLiteral("Nicodemus"));
        activate(web);
        press(dialog, "nextButton");
        QCOMPARE(viewOf(web)->selectedText(), QStringLiteral("Nicodemus"));
        QCOMPARE(viewOf(kjv)->selectedText(), QString());

        // with an editing window active nothing is searched
        CDisplayWindow* editor = m_main->moduleEditPlain(CPointers::backend()->findModuleByName("LmTestComm"));
        QVERIFY(editor);
        activate(editor);
        QVERIFY(dialog->getActiveWindowWebView() == nullptr);
        press(dialog, "nextButton");
        press(dialog, "previousButton");
        QCOMPARE(viewOf(kjv)->selectedText(), QString());
        // an editor has no page to search: its find opens nothing
        press(dialog, "closeButton");
        editor->actionCollection()->action("findText")->trigger();
        QVERIFY(!dialog->isVisible());
    }
};

QTEST_MAIN(TestLmHtmlFindText)
#include "tst_lmhtmlfindtext.moc"
