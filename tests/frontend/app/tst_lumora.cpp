// lumora-test: xvfb
// The real main window on the Debian works and the fixtures.
#include "backend/config/clmconfig.h"
#include "backend/managers/clanguagemgr.h"
#include "frontend/cmdiarea.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/profile/cprofile.h"
#include "frontend/profile/cprofilewindow.h"
#include "frontend/cmoduleindexdialog.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"
#include "backend/keys/cswordkey.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "lumora.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QUrl>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QFile>
#include <QInputDialog>
#include <QAbstractButton>
#include <memory>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Gives one string per entry in menu order, with "-" for a separator and the "&" marks kept, so
// one comparison covers the wording, the order and the grouping of a menu. A submenu appears as
// the text of its own entry.
QStringList entryTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// Asks the profile class for the path, so the tests look where the program saves and need not know
// how a name such as "Psalms & Proverbs" becomes a file name.
QString sessionFile(const QString& name) {
    return Profile::CProfile::fileNameForName(name);
}

/// Answers the modal dialogs of one action in turn: an input dialog gets a
/// text and is confirmed, a message box gets a button. Records what each showed.
class Answers {
public:
    // Queues a step without running it; the text is captured by value because the step runs later,
    // from inside the dialog. A dialog of another kind is rejected, so that an unexpected one does
    // not hold up the test.
    Answers& input(const QString& text) {
        m_steps.append([text](QWidget* w) {
            if (QInputDialog* const dialog = qobject_cast<QInputDialog*>(w)) {
                dialog->setTextValue(text);
                dialog->accept();
            } else if (QDialog* const other = qobject_cast<QDialog*>(w)) {
                other->reject();
            }
        });
        return *this;
    }
    // Clicks the button if the box has it. A message box without that button is a QDialog too, so
    // it falls through to the rejection, as does a dialog of another kind.
    Answers& button(QMessageBox::StandardButton button) {
        m_steps.append([button](QWidget* w) {
            QMessageBox* const box = qobject_cast<QMessageBox*>(w);
            if (box && box->button(button))
                box->button(button)->click();
            else if (QDialog* const other = qobject_cast<QDialog*>(w))
                other->reject();
        });
        return *this;
    }
    /// Call before the action.
    void start() { next(); }
    const QStringList& seen() const { return m_seen; }

private:
    // Takes the first step off the queue and arms one ModalAnswer for it. When that has dealt with
    // its dialog, the next step is armed from the event loop, so input("Study").button(Yes) serves
    // first the name dialog and then the question. With an empty queue nothing more is armed.
    void next() {
        if (m_steps.isEmpty())
            return;
        const std::function<void(QWidget*)> step = m_steps.takeFirst();
        m_current.reset(new testkit::ModalAnswer(
            [this, step](QWidget* w) {
                // The text is noted before the step runs, since the step closes the dialog. A
                // message box is recorded by its message, other dialogs by their window title.
                QMessageBox* const box = qobject_cast<QMessageBox*>(w);
                m_seen << (box ? box->text() : w->windowTitle());
                step(w);
                // Put off until this callback has returned: next() replaces m_current, which would
                // destroy the ModalAnswer whose callback is still running.
                QTimer::singleShot(0, &m_context, [this] { next(); });
            },
            3000));
    }

    // The steps still to come, the next one in front; the one in force has already been taken out.
    QList<std::function<void(QWidget*)>> m_steps;
    QStringList m_seen;
    // Owns the answer armed last, so there is at most one at a time. It stays until the next step
    // replaces it or the Answers object goes.
    std::unique_ptr<testkit::ModalAnswer> m_current;
    QObject m_context; // drops a pending step when the answers go
};

/// Takes the addresses the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

/// The search dialog when it is open.
QWidget* searchDialog() {
    // Gives null when no search dialog is visible; one that exists but is hidden counts as closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<Search::CSearchDialog*>(w))
            return w;
    return nullptr;
}

/// A text window that records what the main window asks of it.
class TestWindow : public CDisplayWindow {
public:
    // The log belongs to the caller and has to outlive the window, which writes to it through the
    // pointer.
    TestWindow(const QList<CSwordModuleInfo*>& works, CMDIArea* area, QStringList* log)
        : CDisplayWindow(works, area), m_log(log) {}
    // Set by a test to make the window veto its closing; the question is logged either way.
    bool refuseClose = false;
    // Stores the window title as the key, so a window titled "Romans 8:28" can be recognised in
    // the saved session although it has no text position of its own. At least one work is needed,
    // because the type comes from the first.
    void storeProfileSettings(Profile::CProfileWindow* record) override {
        record->setType(modules().first()->type());
        record->setModules(getModuleList());
        record->setKey(windowTitle());
    }
    void applyProfileSettings(Profile::CProfileWindow*) override {}
    // Logs before answering, so the log shows which windows were asked, in which order, and where
    // the asking stopped.
    bool queryClose() override {
        *m_log << "queryClose " + windowTitle();
        return !refuseClose;
    }
    void reload(CSwordBackend::SetupChangedReason) override { *m_log << "reload " + windowTitle(); }

protected:
    // The set-up steps are empty, so the window has no toolbars, menu or text view of its own.
    // That leaves the calls made by the main window as the thing under test.
    void initToolbars() override {}
    void setupPopupMenu() override {}
    void initConnections() override {}
    void initView() override {}
    void setupMainWindowToolBars() override {}
    void lookupSwordKey(CSwordKey*) override {}

private:
    QStringList* m_log;
};

} // namespace

// All slots share the main window made in initTestCase() and run in the order written, once per
// data row where there is a table. What a slot changes in settings, toolbars or saved sessions
// reaches the later ones, so each puts back what they depend on. Several tests count session menu
// entries and expect no session left over from before.
class TestLumora : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // QtTest calls this after each test function and after each data row, also when a check has
    // failed and returned early, so no text window is carried over.
    void cleanup() { closeWindows(); }

    void layoutOfTheWindow();
    void screenshotShowsTheWindow();
    void actionTable_data();
    void actionTable();
    void dockTogglesAreTheDocks();
    void arrangementModes_data();
    void arrangementModes();
    void windowMenuWithoutWindows();
    void toolbarsInTextWindows();
    void fullscreenReturnsToMaximized();
    void sessionsByNameWithAmpersand();
    void newSessionUnderExistingName_data();
    void newSessionUnderExistingName();
    void newSessionRefusesReservedOrEmptyNames_data();
    void newSessionRefusesReservedOrEmptyNames();
    void sessionArrangementModes_data();
    void sessionArrangementModes();
    void closingAsksEveryWindow();
    void windowMenuWithWindows();
    void sessionStoresWindowsBottomFirst();
    void sessionStoresArrangedWindowsInOpeningOrder_data();
    void sessionStoresArrangedWindowsInOpeningOrder();
    void searchCollectsTheWorksOfEveryWindow();
    void busSearchesWaitForAnIndexBuild();
    void settingsChangeReloadsWindowsAndShortcuts();
    void commandsOpenTheirDialogs_data();
    void commandsOpenTheirDialogs();
    void readWindowsThroughASession();
    void helpPagesGoToTheDesktop_data();
    void helpPagesGoToTheDesktop();

