#ifndef LUMORA_UTIL_TOOL_H
#define LUMORA_UTIL_TOOL_H

#include <QIcon>
#include <QString>

#include <listkey.h>

class CSwordModuleInfo;

/// Small text tools shared by several subsystems. The ones that need widgets
/// are in util/gui/tool.h.
namespace util {
namespace tool {

/// A configuration value that may hold RTF codes, HTML-escaped first so that
/// only the RTF conversion makes markup.
QString escapedRtfToHtml(const QString& value);

/// The icon name of a work by its type; "stop.svg" for cult works.
QString getIconNameForModule(const CSwordModuleInfo* work);
QIcon getIconForModule(const CSwordModuleInfo* work);

/// Whether the position of the HTML text lies inside a tag.
bool inHTMLTag(int position, const QString& text);

/// The rich tool tip of a work offered by an install source. Values taken
/// from the work's configuration are HTML-escaped.
QString remoteModuleToolTip(const CSwordModuleInfo* work, const QString& installedVersion);

/// The verse ranges of a text such as "Mat - Joh; Acts", read by the
/// library's verse-list parser (default key "Genesis 1:1", ranges expanded)
/// in the given locale, the current book-name language when null. A text
/// longer than the parser can safely take gives an empty list.
sword::ListKey parseVerseRanges(const QByteArray& utf8Text, const char* locale = nullptr);

/// A Strong's number without the zeros some works pad it with: "H0430"
/// gives "H430", "g00025a" gives "g25a". Any other text comes back unchanged.
QString normalizedStrongsNumber(const QString& number);

/// Whether two texts name the same Strong's number, padded or not.
bool sameStrongsNumber(const QString& a, const QString& b);

/// The longest range text, in UTF-8 bytes, given to the parser.
constexpr int maxVerseRangeBytes = 2000;

/// The deepest nesting of elements read from the program's own XML files.
/// The toolkit's document parser recurses per level: a deeper file is no
/// file of ours and would overflow the stack.
constexpr int maxXmlDepth = 256;

/// Whether no element of the XML text lies deeper than maxDepth. Read
/// without recursion; text that is no XML passes, for the parser to refuse.
bool xmlNestedWithin(const QString& xml, int maxDepth = maxXmlDepth);

/// Moves the file aside to a free name beside it ("NAME.bak", "NAME.bak1",
/// ...), copying it when it cannot be moved. The backup's path, or an empty
/// string when the file could not be kept aside.
QString keepFileAside(const QString& fileName);

} // namespace tool
} // namespace util

#endif
