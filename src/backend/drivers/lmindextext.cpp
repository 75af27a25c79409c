#include "backend/drivers/lmindextext.h"

#include <cstring>

#include <swbuf.h>
#include <swmodule.h>

namespace {

bool wordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

bool startsWith(const QByteArray& s, int at, const char* what) {
    for (int i = 0; what[i]; ++i)
        if (at + i >= s.size() || s.at(at + i) != what[i])
            return false;
    return true;
}

/// Where the note element starting at `at` ends (one past it), or -1 when
/// no note starts there.
int noteEnd(const QByteArray& s, int at) {
    if (startsWith(s, at, "<RF>")) {
        const int close = s.indexOf("<Rf>", at + 4);
        return close < 0 ? -1 : close + 4;
    }
    if (!startsWith(s, at, "<note"))
        return -1;
    const char after = at + 5 < s.size() ? s.at(at + 5) : '\0';
    if (after != '>' && after != ' ' && after != '/' && after != '\t' && after != '\n')
        return -1;
    const int tagEnd = s.indexOf('>', at);
    if (tagEnd < 0)
        return -1;
    if (s.at(tagEnd - 1) == '/')
        return tagEnd + 1;
    for (int pos = tagEnd + 1;;) {
        const int next = s.indexOf('<', pos);
        if (next < 0)
            return -1;
        if (startsWith(s, next, "</note>"))
            return next + 7;
        const int nested = noteEnd(s, next);
        if (nested >= 0) {
            pos = nested;
            continue;
        }
        const int end = s.indexOf('>', next);
        if (end < 0)
            return -1;
        pos = end + 1;
    }
}

/// The text byte before `at`, tags passed over; '\0' at the start.
char textBefore(const QByteArray& s, int at) {
    int i = at - 1;
    while (i >= 0 && s.at(i) == '>') {
        const int open = s.lastIndexOf('<', i);
        if (open < 0)
            break;
        i = open - 1;
    }
    return i >= 0 ? s.at(i) : '\0';
}

/// The text byte from `at` on, tags and further notes passed over.
char textFrom(const QByteArray& s, int at) {
    int i = at;
    while (i < s.size() && s.at(i) == '<') {
        const int note = noteEnd(s, i);
        if (note >= 0) {
            i = note;
            continue;
        }
        const int close = s.indexOf('>', i);
        if (close < 0)
            break;
        i = close + 1;
    }
    return i < s.size() ? s.at(i) : '\0';
}

/// Whether "<note" or "<RF>" occurs in the text, in one pass over its tags.
bool holdsNoteTag(const QByteArray& s) {
    const char* at = s.constData();
    const char* const end = at + s.size();
    while ((at = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at))))) {
        ++at;
        if ((end - at >= 4 && std::memcmp(at, "note", 4) == 0) || (end - at >= 3 && std::memcmp(at, "RF>", 3) == 0))
            return true;
    }
    return false;
}

/// The entry a module holds and the preparation the library gives it when
/// it is asked for it.
struct ModuleEntry : sword::SWModule {
    using sword::SWModule::entryBuf;
    using sword::SWModule::prepText;
};

QByteArray entryContent(sword::SWModule* module, const sword::SWBuf& entry) {
    sword::SWBuf text(entry);
    const QByteArray spaced = LmIndexText::spaceNotes(QByteArray(entry.c_str()));
    const long size = module->getEntrySize() < 0 ? static_cast<long>(std::strlen(text.c_str()))
                                                 : module->getEntrySize();
    if (size > 0) {
        const sword::SWKey* key = module->getKey();
        module->optionFilter(text, key);
        module->stripFilter(text, key);
    }
    // With a text of its own the library leaves the entry attributes alone.
    if (!spaced.isEmpty())
        return QByteArray(module->stripText(spaced.constData(), spaced.size()));
    return QByteArray(text.c_str());
}

} // namespace

QByteArray LmIndexText::spaceNotes(const QByteArray& raw) {
    if (!holdsNoteTag(raw))
        return QByteArray();
    QByteArray out;
    bool changed = false;
    int copied = 0;
    for (int at = raw.indexOf('<'); at >= 0; at = raw.indexOf('<', at + 1)) {
        const int end = noteEnd(raw, at);
        if (end < 0)
            continue;
        if (wordByte(textBefore(raw, at)) && wordByte(textFrom(raw, end))) {
            out.append(raw.constData() + copied, end - copied);
            out.append(' ');
            copied = end;
            changed = true;
        }
        at = end - 1;
    }
    if (!changed)
        return QByteArray();
    out.append(raw.constData() + copied, raw.size() - copied);
    return out;
}

QByteArray LmIndexText::content(sword::SWModule* module) {
    // The entry is read once: the library's stripping reads it again. Its
    // filters run here as they run there, filling the entry attributes.
    module->getEntryAttributes().clear();
    return entryContent(module, module->getRawEntryBuf());
}

QByteArray LmIndexText::contentRead(sword::SWModule* module) {
    module->getEntryAttributes().clear();
    sword::SWBuf& entry = module->*(&ModuleEntry::entryBuf);
    ModuleEntry::prepText(entry);
    return entryContent(module, entry);
}