private:
    QAction* action(const char* name);
    void trigger(const char* name);
    void setMode(const char* name);
    TestWindow* addWindow(const QString& title, const QStringList& works);
    void closeWindows();
    // Shared by the windows from addWindow(); holds lines such as "queryClose first" in the order
    // of the calls, until closeWindows() empties it.
    QStringList m_log;
    QMenu* menuTitled(QMenu* parent, const QString& title);

    Lumora* m_main = nullptr;
    // This and m_mdi are found among the main window's children and belong to it; they are not
    // deleted here.
    LmActionCollection* m_actions = nullptr;
    CMDIArea* m_mdi = nullptr;
};

// Finds an action by its object name. A missing one ends the whole run with qFatal, so callers can
// use the result without testing for null.
QAction* TestLumora::action(const char* name) {
    QAction* const a = m_main->findChild<QAction*>(QLatin1String(name));
    if (a == nullptr)
        qFatal("no action %s", name);
    return a;
}

// Reaches a mode from whatever state the previous test left. trigger() fails on a disabled action,
// and the action of the current mode is disabled, so an unconditional trigger would fail whenever
// the mode is already right.
void TestLumora::setMode(const char* name) {
    // The mode in force cannot be chosen again.
    if (!action(name)->isChecked())
        trigger(name);
}

// Opens a window on the named works and shows it. The window records into m_log, and its title
// later serves as its name in the log and as its key in a session. The sub-window takes ownership
// of it.
TestWindow* TestLumora::addWindow(const QString& title, const QStringList& works) {
    TestWindow* const w =
        new TestWindow(CPointers::backend()->getPointerList(works), m_mdi, &m_log);
    w->setWindowTitle(title);
    m_mdi->addSubWindow(w)->show();
    return w;
}

// Deletes the sub-windows instead of closing them, so queryClose() is not asked and a window with
// refuseClose set goes as well. The list is a copy, so deleting does not disturb the loop. The log
// is emptied last, ready for the next test.
void TestLumora::closeWindows() {
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        delete sub;
    m_log.clear();
}

// Insists that the action is enabled, because QAction ignores a trigger while disabled and the
// test would go on as if the command had run. A failing check returns from this helper, not from
// the test that called it.
void TestLumora::trigger(const char* name) {
    QAction* const a = action(name);
    QVERIFY2(a->isEnabled(), name);
    a->trigger();
}

// Looks in the given menu, or in the menu bar when the parent is null, and not in deeper levels; a
// submenu is reached by nesting two calls. Titles are compared with their "&" marks. Null means no
// such menu.
QMenu* TestLumora::menuTitled(QMenu* parent, const QString& title) {
    const QList<QAction*> entries = parent ? parent->actions() : m_main->menuBar()->actions();
    for (QAction* a : entries)
        if (a->menu() && a->menu()->title() == title)
            return a->menu();
    return nullptr;
}

void TestLumora::initTestCase() {
    // The works and directories are set up before the main window is constructed further down,
    // since it reads both; the message box hook goes in before it too.
    testkit::useLibraries({testkit::systemLibrary(), testkit::fixtureLibrary()});
    QVERIFY(testkit::initDirectories());
    util::installMessageBoxHook();
    m_main = new Lumora();
    m_main->resize(1200, 760);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_actions = m_main->findChild<LmActionCollection*>();
    m_mdi = m_main->findChild<CMDIArea*>();
    QVERIFY(m_actions && m_mdi);
}

void TestLumora::cleanupTestCase() {
    delete m_main;
}

// Checks the window as it starts, so it stands first: later tests switch toolbars, docks and
// modes.
void TestLumora::layoutOfTheWindow() {
    QCOMPARE(m_main->windowTitle(), QStringLiteral("Lumora 2.72"));
    QVERIFY(!m_main->windowIcon().isNull());
    QCOMPARE(m_main->centralWidget(), static_cast<QWidget*>(m_mdi));

    QStringList menus;
    for (const QAction* a : m_main->menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus, (QStringList{"&File", "&View", "&Search", "&Window", "Se&ttings", "&Help"}));

    QMenu* const window = menuTitled(nullptr, "&Window");
    QCOMPARE(entryTexts(window),
             (QStringList{"O&pen windows", "Close &window", "Cl&ose all windows", "-", "&Cascade",
                          "&Tile", "Tile &vertically", "Tile &horizontally", "&Arrangement mode",
                          "-", "&Save session", "Save as &new session...", "&Load session",
                          "&Delete session"}));
    QCOMPARE(entryTexts(menuTitled(window, "&Arrangement mode")),
             (QStringList{"&Manual mode", "Ta&bbed", "Auto-tile &vertically",
                          "Auto-tile &horizontally", "Auto-&tile", "Auto-&cascade"}));
    QMenu* const view = menuTitled(nullptr, "&View");
    QCOMPARE(entryTexts(view),
             (QStringList{"&Fullscreen mode", "Show bookshelf", "Show bookmarks", "Show mag",
                          "Show parallel text headers", "-", "Toolbars"}));
    QCOMPARE(entryTexts(menuTitled(view, "Toolbars")),
             (QStringList{"Show main", "Show navigation", "Show works", "Show tools", "Show format",
                          "-", "Show toolbars in text windows"}));
    QCOMPARE(entryTexts(menuTitled(nullptr, "&Help")),
             (QStringList{"&Handbook", "&Bible Study Howto", "-", "&About Lumora", "-",
                          "Show \"Whats this widget\" dialog"}));
    QStringList file = entryTexts(menuTitled(nullptr, "&File"));
    QCOMPARE(file.size(), 3);
    QVERIFY(file.at(0).contains("Open work"));

    // The four toolbars of text windows start hidden: by default each window shows its own.
    const struct { const char* name; const char* title; bool visible; } bars[] = {
        {"MainToolBar", "Main toolbar", true},   {"NavToolBar", "Navigation toolbar", false},
        {"WorksToolBar", "Works toolbar", false}, {"ToolsToolBar", "Tools toolbar", false},
        {"FormatToolBar", "Format toolbar", false}};
    // The names in the table are object names, and a missing toolbar is reported under its name
    // before its title and visibility are compared.
    for (const auto& bar : bars) {
        QToolBar* const t = m_main->findChild<QToolBar*>(bar.name);
        QVERIFY2(t, bar.name);
        QCOMPARE(t->windowTitle(), QString(bar.title));
        QCOMPARE(t->isVisible(), bar.visible);
        QVERIFY(!t->isFloatable());
    }
    QToolBar* const mainBar = m_main->findChild<QToolBar*>("MainToolBar");
    QStringList mainEntries;
    for (QAction* a : mainBar->actions())
        mainEntries << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    // The first entry is left out here because it is the button with a menu, checked below through
    // its widget. The others are compared by object name, with "-" for a separator.
    QCOMPARE(mainEntries.mid(1), (QStringList{"-", "toggleFullscreen", "-", "searchOpenWorks", "-",
                                              "openHandbook"}));
    QToolButton* const openButton =
        qobject_cast<QToolButton*>(mainBar->widgetForAction(mainBar->actions().first()));
    QVERIFY(openButton);
    // With InstantPopup a press opens the menu at once instead of triggering the action.
    QCOMPARE(openButton->popupMode(), QToolButton::InstantPopup);
    QVERIFY(openButton->defaultAction()->menu());

    const struct { const char* name; const char* title; } docks[] = {
        {"BookshelfDock", "Bookshelf"}, {"BookmarksDock", "Bookmarks"}, {"MagDock", "Mag"}};
    for (const auto& dock : docks) {
        QDockWidget* const d = m_main->findChild<QDockWidget*>(dock.name);
        QVERIFY2(d, dock.name);
        QCOMPARE(d->windowTitle(), QString(dock.title));
        QCOMPARE(m_main->dockWidgetArea(d), Qt::LeftDockWidgetArea);
    }
    // The result leaves out the dock asked about. Bookshelf alone in the list therefore means that
    // Bookmarks and Bookshelf share one group of tabs and that Mag is not in it.
    QCOMPARE(m_main->tabifiedDockWidgets(m_main->findChild<QDockWidget*>("BookmarksDock")),
             (QList<QDockWidget*>{m_main->findChild<QDockWidget*>("BookshelfDock")}));
}

