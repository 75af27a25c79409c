/*
 * Turns each entry of a reference list into a link and returns the joined text without a page
 * template. The visible text follows the entry's key face, while the link target is built from the
 * work's name, type and the entry's key.
 */
#include "frontend/crossrefrendering.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/referencemanager.h"

namespace InfoDisplay {

CrossRefRendering::CrossRefRendering(const CSwordBackend::DisplayOptions& displayOptions,
                                     const CSwordBackend::FilterOptions& filterOptions)
    : CHTMLExportRendering(Settings(true), displayOptions, filterOptions) {}

QString CrossRefRendering::finishText(const QString& text, const KeyTree&) {
    return text;
}

QString CrossRefRendering::entryLink(const KeyTreeItem& item, CSwordModuleInfo* module) {
    const bool isBible = module && module->type() == CSwordModuleInfo::Bible;
    // The verse key is filled and read only for Bibles; keys of other works need not be verse
    // references.
    CSwordVerseKey vk(module);
    if (isBible)
        vk.key(item.key());

    using Settings = KeyTreeItem::Settings;
    QString linkText;
    // For other works the short and full faces fall through to the verse number case, which shows
    // the key itself: a lexicon entry "Love" appears as "Love", while verse 16 of a Bible chapter
    // appears as "16".
    switch (item.settings().keyRenderingFace) {
        case Settings::KeyFaceNone:
            break;
        case Settings::KeyFaceShortReference:
            if (isBible) {
                linkText = QString::fromUtf8(vk.getShortText());
                break;
            }
            // fall through
        case Settings::KeyFaceFullReference:
            if (isBible) {
                linkText = vk.key();
                break;
            }
            // fall through
        case Settings::KeyFaceVerseNumber:
            linkText = isBible ? QString::number(vk.getVerse()) : item.key();
            break;
        default:
            linkText = item.key();
    }
    // KeyFaceNone ends here with empty text, and without a work there is no name or type to build
    // a target from.
    if (linkText.isEmpty() || !module)
        return QString();
    const QString url = ReferenceManager::encodeHyperlink(module->name(), item.key(),
                                                          ReferenceManager::typeFromModule(module->type()));
    // Passing both values in one arg() call fills the markers in a single pass, so a percent
    // sequence inside the address is not taken for a marker.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), linkText.toHtmlEscaped());
}

} // namespace InfoDisplay
