#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHANALYSISLEGENDITEM_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHANALYSISLEGENDITEM_H

#include <QGraphicsRectItem>
#include <QList>

class CSwordModuleInfo;

namespace Search {

/// The colour of each work in the search analysis.
class CSearchAnalysisLegendItem : public QGraphicsRectItem {
public:
    explicit CSearchAnalysisLegendItem(QList<CSwordModuleInfo*>* modules);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QList<CSwordModuleInfo*>* m_modules;
};

} // namespace Search

#endif
