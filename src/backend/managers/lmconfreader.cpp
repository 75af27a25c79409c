#include "backend/managers/lmconfreader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The library reads a line in pieces of this many bytes.
constexpr std::size_t piece = 254;

bool blank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

enum class Line { None, Read, Undefined };

// The next line at pos as the library's line reader gives it: blanks before
// it skipped (but not the newline of an empty line, which it keeps), blanks
// after it dropped, a line ending in '\' joined with the next one, a NUL
// ending what a piece adds.
Line nextLine(const char* data, std::size_t size, std::size_t& pos, std::string& line) {
    line.clear();
    long len = 0;
    bool more = true;
    while (more) {
        more = false;
        len = pos < size ? long(std::min(piece, size - pos)) : 0;
        if (len < 1)
            break;
        const char* chunk = data + pos;
        long start = 0;
        if (line.empty()) {
            while (start < len && (chunk[start] == '\r' || chunk[start] == ' ' || chunk[start] == '\t'))
                ++start;
            if (start == len)
                return Line::Undefined; // the library reads a byte past its piece here
        }
        long end = start;
        while (end < len - 1 && chunk[end] != '\n')
            ++end;
        if (chunk[end] != '\n' && std::size_t(len) == piece)
            more = true;
        pos += std::size_t(end) + 1;
        if (!more) {
            for (; end > start; --end) {
                if (!blank(chunk[end])) {
                    if (chunk[end] == '\\') {
                        more = true;
                        --end;
                    }
                    break;
                }
            }
        }
        const long n = end - start + 1;
        if (n > 0) {
            const char* from = chunk + start;
            const void* nul = std::memchr(from, 0, std::size_t(n));
            line.append(from, nul ? std::size_t(static_cast<const char*>(nul) - from) : std::size_t(n));
        }
    }
    return len > 0 || !line.empty() ? Line::Read : Line::None;
}

// Blanks off both ends, in place.
char* strip(char* text) {
    std::size_t n = std::strlen(text);
    while (n > 0 && blank(text[n - 1]))
        text[--n] = '\0';
    char* from = text;
    while (blank(*from))
        ++from;
    return from;
}

} // namespace

bool LmConfReader::parse(const char* data, std::size_t size, sword::SectionMap& sections) {
    std::size_t pos = 0;
    std::string line;
    Line got = nextLine(data, size, pos, line);
    if (got == Line::Undefined)
        return false;
    // Byte order marks before the first line.
    std::size_t marks = 0;
    while (marks < line.size()
           && (static_cast<unsigned char>(line[marks]) == 0xef || static_cast<unsigned char>(line[marks]) == 0xbb
               || static_cast<unsigned char>(line[marks]) == 0xbf))
        ++marks;
    line.erase(0, marks);

    // Entries before the first section, and those of a section named a
    // second time, are dropped.
    sword::ConfigEntMap dropped;
    sword::ConfigEntMap* section = &dropped;
    while (got == Line::Read) {
        if (line.c_str()[0] != '#') {
            char* text = strip(&line[0]);
            if (*text == '[') {
                char* close = std::strchr(text + 1, ']');
                if (close)
                    *close = '\0';
                const sword::SWBuf name(text + 1);
                auto it = sections.find(name);
                if (it == sections.end()) {
                    section = &sections[name];
                } else {
                    dropped.clear();
                    section = &dropped;
                }
            } else if (*text && *text != '=') {
                char* equals = std::strchr(text, '=');
                const char* value = "";
                if (equals) {
                    *equals = '\0';
                    if (equals[1])
                        value = strip(equals + 1);
                }
                // Made in place; after the entries of the same key, as insert() puts them.
                section->emplace(std::piecewise_construct, std::forward_as_tuple(text),
                                 std::forward_as_tuple(value));
            }
        }
        got = nextLine(data, size, pos, line);
        if (got == Line::Undefined)
            return false;
    }
    return true;
}

sword::SWConfig* LmConfReader::load(const char* fileName) {
    std::string text;
    bool read = false;
    const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            text.resize(std::size_t(st.st_size) + 1);
            std::size_t have = 0;
            for (;;) {
                if (have == text.size())
                    text.resize(text.size() * 2);
                const ssize_t n = ::read(fd, &text[have], text.size() - have);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    break;
                if (n == 0) {
                    read = true;
                    break;
                }
                have += std::size_t(n);
            }
            text.resize(have);
        }
        ::close(fd);
    }
    if (fd >= 0 && !read)
        return new sword::SWConfig(fileName); // what the library makes of it

    auto* config = new sword::SWConfig();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    config->filename = fileName;
#pragma GCC diagnostic pop
    if (read && !parse(text.data(), text.size(), config->getSections())) {
        delete config;
        return new sword::SWConfig(fileName);
    }
    return config;
}
