#ifndef LUMORA_OSISMORPHSEGMENTATION_H
#define LUMORA_OSISMORPHSEGMENTATION_H

#include <swoptfilter.h>

namespace Filters {

/// Keeps or removes the morph segments (<seg type="morph">) of OSIS words.
class OSISMorphSegmentation : public sword::SWOptionFilter {
public:
    OSISMorphSegmentation();
    char processText(sword::SWBuf& text, const sword::SWKey* key = nullptr,
                     const sword::SWModule* module = nullptr) override;

    static const char oName[];
    static const char oTip[];
    static const sword::StringList oValues;
};

} // namespace Filters

#endif
