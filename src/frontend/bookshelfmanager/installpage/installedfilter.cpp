/*
 * Looks up the installed work by name in the main backend and compares both version entries to
 * decide whether an offer is let through.
 */
#include "frontend/bookshelfmanager/installpage/installedfilter.h"

#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"

#include <swversion.h>

bool InstalledFilter::filter(CSwordModuleInfo* work) {
    if (!work)
        return false;
    const CSwordModuleInfo* const installed = CPointers::backend()->findModuleByName(work->name());
    if (!installed)
        return true;
    const sword::SWVersion installedVersion(installed->config(CSwordModuleInfo::Version).toLatin1().constData());
    const sword::SWVersion offeredVersion(work->config(CSwordModuleInfo::Version).toLatin1().constData());
    // Equal versions are not offered: installed 1.2 and offered 1.2 give false, offered 1.3 gives
    // true.
    return !(installedVersion >= offeredVersion);
}