void TestLumora::screenshotShowsTheWindow() {
    QTRY_VERIFY(m_main->isActiveWindow() || m_main->isVisible());
    const QImage shot = m_main->grab().toImage();
    QVERIFY(!shot.isNull());
    const QString folder = testkit::buildDir() + QStringLiteral("/artefacts");
    // mkpath() also succeeds when the folder is already there, so repeated runs pass.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/mainwindow.png")));
    // Menus, toolbar icons and dock titles give many colours; a blank grab gives one.
    QSet<QRgb> colours;
    // Looks at every third pixel in both directions, which is plenty to tell a drawn window from a
    // blank one. For a picture of 1200 by 760 pixels that makes 400 times 254, or 101600 samples.
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
}

// One row for each action: its text, its default shortcut, and whether it has an icon and a tool
// tip of its own. The table has 32 rows and the test expects 32 actions, so a new action needs a
// row here and a new count there.
void TestLumora::actionTable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<bool>("hasToolTip");
    // The object name becomes the tag of the row, and the test reads it back from there. The tool
    // tip defaults to true because the rows without one are the fewer; they pass false.
    const auto row = [](const char* name, const char* text, const QKeySequence& key, bool icon,
                        bool tip = true) {
        QTest::newRow(name) << QString(text) << key << icon << tip;
    };
    row("quit", "&Quit", QKeySequence("Ctrl+Q"), true);
    row("toggleFullscreen", "&Fullscreen mode", QKeySequence("F5"), true);
    row("showToolbar", "Show main", QKeySequence("F6"), false, false);
    row("searchOpenWorks", "Search in &open works...", QKeySequence("Ctrl+O"), true);
    row("searchStdBible", "Search in standard &Bible...", QKeySequence("Ctrl+Alt+F"), true);
    row("saveNewSession", "Save as &new session...", QKeySequence("Ctrl+Alt+S"), true);
    row("manualArrangement", "&Manual mode", QKeySequence("Ctrl+Alt+M"), true);
    row("autoVertical", "Auto-tile &vertically", QKeySequence("Ctrl+Alt+G"), true);
    row("autoHorizontal", "Auto-tile &horizontally", QKeySequence("Ctrl+Alt+H"), true);
    row("autoTile", "Auto-&tile", QKeySequence("Ctrl+Alt+I"), true);
    row("autoTabbed", "Ta&bbed", QKeySequence("Ctrl+Alt+T"), true);
    row("autoCascade", "Auto-&cascade", QKeySequence("Ctrl+Alt+J"), true);
    row("cascade", "&Cascade", QKeySequence("Ctrl+J"), true);
    row("tile", "&Tile", QKeySequence("Ctrl+I"), true);
    row("tileVertically", "Tile &vertically", QKeySequence("Ctrl+G"), true);
    row("tileHorizontally", "Tile &horizontally", QKeySequence("Ctrl+H"), true);
    row("closeWindow", "Close &window", QKeySequence("Ctrl+W"), true);
    row("closeAllWindows", "Cl&ose all windows", QKeySequence("Ctrl+Alt+W"), true);
    // An empty key sequence stands for an action without a default shortcut.
    row("setPreferences", "&Configure Lumora...", QKeySequence(), true);
    row("bookshelfManager", "Bookshelf &Manager...", QKeySequence("F4"), true);
    row("openHandbook", "&Handbook", QKeySequence("F1"), true);
    row("bibleStudyHowto", "&Bible Study Howto", QKeySequence("F2"), true);
    row("aboutLumora", "&About Lumora", QKeySequence(), false);
    row("showToolbarsInTextWindows", "Show toolbars in text windows", QKeySequence(), false, false);
    row("showNavigation", "Show navigation", QKeySequence(), false, false);
    row("showWorks", "Show works", QKeySequence(), false, false);
    row("showTools", "Show tools", QKeySequence(), false, false);
    row("showFormat", "Show format", QKeySequence(), false, false);
    row("showParallelTextHeaders", "Show parallel text headers", QKeySequence(), false, false);
    row("showBookshelf", "Show bookshelf", QKeySequence(), false, false);
    row("showBookmarks", "Show bookmarks", QKeySequence(), false, false);
    row("showMag", "Show mag", QKeySequence(), false, false);
}

// Checks each row twice: in a collection filled without a main window, and in the one the main
// window uses. The first also gives the default shortcut, which has to match the one in force.
void TestLumora::actionTable() {
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, hasIcon);
    // For "Show main" Qt gives the same words as tool tip, so the comparison below finds no
    // difference and the row says false. For "&Quit" the tool tip has to differ from "Quit", and
    // the row says true.
    QFETCH(bool, hasToolTip);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    // What the shortcut page of the settings dialog sees, without a main window.
    LmActionCollection fresh;
    Lumora::insertKeyboardActions(&fresh);
    QCOMPARE(fresh.actions().size(), 32);
    QAction* const a = fresh.action(name);
    QCOMPARE(a->text(), text);
    QCOMPARE(a->shortcut(), shortcut);
    QCOMPARE(fresh.getDefaultShortcut(a), shortcut);
    QCOMPARE(!a->icon().isNull(), hasIcon);
    // Without a tool tip of its own an action shows its text.
    QCOMPARE(a->toolTip() != QString(text).remove('&'), hasToolTip);

    // The main window's own collection holds the same names and texts.
    QCOMPARE(m_actions->actions().size(), 32);
    QAction* const own = m_actions->action(name);
    QCOMPARE(own->text(), text);
    // value(0) gives an empty key sequence when the action has no shortcuts, which matches the
    // rows with QKeySequence().
    QCOMPARE(own->shortcuts().value(0), shortcut);
}

