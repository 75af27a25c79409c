#include "frontend/displaywindow/lmdisplaysettingsbutton.h"

LmDisplaySettingsButton::LmDisplaySettingsButton(QWidget* parent) : QToolButton(parent) {
    setEnabled(false);
}

void LmDisplaySettingsButton::setDisplayOptions(const CSwordBackend::DisplayOptions& displaySettings,
                                                bool /*repopulate*/) {
    m_displayOptions = displaySettings;
}

void LmDisplaySettingsButton::setFilterOptions(const CSwordBackend::FilterOptions& moduleSettings,
                                               bool /*repopulate*/) {
    m_filterOptions = moduleSettings;
}

void LmDisplaySettingsButton::setModules(const QList<CSwordModuleInfo*>& modules) {
    m_modules = modules;
}
