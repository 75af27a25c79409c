/*
 * Runs the display's page script in a real web page, sends it synthetic mouse events and checks
 * what it reports to a recording bridge object. One page and one bridge are set up in initTestCase
 * and shared by all tests; init only clears the recorded calls, so injected styles and the scroll
 * position carry over from one test to the next. Traffic runs both ways: the script calls the
 * bridge's slots, and the tests emit the bridge's signals to drive the script.
 */
#include <QtTest>

#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

#include "testkit/testkit.h"

// Stands in for the display's bridge object and records what the script reports.
class Bridge : public QObject {
    Q_OBJECT

public:
    // One entry per call in order of arrival: a word for the slot, then its arguments. Comparing
    // the whole list also catches calls nobody expected.
    QStringList calls;

public slots:
    void mouseMoveEvent(const QString& attributes, int x, int y, bool shiftKey) {
        // The flag is written as 0 or 1. Empty attributes leave two spaces in a row, as in "move
        // 12 34 0".
        calls << QStringLiteral("move %1 %2 %3 %4").arg(attributes).arg(x).arg(y).arg(shiftKey);
    }
    void mouseDownLeft(const QString& url, int x, int y) { calls << QStringLiteral("left %1 %2 %3").arg(url).arg(x).arg(y); }
    void mouseClick(const QString& url) { calls << QStringLiteral("click %1").arg(url); }
    void mouseDownRight(const QString& url, const QString& lemma) { calls << QStringLiteral("right %1 %2").arg(url, lemma); }
    void timeOutEvent(const QString& attributes) { calls << QStringLiteral("timeout %1").arg(attributes); }

signals:
    // Emitted by the tests and handled by the script. Several tests check the page right after the
    // emit, so they rely on the handler having run by then.
    void startTimer(int time);
    void gotoAnchor(const QString& anchor);
    void setDocumentEditable();
    void setDocumentNotEditable();
};

class TestPageScript : public QObject {
    Q_OBJECT

    QWebPage* m_page = nullptr;
    Bridge* m_bridge = nullptr;

