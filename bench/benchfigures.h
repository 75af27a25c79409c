#ifndef LUMORA_BENCHFIGURES_H
#define LUMORA_BENCHFIGURES_H

#include <QString>

#include <functional>

namespace sword {
class SWModule;
}

/// Shared pieces of the bench program.
namespace bench {

/// Best of several runs, in milliseconds.
double bestOf(int runs, const std::function<void()>& job);

/// Prints "label: ours X ms, anchor Y ms, ratio X/Y".
void ratioLine(const char* label, const char* oursName, double ours, const char* anchorName, double anchor);

QString fixtureLibrary();
QString systemLibrary();

/// P2: stripped text of every verse of the Debian KJV.
void benchKeys();
/// P6: the entry list of the Debian StrongsGreek lexicon.
void benchLexicon();
/// P5, P5b: the full index of the Debian KJV and three searches over it;
/// P5c, P5d: the full index of the Debian WEB and StrongsGreek. Only the
/// figures wanted are measured.
void benchIndex(const std::function<bool(const char*)>& wanted);

/// P9: a search of the KJV and WEB from the search dialog to its filled
/// result lists.
void benchSearch();

/// P7: start of lumora to the first paint of its main window; with
/// withSession also P7b, a start that restores a session of three windows.
void benchStartup(const QString& home, bool withSession);
/// The bare sides of P7 ("--bare-window": a library manager and an empty main
/// window painted) and P7b ("--bare-session": then three pages rendered).
int bareWindow(int argc, char* argv[]);

/// The bare side's page: a chapter through the library's own XHTML filter.
QString renderChapter(sword::SWModule* module, const char* book, int chapter);

} // namespace bench

#endif
