/*
 * Drives one HTML read display through its page and checks what crosses the script bridge
 * lmHtmlJsObject in both directions. initTestCase starts the backend and builds a host widget with
 * an info panel and the display, which the later tests share. Tests dispatch DOM events or call
 * the bridge directly through js(), then look at signal spies, the panel's HTML or the text the
 * display returns. Tests that do not call load() work on the page an earlier test left behind, so
 * the loaded page, mouse tracking and installed network manager carry over from one test to the
 * next.
 */
#include <QtTest>

#include <QDrag>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QWebElement>
#include <QWebFrame>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/rendering/centrydisplay.h"
#include "frontend/cinfodisplay.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/display/lmhtmljsobject.h"
#include "frontend/display/lmhtmlreaddisplay.h"
#include "frontend/display/lmreaddisplaynetworkmanager.h"
#include "frontend/lmmimedata.h"
#include "testkit/backend.h"

namespace {

// The guard of the display, recording what the page asks for.
class RecordingManager : public LmReadDisplayNetworkManager {
public:
    using LmReadDisplayNetworkManager::LmReadDisplayNetworkManager;
    // Filled before the base class decides, so refused addresses are listed too, in the order the
    // page asked for them.
    QList<QUrl> requests;

protected:
    // WebKit fetches pictures and other sub-resources through this virtual as well. The call is
    // passed on unchanged, so recording does not alter which requests succeed.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        requests << request.url();
        return LmReadDisplayNetworkManager::createRequest(op, request, data);
    }
};

// QString::count() compares literally, so the two spaces are part of the match. A script tag
// without the type attribute, as the test pages use, is not counted.
const QString pageScriptTag = QStringLiteral("<script  type=\"text/javascript\">");

} // namespace

// QtTest calls initTestCase first, then the test slots in the order they are declared, and
// cleanupTestCase last. A slot with a partner named _data runs once for each row of that partner.
class TestHtmlReadDisplay : public QObject {
    Q_OBJECT

    QWidget* m_host = nullptr;
    // Child of m_host, so cleanupTestCase destroys it by deleting the host alone.
    InfoDisplay::CInfoDisplay* m_panel = nullptr;
    LmHtmlReadDisplay* m_display = nullptr;

    // Runs synchronously in the main frame and returns the value of the script's last statement.
    // Signals the bridge emits meanwhile have reached a QSignalSpy when this returns, so the tests
    // can compare counts straight away.
    QVariant js(const QString& script, LmHtmlReadDisplay* display = nullptr) {
        return (display ? display : m_display)->mainFrame()->evaluateJavaScript(script);
    }

    // The spy exists before setText() because the load may complete inside that call. The
    // isEmpty() check comes first for the same reason: wait() looks for a further signal and would
    // run out its 10 seconds if the one expected had already come. False means the load never
    // reported completion.
    static bool load(LmHtmlReadDisplay* display, const QString& html) {
        QSignalSpy completed(display, &LmHtmlReadDisplay::completed);
        display->setText(html);
        return !completed.isEmpty() || completed.wait(10000);
    }

    // Needs the panel's display to be an LmHtmlReadDisplay, as the cast result is used unchecked.
    // toHtml() serialises the current DOM, so the result also shows what was changed after
    // loading.
    QString panelHtml() const {
        return dynamic_cast<LmHtmlReadDisplay*>(m_panel->display())->mainFrame()->toHtml();
    }

    // The classes of the panel's blocks, in page order.
    QStringList panelBlocks() const {
        QStringList blocks;
        // The closing quote is part of the pattern, so a block counts when its class attribute is
        // exactly one of these names; an element with a second class would be missed.
        static const QRegularExpression rx(
            QStringLiteral("class=\"(abbreviation|crossrefinfo|footnoteinfo|strongsinfo|morphinfo|translationinfo)\""));
        auto it = rx.globalMatch(panelHtml());
        while (it.hasNext())
            blocks << it.next().captured(1);
        return blocks;
    }

