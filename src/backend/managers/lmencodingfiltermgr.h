#ifndef LMENCODINGFILTERMGR_H
#define LMENCODINGFILTERMGR_H

#include <encfiltmgr.h>

namespace Filters {
class Latin1OrUtf8;
}

/// The library's filter manager that delivers every work's text as UTF-8,
/// except that a work without an "Encoding" entry has each entry read as
/// UTF-8 when it is valid multi-byte UTF-8 and as Latin-1 otherwise.
class LmEncodingFilterMgr : public sword::EncodingFilterMgr {
public:
    LmEncodingFilterMgr();
    ~LmEncodingFilterMgr() override;

    void addRawFilters(sword::SWModule* module, sword::ConfigEntMap& section) override;

private:
    Filters::Latin1OrUtf8* m_undeclared;
};

#endif
