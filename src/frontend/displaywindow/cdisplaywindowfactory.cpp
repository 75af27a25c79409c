/*
 * Picks the concrete window class for a list of works and, in the other direction, tells a work
 * type from an existing window. Both creating functions look at the first work, so its place in
 * the list matters: a commentary followed by a Bible opens a commentary window showing both. They
 * return null when the list is empty or starts with a null entry, so callers have to check the
 * result.
 */
#include "frontend/displaywindow/cdisplaywindowfactory.h"

#include "frontend/displaywindow/cbiblereadwindow.h"
#include "frontend/displaywindow/cbookreadwindow.h"
#include "frontend/displaywindow/ccommentaryreadwindow.h"
#include "frontend/displaywindow/chtmlwritewindow.h"
#include "frontend/displaywindow/cplainwritewindow.h"
#include "frontend/displaywindow/clexiconreadwindow.h"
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
        return new CBibleReadWindow(modules, parent);
    case CSwordModuleInfo::Commentary:
        return new CCommentaryReadWindow(modules, parent);
    case CSwordModuleInfo::Lexicon:
        return new CLexiconReadWindow(modules, parent);
    case CSwordModuleInfo::GenericBook:
        return new CBookReadWindow(modules, parent);
    // A type without a read window of its own ends here with a warning and null.
    default:
        qWarning("unknown module type");
        return nullptr;
    }
}

CDisplayWindow* CDisplayWindowFactory::createWriteInstance(QList<CSwordModuleInfo*> modules,
                                                           CMDIArea* parent,
                                                           CDisplayWindow::WriteWindowType type) {
    if (modules.isEmpty() || modules.first() == nullptr)
        return nullptr;
    // Any value other than WriteWindowHtml gives the plain-text window.
    if (type == CDisplayWindow::WriteWindowHtml)
        return new CHTMLWriteWindow(modules, parent);
    return new CPlainWriteWindow(modules, parent);
}

// Works on class names: inherits() also matches base classes declared with Q_OBJECT, so renaming a
// window class means changing its string here. A null or unrelated object gives UnknownType.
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
