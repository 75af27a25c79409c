#ifndef LUMORA_LM_PLAINHTML_H
#define LUMORA_LM_PLAINHTML_H

#include <swfilter.h>

namespace Filters {

/// Renders plain-text entries as HTML.
class LM_PLAINHTML : public sword::SWFilter {
public:
    char processText(sword::SWBuf& text, const sword::SWKey* key = nullptr,
                     const sword::SWModule* module = nullptr) override;
};

} // namespace Filters

#endif
