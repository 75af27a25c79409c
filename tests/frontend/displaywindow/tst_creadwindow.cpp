// lumora-test: xvfb
// Read windows in the real main window, on the Debian works.
#include <QAbstractButton>
#include <QMessageBox>
#include <QComboBox>
#include <QtTest>

#include "testkit/gui/mainwindow.h"
#include "testkit/gui/modal.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTimer>
#include <QWebElement>
#include <QWebFrame>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cinfodisplay.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/display/lmhtmljsobject.h"
#include "frontend/display/lmhtmlreaddisplay.h"
#include "frontend/displaywindow/cdisplaywindowfactory.h"
#include "frontend/displaywindow/creadwindow.h"
#include "frontend/lmmimedata.h"
#include "frontend/profile/cprofilewindow.h"
#include "lumora.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

// Opens windows the way the application does, through the main window and into its own area, and
// then works on them with clicks, drops, menus and session records. Pages load on their own time,
// so the tests wait for a visible result and don't assume it right after a call.
class TestReadWindow : public QObject {
    Q_OBJECT

    Lumora* m_main = nullptr;
    // Belongs to the main window and is only looked up here.
    CMDIArea* m_mdi = nullptr;

    static QList<CSwordModuleInfo*> works(const QStringList& names) {
        return CPointers::backend()->getPointerList(names);
    }

    // Returns a window whose page has arrived, or null if none was made or the page has not grown
    // beyond 20 characters within 10 seconds. Tests therefore check the result before using it,
    // and an entry with a very short text can't be opened this way.
    CReadWindow* open(const QStringList& names, const QString& key) {
        auto* window = qobject_cast<CReadWindow*>(m_main->createReadDisplayWindow(works(names), key));
        if (window) {
            LmHtmlReadDisplay* page = display(window);
            // the first page loads at once or soon
            if (!QTest::qWaitFor([&] { return page->mainFrame()->toPlainText().size() > 20; }, 10000))
                return nullptr;
        }
        return window;
    }

    // CDisplay is no QObject, so qobject_cast can't be used on the pointer that the window
    // returns. The result is null for a window with another kind of display.
    static LmHtmlReadDisplay* display(CDisplayWindow* window) {
        return dynamic_cast<LmHtmlReadDisplay*>(window->displayWidget());
    }

    // The text without markup, as the loaded page has it at this moment. It needs a window with an
    // HTML display.
    static QString text(CDisplayWindow* window) { return display(window)->mainFrame()->toPlainText(); }

private slots:
    void initTestCase() {
        // The libraries have to be named before the main window starts, because the backend reads
        // them then.
        testkit::useLibraries({testkit::systemLibrary(), testkit::fixtureLibrary()});
        // The inner parentheses make the assignment itself the tested value, so a null main window
        // fails here.
        QVERIFY((m_main = testkit::startMainWindow()));
        m_mdi = m_main->findChild<CMDIArea*>();
        QVERIFY(m_mdi);
    }

    // Deletes the subwindows directly instead of closing them, so none survives into the next
    // test. The loop runs over a copy of the list, which the deletions don't disturb.
    void cleanup() {
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            delete sub;
        // sessionRecords() switches the book names to German. Later tests look for English ones.
        CPointers::backend()->booknameLanguage(QStringLiteral("en"));
    }

    void cleanupTestCase() { delete m_main; }

