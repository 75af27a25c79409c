#ifndef LUMORA_LM_THMLPLAIN_H
#define LUMORA_LM_THMLPLAIN_H

#include <swfilter.h>

namespace Filters {

/// Strips ThML to plain text, for the search index and plain-text output.
class LM_ThMLPlain : public sword::SWFilter {
public:
    char processText(sword::SWBuf& text, const sword::SWKey* key = nullptr,
                     const sword::SWModule* module = nullptr) override;
};

} // namespace Filters

#endif
