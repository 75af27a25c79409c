#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMWINDOWMODULECHOOSER_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMWINDOWMODULECHOOSER_H

#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/displaywindow/cdisplaywindow.h"

#include <QPointer>
#include <QStringList>

/// What the work chooser bar and the text window header share: the window
/// whose works they show, the work type and the window's work names.
class LmWindowModuleChooser {
public:
    LmWindowModuleChooser(CSwordModuleInfo::ModuleType type, CDisplayWindow* window)
        : m_window(window), m_moduleType(type) {}
    virtual ~LmWindowModuleChooser() = default;

    const QStringList& moduleNames() const { return m_modules; }

    /// The installed works changed: rebuild every menu.
    virtual void slotBackendModulesChanged() = 0;
    /// The window's works changed: follow the new list.
    virtual void slotWindowModulesChanged() = 0;

protected:
    /// Guarded: the main window's works toolbar outlives the windows it served.
    QPointer<CDisplayWindow> m_window;
    CSwordModuleInfo::ModuleType m_moduleType;
    QStringList m_modules;
};

#endif
