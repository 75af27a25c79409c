#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CREADWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CREADWINDOW_H

#include "frontend/displaywindow/cdisplaywindow.h"

/// Base of the windows that only read works.
class CReadWindow : public CDisplayWindow {
    Q_OBJECT
public:
    CReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
        : CDisplayWindow(modules, parent) {}
};

#endif
