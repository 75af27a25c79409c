#ifndef LUMORA_BACKEND_MANAGERS_LMSTRINGMGR_H
#define LUMORA_BACKEND_MANAGERS_LMSTRINGMGR_H

#include <stringmgr.h>

/// SWORD's string manager with Unicode upper-casing of UTF-8 text.
class LMStringMgr : public sword::StringMgr {
public:
    LMStringMgr() = default;
    ~LMStringMgr() override = default;

    /// Upper-cases in place. max is the room of the buffer before its
    /// terminator (0: the text's length); a result that does not fit is cut
    /// at the last whole character.
    char* upperUTF8(char* text, unsigned int max = 0) const override;
    char* upperLatin1(char* text, unsigned int max = 0) const override;

    /// Whether the text holds well-formed multi-byte UTF-8 and no stray
    /// control characters. Plain ASCII gives false.
    bool isUtf8(const char* text) const;

    bool supportsUnicode() const override { return true; }
};

#endif
