#include "frontend/displaywindow/lmmodulechooserbar.h"

#include <QtGlobal>

LmModuleChooserBar::LmModuleChooserBar(QWidget* parent) : QToolBar(parent) {
    qDebug("LmModuleChooserBar::LmModuleChooserBar");
    setAllowedAreas(Qt::TopToolBarArea);
    setFloatable(false);
}
