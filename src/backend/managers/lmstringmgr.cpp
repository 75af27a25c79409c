/*
 * Upper-cases text in the buffer it came in. upperUTF8() asks isUtf8() first: text with a
 * multi-byte sequence goes through Qt's Unicode upper-casing, plain ASCII and the rest through the
 * byte-wise upperLatin1().
 */
#include "backend/managers/lmstringmgr.h"

#include <QByteArray>
#include <QString>

#include <cctype>
#include <cstring>

namespace {

bool allowedAscii(unsigned char c) {
    return c == 7 || c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 27
           || (c >= 32 && c <= 126);
}

} // namespace

bool LMStringMgr::isUtf8(const char* text) const {
    bool sawSequence = false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char c = *p++;
        if (c < 0x80) {
            if (!allowedAscii(c))
                return false;
            continue;
        }
        int continuation;
        if ((c & 0xC0) == 0x80)
            return false;
        else if ((c & 0xE0) == 0xC0)
            continuation = 1;
        else if ((c & 0xF0) == 0xE0)
            continuation = 2;
        else if ((c & 0xF8) == 0xF0)
            continuation = 3;
        else if ((c & 0xFC) == 0xF8)
            continuation = 4;
        else if ((c & 0xFE) == 0xFC)
            continuation = 5;
        else
            return false;
        // Text that ends inside a sequence is judged by the sequences before it: C3 A9 C3 gives
        // true, a lone C3 false.
        for (; continuation > 0; --continuation) {
            if (*p == 0)
                return sawSequence;
            if ((*p++ & 0xC0) != 0x80)
                return false;
        }
        sawSequence = true;
    }
    return sawSequence;
}

char* LMStringMgr::upperUTF8(char* text, unsigned int max) const {
    if (max == 0)
        max = static_cast<unsigned int>(std::strlen(text));
    if (!isUtf8(text))
        return upperLatin1(text, max);

    const QByteArray upper = QString::fromUtf8(text).toUpper().toUtf8();
    unsigned int n = static_cast<unsigned int>(upper.size());
    // Upper-casing can lengthen text. For CE 99 CC 88 CC 81 and max 3, byte 3 is a continuation
    // byte, so n drops to 2.
    if (n > max) {
        n = max;
        // Step back off a character that would be cut.
        while (n > 0 && (static_cast<unsigned char>(upper.at(n)) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(text, upper.constData(), n);
    // Stops short of text[max]: a result that fills the room relies on the terminator already
    // there.
    std::memset(text + n, 0, max - n);
    return text;
}

char* LMStringMgr::upperLatin1(char* text, unsigned int) const {
    // toupper() is undefined for negative values other than EOF, hence the unsigned cast.
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return text;
}
