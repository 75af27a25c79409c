/*
 * Declares the chart item of one book, which owns its counts and its painted name but only borrows
 * the scale and the work list, so whatever those pointers lead to must outlive each paint and
 * tooltip.
 */
#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHANALYSISITEM_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHANALYSISITEM_H

#include <QGraphicsRectItem>
#include <QList>
#include <QString>
#include <QVector>

#include <memory>

class CSwordModuleInfo;
class QPixmap;

namespace Search {

/// The bars of one book in the search analysis: one per work.
class CSearchAnalysisItem : public QGraphicsRectItem {
public:
    CSearchAnalysisItem(int moduleCount, const QString& bookName, double* scaleFactor,
                        QList<CSwordModuleInfo*>* modules);
    // Defined in the source file, where QPixmap is a complete type, because the unique_ptr needs
    // that to delete it.
    ~CSearchAnalysisItem() override;

    void setCountForModule(int index, int count);
    int getCountForModule(int index) const;
    bool hasHitsInAnyModule() const;
    QString getToolTip() const;
    const QString& bookName() const { return m_bookName; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    virtual int width() const;

private:
    int m_moduleCount;
    QString m_bookName;
    double* m_scaleFactor;
    QList<CSwordModuleInfo*>* m_modules;
    QVector<int> m_counts;
    std::unique_ptr<QPixmap> m_label;
};

} // namespace Search

#endif
