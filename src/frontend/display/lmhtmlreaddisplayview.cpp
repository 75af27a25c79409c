/*
 * Handles what happens to a read display at widget level: the context menu, the mouse leaving,
 * size changes and dropped bookmarks. A drag is checked in full when it enters, where the type of
 * the bookmark's work must suit the window. The move step then looks at the data format alone, and
 * the drop passes the key on through the display's connections proxy.
 */
#include "frontend/display/lmhtmlreaddisplayview.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QResizeEvent>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/display/lmhtmljsobject.h"
#include "frontend/display/lmhtmlreaddisplay.h"
#include "frontend/displaywindow/cdisplaywindowfactory.h"
#include "frontend/displaywindow/creadwindow.h"
#include "frontend/lmmimedata.h"

namespace {

const char bookmarkFormat[] = "Lumora/Bookmark";

// The format name alone is not enough: data from another process can carry it without being an
// LMMimeData object. The check for an empty list lets callers ask for the first bookmark.
const LMMimeData* bookmarkData(const QMimeData* data) {
    if (!data || !data->hasFormat(QLatin1String(bookmarkFormat)))
        return nullptr;
    const auto* mimedata = qobject_cast<const LMMimeData*>(data);
    return (mimedata && !mimedata->bookmarks().isEmpty()) ? mimedata : nullptr;
}

} // namespace

LmHtmlReadDisplayView::LmHtmlReadDisplayView(LmHtmlReadDisplay* display, QWidget* parent, CReadWindow* readWindow)
    : QWebView(parent), m_display(display), m_readWindow(readWindow) {}

bool LmHtmlReadDisplayView::event(QEvent* e) {
    // A hover timer may still be running when the mouse leaves; with the stored attributes
    // cleared, timeOutEvent finds a difference and shows nothing.
    if (e->type() == QEvent::Leave)
        m_display->jsObject()->clearPrevAttribute();
    // The plain widget handler: the page gets its mouse and key events
    // through the overrides of QWebView that QWidget::event dispatches to.
    return QWidget::event(e);
}

void LmHtmlReadDisplayView::resizeEvent(QResizeEvent* e) {
    // The base class resizes the page first, so receivers of resized see the new layout size.
    QWebView::resizeEvent(e);
    emit resized();
}

// The base handler is not called, which keeps the engine's own menu away. Without an installed
// popup nothing opens.
void LmHtmlReadDisplayView::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* popup = m_display->installedPopup())
        popup->exec(event->globalPos());
}

// Returning without accepting refuses the drag, and Qt then sends no move or drop events for it.
void LmHtmlReadDisplayView::dragEnterEvent(QDragEnterEvent* e) {
    const LMMimeData* mimedata = bookmarkData(e->mimeData());
    if (!mimedata)
        return;
    const CSwordModuleInfo* work = backend()->findModuleByName(mimedata->bookmark().module());
    if (!work)
        return;
    const CSwordModuleInfo::ModuleType workType = work->type();
    const CSwordModuleInfo::ModuleType windowType =
        m_readWindow ? CDisplayWindowFactory::getModuleType(m_readWindow) : CSwordModuleInfo::UnknownType;
    bool accept;
    // Bibles and commentaries accept each other's bookmarks: one from a commentary can go to a
    // Bible window. Other works need a window of their own type.
    if (workType == CSwordModuleInfo::Bible || workType == CSwordModuleInfo::Commentary)
        accept = windowType == CSwordModuleInfo::Bible || windowType == CSwordModuleInfo::Commentary;
    else
        accept = workType == windowType;
    if (accept)
        e->acceptProposedAction();
}

void LmHtmlReadDisplayView::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasFormat(QLatin1String(bookmarkFormat)))
        e->acceptProposedAction();
    else
        e->ignore();
}

void LmHtmlReadDisplayView::dropEvent(QDropEvent* e) {
    if (const LMMimeData* mimedata = bookmarkData(e->mimeData())) {
        // Just the key goes on; the bookmark's work is not passed.
        m_display->connectionsProxy()->emitReferenceDropped(mimedata->bookmark().key());
        e->acceptProposedAction();
    }
}
