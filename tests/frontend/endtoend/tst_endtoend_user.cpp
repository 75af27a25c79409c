/*
 * Starts the program's main window inside the test process, then acts on it with synthetic mouse
 * input and reads back what it displays. startLikeTheProgram has to come first, because the
 * lookups for text windows, rows and tabs search below the window it returns. Menus and drags run
 * event loops of their own, so clicks and moves that must happen inside them are queued on a timer
 * before the blocking call. What is displayed is read either as text from the web frames or as
 * pixels counted in a screenshot. Trouble is reported through null values, false or a reason in
 * words, which leaves the verdict to the calling test.
 */
#include "tst_endtoend_user.h"

#include "backend/bookshelfmodel/lmbookshelftreemodel.h"
#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cinfodisplay.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/display/creaddisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "lumora.h"
#include "lumoradbusadaptor.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"
#include "util/migration.h"
#include "util/translations.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QTreeView>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWindow>
#include <QtTest>

namespace user {

// The returned window deletes itself when it is closed, so a caller must not delete it after that
// or keep using the pointer. A null result means the directory cache could not be set up and no
// window was made.
Lumora* startLikeTheProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("lumora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMORA_VERSION));
    util::installMessageBoxHook();
    qRegisterMetaType<CSwordBackend::FilterOptions>("CSwordBackend::FilterOptions");
    qRegisterMetaType<CSwordBackend::DisplayOptions>("CSwordBackend::DisplayOptions");
    qRegisterMetaType<LmBookshelfTreeModel::Grouping>("LmBookshelfTreeModel::Grouping");
    // Stream operators let a Grouping inside a QVariant be written to and read from a QDataStream;
    // registering the type name alone does not give that.
    qRegisterMetaTypeStreamOperators<LmBookshelfTreeModel::Grouping>(
        "LmBookshelfTreeModel::Grouping");
    if (!util::directory::initDirectoryCache())
        return nullptr;
    // installTranslator does not take ownership, so qApp is the parent that keeps both translators
    // alive after this function returns. Qt asks the translator installed last first, so the
    // program's own texts win over the toolkit's.
    auto* const toolkit = new QTranslator(qApp);
    auto* const program = new QTranslator(qApp);
    util::translations::load(*toolkit, *program, QLocale::system().name());
    QCoreApplication::installTranslator(toolkit);
    QCoreApplication::installTranslator(program);
    util::migration::checkMigration();

    // Created after the translators are installed, so that texts translated during construction
    // already come out in the system's language.
    Lumora* const main = new Lumora();
    main->setAttribute(Qt::WA_DeleteOnClose);
    // Runs on the first start with a given version; a later start with the same configuration
    // finds the versions equal and saves nothing here.
    if (CLMConfig::get(CLMConfig::lumoraVersion) != QLatin1String(LUMORA_VERSION)) {
        CLMConfig::set(CLMConfig::lumoraVersion, QStringLiteral(LUMORA_VERSION));
        main->saveConfigSettings();
    }
    main->show();
    main->processCommandline();

    // The adaptor has to be attached to the window before registerObject, because ExportAdaptors
    // publishes the adaptors found on the object.
    new LumoraDBusAdaptor(main);
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.registerService(QLatin1String(LumoraDBusAdaptor::serviceName()));
    bus.registerObject(QStringLiteral("/Lumora"), main, QDBusConnection::ExportAdaptors);
    return main;
}

// Subwindows that hold something other than a CDisplayWindow are left out, and without an MDI area
// the list is empty.
QList<CDisplayWindow*> textWindows(Lumora* main) {
    QList<CDisplayWindow*> windows;
    if (CMDIArea* const mdi = main->findChild<CMDIArea*>())
        for (QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::CreationOrder))
            if (auto* const w = qobject_cast<CDisplayWindow*>(sub->widget()))
                windows << w;
    return windows;
}

CDisplayWindow* activeWindow(Lumora* main) {
    CMDIArea* const mdi = main->findChild<CMDIArea*>();
    QMdiSubWindow* const sub = mdi ? mdi->activeSubWindow() : nullptr;
    return sub ? qobject_cast<CDisplayWindow*>(sub->widget()) : nullptr;
}

// A null window and a display that is not a web page both give null, so pageText and pageHtml
// answer with an empty string instead of failing.
QWebPage* page(CDisplayWindow* window) {
    return window ? dynamic_cast<QWebPage*>(window->displayWidget()) : nullptr;
}

QString pageText(CDisplayWindow* window) {
    QWebPage* const p = page(window);
    return p ? p->mainFrame()->toPlainText() : QString();
}

QString pageHtml(CDisplayWindow* window) {
    QWebPage* const p = page(window);
    return p ? p->mainFrame()->toHtml() : QString();
}

