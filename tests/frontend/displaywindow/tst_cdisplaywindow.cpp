/*
 * Opens display windows inside a real main window on fixture works and checks how they set
 * themselves up, follow links, react to changed work lists and borrow space in the main window's
 * toolbars. Two small read windows carry the tests: one logs its set-up steps and renders only the
 * key's text, the other renders real pages. A window goes through construction, init(), insertion
 * into an MDI area and a first lookup, in that order, because lookups before init() has finished
 * are dropped. The main window lives through all tests, while the area is new for each one, so
 * cleanup has to undo what a test left in the main window, the settings and the backend.
 */
#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/display/creaddisplay.h"
#include "frontend/displaywindow/cdisplaywindowfactory.h"
#include "frontend/displaywindow/creadwindow.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmdisplaysettingsbutton.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/keychooser/lmhistory.h"
#include "lumora.h"
#include "testkit/backend.h"

#include <swmodule.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTextEdit>
#include <QWidgetAction>
#include <QToolBar>
#include <QComboBox>
#include <QtTest>

#include <memory>

namespace {

// Keeps the last text it was given in a plain string, so a test can compare what the window
// rendered without parsing a page.
class TestDisplay : public CReadDisplay {
public:
    // The view becomes a child of the given parent and is deleted with it. The display itself has
    // no such owner.
    TestDisplay(CReadWindow* window, QWidget* parent) : CReadDisplay(window), m_view(new QTextEdit(parent)) {}
    void moveToAnchor(const QString&) override {}
    // The requested type and part are ignored: the last text set comes back unchanged for any
    // combination.
    QString text(TextType, TextPart) override { return m_text; }
    void setText(const QString& t) override { m_text = t; }
    bool hasSelection() override { return false; }
    QWidget* view() override { return m_view; }
    void selectAll() override {}
    QString m_text;
    QTextEdit* m_view;
};

/// Holds the key it is given, as the real choosers do.
class TestKeyChooser : public CKeyChooser {
public:
    // The chooser keeps the caller's key pointer and makes no copy, so a chooser and its window
    // look at the same key object.
    TestKeyChooser(LMHistory* history, CSwordKey* key, QWidget* parent)
        : CKeyChooser(QList<CSwordModuleInfo*>(), history, key, parent), m_key(key) {
        // This connection is made before the window connects its own lookup in initConnections().
        // Qt calls slots in the order of connection, so the history hears of a new key before the
        // window renders it.
        connect(this, &CKeyChooser::keyChanged, history, &LMHistory::add);
    }
    // Swaps the key object and announces it, which is what starts the window's lookup. A null key
    // leaves the shown text empty.
    void setKey(CSwordKey* key) override {
        m_key = key;
        shown = key ? key->key() : QString();
        emit keyChanged(key);
    }
    // Refreshes only the shown text. It emits nothing, so a window can call it during a lookup
    // without starting another one.
    void updateKey(CSwordKey* key) override { shown = key ? key->key() : QString(); }
    CSwordKey* key() override { return m_key; }
    // Records the names in the order given, together with the refresh flag, so a test can see what
    // the window told its chooser after its work list changed.
    void setModules(const QList<CSwordModuleInfo*>& modules, bool refresh) override {
        names.clear();
        for (CSwordModuleInfo* m : modules)
            names << m->name();
        refreshed = refresh;
    }
    void refreshContent() override {}
    void adjustFont() override {}
    // Changes the text inside the shared key object, then goes through the pointer overload so
    // that keyChanged is emitted. It needs a key to be set already.
    void setKey(QString& newKey) override {
        m_key->key(newKey);
        setKey(m_key);
    }
    CSwordKey* m_key;
    QString shown;
    QStringList names;
    bool refreshed = false;
};

/// A read window of the smallest kind: it logs its set-up steps and renders
/// the key's text into its display.
class TestWindow : public CReadWindow {
public:
    // The three signals are connected in the constructor because they fire during init().
    // Connected any later, they would be absent from the log that initRunsInFixedOrder() compares.
    TestWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* area) : CReadWindow(modules, area) {
        connect(this, &CDisplayWindow::sigDisplayOptionsChanged, [this] { log << "sigDisplayOptionsChanged"; });
        connect(this, &CDisplayWindow::sigFilterOptionsChanged, [this] { log << "sigFilterOptionsChanged"; });
        connect(this, &CDisplayWindow::sigModulesChanged, [this] { log << "sigModulesChanged"; });
    }
    // The display is no QObject: the window that made it deletes it.
    ~TestWindow() override { delete display; }
    void storeProfileSettings(Profile::CProfileWindow*) override {}
    void applyProfileSettings(Profile::CProfileWindow*) override {}
    // receivers() is protected in QObject, so the window has to pass the count on itself. A
    // QSignalSpy on the same signal would be counted too.
    int listReceivers() const { return receivers(SIGNAL(sigModuleListSet(QStringList))); }
    int changeReceivers() const { return receivers(SIGNAL(sigModuleListChanged())); }

