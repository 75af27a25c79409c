/*
 * Keeps a GBF entry's rendering state in LM_UserData, which takes m_tail on creation and, when
 * deleted, writes there the HTML that ends what is still open.
 */
#ifndef LUMORA_LM_GBFHTML_H
#define LUMORA_LM_GBFHTML_H

#include <gbfhtml.h>

#include "backend/filters/tagcloser.h"

namespace Filters {

/// Renders GBF entries into the program's HTML.
class LM_GBFHTML : public sword::GBFHTML {
protected:
    class LM_UserData : public sword::GBFHTML::MyUserData {
    public:
        LM_UserData(const sword::SWModule* module, const sword::SWKey* key, sword::SWBuf* tail)
            : sword::GBFHTML::MyUserData(module, key)
            , tail(tail) {}
        ~LM_UserData() override;

        // Set by RB and cleared by RF, so that an RF without an RB ends no span.
        bool footnotePreOpen = false;
        unsigned short swordFootnote = 1;
        TagCloser closer;
        sword::SWBuf* tail;
    };

    sword::BasicFilterUserData* createUserData(const sword::SWModule* module, const sword::SWKey* key) override;
    bool handleToken(sword::SWBuf& buf, const char* token, sword::BasicFilterUserData* userData) override;

public:
    LM_GBFHTML();
    char processText(sword::SWBuf& text, const sword::SWKey* key = nullptr, const sword::SWModule* module = nullptr) override;

private:
    // Points to a buffer only while processText runs, and is null otherwise.
    sword::SWBuf* m_tail = nullptr;
};

} // namespace Filters

#endif
