/*
 * Lets an entry that already is UTF-8 through untouched and sends the rest to the wrapped Latin-1
 * filter. processText first turns away a key that is no real pointer, then asks isMultiByteUtf8,
 * whose scan stops at the first malformed sequence. Pure ASCII yields false there and so still
 * goes to the conversion.
 */
#include "backend/filters/latin1orutf8.h"

#include <cstdint>
#include <swbuf.h>

namespace Filters {

Latin1OrUtf8::Latin1OrUtf8(sword::SWFilter* latin1) : m_latin1(latin1) {}

char Latin1OrUtf8::processText(sword::SWBuf& text, const sword::SWKey* key, const sword::SWModule* module) {
    // A compressed driver's pass over its still-compressed block carries a
    // direction (0 or 1) in place of the key: that is no text yet.
    if (reinterpret_cast<std::uintptr_t>(key) <= 1)
        return 0;
    if (isMultiByteUtf8(text.c_str(), text.length()))
        return 0;
    return m_latin1 ? m_latin1->processText(text, key, module) : 0;
}

bool Latin1OrUtf8::isMultiByteUtf8(const char* text, unsigned long length) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    bool multi = false;
    for (unsigned long i = 0; i < length;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        std::uint32_t cp;
        // 0xC0 and 0xC1 could start only overlong forms, so this range leaves them out.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            if (i + k >= length || (s[i + k] & 0xC0) != 0x80)
                return false;
            // Six bits join per step: E2 82 AC gives 0x2, 0x82, then 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        multi = true;
        i += more + 1;
    }
    return multi;
}

} // namespace Filters