    // One entry for each set-up step or signal, in the order they happened.
    QStringList log;
    // One entry for each lookup that got past the ready check, so its size is the number of
    // renderings.
    QStringList rendered;
    // Null until initView() has run. Deleting a window that was never initialised is therefore
    // harmless, as lookupsBeforeInitAreIgnored() does.
    TestDisplay* display = nullptr;
    TestKeyChooser* chooser = nullptr;

protected:
    // The order matters: the display must exist before its view can become the central widget, and
    // the key must be set before the chooser is built, since the chooser takes the pointer that
    // key() returns. The work list must not be empty, because the key is made for its first work.
    void initView() override {
        log << QStringLiteral("initView ready=%1").arg(isReady());
        display = new TestDisplay(this, this);
        setDisplayWidget(display);
        setCentralWidget(display->view());
        setKey(CSwordKey::createInstance(modules().first()));
        chooser = new TestKeyChooser(history(), key(), this);
        setKeyChooser(chooser);
        // Walks over three pointers to member functions, so each of the three bars is created,
        // added to the window and registered in the same way.
        for (auto setter : {&CDisplayWindow::setMainToolBar, &CDisplayWindow::setButtonsToolBar,
                            &CDisplayWindow::setHeaderBar}) {
            auto* bar = new QToolBar(this);
            addToolBar(bar);
            (this->*setter)(bar);
        }
        // The toolbar takes over the chooser as its child, so from here on the chooser lives as
        // long as the bar.
        mainToolBar()->addWidget(chooser);
        auto* chooserBar = new LmModuleChooserBar(this);
        addToolBar(chooserBar);
        setModuleChooserBar(chooserBar);
    }
    // This class registers no action of its own: those that the tests and
    // setupMainWindowToolBars() look up by name come from the base call.
    void initActions() override {
        CDisplayWindow::initActions();
        log << "initActions";
    }
    void initToolbars() override { log << "initToolbars"; }
    // Runs after initView(), which creates the chooser used here. With this connection a key
    // picked in the chooser ends up in lookupSwordKey().
    void initConnections() override {
        log << "initConnections";
        connect(chooser, &CKeyChooser::keyChanged, this, &TestWindow::lookupSwordKey);
    }
    void setupPopupMenu() override { log << "setupPopupMenu"; }
    // Fills the main window's toolbars with controls for this window. The navigation bar gets
    // three actions (chooser, back, forward) and the tools bar one, and
    // activationsLeaveOneSetOfWidgets() counts exactly these, so a control added here changes the
    // numbers there.
    void setupMainWindowToolBars() override {
        Lumora* const main = lmMainWindow();
        // The second chooser shares the history and the key object with the one inside the window,
        // but it is a child of the main window's bar and not of this window.
        auto* second = new TestKeyChooser(history(), key(), main->navToolBar());
        main->navToolBar()->addWidget(second);
        main->navToolBar()->addAction(actionCollection()->action("window_history_back_action"));
        main->navToolBar()->addAction(actionCollection()->action("window_history_forward_action"));
        auto* button = new LmDisplaySettingsButton(main->toolsToolBar());
        main->toolsToolBar()->addWidget(button);
        setDisplaySettingsButton(button);
        // The bar gets the window itself besides the names. The receiver counts of listReceivers()
        // and changeReceivers() show whether it listens to this window.
        main->worksToolBar()->setModules(getModuleList(), modules().first()->type(), this);
    }
    // Renders the key's text into the display. Before the window is ready it does nothing, so keys
    // set during init() leave no entry in rendered.
    void lookupSwordKey(CSwordKey* k) override {
        if (!isReady())
            return;
        // A chooser of this window passes the window's own key object, whose text is already
        // right. From any other key only the text is copied: the object stays the same, because
        // the choosers hold a pointer to it.
        if (k != key())
            key()->key(k->key());
        rendered << key()->key();
        display->setText(key()->key());
        // Comes last because the caption contains the key's text, which must be up to date by
        // then.
        setWindowTitle(windowCaption());
    }
};

