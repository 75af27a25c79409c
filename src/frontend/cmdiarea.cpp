/*
 * Lays out the sub-windows by the chosen arrangement mode and keeps the main caption and tool bars
 * in step with the active one. Opening, closing, resizing and state changes call
 * triggerWindowUpdate, which starts a zero-length timer; when it fires, arrange picks the layout
 * for the current mode. m_arranging is set during the line and cascade layouts so that the changes
 * they cause do not ask for another. m_activeWindow remembers whose tool bars were filled last.
 */
#include "frontend/cmdiarea.h"

#include "frontend/displaywindow/cdisplaywindow.h"
#include "lumora.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {
const int cascadeStep = 40;
const int manualOffset = 30;
}

CMDIArea::CMDIArea(Lumora* parent)
    : QMdiArea(parent),
      m_mdiArrangementMode(ArrangementModeManual),
      m_mainWindow(parent) {
    Q_ASSERT(parent != 0);
    setDocumentMode(true);
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QMdiArea::subWindowActivated, this, &CMDIArea::slotSubWindowActivated);
    // A single shot with no delay fires when control is back in the event loop, after the current
    // work has made all its requests.
    m_arrangeTimer.setSingleShot(true);
    m_arrangeTimer.setInterval(0);
    connect(&m_arrangeTimer, &QTimer::timeout, this, &CMDIArea::arrange);
}

QMdiSubWindow* CMDIArea::addSubWindow(QWidget* widget, Qt::WindowFlags windowFlags) {
    const bool manual = m_mdiArrangementMode == ArrangementModeManual;
    // The arranging modes take the minimise and maximise buttons away: a new
    // window without flags of its own starts with the standard frame less
    // those, so its title bar is laid out once.
    const Qt::WindowFlags standardFrame =
        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow* const subWindow = QMdiArea::addSubWindow(
        widget, (windowFlags == Qt::WindowFlags() && !manual) ? standardFrame : windowFlags);
    // eventFilter relies on this to see title changes, state changes and closing of the window.
    subWindow->installEventFilter(this);
    // Opaque, so that painting it does not paint the windows it covers: in a
    // cascade every new window would paint all the pages below it.
    subWindow->setAutoFillBackground(true);
    fixSystemMenu(subWindow);
    // Set once, as the arrangement mode leaves them.
    enableWindowMinMaxFlags(manual);

    // In the arranging modes the layout sets the geometry, so the placement below is for manual
    // mode only.
    if (!manual) {
        triggerWindowUpdate();
        return subWindow;
    }

    QMdiSubWindow* const active = activeSubWindow();
    if (active == nullptr) {
        subWindow->resize(400, 400);
    } else if (active->isMaximized()) {
        // A new window follows a maximized active one instead of opening small on top of it.
        subWindow->showMaximized();
    } else {
        subWindow->resize(active->size());
        // Opens a step down and right of the active window: one at (100, 50) puts the new one at
        // (130, 80). If that would not fit inside the area, the window goes to (30, 30) with its
        // size unchanged.
        QRect geometry = active->geometry().translated(manualOffset, manualOffset);
        if (!frameRect().contains(geometry))
            geometry.moveTopLeft(QPoint(manualOffset, manualOffset));
        subWindow->setGeometry(geometry);
    }
    subWindow->raise();
    return subWindow;
}

// The mode is stored first because triggerWindowUpdate reads it. Plain tiling is done at once,
// while the vertical, horizontal and cascade modes wait for the timer. Manual mode leaves the
// windows where they are.
void CMDIArea::setMDIArrangementMode(MDIArrangementMode mode) {
    m_mdiArrangementMode = mode;
    switch (mode) {
    case ArrangementModeManual:
        setViewMode(QMdiArea::SubWindowView);
        break;
    case ArrangementModeTile:
        setViewMode(QMdiArea::SubWindowView);
        tileSubWindows();
        break;
    case ArrangementModeTabbed:
        setViewMode(QMdiArea::TabbedView);
        break;
    default:
        setViewMode(QMdiArea::SubWindowView);
        triggerWindowUpdate();
        break;
    }
}

CMDIArea::MDIArrangementMode CMDIArea::getMDIArrangementMode() const {
    return m_mdiArrangementMode;
}

// Creation order keeps each window in its place in the layout whichever one is active. Hidden
// windows get no space.
QList<QMdiSubWindow*> CMDIArea::usableWindowList() const {
    QList<QMdiSubWindow*> result;
    const QList<QMdiSubWindow*> all = subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* w : all)
        if (!w->isHidden())
            result.append(w);
    return result;
}

