#ifndef LUMORA_TAGCLOSER_H
#define LUMORA_TAGCLOSER_H

#include <functional>
#include <string>
#include <vector>

#include <swbuf.h>

namespace Filters {

/// The elements of one entry whose start a filter has written, with the HTML
/// that ends each. An end tag of the work's text ends only what was opened,
/// and whatever is still open when the entry ends is closed there, so that
/// the HTML of every entry is balanced.
class TagCloser {
public:
    /// Writes what the library's base filter makes of an end tag ("/name").
    using BaseEnd = std::function<sword::SWBuf(const std::string& endTag)>;

    /// What ends the elements of the base filter when close() is given
    /// nothing: an element of ours that ends also ends what the base filter
    /// opened inside it.
    void setBaseEnd(const BaseEnd& baseEnd) { m_baseEnd = baseEnd; }

    /// Remembers an opened element; closer may be empty when the start
    /// wrote nothing.
    void open(const std::string& element, const std::string& closer);

    /// Remembers an element that the library's base filter opened; the base
    /// filter itself writes its end from endTag ("/name").
    void openBase(const std::string& element, const std::string& endTag);

    /// True when an element of that name is open.
    bool isOpen(const std::string& element) const;

    /// Ends the most recent open element of that name, and first everything
    /// opened after it. Empty when none is open.
    sword::SWBuf close(const std::string& element, const BaseEnd& baseEnd = BaseEnd());

    /// Ends everything still open, the most recent first.
    sword::SWBuf closeAll(const BaseEnd& baseEnd = BaseEnd());

    /// Elements of HTML that have no end tag.
    static bool isVoid(const char* element);

private:
    struct Open {
        std::string element;
        std::string closer;
        bool base;
    };
    sword::SWBuf closeFrom(std::size_t index, const BaseEnd& baseEnd);

    std::vector<Open> m_open;
    BaseEnd m_baseEnd;
};

} // namespace Filters

#endif
