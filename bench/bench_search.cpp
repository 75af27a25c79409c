// P9: a search of "love" over the indexed Debian KJV and WEB from the search
// dialog until its result lists hold every hit, against the same two queries
// through bare CLucene reading every hit's key.

#include <algorithm>
#include <cstdio>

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

/// The hits of the query in one index folder; every hit's key is read.
int bareSearch(const QString& folder, const wchar_t* query) {
    const TCHAR* noStopWords[] = {nullptr};
    lucene::analysis::standard::StandardAnalyzer analyzer(noStopWords);
    lucene::search::IndexSearcher searcher(QFile::encodeName(folder).constData());
    lucene::search::Query* q = lucene::queryParser::QueryParser::parse(query, _T("content"), &analyzer);
    lucene::search::Hits* hits = searcher.search(q, lucene::search::Sort::INDEXORDER());
    int keys = 0;
    for (size_t i = 0; i < hits->length(); ++i) {
        lucene::document::Document& doc = hits->doc(static_cast<int32_t>(i));
        if (const TCHAR* key = doc.get(_T("key")))
            keys += !QString::fromWCharArray(key).isEmpty();
    }
    _CLDELETE(hits);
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
    // a run takes a millisecond or two, so the best of fifteen counts.
    int oursHits = 0;
    int bareHits = 0;
    double ours = 1e300;
    double bare = 1e300;
    const int runs = std::max(15, qEnvironmentVariableIntValue("LUMORA_BENCH_RUNS"));
    for (int i = 0; i < runs; ++i) {
        ours = std::min(ours, bestOf(1, [&] {
            Search::CSearchDialog::openDialog({kjv, web}, QStringLiteral("love"));
            oursHits = shownHits();
        }));
        bare = std::min(bare, bestOf(1, [&] {
            bareHits = bareSearch(kjv->getModuleStandardIndexLocation(), L"love")
                       + bareSearch(web->getModuleStandardIndexLocation(), L"love");
        }));
    }
    Search::CSearchDialog::closeDialog();
    QCoreApplication::processEvents();

    if (oursHits != bareHits)
        std::printf("P9 note: the dialog lists %d hits, bare CLucene %d\n", oursHits, bareHits);
    ratioLine("P9 search \"love\" in the KJV and WEB to the filled result lists", "search dialog", ours,
              "bare CLucene", bare);
}

} // namespace bench
