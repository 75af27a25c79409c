#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMDISPLAYSETTINGSBUTTON_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMDISPLAYSETTINGSBUTTON_H

#include "backend/managers/cswordbackend.h"

#include <QList>
#include <QToolButton>

class CSwordModuleInfo;
class QAction;
class QMenu;

/// A window's menu of display options and of the text options that at
/// least one of its works supports; disabled when none applies.
class LmDisplaySettingsButton : public QToolButton {
    Q_OBJECT
public:
    explicit LmDisplaySettingsButton(QWidget* parent = nullptr);

public slots:
    void setDisplayOptions(const CSwordBackend::DisplayOptions& displaySettings,
                           bool repopulate = true);
    void setFilterOptions(const CSwordBackend::FilterOptions& moduleSettings,
                          bool repopulate = true);
    void setModules(const QList<CSwordModuleInfo*>& modules);

signals:
    void sigFilterOptionsChanged(CSwordBackend::FilterOptions filterOptions);
    void sigDisplayOptionsChanged(CSwordBackend::DisplayOptions displayOptions);
    void sigChanged();

protected slots:
    void slotOptionToggled(QAction* action);

private:
    void initMenu();
    void retranslateUi();
    void repopulateMenu();
    bool addMenuEntry(QAction* action, bool checked);
    bool isOptionAvailable(int filterType) const;
    /// The text option an entry stands for, or null for a display entry.
    int* filterOption(QAction* action);

    CSwordBackend::FilterOptions m_filterOptions;
    CSwordBackend::DisplayOptions m_displayOptions;
    QList<CSwordModuleInfo*> m_modules;

    QMenu* m_popup;
    QAction* m_lineBreakAction;
    QAction* m_verseNumbersAction;
    QAction* m_headingsAction;
    QAction* m_redWordsAction;
    QAction* m_hebrewPointsAction;
    QAction* m_hebrewCantillationAction;
    QAction* m_greekAccentsAction;
    QAction* m_variantAction;
    QAction* m_scriptureReferencesAction;
    QAction* m_morphSegmentationAction;
};

#endif
