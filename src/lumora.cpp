/*
 * Starts the program's main window: it sets up the SWORD backend, builds the docks and toolbars,
 * restores the window arrangement and later acts on the command line. The constructor runs these
 * steps in a fixed order, because each builds on objects made before it. The backend and the
 * information display are registered with CPointers, through which other classes reach them.
 * readSettings() and saveSettings() mirror each other around the checkable actions, which hold the
 * arrangement mode while the program runs. processCommandline() is a separate step that needs the
 * finished window, since it opens text windows in the central area.
 */
#include "lumora.h"

#include "backend/config/clmconfig.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "backend/managers/lmlocalemgr.h"
#include "backend/managers/lmstringmgr.h"
#include "frontend/cinfodisplay.h"
#include "frontend/cmdiarea.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/mainindex/bookmarks/cbookmarkindex.h"
#include "frontend/profile/cprofile.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDate>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QGuiApplication>
#include <QScreen>
#include <QSplashScreen>
#include <QStringList>
#include <QToolBar>

#include <swlog.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

QLabel* Lumora::m_debugWindow = nullptr;
QMutex Lumora::m_debugWindowLock;

namespace {

QToolBar* createToolBar(const QString& name, QWidget* parent, bool visible) {
    QToolBar* const bar = new QToolBar(parent);
    // QMainWindow identifies toolbars by object name when it saves and restores its state, so the
    // name must be unique and stay the same between releases.
    bar->setObjectName(name);
    bar->setFloatable(false);
    bar->setMovable(true);
    bar->setVisible(visible);
    return bar;
}

void showSplashMessage(QSplashScreen& splash, const QString& message) {
    // Qt detects the markup and draws it as rich text, so the style sets the white, bold look. The
    // message becomes part of the HTML, where a "<" or "&" would be read as markup.
    static const QString style =
        QStringLiteral("<div style='background:transparent;color:white;font-weight:bold'>%1</div>");
    splash.showMessage(style.arg(message), Qt::AlignCenter, Qt::black);
}

/// From 24 December to 5 January the start-up picture is the Christmas one.
QString splashFileName(const QDate& date) {
    // The period crosses the new year, so it is tested as two halves: 31 December and 5 January
    // match, 6 January does not.
    const bool christmas = (date.month() == 12 && date.day() >= 24)
                           || (date.month() == 1 && date.day() <= 5);
    return christmas ? QStringLiteral("startuplogo_christmas.png")
                     : QStringLiteral("startuplogo.png");
}

} // namespace

