/*
 * Turns OSIS tags into HTML, one handler per element, with the library's filter as the fallback
 * for elements not handled here. handleToken restores the tag's ampersands, reads it once into a
 * Token and picks the handler. A handler that opens an element writes its HTML and records the
 * matching end in the entry's closer, so an end tag only asks the closer what to write. Elements
 * still open when the entry's user data is deleted are ended through the tail that processText set
 * up. Note bodies come from a copy of the entry's attributes taken when the user data is created.
 */
#include "backend/filters/lm_osishtml.h"

#include <cstring>

#include <QCoreApplication>
#include <QStringList>

#include <swkey.h>
#include <utilxml.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/filters/filtertools.h"

using sword::SWBuf;
using sword::XMLTag;
using namespace Filters::tools;

namespace Filters {

namespace {

/// Splits a lemma or morph value into its parts: at "|" when that gives
/// more parts than splitting at blanks, else at blanks.
QStringList valueParts(const QString& value) {
    const QStringList byBar = value.split(QLatin1Char('|'));
    const QStringList byBlank = value.split(QLatin1Char(' '));
    // On a tie the blanks win: "a|b c" gives two parts either way and is split into "a|b" and "c".
    const QStringList& parts = (byBar.size() > byBlank.size()) ? byBar : byBlank;
    return parts.size() > 1 ? parts : QStringList(value);
}

// Cuts at the first colon only, so "a:b:c" gives "b:c"; a value without a colon is returned whole.
QString afterColon(const QString& value) {
    const int colon = value.indexOf(QLatin1Char(':'));
    return colon == -1 ? value : value.mid(colon + 1);
}

// Drops the prefix of each part and joins the parts with bars: "strong:H1 strong:H2" becomes
// "H1|H2".
QString lemmaValue(const QString& lemma) {
    if (!lemma.contains(QLatin1Char('|')) && !lemma.contains(QLatin1Char(' ')))
        return afterColon(lemma);
    QStringList out;
    for (const QString& part : valueParts(lemma))
        out << afterColon(part);
    return out.join(QLatin1Char('|'));
}

// Unlike lemmaValue, this keeps most prefixes: "robinson:N-NSM" becomes "Robinson:N-NSM", "x-a:b"
// becomes "a:b", and any other part with a colon stays as it is. Without a colon, only a leading
// TH changes: "TH8804" becomes "H8804".
QString morphValue(const QString& morph) {
    QStringList out;
    for (const QString& part : valueParts(morph)) {
        if (part.contains(QLatin1Char(':'))) {
            if (part.startsWith(QLatin1String("robinson:")))
                out << QStringLiteral("Robinson:") + afterColon(part);
            else if (part.startsWith(QLatin1String("x-")))
                out << part.mid(2);
            else
                out << part;
        } else if (part.startsWith(QLatin1String("TH"))) {
            out << part.mid(1);
        } else {
            out << part;
        }
    }
    return out.join(QLatin1Char('|'));
}

QString utf8(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

// Appends to a tag still being built; the caller adds the closing bracket. Only the value is
// escaped, so name has to be a plain attribute name.
void addAttribute(SWBuf& tag, const char* name, const QString& value) {
    tag += ' ';
    tag += name;
    tag += "=\"";
    tag += escapeAttribute(value);
    tag += '"';
}

struct Simple {
    const char* element;
    const char* open;
    const char* close;
};

const Simple simpleElements[] = {
    {"inscription", "<span class=\"inscription\">", "</span>"},
    {"mentioned", "<span class=\"mentioned\">", "</span>"},
    {"table", "<table>", "</table>"},
    {"row", "<tr>", "</tr>"},
    {"cell", "<td>", "</td>"},
};

} // namespace

LM_OSISHTML::LM_UserData::LM_UserData(const sword::SWModule* module, const sword::SWKey* key, SWBuf* tail,
                                       LM_OSISHTML* filter)
    : sword::OSISHTMLHREF::MyUserData(module, key)
    , tail(tail)
    , filter(filter) {
    if (module) {
        // Only the note bodies are looked up.
        const sword::AttributeTypeList& attributes = module->getEntryAttributes();
        // noteBody reads this copy, so its lookups do not depend on what happens to the module's
        // own list while the entry is rendered.
        auto notes = attributes.find("Footnote");
        if (notes != attributes.end())
            attributesCopy.insert(*notes);
        // Only the exact value "false" turns the quote marks off; a missing entry or any other
        // value leaves them on.
        const char* qToTick = module->getConfigEntry("OSISqToTick");
        quoteMarks = !(qToTick && !strcmp(qToTick, "false"));
    }
}

// Elements the library opened are ended by the library too, which needs this object as user data.
// That works here because the members and the base part are destroyed only after this body has
// run.
LM_OSISHTML::LM_UserData::~LM_UserData() {
    if (tail)
        *tail = closer.closeAll([this](const std::string& endTag) { return filter->baseEnd(endTag, this); });
}

LM_OSISHTML::LM_OSISHTML() {
    setPassThruUnknownEscapeString(true);
}

sword::BasicFilterUserData* LM_OSISHTML::createUserData(const sword::SWModule* module, const sword::SWKey* key) {
    auto* u = new LM_UserData(module, key, m_tail, this);
    // The callback needs the finished object, so it is set after construction. It may keep u,
    // because the closer is a member of u and does not outlive it.
    u->closer.setBaseEnd([this, u](const std::string& endTag) { return baseEnd(endTag, u); });
    return u;
}

// The ampersands hidden by this pass come back one tag at a time, through restoreTag in
// handleToken.
char LM_OSISHTML::processText(SWBuf& text, const sword::SWKey* key, const sword::SWModule* module) {
    return passKeepingEnds(text, m_tail, true,
                           [&] { return sword::OSISHTMLHREF::processText(text, key, module); });
}

/// One tag of the work's text, read once for every step below.
struct LM_OSISHTML::Token {
    explicit Token(const char* text)
        : text(text)
        , tag(text) {
        const char* n = tag.getName();
        name = n ? n : "";
        end = tag.isEndTag();
        empty = tag.isEmpty();
        // Exactly one of start, end or empty describes a usual tag. Handlers open an element only
        // on start, since an empty tag has no end tag to close it.
        start = !end && !empty;
    }
    bool is(const char* element) const { return !strcmp(name.c_str(), element); }
    SWBuf attribute(const char* key) const { return tools::attribute(tag, key); }