    // Dispatches a DOM event straight at the first element matching the selector, so no widget and
    // no hit testing are involved. The client position is fixed at 12, 34 whatever the element,
    // hence those numbers in the expected calls. The event bubbles, so handlers on ancestors see
    // it too. The selector is put between single quotes and must not contain any.
    void mouse(const char* type, const char* selector, int button = 0, bool shift = false) {
        const QString js = QStringLiteral(
            "(function(){var e=document.createEvent('MouseEvents');"
            "e.initMouseEvent('%1',true,true,window,1,0,0,12,34,false,false,%2,false,%3,null);"
            "document.querySelector('%4').dispatchEvent(e);})()")
                               .arg(QLatin1String(type), shift ? QStringLiteral("true") : QStringLiteral("false"))
                               .arg(button)
                               .arg(QLatin1String(selector));
        m_page->mainFrame()->evaluateJavaScript(js);
    }

private slots:
    void initTestCase() {
        const QString script = testkit::readFile(testkit::sourceDir() + QStringLiteral("/share/lumora/javascript/lmhtml.js"));
        QVERIFY(!script.isEmpty());
        // The link wraps an inner element so that clicks have to find the address on an ancestor,
        // and the 3000 pixel block pushes the "far" anchor well out of the 300 pixel view.
        QString html = QStringLiteral(
            "<html><body><p><a name=\"top\"></a>"
            "<span id=\"word\" lemma=\"G25\" morph=\"Robinson:V-AAI-3S\">loved</span> "
            "<a id=\"link\" href=\"sword://Bible/LmTestBible/John 3:16\"><b id=\"inner\">16</b></a> "
            "<span class=\"footnote\" id=\"note\" note=\"LmTestBible/John 3:16/1\">*</span> "
            "<span id=\"plain\">plain</span></p>"
            "<div style=\"height:3000px\"></div><a name=\"far\"></a><p>far away</p></body></html>");
        // Placed at the end of the body, the script runs when the elements before it already
        // exist.
        html.replace(QStringLiteral("</body>"), QStringLiteral("<script  type=\"text/javascript\">") + script
                                                    + QStringLiteral("</script></body>"));

        m_page = new QWebPage(this);
        m_page->setViewportSize(QSize(400, 300));
        m_bridge = new Bridge;
        m_bridge->setParent(this);
        // Loading a page clears the window object, so the bridge is added each time that happens.
        // The connection has to be made before setHtml, or the script would run without its
        // bridge.
        connect(m_page->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
                [this]() { m_page->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("lmHtmlJsObject"), m_bridge); });
        QSignalSpy loaded(m_page, &QWebPage::loadFinished);
        m_page->mainFrame()->setHtml(html);
        // The load may already have finished inside setHtml; waiting for a second signal would
        // then time out.
        if (loaded.isEmpty())
            QVERIFY(loaded.wait(10000));
    }

    void init() { m_bridge->calls.clear(); }

    // Words with Strong's numbers or morphology show the help cursor once the
    // mouse moves over the page; other text keeps its own.
    void wordsShowTheHelpCursor() {
        const auto cursor = [this](const char* id) {
            return m_page->mainFrame()
                ->evaluateJavaScript(QStringLiteral("getComputedStyle(document.getElementById('%1')).cursor")
                                         .arg(QLatin1String(id)))
                .toString();
        };
        // Holds only while no mousemove has reached the page yet. The test functions run in the
        // order they are declared, so a test that moves the mouse must not be put before this one.
        QCOMPARE(cursor("word"), QStringLiteral("auto"));
        mouse("mousemove", "#plain");
        QCOMPARE(cursor("word"), QStringLiteral("help"));
        QCOMPARE(cursor("plain"), QStringLiteral("auto"));
        QCOMPARE(cursor("note"), QStringLiteral("auto"));
        mouse("mousemove", "#word");
        // The second move must not add another style element to the head.
        QCOMPARE(m_page->mainFrame()->findAllElements(QStringLiteral("head style")).count(), 1);
    }

    void reportsHoveredAttributes_data() {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("call");
        // Attributes arrive as name=value pairs joined by "||".
        QTest::newRow("word") << "#word" << false << "move lemma=G25||morph=Robinson:V-AAI-3S 12 34 0";
        QTest::newRow("note") << "#note" << false << "move note=LmTestBible/John 3:16/1 12 34 0";
        QTest::newRow("nothing") << "#plain" << false << "move  12 34 0";
        QTest::newRow("shift") << "#word" << true << "move lemma=G25||morph=Robinson:V-AAI-3S 12 34 1";
    }

    void reportsHoveredAttributes() {
        QFETCH(QString, selector);
        QFETCH(bool, shift);
        QFETCH(QString, call);
        mouse("mousemove", qPrintable(selector), 0, shift);
        QCOMPARE(m_bridge->calls, QStringList{call});
    }

    void timerReportsTheElementUnderTheMouse() {
        mouse("mousemove", "#note");
        emit m_bridge->startTimer(30);
        mouse("mousemove", "#word");
        // Two moves plus one timeout make three calls. The timer starts over the note, but the
        // mouse is on the word before the 30 ms are over, so the timeout has to report the word.
        QTRY_COMPARE(m_bridge->calls.count(), 3);
        QCOMPARE(m_bridge->calls.last(), QStringLiteral("timeout lemma=G25||morph=Robinson:V-AAI-3S"));
    }

    void clicks() {
        const QUrl before = m_page->mainFrame()->url();
        mouse("mousedown", "#inner");
        mouse("click", "#inner");
        mouse("click", "#plain");
        mouse("mousedown", "#inner", 2);
        mouse("mousedown", "#word", 2);
        // In order: press and click on the inner element give the link's address; a click on plain
        // text gives an empty address; a right press on the link gives its address and an empty
        // lemma (trailing space); a right press on the word gives an empty address and its lemma
        // (two spaces).
        QCOMPARE(m_bridge->calls,
                 (QStringList{"left sword://Bible/LmTestBible/John 3:16 12 34", "click sword://Bible/LmTestBible/John 3:16",
                              "click ", "right sword://Bible/LmTestBible/John 3:16 ", "right  G25"}));
        // the program follows links, the page stays
        QCOMPARE(m_page->mainFrame()->url(), before);
        QVERIFY(m_page->mainFrame()->findFirstElement(QStringLiteral("#word")).toPlainText() == QLatin1String("loved"));
    }

    void scrollsToAnchors() {
        emit m_bridge->gotoAnchor(QStringLiteral("far"));
        // The anchor lies below the 3000 pixel block, so reaching it must scroll past 2000.
        QVERIFY(m_page->mainFrame()->scrollPosition().y() > 2000);
        emit m_bridge->gotoAnchor(QStringLiteral("top"));
        QVERIFY(m_page->mainFrame()->scrollPosition().y() < 50);
        emit m_bridge->gotoAnchor(QStringLiteral("nowhere")); // unknown anchors are ignored
        QVERIFY(m_page->mainFrame()->scrollPosition().y() < 50);
    }

    void editableDocument() {
        const QString query = QStringLiteral("document.body.isContentEditable");
        QCOMPARE(m_page->mainFrame()->evaluateJavaScript(query).toBool(), false);
        emit m_bridge->setDocumentEditable();
        QCOMPARE(m_page->mainFrame()->evaluateJavaScript(query).toBool(), true);
        // Switching back also leaves the shared page as the test found it.
        emit m_bridge->setDocumentNotEditable();
        QCOMPARE(m_page->mainFrame()->evaluateJavaScript(query).toBool(), false);
    }
};

QTEST_MAIN(TestPageScript)
#include "tst_pagescript.moc"
