#ifndef LUMORA_LM_TEIHTML_H
#define LUMORA_LM_TEIHTML_H

#include <teihtmlhref.h>

#include "backend/filters/tagcloser.h"

namespace Filters {

/// Renders TEI entries (lexicons) into the program's HTML.
class LM_TEIHTML : public sword::TEIHTMLHREF {
protected:
    class LM_UserData : public sword::TEIHTMLHREF::MyUserData {
    public:
        LM_UserData(const sword::SWModule* module, const sword::SWKey* key, sword::SWBuf* tail, LM_TEIHTML* filter)
            : sword::TEIHTMLHREF::MyUserData(module, key)
            , tail(tail)
            , filter(filter) {}
        ~LM_UserData() override;

        TagCloser closer;
        sword::SWBuf* tail;
        LM_TEIHTML* filter;
        /// Inside a note, whose body the footnote marker stands for.
        bool inNote = false;
        /// Number of the next footnote marker in this entry.
        unsigned short swordFootnote = 1;
    };

    sword::BasicFilterUserData* createUserData(const sword::SWModule* module, const sword::SWKey* key) override;
    bool handleToken(sword::SWBuf& buf, const char* token, sword::BasicFilterUserData* userData) override;

public:
    LM_TEIHTML();
    char processText(sword::SWBuf& text, const sword::SWKey* key = nullptr, const sword::SWModule* module = nullptr) override;

    /// Writes the opening link of a reference; false when none was written.
    bool renderReference(const char* osisRef, sword::SWBuf& buf, sword::BasicFilterUserData* userData);

private:
    /// Hands a tag of the work to the library's base filter, which writes
    /// the end of an element only when it wrote its start.
    bool passToBase(sword::SWBuf& buf, const char* token, LM_UserData* u);
    sword::SWBuf baseEnd(const std::string& endTag, LM_UserData* u);

    sword::SWBuf* m_tail = nullptr;
};

} // namespace Filters

#endif
