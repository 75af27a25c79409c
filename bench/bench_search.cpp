// P9: a search of "love" over the indexed Debian KJV and WEB from the search
// dialog until its result lists hold every hit, against the floor of the same
// two queries in bare CLucene: the matching documents collected once and every
// hit's stored key read.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTreeWidget>

#include <CLucene.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "benchfigures.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "util/cpointers.h"

namespace bench {

namespace {

/// The matching documents, collected once in the order met.
class Collector : public lucene::search::HitCollector {
public:
    void collect(const int32_t doc, const float_t) override { documents.push_back(doc); }
    std::vector<int32_t> documents;
};

/// The floor of a search: the matching documents of the query in one index
/// folder collected once, then every hit's stored key read.
int bareSearch(const QString& folder, const wchar_t* query) {
    const TCHAR* noStopWords[] = {nullptr};
    lucene::analysis::standard::StandardAnalyzer analyzer(noStopWords);
    lucene::search::IndexSearcher searcher(QFile::encodeName(folder).constData());
    lucene::search::Query* q = lucene::queryParser::QueryParser::parse(query, _T("content"), &analyzer);
    Collector collector;
    searcher._search(q, nullptr, &collector);
    int keys = 0;
    lucene::document::Document doc;
    for (const int32_t document : collector.documents) {
        doc.clear();
        if (!searcher.doc(document, doc))
            continue;
        if (const TCHAR* key = doc.get(_T("key")))
            keys += !QString::fromWCharArray(key).isEmpty();
    }
    _CLDELETE(q);
    searcher.close();
    return keys;
}

int shownHits() {
    int total = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("moduleResultView")))
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                total += tree->topLevelItem(i)->text(1).toInt();
    return total;
}

} // namespace

void benchSearch() {
    CSwordBackend* const backend = CPointers::backend();
    CSwordModuleInfo* const kjv = backend->findModuleByName(QStringLiteral("engKJV2006eb"));
    CSwordModuleInfo* const web = backend->findModuleByName(QStringLiteral("engWEB2015eb"));
    if (!kjv || !web) {
        std::printf("P9 not measured: engKJV2006eb or engWEB2015eb is not installed\n");
        return;
    }
    for (CSwordModuleInfo* work : {kjv, web})
        if (!work->hasIndex())
            work->buildIndex();
    if (!kjv->hasIndex() || !web->hasIndex()) {
        std::printf("P9 not measured: the indices were not built\n");
        return;
    }

    // The two sides take turns, so that what the machine does meanwhile
    // (writing the indices just built, other programs) falls on both alike;
    // a run takes a millisecond or two, so the best of thirty-one counts:
    // with fewer, a slow spell of the machine can outlast the runs of one
    // side and decide the figure.
    int oursHits = 0;
    int bareHits = 0;
    double ours = 1e300;
    double bare = 1e300;
    const int runs = std::max(31, qEnvironmentVariableIntValue("LUMORA_BENCH_RUNS"));
    for (int i = 0; i < runs; ++i) {
        // The previous search's preview shown, then cleared as the next
        // search clears it, both untimed.
        if (i > 0) {
            QCoreApplication::processEvents();
            Search::CSearchDialog::getSearchDialog()->reset();
        }
        const auto runOurs = [&] {
            ours = std::min(ours, bestOf(1, [&] {
                Search::CSearchDialog::openDialog({kjv, web}, QStringLiteral("love"));
                oursHits = shownHits();
            }));
        };
        const auto runBare = [&] {
            bare = std::min(bare, bestOf(1, [&] {
                bareHits = bareSearch(kjv->getModuleStandardIndexLocation(), L"love")
                           + bareSearch(web->getModuleStandardIndexLocation(), L"love");
            }));
        };
        // The side that runs first after the preview meets caches the
        // page's layout has filled: each side goes first every other round.
        if (i % 2 == 0) {
            runOurs();
            runBare();
        } else {
            runBare();
            runOurs();
        }
    }
    Search::CSearchDialog::closeDialog();
    QCoreApplication::processEvents();

    if (oursHits != bareHits)
        std::printf("P9 note: the dialog lists %d hits, bare CLucene %d\n", oursHits, bareHits);
    ratioLine("P9 search \"love\" in the KJV and WEB to the filled result lists", "search dialog", ours,
              "bare CLucene floor", bare);
}

} // namespace bench
