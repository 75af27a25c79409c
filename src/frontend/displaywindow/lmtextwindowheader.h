#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMTEXTWINDOWHEADER_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMTEXTWINDOWHEADER_H

#include "frontend/displaywindow/lmwindowmodulechooser.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class LmTextWindowHeaderWidget;
class QHBoxLayout;

/// The row above a read window's text: each work's name in bold with a menu
/// button to remove it, replace it or add a work after it.
class LmTextWindowHeader : public QWidget, public LmWindowModuleChooser {
    Q_OBJECT
public:
    LmTextWindowHeader(CSwordModuleInfo::ModuleType modtype, QStringList modules,
                       CDisplayWindow* window);

    void setModules(QStringList useModules);

    QList<LmTextWindowHeaderWidget*> headerWidgets() const;

public slots:
    void slotBackendModulesChanged() override;
    void slotWindowModulesChanged() override;

private:
    LmTextWindowHeaderWidget* addWidget();
    void adjustWidgetCount(bool adjustToZero = false);
    void updateWidgets();

    QList<QPointer<LmTextWindowHeaderWidget>> m_widgetList;
    QHBoxLayout* m_layout;
};

#endif
