#include "backend/drivers/cswordbookmoduleinfo.h"

#include <algorithm>

#include <swmodule.h>
#include <treekeyidx.h>

CSwordBookModuleInfo::CSwordBookModuleInfo(sword::SWModule* module, CSwordBackend* backend)
    : CSwordModuleInfo(module, backend), m_depth(-1) {}

sword::TreeKeyIdx* CSwordBookModuleInfo::tree() const {
    sword::TreeKeyIdx* key = dynamic_cast<sword::TreeKeyIdx*>(module()->getKey());
    Q_ASSERT(key);
    return key;
}

namespace {
void walk(sword::TreeKeyIdx* key, int level, int* depth) {
    *depth = std::max(*depth, level);
    if (!key->hasChildren())
        return;
    const unsigned long saved = key->getOffset();
    if (key->firstChild()) {
        do {
            walk(key, level + 1, depth);
        } while (key->nextSibling());
    }
    key->setOffset(saved);
}
} // namespace

int CSwordBookModuleInfo::depth() {
    if (m_depth == -1) {
        if (sword::TreeKeyIdx* key = tree()) {
            key->root();
            int d = 0;
            walk(key, 0, &d);
            key->root();
            m_depth = d;
        }
    }
    return m_depth;
}
