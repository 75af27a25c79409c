#ifndef LUMORA_CPLAINTEXTEXPORTRENDERING_H
#define LUMORA_CPLAINTEXTEXPORTRENDERING_H

#include "backend/rendering/chtmlexportrendering.h"

namespace Rendering {

/** Renders key trees to plain text for saving and copying; no template. */
class CPlainTextExportRendering : public CHTMLExportRendering {
public:
    CPlainTextExportRendering(const Settings& settings,
                              const CSwordBackend::DisplayOptions& displayOptions,
                              const CSwordBackend::FilterOptions& filterOptions);

protected:
    QString renderEntry(const KeyTreeItem& item, CSwordKey* key = nullptr) override;
    QString finishText(const QString& text, const KeyTree& tree) override;
};

} // namespace Rendering

#endif
