#ifndef LUMORA_LM_THMLHTML_H
#define LUMORA_LM_THMLHTML_H

#include <thmlhtml.h>

#include "backend/filters/tagcloser.h"

namespace Filters {

/// Renders ThML entries into the program's HTML.
class LM_ThMLHTML : public sword::ThMLHTML {
protected:
    class LM_UserData : public sword::ThMLHTML::MyUserData {
    public:
        LM_UserData(const sword::SWModule* module, const sword::SWKey* key, sword::SWBuf* tail, LM_ThMLHTML* filter)
            : sword::ThMLHTML::MyUserData(module, key)
            , tail(tail)
            , filter(filter) {}
        ~LM_UserData() override;

        bool passageRefOpen = false;
        bool inNote = false;
        /// Inside a reference without a passage: its text, entities and the
        /// text of elements within it go to the output from refStart on and
        /// are taken back at its end.
        bool collecting = false;
        unsigned long refStart = 0;
        unsigned short swordFootnote = 1;
        TagCloser closer;
        sword::SWBuf* tail;
        LM_ThMLHTML* filter;
    };

    sword::BasicFilterUserData* createUserData(const sword::SWModule* module, const sword::SWKey* key) override;
    bool handleToken(sword::SWBuf& buf, const char* token, sword::BasicFilterUserData* userData) override;

public:
    LM_ThMLHTML();
    char processText(sword::SWBuf& text, const sword::SWKey* key = nullptr, const sword::SWModule* module = nullptr) override;

private:
    void scripRefEnd(sword::SWBuf& buf, LM_UserData* u);
    /// Hands a tag of the work to the library's base filter, which writes
    /// the end of an element only when it wrote its start.
    bool passToBase(sword::SWBuf& buf, const char* token, LM_UserData* u);
    sword::SWBuf baseEnd(const std::string& endTag, LM_UserData* u);

    sword::SWBuf* m_tail = nullptr;
};

} // namespace Filters

#endif
