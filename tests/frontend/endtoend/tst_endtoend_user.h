#ifndef LUMORA_TESTS_ENDTOEND_USER_H
#define LUMORA_TESTS_ENDTOEND_USER_H

// What a person does with the program, as input to its real widgets, and
// what they see of it.

#include <QImage>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class CDisplayWindow;
class Lumora;
class QAction;
class QMenu;
class QMenuBar;
class QWebElement;
class QWebPage;
class QWidget;

namespace user {

/// The first verse of the KJV with both "love" and "world", the hit the
/// first run opens and bookmarks, and where the later runs find it.
inline const char* const firstHit = "John 14:31";
inline const char* const firstHitOsis = "John.14.31";

/// Builds and shows the main window the way the program's entry does after
/// the application object exists: folders, translations, migration check,
/// main window, command line (which restores the last session), the session
/// bus.
Lumora* startLikeTheProgram();

/// The text windows in the order they were opened; the active one.
QList<CDisplayWindow*> textWindows(Lumora* main);
CDisplayWindow* activeWindow(Lumora* main);

/// The page a read window shows, its plain text, its HTML.
QWebPage* page(CDisplayWindow* window);
QString pageText(CDisplayWindow* window);
QString pageHtml(CDisplayWindow* window);
/// The plain text of the information panel.
QString infoText();

/// Where an element of a window's page is on the screen; a null point when
/// it is not in the visible part of the page.
QPoint onScreen(CDisplayWindow* window, const QWebElement& element);

/// Clicks the menu bar entry, then the entries of the path in the menus it
/// opens. Empty when it worked, else what was missing.
QString clickMenus(QMenuBar* bar, const QStringList& path);

/// Clicks through the entries of the popup menu that the next action opens
/// and runs its own event loop (a tool button's menu): call before the click.
/// The result, empty when it worked, is in *failure once the menu has gone.
void clickInNextPopup(const QStringList& path, QString* failure);

/// Clicks the tab of a dock that shares its place with others; false when
/// no tab has that title.
bool showDockTab(QWidget* main, const QString& title);

/// Presses the left button at the point of the widget, moves the pointer
/// to the point of the screen and lets go there, as a drag is done.
void dragAndDrop(QWidget* from, const QPoint& start, const QPoint& globalEnd);

/// The bookshelf dock's row of a work, opened down to it.
QModelIndex bookshelfRow(QWidget* main, const QString& work);

/// The button that shows the action in one of the window's toolbars.
QWidget* toolButtonOf(QWidget* window, QAction* action);

/// Saves a picture of the window as the X server shows it under
/// <build>/screenshots/e2e-<name>.png and returns it.
QImage screenshot(QWidget* window, const QString& name);

/// Empty when the area of the picture shows text: a background of one
/// colour with a fair share of pixels in strong contrast to it, drawn in
/// more than a few shades. Otherwise why not.
QString showsText(const QImage& picture, const QRect& area);

/// How many squares of the given size that tile the area show text.
int squaresWithText(const QImage& picture, const QRect& area, int size);

/// The average brightness (0 dark to 255 light) of the area.
int brightness(const QImage& picture, const QRect& area);

/// Where a widget is inside the window's picture.
QRect areaOf(QWidget* widget, QWidget* window);

} // namespace user

#endif
