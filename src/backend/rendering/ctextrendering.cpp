/*
 * Turns keys of one or several works into a single page, leaving the markup of entries and page to
 * the subclass hooks. The order of the hooks is fixed: initRendering(), then renderEntry() for the
 * top-level items in sequence, then finishText() with the joined text and the tree. A single key
 * is wrapped in a one-item tree and takes that path through renderKeyTree(); a verse range is
 * walked into a tree first, and with one work it is rendered during the walk. Nodes own their
 * children, while a top-level tree belongs to the code that built it.
 */
#include "backend/rendering/ctextrendering.h"

#include <memory>

#include <QtGlobal>

#include <versekey.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/keys/cswordversekey.h"

namespace Rendering {

using KeyTreeItem = CTextRendering::KeyTreeItem;

KeyTreeItem::KeyTreeItem() = default;

KeyTreeItem::KeyTreeItem(const QString& key, const CSwordModuleInfo* module, const Settings& settings)
    : m_settings(settings), m_key(key) {
    m_modules.append(const_cast<CSwordModuleInfo*>(module));
}

KeyTreeItem::KeyTreeItem(const QString& key, const QList<CSwordModuleInfo*>& modules,
                         const Settings& settings)
    : m_settings(settings), m_modules(modules), m_key(key) {}

// Such an item has no work and an empty key, so collectModules() gains nothing from it and a page
// made only of these is rendered without a shared key.
KeyTreeItem::KeyTreeItem(const QString& content, const Settings& settings)
    : m_settings(settings), m_alternativeContent(content) {}

KeyTreeItem::KeyTreeItem(const KeyTreeItem& other)
    : m_settings(other.m_settings),
      m_modules(other.m_modules),
      m_key(other.m_key),
      m_stopKey(other.m_stopKey),
      m_alternativeContent(other.m_alternativeContent) {
    // The destructor deletes the children, so copying the pointers alone would delete them twice.
    // Each child is copied through this same constructor, which carries the copy down to the
    // deepest level.
    for (const KeyTreeItem* child : other.m_childList)
        m_childList.append(new KeyTreeItem(*child));
}

// Fills the children according to the type of the work, then builds the heading as alternative
// content. The item therefore carries both: hasAlternativeContent() is true and the verses hang
// below it.
KeyTreeItem::KeyTreeItem(const QString& startKey, const QString& stopKey, CSwordModuleInfo* module,
                         const Settings& settings)
    : m_settings(settings), m_key(startKey), m_stopKey(stopKey) {
    Q_ASSERT(module);
    m_modules.append(module);

    switch (module->type()) {
    case CSwordModuleInfo::Bible: {
        // Children take over how the key is shown but not the highlight.
        const Settings childSettings(false, settings.keyRenderingFace);
        CSwordVerseKey start(module);
        CSwordVerseKey stop(module);
        start.key(startKey);
        stop.key(stopKey);
        if (!startKey.isEmpty() && !stopKey.isEmpty()) {
            bool ok = true;
            // The end verse is included: 1:1 to 1:3 gives three children. The result of next() is
            // needed too, since at the end of the work the key could otherwise stay at or before
            // stop and the loop would not end.
            while (ok && start._compare(stop) <= 0) {
                m_childList.append(new KeyTreeItem(start.key(), module, childSettings));
                ok = start.next(CSwordVerseKey::UseVerse);
            }
        } else if (startKey.isEmpty()) {
            // An empty start key still gives one child, with an empty key. A start without a stop
            // key gives none.
            m_childList.append(new KeyTreeItem(startKey, module, childSettings));
        }
        break;
    }
    case CSwordModuleInfo::Commentary:
    case CSwordModuleInfo::Lexicon:
    case CSwordModuleInfo::GenericBook:
        // These works are not walked from start to stop: the start key becomes the only child,
        // shown without a key face.
        m_childList.append(new KeyTreeItem(startKey, module, Settings(false, Settings::KeyFaceNone)));
        break;
    default:
        break;
    }

    QString heading;
    if (startKey == stopKey) {
        heading = startKey.toHtmlEscaped();
    } else {
        const QByteArray lower = startKey.toUtf8();
        const QByteArray upper = stopKey.toUtf8();
        // The heading is worked out in the KJV versification, whatever work the range belongs to.
        sword::VerseKey range(lower.constData(), upper.constData(), "KJV");
        // The bound accessors share one temporary key: copy each at once.
        const sword::VerseKey lo(range.getLowerBound());
        const sword::VerseKey hi(range.getUpperBound());
        // The heading leaves out what both ends share. Within one chapter, 1:1 to 1:3 ends in "1:1
        // - 3"; across chapters of the same book, 1:1 to 2:3 ends in "1:1 - 2:3". Different books,
        // or testaments, need the library's full range text.
        if (lo.getTestament() == hi.getTestament() && lo.getBook() == hi.getBook()) {
            if (lo.getChapter() == hi.getChapter())
                heading = QStringLiteral("%1 - %2").arg(QString::fromUtf8(lo.getText())).arg(hi.getVerse());
            else
                heading = QStringLiteral("%1 - %2:%3")
                              .arg(QString::fromUtf8(lo.getText()))
                              .arg(hi.getChapter())
                              .arg(hi.getVerse());
        } else {
            heading = QString::fromUtf8(range.getRangeText());
        }
    }
    heading.append(QStringLiteral(" (")).append(module->name().toHtmlEscaped()).append(QStringLiteral(")"));
    m_alternativeContent = QStringLiteral("<div class=\"rangeheading\" dir=\"ltr\">") + heading
                           + QStringLiteral("</div>");
}

KeyTreeItem::~KeyTreeItem() {
    qDeleteAll(m_childList);
}

QList<CSwordModuleInfo*> CTextRendering::collectModules(const KeyTree& tree) const {
    QList<CSwordModuleInfo*> modules;
    for (const KeyTreeItem* item : tree) {
        Q_ASSERT(item);
        for (CSwordModuleInfo* module : item->modules()) {
            // The linear search keeps the order of first appearance, which decides the work that
            // modules.first() gives to renderKeyTree().
            if (!modules.contains(module))
                modules.append(module);
        }
    }
    return modules;
}

// Renders the top-level items only; their children are left to renderEntry(). The tree is read,
// not taken over, so the caller still has to delete its items.
QString CTextRendering::renderKeyTree(const KeyTree& tree) {
    initRendering();
    const QList<CSwordModuleInfo*> modules = collectModules(tree);

    // One key object re-pointed for every item is much cheaper than one per item.
    std::unique_ptr<CSwordKey> key;
    // With no work or with several there is no single key type to share, and renderEntry() gets a
    // null key instead.
    if (modules.count() == 1)
        key.reset(CSwordKey::createInstance(modules.first()));

    QString text;
    for (const KeyTreeItem* item : tree) {
        if (key) {
            // The shared key must be moved before the call, or the entry would be rendered with
            // the position of the previous item.
            key->key(item->key());
            text.append(renderEntry(*item, key.get()));
        } else {
            text.append(renderEntry(*item, nullptr));
        }
    }
    return finishText(text, tree);
}

// Returns an empty string if the start lies after the stop, or if the two differ and the first
// work is not addressed by verses. That first work also decides the key type and the verses walked
// for all the works.
QString CTextRendering::renderKeyRange(const QString& startKey, const QString& stopKey,
                                       const QList<CSwordModuleInfo*>& modules,
                                       const QString& highlightKey,
                                       const KeyTreeItem::Settings& keySettings) {
    Q_ASSERT(!modules.isEmpty());
    CSwordModuleInfo* module = modules.first();
    std::unique_ptr<CSwordKey> lowerBound(CSwordKey::createInstance(module));
    std::unique_ptr<CSwordKey> upperBound(CSwordKey::createInstance(module));
    if (!lowerBound || !upperBound)
        return QString();
    // Verse 0 entries (introductions) must be addressable.
    if (auto* vk = dynamic_cast<sword::VerseKey*>(lowerBound.get()))
        vk->setIntros(true);
    if (auto* vk = dynamic_cast<sword::VerseKey*>(upperBound.get()))
        vk->setIntros(true);
    // The texts are set only after intros are switched on, because a key that does not allow them
    // would move a verse 0 reference elsewhere while parsing it.
    lowerBound->key(startKey);
    upperBound->key(stopKey);

    // Comparing positions needs the library's own key type, which is reached by a cast across the
    // class hierarchy.
    sword::SWKey* sw1 = dynamic_cast<sword::SWKey*>(lowerBound.get());
    sword::SWKey* sw2 = dynamic_cast<sword::SWKey*>(upperBound.get());
    Q_ASSERT(sw1 && sw2);
    if (!sw1 || !sw2)
        return QString();

    if (*sw1 == *sw2)
        return renderSingleKey(lowerBound->key(), modules, KeyTreeItem::Settings());

    if (*sw1 > *sw2)
        return QString();

    CSwordVerseKey* vkStart = dynamic_cast<CSwordVerseKey*>(lowerBound.get());
    CSwordVerseKey* vkStop = dynamic_cast<CSwordVerseKey*>(upperBound.get());
    Q_ASSERT(vkStart && vkStop);
    if (!vkStart || !vkStop)
        return QString();

    KeyTreeItem::Settings settings = keySettings;
    KeyTree tree;
    CSwordVerseKey walk(*vkStart);
    walk.setIntros(true);

    // With one work every entry is rendered while the walking key stands on it,
    // which spares reading each key text again; the page is the one
    // renderKeyTree makes of the same tree.
    const bool direct = modules.count() == 1;
    QString text;
    if (direct)
        initRendering();
    // The walking key is lent to renderEntry(), which has to leave it in place: the loop steps on
    // from wherever it stands afterwards.
    auto add = [&](KeyTreeItem* item) {
        tree.append(item);
        if (direct)
            text.append(renderEntry(*item, &walk));
    };

    bool ok = true;
    while (ok && walk._compare(*vkStop) <= 0) {
        const QString current = walk.key();
        // This compares text, so highlightKey must be spelled exactly as the walking key writes
        // itself. The settings object can be reused for each verse because every item keeps its
        // own copy.
        settings.highlight = !highlightKey.isEmpty() && highlightKey == current;
        // Chapter 0 is the introduction of a book. It yields two items, 0:0 and then the chapter
        // introduction 1:0, and the step below goes on from 1:0. Each item has to be added while
        // the key stands on it.
        if (walk.getChapter() == 0) {
            walk.setVerse(0);
            add(new KeyTreeItem(walk.key(), modules, settings));
            walk.setChapter(1);
            walk.setVerse(0);
            add(new KeyTreeItem(walk.key(), modules, settings));
        } else {
            add(new KeyTreeItem(current, modules, settings));
        }
        ok = walk.next(CSwordVerseKey::UseVerse);
    }

    // Both ways read the tree, so its items may be deleted only once the page is complete.
    const QString page = direct ? finishText(text, tree) : renderKeyTree(tree);
    qDeleteAll(tree);
    return page;
}

QString CTextRendering::renderSingleKey(const QString& key, const QList<CSwordModuleInfo*>& modules,
                                        const KeyTreeItem::Settings& keySettings) {
    KeyTree tree;
    tree.append(new KeyTreeItem(key, modules, keySettings));
    const QString page = renderKeyTree(tree);
    qDeleteAll(tree);
    return page;
}

} // namespace Rendering