QString infoText() {
    InfoDisplay::CInfoDisplay* const panel = CPointers::infoDisplay();
    auto* const p = panel ? dynamic_cast<QWebPage*>(panel->display()) : nullptr;
    return p ? p->mainFrame()->toPlainText() : QString();
}

// Element geometry counts from the top of the document, so the scroll position is taken off to get
// view coordinates. An element at y 1200, 20 high, in a page scrolled by 1000 lies at 200 to 219
// in the view, with its centre at 209. The centre alone decides: an element that is partly visible
// but has its centre outside gives a null point.
QPoint onScreen(CDisplayWindow* window, const QWebElement& element) {
    QWebPage* const p = page(window);
    if (!p || element.isNull())
        return QPoint();
    QWidget* const view = window->displayWidget()->view();
    const QRect box = element.geometry().translated(-p->mainFrame()->scrollPosition());
    const QPoint centre = box.center();
    if (!view->rect().contains(centre))
        return QPoint();
    return view->mapToGlobal(centre);
}

namespace {

// Strips the mnemonic marks from a menu text. The doubled ampersand is parked as \x01 first, or
// the removal would take it too: "Save && &Quit" becomes "Save & Quit".
QString plain(QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// An action that opens a submenu is compared by the submenu's title, any other by its own text. Of
// several equal entries the first one wins.
QAction* entry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && plain(a->menu() ? a->menu()->title() : a->text()) == text)
            return a;
    return nullptr;
}

/// Clicks the entries of the path, starting in the open menu.
QString clickThrough(QMenu* menu, const QStringList& path) {
    // Each level waits up to five seconds for its menu, since a submenu opens some time after the
    // click on its parent entry. An empty path returns success without a click.
    for (int i = 0; i < path.size(); ++i) {
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
            return QStringLiteral("the menu for \"%1\" did not open").arg(path.at(i));
        QAction* const a = entry(menu, path.at(i));
        if (!a)
            return QStringLiteral("no entry \"%1\"").arg(path.at(i));
        if (!a->isEnabled())
            return QStringLiteral("the entry \"%1\" is disabled").arg(path.at(i));
        const QPoint where = menu->actionGeometry(a).center();
        QTest::mouseMove(menu, where);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, where);
        // A path may end on a submenu, which is then left open. If the path goes on after an entry
        // without a submenu, that entry has already been clicked when the failure is returned.
        if (a->menu())
            menu = a->menu();
        else if (i + 1 < path.size())
            return QStringLiteral("\"%1\" has no menu").arg(path.at(i));
    }
    return QString();
}

} // namespace

// The path must not be empty. For {"File", "Quit"} the bar entry "File" is clicked here and
// {"Quit"} is left to clickThrough.
QString clickMenus(QMenuBar* bar, const QStringList& path) {
    for (QAction* top : bar->actions()) {
        if (!top->menu() || plain(top->menu()->title()) != path.first())
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
        return clickThrough(top->menu(), path.mid(1));
    }
    return QStringLiteral("no menu \"%1\"").arg(path.first());
}

// The path is copied, but the failure string is written later through the pointer, so it must
// outlive the popup. It starts out as a failure so that a menu that never opens is not taken for
// success.
void clickInNextPopup(const QStringList& path, QString* failure) {
    *failure = QStringLiteral("no menu opened");
    QTimer::singleShot(0, qApp, [path, failure] {
        QMenu* menu = nullptr;
        // The assignment inside the condition is intended: it stores the popup found and ends the
        // wait as soon as it is not null.
        if (QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                            5000))
            *failure = clickThrough(menu, path);
    });
}

// The index is not persistent, so use it before the model changes. It is invalid when there is no
// tree or no row with exactly this name.
QModelIndex bookshelfRow(QWidget* main, const QString& work) {
    auto* const tree = main->findChild<QTreeView*>(QStringLiteral("bookshelfTree"));
    if (!tree)
        return QModelIndex();
    const QModelIndexList rows = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, work, 1,
                                                      Qt::MatchExactly | Qt::MatchRecursive);
    if (rows.isEmpty())
        return QModelIndex();
    // A row below a collapsed parent has no place on the screen to click, so its ancestors are
    // opened before scrolling to it.
    for (QModelIndex up = rows.first().parent(); up.isValid(); up = up.parent())
        tree->expand(up);
    tree->scrollTo(rows.first());
    return rows.first();
}

// An action may sit in several toolbars, and the button in a hidden one cannot be clicked; null
// means no visible button was found.
QWidget* toolButtonOf(QWidget* window, QAction* action) {
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (QWidget* const button = bar->widgetForAction(action))
            if (button->isVisible())
                return button;
    return nullptr;
}