// Compares pointers: the collection has to hold the docks' own toggle actions. A separate action
// with the same text could get out of step when a dock is closed by its title bar.
void TestLumora::dockTogglesAreTheDocks() {
    QDockWidget* const bookshelf = m_main->findChild<QDockWidget*>("BookshelfDock");
    QAction* const toggle = m_actions->action("showBookshelf");
    QCOMPARE(toggle, bookshelf->toggleViewAction());
    QCOMPARE(toggle->text(), QStringLiteral("Show bookshelf"));
    QDockWidget* const mag = m_main->findChild<QDockWidget*>("MagDock");
    QCOMPARE(m_actions->action("showMag"), mag->toggleViewAction());
    QVERIFY(mag->isVisible());
    m_actions->action("showMag")->trigger();
    QVERIFY(!mag->isVisible());
    // The second trigger shows the dock again and leaves the window as it was for the later tests.
    m_actions->action("showMag")->trigger();
    QVERIFY(mag->isVisible());
}

// Each row gives the commands to run from manual mode, the mode that must then be checked, the
// actions that must be disabled, and the mode of the area. An automatic mode disables its own
// action and the four commands that arrange once; manual mode disables just its own.
void TestLumora::arrangementModes_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("checkedMode");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<int>("areaMode");
    const QStringList explicitCommands{"cascade", "tile", "tileVertically", "tileHorizontally"};
    QTest::newRow("tabbed") << QStringList{"autoTabbed"} << "autoTabbed"
                            << QStringList{"autoTabbed"} + explicitCommands
                            << int(CMDIArea::ArrangementModeTabbed);
    QTest::newRow("vertical") << QStringList{"autoTabbed", "autoVertical"} << "autoVertical"
                              << QStringList{"autoVertical"} + explicitCommands
                              << int(CMDIArea::ArrangementModeTileVertical);
    QTest::newRow("horizontal") << QStringList{"autoHorizontal"} << "autoHorizontal"
                                << QStringList{"autoHorizontal"} + explicitCommands
                                << int(CMDIArea::ArrangementModeTileHorizontal);
    QTest::newRow("grid") << QStringList{"autoTile"} << "autoTile"
                          << QStringList{"autoTile"} + explicitCommands
                          << int(CMDIArea::ArrangementModeTile);
    QTest::newRow("cascade") << QStringList{"autoCascade"} << "autoCascade"
                             << QStringList{"autoCascade"} + explicitCommands
                             << int(CMDIArea::ArrangementModeCascade);
    // Goes through the tabbed mode first, because the test starts in manual mode, where the manual
    // action is disabled and could not be triggered.
    QTest::newRow("manual") << QStringList{"autoTabbed", "manualArrangement"} << "manualArrangement"
                            << QStringList{"manualArrangement"}
                            << int(CMDIArea::ArrangementModeManual);
    // Manual mode stays in force but cannot be chosen again right after a command.
    for (const QString& command : explicitCommands)
        QTest::newRow(qPrintable("manual, then " + command))
            << QStringList{"autoTabbed", "manualArrangement", command} << "manualArrangement"
            << QStringList{"manualArrangement"} << int(CMDIArea::ArrangementModeManual);
}

void TestLumora::arrangementModes() {
    QFETCH(QStringList, steps);
    QFETCH(QString, checkedMode);
    QFETCH(QStringList, disabled);
    QFETCH(int, areaMode);
    // A common start for the rows, whatever mode the row before ended in.
    setMode("manualArrangement");
    // trigger() demands an enabled action, so each step also shows that the mode before it left
    // this command available.
    for (const QString& step : steps)
        trigger(qPrintable(step));
    const QStringList all{"manualArrangement", "autoTabbed", "autoVertical", "autoHorizontal",
                          "autoTile", "autoCascade", "cascade", "tile", "tileVertically",
                          "tileHorizontally"};
    for (const QString& name : all) {
        QAction* const a = action(qPrintable(name));
        // Compared for all ten names, so exactly the expected mode is checked and the four
        // one-time commands stay unchecked.
        QCOMPARE(a->isChecked(), name == checkedMode);
        // The two sides have to be opposites. In the tabbed row "cascade" is in the list, so it
        // must not be enabled; "autoTile" is not, so it must be.
        QVERIFY2(a->isEnabled() != disabled.contains(name), qPrintable(name));
    }
    QCOMPARE(int(m_mdi->getMDIArrangementMode()), areaMode);
}

// Uses manual mode because an automatic mode disables the arranging commands by itself; here the
// lack of windows has to be the reason.
void TestLumora::windowMenuWithoutWindows() {
    setMode("manualArrangement");
    QMenu* const window = menuTitled(nullptr, "&Window");
    // Emits the signal by name, which runs the menu's update without opening a popup that would
    // wait for the user.
    QMetaObject::invokeMethod(window, "aboutToShow");
    for (const char* name : {"closeWindow", "closeAllWindows", "cascade", "tile", "tileVertically",
                             "tileHorizontally"})
        QVERIFY2(!action(name)->isEnabled(), name);
    QVERIFY(!menuTitled(window, "O&pen windows")->isEnabled());
}

// Follows two settings that work together: whether text windows show their own toolbars, and
// whether a given bar is wanted at all. The steps build on each other, and the last ones bring
// both settings and the toolbars back to where they started.
void TestLumora::toolbarsInTextWindows() {
    QToolBar* const nav = m_main->navToolBar();
    QToolBar* const works = m_main->worksToolBar();
    // The spies have to exist before the first trigger, since they record just what is emitted
    // after their construction.
    QSignalSpy navSignal(m_main, &Lumora::toggledTextWindowNavigator);
    QSignalSpy worksSignal(m_main, &Lumora::toggledTextWindowModuleChooser);
    QVERIFY(CLMConfig::get(CLMConfig::showToolbarsInEachWindow));
    QVERIFY(action("showToolbarsInTextWindows")->isChecked());

    // Works hidden while the windows show their own bars: nothing changes in the main window.
    trigger("showWorks");
    QVERIFY(!CLMConfig::get(CLMConfig::showTextWindowModuleSelectorButtons));
    // takeFirst() removes the record, so each later call reads the signal of its own step. It also
    // needs one to be there, so a step that emits nothing does not pass unnoticed.
    QCOMPARE(worksSignal.takeFirst().at(0).toBool(), false);
    QVERIFY(!works->isVisible() && !nav->isVisible());

    // Off: the main window shows its bars by the settings, the windows hide theirs.
    trigger("showToolbarsInTextWindows");
    QVERIFY(!CLMConfig::get(CLMConfig::showToolbarsInEachWindow));
    QVERIFY(nav->isVisible());
    // Stays hidden because the works bar was switched off in the step before; the navigation bar
    // was not and appears.
    QVERIFY(!works->isVisible());
    QVERIFY(m_main->toolsToolBar()->isVisible() && m_main->formatToolBar()->isVisible());
    QCOMPARE(navSignal.takeFirst().at(0).toBool(), false);
    // False for both signals, since the windows have to hide their bars now that the main window
    // shows them.
    QCOMPARE(worksSignal.takeFirst().at(0).toBool(), false);

    // On again: the main window hides all four, the windows follow the settings.
    trigger("showToolbarsInTextWindows");
    QVERIFY(!nav->isVisible() && !works->isVisible() && !m_main->toolsToolBar()->isVisible());
    QCOMPARE(navSignal.takeFirst().at(0).toBool(), true);
    // Still false while navigation is true: the windows show their own bars again, but the works
    // bar is still switched off.
    QCOMPARE(worksSignal.takeFirst().at(0).toBool(), false);

    // Switches the works bar on again, which restores the setting changed at the start of the
    // test.
    trigger("showWorks");
    QVERIFY(CLMConfig::get(CLMConfig::showTextWindowModuleSelectorButtons));
    QCOMPARE(worksSignal.takeFirst().at(0).toBool(), true);

    QSignalSpy header(m_main, &Lumora::toggledTextWindowHeader);
    trigger("showParallelTextHeaders");
    // The second trigger undoes the first, so the signals carry false and then true and the
    // headers end up shown.
    trigger("showParallelTextHeaders");
    QCOMPARE(header.count(), 2);
    QCOMPARE(header.at(0).at(0).toBool(), false);
    QCOMPARE(header.at(1).at(0).toBool(), true);

    trigger("showToolbar");
    QVERIFY(!m_main->findChild<QToolBar*>("MainToolBar")->isVisible());
    trigger("showToolbar");
    QVERIFY(m_main->findChild<QToolBar*>("MainToolBar")->isVisible());
}

