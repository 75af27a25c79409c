#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHDIALOG_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHDIALOG_H

#include <QDialog>
#include <QList>
#include <QString>

#include <listkey.h>

#include "backend/cswordmodulesearch.h"

class CSwordModuleInfo;
class QPushButton;

namespace Search {

class LmSearchOptionsArea;
class LmSearchResultArea;

/// The single search window: works, query, search type and scope above the
/// works with their hits. Every request to search goes through openDialog.
/// Deletes itself when closed.
class CSearchDialog : public QDialog {
    Q_OBJECT
public:
    /// Creates the dialog on first use with that parent, resets it, takes
    /// the works (or lets the user choose them when there are none) and the
    /// text, shows it and searches at once when both are given. Refused
    /// while a search runs.
    static void openDialog(const QList<CSwordModuleInfo*>& modules,
                           const QString& searchText = QString(), QWidget* parentDialog = nullptr);
    /// Closes the dialog when it exists.
    static void closeDialog();
    /// The dialog; only called while it exists.
    static CSearchDialog* getSearchDialog();
    /// True while a search runs, from the question about missing indices
    /// to the filled result lists.
    static bool isSearching();

    /// The search text rewritten for the index by the search type: 0 all
    /// words, 1 some words, 2 free syntax (unchanged).
    static QString prepareSearchText(const QString& text, int searchType);

    QList<CSwordModuleInfo*> modules() const;
    void setModules(const QList<CSwordModuleInfo*>& modules);
    /// The search text exactly as typed.
    QString searchText() const;
    void setSearchText(const QString& text);
    sword::ListKey searchScope();
    /// No scope, no results and, unless kept, an empty search text.
    void reset(bool keepText = false);
    /// The text rewritten by the chosen search type.
    QString prepareSearchText(const QString& text);

public slots:
    void startSearch();
    void searchFinished();
    void showModulesSelector();
    void initConnections();
    void closeButtonClicked();

private slots:
    /// The library was reloaded: the works are found again by name and the
    /// results, which hold works of the old library, are dropped.
    void slotSwordSetupChanged();

private:
    explicit CSearchDialog(QWidget* parent);
    ~CSearchDialog() override;

    void initView();
    void loadDialogSettings();
    void saveDialogSettings();
    /// Empties the result area; when no chosen work could be searched, says
    /// there why.
    void showNoResult();

    static CSearchDialog* m_staticDialog;

    QPushButton* m_analyseButton;
    QPushButton* m_closeButton;
    LmSearchResultArea* m_searchResultArea;
    LmSearchOptionsArea* m_searchOptionsArea;
    CSwordModuleSearch m_searcher;
    /// The works of the running or last search, in search order.
    QList<CSwordModuleInfo*> m_searchedWorks;
};

} // namespace Search

#endif
