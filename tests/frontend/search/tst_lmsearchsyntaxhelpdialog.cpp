// The help window on the query syntax.
#include "frontend/searchdialog/lmsearchsyntaxhelpdialog.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

using Search::LmSearchSyntaxHelpDialog;

/// Stands in for the user's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they arrived. The list must still be empty after a jump within the
    // page and hold one entry after the outside link.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestLmSearchSyntaxHelpDialog : public QObject {
    Q_OBJECT

    UrlCatcher m_browser;

    static QWebFrame* frameOf(LmSearchSyntaxHelpDialog* d) {
        return d->findChild<QWebView*>("syntaxHelpView")->page()->mainFrame();
    }
    // Clicks the first element that fits the selector with a real mouse event, so the view's own
    // link handling runs. The element must lie in the visible part, because the event goes to a
    // point of the widget.
    static void clickLink(LmSearchSyntaxHelpDialog* d, const QString& selector) {
        QWebView* const view = d->findChild<QWebView*>("syntaxHelpView");
        QWebElement link = view->page()->mainFrame()->findFirstElement(selector);
        QVERIFY2(!link.isNull(), qPrintable(selector));
        // Element positions count from the top of the page. A view 300 high and scrolled by 100
        // shows the page down to 400, so a link ending at 450 is first scrolled into sight.
        if (link.geometry().bottom() > view->height() + view->page()->mainFrame()->scrollPosition().y())
            link.evaluateJavaScript("this.scrollIntoView(false)");
        // The scroll position is read again, as it may just have changed: a centre at 900 on a
        // page scrolled by 700 is clicked at 200 in the view.
        const QPoint at = link.geometry().center() - view->page()->mainFrame()->scrollPosition();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    }
    // Returns null when the window does not appear. If the page text is missing after five seconds
    // the dialog is returned all the same, and the caller's own checks report it.
    static LmSearchSyntaxHelpDialog* open() {
        auto* const d = new LmSearchSyntaxHelpDialog(nullptr, Qt::Dialog);
        d->show();
        if (!QTest::qWaitForWindowExposed(d))
            return nullptr;
        QElapsedTimer clock;
        clock.start();
        while (!frameOf(d)->toPlainText().contains("Other syntax features") && clock.elapsed() < 5000)
            QTest::qWait(20);
        return d;
    }

private slots:
    void initTestCase() {
        QVERIFY(testkit::initDirectories());
        // The handler is called by the name of its slot, so "open" must match UrlCatcher. Both
        // schemes are caught, which keeps the test from starting a browser.
        QDesktopServices::setUrlHandler("https", &m_browser, "open");
        QDesktopServices::setUrlHandler("http", &m_browser, "open");
    }

    void pageAndLinks() {
        // The pointer turns null when the dialog is deleted, which the end of this test waits for
        // after closing.
        QPointer<LmSearchSyntaxHelpDialog> d = open();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Search Syntax Help"));
        QCOMPARE(d->size(), QSize(550, 340));
        const QString text = frameOf(d)->toPlainText();
        for (const char* part : {"Which words to find", "jesus AND god", "\"says the lord\"", "a??a",
                                 "heading:", "Searches morphology codes", "morph:\"N-NSF\""})
            QVERIFY2(text.contains(part), part);
        QDir().mkpath(testkit::buildDir() + "/shots");
        d->grab().save(testkit::buildDir() + "/shots/syntax-help.png");

        // The contents list scrolls within the page.
        QCOMPARE(frameOf(d)->scrollPosition().y(), 0);
        clickLink(d, "a[href='#lucene']");
        QTRY_VERIFY(frameOf(d)->scrollPosition().y() > 0);
        const int headingTop = frameOf(d)->findFirstElement("a[name='lucene']").geometry().top();
        // The heading must come within 40 pixels of the top, unless the page is already scrolled
        // to its end. A heading at 1000 with a greatest scroll position of 900 stays 100 below the
        // top and is accepted.
        QVERIFY(headingTop - frameOf(d)->scrollPosition().y() < 40 || frameOf(d)->scrollBarMaximum(Qt::Vertical) == frameOf(d)->scrollPosition().y());
        QVERIFY(m_browser.opened.isEmpty());

        // The last section's link goes to the browser.
        clickLink(d, "a[href^='http']");
        QTRY_COMPARE(m_browser.opened.size(), 1);
        QCOMPARE(m_browser.opened.first().toString(), LmSearchSyntaxHelpDialog::luceneSyntaxUrl());
        // The help text is still there, so the outside link did not replace the page.
        QVERIFY(frameOf(d)->toPlainText().contains("Which words to find"));
        d->close();
        QTRY_VERIFY(d.isNull());
    }

    void followsTheColourScheme() {
        const QPalette saved = QApplication::palette();
        QPalette dark = saved;
        dark.setColor(QPalette::Window, QColor("#202428"));
        dark.setColor(QPalette::WindowText, QColor("#e0e0e0"));
        dark.setColor(QPalette::Base, QColor("#101010"));
        dark.setColor(QPalette::Text, QColor("#f0f0a0"));
        dark.setColor(QPalette::Link, QColor("#80c0ff"));
        QApplication::setPalette(dark);
        QPointer<LmSearchSyntaxHelpDialog> d = open();
        // Restored before the first check, so a failure cannot leave the dark palette to other
        // tests. The page must keep the colours it was opened with.
        QApplication::setPalette(saved);
        QVERIFY(d);
        const auto style = [&](const QString& selector, const QString& property) {
            return frameOf(d)->findFirstElement(selector).styleProperty(property, QWebElement::ComputedStyle);
        };
        // The palette colours in decimal: #202428 is 32, 36, 40. The page body takes the window
        // colours, the table cells those of text fields.
        QCOMPARE(style("body", "background-color"), QStringLiteral("rgb(32, 36, 40)"));
        QCOMPARE(style("body", "color"), QStringLiteral("rgb(224, 224, 224)"));
        QCOMPARE(style("td", "background-color"), QStringLiteral("rgb(16, 16, 16)"));
        QCOMPARE(style("td", "color"), QStringLiteral("rgb(240, 240, 160)"));
        QCOMPARE(style("a[href^='http']", "color"), QStringLiteral("rgb(128, 192, 255)"));
        d->close();
    }
};

QTEST_MAIN(TestLmSearchSyntaxHelpDialog)
#include "tst_lmsearchsyntaxhelpdialog.moc"