/// A read window that renders through the real read window and web display.
class PageWindow : public CReadWindow {
public:
    PageWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* area) : CReadWindow(modules, area) {}
    CDisplay* page = nullptr;

protected:
    // Follows the same order as TestWindow::initView(), but takes the display from the CDisplay
    // factory. It makes no toolbars, so the chooser stays a direct child of the window.
    void initView() override {
        page = CDisplay::createReadInstance(this, this);
        setDisplayWidget(page);
        setCentralWidget(page->view());
        setKey(CSwordKey::createInstance(modules().first()));
        setKeyChooser(new TestKeyChooser(history(), key(), this));
    }
    void initToolbars() override {}
    void initConnections() override {
        // lookupSwordKey() is not overridden in this class, so a new key goes through the
        // inherited rendering.
        connect(keyChooser(), &CKeyChooser::keyChanged, this, &PageWindow::lookupSwordKey);
    }
    void setupPopupMenu() override {}
    void setupMainWindowToolBars() override {}
};

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, and cleanup() also runs
// when a failed check has left a test early. A test may therefore leave windows open or works
// removed, as long as cleanup() knows how to undo it.
class TestCDisplayWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<Lumora> m_main;
    // Owns the windows that open() puts into it. Deleting it ends them all.
    CMDIArea* m_area = nullptr;
    // Works that a test took out of the backend. They belong to the test until restoreWorks()
    // deletes them.
    QList<CSwordModuleInfo*> m_taken;

    // The pointer is good only until the next reload, which replaces the work objects, so tests
    // ask again instead of keeping it. A missing work gives a warning with its name and a null
    // pointer.
    CSwordModuleInfo* work(const char* name) {
        CSwordModuleInfo* m = CPointers::backend()->findModuleByName(QLatin1String(name));
        if (!m)
            qWarning("work %s missing", name);
        return m;
    }
    // init() has to come before lookupKey(), or the lookup would be ignored and nothing rendered.
    // The area wraps the window in a subwindow and owns it from then on, so callers don't delete
    // the result.
    TestWindow* open(const QList<CSwordModuleInfo*>& works, const QString& key) {
        auto* w = new TestWindow(works, m_area);
        w->init();
        m_area->addSubWindow(w)->show();
        w->lookupKey(key);
        return w;
    }
    // Deletes the removed works and lets the backend read its libraries again, so the next test
    // finds the full set. It must run after the windows are gone, since they hold pointers to
    // works. With nothing taken, the reload is spared.
    void restoreWorks() {
        if (m_taken.isEmpty())
            return;
        qDeleteAll(m_taken);
        m_taken.clear();
        CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
    }

