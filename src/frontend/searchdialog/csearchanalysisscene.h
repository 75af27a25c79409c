#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHANALYSISSCENE_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHANALYSISSCENE_H

#include <QColor>
#include <QGraphicsScene>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class CSwordModuleInfo;

namespace Search {

class CSearchAnalysisItem;
class CSearchAnalysisLegendItem;

/// The chart of the search analysis: per book of the Bible a group of
/// bars, one per searched Bible or commentary, as high as its hits there.
class CSearchAnalysisScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit CSearchAnalysisScene(QObject* parent = nullptr);
    ~CSearchAnalysisScene() override;

    void analyse(const QList<CSwordModuleInfo*>& modules);
    void reset();
    /// Forgets the analysed works, which a reload of the library deleted.
    void clearModules() { m_moduleList.clear(); }
    void resizeHeight(int height);
    static QColor getColor(int index);

    /// The analysed works, in work order.
    const QList<CSwordModuleInfo*>& modules() const { return m_moduleList; }
    /// The books in canonical order, by their names in the current language.
    QStringList bookNames() const;
    /// The item of a book, null for an unknown name.
    CSearchAnalysisItem* item(const QString& bookName) const;
    /// The HTML table saveAsHTML writes.
    QString analysisHtml() const;

public slots:
    void saveAsHTML();

protected slots:
    void slotResized();

private:
    void setModules(const QList<CSwordModuleInfo*>& modules);

    QList<CSwordModuleInfo*> m_moduleList;
    /// Canonical books: OSIS name and name in the current language.
    QList<QPair<QString, QString>> m_books;
    QHash<QString, CSearchAnalysisItem*> m_itemList;
    int m_maxCount = 0;
    double m_scaleFactor = 0.0;
    CSearchAnalysisLegendItem* m_legend = nullptr;
};

} // namespace Search

#endif
