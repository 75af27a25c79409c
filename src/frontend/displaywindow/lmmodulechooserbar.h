#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMMODULECHOOSERBAR_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMMODULECHOOSERBAR_H

#include "frontend/displaywindow/lmwindowmodulechooser.h"

#include <QList>
#include <QPointer>
#include <QToolBar>

class LmModuleChooserButton;

/// A toolbar of one button per work of a window plus an add button; each
/// button's menu replaces, adds or removes a work.
class LmModuleChooserBar : public QToolBar, public LmWindowModuleChooser {
    Q_OBJECT
public:
    explicit LmModuleChooserBar(QWidget* parent = nullptr);

    /// Takes the window's works and follows the window's changes of them.
    void setModules(QStringList useModules, CSwordModuleInfo::ModuleType type,
                    CDisplayWindow* window);

    /// The buttons in bar order, the add button last.
    QList<LmModuleChooserButton*> buttons() const;

public slots:
    void slotBackendModulesChanged() override;
    void slotWindowModulesChanged() override;

private:
    LmModuleChooserButton* addButton();
    void adjustButtonCount(bool adjustToZero = false);
    void updateButtonMenus();
    /// Drops buttons deleted with their toolbar entry.
    void pruneButtons();

    QList<QPointer<LmModuleChooserButton>> m_buttonList;
};

#endif
