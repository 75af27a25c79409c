#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_LMCONFIGDIALOG_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_LMCONFIGDIALOG_H

#include <QDialog>

class LmConfigPage;
class QDialogButtonBox;
class QListWidget;
class QStackedWidget;
class QVBoxLayout;

/// The frame of a dialog of pages: a column of page icons on the left, the
/// current page on the right, a separator line and the caller's button box
/// below it. Add the pages in display order, call slotChangePage(0), then
/// addButtonBox().
class LmConfigDialog : public QDialog {
    Q_OBJECT
public:
    explicit LmConfigDialog(QWidget* parent = nullptr);

    /// Takes the page into the stack and the icon list and makes it current.
    void addPage(LmConfigPage* page);
    /// Places the box below the separator; the caller creates and connects it.
    void addButtonBox(QDialogButtonBox* buttonBox);

public slots:
    /// Shows the page of that index and selects its list row.
    void slotChangePage(int newIndex);

private:
    QListWidget* m_iconWidget;
    QStackedWidget* m_pageWidget;
    QVBoxLayout* m_pageLayout;
    int m_maxItemWidth = 0;
    int m_previousPageIndex = -2;
};

#endif