bool showDockTab(QWidget* main, const QString& title) {
    for (QTabBar* bar : main->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isVisible() && bar->tabText(i) == title) {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
                return true;
            }
    return false;
}

void dragAndDrop(QWidget* from, const QPoint& start, const QPoint& globalEnd) {
    QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, start);
    // A drag, once started, runs its own event loop: the rest of the way is
    // gone inside it, over the window under the pointer.
    bool dropped = false;
    // Lives as long as this call and cancels the timer when it goes, because the lambda writes to
    // a local variable.
    QObject context;
    QTimer::singleShot(100, &context, [globalEnd, &dropped] {
        QWidget* const target = QApplication::widgetAt(globalEnd);
        QWindow* const window = target ? target->window()->windowHandle() : nullptr;
        if (!window)
            return;
        // Approaches from 30 pixels off in steps of 6 and ends exactly on the target. The pauses
        // let the drop side handle each move.
        for (int i = 5; i >= 0; --i) {
            const QPoint at = globalEnd + QPoint(6 * i, 6 * i);
            QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(at), at, Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window, &move);
            QTest::qWait(40);
        }
        // Read by the loop below, which then sends no more moves and leaves out its own release.
        dropped = true;
        QMouseEvent release(QEvent::MouseButtonRelease, window->mapFromGlobal(globalEnd), globalEnd,
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &release);
    });
    // Moves 2 pixels right and down per step. With Qt's default drag distance of 10, the third
    // step at (6, 6) has a Manhattan length of 12 and is far enough. The move that starts a drag
    // does not return until the drag is over.
    for (int i = 1; i <= 10 && !dropped; ++i) {
        const QPoint at = start + QPoint(2 * i, 2 * i);
        QMouseEvent move(QEvent::MouseMove, at, from->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(from, &move);
        QTest::qWait(20);
    }
    // Reached without a drop when no window lay under the end point; the button must not stay
    // pressed for the next test.
    if (!dropped)
        QTest::mouseRelease(from, Qt::LeftButton, Qt::NoModifier, start + QPoint(20, 20));
}

QImage screenshot(QWidget* window, const QString& name) {
    QTest::qWait(300); // the last paint reaches the server
    const QImage picture = window->screen()->grabWindow(window->winId()).toImage();
    const QString folder = testkit::buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    picture.save(folder + QStringLiteral("/e2e-") + name + QStringLiteral(".png"));
    return picture;
}

namespace {

// The weights add up to 1000, so the result stays within 0 to 255; pure red gives 255 * 299 / 1000
// = 76.
int luminance(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

} // namespace

QString showsText(const QImage& picture, const QRect& area) {
    // Clipping keeps the pixel reads inside the picture, and the minimum size rules out a division
    // by zero further down.
    const QRect box = area.intersected(picture.rect());
    if (box.width() < 20 || box.height() < 20)
        return QStringLiteral("the area is not in the picture");
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[picture.pixel(x, y) & 0xffffff];
    // The most frequent colour is taken as the background.
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const int ground = luminance(background);
    long contrast = 0;
    // On a white background of 255, colours with a luminance of 158 or less count as contrast. In
    // a box of 100 by 100 pixels the limits below ask for 40 to 4500 such pixels.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (qAbs(luminance(it.key()) - ground) > 96)
            contrast += it.value();
    const double share = double(contrast) / (box.width() * box.height());
    // Smoothed letters bring many shades along their edges, while flat blocks and plain lines have
    // few colours.
    if (counts.size() < 8)
        return QStringLiteral("only %1 colours").arg(counts.size());
    if (share < 0.004)
        return QStringLiteral("almost nothing stands out from the background (%1)").arg(share);
    if (share > 0.45)
        return QStringLiteral("no background to read on (%1)").arg(share);
    return QString();
}

// Leftover strips at the right and bottom are not looked at: a width of 100 holds two squares of
// 40. The size is the loop step, so it must be positive, and below 20 the result is 0 because
// showsText refuses such areas.
int squaresWithText(const QImage& picture, const QRect& area, int size) {
    int count = 0;
    for (int y = area.top(); y + size <= area.bottom() + 1; y += size)
        for (int x = area.left(); x + size <= area.right() + 1; x += size)
            if (showsText(picture, QRect(x, y, size, size)).isEmpty())
                ++count;
    return count;
}

// An area outside the picture gives 0, the same as a black one.
int brightness(const QImage& picture, const QRect& area) {
    const QRect box = area.intersected(picture.rect());
    long sum = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            sum += luminance(picture.pixel(x, y));
    return box.isEmpty() ? 0 : int(sum / (long(box.width()) * box.height()));
}

// The window must be an ancestor of the widget, as mapTo requires. The result fits a screenshot
// pixel for pixel when the device pixel ratio is 1.
QRect areaOf(QWidget* widget, QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

} // namespace user
