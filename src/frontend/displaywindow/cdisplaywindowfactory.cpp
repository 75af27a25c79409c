#include "frontend/displaywindow/cdisplaywindowfactory.h"

#include "frontend/displaywindow/creadwindow.h"

#include <QtGlobal>

CReadWindow* CDisplayWindowFactory::createReadInstance(QList<CSwordModuleInfo*> modules,
                                                       CMDIArea* parent) {
    if (modules.isEmpty() || modules.first() == nullptr) {
        qWarning("unknown module type");
        return nullptr;
    }
    switch (modules.first()->type()) {
    case CSwordModuleInfo::Bible:
    case CSwordModuleInfo::Commentary:
    case CSwordModuleInfo::Lexicon:
    case CSwordModuleInfo::GenericBook:
        // the read windows of the work kinds are not built yet
        return new CReadWindow(modules, parent);
    default:
        qWarning("unknown module type");
        return nullptr;
    }
}

CDisplayWindow* CDisplayWindowFactory::createWriteInstance(QList<CSwordModuleInfo*> modules,
                                                           CMDIArea* parent,
                                                           CDisplayWindow::WriteWindowType type) {
    // the editing windows are not built yet
    Q_UNUSED(modules);
    Q_UNUSED(parent);
    Q_UNUSED(type);
    return nullptr;
}

CSwordModuleInfo::ModuleType CDisplayWindowFactory::getModuleType(QObject* widget) {
    if (widget == nullptr)
        return CSwordModuleInfo::UnknownType;
    // Bible, commentary and book windows derive from the lexicon window: test them first.
    if (widget->inherits("CBibleReadWindow"))
        return CSwordModuleInfo::Bible;
    if (widget->inherits("CCommentaryReadWindow"))
        return CSwordModuleInfo::Commentary;
    if (widget->inherits("CBookReadWindow"))
        return CSwordModuleInfo::GenericBook;
    if (widget->inherits("CLexiconReadWindow"))
        return CSwordModuleInfo::Lexicon;
    return CSwordModuleInfo::UnknownType;
}
