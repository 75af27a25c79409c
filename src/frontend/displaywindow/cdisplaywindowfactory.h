#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CDISPLAYWINDOWFACTORY_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CDISPLAYWINDOWFACTORY_H

#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/displaywindow/cdisplaywindow.h"

#include <QList>

class CMDIArea;
class CReadWindow;
class QObject;

/// Makes the text window that fits the works.
class CDisplayWindowFactory {
public:
    /// The read window for the type of the first work; null for any other type.
    static CReadWindow* createReadInstance(QList<CSwordModuleInfo*> modules, CMDIArea* parent);
    static CDisplayWindow* createWriteInstance(QList<CSwordModuleInfo*> modules, CMDIArea* parent,
                                               CDisplayWindow::WriteWindowType type =
                                                   CDisplayWindow::WriteWindowHtml);
    /// The work type of a window, told from its class.
    static CSwordModuleInfo::ModuleType getModuleType(QObject* widget);

private:
    CDisplayWindowFactory() = delete;
};

#endif
