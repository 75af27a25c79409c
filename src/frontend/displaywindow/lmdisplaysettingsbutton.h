#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMDISPLAYSETTINGSBUTTON_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMDISPLAYSETTINGSBUTTON_H

#include "backend/managers/cswordbackend.h"

#include <QList>
#include <QToolButton>

class CSwordModuleInfo;

/// The tool button that switches a window's display and text options.
class LmDisplaySettingsButton : public QToolButton {
    Q_OBJECT
public:
    explicit LmDisplaySettingsButton(QWidget* parent = nullptr);

public slots:
    void setDisplayOptions(const CSwordBackend::DisplayOptions& displaySettings, bool repopulate = true);
    void setFilterOptions(const CSwordBackend::FilterOptions& moduleSettings, bool repopulate = true);
    void setModules(const QList<CSwordModuleInfo*>& modules);

signals:
    void sigFilterOptionsChanged(CSwordBackend::FilterOptions filterOptions);
    void sigDisplayOptionsChanged(CSwordBackend::DisplayOptions displayOptions);
    void sigChanged();

private:
    QList<CSwordModuleInfo*> m_modules;
    CSwordBackend::DisplayOptions m_displayOptions;
    CSwordBackend::FilterOptions m_filterOptions;
};

#endif
