#ifndef LUMORA_CCHAPTERDISPLAY_H
#define LUMORA_CCHAPTERDISPLAY_H

#include "backend/rendering/centrydisplay.h"

namespace Rendering {

/** Page of a whole Bible chapter with the current verse marked. */
class CChapterDisplay : public CEntryDisplay {
public:
    QString text(const QList<CSwordModuleInfo*>& modules, const QString& keyName,
                 const CSwordBackend::DisplayOptions& displayOptions,
                 const CSwordBackend::FilterOptions& filterOptions) override;
};

} // namespace Rendering

#endif
