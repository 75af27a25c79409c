#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMMODULECHOOSERBAR_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMMODULECHOOSERBAR_H

#include "backend/drivers/cswordmoduleinfo.h"

#include <QStringList>
#include <QToolBar>

class CReadWindow;

/// The toolbar of a window's works.
class LmModuleChooserBar : public QToolBar {
    Q_OBJECT
public:
    explicit LmModuleChooserBar(QWidget* parent = nullptr);

    /// Takes the window's works and follows the window's changes of them.
    void setModules(QStringList useModules, CSwordModuleInfo::ModuleType type, CReadWindow* window);

    const QStringList& moduleNames() const { return m_modules; }

public slots:
    void slotBackendModulesChanged();
    void slotWindowModulesChanged();

private:
    QStringList m_modules;
    CSwordModuleInfo::ModuleType m_moduleType = CSwordModuleInfo::UnknownType;
    CReadWindow* m_window = nullptr;
};

#endif
