/*
 * Turns the items of a key tree into HTML. initRendering() hands the filter options to the backend
 * and has to run before entries are read, since the text depends on them. renderEntry() reads an
 * item through a key, puts section headings before it, asks the virtual entryLink() for its name
 * and calls itself for the children. An item with one work becomes a div, one with several works a
 * table row with a cell for each. finishText() places the joined result in the export template.
 */
#include "backend/rendering/chtmlexportrendering.h"

#include <cctype>
#include <memory>

#include <QObject>
#include <QStringBuilder>

#include <swmodule.h>
#include <versekey.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cdisplaytemplatemgr.h"
#include "backend/managers/clanguagemgr.h"
#include "util/cpointers.h"

namespace Rendering {

namespace {

// Falls back to the code stored in the work itself when the language manager has no valid entry
// for it.
QString languageCode(const CSwordModuleInfo* module) {
    const CLanguageMgr::Language* lang = module->language();
    if (lang && lang->isValid())
        return lang->abbrev();
    return QString::fromUtf8(module->module()->getLanguage());
}

QString directionOf(const CSwordModuleInfo* module) {
    return module->textDirection() == CSwordModuleInfo::RightToLeft ? QStringLiteral("rtl")
                                                                     : QStringLiteral("ltr");
}

/** True when the HTML shows anything once its tags are taken out. */
bool showsText(const QString& html) {
    // "<b> </b>" shows nothing, while "<b>x</b>" does. Entities are not decoded, so "&nbsp;"
    // counts as text.
    const int size = html.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            const int close = html.indexOf(QLatin1Char('>'), i + 1);
            if (close == -1)
                return true; // an open bracket without end is text
            // The loop goes on behind the closing bracket, so nothing inside a tag is taken for
            // text.
            i = close;
        } else if (!c.isSpace()) {
            return true;
        }
    }
    return false;
}

/** True when the markup has anything but tags and blanks. */
bool hasText(const sword::SWBuf& markup) {
    // Unlike showsText(), an opening bracket without end hides all that follows it. The cast is
    // needed because isspace() is undefined for negative values, which UTF-8 bytes give where char
    // is signed.
    bool inTag = false;
    for (const char* c = markup.c_str(); *c; ++c) {
        if (*c == '<')
            inTag = true;
        else if (*c == '>')
            inTag = false;
        else if (!inTag && !std::isspace(static_cast<unsigned char>(*c)))
            return true;
    }
    return false;
}

} // namespace

CHTMLExportRendering::CHTMLExportRendering(const Settings& settings,
                                           const CSwordBackend::DisplayOptions& displayOptions,
                                           const CSwordBackend::FilterOptions& filterOptions)
    : m_displayOptions(displayOptions), m_filterOptions(filterOptions), m_settings(settings) {}

void CHTMLExportRendering::initRendering() {
    // Forgetting the last work makes the first entry of a run compute its language and direction
    // afresh.
    m_attributesOf = nullptr;
    if (CSwordBackend* backend = CPointers::backend())
        backend->setFilterOptions(m_filterOptions);
}

