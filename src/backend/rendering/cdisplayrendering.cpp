/*
 * Supplies the steps in which a page on screen differs from an exported one. The inherited
 * renderEntry() calls entryLink() for each work of an entry, with m_entryKey set to the key it has
 * just read through, and puts the result into the entry's name span. finishText() then fills the
 * joined entries into the display template set in the configuration. Anchor names come from
 * keyToHTMLAnchor(), so whatever jumps to an entry must form its name the same way.
 */
#include "backend/rendering/cdisplayrendering.h"

#include <memory>

#include <QDebug>
#include <QStringBuilder>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cdisplaytemplatemgr.h"
#include "backend/managers/clanguagemgr.h"
#include "backend/managers/referencemanager.h"
#include "util/cpointers.h"

namespace Rendering {

CDisplayRendering::CDisplayRendering(const CSwordBackend::DisplayOptions& displayOptions,
                                     const CSwordBackend::FilterOptions& filterOptions)
    : CHTMLExportRendering(Settings(true), displayOptions, filterOptions) {}

// "John 3:16" becomes "John3_16". Other characters stay, so the result still has to be escaped
// before it goes into HTML.
QString CDisplayRendering::keyToHTMLAnchor(const QString& key) {
    QString anchor;
    anchor.reserve(key.size());
    for (const QChar c : key) {
        if (c.isSpace())
            continue;
        anchor.append(c == QLatin1Char(':') ? QLatin1Char('_') : c);
    }
    return anchor;
}

QString CDisplayRendering::entryLink(const KeyTreeItem& item, CSwordModuleInfo* module) {
    using Face = KeyTreeItem::Settings;
    const bool isBible = module && module->type() == CSwordModuleInfo::Bible;

    // The key the entry was just read through, or one of our own.
    auto* current = dynamic_cast<CSwordVerseKey*>(m_entryKey);
    std::unique_ptr<CSwordVerseKey> own;
    // The reader's key is reused only if it belongs to this very work, which saves parsing the key
    // text again. Works other than Bibles get a key that is never positioned; it merely gives the
    // reference below something to refer to, as their names come from item.key().
    if (!isBible || !current || current->module() != module) {
        own = std::make_unique<CSwordVerseKey>(module);
        own->setIntros(true);
        if (isBible)
            own->key(item.key());
    }
    CSwordVerseKey& vk = own ? *own : *current;
    // Introductions carry no entry name and no anchor.
    if (isBible && vk.getVerse() == 0)
        return QString();

    QString linkText;
    // For John 3:16 in a Bible the verse number face gives "16". Other works have no verse to show
    // and use the item's whole key for each face but KeyFaceNone.
    switch (item.settings().keyRenderingFace) {
    case Face::KeyFaceNone:
        break;
    case Face::KeyFaceShortReference:
        linkText = isBible ? QString::fromUtf8(vk.getShortText()) : item.key();
        break;
    case Face::KeyFaceFullReference:
        linkText = isBible ? vk.key() : item.key();
        break;
    case Face::KeyFaceVerseNumber:
        linkText = isBible ? QString::number(vk.getVerse()) : item.key();
        break;
    default:
        linkText = item.key();
        break;
    }

    const QString anchor = keyToHTMLAnchor(item.key());
    // An entry without a visible name still gets its anchor, so that the page can be scrolled to
    // it.
    if (linkText.isEmpty())
        return QStringLiteral("<a name=\"") + anchor.toHtmlEscaped() + QStringLiteral("\"></a>");

    const QString href = module ? ReferenceManager::encodeHyperlink(
                                      module->name(), item.key(),
                                      ReferenceManager::typeFromModule(module->type()))
                                : QString();
    // Names and links are escaped because a key may hold quotes or angle brackets, which would end
    // the attribute or start a tag.
    return QLatin1String("<a name=\"") % anchor.toHtmlEscaped() % QLatin1String("\" href=\"")
           % href.toHtmlEscaped() % QLatin1String("\">") % linkText.toHtmlEscaped() % QLatin1String("</a>\n");
}

QString CDisplayRendering::finishText(const QString& text, const KeyTree& tree) {
    qDebug() << "CDisplayRendering::finishText";
    const QList<CSwordModuleInfo*> modules = collectModules(tree);
    const CLanguageMgr::Language* lang = modules.isEmpty() ? CPointers::languageMgr()->defaultLanguage()
                                                           : modules.first()->language();

    CDisplayTemplateMgr::Settings settings;
    settings.modules = modules;
    // The template gets a language only when the page has one work; with several, no single
    // language fits the whole page.
    if (modules.count() == 1 && lang && lang->isValid())
        settings.langAbbrev = lang->abbrev();
    settings.pageDirection = pageDirection(modules);

    return CPointers::displayTemplateManager()->fillTemplate(CLMConfig::get(CLMConfig::displayStyle), text,
                                                             settings);
}

QString CDisplayRendering::pageDirection(const QList<CSwordModuleInfo*>& modules) {
    // With several works the direction is left open here, since renderEntry() writes a dir
    // attribute on each work's own cell.
    if (modules.count() != 1)
        return QString();
    return modules.first()->textDirection() == CSwordModuleInfo::RightToLeft ? QStringLiteral("rtl")
                                                                             : QStringLiteral("ltr");
}

} // namespace Rendering