private slots:
    // The main window starts the backend; one for the program, a fresh area per test.
    void initTestCase() {
        // The library and the directories are chosen first because constructing the main window
        // starts the backend, which reads them.
        testkit::useLibraries({testkit::fixtureLibrary()});
        QVERIFY(testkit::initDirectories());
        m_main = std::make_unique<Lumora>();
        m_main->resize(900, 700);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        // Stops at the first missing work, and the warning from work() tells which one it was.
        QVERIFY(work("LmTestBible") && work("LmTestGBF") && work("LmTestThML") && work("LmTestLex"));
    }

    void cleanupTestCase() { m_main.reset(); }

    void init() {
        // A child of the main window but not its central widget, so it stays apart from the area
        // in which the main window opens windows itself. linkRouting() relies on this difference.
        m_area = new CMDIArea(m_main.get());
        m_area->setGeometry(0, 0, 800, 600);
        m_area->show();
    }

    void cleanup() {
        // Goes first, so that no test window is left when restoreWorks() deletes works further
        // down.
        delete m_area;
        m_area = nullptr;
        // Links into other works open windows in the main window's own area.
        if (auto* own = qobject_cast<CMDIArea*>(m_main->centralWidget())) {
            // Closing may only schedule a deletion. Sending the deferred deletes at once makes
            // sure the windows are gone before the next step.
            own->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // What an emptied area leaves: no borrowed controls in the main window.
        m_main->clearMdiToolBars();
        restoreWorks();
        // toolbarsFollowSettings() switches this off in one of its rows, and later tests expect it
        // on.
        CLMConfig::set(CLMConfig::showToolbarsInEachWindow, true);
    }

    void initRunsInFixedOrder() {
        // Puts a foreign action into the bar, so that the later check for an empty bar shows that
        // init() clears it.
        m_main->navToolBar()->addAction(QStringLiteral("left over"));
        auto* w = new TestWindow({work("LmTestBible"), work("LmTestGBF")}, m_area);
        QVERIFY(!w->isReady());
        // Must be in place before init(), because the signal is emitted inside that call and a
        // later spy would miss it.
        QSignalSpy ready(w, &CDisplayWindow::sigModulesChanged);
        QVERIFY(w->init());
        // "ready=0" shows that the window does not count as ready during initView(). The three
        // signals come after the last set-up step, so listeners meet a finished window.
        const QStringList expected = {"initView ready=0",        "initActions",
                                      "initToolbars",            "initConnections",
                                      "setupPopupMenu",          "sigDisplayOptionsChanged",
                                      "sigFilterOptionsChanged", "sigModulesChanged"};
        QCOMPARE(w->log, expected);
        QVERIFY(w->isReady());
        QCOMPARE(w->minimumSize(), QSize(100, 100));
        QCOMPARE(w->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(m_area->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(w->windowTitle(), w->key()->key() + " (LmTestBible | LmTestGBF)");
        QVERIFY(m_main->navToolBar()->actions().isEmpty());
        QCOMPARE(w->filterOptions().headings, CLMConfig::getFilterOptionDefaults().headings);
        QCOMPARE(w->displayOptions().verseNumbers, CLMConfig::getDisplayOptionDefaults().verseNumbers);
        // One emission for the whole set-up, carrying both works in a single list, and not one
        // emission per work.
        QCOMPARE(ready.size(), 1);
        QCOMPARE(ready.first().first().value<QList<CSwordModuleInfo*>>().size(), 2);
        // nothing is rendered before the first lookup
        QVERIFY(w->rendered.isEmpty());
        delete w;
    }

    void lookupsBeforeInitAreIgnored() {
        auto* w = new TestWindow({work("LmTestBible")}, m_area);
        // initView() has not run, so the window has no key yet. One is set by hand to have a text
        // that the ignored lookup could have changed.
        w->setKey(CSwordKey::createInstance(work("LmTestBible")));
        const QString before = w->key()->key();
        w->lookupKey(QStringLiteral("Genesis 1:2"));
        QCOMPARE(w->key()->key(), before);
        delete w;
    }

    void captionOfWorksAndKey() {
        auto* w = new TestWindow({}, m_area);
        // Without works the caption is empty, even though no key has been set and init() was not
        // called.
        QCOMPARE(w->windowCaption(), QString());
        delete w;
        TestWindow* const two = open({work("LmTestBible"), work("LmTestThML")}, "Genesis 1:2");
        QCOMPARE(two->windowCaption(), two->key()->key() + " (LmTestBible | LmTestThML)");
        // Compares only chapter and verse and leaves the form of the book name open.
        QVERIFY(two->key()->key().contains("1:2"));
    }

    void toolbarsFollowSettings_data() {
        QTest::addColumn<bool>("eachWindow");
        QTest::newRow("in each window") << true;
        QTest::newRow("header only") << false;
    }
    void toolbarsFollowSettings() {
        QFETCH(bool, eachWindow);
        // Set before the window is opened, because the toolbars take their initial state from it.
        CLMConfig::set(CLMConfig::showToolbarsInEachWindow, eachWindow);
        TestWindow* const w = open({work("LmTestBible")}, "Genesis 1:1");
        // isHidden() tells whether the bar itself was hidden, regardless of whether its parents
        // are on screen, which isVisible() would mix in.
        QCOMPARE(w->mainToolBar()->isHidden(), !eachWindow);
        QCOMPARE(w->buttonsToolBar()->isHidden(), !eachWindow);
        QCOMPARE(static_cast<QToolBar*>(w->moduleChooserBar())->isHidden(), !eachWindow);
        // Holds in both rows: the setting covers the other three bars and leaves the header alone.
        QVERIFY(!w->headerBar()->isHidden());
        QCOMPARE(w->mainToolBar()->windowTitle(), QStringLiteral("Navigation"));
        QCOMPARE(w->headerBar()->windowTitle(), QStringLiteral("Text area header"));
        QVERIFY(!w->headerBar()->isMovable());
        QCOMPARE(w->mainToolBar()->allowedAreas(), Qt::TopToolBarArea);
        // the main window's view options reach every window
        emit m_main->toggledTextWindowHeader(false);
        QVERIFY(w->headerBar()->isHidden());
        // In the "header only" row the navigation bar was hidden up to here, so this signal has to
        // bring it back. In the other row it was showing already.
        emit m_main->toggledTextWindowNavigator(true);
        QVERIFY(!w->mainToolBar()->isHidden());
    }

    void reloadKeepsOrClosesWindow_data() {
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("left");
        // Removing the middle one of three works also shows that the others keep their order.
        QTest::newRow("one of three") << QStringList{"LmTestGBF"} << QStringList{"LmTestBible", "LmTestThML"};
        QTest::newRow("all three") << QStringList{"LmTestBible", "LmTestGBF", "LmTestThML"} << QStringList{};
    }
    void reloadKeepsOrClosesWindow() {
        QFETCH(QStringList, removed);
        QFETCH(QStringList, left);
        // A guarded pointer, because the window deletes itself when its last work goes. It then
        // turns null instead of dangling.
        QPointer<TestWindow> w = open({work("LmTestBible"), work("LmTestGBF"), work("LmTestThML")}, "Genesis 1:2");
        const QString keyText = w->key()->key();
        const int renders = w->rendered.size();
        QSignalSpy listSet(w.data(), &CDisplayWindow::sigModuleListSet);
        // The taken works now belong to the test. Keeping them in m_taken lets cleanup() delete
        // them and fill the backend again.
        m_taken = CPointers::backend()->takeModulesFromList(removed);
        QCOMPARE(m_taken.size(), removed.size());
        if (left.isEmpty()) {
            // The window may go only after some turns of the event loop, so the check is repeated
            // until it has.
            QTRY_VERIFY(w.isNull());
            return;
        }
        // Lets pending events run first, so that a delayed close or a second rendering would show
        // up in the checks below.
        QCoreApplication::processEvents();
        QVERIFY(!w.isNull());
        QCOMPARE(w->getModuleList(), left);
        QCOMPARE(w->modules().size(), 2);
        // One signal, one rendering: going from three works to two must not render once per
        // remaining work.
        QCOMPARE(listSet.size(), 1);
        QCOMPARE(listSet.first().first().toStringList(), left);
        QCOMPARE(w->rendered.size(), renders + 1);
        QCOMPARE(w->key()->key(), keyText);
        QCOMPARE(w->chooser->names, left);
        QVERIFY(!w->chooser->refreshed);
    }

    void linkRouting_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("ownWork");
        QTest::addColumn<bool>("newWindow");
        // The two flags name the outcomes: a work of the window moves the window itself, another
        // installed work opens a new window, and an unknown one does neither.
        QTest::newRow("own second work") << "LmTestGBF" << true << false;
        QTest::newRow("other installed work") << "LmTestLex" << false << true;
        QTest::newRow("not installed") << "NoSuchWork" << false << false;
    }
    void linkRouting() {
        QFETCH(QString, module);
        QFETCH(bool, ownWork);
        QFETCH(bool, newWindow);
        TestWindow* const w = open({work("LmTestBible"), work("LmTestGBF")}, "Genesis 1:1");
        const QString before = w->key()->key();
        const int windows = m_area->subWindowList().size();
        // the main window opens new windows in its own area
        auto* const own = qobject_cast<CMDIArea*>(m_main->centralWidget());
        QVERIFY(own);
        const int ownWindows = own->subWindowList().size();
        QSignalSpy keyChanged(w, &CDisplayWindow::sigKeyChanged);
        // Emits what the display emits for a clicked link, so the routing is tested without a page
        // or a mouse.
        emit w->display->connectionsProxy()->referenceClicked(module, QStringLiteral("Genesis 1:3"));
        if (ownWork) {
            QVERIFY(w->key()->key() != before);
            QVERIFY(w->key()->key().contains("1:3"));
            // Follows the new key through the whole chain: the chooser shows it, the display has
            // its text, and listeners hear of it once.
            QCOMPARE(w->chooser->shown, w->key()->key());
            QCOMPARE(w->display->m_text, w->key()->key());
            QCOMPARE(keyChanged.size(), 1);
        } else {
            QCOMPARE(w->key()->key(), before);
            QCOMPARE(keyChanged.size(), 0);
        }
        QCOMPARE(m_area->subWindowList().size(), windows);
        // For "LmTestLex" the main window's area gains one window, for the other two rows none.
        // The area of the test keeps its count in every row.
        QCOMPARE(own->subWindowList().size(), ownWindows + (newWindow ? 1 : 0));
        if (newWindow) {
            // subWindowList() is sorted by creation unless told otherwise, so the newest window is
            // the last one.
            auto* const opened = qobject_cast<CDisplayWindow*>(own->subWindowList().last()->widget());
            QVERIFY(opened);
            QCOMPARE(opened->getModuleList(), QStringList{module});
            QVERIFY(opened->isReady());
        }
    }

    // Takes the SWORD display object away from a work and checks that a lookup then moves the key
    // but leaves the old page standing.
    void workWithoutDisplayObjectLeavesPage() {
        CSwordModuleInfo* const bible = work("LmTestBible");
        auto* w = new PageWindow({bible}, m_area);
        w->init();
        m_area->addSubWindow(w)->show();
        w->lookupKey(QStringLiteral("Genesis 1:1"));
        const QString page = w->page->text(CDisplay::HtmlText);
        QVERIFY(page.contains(QStringLiteral("In the beginning")));
        sword::SWDisplay* const displayObject = bible->module()->getDisplay();
        // The object is put back right after the lookup and before any comparison. A failed
        // comparison leaves the test at once, and the work, which later tests share, would stay
        // without it.
        bible->module()->setDisplay(nullptr);
        w->lookupKey(QStringLiteral("Genesis 2:1"));
        bible->module()->setDisplay(displayObject);
        QCOMPARE(w->page->text(CDisplay::HtmlText), page);
        // Key and page differ now: the key says 2:1 while the page still shows 1:1. The next
        // lookup asks for the same key again, so it must render even though the key's text doesn't
        // change.
        QVERIFY(w->key()->key().contains(QStringLiteral("2:1")));
        // with the display object back, the next key renders
        w->lookupKey(QStringLiteral("Genesis 2:1"));
        QVERIFY(w->page->text(CDisplay::HtmlText).contains(QStringLiteral("host of them")));
    }

    void fullReloadKeepsKeyAndPage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("bible") << "LmTestBible" << "Genesis 2:1";
        QTest::newRow("lexicon") << "LmTestLex" << "02316";
    }
    void fullReloadKeepsKeyAndPage() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QPointer<PageWindow> w = new PageWindow({work(qPrintable(name))}, m_area);
        w->init();
        m_area->addSubWindow(w)->show();
        w->lookupKey(key);
        const QString keyText = w->key()->key();
        const QString page = w->page->text(CDisplay::HtmlText);
        // every work object is made anew
        CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
        QVERIFY(!w.isNull());
        QCOMPARE(w->key()->key(), keyText);
        // Compares pointers: work() is asked after the reload, so the key must refer to the new
        // object and not to one with the same name from before.
        QCOMPARE(w->key()->module(), work(qPrintable(name)));
        QCOMPARE(w->page->text(CDisplay::HtmlText), page);
    }

    void workListChanges() {
        QPointer<TestWindow> w = open({work("LmTestBible")}, "Genesis 1:1");
        QSignalSpy changed(w.data(), &CDisplayWindow::sigModuleListChanged);
        // The list goes from Bible to Bible and ThML, then GBF and ThML, then GBF alone, with one
        // signal per step, three in all.
        w->slotAddModule(1, "LmTestThML");
        QCOMPARE(w->getModuleList(), (QStringList{"LmTestBible", "LmTestThML"}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(w->chooser->names, w->getModuleList());
        w->slotReplaceModule(0, "LmTestGBF");
        QCOMPARE(w->getModuleList(), (QStringList{"LmTestGBF", "LmTestThML"}));
        // The key belongs to the first work, so replacing that work has to give the key the new
        // one.
        QCOMPARE(w->key()->module()->name(), QStringLiteral("LmTestGBF"));
        w->slotRemoveModule(1);
        QCOMPARE(w->getModuleList(), QStringList{"LmTestGBF"});
        QCOMPARE(changed.size(), 3);
        // Removing the last work closes the window, because a window without works has nothing to
        // show.
        w->slotRemoveModule(0);
        QTRY_VERIFY(w.isNull());
    }

    void actionsOfEveryWindow() {
        TestWindow* const w = open({work("LmTestBible")}, "Genesis 1:1");
        LmActionCollection* const ac = w->actionCollection();
        const struct {
            const char* name;
            const char* text;
            QKeySequence shortcut;
        } table[] = {
            {"zoomIn", "Zoom in", QKeySequence(QKeySequence::ZoomIn)},
            {"zoomOut", "Zoom out", QKeySequence(QKeySequence::ZoomOut)},
            {"selectAll", "Select all", QKeySequence(QKeySequence::SelectAll)},
            {"copySelectedText", "Copy", QKeySequence(QKeySequence::Copy)},
            {"findText", "Find...", QKeySequence(QKeySequence::Find)},
            {"openLocation", "Change location", QKeySequence("Ctrl+L")},
            {"window_search_action", "Search with works of this window", QKeySequence("Ctrl+N")},
            {"window_history_back_action", "Back in history", QKeySequence("Alt+Left")},
            {"window_history_forward_action", "Forward in history", QKeySequence("Alt+Right")},
        };
        for (const auto& row : table) {
            QAction* const a = ac->action(row.name);
            QVERIFY2(ac->actions().contains(a), row.name);
            QCOMPARE(a->text(), QString::fromLatin1(row.text));
            QCOMPARE(a->shortcut(), row.shortcut);
            // The search action is the one exception: it has to be in the collection, but need not
            // be among the window's own actions.
            QVERIFY2(w->actions().contains(a) || QByteArray(row.name) == "window_search_action", row.name);
        }
        // the search action opens the search dialog on the window's works, with no text
        ac->action("window_search_action")->trigger();
        // The test holds no pointer to the dialog, so it is found among the top-level widgets by
        // the object name of one of its fields.
        QComboBox* works = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = top->findChild<QComboBox*>(QStringLiteral("worksHistory")))
                works = box;
        QVERIFY(works);
        QCOMPARE(works->currentText(), QStringLiteral("LmTestBible"));
        QCOMPARE(works->window()->findChild<QComboBox*>(QStringLiteral("searchText"))->currentText(), QString());
        works->window()->close();
        // history actions move the window's key back and forward
        w->lookupKey("Genesis 1:2");
        // The window has looked up 1:1 and then 1:2. Back has to leave 1:2, and forward has to
        // return to exactly that text.
        const QString second = w->key()->key();
        ac->action("window_history_back_action")->trigger();
        QVERIFY(w->key()->key() != second);
        ac->action("window_history_forward_action")->trigger();
        QCOMPARE(w->key()->key(), second);
    }

    void activationsLeaveOneSetOfWidgets() {
        // Counts all living widgets, including those without a parent, by adding 0 or 1 for each
        // cast. Controls dropped from a toolbar but never deleted are caught this way.
        const auto countWidgets = [](int& choosers, int& buttons) {
            choosers = buttons = 0;
            for (QWidget* widget : QApplication::allWidgets()) {
                choosers += qobject_cast<CKeyChooser*>(widget) != nullptr;
                buttons += qobject_cast<LmDisplaySettingsButton*>(widget) != nullptr;
            }
        };
        // the main window lives through all tests: start from empty toolbars
        m_main->clearMdiToolBars();
        // Carries out pending deletions before the first count, or widgets about to go would be
        // part of the starting numbers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int choosersBefore = 0;
        int buttonsBefore = 0;
        countWidgets(choosersBefore, buttonsBefore);
        TestWindow* const a = open({work("LmTestBible")}, "Genesis 1:1");
        TestWindow* const b = open({work("LmTestGBF"), work("LmTestThML")}, "Genesis 1:2");
        QMdiSubWindow* const subA = qobject_cast<QMdiSubWindow*>(a->parentWidget());
        QMdiSubWindow* const subB = qobject_cast<QMdiSubWindow*>(b->parentWidget());
        QVERIFY(subA && subB);
        // Even numbers activate b and odd ones a, so the last round, 49, leaves a active. Fifty
        // rounds make even one leaked widget per switch obvious.
        for (int i = 0; i < 50; ++i) {
            m_area->setActiveSubWindow(i % 2 ? subA : subB);
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // last activated: a. Widgets taken out of a toolbar are orphaned, so
        // count every widget alive: the two windows' choosers and one set borrowed.
        int choosers = 0;
        int buttons = 0;
        countWidgets(choosers, buttons);
        QCOMPARE(choosers - choosersBefore, 3);
        QCOMPARE(buttons - buttonsBefore, 1);
        QCOMPARE(m_main->navToolBar()->findChildren<QWidgetAction*>().size(), 1);
        QCOMPARE(m_main->navToolBar()->actions().size(), 3);
        QCOMPARE(m_main->toolsToolBar()->actions().size(), 1);
        QCOMPARE(m_main->worksToolBar()->moduleNames(), QStringList{"LmTestBible"});
        // the works toolbar listens to the active window only
        QCOMPARE(a->listReceivers(), 1);
        QCOMPARE(a->changeReceivers(), 1);
        QCOMPARE(b->listReceivers(), 0);
        QCOMPARE(b->changeReceivers(), 0);
        // the borrowed chooser follows the active window's key
        auto* second = m_main->navToolBar()->findChild<TestKeyChooser*>();
        // Compares pointers: the borrowed chooser holds the key object of window a itself, not a
        // copy with equal text.
        QCOMPARE(second->key(), a->key());
    }

    void factory() {
        // Expects the warning as well as silencing it: the test fails if the message does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, "unknown module type");
        QVERIFY(CDisplayWindowFactory::createReadInstance({}, m_area) == nullptr);
        // rich text for type 1, plain text for every other type
        const QList<QPair<int, QByteArray>> editors = {{CDisplayWindow::WriteWindowHtml, "CHTMLWriteWindow"},
                                                       {CDisplayWindow::WriteWindowPlainText, "CPlainWriteWindow"},
                                                       {7, "CPlainWriteWindow"}};
        for (const auto& editor : editors) {
            std::unique_ptr<CDisplayWindow> w(CDisplayWindowFactory::createWriteInstance(
                {work("LmTestComm")}, m_area, static_cast<CDisplayWindow::WriteWindowType>(editor.first)));
            QVERIFY(w);
            QCOMPARE(QByteArray(w->metaObject()->className()), editor.second);
            QCOMPARE(CDisplayWindowFactory::getModuleType(w.get()), CSwordModuleInfo::UnknownType);
        }
        QVERIFY(CDisplayWindowFactory::createWriteInstance({}, m_area, CDisplayWindow::WriteWindowHtml) == nullptr);
        TestWindow* const w = open({work("LmTestBible")}, "Genesis 1:1");
        // TestWindow derives straight from CReadWindow and is none of the concrete kinds, so it
        // has no known type. A null window gives the same answer.
        QCOMPARE(CDisplayWindowFactory::getModuleType(w), CSwordModuleInfo::UnknownType);
        QCOMPARE(CDisplayWindowFactory::getModuleType(nullptr), CSwordModuleInfo::UnknownType);
        LMHistory history(nullptr);
        QVERIFY(CKeyChooser::createInstance({}, &history, nullptr, nullptr) == nullptr);
    }

    void factoryChoosesByWorkType_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("windowClass");
        // Stored as a plain int, which Qt Test can carry and print without registering the enum.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("chooserClass");
        QTest::newRow("bible") << "LmTestBible" << QByteArray("CBibleReadWindow") << int(CSwordModuleInfo::Bible)
                               << QByteArray("CBibleKeyChooser");
        QTest::newRow("commentary") << "LmTestComm" << QByteArray("CCommentaryReadWindow")
                                    << int(CSwordModuleInfo::Commentary) << QByteArray("CBibleKeyChooser");
        QTest::newRow("lexicon") << "LmTestLex" << QByteArray("CLexiconReadWindow") << int(CSwordModuleInfo::Lexicon)
                                 << QByteArray("CLexiconKeyChooser");
        QTest::newRow("book") << "LmTestBook" << QByteArray("CBookReadWindow") << int(CSwordModuleInfo::GenericBook)
                              << QByteArray("CBookKeyChooser");
    }
    void factoryChoosesByWorkType() {
        QFETCH(QString, name);
        QFETCH(QByteArray, windowClass);
        QFETCH(int, type);
        QFETCH(QByteArray, chooserClass);
        CSwordModuleInfo* const m = work(qPrintable(name));
        QVERIFY(m);
        // Neither init() nor a lookup is called: only the class that the factory picked matters
        // here.
        std::unique_ptr<CReadWindow> w(CDisplayWindowFactory::createReadInstance({m}, m_area));
        QVERIFY(w);
        QCOMPARE(QByteArray(w->metaObject()->className()), windowClass);
        QCOMPARE(int(CDisplayWindowFactory::getModuleType(w.get())), type);
        // Key and history are declared before the chooser, which receives pointers to both. Locals
        // are destroyed in reverse order, so the chooser goes first.
        std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(m));
        LMHistory history(nullptr);
        std::unique_ptr<CKeyChooser> chooser(CKeyChooser::createInstance({m}, &history, key.get(), nullptr));
        QVERIFY(chooser);
        QCOMPARE(QByteArray(chooser->metaObject()->className()), chooserClass);
    }
};

QTEST_MAIN(TestCDisplayWindow)
#include "tst_cdisplaywindow.moc"
