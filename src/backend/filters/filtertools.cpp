/*
 * Supplies the building blocks for turning a work's marked-up entry into HTML for the page:
 * escaping, tag cleaning, links, pictures, footnote markers and word spans. A tag from the work
 * passes through sanitizeTag(), directly or by way of passToBase(), which also records open
 * elements in a TagCloser so that end tags can be matched. protectTags() and restoreTag() are a
 * pair: the first runs over the whole text, the second over each token cut from it later.
 * wordSpanPass() works on a whole entry and knows the footnote markers by the exact form
 * writeFootnoteMarker() gives them, so those two must change together.
 */
#include "backend/filters/filtertools.h"

#include <cstring>

#include <QDir>
#include <QFileInfo>
#include <QRegExp>
#include <QRegularExpression>
#include <QUrl>

#include <swbasicfilter.h>
#include <swkey.h>
#include <swmodule.h>
#include <utilxml.h>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "backend/managers/referencemanager.h"
#include "util/cpointers.h"

namespace Filters {
namespace tools {

namespace {

// Unlike isalpha(), this does not depend on the locale and accepts the negative values a plain
// char may hold for the bytes of a UTF-8 sequence.
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiAlnum(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

/// Length of the character reference or entity at p ("&amp;", "&#233;",
/// "&#xE9;"), or 0 when p does not start one.
int referenceLength(const char* p) {
    // The text must end in a zero byte. It stops every loop below, so a reference cut off at the
    // end of the text is not read past.
    if (*p != '&')
        return 0;
    const char* q = p + 1;
    if (*q == '#') {
        ++q;
        const bool hex = (*q == 'x' || *q == 'X');
        if (hex)
            ++q;
        const char* digits = q;
        while (hex ? (isAsciiAlnum(*q) && std::isxdigit(static_cast<unsigned char>(*q)))
                   : (*q >= '0' && *q <= '9'))
            ++q;
        // At least one digit and the semicolon are required: "&#;" and "&#12 " both give 0, and
        // their "&" is then escaped like any other.
        if (q == digits || *q != ';')
            return 0;
    } else {
        if (!isAsciiLetter(*q))
            return 0;
        while (isAsciiAlnum(*q))
            ++q;
        if (*q != ';')
            return 0;
    }
    // q stands on the semicolon, hence the one added: for "&amp;" it is 4 past p and the length is
    // 5.
    return int(q - p) + 1;
}

// Letter case is ignored, so "SCRIPT" matches "script". The list must end in nullptr, the only
// thing that stops the loop.
bool nameIs(const char* name, const char* const* list) {
    for (; *list; ++list) {
        if (!qstricmp(name, *list))
            return true;
    }
    return false;
}

const char* const blockedElements[] = {
    "script", "style", "iframe", "frame", "frameset", "object", "embed", "applet",
    "form", "input", "button", "textarea", "select", "option", "meta", "link", "base",
    "svg", "math", "template", "noscript", "xml", "param", "portal",
    // Elements that load from addresses of their own, or swallow the rest of
    // the page.
    "image", "video", "audio", "source", "track", "bgsound", "picture", "plaintext",
    "isindex", "keygen", nullptr
};

/// Attributes that make the page load something: pictures and media come
/// from the work's folder through the filters' own elements only.
const char* const loadingAttributes[] = {
    "src", "srcset", "lowsrc", "dynsrc", "background", "poster", "data", "codebase",
    "archive", "ping", "manifest", "action", "formaction", "srcdoc", nullptr
};

// Attribute names are written out unescaped by sanitizeTag(), so a quote, a blank or "=" inside
// one could end it early and begin another attribute.
bool validAttributeName(const char* name) {
    if (!name || !(isAsciiLetter(*name) || *name == '_'))
        return false;
    for (const char* p = name; *p; ++p) {
        if (!(isAsciiAlnum(*p) || *p == '_' || *p == '-' || *p == ':' || *p == '.'))
            return false;
    }
    return true;
}

QString fromUtf8(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

} // namespace

// A missing attribute and an empty one both come back as an empty string; hasAttribute() tells
// them apart.
sword::SWBuf attribute(const sword::XMLTag& tag, const char* name) {
    const char* value = tag.getAttribute(name);
    return sword::SWBuf(value ? value : "");
}

bool hasAttribute(const sword::XMLTag& tag, const char* name) {
    return tag.getAttribute(name) != nullptr;
}

// References already in the value are kept, so nothing is escaped twice: "a&amp;b & c" becomes
// "a&amp;b &amp; c". Both kinds of quote are replaced, so the result fits between either. Null
// gives an empty string.
sword::SWBuf escapeAttribute(const char* value) {
    sword::SWBuf out;
    if (!value)
        return out;
    for (const char* p = value; *p; ++p) {
        switch (*p) {
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&':
            // Only the "&" is written here; the rest of the reference follows unchanged in the
            // next rounds, as it holds none of the characters replaced above.
            if (referenceLength(p) > 0)
                out += '&';
            else
                out += "&amp;";
            break;
        default: out += *p;
        }
    }
    return out;
}

sword::SWBuf escapeAttribute(const QString& value) {
    // The temporary byte array lives until the end of this statement, long enough for the other
    // overload to copy it into its own buffer.
    return escapeAttribute(value.toUtf8().constData());
}

// Quotes stay as they are, so the result belongs between tags and not inside an attribute value.
// Null gives an empty string.
sword::SWBuf escapeText(const char* text) {
    sword::SWBuf out;
    for (const char* p = text; p && *p; ++p) {
        switch (*p) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += referenceLength(p) > 0 ? "&" : "&amp;"; break;
        default: out += *p;
        }
    }
    return out;
}

namespace {

/// The value as a browser reads it from an attribute: character references
/// decoded ("&colon;" too), other entities left out.
QString decodeReferences(const char* value) {
    // Bytes outside references are taken one by one as Latin-1, which garbles longer UTF-8
    // sequences. That does no harm to the ASCII searches made on the result, but it is not text to
    // show.
    QString decoded;
    for (const char* p = value; p && *p;) {
        const int len = referenceLength(p);
        if (len > 0) {
            // Cuts off the "&" and the ";": "&#106;" has length 6 and leaves the four characters
            // "#106", which decode to "j".
            const QByteArray ref(p + 1, len - 2);
            if (ref.startsWith('#')) {
                bool ok = false;
                const uint code = (ref.size() > 1 && (ref.at(1) == 'x' || ref.at(1) == 'X'))
                                      ? ref.mid(2).toUInt(&ok, 16)
                                      : ref.mid(1).toUInt(&ok, 10);
                // A number too large for uint clears ok, and one past the last Unicode code point,
                // 0x10FFFF, fails the second test; both add nothing to the result.
                if (ok && code < 0x110000)
                    decoded += QString::fromUcs4(&code, 1);
            } else if (ref.toLower() == "colon") {
                decoded += QLatin1Char(':');
            }
            p += len;
            continue;
        }
        decoded += QChar::fromLatin1(*p);
        ++p;
    }
    return decoded;
}

/// A style that could load or run something: addresses, images, scripts,
/// bindings, and escapes that could hide any of them.
bool isLoadingStyle(const char* value) {
    // The words below are lower case and are looked for anywhere in the value, so "image" also
    // catches "background-image". The references must be decoded first, or "&#117;rl" would not be
    // seen as "url".
    const QString style = decodeReferences(value).toLower();
    static const char* const words[] = {"url", "image", "expression", "script", "behavior",
                                        "binding", "import", nullptr};
    for (const char* const* w = words; *w; ++w) {
        if (style.contains(QLatin1String(*w)))
            return true;
    }
    return style.contains(QLatin1Char('\\')) || style.contains(QLatin1Char('@'));
}

} // namespace

bool isScriptAddress(const char* value) {
    // Every such address has a colon, written out or as a reference.
    if (!value || (!strchr(value, ':') && !strchr(value, '&')))
        return false;
    // Blanks and control characters dropped and letter case ignored, as
    // browsers do when they read addresses.
    QString compact;
    for (const QChar c : decodeReferences(value)) {
        if (c.unicode() > 0x20 && !c.isSpace())
            compact += c.toLower();
    }
    // Traced for "Java&#10;Script&colon;x": decoding gives "Java", a line feed and "Script:x", the
    // loop drops the line feed and lowers the letters, and "javascript:x" matches the first
    // prefix.
    return compact.startsWith(QLatin1String("javascript:")) || compact.startsWith(QLatin1String("vbscript:"))
        || compact.startsWith(QLatin1String("data:")) || compact.startsWith(QLatin1String("livescript:"));
}

// Takes the token without its angle brackets and writes it anew in the same form, from the parsed
// name and the accepted attributes only. On false, out is empty and the tag must not be written.
// An attribute that is refused is left out without refusing the tag.
bool sanitizeTag(const char* token, sword::SWBuf& out) {
    out = "";
    if (!token)
        return false;
    const char* nameStart = (*token == '/') ? token + 1 : token;
    // Comments, processing instructions and declarations are dropped.
    if (!isAsciiLetter(*nameStart))
        return false;
    sword::XMLTag tag(token);
    const char* name = tag.getName();
    if (!name || !*name || nameIs(name, blockedElements))
        return false;
    // The name goes into the output unescaped, so it may hold only characters that cannot end it
    // or open another tag.
    for (const char* p = name; *p; ++p) {
        if (!(isAsciiAlnum(*p) || *p == '_' || *p == '-' || *p == ':' || *p == '.'))
            return false;
    }
    // An end tag keeps its name alone; whatever else stood in it is dropped.
    if (tag.isEndTag()) {
        out = "/";
        out += name;
        return true;
    }
    out = name;
    const sword::StringList names = tag.getAttributeNames();
    for (const sword::SWBuf& attr : names) {
        const char* attrName = attr.c_str();
        if (!validAttributeName(attrName))
            continue;
        // Drops every attribute starting with "on" in either case, which covers event handlers
        // such as "onclick" without a list of them. The second character can be read, as the name
        // was found not to be empty.
        if ((attrName[0] == 'o' || attrName[0] == 'O') && (attrName[1] == 'n' || attrName[1] == 'N'))
            continue;
        if (nameIs(attrName, loadingAttributes))
            continue;
        const char* value = tag.getAttribute(attrName);
        if (isScriptAddress(value))
            continue;
        if (!qstricmp(attrName, "style") && isLoadingStyle(value))
            continue;
        out += ' ';
        out += attrName;
        out += "=\"";
        out += escapeAttribute(value);
        out += '"';
    }
    // The slash is joined on without a blank, as in "br/". Since each value ends in a quote, a
    // final "/" can only mean an empty element, and passToBase() relies on this.
    if (tag.isEmpty())
        out += '/';
    return true;
}

namespace {
const char hiddenAmpersand = '\x07';
}

// Swaps each "&" between "<" and ">" for a control character, so that a later reader of the text
// meets no entity in the middle of a tag. One byte replaces one byte, so the buffer can be changed
// in place. An "&" outside tags stays.
void protectTags(sword::SWBuf& text) {
    bool inTag = false;
    for (char* p = text.getRawData(); *p; ++p) {
        if (*p == '<')
            inTag = true;
        else if (*p == '>')
            inTag = false;
        else if (inTag && *p == '&')
            *p = hiddenAmpersand;
    }
}

// Returns token itself when there is nothing to put back, otherwise a pointer into storage. The
// caller must therefore keep both alive, and storage unchanged, for as long as it uses the result.
const char* restoreTag(const char* token, sword::SWBuf& storage) {
    if (!token || !strchr(token, hiddenAmpersand))
        return token;
    storage = token;
    for (char* p = storage.getRawData(); *p; ++p) {
        if (*p == hiddenAmpersand)
            *p = '&';
    }
    return storage.c_str();
}

// Returns an "img" element for a picture inside the work's data folder, or an empty string when
// the address is empty, the folder is unknown or the path leads out of it. A file that does not
// exist still gets its element.
sword::SWBuf workPicture(const sword::SWModule* module, const char* address) {
    sword::SWBuf out;
    if (!address || !*address)
        return out;
    if (*address == '/')
        ++address;
    const char* dataPath = module ? module->getConfigEntry("AbsoluteDataPath") : nullptr;
    if (!dataPath || !*dataPath)
        return out;
    const QString folder = QDir::cleanPath(QString::fromLocal8Bit(dataPath));
    // cleanPath() resolves ".." before the comparison: with the folder "/w/m", the address
    // "../x.png" becomes "/w/x.png" and is refused. The slash in the comparison keeps a neighbour
    // such as "/w/m2" from passing as "/w/m".
    const QString file = QDir::cleanPath(folder + QLatin1Char('/') + QString::fromUtf8(address));
    if (!file.startsWith(folder + QLatin1Char('/')))
        return out;
    // A link inside the folder may still lead out of it.
    const QFileInfo info(file);
    if (info.exists()) {
        // Both sides are resolved, since the data folder may itself be reached through a link;
        // comparing a resolved file with an unresolved folder would then refuse every picture.
        const QString realFolder = QFileInfo(folder).canonicalFilePath();
        if (realFolder.isEmpty() || !info.canonicalFilePath().startsWith(realFolder + QLatin1Char('/')))
            return out;
    }
    out += "<img src=\"";
    out += escapeAttribute(QUrl::fromLocalFile(file).toString());
    out += "\" />";
    return out;
}

CSwordModuleInfo* standardBible() {
    if (!CPointers::backend())
        return nullptr;
    return CLMConfig::get(CLMConfig::standardBible);
}

// Gives nullptr both when there is no backend and when it finds no work of that name, so callers
// need only one test.
CSwordModuleInfo* findWork(const QString& name) {
    CSwordBackend* backend = CPointers::backend();
    return backend ? backend->findModuleByName(name) : nullptr;
}

CSwordModuleInfo* findWork(const sword::SWModule* module) {
    CSwordBackend* backend = CPointers::backend();
    return (backend && module) ? backend->findSwordModuleByPointer(module) : nullptr;
}

// The "note" attribute holds work name, key and number joined by slashes, as in "KJV/Gen 1:1/2".
// number is used first and then raised, so the caller has to keep one counter for all the notes of
// an entry.
void writeFootnoteMarker(sword::SWBuf& buf, sword::BasicFilterUserData* userData,
                         unsigned short& number, const char* mark, bool hideBody) {
    sword::SWBuf note;
    note += userData->module ? userData->module->getName() : "";
    note += '/';
    note += userData->key ? userData->key->getShortText() : "";
    note += '/';
    note.appendFormatted("%u", unsigned(number));
    ++number;
    // wordSpanPass() looks for this opening literally. Its patterns also need an attribute without
    // ">" and a mark without "<", which the two escaping calls ensure.
    buf += " <span class=\"footnote\" note=\"";
    buf += escapeAttribute(note.c_str());
    buf += "\">";
    buf += escapeText(mark);
    buf += "</span> ";
    // Nothing here turns the text on again; that is left to the code that handles the end of the
    // note.
    if (hideBody)
        userData->suspendTextPassThru = true;
}

// destination must not be null, as its name is read at once. Both references are parsed with the
// same options, so when they are equal the first result serves for both.
void writeReferenceLink(sword::SWBuf& buf, CSwordModuleInfo* destination,
                        const QString& linkRef, const QString& crossRefs,
                        const QString& refBase, const QString& sourceLanguage) {
    ReferenceManager::ParseOptions options;
    options.refDestinationModule = destination->name();
    options.refBase = refBase;
    options.sourceLanguage = sourceLanguage;
    options.destinationLanguage = QStringLiteral("en");
    const QString parsedLink = ReferenceManager::parseVerseReference(linkRef, options);
    const QString parsedRefs = (crossRefs == linkRef)
                                   ? parsedLink
                                   : ReferenceManager::parseVerseReference(crossRefs, options);
    writeLink(buf, destination, parsedLink, parsedRefs);
}

// Writes only the opening "a" tag; the caller adds the link text and the end tag. destination must
// not be null. When parsedRefs is a script address, the "crossrefs" attribute is still written,
// but empty.
void writeLink(sword::SWBuf& buf, CSwordModuleInfo* destination, const QString& parsedLink,
               const QString& parsedRefs) {
    buf += "<a href=\"";
    buf += escapeAttribute(ReferenceManager::encodeHyperlink(
        destination->name(), parsedLink, ReferenceManager::typeFromModule(destination->type())));
    buf += "\" crossrefs=\"";
    // The page script reads the list; a script address is no reference.
    if (!isScriptAddress(parsedRefs.toUtf8().constData()))
        buf += escapeAttribute(parsedRefs);
    buf += "\">";
}

// Cleans the token before base sees it and keeps the closer informed of what is open. Refused tags
// and end tags return handledHere; a start tag returns what base answers.
bool passToBase(sword::SWBuf& buf, const char* token, TagCloser& closer, bool caseless, const BaseToken& base,
                const TagCloser::BaseEnd& baseEnd, bool handledHere) {
    sword::SWBuf safe;
    if (!sanitizeTag(token, safe))
        return handledHere;
    // The clean tag is "/name" or "name attributes", with a closing "/" when empty.
    const char* text = safe.c_str();
    const bool endTag = *text == '/';
    const char* nameStart = endTag ? text + 1 : text;
    // The name ends at the first blank or slash, so "br/" and "br class=..." both give "br".
    const std::string tagName(nameStart, strcspn(nameStart, " /"));
    // With caseless set, only the name used for matching is lowered; the end token keeps the
    // spelling of the start tag. "B" is recorded as element "b" with the end token "/B", and a
    // later "/b" asks to close the same element.
    const std::string element = caseless ? QByteArray(tagName.c_str()).toLower().constData() : tagName;
    if (endTag) {
        buf += closer.close(element, baseEnd);
        return handledHere;
    }
    const bool handled = base(buf, text);
    const bool empty = safe.length() && safe[safe.length() - 1] == '/';
    // Empty and void elements get no end tag, so recording them would leave entries open that
    // nothing closes.
    if (!empty && !TagCloser::isVoid(tagName.c_str()))
        closer.openBase(element, "/" + tagName);
    return handled;
}

// Tells a work's name from a chapter and verse by the letters on both sides of the first colon.
// "KJV:Gen 1:1" is split and ref becomes "Gen 1:1"; in "Gen 1:1" the colon stands between digits
// and ref stays whole.
CSwordModuleInfo* splitWorkPrefix(QString& ref) {
    const int colon = ref.indexOf(QLatin1Char(':'));
    if (colon < 1 || colon >= ref.size() - 1)
        return nullptr;
    if (!ref.at(colon - 1).isLetter() || !ref.at(colon + 1).isLetter())
        return nullptr;
    CSwordModuleInfo* work = findWork(ref.left(colon));
    // The prefix is cut off even if no such work is found, so nullptr does not mean that ref is
    // unchanged.
    ref = ref.mid(colon + 1);
    return work;
}

// Returns a pointer to one of the constant names, never to the buffer passed in, so it stays valid
// and holds no text from the work. The match is exact, letter case included.
const char* styleClass(const sword::SWBuf& style) {
    static const char* const styles[] = {"bold", "illuminated", "italic", "line-through",
                                         "normal", "small-caps", "underline", nullptr};
    for (const char* const* s = styles; *s; ++s) {
        if (style == *s)
            return *s;
    }
    return nullptr;
}

QString keyText(const sword::BasicFilterUserData* userData) {
    // The cast gives null for a null key as well as for a key of another kind, so the key is
    // tested again below.
    if (const auto* verse = dynamic_cast<const sword::VerseKey*>(userData->key))
        return QString::fromUtf8(CSwordVerseKey::parseableText(*verse));
    return userData->key ? fromUtf8(userData->key->getText()) : QString();
}

namespace {

const QRegularExpression& wordTagRx(bool gbf) {
    // The patterns are compiled once, on first use. The blank or slash required after "sync" keeps
    // longer element names that merely begin with it from matching.
    static const QRegularExpression gbfTag(QStringLiteral("<W[HGT][^>]*>"));
    static const QRegularExpression syncTag(QStringLiteral("<sync[\\s/][^>]*>|<sync>"),
                                            QRegularExpression::CaseInsensitiveOption);
    return gbf ? gbfTag : syncTag;
}

// Footnote markers before a word stay outside its span.
const QRegularExpression footnoteMarkerRx(QStringLiteral("^\\s*<span class=\"footnote\"[^>]*>[^<]*</span>"));

} // namespace

void removeWordTags(sword::SWBuf& text, bool gbf) {
    QString html = QString::fromUtf8(text.c_str());
    // Without a word tag the text is left untouched, which saves converting it back and forth.
    if (!html.contains(gbf ? QLatin1String("<W") : QLatin1String("<sync"), Qt::CaseInsensitive))
        return;
    html.remove(wordTagRx(gbf));
    text = html.toUtf8().constData();
}

// Turns word tags, which follow their words, into spans around them. With gbf,
// "God<WH430><WTH8804>" becomes a span with lemma="H430" and morph="H8804" around "God". The text
// is first cut into segments that each end in a run of tags, then each segment gets at most one
// span.
void wordSpanPass(sword::SWBuf& text, bool gbf) {
    const QString input = QString::fromUtf8(text.c_str());
    QRegExp segmentRx(gbf ? QStringLiteral("([.,;:]?<W[HGT][^>]*>\\s*)+")
                          : QStringLiteral("([.,;]?<sync[^>]+(type|value)=\"([^\"]+)\"[^>]+(type|value)=\"([^\"]+)\"([^<]*)>)+"));
    QRegExp tagRx(gbf ? QStringLiteral("<W([HGT])([^>]*)>")
                      : QStringLiteral("<sync[^>]+(type|value|class)=\"([^\"]+)\"[^>]+(type|value|class)=\"([^\"]+)\"[^>]+((type|value|class)=\"([^\"]+)\")*([^<]*)>"));
    tagRx.setMinimal(gbf);

    QStringList segments;
    int from = 0;
    // An empty match would leave from where it is and repeat for ever, hence the test of the
    // length. The segments join without gaps, so putting them together again loses no text.
    for (int pos = segmentRx.indexIn(input, 0); pos != -1 && segmentRx.matchedLength() > 0;
         pos = segmentRx.indexIn(input, from)) {
        const int end = pos + segmentRx.matchedLength();
        segments << input.mid(from, end - from);
        from = end;
    }
    if (segments.isEmpty()) {
        // Tags may still be there in a form segmentRx does not accept, such as a "sync" with a
        // single attribute.
        removeWordTags(text, gbf);
        return;
    }
    if (from < input.size())
        segments << input.mid(from);

    QString result;
    for (QString segment : segments) {
        // The text before the first word tag, markup left out: without
        // any there is no word to carry the tags, which are dropped.
        const int firstTag = segment.indexOf(wordTagRx(gbf));
        QString bare = segment.left(firstTag < 0 ? segment.size() : firstTag);
        static const QRegularExpression footnote(QStringLiteral("<span class=\"footnote\"[^>]*>[^<]*</span>"));
        static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
        bare.remove(footnote).remove(markup);
        static const QRegularExpression punctuation(QStringLiteral("[.,;:]"));
        // segmentRx takes a punctuation mark before a tag into the run, so a segment may consist
        // of a mark and tags alone; a mark is no word to carry them.
        bare.remove(punctuation);
        if (bare.trimmed().isEmpty()) {
            result += segment.remove(wordTagRx(gbf));
            continue;
        }

        bool first = true;
        bool hasLemma = false;
        bool hasMorph = false;
        int attrStart = -1;
        // The search resumes at p without stepping on, because each round removes or replaces the
        // tag found there and moves p by whatever was inserted before it.
        for (int p = tagRx.indexIn(segment, 0); p != -1; p = tagRx.indexIn(segment, p)) {
            bool isMorph = false;
            QString value;
            if (gbf) {
                isMorph = tagRx.cap(1) == QLatin1String("T");
                // For "<WTH8804>" the captures are "T" and "H8804", and the "T" only marks the
                // kind. For "<WH430>" they are "H" and "430", and the letter is part of the value.
                value = isMorph ? tagRx.cap(2) : tagRx.cap(1) + tagRx.cap(2);
            } else {
                QString prefix;
                const int pairs[3][2] = {{1, 2}, {3, 4}, {6, 7}};
                // The attributes may come in any order, so each name decides what its value means.
                // The third pair is optional; when absent its name is empty and matches nothing.
                for (const auto& pair : pairs) {
                    const QString name = tagRx.cap(pair[0]);
                    if (name == QLatin1String("type"))
                        isMorph = !tagRx.cap(pair[1]).compare(QLatin1String("morph"), Qt::CaseInsensitive);
                    else if (name == QLatin1String("value"))
                        value = tagRx.cap(pair[1]);
                    else if (name == QLatin1String("class"))
                        prefix = tagRx.cap(pair[1]);
                }
                if (!prefix.isEmpty() && !value.isEmpty())
                    value = prefix + QLatin1Char(':') + value;
            }
            // The tag is still in the segment at this point, so going on would find it again at
            // the same p without end. The removal after the loop takes it out.
            if (value.isEmpty())
                break;
            // Escaping also ensures that the value holds no quote, which the search for the end of
            // an existing attribute below depends on.
            const QString escaped = QString::fromUtf8(escapeAttribute(value).c_str());
            const QString attr = isMorph ? QStringLiteral("morph") : QStringLiteral("lemma");

            if (first) {
                // The first tag becomes the end of the span, and p moves past the 7 characters of
                // "</span>". The start tag goes in afterwards, further left, so p has to be
                // shifted again by its length.
                segment.replace(p, tagRx.matchedLength(), QStringLiteral("</span>"));
                p += 7;
                // The two-argument form of arg() fills both places in one pass, so a "%1" inside
                // the value is not taken for a place to fill.
                const QString span = QStringLiteral("<span %1=\"%2\">").arg(attr, escaped);
                int s = 0;
                // Blanks, punctuation and footnote markers can alternate before the word, so they
                // are skipped in turn until no marker follows. Each marker found moves s forward,
                // which ends the loop.
                for (;;) {
                    while (s < p && (segment.at(s).isSpace() || segment.at(s).isPunct()))
                        ++s;
                    const QRegularExpressionMatch marker = footnoteMarkerRx.match(segment.mid(s, p - s));
                    if (!marker.hasMatch())
                        break;
                    s += marker.capturedLength();
                }
                segment.insert(s, span);
                // The 6 is the length of "<span ", so this is where the first attribute begins.
                // Later attributes are inserted here, and searches start here to pass over earlier
                // spans such as footnote markers.
                attrStart = s + 6;
                p += span.size();
            } else {
                segment.remove(p, tagRx.matchedLength());
                if ((isMorph && hasMorph) || (!isMorph && hasLemma)) {
                    // The minimal match stops before the closing quote, which the lookahead leaves
                    // out of the matched length. A second lemma "H853" is thus inserted inside the
                    // quotes, giving lemma="H430|H853"; the one added to p counts the bar.
                    QRegExp existing(attr + QStringLiteral("=\".+(?=\")"));
                    existing.setMinimal(true);
                    const int at = existing.indexIn(segment, attrStart);
                    if (at != -1) {
                        segment.insert(at + existing.matchedLength(), QLatin1Char('|') + escaped);
                        p += escaped.size() + 1;
                    }
                } else {
                    const QString added = QStringLiteral("%1=\"%2\" ").arg(attr, escaped);
                    segment.insert(attrStart, added);
                    p += added.size();
                }
            }
            // Flags add up, so that a word never gets the same attribute twice.
            hasLemma = hasLemma || !isMorph;
            hasMorph = hasMorph || isMorph;
            first = false;
        }
        result += segment;
    }
    // Tags the walk could not read carry nothing a reader sees.
    result.remove(wordTagRx(gbf));
    text = result.toUtf8().constData();
}

} // namespace tools
} // namespace Filters
