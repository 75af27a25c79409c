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
    const QStringList& parts = (byBar.size() > byBlank.size()) ? byBar : byBlank;
    return parts.size() > 1 ? parts : QStringList(value);
}

QString afterColon(const QString& value) {
    const int colon = value.indexOf(QLatin1Char(':'));
    return colon == -1 ? value : value.mid(colon + 1);
}

QString lemmaValue(const QString& lemma) {
    if (!lemma.contains(QLatin1Char('|')) && !lemma.contains(QLatin1Char(' ')))
        return afterColon(lemma);
    QStringList out;
    for (const QString& part : valueParts(lemma))
        out << afterColon(part);
    return out.join(QLatin1Char('|'));
}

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

void addAttribute(SWBuf& tag, const char* name, const QString& value) {
    tag += ' ';
    tag += name;
    tag += "=\"";
    tag += escapeAttribute(value);
    tag += '"';
}

/// A tag's name, compared by its text without copying it.
struct TagName {
    const char* text;
    bool operator==(const char* other) const { return !strcmp(text, other); }
    const char* c_str() const { return text; }
};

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
        auto notes = attributes.find("Footnote");
        if (notes != attributes.end())
            attributesCopy.insert(*notes);
        const char* qToTick = module->getConfigEntry("OSISqToTick");
        quoteMarks = !(qToTick && !strcmp(qToTick, "false"));
    }
}

LM_OSISHTML::LM_UserData::~LM_UserData() {
    if (tail)
        *tail = closer.closeAll([this](const std::string& endTag) { return filter->baseEnd(endTag, this); });
}

LM_OSISHTML::LM_OSISHTML() {
    setPassThruUnknownEscapeString(true);
}

sword::BasicFilterUserData* LM_OSISHTML::createUserData(const sword::SWModule* module, const sword::SWKey* key) {
    auto* u = new LM_UserData(module, key, m_tail, this);
    u->closer.setBaseEnd([this, u](const std::string& endTag) { return baseEnd(endTag, u); });
    return u;
}

char LM_OSISHTML::processText(SWBuf& text, const sword::SWKey* key, const sword::SWModule* module) {
    return passKeepingEnds(text, m_tail, true,
                           [&] { return sword::OSISHTMLHREF::processText(text, key, module); });
}

