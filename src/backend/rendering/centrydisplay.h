#ifndef LUMORA_CENTRYDISPLAY_H
#define LUMORA_CENTRYDISPLAY_H

#include <QList>
#include <QString>

#include <swdisp.h>

#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"

class CSwordModuleInfo;

namespace Rendering {

/**
 * Page of one entry in one or more works; for the first verse of a chapter the
 * introductions come first. Attached to commentaries and lexicons.
 */
class CEntryDisplay : public sword::SWDisplay, public CPointers {
public:
    ~CEntryDisplay() override = default;

    /** The library's own display call; pages are made through text() only. */
    char display(sword::SWModule&) override { return 0; }

    virtual QString text(const QList<CSwordModuleInfo*>& modules, const QString& keyName,
                         const CSwordBackend::DisplayOptions& displayOptions,
                         const CSwordBackend::FilterOptions& filterOptions);
};

} // namespace Rendering

#endif