    // The lower-case body end tag matters: it is where the display inserts its script, and a page
    // without it gets none.
    static QString page(const QString& body) {
        return QStringLiteral("<html><head><title>t</title></head><body>") + body + QStringLiteral("</body></html>");
    }

private slots:
    void initTestCase() {
        // An unset environment variable gives an empty second path. hostileWorksShowTextOnly then
        // fails at its module lookup unless the first library holds those works.
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary(), qEnvironmentVariable("LUMORA_BROKEN_FIXTURES")}));
        CLMConfig::set(CLMConfig::standardBible, QStringLiteral("LmTestBible"));
        CLMConfig::set(CLMConfig::standardGreekLexicon, QStringLiteral("LmTestLex"));
        // The same 123 must come back as the argument of startTimer in hoverStartsTheTimer.
        CLMConfig::set(CLMConfig::magDelay, 123);
        m_host = new QWidget;
        m_host->resize(600, 400);
        m_panel = new InfoDisplay::CInfoDisplay(m_host);
        // The display is never handed the panel directly, yet the timeout tests expect hover
        // information to appear in it. This registration is what links the two.
        CPointers::setInfoDisplay(m_panel);
        m_panel->setGeometry(300, 0, 300, 400);
        // Yields null when the factory returns another kind of display; the check below then stops
        // the run before a test uses the pointer.
        m_display = dynamic_cast<LmHtmlReadDisplay*>(CDisplay::createReadInstance(nullptr, m_host));
        QVERIFY(m_display);
        m_display->view()->setGeometry(0, 0, 300, 400);
        m_host->show();
    }

    void cleanupTestCase() { delete m_host; }

    // The expected number is the count of lower-case body end tags: two ends give two scripts,
    // while a missing end or one in capitals gives none.
    void insertsThePageScriptAtEveryBodyEnd_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("scripts");
        QTest::newRow("one") << page("x") << 1;
        QTest::newRow("two") << QStringLiteral("<html><body>a</body><body>b</body></html>") << 2;
        QTest::newRow("none") << QStringLiteral("<html><body>a") << 0;
        QTest::newRow("other case") << QStringLiteral("<html><body>a</BODY></html>") << 0;
    }

    void insertsThePageScriptAtEveryBodyEnd() {
        QFETCH(QString, html);
        QFETCH(int, scripts);
        QVERIFY(load(m_display, html));
        const QString source = m_display->getCurrentSource();
        QCOMPARE(source.count(pageScriptTag), scripts);
        QCOMPARE(source.count(QStringLiteral("lmHtmlJsObject")) > 0, scripts > 0);
        QCOMPARE(m_display->hasSelection(), false);
        // Holds for the rows with no script as well: the bridge object is put into the window
        // independently of the inserted page script.
        QCOMPARE(js("typeof lmHtmlJsObject").toString(), QStringLiteral("object"));
    }

    // The page script reaches the bridge: a real mouse move over a word
    // starts the hover timer with the "magDelay" setting.
    void hoverStartsTheTimer_data() {
        QTest::addColumn<bool>("tracking");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("timers");
        QTest::newRow("hover") << true << false << 1;
        QTest::newRow("shift held") << true << true << 0;
        QTest::newRow("tracking off") << false << false << 0;
    }

    void hoverStartsTheTimer() {
        QFETCH(bool, tracking);
        QFETCH(bool, shift);
        QFETCH(int, timers);
        QVERIFY(load(m_display, page("<span id=\"w\" lemma=\"G25\">loved</span>")));
        m_display->setMouseTracking(tracking);
        // Created after load(), so timers started while the page was loading are not counted.
        QSignalSpy timer(m_display->jsObject(), &LmHtmlJsObject::startTimer);
        // The placeholder lands in the shift position, after ctrl and alt and before meta.
        // dispatchEvent() runs the page's handlers before it returns, so no waiting is needed.
        js(QStringLiteral("var e=document.createEvent('MouseEvents');"
                          "e.initMouseEvent('mousemove',true,true,window,1,0,0,5,5,false,false,%1,false,0,null);"
                          "document.getElementById('w').dispatchEvent(e);")
               .arg(shift ? "true" : "false"));
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and later tests would run with tracking off.
        m_display->setMouseTracking(true);
        QCOMPARE(timer.count(), timers);
        if (timers)
            QCOMPARE(timer.first().first().toInt(), 123);
    }

    // The attribute text of the hovered element becomes info items in its order.
    void timeoutShowsTheHoveredItems_data() {
        // Attribute text is a list of name=value pairs joined by a double bar. The expected blocks
        // follow the order of the pairs, which the two lemma and morph rows check by swapping
        // them.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("note only") << "note=LmTestBible/Genesis 1:2/1" << QStringList{"footnoteinfo"};
        QTest::newRow("lemma then morph") << "lemma=G25||morph=robinson:V-AAI-3S" << QStringList{"strongsinfo", "morphinfo"};
        QTest::newRow("morph then lemma") << "morph=robinson:V-AAI-3S||lemma=G25" << QStringList{"morphinfo", "strongsinfo"};
        QTest::newRow("all five")
            << "expansion=etc||crossrefs=John 3:16||note=LmTestBible/Genesis 1:2/1||lemma=G25||morph=N-NSM"
            << QStringList{"abbreviation", "crossrefinfo", "footnoteinfo", "strongsinfo", "morphinfo"};
        // Splits into five pieces: a lemma with two equal signs, the unknown name title, an empty
        // piece, a name without a value, and a valid crossrefs pair. Just the last one yields a
        // block, and the bad ones before it must not stop the parsing.
        QTest::newRow("malformed and unknown pairs skipped")
            << "lemma=G25=x||title=a||||expansion||crossrefs=Gen 1:1" << QStringList{"crossrefinfo"};
    }

    void timeoutShowsTheHoveredItems() {
        QFETCH(QString, attributes);
        QFETCH(QStringList, blocks);
        // Replaces the blocks left by the previous row, which could otherwise satisfy the
        // comparison before the new information arrives.
        m_panel->setInfo(InfoDisplay::CInfoDisplay::RawText, QStringLiteral("before"));
        const QString call = QStringLiteral("lmHtmlJsObject.%1('%2'%3)");
        // The move has to come first: it makes this element the current one, and a timeout is
        // honoured when its attribute text matches the current element.
        js(call.arg("mouseMoveEvent", attributes, ", 1, 1, false"));
        js(call.arg("timeOutEvent", attributes, QString()));
        // Polls instead of comparing once, since the panel may load its new page after the bridge
        // call has returned.
        QTRY_COMPARE(panelBlocks(), blocks);
        // a second timeout for the same element shows nothing new
        m_panel->setInfo(InfoDisplay::CInfoDisplay::RawText, QStringLiteral("after"));
        js(call.arg("timeOutEvent", attributes, QString()));
        QVERIFY(panelHtml().contains(QLatin1String("after")));
    }

    void timeoutForAnotherElementShowsNothing() {
        m_panel->setInfo(InfoDisplay::CInfoDisplay::RawText, QStringLiteral("kept"));
        // The second move replaces G25 by G2316 as the current element, so the timeout for G25
        // that follows is stale and must be dropped.
        js("lmHtmlJsObject.mouseMoveEvent('lemma=G25', 1, 1, false)");
        js("lmHtmlJsObject.mouseMoveEvent('lemma=G2316', 9, 9, false)");
        js("lmHtmlJsObject.timeOutEvent('lemma=G25')");
        // nothing recognised: the panel keeps its page
        js("lmHtmlJsObject.mouseMoveEvent('title=x', 1, 1, false)");
        js("lmHtmlJsObject.timeOutEvent('title=x')");
        QVERIFY(panelHtml().contains(QLatin1String("kept")));
        QCOMPARE(panelBlocks(), QStringList());
    }

    // The mouse leaving the view drops the pending hover.
    void leavingTheViewCancelsTheHover() {
        m_panel->setInfo(InfoDisplay::CInfoDisplay::RawText, QStringLiteral("kept"));
        js("lmHtmlJsObject.mouseMoveEvent('lemma=G25', 1, 1, false)");
        QEvent leave(QEvent::Leave);
        // sendEvent() delivers the event before it returns, so the hover is already cancelled when
        // the timeout is called on the next line.
        QApplication::sendEvent(m_display->view(), &leave);
        js("lmHtmlJsObject.timeOutEvent('lemma=G25')");
        QVERIFY(panelHtml().contains(QLatin1String("kept")));
    }

    // The press is at (10, 10) and the distance is the sum of both axes: (12, 12) gives 2 + 2 = 4
    // and no drag, (13, 12) gives 3 + 2 = 5 and a drag, though its straight-line distance is below
    // 4. (5, 10) gives 5 to the left, so the sign must not matter. The last two rows move 60
    // pixels and still start nothing, as there is no internal link to carry.
    void dragStartsFromFivePixels_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("drag");
        const QString link = QStringLiteral("sword://Bible/LmTestBible/John 3:16");
        QTest::newRow("4 pixels") << link << QPoint(12, 12) << false;
        QTest::newRow("5 pixels") << link << QPoint(13, 12) << true;
        QTest::newRow("5 pixels back") << link << QPoint(5, 10) << true;
        QTest::newRow("outside links") << QString() << QPoint(40, 40) << false;
        QTest::newRow("not an internal link") << "http://example.invalid/" << QPoint(40, 40) << false;
    }

    void dragStartsFromFivePixels() {
        QFETCH(QString, url);
        QFETCH(QPoint, to);
        QFETCH(bool, drag);
        QSignalSpy timer(m_display->jsObject(), &LmHtmlJsObject::startTimer);
        QStringList payload;
        // A started drag runs its own event loop: read its payload, then end it.
        QTimer::singleShot(50, this, [&]() {
            // The drag is found as a child of the view. Module, key and text are appended in that
            // order, which the checks further down rely on.
            for (QDrag* d : m_display->view()->findChildren<QDrag*>()) {
                if (auto* data = qobject_cast<LMMimeData*>(d->mimeData()))
                    payload << data->bookmark().module() << data->bookmark().key() << data->text();
            }
            // Escape cancels the running drag, so that the bridge call which started it can
            // return.
            QTest::keyClick(m_display->view(), Qt::Key_Escape);
        });
        js(QStringLiteral("lmHtmlJsObject.mouseDownLeft('%1', 10, 10)").arg(url));
        js(QStringLiteral("lmHtmlJsObject.mouseMoveEvent('', %1, %2, false)").arg(to.x()).arg(to.y()));
        // Reached with an empty payload when the drag call returned before the timer fired, or
        // when no drag was started. A QDrag still attached to the view is read here and deleted,
        // so that the next row cannot find it and mistake it for its own.
        if (payload.isEmpty()) {
            for (QDrag* d : m_display->view()->findChildren<QDrag*>()) {
                if (auto* data = qobject_cast<LMMimeData*>(d->mimeData()))
                    payload = QStringList{data->bookmark().module(), data->bookmark().key(), data->text()};
                delete d;
            }
        }
        // Longer than the 50 ms timer on purpose: the lambda holds references to payload and other
        // locals, so it must have run before this function returns.
        QTest::qWait(100);
        // while the press lasts, moves start no hover; after a drag they do
        js("lmHtmlJsObject.mouseMoveEvent('', 50, 50, false)");
        // A drag ends the press, so this move already starts a hover. Without a drag the button
        // still counts as down and the number stays at 0.
        QCOMPARE(timer.count(), drag ? 1 : 0);
        if (drag) {
            QCOMPARE(payload.mid(0, 2), (QStringList{"LmTestBible", "John 3:16"}));
            QVERIFY(payload.at(2).contains(QLatin1String("God so loved")));
        }
        // The click ends a press that is still open, so the next move starts a hover in both
        // cases: 1 + 1 = 2 after a drag, 0 + 1 = 1 without one.
        js("lmHtmlJsObject.mouseClick('')");
        js("lmHtmlJsObject.mouseMoveEvent('', 50, 50, false)");
        QCOMPARE(timer.count(), drag ? 2 : 1);
    }

    void clicksReportInternalLinks_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("clicked");
        QTest::newRow("link") << "sword://Bible/LmTestBible/John 3:16" << QStringList{"LmTestBible", "John 3:16"};
        // The work name between the slashes is left out, so the standardBible setting from
        // initTestCase, LmTestBible, is filled in.
        QTest::newRow("no work: the standard work")
            << "sword://Bible//Genesis 1:1" << QStringList{"LmTestBible", "Genesis 1:1"};
        QTest::newRow("no link") << QString() << QStringList();
        QTest::newRow("web address") << "http://example.invalid/" << QStringList();
    }

    void clicksReportInternalLinks() {
        QFETCH(QString, url);
        QFETCH(QStringList, clicked);
        QSignalSpy spy(m_display->connectionsProxy(), &CDisplayConnections::referenceClicked);
        // A single arg() call replaces both placeholders, so press and click name the same link.
        js(QStringLiteral("lmHtmlJsObject.mouseDownLeft('%1', 1, 1); lmHtmlJsObject.mouseClick('%1')").arg(url));
        QCOMPARE(spy.count(), clicked.isEmpty() ? 0 : 1);
        if (!clicked.isEmpty())
            QCOMPARE((QStringList{spy.first().at(0).toString(), spy.first().at(1).toString()}), clicked);
    }

    // A real click on a link of the page: reported, and the page stays.
    void clickedLinkLeavesThePageInPlace() {
        QVERIFY(load(m_display, page("<p id=\"p\">text <a id=\"a\" href=\"sword://Bible/LmTestBible/John 3:16\">J</a> "
                                     "<a id=\"w\" href=\"http://127.0.0.1:9/\">web</a></p>")));
        QSignalSpy spy(m_display->connectionsProxy(), &CDisplayConnections::referenceClicked);
        // Connected after load(), so the page's own loadStarted is not counted and one signal here
        // would mean that a link navigated.
        QSignalSpy started(m_display, &QWebPage::loadStarted);
        const QUrl before = m_display->mainFrame()->url();
        js("document.getElementById('a').click(); document.getElementById('w').click();");
        // Navigation may be scheduled and not begin within click(), so the event loop gets time to
        // start it before the counts are read.
        QTest::qWait(200);
        // Two links were clicked but one report is expected: the web link is neither reported nor
        // followed.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(started.count(), 0);
        QCOMPARE(m_display->mainFrame()->url(), before);
        QCOMPARE(m_display->mainFrame()->findFirstElement("#p").toPlainText(), QStringLiteral("text J web"));
    }

    void rightPressSetsAnchorAndLemma_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("lemma");
        QTest::addColumn<QString>("anchorKey");
        QTest::newRow("link and lemma") << "sword://Bible/LmTestBible/John 3:16" << "G25|G26" << "John 3:16";
        QTest::newRow("nothing") << QString() << QString() << QString();
    }

    void rightPressSetsAnchorAndLemma() {
        QFETCH(QString, url);
        QFETCH(QString, lemma);
        QFETCH(QString, anchorKey);
        js(QStringLiteral("lmHtmlJsObject.mouseDownRight('%1', '%2')").arg(url, lemma));
        QCOMPARE(m_display->hasActiveAnchor(), !url.isEmpty());
        // AnchorOnly gives the key part of the link under the last right press, and an empty text
        // when that press hit no link.
        QCOMPARE(m_display->text(CDisplay::PlainText, CDisplay::AnchorOnly), anchorKey);
        const QString stored = m_display->getCurrentNodeInfo().value(CDisplay::Lemma);
        QCOMPARE(stored, lemma);
        // QCOMPARE treats null and empty strings as equal, so the null state needs its own check:
        // an absent lemma has to be stored as null.
        QCOMPARE(stored.isNull(), lemma.isEmpty());
    }

    void anchorTexts() {
        js("lmHtmlJsObject.mouseDownRight('sword://Bible/LmTestBible/John 3:16', '')");
        QVERIFY(m_display->text(CDisplay::PlainText, CDisplay::AnchorTextOnly).contains("God so loved the world"));
        const QString withText = m_display->text(CDisplay::PlainText, CDisplay::AnchorWithText);
        // AnchorWithText is the verse text, a line break, and then key and work in brackets.
        QVERIFY(withText.endsWith(QLatin1String("\n(John 3:16, LmTestBible)")));
        // A link to an unknown work still becomes the anchor, but there is no text to fetch, and
        // both text forms must then be null.
        js("lmHtmlJsObject.mouseDownRight('sword://Bible/NoSuchWork/John 3:16', '')");
        QVERIFY(m_display->text(CDisplay::PlainText, CDisplay::AnchorTextOnly).isNull());
        QVERIFY(m_display->text(CDisplay::PlainText, CDisplay::AnchorWithText).isNull());
    }

    void selectAllSelectsThePage() {
        QVERIFY(load(m_display, page("<p>first</p><p>last</p>")));
        QVERIFY(!m_display->hasSelection());
        m_display->selectAll();
        QVERIFY(m_display->hasSelection());
        const QString selected = m_display->text(CDisplay::PlainText, CDisplay::Selection);
        QVERIFY(selected.contains("first") && selected.contains("last"));
        // Selecting everything must not leave the page editable.
        QCOMPARE(js("document.body.isContentEditable").toBool(), false);
    }

    // Work texts may carry script, handlers, script addresses, frames,
    // plug-ins and remote pictures: none of them runs or loads.
    void hostileMarkupStaysInert() {
        QTcpServer server;
        // No port is given, so the system picks a free one. The markup below points at it, which
        // turns a remote fetch into a connection that the test can see.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        // Owned by the display and still installed after this test ends.
        auto* recorder = new RecordingManager(m_display);
        m_display->setNetworkAccessManager(recorder);
        // The markers bad1 to bad5 stand for a script element, an error handler, mouse handlers, a
        // script address and a nested frame. The remote addresses end differently, so a failure
        // message tells which element asked.
        const QString body = QStringLiteral(
            "<p id=\"t\">text</p>"
            "<script>window.bad1 = 1;</script>"
            "<script src=\"%1s.js\"></script>"
            "<img src=\"%1i.png\" onerror=\"window.bad2 = 1\"><img src=\"file:///etc/passwd\">"
            "<div id=\"h\" onmouseover=\"window.bad3 = 1\" onclick=\"window.bad3 = 1\">h</div>"
            "<a id=\"j\" href=\"javascript:window.bad4 = 1\">j</a>"
            "<iframe src=\"%1f\"></iframe><iframe srcdoc=\"<script>parent.bad5 = 1</script>\"></iframe>"
            "<object data=\"%1o\"></object><embed src=\"%1e\">"
            "<form id=\"f\" action=\"%1form\"><input name=\"q\"></form>"
            "<link rel=\"stylesheet\" href=\"%1c.css\"><div style=\"background:url(%1b.png)\">b</div>"
            "<meta http-equiv=\"refresh\" content=\"0; url=%1r\">")
                                 .arg(remote);
        QVERIFY(load(m_display, page(body)));
        const QUrl before = m_display->mainFrame()->url();
        // Sets off by hand what a reader could cause: hovering, clicking, submitting the form and
        // changing the location.
        js("var e=document.createEvent('MouseEvents');"
           "e.initMouseEvent('mouseover',true,true,window,1,0,0,5,5,false,false,false,false,0,null);"
           "document.getElementById('h').dispatchEvent(e);"
           "document.getElementById('h').click(); document.getElementById('j').click();"
           "document.getElementById('f').submit();"
           "window.location = '" + remote + "loc';");
        // Leaves time for what runs later, such as the refresh with delay 0, error handlers and
        // network connections.
        QTest::qWait(500);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(js(QStringLiteral("typeof window.bad%1").arg(i)).toString(), QStringLiteral("undefined"));
        QCOMPARE(m_display->mainFrame()->url(), before);
        QCOMPARE(m_display->mainFrame()->findFirstElement("#t").toPlainText(), QStringLiteral("text"));
        QVERIFY(!server.hasPendingConnections());
        // The line before covers connections that have already arrived; this one waits another 100
        // ms for a late one.
        QVERIFY(!server.waitForNewConnection(100));
        // The page may have asked for addresses, since the recorder lists refused ones too, but
        // each must be one the manager does not allow.
        for (const QUrl& url : recorder->requests)
            QVERIFY2(!recorder->isAllowed(url), qPrintable(url.toString()));
        // the page script still works
        QSignalSpy timer(m_display->jsObject(), &LmHtmlJsObject::startTimer);
        js("var e=document.createEvent('MouseEvents');"
           "e.initMouseEvent('mousemove',true,true,window,1,0,0,5,5,false,false,false,false,0,null);"
           "document.getElementById('t').dispatchEvent(e);");
        QCOMPARE(timer.count(), 1);
    }

    // Only the page script runs, wherever the page puts its head.
    void onlyThePageScriptRuns_data() {
        QTest::addColumn<QString>("html");
        QTest::newRow("head") << page("<script>window.bad = 1;</script><p id=\"t\">t</p>");
        QTest::newRow("no head") << QStringLiteral("<html><body><script>window.bad = 1;</script><p id=\"t\">t</p></body></html>");
        // The header element begins with the same letters as a head tag, and this page has neither
        // a head nor an html tag, so a loose search for the head would land in the wrong place.
        QTest::newRow("header element first")
            << QStringLiteral("<header>h</header><body><script>window.bad = 1;</script><p id=\"t\">t</p></body>");
        QTest::newRow("head with attributes")
            << QStringLiteral("<html><head lang=\"en\"></head><body onload=\"window.bad = 1\"><p id=\"t\">t</p></body></html>");
    }

    void onlyThePageScriptRuns() {
        QFETCH(QString, html);
        QVERIFY(load(m_display, html));
        QCOMPARE(js("typeof window.bad").toString(), QStringLiteral("undefined"));
        QSignalSpy timer(m_display->jsObject(), &LmHtmlJsObject::startTimer);
        js("var e=document.createEvent('MouseEvents');"
           "e.initMouseEvent('mousemove',true,true,window,1,0,0,5,5,false,false,false,false,0,null);"
           "document.getElementById('t').dispatchEvent(e);");
        // The paragraph carries no lemma or note, so this also shows that the timer starts for an
        // element without hover information.
        QCOMPARE(timer.count(), 1);
    }

    // A display without a menu shows none: not even the engine's own.
    void noMenuWithoutAnInstalledOne() {
        QVERIFY(!m_display->installedPopup());
        bool popped = false;
        // If a menu did open with its own event loop, sendEvent() below would not return. The
        // timer still fires inside that loop, notes the popup and closes it.
        QTimer::singleShot(100, this, [&]() {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popped = true;
                popup->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), m_display->view()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(m_display->view(), &event);
        // Outlasts the 100 ms timer, so popped is final when checked and the lambda does not run
        // after its captured variable is gone.
        QTest::qWait(200);
        QVERIFY(!popped);
    }

    // The same through the works: hostile verses of fixture works shown
    // through their own displays.
    void hostileWorksShowTextOnly_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("OSIS Bible") << "LmBadScript" << "Genesis 1:4" << "stay text";
        QTest::newRow("ThML lexicon") << "LmBadScriptThML" << "Delta" << "Pictures from elsewhere";
        QTest::newRow("ThML lexicon links") << "LmBadScriptThML" << "Beta" << "Beta";
        QTest::newRow("GBF Bible") << "LmBadScriptGBF" << "Genesis 1:1" << "";
        QTest::newRow("TEI lexicon") << "LmBadScriptTEI" << "Alpha" << "";
    }

    void hostileWorksShowTextOnly() {
        QFETCH(QString, work);
        QFETCH(QString, key);
        QFETCH(QString, text);
        CSwordModuleInfo* module = CPointers::backend()->findModuleByName(work);
        QVERIFY2(module, qPrintable(work));
        auto* recorder = new RecordingManager(m_display);
        m_display->setNetworkAccessManager(recorder);
        // The work's own display renders the entry to HTML, with default options; the shared
        // m_display then loads the result.
        const QString html = module->getDisplay()->text({module}, key, CLMConfig::getDisplayOptionDefaults(),
                                                        CLMConfig::getFilterOptionDefaults());
        QVERIFY(load(m_display, html));
        QTest::qWait(200);
        QVERIFY(m_display->mainFrame()->toPlainText().contains(text));
        // only the page script: no other script element, no handler, no
        // script address, no frame or plug-in
        const QString audit = js(
            "var bad = [];"
            "var all = document.getElementsByTagName('*');"
            "for (var i = 0; i < all.length; ++i) {"
            "  var el = all[i];"
            "  if (/^(IFRAME|FRAME|OBJECT|EMBED|APPLET)$/.test(el.tagName)) bad.push(el.tagName);"
            "  for (var j = 0; j < el.attributes.length; ++j) {"
            "    var a = el.attributes[j];"
            "    if (/^on/i.test(a.name)) bad.push(el.tagName + ' ' + a.name);"
            "    if (/^\\s*(java|vb)script:/i.test(a.value)) bad.push(el.tagName + ' ' + a.name + '=' + a.value);"
            "  }"
            "}"
            "var scripts = document.getElementsByTagName('script');"
            "for (var k = 0; k < scripts.length; ++k)"
            "  if (scripts[k].textContent.indexOf('lmHtmlJsObject') < 0) bad.push('SCRIPT ' + scripts[k].textContent);"
            "bad.join('; ')").toString();
        // The audit script returns its findings joined into one text, so empty means none and a
        // failure prints them. A script element is accepted when its text mentions the bridge;
        // attribute values are tested without regard to case or leading spaces.
        QVERIFY2(audit.isEmpty(), qPrintable(audit));
        // at most pictures from the work's own folder
        const QString folder = QFileInfo(module->config(CSwordModuleInfo::AbsoluteDataPath)).absolutePath();
        // Dot-dot parts are resolved before the comparison, and the added slash keeps /a/workother
        // from passing as /a/work. Refused requests count as well, so the HTML must not even ask
        // for other addresses.
        for (const QUrl& url : recorder->requests)
            QVERIFY2(url.isLocalFile() && QDir::cleanPath(url.toLocalFile()).startsWith(folder + QLatin1Char('/')),
                     qPrintable(url.toString()));
    }

    // The page may neither destroy the bridge nor move it to another name.
    void bridgeIsGuarded() {
        // Taken before load(), so it also shows that loading a page keeps the same bridge object.
        // A QPointer turns null when its object is destroyed.
        QPointer<LmHtmlJsObject> bridge = m_display->jsObject();
        QVERIFY(load(m_display, page("x")));
        js("lmHtmlJsObject.deleteLater(); lmHtmlJsObject['deleteLater()']();"
           "lmHtmlJsObject.objectName = 'moved';");
        // Deferred deletion waits for the event loop; processEvents() alone would not carry it out
        // here, so these events are delivered explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(!bridge.isNull());
        // A second load gives the page a new window object, so the names are checked there too,
        // after the attempt to rename.
        QVERIFY(load(m_display, page("y")));
        QCOMPARE(js("typeof lmHtmlJsObject").toString(), QStringLiteral("object"));
        QCOMPARE(js("typeof moved").toString(), QStringLiteral("undefined"));
    }

    // A page whose display is gone cannot reach the bridge any more.
    void pageDoesNotOutliveTheBridge() {
        // Uses a display of its own, because the test destroys it and the other tests share
        // m_display.
        auto* display = dynamic_cast<LmHtmlReadDisplay*>(CDisplay::createReadInstance(nullptr, m_host));
        QVERIFY(load(display, page("<span id=\"w\" lemma=\"G25\">w</span>")));
        QPointer<LmHtmlJsObject> bridge = display->jsObject();
        // Starts a 1 ms timer in the page. The view is deleted before the event loop runs again,
        // so the timeout is still pending at that moment.
        emit display->jsObject()->startTimer(1);
        delete display->view();
        QVERIFY(bridge.isNull());
        // Runs the event loop well past that 1 ms, so a page timer that outlived the bridge would
        // fire here.
        QTest::qWait(50);
    }
};

// The views need the QApplication this macro creates. The moc file is included because the
// Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestHtmlReadDisplay)
#include "tst_lmhtmlreaddisplay.moc"