Lumora::Lumora(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      m_windowWasMaximizedBeforeFullScreen(false) {
    // A local object, so the splash screen disappears by itself when the constructor returns.
    QSplashScreen splash;
    const bool showSplash = CLMConfig::get(CLMConfig::logo);
    if (showSplash) {
        const QString path = util::directory::getPicsDir().canonicalPath() + QLatin1Char('/')
                             + splashFileName(QDate::currentDate());
        QPixmap pixmap;
        // A missing picture is only logged; start-up goes on with an empty pixmap.
        if (!pixmap.load(path))
            qWarning("Can't load startuplogo! Check your installation.");
        splash.setPixmap(pixmap);
        splash.show();
        showSplashMessage(splash, tr("Initializing the SWORD engine..."));
    }
    initBackends();

    if (showSplash)
        showSplashMessage(splash, tr("Creating Lumora's user interface..."));
    initView();

    if (showSplash)
        showSplashMessage(splash, tr("Initializing menu- and toolbars..."));
    initActions();
    initMenubar();
    initToolbars();
    initConnections();
    // Ticks actions and calls the slots behind them, so the actions and the central area must
    // exist by now.
    readSettings();

    setWindowTitle(QStringLiteral("Lumora " LUMORA_VERSION));
    setWindowIcon(util::directory::getIcon(CResMgr::mainWindow::icon));
    retranslateUi();
    fitToScreen();
}

void Lumora::fitToScreen() {
    const QScreen* const screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // Most of the screen, centred; the docks take a fifth of the width, the
    // Mag nearly half of their column, so that an entry reads in it.
    const QRect available = screen->availableGeometry();
    // Multiplying before dividing matters in integer arithmetic, where 9 / 10 alone would be 0. An
    // available area of 1920 x 1040 gives a window of 1728 x 936.
    const QSize size(available.width() * 9 / 10, available.height() * 9 / 10);
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    // For a width of 1728 the column gets 345 pixels; below a width of 1000 the minimum of 200
    // applies.
    resizeDocks({m_bookshelfDock}, {qMax(200, size.width() / 5)}, Qt::Horizontal);
    // The bookmarks dock shares a tabbed area with the bookshelf, so sizing the bookshelf covers
    // both. A height of 936 is split into 514 and 421.
    resizeDocks({m_bookshelfDock, m_magDock}, {size.height() * 55 / 100, size.height() * 45 / 100},
                Qt::Vertical);
}

Lumora::~Lumora() {
    deleteDebugWindow();
    // Must stay in the destructor body: the actions and m_profileMgr it reads are destroyed after
    // the body ends.
    saveSettings();
}

void Lumora::initBackends() {
    qDebug("Lumora::initBackends");
    initSwordConfigFile();

    // Locales are read when first asked for, with this string manager.
    LmLocaleMgr::install(new LMStringMgr());
    sword::SWLog::getSystemLog()->setLogLevel(1);

    CSwordBackend* const backend = new CSwordBackend();
    backend->booknameLanguage(CLMConfig::get(CLMConfig::language));
    // Registered before the works are loaded, so code that asks CPointers for the backend during
    // loading already gets this one.
    CPointers::setBackend(backend);

    // A bookshelf without works is a valid start.
    backend->initModules(CSwordBackend::OtherChange);
    backend->deleteOrphanedIndices();
}

void Lumora::initSwordConfigFile() {}

void Lumora::initView() {
    createMenuAndToolBar();

    m_mdi = new CMDIArea(this);
    setCentralWidget(m_mdi);

    m_bookshelfDock = new LmBookshelfDockWidget(this);
    addDockWidget(Qt::LeftDockWidgetArea, m_bookshelfDock);

    m_bookmarksDock = new QDockWidget(this);
    m_bookmarksDock->setObjectName(QStringLiteral("BookmarksDock"));
    m_bookmarksPage = new CBookmarkIndex(nullptr);
    // The page is created without a parent because setWidget() makes the dock its parent and
    // owner.
    m_bookmarksDock->setWidget(m_bookmarksPage);
    addDockWidget(Qt::LeftDockWidgetArea, m_bookmarksDock);
    // Puts both docks in one tabbed area; the Mag dock, added later to the same side, gets a place
    // of its own.
    tabifyDockWidget(m_bookmarksDock, m_bookshelfDock);

    m_magDock = new QDockWidget(this);
    m_magDock->setObjectName(QStringLiteral("MagDock"));
    m_infoDisplay = new InfoDisplay::CInfoDisplay(this);
    m_infoDisplay->resize(150, 150);
    m_magDock->setWidget(m_infoDisplay);
    addDockWidget(Qt::LeftDockWidgetArea, m_magDock);

    CPointers::setInfoDisplay(m_infoDisplay);

    m_mdi->setMinimumSize(100, 100);
    m_mdi->setFocusPolicy(Qt::ClickFocus);
}

void Lumora::createMenuAndToolBar() {
    setMenuBar(new QMenuBar(this));

    m_mainToolBar = createToolBar(QStringLiteral("MainToolBar"), this, true);
    addToolBar(m_mainToolBar);

    // The setting chooses between toolbars in each text window and one shared set here, so the
    // shared set is hidden when it is on. The main toolbar does not depend on it.
    const bool visible = !CLMConfig::get(CLMConfig::showToolbarsInEachWindow);

    m_navToolBar = createToolBar(QStringLiteral("NavToolBar"), this, visible);
    addToolBar(m_navToolBar);

    m_worksToolBar = new LmModuleChooserBar(this);
    m_worksToolBar->setObjectName(QStringLiteral("WorksToolBar"));
    m_worksToolBar->setVisible(visible);
    addToolBar(m_worksToolBar);

    m_toolsToolBar = createToolBar(QStringLiteral("ToolsToolBar"), this, visible);
    addToolBar(m_toolsToolBar);

    m_formatToolBar = createToolBar(QStringLiteral("FormatToolBar"), this, visible);
    addToolBar(m_formatToolBar);
}

void Lumora::readSettings() {
    qDebug("******************Lumora::readSettings******************************");
    CLMConfig::setupAccelSettings(CLMConfig::application, m_actionCollection);

    // setChecked() does not emit triggered(), so the slot is called directly to apply the state.
    m_showMainToolbarAction->setChecked(CLMConfig::get(CLMConfig::toolbar));
    slotToggleMainToolbar();

    struct Mode {
        CLMConfig::bools setting;
        QAction* action;
        void (Lumora::*slot)();
    };
    const Mode modes[] = {
        {CLMConfig::autoTileVertical, m_windowAutoTileVerticalAction, &Lumora::slotAutoTileVertical},
        {CLMConfig::autoTileHorizontal, m_windowAutoTileHorizontalAction,
         &Lumora::slotAutoTileHorizontal},
        {CLMConfig::autoTile, m_windowAutoTileAction, &Lumora::slotAutoTile},
        {CLMConfig::autoTabbed, m_windowAutoTabbedViewAction, &Lumora::slotAutoTabbed},
        {CLMConfig::autoCascade, m_windowAutoCascadeAction, &Lumora::slotAutoCascade},
    };
    // The first stored mode in table order wins and ends the search. If autoTile and autoCascade
    // were both stored, autoTile would apply. The slot is called through its member pointer after
    // the ticks are set.
    for (const Mode& mode : modes) {
        if (CLMConfig::get(mode.setting)) {
            mode.action->setChecked(true);
            m_windowManualModeAction->setChecked(false);
            (this->*mode.slot)();
            return;
        }
    }
    m_windowManualModeAction->setChecked(true);
    slotManualArrangementMode();
}

void Lumora::saveSettings() {
    CLMConfig::set(CLMConfig::toolbar, m_showMainToolbarAction->isChecked());
    // Manual mode has no setting of its own: when all five are stored as false, readSettings()
    // falls through to it.
    CLMConfig::set(CLMConfig::autoTileVertical, m_windowAutoTileVerticalAction->isChecked());
    CLMConfig::set(CLMConfig::autoTileHorizontal, m_windowAutoTileHorizontalAction->isChecked());
    CLMConfig::set(CLMConfig::autoTile, m_windowAutoTileAction->isChecked());
    CLMConfig::set(CLMConfig::autoTabbed, m_windowAutoTabbedViewAction->isChecked());
    CLMConfig::set(CLMConfig::autoCascade, m_windowAutoCascadeAction->isChecked());

    saveProfile(m_profileMgr.startupProfile());
}

void Lumora::clearMdiToolBars() {
    CDisplayWindow::clearToolBar(m_navToolBar);
    CDisplayWindow::clearToolBar(m_worksToolBar);
    CDisplayWindow::clearToolBar(m_toolsToolBar);
    CDisplayWindow::clearToolBar(m_formatToolBar);
}

QStringList Lumora::helpText() {
    return {QStringLiteral("Lumora"),
            QStringLiteral("--help (-h, /h, /?): Show this help message and exit"),
            QStringLiteral("--ignore-session: open a clean session"),
            QStringLiteral("--open-default-bible <ref>: ")
                + QStringLiteral("Open the default Bible with the reference <ref>"),
            QStringLiteral("Some Qt arguments:"),
            QStringLiteral("-reverse: reverse the UI layout direction")};
}

void Lumora::processCommandline() {
    const QStringList args = QCoreApplication::arguments();
    // Help is handled before a window is opened, because it ends the process. Arguments are
    // compared whole and with case, so "-H" does not match.
    for (const char* help : {"--help", "-h", "/h", "/?"}) {
        if (args.contains(QLatin1String(help))) {
            for (const QString& line : helpText())
                std::printf("%s\n", qPrintable(line));
            std::fflush(stdout);
            std::exit(0);
        }
    }

    // One crash still allows the session to be restored but suppresses the Bible option below; two
    // crashes suppress both.
    if (!CLMConfig::get(CLMConfig::crashedTwoTimes)
        && !args.contains(QStringLiteral("--ignore-session")))
        restoreWorkspace();

    const int open = args.indexOf(QStringLiteral("--open-default-bible"));
    if (open >= 0 && !CLMConfig::get(CLMConfig::crashedLastTime)
        && !CLMConfig::get(CLMConfig::crashedTwoTimes)) {
        // The option may be the last argument. With it at index 1 of 2 arguments, 2 < 2 fails and
        // the reference stays empty.
        QString reference = open + 1 < args.size() ? args.at(open + 1) : QString();
        if (reference == QLatin1String("random")) {
            CSwordVerseKey vk(nullptr);
            std::srand(static_cast<unsigned>(std::time(nullptr)));
            // The remainder lies between 0 and 31099 and is used as the verse index that vk turns
            // into a reference.
            const long n = std::rand() % 31100;
            vk.setPosition(sword::TOP);
            vk.setIndex(n);
            reference = vk.key();
        }
        // Without a standard Bible no window is opened, but the windows already there are still
        // tiled.
        if (CSwordModuleInfo* bible = CLMConfig::get(CLMConfig::standardBible))
            createReadDisplayWindow(bible, reference);
        m_mdi->myTileVertical();
    }
}
