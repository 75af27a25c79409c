#ifndef CSWORDBOOKMODULEINFO_H
#define CSWORDBOOKMODULEINFO_H

#include "backend/drivers/cswordmoduleinfo.h"

namespace sword {
class TreeKeyIdx;
}

/// A general book, whose entries form a tree.
class CSwordBookModuleInfo : public CSwordModuleInfo {
    Q_OBJECT

public:
    CSwordBookModuleInfo(sword::SWModule* module, CSwordBackend* backend = nullptr);

    ModuleType type() const override { return GenericBook; }

    /// Greatest depth of the tree; the root has depth 0.
    int depth();
    sword::TreeKeyIdx* tree() const;

private:
    int m_depth;
};

#endif