    void everyKindOpens_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("Bible") << "engKJV2006eb" << "John 3:16" << "only begotten Son";
        QTest::newRow("commentary") << "LmTestComm" << "John 3:16" << "";
        QTest::newRow("lexicon") << "StrongsGreek" << "00025" << "to love";
        QTest::newRow("book") << "LmTestBook" << "/Part One/Chapter 1" << "";
    }

    void everyKindOpens() {
        QFETCH(QString, work);
        QFETCH(QString, key);
        QFETCH(QString, text);
        CReadWindow* window = open({work}, key);
        QVERIFY2(window, qPrintable(work));
        // The class name is needed because the fetched variable of the same name hides the static
        // function.
        QVERIFY(TestReadWindow::text(window).contains(text));
        QCOMPARE(window->windowTitle(), window->key()->key() + QStringLiteral(" (") + work + QLatin1Char(')'));
    }

    // Two Bibles side by side, rendered with the window's own options.
    void twoBiblesWithTheWindowsOptions() {
        CReadWindow* window = open({"engWEB2015eb", "engKJV2006eb"}, "Genesis 1:1");
        QVERIFY(window);
        // Each phrase occurs in only one of the two translations, so finding both shows that both
        // columns were rendered.
        QVERIFY(text(window).contains("formless and empty"));
        QVERIFY(text(window).contains("without form, and void"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Genesis 1:1 (engWEB2015eb | engKJV2006eb)"));
        // Footnote marks have to be there at first, otherwise their absence after the change would
        // prove nothing.
        QVERIFY(!display(window)->mainFrame()->findFirstElement("[note]").isNull());

        CSwordBackend::FilterOptions options = window->filterOptions();
        options.footnotes = 0;
        // Calls the slot by name through the meta object. The call returns false when no slot
        // matches the name and argument type, so a renamed slot fails here and not at compile
        // time.
        QVERIFY(QMetaObject::invokeMethod(window, "setFilterOptions", Q_ARG(CSwordBackend::FilterOptions, options)));
        // Created before the lookup, since the page may be finished while that call is still
        // running.
        QSignalSpy completed(display(window), &LmHtmlReadDisplay::completed);
        QVERIFY(QMetaObject::invokeMethod(window, "lookup"));
        // Looks at what the spy already has before waiting: wait() notices only signals that come
        // after it starts, and would run into its time limit if the page was already done.
        QVERIFY(!completed.isEmpty() || completed.wait(10000));
        QVERIFY(display(window)->mainFrame()->findFirstElement("[note]").isNull());
        QVERIFY(text(window).contains("formless and empty"));
        // The window works on its own copy of the options, so switching footnotes off there must
        // leave the stored default at 1.
        QCOMPARE(CLMConfig::getFilterOptionDefaults().footnotes, 1);
    }

    // The display scrolls to the key once the page is there, and again on resize.
    void scrollsToTheKey() {
        // The last verse of its chapter, so it lies far down the page. The small window then makes
        // sure that the page has to scroll to reach it.
        CReadWindow* window = open({"engKJV2006eb"}, "John 3:36");
        QVERIFY(window);
        window->parentWidget()->resize(500, 300);
        LmHtmlReadDisplay* page = display(window);
        QTRY_VERIFY(page->mainFrame()->scrollPosition().y() > 200);
        // Goes back to the top by hand, so that only the following resize can account for the page
        // being scrolled down again.
        page->mainFrame()->setScrollPosition(QPoint(0, 0));
        window->parentWidget()->resize(520, 320);
        QTRY_VERIFY(page->mainFrame()->scrollPosition().y() > 200);
    }

    // A left click on a link of the window's page, brought into sight.
    static void clickLink(CReadWindow* window, QWebElement link) {
        LmHtmlReadDisplay* page = display(window);
        // Leaves the link 20 pixels below the upper edge of the view, as far as the length of the
        // page allows.
        page->mainFrame()->setScrollPosition(link.geometry().topLeft() - QPoint(0, 20));
        // An element's geometry counts from the top of the page, a mouse position from the top of
        // the view. With a link top at 1000 and its centre at 1008, the page scrolls to 980 and
        // the click goes to 28. The position is read back, because near the end of the page it can
        // be smaller than requested.
        const QPoint at = link.geometry().center() - page->mainFrame()->scrollPosition();
        QTest::mouseClick(page->view(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The first match in the order of the page, or a null element if there is none.
    static QWebElement link(CReadWindow* window, const QString& selector) {
        return display(window)->mainFrame()->findFirstElement(selector);
    }

    // Links of the page: a verse number of the window's own work moves the
    // window, a reference to another work opens a window of its own, a link
    // to a work that is not installed does nothing.
    void clickedReferences() {
        CReadWindow* bible = open({"engKJV2006eb"}, "John 3:16");
        QVERIFY(bible);
        const QWebElement verse = link(bible, "a[href='sword://Bible/engKJV2006eb/John 3:17']");
        // Makes sure that the selector hit the verse number itself before it is clicked.
        QCOMPARE(verse.toPlainText(), QStringLiteral("17"));
        clickLink(bible, verse);
        QTRY_COMPARE(bible->windowTitle(), QStringLiteral("John 3:17 (engKJV2006eb)"));
        QCOMPARE(bible->key()->key(), QStringLiteral("John 3:17"));

        // the topics of Nave point to the standard Bible
        CReadWindow* topics = open({"Nave"}, "GOD");
        QVERIFY(topics);
        // Counted after both windows are open, so one more means exactly the window that the
        // reference opens.
        const int windows = m_mdi->subWindowList().size();
        // Leaves the name of the Bible open and fixes only the start of the address and the verse,
        // because the standard Bible depends on the setup.
        const QWebElement reference = link(topics, "a[href^='sword://Bible/'][href*='Genesis 35:7']");
        QCOMPARE(reference.toPlainText(), QStringLiteral("Ge 35:7"));
        clickLink(topics, reference);
        QTRY_COMPARE(m_mdi->subWindowList().size(), windows + 1);
        auto* opened = qobject_cast<CReadWindow*>(m_mdi->subWindowList().last()->widget());
        QVERIFY(opened && opened != topics && opened != bible);
        QCOMPARE(opened->key()->key(), QStringLiteral("Genesis 35:7"));
        QVERIFY2(opened->windowTitle().startsWith(QLatin1String("Genesis 35:7 (")), qPrintable(opened->windowTitle()));
        // The window with the clicked reference has to stay where it was.
        QCOMPARE(topics->windowTitle(), QStringLiteral("GOD (Nave)"));

        QWebElement missing = link(topics, "a[href^='sword://Bible/'][href*='Exodus 3:2']");
        QVERIFY(!missing.isNull());
        // Turns an existing link of the loaded page into one to an unknown work, so the click
        // takes the same path as any other.
        missing.setAttribute(QStringLiteral("href"), QStringLiteral("sword://Bible/NoSuchWork/John 1:1"));
        clickLink(topics, missing);
        // There is no signal for something that does not happen. The pause gives an unwanted
        // window time to appear before the counts are compared.
        QTest::qWait(300);
        QCOMPARE(m_mdi->subWindowList().size(), windows + 1);
        QCOMPARE(topics->windowTitle(), QStringLiteral("GOD (Nave)"));
        QCOMPARE(bible->windowTitle(), QStringLiteral("John 3:17 (engKJV2006eb)"));
    }

    // A dropped bookmark is looked up in the window's first work; a bookmark
    // of a work that is not installed is refused. (Without a real drag the
    // application routes no drop events, so they go to the view directly.)
    void droppedBookmarks() {
        CReadWindow* window = open({"engKJV2006eb"}, "John 3:16");
        QVERIFY(window);
        // event() is public in QObject but protected in QWidget. Through the base pointer the
        // events can be handed over directly, and the view's own override still runs.
        QObject* view = display(window)->view();
        LMMimeData missing(QStringLiteral("NoSuchWork"), QStringLiteral("Genesis 1:1"), QString());
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &missing, Qt::LeftButton, Qt::NoModifier);
        // Starts out refused, so an accepted event can only be the view's doing.
        refused.setAccepted(false);
        view->event(&refused);
        QVERIFY(!refused.isAccepted());
        QDragMoveEvent moved(QPoint(5, 5), Qt::CopyAction, &missing, Qt::LeftButton, Qt::NoModifier);
        moved.setAccepted(false);
        view->event(&moved);
        // Only entering checks whether the work is installed. Moving looks at the kind of data, so
        // the same bookmark is accepted here, while plain text is not.
        QVERIFY(moved.isAccepted());
        QMimeData plain;
        plain.setText(QStringLiteral("Genesis 1:1"));
        QDragMoveEvent plainMove(QPoint(5, 5), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
        view->event(&plainMove);
        QVERIFY(!plainMove.isAccepted());

        // The bookmark comes from another translation than the one in the window. What arrives is
        // the key's text, which the window looks up in its own work.
        LMMimeData bookmark(QStringLiteral("engWEB2015eb"), QStringLiteral("Genesis 1:3"), QString());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &bookmark, Qt::LeftButton, Qt::NoModifier);
        // Placed on the connections object, where the display reports a drop before the window
        // reacts to it.
        QSignalSpy dropped(display(window)->connectionsProxy(), &CDisplayConnections::referenceDropped);
        view->event(&drop);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.first().first().toString(), QStringLiteral("Genesis 1:3"));
        QTRY_VERIFY(text(window).contains("Let there be light"));
        QCOMPARE(window->key()->key(), QStringLiteral("Genesis 1:3"));
    }

    // Bookmarks of the window's kind are taken; Bibles and commentaries mix.
    void dragEnterByKind_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("bookmarkWork");
        QTest::addColumn<QString>("bookmarkKey");
        QTest::addColumn<bool>("accepted");
        // Bibles and commentaries take each other's bookmarks in both directions, while lexicons
        // and books take only their own kind. A work that is not installed is refused even when
        // the key would fit.
        QTest::newRow("Bible on commentary") << "LmTestComm" << "John 3:16" << "engKJV2006eb" << "John 3:16" << true;
        QTest::newRow("commentary on Bible") << "engKJV2006eb" << "John 3:16" << "LmTestComm" << "John 3:16" << true;
        QTest::newRow("Bible on Bible") << "engKJV2006eb" << "John 3:16" << "engWEB2015eb" << "John 3:16" << true;
        QTest::newRow("lexicon on Bible") << "engKJV2006eb" << "John 3:16" << "StrongsGreek" << "00025" << false;
        QTest::newRow("lexicon on lexicon") << "StrongsHebrew" << "00430" << "StrongsGreek" << "00025" << true;
        QTest::newRow("Bible on lexicon") << "StrongsGreek" << "00025" << "engKJV2006eb" << "John 3:16" << false;
        QTest::newRow("book on book") << "LmTestBook" << "/Part One" << "LmTestBook" << "/Part Two" << true;
        QTest::newRow("not installed") << "engKJV2006eb" << "John 3:16" << "NoSuchWork" << "John 3:16" << false;
    }

    void dragEnterByKind() {
        QFETCH(QString, window);
        QFETCH(QString, key);
        QFETCH(QString, bookmarkWork);
        QFETCH(QString, bookmarkKey);
        QFETCH(bool, accepted);
        CReadWindow* w = open({window}, key);
        QVERIFY2(w, qPrintable(window));
        LMMimeData bookmark(bookmarkWork, bookmarkKey, QString());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &bookmark, Qt::LeftButton, Qt::NoModifier);
        // Cleared first for the same reason as in droppedBookmarks(): the result must come from
        // the view.
        enter.setAccepted(false);
        static_cast<QObject*>(display(w)->view())->event(&enter);
        QCOMPARE(enter.isAccepted(), accepted);
    }

    // The Strong's numbers of the right-clicked word become the search text.
    void strongsSearch_data() {
        QTest::addColumn<QString>("word"); // where the right click goes
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("search");
        // The selector finds a word whose lemma attribute contains the number, and the same number
        // is expected behind the "strong:" prefix of the search.
        QTest::newRow("a word with a number") << "span[lemma*='G0025']" << true << "strong:G0025";
        // A verse number carries no lemma, so the entry must be disabled and no search is
        // expected.
        QTest::newRow("a verse number") << "a[name='John3_16']" << false << "";
    }

    // Right-clicks a spot of the page, reads the state of the menu entry while the menu is open
    // and, if it is enabled, runs the search and looks at the text in the dialog. The timer and
    // the automatic answer are set up before the menu is requested, because everything else
    // happens inside that one call.
    void strongsSearch() {
        QFETCH(QString, word);
        QFETCH(bool, enabled);
        QFETCH(QString, search);
        CReadWindow* window = open({"engKJV2006eb", "engWEB2015eb"}, "John 3:16");
        QVERIFY(window);
        LmHtmlReadDisplay* page = display(window);
        QWidget* view = page->view();
        const QWebElement target = page->mainFrame()->findFirstElement(word);
        QVERIFY(!target.isNull());
        page->mainFrame()->setScrollPosition(target.geometry().topLeft() - QPoint(0, 20));
        const QPoint at = target.geometry().center() - page->mainFrame()->scrollPosition();
        // Press and release tell the page which element is under the pointer. The menu itself is
        // requested further down by a context menu event at the same spot.
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, at);
        // the window's menu on that spot: its entry "Strong's Search"
        QMenu* menu = window->popup();
        QAction* entry = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("Strong's Search"))
                entry = a;
        QVERIFY(entry);
        // Starts as the opposite of what is expected, so the test fails if the menu never opens
        // and nothing sets it.
        bool seenEnabled = !enabled;
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, [&]() {
            // Fires every 10 milliseconds and does nothing until the menu is the active popup.
            if (QApplication::activePopupWidget() != menu)
                return;
            // Read while the menu is open, because the state depends on the spot that was clicked.
            seenEnabled = entry->isEnabled();
            // Stopped before the entry is triggered: the question about the index runs its own
            // event loop, in which the timer would fire again.
            closer.stop();
            if (seenEnabled)
                entry->trigger();
            menu->close();
        });
        closer.start();
        // The works have no index: the search with a text asks first.
        testkit::ModalAnswer noIndexing([](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->button(QMessageBox::No)->click();
        }, 2000);
        // The menu, the timer above and the answer to the message box all run before sendEvent()
        // returns, so the result can be compared directly afterwards.
        QContextMenuEvent context(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &context);
        QCOMPARE(seenEnabled, enabled);
        // With a disabled entry no question and no dialog follow, so there is nothing more to
        // check.
        if (!enabled)
            return;
        QVERIFY(noIndexing.answered());
        QComboBox* edit = nullptr;
        // The lambda is called again on each try and sets the field as a side effect, so the
        // pointer is valid once the check has passed.
        QTRY_VERIFY([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if ((edit = w->findChild<QComboBox*>("searchText")))
                    return true;
            return false;
        }());
        QVERIFY2(edit->currentText().contains(search), qPrintable(edit->currentText()));
        edit->window()->close();
    }

    void copiesTheEntry() {
        CReadWindow* window = open({"StrongsGreek"}, "00025");
        QVERIFY(window);
        // Emptied first, so that text left by something else can't make the test pass.
        QApplication::clipboard()->clear();
        QVERIFY(QMetaObject::invokeMethod(window, "copyDisplayedText"));
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(copied.contains("00025") && copied.contains("to love"), qPrintable(copied));
    }

    // The whole entry as text, with its reference line; and the window's
    // menu on a right click.
    void entryTextAndMenu() {
        CReadWindow* window = open({"StrongsGreek"}, "00025");
        QVERIFY(window);
        const QString all = display(window)->text(CDisplay::PlainText, CDisplay::All);
        // The last line names the key and the work, here "(00025, StrongsGreek)". The next check,
        // for an opening angle bracket, makes sure that no markup was left in the text.
        QVERIFY2(all.contains("to love") && all.endsWith(QLatin1String("\n(00025, StrongsGreek)")), qPrintable(all));
        QVERIFY(!all.contains(QLatin1Char('<')));

        QStringList entries;
        // Scheduled before the event is sent, so that it can read and close the menu while it is
        // open. If no menu appears, the list stays empty and the final check fails.
        QTimer::singleShot(100, this, [&]() {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    entries << a->text();
                menu->close();
            }
        });
        QWidget* view = display(window)->view();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), view->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(view, &event);
        // the lexicon window's menu
        QVERIFY2(entries.contains(QStringLiteral("Copy...")) && entries.contains(QStringLiteral("Find...")),
                 qPrintable(entries.join("|")));
    }

    // Sessions keep English book names, the focus flag and the geometry.
    void sessionRecords() {
        // Switched before the windows open, because the German book name in the first key has to
        // be understood.
        CPointers::backend()->booknameLanguage(QStringLiteral("de"));
        CReadWindow* first = open({"engKJV2006eb"}, "Johannes 3:16");
        CReadWindow* second = open({"engWEB2015eb", "engKJV2006eb"}, "Genesis 1:1");
        QVERIFY(first && second);
        // Only one window can be active, so the focus flags of the two records must differ.
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
        const QString shown = first->key()->key();
        QVERIFY2(shown.startsWith(QLatin1String("Johannes")), qPrintable(shown));

        Profile::CProfileWindow a;
        Profile::CProfileWindow b;
        first->storeProfileSettings(&a);
        second->storeProfileSettings(&b);
        // The record has the English name while the window goes on showing the German one. A
        // session saved under one language can so be read under another.
        QCOMPARE(a.key(), QStringLiteral("John 3:16"));
        QCOMPARE(first->key()->key(), shown);
        QCOMPARE(a.modules(), QStringList{"engKJV2006eb"});
        QCOMPARE(b.modules(), (QStringList{"engWEB2015eb", "engKJV2006eb"}));
        QCOMPARE(int(a.type()), int(CSwordModuleInfo::Bible));
        QCOMPARE(a.hasFocus(), false);
        QCOMPARE(b.hasFocus(), true);
        // The geometry is that of the surrounding subwindow with its frame, not that of the read
        // window inside it.
        QCOMPARE(a.geometry().size(), first->parentWidget()->size());

        // Changes the record and applies it to the same window, which tests reading back
        // separately from storing.
        a.setGeometry(QRect(20, 30, 400, 250));
        first->applyProfileSettings(&a);
        QCOMPARE(first->parentWidget()->geometry(), QRect(20, 30, 400, 250));
        a.setMaximized(true);
        first->applyProfileSettings(&a);
        QVERIFY(first->parentWidget()->isMaximized());
    }

    // What a reader sees: a screenshot of the main window with two windows.
    void screenshot() {
        CReadWindow* bible = open({"engKJV2006eb"}, "John 3:16");
        QVERIFY(bible);
        m_mdi->tileSubWindows();
        // hovering a word fills the main window's information panel
        CLMConfig::set(CLMConfig::magDelay, 20);
        // Creates the mouse movement inside the page, on the first word with the wanted number. It
        // bubbles up like a real one and does not depend on where the pointer is.
        display(bible)->mainFrame()->evaluateJavaScript(
            "var e=document.createEvent('MouseEvents');"
            "e.initMouseEvent('mousemove',true,true,window,1,0,0,5,5,false,false,false,false,0,null);"
            "document.querySelector(\"[lemma*='G0025']\").dispatchEvent(e);");
        auto* panel = dynamic_cast<LmHtmlReadDisplay*>(CPointers::infoDisplay()->display());
        QTRY_VERIFY(panel->mainFrame()->toPlainText().contains("to love (in a social or moral sense)"));
        // Gives the windows time to paint the new content before the picture is taken.
        QTest::qWait(300);
        const QImage shot = m_main->grab().toImage();
        const QString path = testkit::buildDir() + QStringLiteral("/artefacts/readwindow.png");
        // QImage::save() does not create folders, so the target folder is made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(shot.save(path));
        // the text of the window and of the panel is on the picture, where they are
        const auto showsText = [&shot](QWidget* widget) {
            // Converts the widget's place to coordinates of its top-level window, which are those
            // of the picture as long as the widget sits in the main window.
            const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
            int dark = 0, light = 0;
            // Looks at every second pixel in both directions, a quarter of the area, which is
            // enough to recognise text and saves time.
            for (int y = area.top(); y < area.bottom(); y += 2)
                for (int x = area.left(); x < area.right(); x += 2) {
                    const int grey = qGray(shot.pixel(x, y));
                    // Each comparison adds 0 or 1. Shades from 90 to 200, such as smoothed edges
                    // of letters, count for neither side.
                    dark += grey < 90;
                    light += grey > 200;
                }
            // Text means a fair amount of dark on mostly light ground. In a view of 400 by 300
            // about 30000 points are read: a blank white page has no dark ones and fails the first
            // condition, an all black one fails the second.
            return dark > 300 && light > 2 * dark;
        };
        QVERIFY2(showsText(display(bible)->view()), "the Bible window shows no text");
        QVERIFY2(showsText(panel->view()), "the information panel shows no text");
    }
};

QTEST_MAIN(TestReadWindow)
#include "tst_creadwindow.moc"
