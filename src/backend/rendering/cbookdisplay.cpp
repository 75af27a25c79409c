/*
 * Builds the HTML page for one key of a general book. The work's configured display level decides
 * between a page of a single entry and a page of a whole section. For a section, text() counts the
 * levels around the key, climbs a number of parents derived from the display level, and has
 * setupRenderTree() collect the nodes below into a key tree for CDisplayRendering. One tree key is
 * moved about throughout, and saved node offsets serve to bring it back.
 */
#include "backend/rendering/cbookdisplay.h"

#include <memory>
#include <vector>

#include <QSet>

#include "backend/drivers/cswordbookmoduleinfo.h"
#include "backend/keys/cswordtreekey.h"
#include "backend/rendering/cdisplayrendering.h"

namespace Rendering {

namespace {

using KeyTreeItem = CTextRendering::KeyTreeItem;
using Settings = KeyTreeItem::Settings;

// The root of the tree may show as an empty key or as "/"; it has no entry of its own and ends the
// climb in text().
bool isTop(const QString& text) {
    return text.isEmpty() || text == QLatin1String("/");
}

/** True when the node was seen before; a damaged tree index may loop. */
bool seenBefore(QSet<unsigned long>& seen, unsigned long offset) {
    if (seen.contains(offset)) {
        qWarning("The tree of a book comes back to node %lu; the walk stops there", offset);
        return true;
    }
    // Asking also records the node, so ask once per visit: a second call for the same node answers
    // true.
    seen.insert(offset);
    return false;
}

/**
 * Appends the key's node and its following siblings to the list, each with its
 * subtree as children, walking with a stack of its own instead of recursion;
 * the key's position is restored.
 */
void appendSiblings(CSwordTreeKey* key, CTextRendering::KeyTree* list, const QString& highlightKey,
                    QSet<unsigned long>& seen) {
    // One open level of the walk. The node field is read only after a deeper level has been
    // popped, and by then an append has set it, so its initial 0 is not used as an offset.
    struct Level {
        CTextRendering::KeyTree* list;
        unsigned long first; // where the level's walk began
        unsigned long node;  // the node appended last
    };
    std::vector<Level> levels{{list, key->getOffset(), 0}};
    bool onNode = true; // the key stands on a node still to be appended
    while (!levels.empty()) {
        // The seen set is consulted only when the key stands on a new node. A node met for the
        // second time ends its level just as a missing sibling does.
        if (onNode && !seenBefore(seen, key->getOffset())) {
            const unsigned long offset = key->getOffset();
            const QString text = key->key();
            auto* item = new KeyTreeItem(text, key->module(),
                                         Settings(text == highlightKey, Settings::KeyFaceVerseNumber));
            levels.back().list->append(item);
            levels.back().node = offset;
            // firstChild() moves the key down, so the new level starts at the offset it has then;
            // the siblings of the current node wait until that level is popped.
            if (key->hasChildren() && key->firstChild()) {
                levels.push_back({item->childList(), key->getOffset(), 0});
                continue;
            }
            // The search for children may have moved the key, and nextSibling() must start from
            // the node just appended.
            key->setOffset(offset);
            onNode = key->nextSibling();
            continue;
        }
        // This matters for the outermost level, where it puts the key back where the caller had
        // it. For an inner level the offset is replaced below by the parent's node.
        key->setOffset(levels.back().first);
        levels.pop_back();
        if (levels.empty())
            break;
        key->setOffset(levels.back().node);
        onNode = key->nextSibling();
    }
}

} // namespace

QString CBookDisplay::text(const QList<CSwordModuleInfo*>& modules, const QString& keyName,
                           const CSwordBackend::DisplayOptions& displayOptions,
                           const CSwordBackend::FilterOptions& filterOptions) {
    Q_ASSERT(!modules.isEmpty());
    if (modules.isEmpty() || !modules.first())
        return QString();
    CSwordModuleInfo* module = modules.first();
    Q_ASSERT(module->type() == CSwordModuleInfo::GenericBook);
    if (module->type() != CSwordModuleInfo::GenericBook)
        return QString();

    CSwordBackend::DisplayOptions options = displayOptions;
    // Without line breaks renderEntry() would write each entry as an inline div, and the sections
    // would run together.
    options.lineBreaks = 1;
    CDisplayRendering render(options, filterOptions);
    const Settings itemSettings(false, Settings::KeyFaceVerseNumber);

    bool ok = false;
    // A missing or non-numeric setting counts as 0, which leads to the single entry page below.
    int displayLevel = module->config(CSwordModuleInfo::DisplayLevel).toInt(&ok);
    if (!ok)
        displayLevel = 0;

    std::unique_ptr<CSwordKey> baseKey(CSwordKey::createInstance(module));
    auto* key = dynamic_cast<CSwordTreeKey*>(baseKey.get());
    if (!key)
        return QString();
    key->key(keyName);
    const unsigned long offset = key->getOffset();

    auto singleEntry = [&]() {
        CTextRendering::KeyTree tree;
        tree.append(new KeyTreeItem(key->key(), module, itemSettings));
        const QString page = render.renderKeyTree(tree);
        key->setOffset(offset);
        qDeleteAll(tree);
        return page;
    };

    if (displayLevel <= 1 || isTop(key->key()))
        return singleEntry();

    // Levels are counted as the entry itself plus the steps up and down. For an entry nested as A,
    // B, C the steps to B and A count and the step onto the root does not, giving 3.
    int possibleLevels = 1;
    QSet<unsigned long> seen{offset};
    while (key->parent() && !isTop(key->key()) && !seenBefore(seen, key->getOffset()))
        ++possibleLevels;
    key->setOffset(offset);
    seen = {offset};
    while (key->firstChild() && !seenBefore(seen, key->getOffset()))
        ++possibleLevels;

    if (possibleLevels < displayLevel)
        return singleEntry();

    // A level of 3 in a chain of 3 becomes 2, so the loop below climbs one parent instead of two.
    // A level of 2 is left as it is.
    if (displayLevel > 2 && displayLevel == possibleLevels)
        --displayLevel;

    for (int i = 0; i < displayLevel - 1; ++i) {
        if (!key->parent())
            return singleEntry();
    }

    CTextRendering::KeyTree tree;
    const QString top = key->key();
    // The section's top node and its direct children go into the same list; only deeper nodes are
    // nested as children of their items.
    tree.append(new KeyTreeItem(top, module, Settings(top == keyName, Settings::KeyFaceVerseNumber)));
    if (key->firstChild())
        setupRenderTree(key, &tree, keyName);

    const QString page = render.renderKeyTree(tree);
    key->setOffset(offset);
    qDeleteAll(tree);
    return page;
}

// Expects the key on the first node to be listed, not on its parent. The set of seen nodes is new
// for each call.
void CBookDisplay::setupRenderTree(CSwordTreeKey* key, CTextRendering::KeyTree* tree,
                                   const QString& highlightKey) {
    QSet<unsigned long> seen;
    appendSiblings(key, tree, highlightKey, seen);
}

} // namespace Rendering
