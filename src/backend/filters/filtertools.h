#ifndef LUMORA_FILTERTOOLS_H
#define LUMORA_FILTERTOOLS_H

#include <functional>

#include <QString>

#include <swbuf.h>

#include "backend/filters/tagcloser.h"

namespace sword {
class BasicFilterUserData;
class SWModule;
class XMLTag;
}
class CSwordModuleInfo;

/// Pieces shared by the render filters.
namespace Filters {
namespace tools {

/// The attribute's value, or an empty text when the tag lacks it.
sword::SWBuf attribute(const sword::XMLTag& tag, const char* name);
bool hasAttribute(const sword::XMLTag& tag, const char* name);

/// Escapes a value for a double-quoted HTML attribute. Entities and
/// character references already in the value are kept as they are.
sword::SWBuf escapeAttribute(const char* value);
sword::SWBuf escapeAttribute(const QString& value);

/// Escapes text for an HTML text node; entities and character references
/// already in the text are kept.
sword::SWBuf escapeText(const char* text);

/// True when an address would run a script (javascript:, vbscript:, data:),
/// also when hidden behind character references, blanks or letter case.
bool isScriptAddress(const char* value);

/// Rebuilds a tag of the work's text before it is handed to a library base
/// filter: elements that run scripts or embed other pages are dropped (false
/// is returned), and so are event handler attributes and script addresses;
/// the values left are escaped.
bool sanitizeTag(const char* token, sword::SWBuf& out);

/// The library's tag reader takes every "&" for the start of an entity, even
/// inside a tag, and so cuts tags whose attribute values hold entities.
/// protectTags hides those ampersands before the library's pass;
/// restoreTag gives a tag its ampersands back.
void protectTags(sword::SWBuf& text);
const char* restoreTag(const char* token, sword::SWBuf& storage);

/// An <img> of a picture in the work's own folder (its AbsoluteDataPath), as
/// a file address; empty when the address leaves that folder. One leading
/// "/" of the address is dropped.
sword::SWBuf workPicture(const sword::SWModule* module, const char* address);

/// Lookups in the shared backend; all null when there is none.
CSwordModuleInfo* standardBible();
CSwordModuleInfo* findWork(const QString& name);
CSwordModuleInfo* findWork(const sword::SWModule* module);

/// Writes a footnote marker and hides the note's body that follows.
/// number is the entry's footnote counter, incremented here.
void writeFootnoteMarker(sword::SWBuf& buf, sword::BasicFilterUserData* userData,
                         unsigned short& number, const char* mark, bool hideBody = true);

/// Writes the opening <a> of a reference into the destination work:
/// href from linkRef, crossrefs from crossRefs, both read against refBase.
void writeReferenceLink(sword::SWBuf& buf, CSwordModuleInfo* destination,
                        const QString& linkRef, const QString& crossRefs,
                        const QString& refBase, const QString& sourceLanguage);

/// Writes the opening <a> of a reference already parsed.
void writeLink(sword::SWBuf& buf, CSwordModuleInfo* destination, const QString& parsedLink,
               const QString& parsedRefs);

/// What a library base filter writes for a tag.
using BaseToken = std::function<bool(sword::SWBuf& buf, const char* token)>;

/// Hands a tag of the work, made safe, to a library base filter, so that the
/// end of an element is written only when its start was: closer remembers
/// what the base opened (names without letter case when caseless), and an end
/// tag ends only that, through baseEnd. Returns handledHere for a tag that is
/// dropped or ended here, the base filter's result otherwise.
bool passToBase(sword::SWBuf& buf, const char* token, TagCloser& closer, bool caseless, const BaseToken& base,
                const TagCloser::BaseEnd& baseEnd, bool handledHere);

/// Runs the library's pass over an entry and puts at its end the HTML that
/// ends what the entry left open, which the entry's user data writes into
/// slot when it is deleted. Note bodies are rendered from inside an entry,
/// so each level keeps its own.
template <class Pass>
char passKeepingEnds(sword::SWBuf& text, sword::SWBuf*& slot, bool protect, Pass pass) {
    sword::SWBuf tail;
    sword::SWBuf* const outer = slot;
    slot = &tail;
    if (protect)
        protectTags(text);
    const char result = pass();
    slot = outer;
    text += tail;
    return result;
}

/// The Bible or commentary named by an "Name:Ref" prefix of a reference, if
/// any: the prefix is split off ref. Returns null when there is none.
CSwordModuleInfo* splitWorkPrefix(QString& ref);

/// The class of a known text style (bold, italic, ...), null for others.
const char* styleClass(const sword::SWBuf& style);

/// The full text of the entry's key, as UTF-8.
QString keyText(const sword::BasicFilterUserData* userData);

/// Turns word tags left in the rendered text into lemma/morph attributes of
/// word spans. gbf selects the GBF word tags, else ThML sync tags.
/// Word tags that carry nothing to a word are removed, so that none stays
/// in the page.
void wordSpanPass(sword::SWBuf& text, bool gbf);

/// Removes the word tags left in the rendered text (GBF or ThML), for works
/// whose words carry no Strong's numbers or morphology.
void removeWordTags(sword::SWBuf& text, bool gbf);

} // namespace tools
} // namespace Filters

#endif
