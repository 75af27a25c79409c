#ifndef CSWORDCOMMENTARYMODULEINFO_H
#define CSWORDCOMMENTARYMODULEINFO_H

#include "backend/drivers/cswordbiblemoduleinfo.h"

/// A commentary: a Bible work that may be writable (a personal commentary).
class CSwordCommentaryModuleInfo : public CSwordBibleModuleInfo {
    Q_OBJECT

public:
    CSwordCommentaryModuleInfo(sword::SWModule* module, CSwordBackend* backend = nullptr);

    CSwordModuleInfo* clone() override;
    ModuleType type() const override { return Commentary; }
    bool isWritable() const override;

protected:
    CSwordCommentaryModuleInfo(const CSwordCommentaryModuleInfo& copy) = default;
};

#endif
