#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_INSTALLEDFILTER_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_INSTALLEDFILTER_H

#include "backend/lmmoduletreeitem.h"

/// Lets in the works of a source that are not installed, or installed in an
/// older version only (versions compared as SWORD version numbers).
class InstalledFilter : public LMModuleTreeItem::Filter {
public:
    bool filter(CSwordModuleInfo* work) override;
};

#endif
