#ifndef LUMORA_LMHTMLREADDISPLAYVIEW_H
#define LUMORA_LMHTMLREADDISPLAYVIEW_H

#include <QWebView>

#include "util/cpointers.h"

class CReadWindow;
class LmHtmlReadDisplay;

/// The web view of a read display: the window's context menu instead of the
/// engine's, drops of bookmarks of the window's kind.
class LmHtmlReadDisplayView : public QWebView, public CPointers {
    Q_OBJECT
public:
    LmHtmlReadDisplayView(LmHtmlReadDisplay* display, QWidget* parent, CReadWindow* readWindow);

signals:
    /// The page has been given the view's new size.
    void resized();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    LmHtmlReadDisplay* m_display;
    CReadWindow* m_readWindow;
};

#endif
