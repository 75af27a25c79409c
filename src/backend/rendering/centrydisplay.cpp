/*
 * Builds the page of a single entry as a small key tree and has CDisplayRendering render it. For
 * Bibles and commentaries a verse key first looks for introductions to put before a first verse;
 * other works go straight to the entry. The tree holds plain pointers, so its items are deleted
 * once the page is made.
 */
#include "backend/rendering/centrydisplay.h"

#include <swmodule.h>
#include <versekey.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/rendering/cdisplayrendering.h"

namespace Rendering {

QString CEntryDisplay::text(const QList<CSwordModuleInfo*>& modules, const QString& keyName,
                            const CSwordBackend::DisplayOptions& displayOptions,
                            const CSwordBackend::FilterOptions& filterOptions) {
    using Settings = CTextRendering::KeyTreeItem::Settings;
    using KeyTreeItem = CTextRendering::KeyTreeItem;

    if (modules.isEmpty() || !modules.first())
        return QString();

    CDisplayRendering render(displayOptions, filterOptions);
    CSwordModuleInfo* module = modules.first();
    CTextRendering::KeyTree tree;

    if (module->type() == CSwordModuleInfo::Bible || module->type() == CSwordModuleInfo::Commentary) {
        if (auto* moduleKey = dynamic_cast<sword::VerseKey*>(module->module()->getKey()))
            moduleKey->setIntros(true);
        CSwordVerseKey k1(module);
        k1.setIntros(true);
        k1.key(keyName);

        // Genesis 1:1 can give three items: book introduction, chapter introduction and the verse.
        // John 3:1 gives at most two, and John 3:16 just the verse.
        if (k1.getVerse() == 1) {
            const Settings introSettings(false, Settings::KeyFaceNone);
            if (k1.getChapter() == 1) {
                k1.setChapter(0); // book introduction
                k1.setVerse(0);
                // Only the first work is asked whether it has an introduction, but the item is
                // then rendered for all the works.
                if (!k1.rawText().isEmpty())
                    tree.append(new KeyTreeItem(k1.key(), modules, introSettings));
                // Chapter 1 must be set again, or the next step would read the book introduction a
                // second time.
                k1.setChapter(1);
            }
            k1.setVerse(0); // chapter introduction
            if (!k1.rawText().isEmpty())
                tree.append(new KeyTreeItem(k1.key(), modules, introSettings));
        }
    }

    // The entry uses keyName and not k1, which may by now stand on an introduction.
    tree.append(new KeyTreeItem(keyName, modules, Settings(false, Settings::KeyFaceShortReference)));
    const QString page = render.renderKeyTree(tree);
    qDeleteAll(tree);
    return page;
}

} // namespace Rendering