void TestLumora::fullscreenReturnsToMaximized() {
    // Maximized first, so that leaving fullscreen has a state to return to that differs from the
    // normal size.
    m_main->showMaximized();
    QTRY_VERIFY(m_main->isMaximized());
    trigger("toggleFullscreen");
    QTRY_VERIFY(m_main->isFullScreen());
    trigger("toggleFullscreen");
    // The window system reports changes of state later, so each one is waited for before the next
    // command is given.
    QTRY_VERIFY(!m_main->isFullScreen());
    QTRY_VERIFY(m_main->isMaximized());
    m_main->showNormal();
    QTRY_VERIFY(!m_main->isMaximized());
}

// Takes one session through save, save again, load and delete by way of the menus. The name has a
// "&" in it, which Qt would otherwise read as an accelerator mark in a menu text.
void TestLumora::sessionsByNameWithAmpersand() {
    const QString name = QStringLiteral("Psalms & Proverbs");
    QMenu* const window = menuTitled(nullptr, "&Window");
    QMenu* const save = menuTitled(window, "&Save session");
    QMenu* const load = menuTitled(window, "&Load session");
    QMenu* const remove = menuTitled(window, "&Delete session");

    setMode("autoCascade");
    Answers answers;
    // Started before the trigger, because the name dialog is modal and the command does not return
    // until it has been answered.
    answers.input(name).start();
    trigger("saveNewSession");
    QCOMPARE(answers.seen(), QStringList{"New Session"});
    QVERIFY(QFile::exists(sessionFile(name)));
    QCOMPARE(save->actions().size(), 1);
    QVERIFY(save->isEnabled() && load->isEnabled() && remove->isEnabled());
    // Shown with its "&", not as an accelerator mark.
    QCOMPARE(save->actions().first()->iconText(), name);

    // Saved again through its entry, then loaded in another mode.
    trigger("autoTabbed");
    // With the file out of the way, its return shows that the menu entry really wrote it. The
    // session now holds the tabbed mode.
    QFile::remove(sessionFile(name));
    save->actions().first()->trigger();
    QVERIFY(QFile::exists(sessionFile(name)));
    // Moves away from the saved mode, so that the tabbed mode afterwards can come from nothing but
    // the loaded session.
    trigger("autoCascade");
    load->actions().first()->trigger();
    QVERIFY(action("autoTabbed")->isChecked());
    QCOMPARE(m_mdi->getMDIArrangementMode(), CMDIArea::ArrangementModeTabbed);

    // Deleting has to remove the file and also the entry from all three menus, which are disabled
    // once they are empty.
    remove->actions().first()->trigger();
    QVERIFY(!QFile::exists(sessionFile(name)));
    QVERIFY(save->actions().isEmpty());
    QVERIFY(!save->isEnabled() && !load->isEnabled() && !remove->isEnabled());
}

// The saved mode tells which version survived. The first save is made in cascade mode and the
// second in tile mode, so Yes has to leave tile and No has to leave cascade.
void TestLumora::newSessionUnderExistingName_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("savedMode");
    QTest::newRow("replace") << int(QMessageBox::Yes) << int(CMDIArea::ArrangementModeTile);
    QTest::newRow("keep") << int(QMessageBox::No) << int(CMDIArea::ArrangementModeCascade);
}

// Saves twice under one name and answers the question that follows. Loading the session afterwards
// shows which of the two saves is in the file.
void TestLumora::newSessionUnderExistingName() {
    QFETCH(int, answer);
    QFETCH(int, savedMode);
    const QString name = QStringLiteral("Study");
    setMode("autoCascade");
    Answers first;
    first.input(name).start();
    trigger("saveNewSession");
    QVERIFY(QFile::exists(sessionFile(name)));

    trigger("autoTile");
    Answers second;
    // Two steps for two dialogs: the name again, then the question whether to replace. seen()
    // therefore has two entries, with the question at index 1.
    second.input(name).button(QMessageBox::StandardButton(answer)).start();
    trigger("saveNewSession");
    QCOMPARE(second.seen().size(), 2);
    QVERIFY2(second.seen().at(1).contains("already exists"), qPrintable(second.seen().at(1)));

    QMenu* const load = menuTitled(menuTitled(nullptr, "&Window"), "&Load session");
    // One entry also after the second save: replacing must not list the name twice.
    QCOMPARE(load->actions().size(), 1);
    // Manual is neither of the two saved modes, so the mode found after loading comes from the
    // session.
    setMode("manualArrangement");
    load->actions().first()->trigger();
    QCOMPARE(int(m_mdi->getMDIArrangementMode()), savedMode);

    // Removes the session again, because the next data row and the later tests count the entries.
    menuTitled(menuTitled(nullptr, "&Window"), "&Delete session")->actions().first()->trigger();
    QVERIFY(!QFile::exists(sessionFile(name)));
}

// The number is how many dialogs have to appear. The reserved name brings the input dialog and
// then a message, while an empty name ends with the input dialog alone.
void TestLumora::newSessionRefusesReservedOrEmptyNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("start-up session") << "_startup_" << 2;
    QTest::newRow("empty") << "" << 1;
}

