#ifndef LUMORA_LATIN1ORUTF8_H
#define LUMORA_LATIN1ORUTF8_H

#include <swfilter.h>

namespace Filters {

/// The encoding filter of a work that declares no encoding. The library
/// reads such a work as Latin-1, yet some hold UTF-8: an entry that is valid
/// UTF-8 and holds at least one multi-byte sequence is kept as it is, every
/// other entry goes through the library's Latin-1 conversion.
class Latin1OrUtf8 : public sword::SWFilter {
public:
    /// latin1 is the library's Latin-1 to UTF-8 filter; not owned.
    explicit Latin1OrUtf8(sword::SWFilter* latin1);

    char processText(sword::SWBuf& text, const sword::SWKey* key = nullptr,
                     const sword::SWModule* module = nullptr) override;

    /// Valid UTF-8 (no overlong forms, surrogates or code points beyond
    /// U+10FFFF) with at least one multi-byte sequence.
    static bool isMultiByteUtf8(const char* text, unsigned long length);

private:
    sword::SWFilter* m_latin1;
};

} // namespace Filters

#endif
