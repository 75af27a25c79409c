#include "backend/drivers/cswordbookmoduleinfo.h"
#include "backend/keys/lmwalkguard.h"

#include <algorithm>

#include <QSet>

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
/// Depth-first walk; a node is entered once, so a damaged tree whose links
/// run in a circle still ends.
void walk(sword::TreeKeyIdx* key, int level, int* depth, LmWalkGuard* seen) {
    *depth = std::max(*depth, level);
    if (!key->hasChildren())
        return;
    const unsigned long saved = key->getOffset();
    if (key->firstChild()) {
        while (seen->fresh(key->getOffset())) {
            walk(key, level + 1, depth, seen);
            if (!key->nextSibling())
                break;
        }
    }
    key->setOffset(saved);
}
} // namespace

int CSwordBookModuleInfo::depth() {
    if (m_depth == -1) {
        if (sword::TreeKeyIdx* key = tree()) {
            key->root();
            int d = 0;
            LmWalkGuard seen(QStringLiteral("tree of ") + name());
            seen.fresh(key->getOffset());
            walk(key, 0, &d, &seen);
            key->root();
            m_depth = d;
        }
    }
    return m_depth;
}