void TestLumora::newSessionRefusesReservedOrEmptyNames() {
    QFETCH(QString, name);
    QFETCH(int, dialogs);
    // Read before and after, so the test notices if the refused name had overwritten the start-up
    // session all the same.
    const QString startupBefore = testkit::readFile(sessionFile("_startup_"));
    Answers answers;
    // For the empty name no message box comes, and the second step is dropped together with the
    // Answers object.
    answers.input(name).button(QMessageBox::Ok).start();
    trigger("saveNewSession");
    QVERIFY2(answers.seen().size() == dialogs, qPrintable(answers.seen().join('|')));
    if (dialogs == 2)
        QVERIFY(answers.seen().at(1).contains("cannot be the name of a session"));
    QCOMPARE(testkit::readFile(sessionFile("_startup_")), startupBefore);
    // An empty menu means that nothing was saved under either name. This relies on the earlier
    // tests having deleted their sessions.
    QVERIFY(menuTitled(menuTitled(nullptr, "&Window"), "&Save session")->actions().isEmpty());
}

// Maps the number in a session file to the mode action that has to be checked after loading.
// Numbers outside the range of the other rows, such as 9 and -1, end up side by side like 0.
void TestLumora::sessionArrangementModes_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("checked");
    QTest::newRow("0 tiles side by side") << 0 << "autoVertical";
    QTest::newRow("2") << 2 << "autoHorizontal";
    QTest::newRow("3") << 3 << "autoCascade";
    QTest::newRow("4") << 4 << "manualArrangement";
    QTest::newRow("5") << 5 << "autoTile";
    QTest::newRow("6") << 6 << "autoTabbed";
    QTest::newRow("9 tiles side by side") << 9 << "autoVertical";
    QTest::newRow("-1 tiles side by side") << -1 << "autoVertical";
}

// Writes the session file by hand, so that numbers can be tried which do not belong to a mode.
void TestLumora::sessionArrangementModes() {
    QFETCH(int, stored);
    QFETCH(QString, checked);
    const QString name = QStringLiteral("Mode %1").arg(stored);
    QFile file(sessionFile(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<LumoraProfile name=\"%1\" version=\"2\">"
                              "<MAINWINDOW><MDI ArrangementMode=\"%2\"/></MAINWINDOW>"
                              "<WINDOWS/></LumoraProfile>\n")
                   .arg(name).arg(stored).toUtf8());
    // Closed before the program reads it, since the text may still be in the buffer of the QFile
    // until then.
    file.close();
    QMenu* const window = menuTitled(nullptr, "&Window");
    // The file was not made by the save command, so the menus have to be told to look for sessions
    // again.
    m_main->refreshProfileMenus();
    QMenu* const load = menuTitled(window, "&Load session");
    QCOMPARE(load->actions().size(), 1);
    // Starts from a mode other than the expected one, or the check would pass without the session
    // doing anything. With 3 stored, cascade is expected and the start is tabbed; with 6 stored,
    // tabbed is expected and the start is cascade.
    setMode(checked == "autoTabbed" ? "autoCascade" : "autoTabbed");
    load->actions().first()->trigger();
    QVERIFY(action(qPrintable(checked))->isChecked());
    QVERIFY(!action(qPrintable(checked))->isEnabled());
    menuTitled(window, "&Delete session")->actions().first()->trigger();
    QVERIFY(!file.exists());
}

// Three windows are open and the second refuses. The main window has to ask in opening order, stop
// at the refusal and stay open with its windows intact.
void TestLumora::closingAsksEveryWindow() {
    setMode("manualArrangement");
    addWindow("first", {"engKJV2006eb"});
    addWindow("second", {"engWEB2015eb"})->refuseClose = true;
    addWindow("third", {"MHCC"});
    Search::CSearchDialog::openDialog({CPointers::backend()->findModuleByName("MHCC")}, QString(), nullptr);
    QWidget* const search = searchDialog();
    QVERIFY(search && search->isVisible());
    // The dialog may be deleted or merely hidden on closing, and the check below accepts both; the
    // guard keeps it from using a deleted object.
    QPointer<QWidget> searchGuard(search);

    QVERIFY(!m_main->close());
    QVERIFY(m_main->isVisible());
    // "third" is missing from the log because the asking ends at the first refusal.
    QCOMPARE(m_log, (QStringList{"queryClose first", "queryClose second"}));
    QCOMPARE(m_mdi->subWindowList().size(), 3);
    // The search dialog goes even though a window kept the program open.
    QTRY_VERIFY(searchGuard.isNull() || !searchGuard->isVisible());
    // Deletes the windows without asking them, which is the way to get rid of the one that
    // refuses.
    closeWindows();
}

// Shows the limits of the commands: one window is enough for closing, two are needed for
// arranging. Manual mode rules out the arrangement mode as a reason for a disabled command.
void TestLumora::windowMenuWithWindows() {
    setMode("manualArrangement");
    QMenu* const window = menuTitled(nullptr, "&Window");
    QMenu* const open = menuTitled(window, "O&pen windows");
    addWindow("Genesis 1:1", {"engKJV2006eb"});
    QMetaObject::invokeMethod(window, "aboutToShow");
    for (const char* name : {"closeWindow", "closeAllWindows"})
        QVERIFY2(action(name)->isEnabled(), name);
    for (const char* name : {"cascade", "tile", "tileVertically", "tileHorizontally"})
        QVERIFY2(!action(name)->isEnabled(), name);
    QVERIFY(open->isEnabled());

    addWindow("Exodus 2:2", {"engWEB2015eb"});
    QMetaObject::invokeMethod(window, "aboutToShow");
    for (const char* name : {"cascade", "tile", "tileVertically", "tileHorizontally"})
        QVERIFY2(action(name)->isEnabled(), name);
    // The submenu is filled by its own signal, separate from that of the Window menu above.
    QMetaObject::invokeMethod(open, "aboutToShow");
    QCOMPARE(entryTexts(open), (QStringList{"Genesis 1:1", "Exodus 2:2"}));
    QVERIFY(!open->actions().at(0)->isChecked());
    // The window added last is the active one, so the second entry carries the mark until the
    // first is triggered.
    QVERIFY(open->actions().at(1)->isChecked());
    open->actions().at(0)->trigger();
    QCOMPARE(m_mdi->activeSubWindow()->windowTitle(), QStringLiteral("Genesis 1:1"));

    trigger("closeAllWindows");
    // Waits, because closed sub-windows may be deleted later from the event loop.
    QTRY_VERIFY(m_mdi->subWindowList().isEmpty());
    m_log.clear();
}

// In manual mode the order of the records is the stacking order, the lowest window first, so that
// reopening them in turn can rebuild the stack.
void TestLumora::sessionStoresWindowsBottomFirst() {
    setMode("manualArrangement");
    addWindow("John 3:16", {"engKJV2006eb", "engWEB2015eb"});
    addWindow("Romans 8:28", {"MHCC"});
    // The first window raised above the second: stacking order differs from creation order.
    m_mdi->setActiveSubWindow(m_mdi->subWindowList().first());
    Answers answers;
    answers.input("Windows").start();
    trigger("saveNewSession");

    // Reads the file through a new CProfile, so the checks see what was written and not what the
    // main window still holds in memory.
    Profile::CProfile session(sessionFile("Windows"));
    const QList<Profile::CProfileWindow*> records = session.load();
    QCOMPARE(records.size(), 2);
    // Romans was opened second but lies below John, which was raised afterwards, so it comes first
    // in the file.
    QCOMPARE(records.at(0)->key(), QStringLiteral("Romans 8:28"));
    QCOMPARE(records.at(0)->modules(), QStringList{"MHCC"});
    QCOMPARE(records.at(1)->key(), QStringLiteral("John 3:16"));
    QCOMPARE(records.at(1)->modules(), (QStringList{"engKJV2006eb", "engWEB2015eb"}));
    QCOMPARE(session.getMDIArrangementMode(), CMDIArea::ArrangementModeManual);
    QVERIFY(!session.getMainwindowState().isEmpty());

    menuTitled(menuTitled(nullptr, "&Window"), "&Delete session")->actions().first()->trigger();
    closeWindows();
}

