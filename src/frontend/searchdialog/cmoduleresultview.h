#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CMODULERESULTVIEW_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CMODULERESULTVIEW_H

#include <QHash>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTreeWidget>

class CSwordModuleInfo;
class QAction;
class QMenu;

namespace Search {

class StrongsResultClass;

/// The searched works with their numbers of hits; for a search for a
/// Strong's number, the words that carry it below each work.
class CModuleResultView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CModuleResultView(QWidget* parent = nullptr);
    ~CModuleResultView() override;

    void setupTree(const QList<CSwordModuleInfo*>& modules, const QString& searchedText);
    void setupStrongsResults(CSwordModuleInfo* module, QTreeWidgetItem* parent, const QString& number);
    /// The work of the current item's top-level ancestor, found by name.
    CSwordModuleInfo* activeModule();
    /// The size the result area gives the list by default.
    virtual QSize sizeHint() { return m_size; }
    /// Empties the tree and drops the Strong's groups.
    void clearResults();
    /// The width the columns need together, as last sized to their texts.
    int fittedColumnsWidth() const { return m_fittedColumnsWidth; }

signals:
    void moduleSelected(CSwordModuleInfo*);
    void moduleChanged();
    void strongsSelected(CSwordModuleInfo*, QStringList*);

protected:
    void changeEvent(QEvent* event) override;

protected slots:
    void executed(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void copyResultWithText();
    void copyResult();
    void contextMenuEvent(QContextMenuEvent* event) override;
    void printResult();
    void saveResultWithText();
    void saveResult();

private:
    void exportResult(int kind);
    /// Sizes the columns to their header and texts, those of collapsed words
    /// too.
    void fitColumns();

    QMenu* m_saveMenu;
    QAction* m_saveReferenceOnly;
    QAction* m_saveWithText;
    QMenu* m_printMenu;
    QAction* m_printWithText;
    QMenu* m_copyMenu;
    QAction* m_copyReferenceOnly;
    QAction* m_copyWithText;
    QMenu* m_popup;
    QHash<CSwordModuleInfo*, StrongsResultClass*> m_strongsResults;
    QSize m_size;
    int m_fittedColumnsWidth = 0;
    /// The header's widths, and what the delegate adds to a text's advance
    /// in each column without and with an icon; asked once for each font
    /// and style.
    QVector<int> m_headerWidths;
    int m_cellExtra[4] = {-1, -1, -1, -1};
    /// Text advances met before: work names and counts come again.
    QHash<QString, int> m_advances;
};

} // namespace Search

#endif
