#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHRESULTVIEW_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHRESULTVIEW_H

#include <QStringList>
#include <QTreeWidget>

class CSwordModuleInfo;
class QAction;
class QMenu;

namespace Search {

/// The hit keys of the work or word chosen in the work list; keys are
/// previewed when selected and dragged as references.
class CSearchResultView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CSearchResultView(QWidget* parent = nullptr);

    CSwordModuleInfo* module() const { return m_module; }
    /// Empties the list and forgets the shown work.
    void clearResults();

public slots:
    void saveItems();
    void setupTree(CSwordModuleInfo* module);
    void setupStrongsTree(CSwordModuleInfo* module, QStringList* keys);
    void copyItemsWithText();
    void copyItems();
    void saveItemsWithText();
    void contextMenuEvent(QContextMenuEvent* event) override;

protected slots:
    void printItems();
    void executed(QTreeWidgetItem* current, QTreeWidgetItem* previous);

signals:
    void keySelected(const QString&);
    void keyDeselected();

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*> items) const override;

private:
    void exportItems(bool copy, bool withText);
    /// The key text of a row's hit: made from the verse position of the hit
    /// where the row has one, else the row's text.
    QString keyOf(const QTreeWidgetItem* item) const;
    QStringList selectedKeys() const;

    QMenu* m_saveMenu;
    QAction* m_saveReferenceOnly;
    QAction* m_saveWithText;
    QMenu* m_printMenu;
    QAction* m_printWithText;
    QMenu* m_copyMenu;
    QAction* m_copyReferenceOnly;
    QAction* m_copyWithText;
    QMenu* m_popup;
    CSwordModuleInfo* m_module = nullptr;
};

} // namespace Search

#endif
