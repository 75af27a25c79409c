#ifndef LUMORA_CBOOKDISPLAY_H
#define LUMORA_CBOOKDISPLAY_H

#include "backend/rendering/centrydisplay.h"
#include "backend/rendering/ctextrendering.h"

class CSwordTreeKey;

namespace Rendering {

/** Page of a general book: the section around a key down to the work's display level. */
class CBookDisplay : public CEntryDisplay {
public:
    QString text(const QList<CSwordModuleInfo*>& modules, const QString& keyName,
                 const CSwordBackend::DisplayOptions& displayOptions,
                 const CSwordBackend::FilterOptions& filterOptions) override;

protected:
    void setupRenderTree(CSwordTreeKey* key, CTextRendering::KeyTree* tree, const QString& highlightKey);
};

} // namespace Rendering

#endif