bool LM_OSISHTML::handleToken(SWBuf& buf, const char* rawToken, sword::BasicFilterUserData* userData) {
    SWBuf restored;
    const char* token = restoreTag(rawToken, restored);
    auto* u = static_cast<LM_UserData*>(userData);
    XMLTag tag(token);
    const TagName name{tag.getName() ? tag.getName() : ""};
    const bool end = tag.isEndTag();
    const bool empty = tag.isEmpty();
    const bool start = !end && !empty;
    const std::string element = name.c_str();

    // Only the bare tags are replaced; with attributes they go to the base.
    for (const Simple& s : simpleElements) {
        if (name == s.element && !strcmp(token + (end ? 1 : 0), s.element)) {
            if (end) {
                buf += u->closer.close(element);
            } else if (start) {
                buf += s.open;
                u->closer.open(element, s.close);
            }
            return false;
        }
    }

    if (name == "div") {
        if (end) {
            buf += u->closer.close(element);
        } else if (start) {
            const SWBuf type = attribute(tag, "type");
            if (type == "introduction")
                buf += "<div class=\"introduction\">";
            else if (type == "chapter")
                buf += "<div class=\"chapter\">";
            else
                buf += "<div>";
            u->closer.open(element, "</div>");
        }
    } else if (name == "w") {
        if (end) {
            buf += u->closer.close(element);
        } else if (start) {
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
            u->closer.open(element, "</span>");
        }
    } else if (name == "note") {
        if (end) {
            buf += u->closer.close(element);
            u->crossRefOpen = false;
            u->noteType = LM_UserData::Unknown;
            u->suspendTextPassThru = false;
        } else {
            const SWBuf type = attribute(tag, "type");
            if (type == "crossReference") {
                buf += "<span class=\"crossreference\">";
                const SWBuf number = attribute(tag, "swordFootnote");
                SWBuf body;
                auto types = u->attributesCopy.find("Footnote");
                if (types != u->attributesCopy.end()) {
                    auto notes = types->second.find(number);
                    if (notes != types->second.end()) {
                        auto b = notes->second.find("body");
                        if (b != notes->second.end())
                            body = b->second;
                    }
                }
                if (body.length() && u->module)
                    buf += u->module->renderText(body.c_str(), int(body.length()), true);
                if (empty) {
                    buf += "</span> ";
                } else {
                    u->crossRefOpen = true;
                    u->noteType = LM_UserData::NoteCrossReference;
                    u->closer.open(element, "</span> ");
                }
            } else if (type == "strongsMarkup" || type == "x-strongsMarkup") {
                if (start) {
                    u->suspendTextPassThru = true;
                    u->noteType = LM_UserData::NoteStrongsMarkup;
                    u->closer.open(element, "");
                }
            } else {
                const SWBuf n = attribute(tag, "n");
                // The library numbers cross references and footnotes
                // together in the entry's attributes; the marker names the
                // number under which this note's body is found there.
                const int given = atoi(attribute(tag, "swordFootnote").c_str());
                unsigned short number = (given > 0 && given < 65536) ? static_cast<unsigned short>(given)
                                                                     : u->swordFootnote;
                // An empty note has no body to hide.
                writeFootnoteMarker(buf, u, number, n.length() ? n.c_str() : "*", start);
                ++u->swordFootnote;
                if (start) {
                    u->noteType = LM_UserData::NoteFootnote;
                    u->closer.open(element, "");
                }
            }
        }
    } else if (name == "reference") {
        if (end) {
            buf += u->closer.close(element);
        } else if (start) {
            const bool opened = renderReference(tag.getAttribute("osisRef"), buf, u->module, u);
            u->closer.open(element, opened ? "</a>" : "");
        }
    } else if (name == "title") {
        if (end) {
            buf += u->closer.close(element);
        } else if (start) {
            buf += "<div class=\"sectiontitle\">";
            u->closer.open(element, "</div>");
        } else {
            buf += "<br/>";
        }
    } else if (name == "hi") {
        if (end) {
            buf += u->closer.close(element);
        } else if (start) {
            const char* style = styleClass(attribute(tag, "type"));
            if (style) {
                buf += "<span class=\"";
                buf += style;
                buf += "\">";
            } else {
                buf += "<span>";
            }
            u->closer.open(element, "</span>");
        }
    } else if (name == "name") {
        if (end) {
            buf += u->closer.close(element);
        } else if (start) {
            const SWBuf type = attribute(tag, "type");
            if (type == "geographic" || type == "holiday" || type == "nonhuman" || type == "person"
                || type == "ritual") {
                buf += "<span class=\"name\"><span class=\"";
                buf += type;
                buf += "\">";
            } else {
                buf += "<span class=\"name\"><span>";
            }
            u->closer.open(element, "</span></span> ");
        }
    } else if (name == "transChange") {
        if (end) {
            buf += u->closer.close(element);
        } else if (start) {
            SWBuf type = attribute(tag, "type");
            if (!type.length())
                type = attribute(tag, "changeType");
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
            u->closer.open(element, "</span></span>");
        }
    } else if (name == "p") {
        if (empty)
            buf += "<p/>";
    } else if (name == "q") {
        const SWBuf sID = attribute(tag, "sID");
        const SWBuf eID = attribute(tag, "eID");
        if (end || (empty && eID.length())) {
            // The end of a quotation ends its own red letters and mark only.
            buf += u->closer.close(end ? element : "q#" + std::string(eID.c_str()));
            u->quoteSpeaker = "";
        } else {
            const SWBuf who = attribute(tag, "who");
            const SWBuf levelText = attribute(tag, "level");
            const int level = levelText.length() ? atoi(levelText.c_str()) : 1;
            // A marker, even an empty one, replaces the quote marks.
            SWBuf mark;
            if (hasAttribute(tag, "marker"))
                mark = escapeAttribute(tag.getAttribute("marker"));
            else if (u->quoteMarks)
                mark = (level % 2) ? "\"" : "'";
            buf += mark;
            if (start || sID.length()) {
                const bool jesus = (who == "Jesus");
                if (jesus)
                    buf += "<span class=\"jesuswords\">";
                u->quoteSpeaker = who;
                u->closer.open(start ? element : "q#" + std::string(sID.c_str()),
                               std::string(jesus ? "</span>" : "") + mark.c_str());
            }
        }
    } else if (name == "abbr") {
        if (end) {
            buf += u->closer.close(element);
        } else if (start) {
            buf += "<span class=\"abbreviation\" expansion=\"";
            buf += escapeAttribute(tag.getAttribute("expansion"));
            buf += "\">";
            u->closer.open(element, "</span>");
        }
    } else if (name == "milestone") {
        const SWBuf type = attribute(tag, "type");
        if (type == "screen" || type == "line") {
            buf += "<br/>";
            u->supressAdjacentWhitespace = true;
        } else if (type == "x-p") {
            const SWBuf marker = attribute(tag, "marker");
            if (marker.length())
                buf += escapeAttribute(marker.c_str());
        }
    } else if (name == "seg") {
        if (end) {
            buf += u->closer.close(element);
        } else if (start) {
            if (attribute(tag, "type") == "morph") {
                SWBuf span = "<span class=\"morphSegmentation\"";
                for (const char* a : {"lemma", "morph", "homonym"}) {
                    if (hasAttribute(tag, a))
                        addAttribute(span, a, utf8(tag.getAttribute(a)));
                }
                span += '>';
                buf += span;
            } else {
                buf += "<span>";
            }
            u->closer.open(element, "</span>");
        }
    } else if (name == "figure") {
        if (!end)
            buf += workPicture(u->module, tag.getAttribute("src"));
    } else if (name == "lg") {
        // A line group starts and ends on a line of its own.
        buf += "<br/>";
    } else if (name == "divineName") {
        if (end) {
            buf += u->closer.close(element);
        } else if (start) {
            buf += "<span class=\"name\"><span class=\"divine\">";
            u->closer.open(element, "</span></span>");
        }
    } else {
        return passToBase(buf, token, u);
    }
    return false;
}

