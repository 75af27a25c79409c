#ifndef LUMORA_FRONTEND_SEARCHDIALOG_LMSEARCHOPTIONSAREA_H
#define LUMORA_FRONTEND_SEARCHDIALOG_LMSEARCHOPTIONSAREA_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <listkey.h>

class CSwordModuleInfo;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace Search {

class CHistoryComboBox;

/// The upper part of the search dialog: the search text with its history,
/// the search type, the chosen works with a history of earlier choices, and
/// the search scope. Starts searches only by emitting sigStartSearch().
class LmSearchOptionsArea : public QWidget {
    Q_OBJECT
public:
    explicit LmSearchOptionsArea(QWidget* parent = nullptr);
    ~LmSearchOptionsArea() override;

    QString searchText() const;
    /// 0 all words, 1 some words, 2 free syntax.
    int searchType() const;
    QPushButton* searchButton() const { return m_searchButton; }
    QWidget* searchTextBox() const;

    /// Makes the text current, inserting it at the top when the box lacks it.
    void setSearchText(const QString& text);
    void addToHistory(const QString& text);
    QList<CSwordModuleInfo*> modules() const { return m_modules; }
    /// Back to no scope and, unless the text is kept, an empty search text;
    /// histories and works stay.
    void reset(bool keepText = false);
    /// The verse ranges of the chosen scope; empty without a scope.
    sword::ListKey searchScope() const;
    bool hasSearchScope() const;
    /// The name of the chosen scope when one is chosen whose ranges cannot
    /// be read (they give no verse range), else a null text.
    QString unreadableScope() const;

    bool eventFilter(QObject* object, QEvent* event) override;

public slots:
    void setModules(const QList<CSwordModuleInfo*>& modules);
    void moduleListTextSelected(int index);
    void refreshRanges();
    void chooseModules();
    /// After a reload of the library: the chosen works by their names.
    void findModulesAgain();

protected slots:
    void setupRanges();
    void syntaxHelp();
    void slotSearchTextEditReturnPressed();

signals:
    void sigStartSearch();

private:
    void initView();
    void initConnections();
    void readSettings();
    void saveSettings();
    bool scopeChosen() const;
    QString chosenScopeText() const;

    QList<CSwordModuleInfo*> m_modules;
    QStringList m_moduleNames;
    CHistoryComboBox* m_searchTextCombo;
    QPushButton* m_searchButton;
    QRadioButton* m_typeAndButton;
    QRadioButton* m_typeOrButton;
    QRadioButton* m_typeFreeButton;
    QLabel* m_syntaxLabel;
    QComboBox* m_modulesCombo;
    QPushButton* m_chooseModulesButton;
    QComboBox* m_rangeChooserCombo;
    QPushButton* m_chooseRangeButton;
};

} // namespace Search

#endif
