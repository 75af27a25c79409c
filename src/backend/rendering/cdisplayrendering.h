#ifndef LUMORA_CDISPLAYRENDERING_H
#define LUMORA_CDISPLAYRENDERING_H

#include "backend/rendering/chtmlexportrendering.h"

namespace Rendering {

/**
 * Renders the pages of the read windows, previews and the settings preview:
 * entry names are anchors with internal links, and the page is wrapped in the
 * display template chosen by the user.
 */
class CDisplayRendering : public CHTMLExportRendering {
public:
    CDisplayRendering(const CSwordBackend::DisplayOptions& displayOptions,
                      const CSwordBackend::FilterOptions& filterOptions);

    /** Anchor name of a key: blanks removed, ":" turned into "_". */
    static QString keyToHTMLAnchor(const QString& key);

protected:
    QString entryLink(const KeyTreeItem& item, CSwordModuleInfo* module) override;
    QString finishText(const QString& text, const KeyTree& tree) override;

    /** "rtl" or "ltr" for a page of one work, empty for several works. */
    static QString pageDirection(const QList<CSwordModuleInfo*>& modules);
};

} // namespace Rendering

#endif
