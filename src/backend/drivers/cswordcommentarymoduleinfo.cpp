/*
 * Overrides cloning so that a copy stays a commentary, and reports a work as writable only when
 * its driver is RawFiles and the library module agrees.
 */
#include "backend/drivers/cswordcommentarymoduleinfo.h"

#include <swmodule.h>

CSwordCommentaryModuleInfo::CSwordCommentaryModuleInfo(sword::SWModule* module,
                                                       CSwordBackend* backend)
    : CSwordBibleModuleInfo(module, backend) {}

CSwordModuleInfo* CSwordCommentaryModuleInfo::clone() {
    return new CSwordCommentaryModuleInfo(*this);
}

bool CSwordCommentaryModuleInfo::isWritable() const {
    return getSimpleConfigEntry(QStringLiteral("ModDrv")) == QLatin1String("RawFiles")
           && module()->isWritable();
}
