#ifndef LUMORA_FRONTEND_SEARCHDIALOG_LMSEARCHRESULTAREA_H
#define LUMORA_FRONTEND_SEARCHDIALOG_LMSEARCHRESULTAREA_H

#include <QList>
#include <QWidget>

class CSwordModuleInfo;
class QTreeWidget;
class QTreeWidgetItem;

namespace Search {

/// The lower part of the search dialog: the searched works with their hit
/// counts above the hit keys of the selected work.
class LmSearchResultArea : public QWidget {
    Q_OBJECT
public:
    explicit LmSearchResultArea(QWidget* parent = nullptr);

    /// Shows the hits each work kept from the search just finished.
    void setSearchResult(const QList<CSwordModuleInfo*>& modules);

public slots:
    /// Empties both lists and forgets the searched works.
    void reset();

private:
    void showHitsOf(QTreeWidgetItem* workItem);

    QTreeWidget* m_moduleList;
    QTreeWidget* m_resultList;
};

} // namespace Search

#endif
