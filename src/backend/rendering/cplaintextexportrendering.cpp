/*
 * Writes each item as its key followed by the stripped text of its works, one after another,
 * instead of HTML. Only renderEntry() and finishText() are replaced; the setting of filter options
 * is inherited.
 */
#include "backend/rendering/cplaintextexportrendering.h"

#include <memory>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"

namespace Rendering {

CPlainTextExportRendering::CPlainTextExportRendering(const Settings& settings,
                                                     const CSwordBackend::DisplayOptions& displayOptions,
                                                     const CSwordBackend::FilterOptions& filterOptions)
    : CHTMLExportRendering(settings, displayOptions, filterOptions) {}

// The caller's key is ignored and a new one made for each item. Child items are not visited.
QString CPlainTextExportRendering::renderEntry(const KeyTreeItem& item, CSwordKey*) {
    if (!m_settings.addText)
        return item.key() + QLatin1Char('\n');

    const QList<CSwordModuleInfo*>& modules = item.modules();
    Q_ASSERT(!modules.isEmpty());
    if (modules.isEmpty())
        return QString();

    std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(modules.first()));
    // The output for John 3:16 begins with "John 3:16:" on a line of its own, and each work then
    // adds its text and a line end.
    QString text = item.key() + QStringLiteral(":\n");
    if (!key)
        return text;
    for (CSwordModuleInfo* module : modules) {
        key->module(module);
        key->key(item.key());
        text.append(key->strippedText()).append(QLatin1Char('\n'));
    }
    return text;
}

QString CPlainTextExportRendering::finishText(const QString& text, const KeyTree&) {
    return text;
}

} // namespace Rendering