void CMDIArea::enableWindowMinMaxFlags(bool enable) {
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    const QList<QMdiSubWindow*> all = subWindowList();
    for (QMdiSubWindow* w : all) {
        Qt::WindowFlags flags = w->windowFlags();
        if (enable)
            flags |= buttons;
        else
            flags &= ~buttons;
        // Setting equal flags lays the title bar out anew all the same.
        if (flags != w->windowFlags())
            w->setWindowFlags(flags);
    }
}

// While held, activating a window does not fill the tool bars. Releasing fills them once for the
// window active by then, however many were activated in between.
void CMDIArea::holdToolBars(bool hold) {
    m_toolBarsHeld = hold;
    if (!hold && activeSubWindow())
        fillToolBarsFor(activeSubWindow());
}

void CMDIArea::fillToolBarsFor(QMdiSubWindow* client) {
    CDisplayWindow* const window = qobject_cast<CDisplayWindow*>(client->widget());
    // Does nothing for a window whose tool bars are already filled. m_activeWindow is set before
    // the call, so toolBarWindow already names the new window while windowActivated runs.
    if (window != nullptr && window != m_activeWindow && !m_toolBarsHeld) {
        m_activeWindow = window;
        window->windowActivated();
    }
}

CDisplayWindow* CMDIArea::toolBarWindow() const {
    return m_activeWindow;
}

// Requests made while updates are off are dropped, not kept for later. Manual and tabbed modes
// have no layout to run.
void CMDIArea::triggerWindowUpdate() {
    // The windows' own changes while they are laid out ask for nothing more.
    if (!updatesEnabled() || m_arranging)
        return;
    switch (m_mdiArrangementMode) {
    case ArrangementModeTileVertical:
    case ArrangementModeTileHorizontal:
    case ArrangementModeCascade:
    case ArrangementModeTile:
        // Opening, closing and resizing in one turn each ask: one layout
        // serves them all, so an open does not lay out every page again.
        if (!m_arrangeTimer.isActive())
            m_arrangeTimer.start();
        break;
    default:
        break;
    }
}

// Runs a layout that is due right away, for callers that need the final geometry now. The timer is
// stopped first so the same request is not served twice.
void CMDIArea::arrangePending() {
    if (!m_arrangeTimer.isActive())
        return;
    m_arrangeTimer.stop();
    arrange();
}

// The mode is read when the layout runs, so a switch to manual or tabbed after the request leaves
// nothing to do.
void CMDIArea::arrange() {
    switch (m_mdiArrangementMode) {
    case ArrangementModeTileVertical:
        myTileVertical();
        break;
    case ArrangementModeTileHorizontal:
        myTileHorizontal();
        break;
    case ArrangementModeCascade:
        myCascade();
        break;
    case ArrangementModeTile:
        myTile();
        break;
    default:
        break;
    }
}

void CMDIArea::myTileVertical() {
    // Vertical tiling means upright columns, so the windows are lined up horizontally. The
    // horizontal mode is the reverse and gives stacked rows.
    tileInLine(Qt::Horizontal);
}

void CMDIArea::myTileHorizontal() {
    tileInLine(Qt::Vertical);
}

void CMDIArea::tileInLine(Qt::Orientation direction) {
    if (!updatesEnabled())
        return;
    const QList<QMdiSubWindow*> windows = usableWindowList();
    if (windows.isEmpty())
        return;
    setViewMode(QMdiArea::SubWindowView);

    // Restored on leaving the scope, so no return path can leave the area ignoring later requests.
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    QMdiSubWindow* const active = activeSubWindow();
    const bool sideBySide = direction == Qt::Horizontal;
    // Integer division: a width of 1000 for three windows gives 333 each and leaves one pixel
    // over.
    const int base = (sideBySide ? width() : height()) / windows.count();
    int offset = 0;
    for (QMdiSubWindow* w : windows) {
        w->showNormal();
        const int wanted = sideBySide ? w->minimumWidth() + w->baseSize().width()
                                      : w->minimumHeight() + w->baseSize().height();
        // A window that needs more than its share gets it and pushes the later ones along. With
        // shares of 333 and a middle window that wants 400, the offsets are 0, 333 and 733, and
        // the row runs past the edge.
        const int extent = qMax(base, wanted);
        if (sideBySide)
            w->setGeometry(offset, 0, extent, height());
        else
            w->setGeometry(0, offset, width(), extent);
        offset += extent;
    }
    // Restoring the windows can move the focus, so it is handed back to the window that was
    // active.
    if (active)
        active->setFocus();
    emitWindowCaptionChanged();
}