// The five automatic modes; manual mode, which stores by stacking order, is covered by the test
// before.
void TestLumora::sessionStoresArrangedWindowsInOpeningOrder_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("side by side") << "autoVertical";
    QTest::newRow("one above the other") << "autoHorizontal";
    QTest::newRow("tiled") << "autoTile";
    QTest::newRow("cascade") << "autoCascade";
    QTest::newRow("tabs") << "autoTabbed";
}

// In an automatic mode the position of a window follows from the order, so the session keeps the
// order of opening whichever window is on top.
void TestLumora::sessionStoresArrangedWindowsInOpeningOrder() {
    QFETCH(QString, mode);
    setMode(qPrintable(mode));
    addWindow("John 3:16", {"engKJV2006eb"});
    addWindow("Romans 8:28", {"MHCC"});
    addWindow("Acts 2:1", {"engWEB2015eb"});
    // The middle one active, and so on top.
    m_mdi->setActiveSubWindow(m_mdi->subWindowList().at(1));
    Answers answers;
    answers.input("Arranged").start();
    trigger("saveNewSession");

    Profile::CProfile session(sessionFile("Arranged"));
    QStringList keys;
    for (const Profile::CProfileWindow* record : session.load())
        keys << record->key();
    // Romans is active here. Stored from the bottom up, as in manual mode, the list would be John,
    // Acts, Romans; the order of opening puts Romans in the middle.
    QCOMPARE(keys, (QStringList{"John 3:16", "Romans 8:28", "Acts 2:1"}));
    menuTitled(menuTitled(nullptr, "&Window"), "&Delete session")->actions().first()->trigger();
    closeWindows();
}

void TestLumora::searchCollectsTheWorksOfEveryWindow() {
    // The marker text keeps a missing dialog apart from an open one that has no works chosen,
    // which gives an empty text.
    const auto shownWorks = [] {
        QWidget* const dialog = searchDialog();
        return dialog ? dialog->findChild<QComboBox*>("worksHistory")->currentText()
                      : QStringLiteral("<no search dialog>");
    };
    {
        // No window: the user is asked for the works first.
        testkit::ModalAnswer chooser([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        // The chooser is modal and gets rejected inside this call. The block around it ends the
        // ModalAnswer before the next searches, which must not ask.
        trigger("searchOpenWorks");
        QVERIFY(chooser.answered());
        QCOMPARE(chooser.seenText(), QStringLiteral("Works to Search in"));
    }
    // The search dialog is open all the same, with no works in it.
    QCOMPARE(shownWorks(), QString());

    addWindow("a", {"engKJV2006eb"});
    addWindow("b", {"engWEB2015eb", "engKJV2006eb"});
    trigger("searchOpenWorks");
    // Window b also has engKJV2006eb, yet it is listed once: the works of all windows are gathered
    // without repeats.
    QCOMPARE(shownWorks(), QStringLiteral("engKJV2006eb, engWEB2015eb"));

    // A Bible different from the first open one, so the result shows that the setting was used and
    // not the open windows. The dialog, still open from before, has to change its works.
    CLMConfig::set(CLMConfig::standardBible, QStringLiteral("engWEB2015eb"));
    trigger("searchStdBible");
    QCOMPARE(shownWorks(), QStringLiteral("engWEB2015eb"));
    Search::CSearchDialog::closeDialog();
    closeWindows();
}

// Runs a search from within an index build and again after it. The first has to come back empty
// and the second has to find the verse, so the empty answer cannot be blamed on a missing index.
void TestLumora::busSearchesWaitForAnIndexBuild() {
    CSwordModuleInfo* const bible = CPointers::backend()->findModuleByName("LmTestBible");
    CSwordModuleInfo* const greek = CPointers::backend()->findModuleByName("StrongsGreek");
    CModuleIndexDialog::getInstance()->indexAllModules({bible});
    // Without its index the work has to be built again, which makes it send the progress signal
    // this test hooks into.
    greek->deleteIndex();
    // A start value that no search returns, so a progress signal that never came is told apart
    // from a search that found nothing. It also limits the search to the first signal.
    QStringList during{"<not called>"};
    // The queued connection runs the search from the event loop while the build is going on,
    // instead of inside the call that emits the signal.
    connect(greek, &CSwordModuleInfo::indexingProgress, this, [&] {
        if (during == QStringList{"<not called>"})
            during = m_main->searchInModule("LmTestBible", "light");
    }, Qt::QueuedConnection);
    CModuleIndexDialog::getInstance()->indexAllModules({greek});
    // The function refers to local variables, so it must not stay connected to the work after this
    // test returns.
    disconnect(greek, nullptr, this, nullptr);
    QCOMPARE(during, QStringList());
    QCOMPARE(m_main->searchInModule("LmTestBible", "light"), QStringList{"[LmTestBible] Gen.1.3"});
}

// Applies the settings dialog and checks what follows from it: text windows reload, changed
// shortcuts take effect and the book names change language. The language and the shortcut are put
// back at the end.
void TestLumora::settingsChangeReloadsWindowsAndShortcuts() {
    addWindow("a", {"engKJV2006eb"});
    addWindow("b", {"MHCC"});
    QSettings* const settings = CLMConfig::getConfig();
    // Written straight to the settings before the dialog opens, so the new shortcut comes into
    // force by way of Apply.
    settings->setValue("Application shortcuts/quit", QStringList{"Ctrl+Shift+Q"});
    trigger("setPreferences");
    QDialog* dialog = nullptr;
    // The dialog is looked up again on each try until it exists and is visible, and the assignment
    // keeps the pointer for the lines below.
    QTRY_VERIFY((dialog = m_main->findChild<QDialog*>()) && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Configure Lumora"));
    QDialogButtonBox* const buttons = dialog->findChild<QDialogButtonBox*>();
    // The book names follow the language chosen on the Languages page.
    QComboBox* const language = dialog->findChild<QComboBox*>("bookNameLanguage");
    QVERIFY(language);
    // The list shows translated names, so the entry is looked up by the name the language manager
    // gives and not by a fixed word.
    const QString german = CPointers::languageMgr()->languageForAbbrev("de")->translatedName();
    language->setCurrentIndex(language->findText(german));
    QCOMPARE(language->currentText(), german);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Apply), Qt::LeftButton);
    // Each window is reloaded once, in the order of opening.
    QCOMPARE(m_log, (QStringList{"reload a", "reload b"}));
    QCOMPARE(action("quit")->shortcut(), QKeySequence("Ctrl+Shift+Q"));
    QCOMPARE(CPointers::backend()->booknameLanguage(), QStringLiteral("de"));
    language->setCurrentIndex(language->findText(
        CPointers::languageMgr()->languageForAbbrev("en_US")->translatedName()));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Apply), Qt::LeftButton);
    QCOMPARE(CLMConfig::get(CLMConfig::language), QStringLiteral("en_US"));
    // The library knows American English as its English locale.
    QCOMPARE(CPointers::backend()->booknameLanguage(), QStringLiteral("en"));
    QPointer<QDialog> guard(dialog);
    // Cancel comes after Apply, so nothing is undone; it closes the dialog, which has to delete
    // itself.
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY(guard.isNull());

    // The stored value goes first, so that the refresh below does not find Ctrl+Shift+Q again.
    settings->remove("Application shortcuts/quit");
    m_main->refreshLumoraAccel();
    closeWindows();
}

