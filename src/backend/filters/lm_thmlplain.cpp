/*
 * Reduces ThML to plain text without the library's tag parser. processText collects what stands
 * between the delimiters of a tag or entity in one fixed buffer and hands it to writeTag or
 * writeEntity, which append a short replacement or nothing. Text outside them is copied, and a
 * second pass then merges white space.
 */
#include "backend/filters/lm_thmlplain.h"

#include <cstdlib>
#include <cstring>

#include <swbuf.h>

namespace Filters {

namespace {

// HTML's Latin-1 entities, code points 160 to 255 in order.
const char* const latin1Entities[96] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf",
    "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro",
    "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave",
    "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve",
    "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml",
    "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig",
    "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth",
    "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
    "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};

// Expects a code point up to 0x10FFFF that is not a surrogate; writeEntity checks this. For 233
// (0xE9) the two-byte case gives 0xC3 and 0xA9.
void appendUtf8(sword::SWBuf& out, unsigned long code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

bool startsWith(const char* s, const char* prefix) {
    return !strncmp(s, prefix, strlen(prefix));
}

void writeEntity(sword::SWBuf& out, const char* name) {
    if (name[0] == '#') {
        const bool hex = (name[1] == 'x' || name[1] == 'X');
        const char* digits = name + (hex ? 2 : 1);
        // A bare "#" or "#x" has no digits and writes nothing.
        if (!*digits)
            return;
        char* end = nullptr;
        const unsigned long code = strtoul(digits, &end, hex ? 16 : 10);
        // Characters left after the digits reject the whole entity. A number too large for strtoul
        // comes back as the largest unsigned long and fails the range check.
        if (*end || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return;
        appendUtf8(out, code);
        return;
    }
    if (startsWith(name, "quot")) { out += '"'; return; }
    if (startsWith(name, "amp")) { out += '&'; return; }
    if (startsWith(name, "lt")) { out += '<'; return; }
    if (startsWith(name, "gt")) { out += '>'; return; }
    for (int i = 0; i < 96; ++i) {
        // The position in the table gives the code point: "copy" is at index 9, so 160 + 9 = 169.
        // The no-break space at index 0 becomes a plain blank, which the last pass can merge with
        // its neighbours. An unknown name writes nothing.
        if (startsWith(name, latin1Entities[i])) {
            if (i == 0)
                out += ' ';
            else
                appendUtf8(out, 160 + i);
            return;
        }
    }
}

void writeValue(sword::SWBuf& out, const char* from) {
    // Stopping at the terminator as well covers a token that was cut off before its closing quote.
    for (; *from && *from != '"'; ++from)
        out += *from;
}

void writeTag(sword::SWBuf& out, const char* token) {
    static const char strongs[] = "sync type=\"Strongs\" value=\"";
    static const char morph[] = "sync type=\"morph\" value=\"";
    // The sync tags must match letter for letter, with type before value. A Strongs value of G25
    // comes out as " <G25>"; tags that match no branch vanish.
    if (startsWith(token, strongs)) {
        out += " <";
        writeValue(out, token + strlen(strongs));
        out += '>';
    } else if (startsWith(token, morph)) {
        out += " (";
        writeValue(out, token + strlen(morph));
        out += ')';
    } else if (startsWith(token, "note")) {
        out += " (";
    } else if (startsWith(token, "br") || startsWith(token, "/p")) {
        out += '\n';
    } else if (startsWith(token, "/note")) {
        out += ") ";
    }
}

} // namespace

char LM_ThMLPlain::processText(sword::SWBuf& text, const sword::SWKey*, const sword::SWModule*) {
    const sword::SWBuf orig = text;
    text = "";
    char token[2048];
    int tokpos = 0;
    bool intoken = false;
    bool inEntity = false;

    for (const char* from = orig.c_str(); *from; ++from) {
        // Line breaks of the source separate words like blanks.
        const char c = (*from == '\n' || *from == '\r') ? ' ' : *from;
        // A less-than sign starts a new tag in any state and drops what was collected before it.
        if (c == '<') {
            intoken = true;
            inEntity = false;
            tokpos = 0;
            continue;
        }
        // Inside a tag an ampersand is ordinary content, as in an attribute value. Elsewhere it
        // starts an entity, also when another one is still unfinished.
        if (c == '&' && !(intoken && !inEntity)) {
            intoken = true;
            inEntity = true;
            tokpos = 0;
            continue;
        }
        if (c == ';' && inEntity) {
            intoken = inEntity = false;
            token[tokpos] = 0;
            writeEntity(text, token);
            continue;
        }
        if (c == '>' && intoken && !inEntity) {
            intoken = false;
            token[tokpos] = 0;
            writeTag(text, token);
            continue;
        }
        if (intoken) {
            // The last character stored goes to index 2045 at most minus one, and the terminator
            // to 2045 at most, within the 2048 bytes. The rest of a longer token is dropped, but
            // its end is still recognised.
            if (tokpos <= 2044)
                token[tokpos++] = c;
        } else {
            text += c;
        }
    }

    // One blank for every run of white space.
    const sword::SWBuf stripped = text;
    text = "";
    // A second pass is needed because replacements bring blanks of their own: "word " before a
    // note's " (" would leave two. The flag starts out false, so a leading blank is kept.
    bool blank = false;
    for (const char* from = stripped.c_str(); *from; ++from) {
        if (*from == ' ' || *from == '\t' || *from == '\n' || *from == '\r') {
            if (!blank)
                text += ' ';
            blank = true;
        } else {
            text += *from;
            blank = false;
        }
    }
    return 0;
}

} // namespace Filters
