/*
 * Keeps the opened elements as a stack and writes their ends in reverse order. open() and
 * openBase() push, close() finds the nearest entry of a name, and closeFrom() pops down to it. An
 * entry of the base filter gets its end from a callback, the others from their stored closer.
 */
#include "backend/filters/tagcloser.h"

#include <QByteArray>

namespace Filters {

void TagCloser::open(const std::string& element, const std::string& closer) {
    m_open.push_back({element, closer, false});
}

void TagCloser::openBase(const std::string& element, const std::string& endTag) {
    m_open.push_back({element, endTag, true});
}

bool TagCloser::isOpen(const std::string& element) const {
    for (const Open& e : m_open) {
        if (e.element == element)
            return true;
    }
    return false;
}

sword::SWBuf TagCloser::closeFrom(std::size_t index, const BaseEnd& given) {
    // Popped one by one, so that the base filter may open nothing new here.
    const BaseEnd baseEnd = given ? given : m_baseEnd;
    sword::SWBuf out;
    while (m_open.size() > index) {
        // Copied because pop_back() destroys the entry. With b, i and u open, closing i starts at
        // index 1: u ends, then i, and b stays.
        const Open e = m_open.back();
        m_open.pop_back();
        if (!e.base)
            out += e.closer.c_str();
        else if (baseEnd)
            out += baseEnd(e.closer);
    }
    return out;
}

sword::SWBuf TagCloser::close(const std::string& element, const BaseEnd& baseEnd) {
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping.
    for (std::size_t i = m_open.size(); i-- > 0;) {
        if (m_open[i].element == element)
            return closeFrom(i, baseEnd);
    }
    return sword::SWBuf();
}

sword::SWBuf TagCloser::closeAll(const BaseEnd& baseEnd) {
    return closeFrom(0, baseEnd);
}

bool TagCloser::isVoid(const char* element) {
    static const char* const voids[] = {"br", "hr", "img", "image", "wbr", "col", "area", "input", "param",
                                        "source", "track", "lb", "pb", nullptr};
    for (const char* const* v = voids; *v; ++v) {
        if (!qstricmp(element, *v))
            return true;
    }
    return false;
}

} // namespace Filters
