// P2 and P6: reading verses through keys, listing lexicon entries.

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QFile>

#include <swmodule.h>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "benchfigures.h"
#include "util/cpointers.h"

namespace bench {

void benchKeys() {
    CSwordBackend* backend = CPointers::backend();
    CSwordModuleInfo* kjv = backend->findModuleByName(QStringLiteral("engKJV2006eb"));
    if (!kjv) {
        std::printf("P2 not measured: engKJV2006eb is not installed\n");
        return;
    }
    // Set once, before either loop runs, so that both sides strip their text under the same
    // default options.
    backend->setFilterOptions(CLMConfig::getFilterOptionDefaults());
    sword::SWModule* mod = kjv->module();

    long bareVerses = 0;
    auto bareLoop = [&] {
        bareVerses = 0;
        // Stepping past the last entry sets the module's error, which ends the loop; popError also
        // clears it, so the next run starts clean.
        for (mod->setPosition(sword::TOP); !mod->popError(); mod->increment()) {
            mod->stripText();
            ++bareVerses;
        }
    };
    long ourVerses = 0;
    auto ourLoop = [&] {
        ourVerses = 0;
        CSwordVerseKey key(kjv);
        // The text is read before the first step, so the verse a new key starts on is counted too.
        do {
            key.strippedText();
            ++ourVerses;
        } while (key.next(CSwordVerseKey::UseVerse));
    };
    // Alternating runs, so that a busy machine weighs on both sides alike.
    double bare = 1e300, ours = 1e300;
    for (int i = 0; i < 3; ++i) {
        // One run of each side per round, with the minimum kept here: bestOf(3) would run one side
        // three times in a row. Rounds of 900, 850 and 870 ms leave 850.
        bare = std::min(bare, bestOf(1, bareLoop));
        ours = std::min(ours, bestOf(1, ourLoop));
    }
    std::printf("P2 stripped text of every KJV verse (%ld through keys, %ld bare)", ourVerses, bareVerses);
    // The label is empty because the printf above has already begun the line.
    ratioLine("", "CSwordVerseKey", ours, "bare module loop", bare);
}

void benchLexicon() {
    CSwordBackend* backend = CPointers::backend();
    auto* lex = dynamic_cast<CSwordLexiconModuleInfo*>(
        backend->findModuleByName(QStringLiteral("StrongsGreek")));
    if (!lex) {
        std::printf("P6 not measured: StrongsGreek is not installed\n");
        return;
    }
    int count = 0;
    const double empty = bestOf(3, [&] {
        // Removed within the job, so that each run starts without the file. These runs must come
        // before the cached ones, which use the file left behind.
        QFile::remove(lex->cacheFilePath());
        // A new object for each run, so that a list already held by lex is not what gets timed.
        std::unique_ptr<CSwordModuleInfo> copy(new CSwordLexiconModuleInfo(lex->module(), backend));
        count = static_cast<CSwordLexiconModuleInfo*>(copy.get())->entries()->size();
    });
    const double cached = bestOf(5, [&] {
        std::unique_ptr<CSwordModuleInfo> copy(new CSwordLexiconModuleInfo(lex->module(), backend));
        count = static_cast<CSwordLexiconModuleInfo*>(copy.get())->entries()->size();
    });
    std::printf("P6 list the %d StrongsGreek entries", count);
    ratioLine("", "from a valid cache", cached, "with an empty cache", empty);
}

} // namespace bench
