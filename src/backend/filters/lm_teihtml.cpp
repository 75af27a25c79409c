/*
 * Converts TEI markup to HTML on top of the library's TEI filter. processText starts the pass,
 * createUserData makes the state of one entry, and handleToken writes notes, references,
 * highlights and pictures itself and gives other tags to the base filter. Start tags record their
 * end text in the state's closer, end tags fetch it from there, and the state's destructor hands
 * what is left open to the tail.
 */
#include "backend/filters/lm_teihtml.h"

#include <QString>

#include <swmodule.h>
#include <utilxml.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/filters/filtertools.h"

using sword::SWBuf;
using sword::XMLTag;
using namespace Filters::tools;

namespace Filters {

LM_TEIHTML::LM_UserData::~LM_UserData() {
    // tail was copied from m_tail when the state was made; when it is null, the ends of open
    // elements are not collected.
    if (tail)
        *tail = closer.closeAll([this](const std::string& endTag) { return filter->baseEnd(endTag, this); });
}

LM_TEIHTML::LM_TEIHTML() {
    setPassThruUnknownEscapeString(true);
}

sword::BasicFilterUserData* LM_TEIHTML::createUserData(const sword::SWModule* module, const sword::SWKey* key) {
    auto* u = new LM_UserData(module, key, m_tail, this);
    u->closer.setBaseEnd([this, u](const std::string& endTag) { return baseEnd(endTag, u); });
    return u;
}

char LM_TEIHTML::processText(SWBuf& text, const sword::SWKey* key, const sword::SWModule* module) {
    return passKeepingEnds(text, m_tail, true,
                           [&] { return sword::TEIHTMLHREF::processText(text, key, module); });
}

bool LM_TEIHTML::handleToken(SWBuf& buf, const char* rawToken, sword::BasicFilterUserData* userData) {
    SWBuf restored;
    const char* token = restoreTag(rawToken, restored);
    if (substituteToken(buf, token))
        return false;

    auto* u = static_cast<LM_UserData*>(userData);
    XMLTag tag(token);
    const SWBuf name = tag.getName();
    const bool end = tag.isEndTag();
    const bool start = !end && !tag.isEmpty();

    // A note is a footnote marker like in the other markups; nothing of its
    // body is written.
    if (name == "note") {
        // A start tag nested in a note is ignored, so the first end tag ends the note and lets
        // text through again. An end tag without a note does nothing.
        if (end && u->inNote) {
            u->inNote = false;
            u->suspendTextPassThru = false;
        } else if (start && !u->inNote) {
            writeFootnoteMarker(buf, u, u->swordFootnote, "*");
            u->inNote = true;
        }
        return false;
    }
    if (u->inNote)
        return false;

    if (name == "ref") {
        if (end) {
            buf += u->closer.close("ref");
        } else if (start) {
            const bool opened = renderReference(tag.getAttribute("osisRef"), buf, u);
            // A reference without a link is recorded too, with an empty end, so that its end tag
            // does not write a stray closing a.
            u->closer.open("ref", opened ? "</a>" : "");
        }
    } else if (name == "hi") {
        if (end) {
            buf += u->closer.close("hi");
        } else if (start) {
            const char* style = styleClass(attribute(tag, "rend"));
            if (style) {
                buf += "<span class=\"";
                buf += style;
                buf += "\">";
            } else {
                // An unknown style still gets a span, so that the one end text below fits both
                // cases.
                buf += "<span>";
            }
            u->closer.open("hi", "</span>");
        }
    } else if (name == "graphic") {
        if (!end)
            buf += workPicture(u->module, tag.getAttribute("url"));
    } else {
        return passToBase(buf, token, u);
    }
    return false;
}

bool LM_TEIHTML::renderReference(const char* osisRef, SWBuf& buf, sword::BasicFilterUserData* userData) {
    const QString ref = QString::fromUtf8(osisRef ? osisRef : "");
    if (ref.isEmpty() || isScriptAddress(osisRef))
        return false;

    CSwordModuleInfo* destination = standardBible();
    QString linkRef = ref;
    // A work named in front of the reference takes the place of the standard Bible, so the null
    // check has to come after this. ref keeps the unsplit text, as the link is given both forms.
    if (CSwordModuleInfo* named = splitWorkPrefix(linkRef))
        destination = named;
    if (!destination)
        return false;

    const char* language = destination->module() ? destination->module()->getLanguage() : nullptr;
    writeReferenceLink(buf, destination, linkRef, ref, keyText(userData),
                       QString::fromUtf8(language ? language : ""));
    return true;
}

SWBuf LM_TEIHTML::baseEnd(const std::string& endTag, LM_UserData* u) {
    SWBuf out;
    // The qualified call reaches the library's version; a virtual call would come back to this
    // class's handleToken.
    sword::TEIHTMLHREF::handleToken(out, endTag.c_str(), u);
    return out;
}

bool LM_TEIHTML::passToBase(SWBuf& buf, const char* token, LM_UserData* u) {
    return tools::passToBase(
        buf, token, u->closer, false,
        [this, u](SWBuf& out, const char* t) { return sword::TEIHTMLHREF::handleToken(out, t, u); },
        [this, u](const std::string& endTag) { return baseEnd(endTag, u); }, false);
}

} // namespace Filters
