/*
 * Works out the first and last key of the chapter that holds the given verse and has
 * CDisplayRendering render the range between them. A single verse key is moved from the start to
 * the end of the chapter, and its text is taken at both places. All the works are passed on, but
 * the first one alone sets the limits of the range.
 */
#include "backend/rendering/cchapterdisplay.h"

#include <swmodule.h>
#include <versekey.h>

#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/rendering/cdisplayrendering.h"

namespace Rendering {

QString CChapterDisplay::text(const QList<CSwordModuleInfo*>& modules, const QString& keyName,
                              const CSwordBackend::DisplayOptions& displayOptions,
                              const CSwordBackend::FilterOptions& filterOptions) {
    using Settings = CTextRendering::KeyTreeItem::Settings;

    Q_ASSERT(!modules.isEmpty());
    Q_ASSERT(!keyName.isEmpty());
    if (modules.isEmpty() || !modules.first() || keyName.isEmpty())
        return QString();
    CSwordModuleInfo* module = modules.first();
    Q_ASSERT(module->type() == CSwordModuleInfo::Bible);
    // verseCount() below exists for Bibles, so any other work yields an empty string where
    // Q_ASSERT is compiled out.
    auto* bible = dynamic_cast<CSwordBibleModuleInfo*>(module);
    if (!bible)
        return QString();

    // Verses joined to the one before would otherwise be repeated.
    if (modules.count() == 1)
        module->module()->setSkipConsecutiveLinks(true);

    const Settings settings(false, displayOptions.verseNumbers ? Settings::KeyFaceVerseNumber
                                                               : Settings::KeyFaceNone);

    if (auto* moduleKey = dynamic_cast<sword::VerseKey*>(module->module()->getKey()))
        moduleKey->setIntros(true);
    CSwordVerseKey k1(module);
    // Introductions sit at chapter 0 or verse 0, so they must be switched on before the key is
    // moved there.
    k1.setIntros(true);
    k1.key(keyName);

    // John 1:5 starts the page at chapter 0, verse 0 of John, while Romans 8:3 starts it at
    // chapter 8, verse 0, the chapter introduction.
    if (k1.getChapter() == 1)
        k1.setChapter(0); // the page begins with the book introduction
    k1.setVerse(0);
    const QString startKey = k1.key();

    // The end lies in a real chapter, also when the given key was itself the book introduction.
    if (k1.getChapter() == 0)
        k1.setChapter(1);
    // Book numbers count across both testaments.
    unsigned bookNumber = static_cast<unsigned>(k1.getBook());
    // getBook() counts within its testament: Matthew is 1 there, and with 39 books in the Old
    // Testament it becomes 40. The count is read from a copy, so k1 stays in its own testament.
    if (k1.getTestament() > 1) {
        sword::VerseKey oldTestament(k1);
        oldTestament.setTestament(1);
        bookNumber += static_cast<unsigned>(oldTestament.getBookMax());
    }
    k1.setVerse(static_cast<int>(bible->verseCount(bookNumber, static_cast<unsigned>(k1.getChapter()))));
    const QString endKey = k1.key();

    CDisplayRendering render(displayOptions, filterOptions);
    return render.renderKeyRange(startKey, endKey, modules, keyName, settings);
}

} // namespace Rendering
