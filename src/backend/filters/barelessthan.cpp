#include "backend/filters/barelessthan.h"

#include <cstddef>
#include <swbuf.h>

namespace Filters {

char BareLessThan::processText(sword::SWBuf& text, const sword::SWKey*, const sword::SWModule*) {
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
