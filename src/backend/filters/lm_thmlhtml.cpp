#include "backend/filters/lm_thmlhtml.h"

#include <QString>

#include <swkey.h>
#include <swmodule.h>
#include <utilxml.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/filters/filtertools.h"
#include "backend/managers/referencemanager.h"

using sword::SWBuf;
using sword::XMLTag;
using namespace Filters::tools;

namespace Filters {

namespace {

QString utf8(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

ReferenceManager::ParseOptions parseOptions(CSwordModuleInfo* destination, const QString& base,
                                            const sword::BasicFilterUserData* u) {
    ReferenceManager::ParseOptions options;
    options.refDestinationModule = destination ? destination->name() : QString();
    options.refBase = base;
    options.sourceLanguage = utf8(u->module ? u->module->getLanguage() : nullptr);
    options.destinationLanguage = QStringLiteral("en");
    return options;
}

} // namespace

LM_ThMLHTML::LM_UserData::~LM_UserData() {
    if (tail)
        *tail = closer.closeAll([this](const std::string& endTag) { return filter->baseEnd(endTag, this); });
}

LM_ThMLHTML::LM_ThMLHTML() {
    setEscapeStringCaseSensitive(true);
    setPassThruUnknownEscapeString(true);
    setTokenStart("<");
    setTokenEnd(">");
    setTokenCaseSensitive(true);
    // Notes and foreign text are handled here, so that what they open is closed.
    removeTokenSubstitute("note");
    removeTokenSubstitute("/note");
    removeTokenSubstitute("foreign");
    removeTokenSubstitute("/foreign");
}

sword::BasicFilterUserData* LM_ThMLHTML::createUserData(const sword::SWModule* module, const sword::SWKey* key) {
    return new LM_UserData(module, key, m_tail, this);
}

char LM_ThMLHTML::processText(SWBuf& text, const sword::SWKey* key, const sword::SWModule* module) {
    passKeepingEnds(text, m_tail, true, [&] { return sword::SWBasicFilter::processText(text, key, module); });

    CSwordModuleInfo* work = module ? findWork(QString::fromUtf8(module->getName())) : nullptr;
    if (!work || work->has(CSwordModuleInfo::lemmas) || work->has(CSwordModuleInfo::strongNumbers))
        wordSpanPass(text, false);
    return 1;
}

bool LM_ThMLHTML::handleToken(SWBuf& buf, const char* rawToken, sword::BasicFilterUserData* userData) {
    SWBuf restored;
    const char* token = restoreTag(rawToken, restored);
    if (substituteToken(buf, token) || substituteEscapeString(buf, token))
        return true;

    auto* u = static_cast<LM_UserData*>(userData);
    XMLTag tag(token);
    const char* name = tag.getName();
    const bool end = tag.isEndTag();
    const bool empty = tag.isEmpty();
    const bool start = !end && !empty;
    auto is = [name](const char* n) { return name && !qstricmp(name, n); };

    if (is("foreign")) {
        if (end) {
            buf += u->closer.close("foreign");
        } else if (start) {
            if (hasAttribute(tag, "lang")) {
                buf += "<span class=\"foreign\" lang=\"";
                buf += escapeAttribute(tag.getAttribute("lang"));
                buf += "\">";
                u->closer.open("foreign", "</span>");
            } else {
                u->closer.open("foreign", "");
            }
        }
    } else if (is("sync")) {
        const char* type = tag.getAttribute("type");
        SWBuf safe;
        if (type && (!qstricmp(type, "morph") || !qstricmp(type, "Strongs") || !qstricmp(type, "lemma"))
            && !end && sanitizeTag(token, safe)) {
            // Kept, as an empty tag, for the word-span pass.
            buf += '<';
            buf += safe;
            if (!empty)
                buf += '/';
            buf += '>';
        }
    } else if (is("note")) {
        if (end) {
            u->suspendTextPassThru = false;
            u->inNote = false;
        } else if (start) {
            writeFootnoteMarker(buf, u, u->swordFootnote, "*");
            u->inNote = true;
        }
    } else if (is("scripRef")) {
        if (u->inNote)
            return true;
        if (end) {
            scripRefEnd(buf, u);
        } else if (hasAttribute(tag, "passage") && !isScriptAddress(tag.getAttribute("passage"))) {
            u->passageRefOpen = true;
            u->suspendTextPassThru = false;
            CSwordModuleInfo* destination = standardBible();
            const QString parsed = ReferenceManager::parseVerseReference(
                utf8(tag.getAttribute("passage")), parseOptions(destination, keyText(u), u));
            if (destination) {
                buf += "<span class=\"crossreference\">";
                writeLink(buf, destination, parsed, parsed);
            } else {
                buf += "<span><a>";
            }
            if (empty) {
                // Nothing follows to become the link's text.
                buf += "</a></span>";
                u->passageRefOpen = false;
            } else {
                u->closer.open("scripRef", "</a></span>");
            }
        } else {
            u->passageRefOpen = false;
            if (start)
                u->suspendTextPassThru = true;
        }
    } else if (is("div")) {
        if (end) {
            buf += u->closer.close("div");
        } else if (start) {
            const char* cls = tag.getAttribute("class");
            if (cls && !qstricmp(cls, "sechead")) {
                buf += "<div class=\"sectiontitle\">";
                u->closer.open("div", "</div>");
            } else if (cls && !qstricmp(cls, "title")) {
                buf += "<div class=\"booktitle\">";
                u->closer.open("div", "</div>");
            } else {
                u->closer.open("div", "");
            }
        }
    } else if (is("img") || is("image")) {
        // Pictures come from the work's own folder only, whatever the case
        // of the source's name; a picture without a source shows nothing.
        for (const sword::SWBuf& attr : tag.getAttributeNames()) {
            if (!qstricmp(attr.c_str(), "src")) {
                buf += workPicture(u->module, tag.getAttribute(attr.c_str()));
                break;
            }
        }
    } else {
        return passToBase(buf, token, u);
    }
    return true;
}

void LM_ThMLHTML::scripRefEnd(SWBuf& buf, LM_UserData* u) {
    if (u->passageRefOpen) {
        buf += u->closer.close("scripRef");
        u->passageRefOpen = false;
        u->suspendTextPassThru = false;
        return;
    }
    if (!u->suspendTextPassThru) {
        // The end of a reference that was never started.
        return;
    }
    u->suspendTextPassThru = false;

    const QString collected = utf8(u->lastTextNode.c_str());
    CSwordModuleInfo* destination = standardBible();
    if (!destination) {
        // Without a Bible to point into, the reference stays plain text.
        buf += u->lastTextNode;
        return;
    }
    buf += "<span class=\"crossreference\">";
    QString base = keyText(u);
    const QStringList parts = collected.split(QLatin1Char(';'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString parsed = ReferenceManager::parseVerseReference(parts.at(i), parseOptions(destination, base, u));
        if (i > 0)
            buf += "; ";
        writeLink(buf, destination, parsed, parsed);
        buf += parts.at(i).toUtf8().constData();
        buf += "</a>";
        if (!parsed.isEmpty())
            base = parsed;
    }
    buf += "</span>";
}

SWBuf LM_ThMLHTML::baseEnd(const std::string& endTag, LM_UserData* u) {
    SWBuf out;
    sword::ThMLHTML::handleToken(out, endTag.c_str(), u);
    return out;
}

bool LM_ThMLHTML::passToBase(SWBuf& buf, const char* token, LM_UserData* u) {
    // ThML names its elements in any letter case.
    return tools::passToBase(
        buf, token, u->closer, true,
        [this, u](SWBuf& out, const char* t) { return sword::ThMLHTML::handleToken(out, t, u); },
        [this, u](const std::string& endTag) { return baseEnd(endTag, u); }, true);
}

} // namespace Filters
