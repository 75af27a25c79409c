#include "backend/drivers/cswordbookmoduleinfo.h"
#include "backend/keys/lmwalkguard.h"

#include <algorithm>
#include <vector>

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
/// Depth of the tree below the key's node, walked depth first with a stack
/// of its own instead of recursion; a node is entered once, so a damaged
/// tree whose links run in a circle still ends.
int treeDepth(sword::TreeKeyIdx* key, LmWalkGuard* seen) {
    const unsigned long start = key->getOffset();
    std::vector<unsigned long> above; // the nodes over the current one
    int depth = 0;
    bool enter = true;
    for (;;) {
        if (enter && key->hasChildren()) {
            const unsigned long here = key->getOffset();
            if (key->firstChild() && seen->fresh(key->getOffset())) {
                above.push_back(here);
                depth = std::max(depth, static_cast<int>(above.size()));
                continue;
            }
            key->setOffset(here);
        }
        if (above.empty())
            break;
        if (key->nextSibling() && seen->fresh(key->getOffset())) {
            enter = true;
            continue;
        }
        key->setOffset(above.back());
        above.pop_back();
        enter = false;
    }
    key->setOffset(start);
    return depth;
}
} // namespace

int CSwordBookModuleInfo::depth() {
    if (m_depth == -1) {
        if (sword::TreeKeyIdx* key = tree()) {
            key->root();
            int d = 0;
            LmWalkGuard seen(QStringLiteral("tree of ") + name());
            seen.fresh(key->getOffset());
            d = treeDepth(key, &seen);
            key->root();
            m_depth = d;
        }
    }
    return m_depth;
}