void CMDIArea::myCascade() {
    if (!updatesEnabled())
        return;
    const QList<QMdiSubWindow*> windows = usableWindowList();
    if (windows.isEmpty())
        return;
    setViewMode(QMdiArea::SubWindowView);

    // One window has nothing to overlap and takes the whole area.
    if (windows.count() == 1) {
        windows.first()->showMaximized();
        emitWindowCaptionChanged();
        return;
    }

    const QScopedValueRollback<bool> arranging(m_arranging, true);
    QMdiSubWindow* const active = activeSubWindow();
    // All windows share one size, chosen so the last still fits. Three windows in 1000 by 800 give
    // a shift of 80 and a size of 920 by 720; the last starts at 80 and ends exactly at 1000.
    const int shift = cascadeStep * (windows.count() - 1);
    const QSize size(width() - shift, height() - shift);
    QPoint offset(0, 0);
    for (QMdiSubWindow* w : windows) {
        // The active window is left out here and placed after the loop, at the last offset and on
        // top of the others.
        if (w == active)
            continue;
        w->showNormal();
        w->raise();
        w->setGeometry(QRect(offset, size));
        offset += QPoint(cascadeStep, cascadeStep);
    }
    if (active) {
        active->showNormal();
        active->setGeometry(QRect(offset, size));
        active->raise();
        setActiveSubWindow(active);
    }
    emitWindowCaptionChanged();
}

void CMDIArea::myTile() {
    if (!updatesEnabled())
        return;
    if (usableWindowList().isEmpty())
        return;
    setViewMode(QMdiArea::SubWindowView);
    tileSubWindows();
    emitWindowCaptionChanged();
}

// Qt also sends this signal with a null window when none is active. The tool bars are cleared only
// if no windows remain; otherwise they stay as they are.
void CMDIArea::slotSubWindowActivated(QMdiSubWindow* client) {
    if (subWindowList().isEmpty())
        m_mainWindow->clearMdiToolBars();
    if (client == nullptr)
        return;
    emit sigSetToplevelCaption(client->windowTitle().trimmed());
    fillToolBarsFor(client);
}

bool CMDIArea::eventFilter(QObject* watched, QEvent* event) {
    QMdiSubWindow* const subWindow = qobject_cast<QMdiSubWindow*>(watched);
    if (subWindow == nullptr)
        return QMdiArea::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::WindowTitleChange:
        if (subWindow == activeSubWindow())
            emit sigSetToplevelCaption(subWindow->windowTitle());
        return QMdiArea::eventFilter(watched, event);
    case QEvent::WindowStateChange: {
        const Qt::WindowStates oldState = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        // The exclusive or keeps just the bits that differ. Going from normal to maximized leaves
        // the maximized bit and asks for a layout, while a mere change of the active state does
        // not.
        const Qt::WindowStates changed = oldState ^ subWindow->windowState();
        if (changed & (Qt::WindowMaximized | Qt::WindowMinimized))
            triggerWindowUpdate();
        return false;
    }
    // The filter runs before the window handles the event, so it is still in the list here. The
    // delayed layout runs after the close has been dealt with.
    case QEvent::Close:
        triggerWindowUpdate();
        return false;
    default:
        return false;
    }
}

void CMDIArea::resizeEvent(QResizeEvent* event) {
    // Tabbed view leaves the fitting to Qt. The other modes ask for the delayed layout, which does
    // nothing in manual mode.
    if (m_mdiArrangementMode == ArrangementModeTabbed) {
        QMdiArea::resizeEvent(event);
        return;
    }
    if (updatesEnabled())
        triggerWindowUpdate();
}

void CMDIArea::fixSystemMenu(QMdiSubWindow* subWindow) {
    QMenu* const menu = subWindow->systemMenu();
    if (menu == nullptr)
        return;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // The entry is found by the word in its label and stays in the menu; only its key
        // shortcuts are removed.
        if (action->text().contains(QStringLiteral("Close"))) {
            action->setShortcuts(QList<QKeySequence>());
            break;
        }
    }
}

void CMDIArea::emitWindowCaptionChanged() {
    QMdiSubWindow* const active = activeSubWindow();
    // Without an active window an empty caption is sent, so the title of an earlier one does not
    // linger.
    emit sigSetToplevelCaption(active ? active->windowTitle() : QString());
}
