/*
 * Picks a module's raw filter from its configuration: a missing or empty Encoding entry gets the
 * one filter made in the constructor and deleted with this manager, anything else goes to the
 * library.
 */
#include "backend/managers/lmencodingfiltermgr.h"

#include <swmodule.h>

#include "backend/filters/latin1orutf8.h"

LmEncodingFilterMgr::LmEncodingFilterMgr()
    : sword::EncodingFilterMgr(sword::ENC_UTF8), m_undeclared(new Filters::Latin1OrUtf8(latin1utf8)) {}

LmEncodingFilterMgr::~LmEncodingFilterMgr() {
    delete m_undeclared;
}

void LmEncodingFilterMgr::addRawFilters(sword::SWModule* module, sword::ConfigEntMap& section) {
    auto entry = section.find("Encoding");
    if (entry == section.end() || !entry->second.length()) {
        module->addRawFilter(m_undeclared);
        return;
    }
    sword::EncodingFilterMgr::addRawFilters(module, section);
}
