#ifndef LUMORA_CROSSREFRENDERING_H
#define LUMORA_CROSSREFRENDERING_H

#include "backend/rendering/chtmlexportrendering.h"

namespace InfoDisplay {

/// Renders the references of a cross-reference list for the information
/// panel: every entry headed by a link to it, no page around the result.
class CrossRefRendering : public Rendering::CHTMLExportRendering {
public:
    CrossRefRendering(const CSwordBackend::DisplayOptions& displayOptions,
                      const CSwordBackend::FilterOptions& filterOptions);

protected:
    QString finishText(const QString& text, const KeyTree& tree) override;
    QString entryLink(const KeyTreeItem& item, CSwordModuleInfo* module) override;
};

} // namespace InfoDisplay

#endif
