/*
 * Turns GBF tags into HTML and keeps opened elements paired with their ends. handleToken tries the
 * exact pairs first, then the substitution table, then the prefixes that carry a value, and leaves
 * the rest to the library. What it opens is recorded in the entry's closer; what is still open
 * when the user data is deleted goes to the tail that passKeepingEnds appends. Only after that
 * does processText convert or remove the word tags that handleToken kept in the text.
 */
#include "backend/filters/lm_gbfhtml.h"

#include <cstdlib>
#include <cstring>

#include <QString>

#include <swmodule.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/filters/filtertools.h"

using sword::SWBuf;
using namespace Filters::tools;

namespace Filters {

namespace {

/// Tags that open an element, the tag that ends it, and the HTML of both.
struct Pair {
    const char* open;
    const char* close;
    const char* openHtml;
    const char* closeHtml;
};

// JR and JC share the end tag JL. Both are recorded in the closer under that one name, so the
// first row with JL can end either.
const Pair pairs[] = {
    {"FI", "Fi", "<span class=\"italic\">", "</span>"},
    {"FB", "Fb", "<span class=\"bold\">", "</span>"},
    {"FR", "Fr", "<span class=\"jesuswords\">", "</span>"},
    {"FU", "Fu", "<u>", "</u>"},
    {"FO", "Fo", "<span class=\"quotation\">", "</span>"},
    {"FS", "Fs", "<span class=\"sup\">", "</span>"},
    {"FV", "Fv", "<span class=\"sub\">", "</span>"},
    {"TT", "Tt", "<div class=\"booktitle\">", "</div>"},
    {"TS", "Ts", "<div class=\"sectiontitle\">", "</div>"},
    {"JR", "JL", "<span class=\"right\">", "</span>"},
    {"JC", "JL", "<span class=\"center\">", "</span>"},
    {"PP", "Pp", "<cite>", "</cite>"},
};

struct Single {
    const char* tag;
    const char* html;
};

const Single singles[] = {
    {"CL", "<br/>"},
    {"CM", "<br/>"},
    {"CG", "&gt;"},
    {"CT", "&lt;"},
};

/// Word tags stay in the text for the word-span pass; only plain codes
/// are kept.
bool isPlainCode(const char* token) {
    // An accepted token is written back between angle brackets without escaping, so quotes, blanks
    // and brackets have to fail here.
    for (const char* p = token; *p; ++p) {
        const char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
              || c == ':' || c == '-' || c == '_' || c == '+'))
            return false;
    }
    return true;
}

void appendCharacter(SWBuf& buf, unsigned long code) {
    switch (code) {
    case '<': buf += "&lt;"; return;
    case '>': buf += "&gt;"; return;
    case '&': buf += "&amp;"; return;
    case '"': buf += "&quot;"; return;
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return;
    const uint ucs = uint(code);
    buf += QString::fromUcs4(&ucs, 1).toUtf8().constData();
}

} // namespace

// Runs inside the library's processText, while the buffer behind tail is still alive.
LM_GBFHTML::LM_UserData::~LM_UserData() {
    if (tail)
        *tail = closer.closeAll();
}

LM_GBFHTML::LM_GBFHTML() {
    // Case has to count, since FI opens a style and Fi ends it.
    setEscapeStringCaseSensitive(true);
    setPassThruUnknownEscapeString(true);
    removeTokenSubstitute("Rf");
    for (const Pair& p : pairs) {
        removeTokenSubstitute(p.open);
        removeTokenSubstitute(p.close);
    }
    for (const Single& s : singles)
        addTokenSubstitute(s.tag, s.html);
    removeTokenSubstitute("Fn");
}

sword::BasicFilterUserData* LM_GBFHTML::createUserData(const sword::SWModule* module, const sword::SWKey* key) {
    return new LM_UserData(module, key, m_tail);
}

char LM_GBFHTML::processText(SWBuf& text, const sword::SWKey* key, const sword::SWModule* module) {
    passKeepingEnds(text, m_tail, false, [&] { return sword::SWBasicFilter::processText(text, key, module); });

    // A work the backend does not know gets the word-span pass too. The tags are removed when a
    // known work has none of the three features, or when entry attributes are off.
    CSwordModuleInfo* work = module ? findWork(QString::fromUtf8(module->getName())) : nullptr;
    if (module && module->isProcessEntryAttributes()
        && (!work || work->has(CSwordModuleInfo::lemmas) || work->has(CSwordModuleInfo::morphTags)
            || work->has(CSwordModuleInfo::strongNumbers)))
        wordSpanPass(text, true);
    else
        removeWordTags(text, true);
    return 1;
}

bool LM_GBFHTML::handleToken(SWBuf& buf, const char* token, sword::BasicFilterUserData* userData) {
    auto* u = static_cast<LM_UserData*>(userData);

    for (const Pair& p : pairs) {
        if (!strcmp(token, p.open)) {
            buf += p.openHtml;
            u->closer.open(p.close, p.closeHtml);
            return true;
        }
        if (!strcmp(token, p.close)) {
            buf += u->closer.close(p.close);
            return true;
        }
    }
    if (!strcmp(token, "Fn")) {
        buf += u->closer.close("Fn");
        return true;
    }
    // The library writes a reference <RX...> whole; its end tag ends nothing.
    if (!strcmp(token, "Rx"))
        return true;
    if (substituteToken(buf, token))
        return true;

    if (!strncmp(token, "WG", 2) || !strncmp(token, "WH", 2) || !strncmp(token, "WT", 2)) {
        if (isPlainCode(token)) {
            buf += '<';
            buf += token;
            buf += '>';
        }
    } else if (!strncmp(token, "RB", 2)) {
        // The span opened here lasts until the next RF, which ends it before writing the marker.
        u->footnotePreOpen = true;
        buf += "<span class=\"footnotepre\">";
        u->closer.open("RB", "</span>");
    } else if (!strncmp(token, "RF", 2)) {
        if (u->footnotePreOpen) {
            buf += u->closer.close("RB");
            u->footnotePreOpen = false;
        }
        writeFootnoteMarker(buf, u, u->swordFootnote, "*");
    } else if (!strncmp(token, "Rf", 2)) {
        // Ends the hiding of the note's body that writeFootnoteMarker began at RF.
        u->suspendTextPassThru = false;
    } else if (!strncmp(token, "FN", 2)) {
        // Quotes are dropped from the face name before escaping. The element is recorded as Fn,
        // which the exact test further up ends.
        SWBuf face;
        for (const char* p = token + 2; *p; ++p) {
            if (*p != '"')
                face += *p;
        }
        buf += "<font face=\"";
        buf += escapeAttribute(face.c_str());
        buf += "\">";
        u->closer.open("Fn", "</font>");
    } else if (!strncmp(token, "CA", 2)) {
        char* end = nullptr;
        // CA65 writes A, while CA alone and CA65x write nothing: digits must be present and reach
        // the token's end. An overflowing number becomes the largest unsigned long, which
        // appendCharacter drops.
        const unsigned long code = strtoul(token + 2, &end, 10);
        if (end != token + 2 && !*end)
            appendCharacter(buf, code);
    } else {
        return sword::GBFHTML::handleToken(buf, token, userData);
    }
    return true;
}

} // namespace Filters
