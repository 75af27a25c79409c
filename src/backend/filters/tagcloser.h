#ifndef LUMORA_TAGCLOSER_H
#define LUMORA_TAGCLOSER_H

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
    /// Remembers an opened element; closer may be empty when the start
    /// wrote nothing.
    void open(const std::string& element, const std::string& closer);

    /// True when an element of that name is open.
    bool isOpen(const std::string& element) const;

    /// Ends the most recent open element of that name, and first everything
    /// opened after it. Empty when none is open.
    sword::SWBuf close(const std::string& element);

    /// Ends everything still open, the most recent first.
    sword::SWBuf closeAll();

private:
    std::vector<std::pair<std::string, std::string>> m_open;
};

} // namespace Filters

#endif
