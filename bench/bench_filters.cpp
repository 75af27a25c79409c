// P3: rendering every verse of the KJV through our filters against the
// library's own XHTML filter.

#include <algorithm>
#include <cstdio>

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>

#include "backend/managers/cswordbackend.h"
#include "benchfigures.h"
#include "util/cpointers.h"

namespace {

// Renders the same work from first verse to last through two library managers, the shared backend
// with our filters and a local one with the XHTML filter, and prints the ratio of the best times.
// Both sides get the same text options before any timing starts. These names are the options
// switched to "On" in the local manager; each needs its counterpart in the FilterOptions set
// below, or the two sides would render different amounts of text.
const char* const allOptions[] = {"Footnotes", "Strong's Numbers", "Headings", "Morphological Tags", "Lemmas",
                                  "Hebrew Vowel Points", "Hebrew Cantillation", "Greek Accents",
                                  "Words of Christ in Red", "Cross-references", "Morph Segmentation"};

std::size_t renderAll(sword::SWModule* module) {
    std::size_t bytes = 0;
    // Stepping past the last verse raises the error that ends the loop; popError() also clears it,
    // so the next run can start again from the top.
    for (module->setPosition(sword::TOP); !module->popError(); module->increment())
        bytes += module->renderText().length();
    return bytes;
}

} // namespace

void benchFilters() {
    CSwordBackend* backend = CPointers::backend();
    sword::SWModule* ours = backend ? backend->getModule("engKJV2006eb") : nullptr;
    sword::SWMgr library(new sword::MarkupFilterMgr(sword::FMT_XHTML));
    sword::SWModule* anchor = library.getModule("engKJV2006eb");
    // A missing backend has already made "ours" null, so this check also guards the use of the
    // backend below.
    if (!ours || !anchor) {
        std::printf("P3 render KJV: engKJV2006eb is not installed\n");
        return;
    }
    CSwordBackend::FilterOptions options;
    options.footnotes = options.strongNumbers = options.headings = options.morphTags = options.lemmas = 1;
    options.hebrewPoints = options.hebrewCantillation = options.greekAccents = 1;
    // Set apart because this option is not a plain switch: the 2 is paired with "All Readings" on
    // the library's side.
    options.textualVariants = 2;
    options.redLetterWords = options.scriptureReferences = options.morphSegmentation = 1;
    backend->setFilterOptions(options);
    for (const char* option : allOptions)
        library.setGlobalOption(option, "On");
    library.setGlobalOption("Textual Variants", "All Readings");

    // Alternating runs, so that a busy machine weighs on both sides alike.
    double oursMs = 1e300, anchorMs = 1e300;
    // Each side keeps its fastest of three passes; 900 ms against 600 ms would print as ratio
    // 1.50, and below 1 our filters are faster.
    for (int i = 0; i < 3; ++i) {
        oursMs = std::min(oursMs, bench::bestOf(1, [ours] { renderAll(ours); }));
        anchorMs = std::min(anchorMs, bench::bestOf(1, [anchor] { renderAll(anchor); }));
    }
    bench::ratioLine("P3 render every KJV verse, all text options", "our filters", oursMs,
                     "SWORD XHTML", anchorMs);
}
