/*
 * Shows the scene and, at each resize, sets its height to that of the viewport while keeping its
 * width, so a wide chart scrolls sideways only and the vertical scroll bar can stay off.
 */
#include "frontend/searchdialog/csearchanalysisview.h"

#include "frontend/searchdialog/csearchanalysisscene.h"

#include <QResizeEvent>

namespace Search {

CSearchAnalysisView::CSearchAnalysisView(CSearchAnalysisScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent) {
    setFocusPolicy(Qt::WheelFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resize(sizeHint());
}

QSize CSearchAnalysisView::sizeHint() const { return QGraphicsView::sizeHint(); }

void CSearchAnalysisView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    if (scene())
        scene()->setSceneRect(0, 0, scene()->sceneRect().width(), viewport()->height());
}

} // namespace Search
