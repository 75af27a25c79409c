/*
 * Converts ThML markup to HTML in stages: bare less-than signs are escaped, the library's basic
 * filter feeds each tag to handleToken, and a last pass over the result turns the kept sync tags
 * into word spans or removes them. The state of one entry holds the closer, which remembers the
 * end text of open elements, and the flags for notes and references. A scripRef with a passage
 * becomes a link at its start tag; one without has its text gathered in the output and rewritten
 * as links by scripRefEnd.
 */
#include "backend/filters/lm_thmlhtml.h"

#include <QHash>
#include <QRegularExpression>
#include <QString>

#include <swkey.h>
#include <swmodule.h>
#include <utilxml.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/filters/barelessthan.h"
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

// The text of HTML without its entities.
QString decodeEntities(const QString& html) {
    static const QHash<QString, QString> named{{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""},
                                               {"apos", "'"}, {"nbsp", QString(QChar(0xa0))}};
    // The three alternatives are decimal numbers, hexadecimal numbers and names. Matches do not
    // overlap and the output is not scanned again, so an escaped ampersand followed by "lt;" gives
    // the text of an entity and not a less-than sign.
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z]+);"));
    QString out;
    int at = 0;
    for (auto it = entity.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.midRef(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        bool ok = false;
        uint code = 0;
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
            code = name.midRef(2).toUInt(&ok, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.midRef(1).toUInt(&ok, 10);
        // For "#x41" the digits "41" are read in base 16 and give 65, the letter A. Zero, a number
        // above the Unicode range or one that overflows falls through to the name table, which
        // does not have it, so the entity stays as it was written. Unknown names stay in the same
        // way.
        if (ok && code > 0 && code <= 0x10ffff)
            out += QString::fromUcs4(&code, 1);
        else
            out += named.value(name, m.captured(0));
        at = m.capturedEnd();
    }
    return out + html.midRef(at);
}

} // namespace

LM_ThMLHTML::LM_UserData::~LM_UserData() {
    // What the entry left open is ended here, when the basic filter is done with the state. The
    // filter is passed along because ends written by the base class need its baseEnd.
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
    auto* u = new LM_UserData(module, key, m_tail, this);
    // The callback keeps the raw pointer u, which is sound because the closer is a member of u and
    // goes away with it.
    u->closer.setBaseEnd([this, u](const std::string& endTag) { return baseEnd(endTag, u); });
    return u;
}

char LM_ThMLHTML::processText(SWBuf& text, const sword::SWKey* key, const sword::SWModule* module) {
    // This has to come before the tags are read, since a bare less-than sign would otherwise be
    // taken for the start of one.
    BareLessThan::escape(text);
    passKeepingEnds(text, m_tail, true, [&] { return sword::SWBasicFilter::processText(text, key, module); });

    CSwordModuleInfo* work = module ? findWork(QString::fromUtf8(module->getName())) : nullptr;
    // Word tags are removed only for a work that was found and has neither lemmas nor Strong's
    // numbers. Without a module, or with one that findWork does not know, the word-span pass runs.
    // Both need the whole entry, so they follow the tag pass.
    if (!work || work->has(CSwordModuleInfo::lemmas) || work->has(CSwordModuleInfo::strongNumbers))
        wordSpanPass(text, false);
    else
        removeWordTags(text, false);
    return 1;
}

bool LM_ThMLHTML::handleToken(SWBuf& buf, const char* rawToken, sword::BasicFilterUserData* userData) {
    SWBuf restored;
    const char* token = restoreTag(rawToken, restored);
    // Substitutions run before the check for a gathered reference below, so entities inside a
    // reference still reach its text.
    if (substituteToken(buf, token) || substituteEscapeString(buf, token))
        return true;

    auto* u = static_cast<LM_UserData*>(userData);
    XMLTag tag(token);
    const char* name = tag.getName();
    const bool end = tag.isEndTag();
    const bool empty = tag.isEmpty();
    const bool start = !end && !empty;
    // Element names are compared without regard to case, and a missing name matches nothing.
    auto is = [name](const char* n) { return name && !qstricmp(name, n); };

    if (u->collecting && !(is("scripRef") && end)) {
        // Elements inside a reference give only their text to it.
        return true;
    }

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
                // The element is recorded even though nothing was written, so that its end tag
                // finds its own entry and not that of an outer foreign element.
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
            // A start tag is turned into an empty one, because end tags of sync are dropped above
            // and would leave it open.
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
        // The footnote marker stands for the whole note, so references in its body write neither
        // links nor text of their own.
        if (u->inNote)
            return true;
        if (end) {
            // A passage that is a script address is treated like a missing one: the reference then
            // falls to the last branch and is built from its text.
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
                // Without a Bible there is no target, but the same two elements are opened, so
                // that one end text serves both cases.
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
            if (start) {
                u->collecting = true;
                // The length marks where the reference's text will begin. With "See " already
                // written it is 4, and scripRefEnd later takes back what follows that position. An
                // empty tag has no text and starts nothing.
                u->refStart = buf.length();
            }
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
                // A div of another class writes no tag, but its empty end keeps nested divs paired
                // with their own end tags.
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
    // An open passage link only needs its end, as its text went straight to the output. Otherwise
    // the gathered text is taken back and rebuilt.
    if (u->passageRefOpen) {
        buf += u->closer.close("scripRef");
        u->passageRefOpen = false;
        u->suspendTextPassThru = false;
        return;
    }
    if (!u->collecting || u->refStart > buf.length()) {
        // The end of a reference that was never started.
        u->collecting = false;
        return;
    }
    u->collecting = false;
    // The text must be copied before the buffer is cut. With refStart 4 and "See Gen 1:1; 2:3" in
    // the buffer, written gets "Gen 1:1; 2:3" and the buffer goes back to "See ".
    const SWBuf written = buf.c_str() + u->refStart;
    buf.setSize(u->refStart);
    CSwordModuleInfo* destination = standardBible();
    if (!destination) {
        // Without a Bible to point into, the reference stays plain text.
        buf += written;
        return;
    }
    buf += "<span class=\"crossreference\">";
    QString base = keyText(u);
    // Entities are decoded before the split because they end in a semicolon themselves and would
    // be torn apart. The parts are escaped again when they are written as link text.
    const QStringList parts = decodeEntities(utf8(written.c_str())).split(QLatin1Char(';'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString parsed = ReferenceManager::parseVerseReference(parts.at(i), parseOptions(destination, base, u));
        if (i > 0)
            buf += "; ";
        writeLink(buf, destination, parsed, parsed);
        buf += parts.at(i).toHtmlEscaped().toUtf8().constData();
        buf += "</a>";
        // Each parsed part becomes the base of the next, so "2:3" after "Gen 1:1" is read relative
        // to that verse. A part that gives no result leaves the base alone.
        if (!parsed.isEmpty())
            base = parsed;
    }
    buf += "</span>";
}

SWBuf LM_ThMLHTML::baseEnd(const std::string& endTag, LM_UserData* u) {
    SWBuf out;
    // The base filter writes into a buffer of its own, so the closer gets just the end text. The
    // qualified call keeps this from coming back to the override.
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
