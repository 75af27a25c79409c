#include "backend/filters/tagcloser.h"

namespace Filters {

void TagCloser::open(const std::string& element, const std::string& closer) {
    m_open.emplace_back(element, closer);
}

bool TagCloser::isOpen(const std::string& element) const {
    for (const auto& e : m_open) {
        if (e.first == element)
            return true;
    }
    return false;
}

sword::SWBuf TagCloser::close(const std::string& element) {
    sword::SWBuf out;
    for (std::size_t i = m_open.size(); i-- > 0;) {
        if (m_open[i].first != element)
            continue;
        for (std::size_t j = m_open.size(); j-- > i;)
            out += m_open[j].second.c_str();
        m_open.resize(i);
        break;
    }
    return out;
}

sword::SWBuf TagCloser::closeAll() {
    sword::SWBuf out;
    for (std::size_t j = m_open.size(); j-- > 0;)
        out += m_open[j].second.c_str();
    m_open.clear();
    return out;
}

} // namespace Filters