// The tag of a row is the object name of the action, and the column is the title of the dialog it
// opens.
void TestLumora::commandsOpenTheirDialogs_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("bookshelfManager") << "Bookshelf Manager";
    QTest::newRow("aboutLumora") << "About Lumora";
}

void TestLumora::commandsOpenTheirDialogs() {
    QFETCH(QString, title);
    trigger(QTest::currentDataTag());
    QWidget* shown = nullptr;
    // The function is called anew on each try, so a dialog that appears late is still found. It
    // leaves the widget in "shown" for the lines below.
    QTRY_VERIFY([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == title)
                shown = w;
        return shown != nullptr;
    }());
    QPointer<QWidget> guard(shown);
    // The dialog has to be destroyed by closing, not just hidden; otherwise each use of the
    // command would leave one behind.
    shown->close();
    QTRY_VERIFY(guard.isNull());
}

// Uses real reading windows instead of TestWindow: opens one from the menu and one by a call,
// saves both, closes everything and compares what the session brings back.
void TestLumora::readWindowsThroughASession() {
    setMode("manualArrangement");
    // From the File menu's list of works, as a reader opens one.
    QMenu* const file = menuTitled(nullptr, "&File");
    QMenu* const works = file->actions().first()->menu();
    QVERIFY(works);
    // Emitted by hand because the menu may not be filled until it is about to be shown.
    QMetaObject::invokeMethod(works, "aboutToShow");
    QAction* kjv = nullptr;
    QList<QMenu*> menus{works};
    // Searches the menus level by level, from a queue that starts with the top one. Each menu gets
    // its signal before its entries are read, entries with a submenu are queued, and the search
    // ends once a menu has yielded the work.
    while (!menus.isEmpty() && kjv == nullptr) {
        QMenu* const menu = menus.takeFirst();
        QMetaObject::invokeMethod(menu, "aboutToShow");
        for (QAction* a : menu->actions()) {
            if (a->menu())
                menus << a->menu();
            else if (a->text().contains("engKJV2006eb"))
                kjv = a;
        }
    }
    QVERIFY(kjv);
    kjv->trigger();
    QCOMPARE(m_mdi->subWindowList().size(), 1);
    auto* const first = qobject_cast<CDisplayWindow*>(m_mdi->subWindowList().first()->widget());
    QVERIFY(first);
    QCOMPARE(first->getModuleList(), QStringList{"engKJV2006eb"});
    // No place was given, so the window opens at the beginning of the work.
    QCOMPARE(first->key()->key(), QStringLiteral("Genesis 1:1"));

    // Opened with a place and two works; their order counts, since the session has to return
    // engWEB2015eb first.
    CDisplayWindow* const second = m_main->createReadDisplayWindow(
        CPointers::backend()->getPointerList({"engWEB2015eb", "engKJV2006eb"}),
        QStringLiteral("John 3:16"));
    QVERIFY(second);
    QCOMPARE(second->key()->key(), QStringLiteral("John 3:16"));
    QVERIFY(second->windowTitle().contains("engWEB2015eb"));

    const QImage shot = m_main->grab().toImage();
    QVERIFY(shot.save(testkit::buildDir() + QStringLiteral("/artefacts/mainwindow-reading.png")));

    Answers answers;
    answers.input("Reading").start();
    trigger("saveNewSession");
    // A window whose works are no longer installed is left out on loading.
    QString xml = testkit::readFile(sessionFile("Reading"));
    // Makes sure that the file really holds the saved windows before it is edited.
    QVERIFY(xml.contains("engKJV2006eb"));
    xml.replace("</LumoraProfile>", "<BIBLE windowSettings=\"0\" writeWindowType=\"0\" hasFocus=\"0\">"
                "<MODULES separator=\"|\" list=\"NoSuchWork\"/><KEY name=\"Mark 1:1\"/>"
                "</BIBLE></LumoraProfile>");
    // Truncate replaces the old content, so the edited text is the whole file.
    QFile out(sessionFile("Reading"));
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(xml.toUtf8());
    out.close();

    // Closes the windows first, so those found after loading come from the session.
    trigger("closeAllWindows");
    QTRY_VERIFY(m_mdi->subWindowList().isEmpty());
    menuTitled(menuTitled(nullptr, "&Window"), "&Load session")->actions().first()->trigger();
    QStringList reopened;
    // Asks for the order of creation, since the active window would otherwise not matter to the
    // list but the choice of order would.
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        auto* const w = qobject_cast<CDisplayWindow*>(sub->widget());
        // Joins works and place into one string, such as "engWEB2015eb|engKJV2006eb John 3:16", so
        // a single comparison covers number, order, works and places.
        reopened << w->getModuleList().join('|') + ' ' + w->key()->key();
    }
    QCOMPARE(reopened, (QStringList{"engKJV2006eb Genesis 1:1", "engWEB2015eb|engKJV2006eb John 3:16"}));

    menuTitled(menuTitled(nullptr, "&Window"), "&Delete session")->actions().first()->trigger();
}

// canonicalPath() resolves links and is empty when the folder does not exist, which the test
// checks before anything else.
void TestLumora::helpPagesGoToTheDesktop_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("openHandbook") << util::directory::getHandbookDir().canonicalPath();
    QTest::newRow("bibleStudyHowto") << util::directory::getHowtoDir().canonicalPath();
}

void TestLumora::helpPagesGoToTheDesktop() {
    QFETCH(QString, folder);
    QVERIFY(!folder.isEmpty());
    UrlCatcher catcher;
    // Takes over "file" addresses, so no browser is started and the address can be compared.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    trigger(QTest::currentDataTag());
    // Removed straight after the command, so the address has to arrive while trigger() is running,
    // and the catcher is no longer registered when it goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/index.html"))});
}

// The moc file is included below because classes with Q_OBJECT are defined in this source file and
// not in a header.
QTEST_MAIN(TestLumora)
#include "tst_lumora.moc"
