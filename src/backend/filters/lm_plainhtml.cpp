/*
 * Converts a plain-text entry to HTML in one pass over a copy, writing the result back into the
 * caller's buffer. Markup characters are escaped, except that a literal br tag is kept, and text
 * in braces becomes a small coloured note in parentheses.
 */
#include "backend/filters/lm_plainhtml.h"

#include <cstring>

#include <swbuf.h>

namespace Filters {

char LM_PLAINHTML::processText(sword::SWBuf& text, const sword::SWKey*, const sword::SWModule*) {
    const sword::SWBuf orig = text;
    text = "";
    int count = 0;
    int openNotes = 0;
    for (const char* from = orig.c_str(); *from;) {
        // Pairs are tested before single characters, or a blank line would come out as two br
        // tags. Three line feeds in a row give one P and one br.
        if (from[0] == '\n' && from[1] == '\n') {
            text += "<P>";
            from += 2;
        } else if (!strncmp(from, "<br />", 6)) {
            text += "<br />";
            from += 6;
        } else {
            switch (*from) {
            case '\n': text += "<br/>"; break;
            case '<': text += "&lt;"; break;
            case '>': text += "&gt;"; break;
            case '&': text += "&amp;"; break;
            case '{':
                text += "<font color=\"#800000\"><small> (";
                ++openNotes;
                break;
            case '}':
                // A brace that closes nothing stays a brace.
                if (openNotes > 0) {
                    text += ") </small></font>";
                    --openNotes;
                } else {
                    text += '}';
                    ++count;
                }
                break;
            case ' ':
                if (count > 5000) {
                    text += "<wbr/>";
                    count = 0;
                    break;
                }
                text += ' ';
                ++count;
                break;
            default:
                text += *from;
                ++count;
            }
            ++from;
        }
    }
    // Notes still open at the end of the entry get their closing tags here, so the markup stays
    // balanced.
    for (; openNotes > 0; --openNotes)
        text += ") </small></font>";
    return 0;
}

} // namespace Filters