bool LM_OSISHTML::renderReference(const char* osisRef, SWBuf& buf, const sword::SWModule* module,
                                  sword::BasicFilterUserData* userData) {
    const QString ref = utf8(osisRef);
    if (ref.isEmpty() || isScriptAddress(osisRef))
        return false;

    CSwordModuleInfo* destination = findWork(module);
    if (!destination
        || (destination->type() != CSwordModuleInfo::Bible && destination->type() != CSwordModuleInfo::Commentary))
        destination = standardBible();

    QString linkRef = ref;
    if (CSwordModuleInfo* named = splitWorkPrefix(linkRef))
        destination = named;
    if (!destination)
        return false;

    writeReferenceLink(buf, destination, linkRef, ref, keyText(userData),
                       utf8(userData->module ? userData->module->getLanguage() : nullptr));
    return true;
}

SWBuf LM_OSISHTML::baseEnd(const std::string& endTag, LM_UserData* u) {
    SWBuf out;
    sword::OSISHTMLHREF::handleToken(out, endTag.c_str(), u);
    return out;
}

bool LM_OSISHTML::passToBase(SWBuf& buf, const char* token, LM_UserData* u) {
    return tools::passToBase(
        buf, token, u->closer, false,
        [this, u](SWBuf& out, const char* t) { return sword::OSISHTMLHREF::handleToken(out, t, u); },
        [this, u](const std::string& endTag) { return baseEnd(endTag, u); }, false);
}

} // namespace Filters
