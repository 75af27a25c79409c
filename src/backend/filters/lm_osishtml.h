#ifndef LUMORA_LM_OSISHTML_H
#define LUMORA_LM_OSISHTML_H

#include <osishtmlhref.h>
#include <swmodule.h>

#include "backend/filters/tagcloser.h"

namespace Filters {

/// Renders OSIS entries into the program's HTML.
class LM_OSISHTML : public sword::OSISHTMLHREF {
protected:
    class LM_UserData : public sword::OSISHTMLHREF::MyUserData {
    public:
        LM_UserData(const sword::SWModule* module, const sword::SWKey* key, sword::SWBuf* tail, LM_OSISHTML* filter);
        ~LM_UserData() override;

        enum NoteType { Unknown = 0, NoteCrossReference = 2, NoteFootnote = 3, NoteStrongsMarkup = 4 };

        unsigned short swordFootnote = 1;
        bool crossRefOpen = false;
        /// The entry's footnote attributes, where note bodies are looked up.
        sword::AttributeTypeList attributesCopy;
        NoteType noteType = Unknown;
        sword::SWBuf quoteSpeaker;
        /// Quotations without a marker get quote marks.
        bool quoteMarks = true;
        /// What this entry has opened, and where the entry's end puts the
        /// HTML that ends whatever is left open.
        TagCloser closer;
        sword::SWBuf* tail;
        LM_OSISHTML* filter;
    };

    sword::BasicFilterUserData* createUserData(const sword::SWModule* module, const sword::SWKey* key) override;
    bool handleToken(sword::SWBuf& buf, const char* token, sword::BasicFilterUserData* userData) override;

public:
    LM_OSISHTML();
    char processText(sword::SWBuf& text, const sword::SWKey* key = nullptr, const sword::SWModule* module = nullptr) override;

    /// Writes the opening link of a reference; false when none was written.
    bool renderReference(const char* osisRef, sword::SWBuf& buf, const sword::SWModule* module,
                         sword::BasicFilterUserData* userData);

private:
    struct Token;

    /// One step per element of the work's markup; each writes the HTML of
    /// a start, end or empty tag of that element.
    static bool closeOnEnd(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static bool handleSimple(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleDiv(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleWord(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleNote(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleCrossReferenceNote(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleStrongsMarkupNote(const Token& t, LM_UserData* u);
    static void handleFootnote(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static sword::SWBuf noteBody(const LM_UserData* u, const sword::SWBuf& number);
    void handleReference(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleTitle(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleHighlight(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleName(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleTransChange(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleParagraph(sword::SWBuf& buf, const Token& t);
    static void handleQuote(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleAbbreviation(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleMilestone(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleSegment(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleFigure(sword::SWBuf& buf, const Token& t, LM_UserData* u);
    static void handleDivineName(sword::SWBuf& buf, const Token& t, LM_UserData* u);

    /// Hands a tag of the work to the library's base filter, which writes
    /// the end of an element only when it wrote its start.
    bool passToBase(sword::SWBuf& buf, const char* token, LM_UserData* u);
    sword::SWBuf baseEnd(const std::string& endTag, LM_UserData* u);

    sword::SWBuf* m_tail = nullptr;
};

} // namespace Filters

#endif