QString CHTMLExportRendering::renderEntry(const KeyTreeItem& item, CSwordKey* k) {
    // Ready-made content replaces the reading of any work; the item's children follow inside the
    // same div.
    if (item.hasAlternativeContent()) {
        QString entry = item.settings().highlight ? QStringLiteral("<div class=\"currententry\">")
                                                  : QStringLiteral("<div class=\"entry\">");
        entry.append(item.getAlternativeContent());
        const KeyTree& children = *item.childList();
        if (!children.isEmpty()) {
            const QList<CSwordModuleInfo*> childModules = collectModules(children);
            // Position 5 is just behind "<div ", so the result reads like <div dir="ltr"
            // class="entry">. Children from several works leave the direction unset.
            if (childModules.count() == 1)
                entry.insert(5, QStringLiteral("dir=\"%1\" ").arg(directionOf(childModules.first())));
            for (const KeyTreeItem* child : children)
                entry.append(renderEntry(*child));
        }
        entry.append(QStringLiteral("</div>"));
        return entry;
    }

    const QList<CSwordModuleInfo*>& modules = item.modules();
    if (modules.isEmpty() || !modules.first())
        return QStringLiteral("");

    std::unique_ptr<CSwordKey> ownKey;
    CSwordKey* key = k;
    // Without a key from the caller a new one is made for this item and deleted on return.
    if (!key) {
        ownKey.reset(CSwordKey::createInstance(modules.first()));
        key = ownKey.get();
    }
    if (!key)
        return QStringLiteral("");

    // Set before the key text is, since the item may be an introduction with chapter or verse 0.
    if (auto* vk = dynamic_cast<sword::VerseKey*>(key)) {
        if (!vk->isIntros())
            vk->setIntros(true);
    }

    const bool table = modules.count() > 1;
    QString renderedText = table ? QStringLiteral("\n\t\t<tr>\n") : QStringLiteral("\n");

    // renderKeyTree hands in a key already standing on this item of its one work.
    const bool positioned = k && modules.count() == 1 && k->module() == modules.first();

    for (CSwordModuleInfo* module : modules) {
        if (!module)
            continue;
        if (!positioned) {
            key->module(module);
            key->key(item.key());
        }

        // Runs of entries from the same work reuse these strings; a parallel page computes them
        // anew for each change of column.
        if (module != m_attributesOf) {
            m_langAttr = QStringLiteral("xml:lang=\"%1\" lang=\"%1\"").arg(languageCode(module).toHtmlEscaped());
            m_direction = directionOf(module);
            m_attributesOf = module;
        }
        // Local copies are needed because rendering the children below can put another work's
        // values into the members before this entry is written out.
        const QString langAttr = m_langAttr;
        const QString direction = m_direction;

        // Must come before the headings, as reading the entry is what fills the attributes they
        // are taken from.
        const QString entryText = key->renderedText();

        QString entry;
        if (m_filterOptions.headings) {
            sword::SWModule* swModule = module->module();
            // Rendering the entry filled its attributes already; otherwise fill them
            // without rendering.
            if (!swModule->isProcessEntryAttributes() || entryText.isNull())
                swModule->renderText(static_cast<const char*>(nullptr), -1, false);
            // The headings are copied out first, so that the loop below can call renderText() on
            // the work without walking through its attribute map at the same time.
            QList<sword::SWBuf> headings;
            const sword::AttributeTypeList& attributes = swModule->getEntryAttributes();
            // The attributes are nested maps, "Heading" and then "Preverse", whose values are the
            // headings that stand before the verse. An entry without them leaves the list empty.
            const auto heading = attributes.find("Heading");
            if (heading != attributes.end()) {
                const auto preverse = heading->second.find("Preverse");
                if (preverse != heading->second.end()) {
                    for (const auto& value : preverse->second)
                        headings.append(value.second);
                }
            }
            // The attribute holds the heading's own markup (an OSIS title), which
            // must go through the work's filters like the entry itself.
            for (const sword::SWBuf& raw : headings) {
                if (!hasText(raw))
                    continue; // only milestones, nothing to read
                const QString html = QString::fromUtf8(swModule->renderText(raw.c_str()).c_str());
                // Tested again after filtering, because the filters may drop the words that the
                // raw markup had; an empty title div would still take up space.
                if (!showsText(html))
                    continue;
                entry.append(QStringLiteral("<div ") + langAttr + QStringLiteral(" class=\"sectiontitle\">")
                             + html + QStringLiteral("</div>"));
            }
        }

        // The key is lent to entryLink() for this one call. It is cleared before the children are
        // rendered, so a later reader cannot mistake it for the key of another entry.
        m_entryKey = key;
        const QString name = entryLink(item, module);
        m_entryKey = nullptr;
        QString children;
        // Children are rendered without a key and so make their own; the key of this entry stays
        // where it is.
        for (const KeyTreeItem* child : *item.childList())
            children.append(renderEntry(*child));

        const QLatin1String open = m_displayOptions.lineBreaks ? QLatin1String("<div ")
                                                               : QLatin1String("<div style=\"display: inline;\" ");
        // In a table the cell carries the class, so the div inside goes without one.
        const QLatin1String entryClass = table ? QLatin1String("")
                                         : item.settings().highlight ? QLatin1String("class=\"currententry\" ")
                                                                     : QLatin1String("class=\"entry\" ");
        const QLatin1String text = table ? QLatin1String("\t\t\t") : QLatin1String("\t\t");
        if (table) {
            renderedText += QLatin1String("\t\t<td class=\"")
                            % (item.settings().highlight ? QLatin1String("currententry") : QLatin1String("entry"))
                            % QLatin1String("\" ") % langAttr % QLatin1String(" dir=\"") % direction
                            % QLatin1String("\">\n");
        }
        // Headings come before the entry's div and not inside it. With addText off the name and
        // the children are still written, which gives a list of keys.
        renderedText += text % entry % open % entryClass % langAttr % QLatin1String(" dir=\"") % direction
                        % QLatin1String("\"><span class=\"entryname\" dir=\"ltr\">") % name
                        % QLatin1String("</span>") % (m_settings.addText ? entryText : QString()) % children
                        % QLatin1String("</div>\n");
        if (table)
            renderedText += QLatin1String("\t\t</td>\n");
    }

    if (table)
        renderedText.append(QStringLiteral("\t\t</tr>\n"));
    return renderedText;
}

// The plain form has no link and ignores the work; CDisplayRendering overrides it to add anchors.
QString CHTMLExportRendering::entryLink(const KeyTreeItem& item, CSwordModuleInfo*) {
    // Keys come from the works' own files.
    return item.key().toHtmlEscaped();
}

QString CHTMLExportRendering::finishText(const QString& text, const KeyTree& tree) {
    const QList<CSwordModuleInfo*> modules = collectModules(tree);
    const CLanguageMgr::Language* lang = modules.isEmpty() ? nullptr : modules.first()->language();

    CDisplayTemplateMgr::Settings settings;
    settings.modules = modules;
    // Exports name a language only for a page of one work whose language is valid; all other pages
    // are marked "unknown".
    settings.langAbbrev = (modules.count() == 1 && lang && lang->isValid()) ? lang->abbrev()
                                                                          : QStringLiteral("unknown");
    if (modules.count() == 1)
        settings.pageDirection = directionOf(modules.first());
    else
        settings.pageDirection = QString();

    // The template name passes through tr(), so the name asked for depends on the language of the
    // interface.
    return CPointers::displayTemplateManager()->fillTemplate(QObject::tr("Export"), text, settings);
}

} // namespace Rendering
