/*
 * Draws a frame with one row per work, a colour square and the name, taking colours by the same
 * work index as the bars so that the two match.
 */
#include "frontend/searchdialog/csearchanalysislegenditem.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/searchdialog/csearchanalysisscene.h"

#include <QPainter>

namespace Search {

CSearchAnalysisLegendItem::CSearchAnalysisLegendItem(QList<CSwordModuleInfo*>* modules)
    : m_modules(modules) {}

void CSearchAnalysisLegendItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    const QRect frame = QRect(QPoint(static_cast<int>(rect().left()), static_cast<int>(rect().top())),
                              QPoint(static_cast<int>(rect().right()), static_cast<int>(rect().bottom())))
                            .normalized();
    painter->drawRect(frame);
    QFont f = painter->font();
    f.setPointSize(8);
    painter->setFont(f);
    for (int i = 0; i < m_modules->size(); ++i) {
        // Rows are 12 apart and squares 8 high. For three works the scene makes the frame 42 high:
        // rows start at 5, 17 and 29, and the last square ends at 37.
        const QPoint at(frame.x() + 5, frame.y() + 12 * i + 5);
        const QRect swatch(at, QSize(8, 8));
        painter->fillRect(swatch, CSearchAnalysisScene::getColor(i));
        painter->drawRect(swatch);
        painter->drawText(QPoint(at.x() + 8 + 5, at.y() + 8), m_modules->at(i)->name());
    }
    painter->restore();
}

} // namespace Search
