#ifndef LUMORA_BARELESSTHAN_H
#define LUMORA_BARELESSTHAN_H

#include <swfilter.h>

namespace Filters {

/// Writes a "<" that opens no tag as "&lt;", before any tag-reading filter
/// of the library sees the text: a bare "<" would make them take the rest of
/// the entry for one tag and drop it. Used for ThML works.
class BareLessThan : public sword::SWFilter {
public:
    char processText(sword::SWBuf& text, const sword::SWKey* key = nullptr,
                     const sword::SWModule* module = nullptr) override;

    /// A "<" is text when it is not followed by a letter, "/", "!" or "?",
    /// or when no ">" comes before the next "<" or the end.
    static void escape(sword::SWBuf& text);
};

} // namespace Filters

#endif