    const char* text;
    XMLTag tag;
    std::string name;
    bool end;
    bool empty;
    bool start;
};

bool LM_OSISHTML::handleToken(SWBuf& buf, const char* rawToken, sword::BasicFilterUserData* userData) {
    // Has to outlive t, which keeps the bare pointer that restoreTag returns and may point into
    // this buffer.
    SWBuf restored;
    const Token t(restoreTag(rawToken, restored));
    auto* u = static_cast<LM_UserData*>(userData);

    if (handleSimple(buf, t, u))
        return false;
    if (t.is("div"))
        handleDiv(buf, t, u);
    else if (t.is("w"))
        handleWord(buf, t, u);
    else if (t.is("note"))
        handleNote(buf, t, u);
    else if (t.is("reference"))
        handleReference(buf, t, u);
    else if (t.is("title"))
        handleTitle(buf, t, u);
    else if (t.is("hi"))
        handleHighlight(buf, t, u);
    else if (t.is("name"))
        handleName(buf, t, u);
    else if (t.is("transChange"))
        handleTransChange(buf, t, u);
    else if (t.is("p"))
        handleParagraph(buf, t);
    else if (t.is("q"))
        handleQuote(buf, t, u);
    else if (t.is("abbr"))
        handleAbbreviation(buf, t, u);
    else if (t.is("milestone"))
        handleMilestone(buf, t, u);
    else if (t.is("seg"))
        handleSegment(buf, t, u);
    else if (t.is("figure"))
        handleFigure(buf, t, u);
    else if (t.is("lg"))
        buf += "<br/>"; // a line group starts and ends on a line of its own
    else if (t.is("divineName"))
        handleDivineName(buf, t, u);
    else
        return passToBase(buf, t.text, u);
    return false;
}

// Called first by handlers whose end tag needs nothing more than the closer. A true result says
// only that t is an end tag, so the caller must stop, not that any HTML was written.
bool LM_OSISHTML::closeOnEnd(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (t.end)
        buf += u->closer.close(t.name);
    return t.end;
}

bool LM_OSISHTML::handleSimple(SWBuf& buf, const Token& t, LM_UserData* u) {
    // Only the bare tags are replaced; with attributes they go to the base.
    for (const Simple& s : simpleElements) {
        // Skipping the slash lets "/row" match "row". A tag such as "row n=\"1\"" fails the
        // comparison and falls through to the library.
        if (t.is(s.element) && !strcmp(t.text + (t.end ? 1 : 0), s.element)) {
            if (t.end) {
                buf += u->closer.close(t.name);
            } else if (t.start) {
                buf += s.open;
                u->closer.open(t.name, s.close);
            }
            return true;
        }
    }
    return false;
}

void LM_OSISHTML::handleDiv(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (closeOnEnd(buf, t, u) || !t.start)
        return;
    // Only two types get a class. Any other type still opens a plain div, so that its end tag has
    // something to end.
    const SWBuf type = t.attribute("type");
    if (type == "introduction")
        buf += "<div class=\"introduction\">";
    else if (type == "chapter")
        buf += "<div class=\"chapter\">";
    else
        buf += "<div>";
    u->closer.open(t.name, "</div>");
}

void LM_OSISHTML::handleWord(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (closeOnEnd(buf, t, u) || !t.start)
        return;
    const XMLTag& tag = t.tag;
    // A word without attributes still gets a span. Empty lemma and morph values are left out,
    // while xlit, gloss and POS are written whenever the tag has them.
    SWBuf span = "<span";
    if (const char* xlit = tag.getAttribute("xlit"))
        addAttribute(span, "xlit", afterColon(utf8(xlit)));
    if (const char* gloss = tag.getAttribute("gloss"))
        addAttribute(span, "gloss", afterColon(utf8(gloss)));
    if (const char* lemmaText = tag.getAttribute("lemma")) {
        const QString lemma = lemmaValue(utf8(lemmaText));
        if (!lemma.isEmpty())
            addAttribute(span, "lemma", lemma);
    }
    if (const char* morphText = tag.getAttribute("morph")) {
        const QString morph = morphValue(utf8(morphText));
        if (!morph.isEmpty())
            addAttribute(span, "morph", morph);
    }
    if (const char* pos = tag.getAttribute("POS"))
        addAttribute(span, "pos", afterColon(utf8(pos)));
    span += '>';
    buf += span;
    u->closer.open(t.name, "</span>");
}

void LM_OSISHTML::handleNote(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (t.end) {
        buf += u->closer.close(t.name);
        // The reset is the same for every kind of note. Clearing suspendTextPassThru is what lets
        // the text after a hidden note show again.
        u->crossRefOpen = false;
        u->noteType = LM_UserData::Unknown;
        u->suspendTextPassThru = false;
        return;
    }
    const SWBuf type = t.attribute("type");
    if (type == "crossReference")
        handleCrossReferenceNote(buf, t, u);
    else if (type == "strongsMarkup" || type == "x-strongsMarkup")
        handleStrongsMarkupNote(t, u);
    else
        handleFootnote(buf, t, u);
}

void LM_OSISHTML::handleCrossReferenceNote(SWBuf& buf, const Token& t, LM_UserData* u) {
    buf += "<span class=\"crossreference\">";
    // The body is rendered here as a text of its own, in the midst of the running entry. Without a
    // body or a module only the surrounding span is written.
    const SWBuf body = noteBody(u, t.attribute("swordFootnote"));
    if (body.length() && u->module)
        buf += u->module->renderText(body.c_str(), int(body.length()), true);
    if (t.empty) {
        buf += "</span> ";
    } else {
        u->crossRefOpen = true;
        u->noteType = LM_UserData::NoteCrossReference;
        u->closer.open(t.name, "</span> ");
    }
}

// Walks three levels: the Footnote type, the note's number, then its body. A miss at any level
// gives an empty text.
SWBuf LM_OSISHTML::noteBody(const LM_UserData* u, const SWBuf& number) {
    auto types = u->attributesCopy.find("Footnote");
    if (types == u->attributesCopy.end())
        return SWBuf();
    auto notes = types->second.find(number);
    if (notes == types->second.end())
        return SWBuf();
    auto body = notes->second.find("body");
    return body == notes->second.end() ? SWBuf() : body->second;
}

void LM_OSISHTML::handleStrongsMarkupNote(const Token& t, LM_UserData* u) {
    // An empty note must not start hiding text: no end tag would follow to stop it, and the rest
    // of the entry would vanish.
    if (!t.start)
        return;
    u->suspendTextPassThru = true;
    u->noteType = LM_UserData::NoteStrongsMarkup;
    // Records the note without any HTML of its own, so that the end tag is still matched to this
    // start.
    u->closer.open(t.name, "");
}

void LM_OSISHTML::handleFootnote(SWBuf& buf, const Token& t, LM_UserData* u) {
    const SWBuf n = t.attribute("n");
    // The library numbers cross references and footnotes together in the
    // entry's attributes; the marker names the number under which this
    // note's body is found there.
    const int given = atoi(t.attribute("swordFootnote").c_str());
    // A swordFootnote of 3 is used as it stands; a missing one, 0 or 70000 falls back to the
    // entry's counter. writeFootnoteMarker increments this local copy, which is why the counter
    // itself is raised separately below.
    unsigned short number = (given > 0 && given < 65536) ? static_cast<unsigned short>(given) : u->swordFootnote;
    // An empty note has no body to hide.
    writeFootnoteMarker(buf, u, number, n.length() ? n.c_str() : "*", t.start);
    ++u->swordFootnote;
    if (t.start) {
        u->noteType = LM_UserData::NoteFootnote;
        u->closer.open(t.name, "");
    }
}

void LM_OSISHTML::handleReference(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (closeOnEnd(buf, t, u) || !t.start)
        return;
    // When no link could be made, the reference's text is shown plain. The element is recorded
    // even so, with an empty end, so that its end tag writes no stray link end.
    const bool opened = renderReference(t.tag.getAttribute("osisRef"), buf, u->module, u);
    u->closer.open(t.name, opened ? "</a>" : "");
}

void LM_OSISHTML::handleTitle(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (closeOnEnd(buf, t, u))
        return;
    // An empty title has no text to enclose and becomes a line break.
    if (t.start) {
        buf += "<div class=\"sectiontitle\">";
        u->closer.open(t.name, "</div>");
    } else {
        buf += "<br/>";
    }
}

void LM_OSISHTML::handleHighlight(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (closeOnEnd(buf, t, u) || !t.start)
        return;
    // styleClass gives null for an unknown type, which then gets a span without a class.
    if (const char* style = styleClass(t.attribute("type"))) {
        buf += "<span class=\"";
        buf += style;
        buf += "\">";
    } else {
        buf += "<span>";
    }
    u->closer.open(t.name, "</span>");
}

void LM_OSISHTML::handleName(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (closeOnEnd(buf, t, u) || !t.start)
        return;
    const SWBuf type = t.attribute("type");
    // The type becomes a class name without escaping, which is sound only because it has to equal
    // one of these five words.
    if (type == "geographic" || type == "holiday" || type == "nonhuman" || type == "person" || type == "ritual") {
        buf += "<span class=\"name\"><span class=\"";
        buf += type;
        buf += "\">";
    } else {
        buf += "<span class=\"name\"><span>";
    }
    // Ends both spans at once; the trailing blank belongs to the recorded end and follows the
    // name's text.
    u->closer.open(t.name, "</span></span> ");
}

void LM_OSISHTML::handleTransChange(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (closeOnEnd(buf, t, u) || !t.start)
        return;
    // The change may be named by either attribute; type wins when both are filled. Each branch
    // opens two spans, to match the single end recorded at the bottom.
    SWBuf type = t.attribute("type");
    if (!type.length())
        type = t.attribute("changeType");
    if (type == "added") {
        buf += "<span class=\"transchange\" title=\"";
        buf += escapeAttribute(QCoreApplication::translate("QObject", "Added text"));
        buf += "\"><span class=\"added\">";
    } else if (type == "tenseChange") {
        buf += "<span class=\"transchange\" title=\"";
        buf += escapeAttribute(QCoreApplication::translate("QObject", "Verb tense changed"));
        buf += "\"><span class=\"tenseChange\">";
    } else if (type == "amplified" || type == "changed" || type == "deleted" || type == "moved") {
        buf += "<span class=\"transchange\"><span class=\"";
        buf += type;
        buf += "\">";
    } else {
        buf += "<span class=\"transchange\"><span>";
    }
    u->closer.open(t.name, "</span></span>");
}

// Start and end tags of a paragraph write nothing; only the empty tag leaves a mark in the page.
void LM_OSISHTML::handleParagraph(SWBuf& buf, const Token& t) {
    if (t.empty)
        buf += "<p/>";
}

void LM_OSISHTML::handleQuote(SWBuf& buf, const Token& t, LM_UserData* u) {
    // A quotation is either an element with start and end tags, or a pair of empty tags tied by
    // sID and eID. The pair is recorded as "q#" plus its ID, so overlapping quotations find their
    // own ends and no ID is mistaken for an element name.
    const SWBuf sID = t.attribute("sID");
    const SWBuf eID = t.attribute("eID");
    if (t.end || (t.empty && eID.length())) {
        // The end of a quotation ends its own red letters and mark only.
        buf += u->closer.close(t.end ? t.name : "q#" + std::string(eID.c_str()));
        u->quoteSpeaker = "";
        return;
    }
    const SWBuf who = t.attribute("who");
    const SWBuf levelText = t.attribute("level");
    const int level = levelText.length() ? atoi(levelText.c_str()) : 1;
    // A marker, even an empty one, replaces the quote marks.
    SWBuf mark;
    if (hasAttribute(t.tag, "marker"))
        mark = escapeAttribute(t.tag.getAttribute("marker"));
    else if (u->quoteMarks)
        mark = (level % 2) ? "\"" : "'";
    buf += mark;
    // For who "Jesus", level 2 and sID "a", with quote marks on and no marker, the page gets a
    // single mark and the span. "q#a" is recorded with the span's end followed by the same mark,
    // so the marks stay outside the red letters. An empty tag with neither ID writes its mark and
    // records nothing.
    if (t.start || sID.length()) {
        const bool jesus = (who == "Jesus");
        if (jesus)
            buf += "<span class=\"jesuswords\">";
        u->quoteSpeaker = who;
        u->closer.open(t.start ? t.name : "q#" + std::string(sID.c_str()),
                       std::string(jesus ? "</span>" : "") + mark.c_str());
    }
}

void LM_OSISHTML::handleAbbreviation(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (closeOnEnd(buf, t, u) || !t.start)
        return;
    buf += "<span class=\"abbreviation\" expansion=\"";
    buf += escapeAttribute(t.tag.getAttribute("expansion"));
    buf += "\">";
    u->closer.open(t.name, "</span>");
}

void LM_OSISHTML::handleMilestone(SWBuf& buf, const Token& t, LM_UserData* u) {
    const SWBuf type = t.attribute("type");
    // No case here opens an element, so the closer is not involved; types other than these three
    // write nothing.
    if (type == "screen" || type == "line") {
        buf += "<br/>";
        u->supressAdjacentWhitespace = true;
    } else if (type == "x-p") {
        const SWBuf marker = t.attribute("marker");
        if (marker.length())
            buf += escapeAttribute(marker.c_str());
    }
}

void LM_OSISHTML::handleSegment(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (closeOnEnd(buf, t, u) || !t.start)
        return;
    // Values are copied as the work gives them, only escaped, without the prefix changes that
    // handleWord makes.
    if (t.attribute("type") == "morph") {
        SWBuf span = "<span class=\"morphSegmentation\"";
        for (const char* a : {"lemma", "morph", "homonym"}) {
            if (hasAttribute(t.tag, a))
                addAttribute(span, a, utf8(t.tag.getAttribute(a)));
        }
        span += '>';
        buf += span;
    } else {
        buf += "<span>";
    }
    u->closer.open(t.name, "</span>");
}

void LM_OSISHTML::handleFigure(SWBuf& buf, const Token& t, LM_UserData* u) {
    // Skipping the end tag keeps a figure written with start and end tags from showing its picture
    // twice.
    if (!t.end)
        buf += workPicture(u->module, t.tag.getAttribute("src"));
}

void LM_OSISHTML::handleDivineName(SWBuf& buf, const Token& t, LM_UserData* u) {
    if (closeOnEnd(buf, t, u) || !t.start)
        return;
    buf += "<span class=\"name\"><span class=\"divine\">";
    u->closer.open(t.name, "</span></span>");
}

// Returns false before anything is written to buf, which handleReference relies on when it chooses
// the end to record.
bool LM_OSISHTML::renderReference(const char* osisRef, SWBuf& buf, const sword::SWModule* module,
                                  sword::BasicFilterUserData* userData) {
    const QString ref = utf8(osisRef);
    if (ref.isEmpty() || isScriptAddress(osisRef))
        return false;

    // The work being rendered is its own destination if it is a Bible or commentary; otherwise the
    // standard Bible is. A work named in the reference itself overrides both.
    CSwordModuleInfo* destination = findWork(module);
    if (!destination
        || (destination->type() != CSwordModuleInfo::Bible && destination->type() != CSwordModuleInfo::Commentary))
        destination = standardBible();

    QString linkRef = ref;
    // For "Name:Gen.1.1" with a known work, linkRef is cut to "Gen.1.1", while ref keeps the
    // prefix and is passed on whole for the cross references.
    if (CSwordModuleInfo* named = splitWorkPrefix(linkRef))
        destination = named;
    if (!destination)
        return false;

    writeReferenceLink(buf, destination, linkRef, ref, keyText(userData),
                       utf8(userData->module ? userData->module->getLanguage() : nullptr));
    return true;
}

// Calls the library's handler by its qualified name: going through the override would lead back to
// the closer, which is the one asking. The HTML is collected in a buffer of its own and handed
// back for the closer's caller to place.
SWBuf LM_OSISHTML::baseEnd(const std::string& endTag, LM_UserData* u) {
    SWBuf out;
    sword::OSISHTMLHREF::handleToken(out, endTag.c_str(), u);
    return out;
}

// Names are matched with their letter case, as XML requires. The final false is the result for a
// tag dropped or ended there, the same that handleToken gives for the tags it handles itself.
bool LM_OSISHTML::passToBase(SWBuf& buf, const char* token, LM_UserData* u) {
    return tools::passToBase(
        buf, token, u->closer, false,
        [this, u](SWBuf& out, const char* t) { return sword::OSISHTMLHREF::handleToken(out, t, u); },
        [this, u](const std::string& endTag) { return baseEnd(endTag, u); }, false);
}

} // namespace Filters
