#include "backend/filters/barelessthan.h"

#include <cstddef>
#include <cstdint>
#include <swbuf.h>

namespace Filters {

char BareLessThan::processText(sword::SWBuf& text, const sword::SWKey* key, const sword::SWModule*) {
    // The compressed drivers run the raw filters over the still-compressed
    // block too, with a direction (0 or 1) in place of the key; every driver
    // then runs them with its key over the inflated entry, which alone is text.
    const auto direction = reinterpret_cast<std::uintptr_t>(key);
    if (direction <= 1)
        return 0;
    escape(text);
    return 0;
}

void BareLessThan::escape(sword::SWBuf& text) {
    const char* s = text.c_str();
    const size_t n = text.length();
    sword::SWBuf out;
    bool changed = false;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] != '<') {
            out += s[i];
            continue;
        }
        const char next = i + 1 < n ? s[i + 1] : '\0';
        bool tag = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' || next == '!'
                   || next == '?';
        if (tag) {
            size_t j = i + 1;
            while (j < n && s[j] != '>' && s[j] != '<')
                ++j;
            tag = j < n && s[j] == '>';
        }
        if (tag) {
            out += '<';
        } else {
            out += "&lt;";
            changed = true;
        }
    }
    if (changed)
        text = out;
}

} // namespace Filters
