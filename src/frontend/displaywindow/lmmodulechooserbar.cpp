#include "frontend/displaywindow/lmmodulechooserbar.h"

#include "frontend/displaywindow/creadwindow.h"

LmModuleChooserBar::LmModuleChooserBar(QWidget* parent) : QToolBar(parent) {
    setAllowedAreas(Qt::TopToolBarArea);
    setFloatable(false);
}

void LmModuleChooserBar::setModules(QStringList useModules, CSwordModuleInfo::ModuleType type,
                                    CReadWindow* window) {
    m_modules = useModules;
    m_moduleType = type;
    m_window = window;
    connect(window, &CDisplayWindow::sigModuleListSet, this,
            &LmModuleChooserBar::slotBackendModulesChanged);
    connect(window, &CDisplayWindow::sigModuleListChanged, this,
            &LmModuleChooserBar::slotWindowModulesChanged);
}

void LmModuleChooserBar::slotBackendModulesChanged() {
    if (m_window)
        m_modules = m_window->getModuleList();
}

void LmModuleChooserBar::slotWindowModulesChanged() {
    if (m_window)
        m_modules = m_window->getModuleList();
}
