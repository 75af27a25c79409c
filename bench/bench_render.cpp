// Figures of the renderers: whole chapter pages against the bare library.

#include <algorithm>
#include <cstdio>
#include <functional>

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "backend/rendering/cchapterdisplay.h"
#include "util/cpointers.h"

namespace {

double timeOf(const std::function<void()>& job) {
    QElapsedTimer timer;
    timer.start();
    job();
    return timer.nsecsElapsed() / 1e6;
}

/**
 * Best times in milliseconds of a chapter page made by the program and of the
 * same verses rendered through a library manager of its own; the two take
 * turns so that both meet the same state of the machine. Negative when a work
 * is missing or nothing was rendered.
 */
std::pair<double, double> measureChapter(const QList<CSwordModuleInfo*>& works, const QString& key,
                                         const char* book, int chapter, int runs) {
    sword::SWMgr mgr(new sword::MarkupFilterMgr(sword::FMT_HTMLHREF));
    mgr.setGlobalOption("Strong's Numbers", "On");
    mgr.setGlobalOption("Headings", "On");
    mgr.setGlobalOption("Footnotes", "On");
    mgr.setGlobalOption("Words of Christ in Red", "On");
    QList<sword::SWModule*> modules;
    for (CSwordModuleInfo* work : works) {
        if (sword::SWModule* m = mgr.getModule(work->name().toUtf8().constData()))
            modules << m;
    }
    if (modules.count() != works.count())
        return {-1, -1};

    std::size_t bareLength = 0;
    auto bare = [&]() {
        bareLength = 0;
        for (sword::SWModule* m : modules) {
            sword::VerseKey vk;
            vk.setVersificationSystem(static_cast<sword::VerseKey*>(m->getKey())->getVersificationSystem());
            vk.setBookName(book);
            vk.setChapter(chapter);
            const int verses = vk.getVerseMax();
            for (int v = 1; v <= verses; ++v) {
                vk.setVerse(v);
                m->setKey(vk);
                bareLength += m->renderText().length();
            }
        }
    };

    CSwordBackend::DisplayOptions display;
    display.lineBreaks = 1;
    display.verseNumbers = 1;
    CSwordBackend::FilterOptions filters;
    filters.strongNumbers = 1;
    filters.headings = 1;
    filters.footnotes = 1;
    filters.redLetterWords = 1;
    Rendering::CChapterDisplay page;
    int pageLength = 0;
    auto ours = [&]() { pageLength = page.text(works, key, display, filters).length(); };

    bare(); // warm-up
    ours();
    double bestBare = 1e12;
    double bestOurs = 1e12;
    for (int i = 0; i < runs; ++i) {
        bestBare = std::min(bestBare, timeOf(bare));
        bestOurs = std::min(bestOurs, timeOf(ours));
    }
    if (!bareLength || !pageLength)
        return {-1, -1};
    return {bestOurs, bestBare};
}

void line(const QString& label, const std::pair<double, double>& times) {
    if (times.first < 0 || times.second < 0) {
        std::printf("%s not measured: a work is missing or renders nothing\n", qPrintable(label));
        return;
    }
    std::printf("%s: lumora %.1f ms, bare SWORD %.1f ms, ratio %.2f\n", qPrintable(label), times.first,
                times.second, times.first / times.second);
    std::fflush(stdout);
}

} // namespace

/** Prints the P4 lines. Needs the shared backend with its works loaded. */
void benchRender() {
    CSwordBackend* backend = CPointers::backend();
    if (!backend) {
        std::printf("P4 not measured: no backend\n");
        return;
    }
    CSwordModuleInfo* kjv = backend->findModuleByName(QStringLiteral("engKJV2006eb"));
    if (!kjv) {
        std::printf("P4 not measured: engKJV2006eb is not installed\n");
        return;
    }
    line(QStringLiteral("P4 Psalm 119 chapter page (176 verses, Strong's on)"),
         measureChapter({kjv}, QStringLiteral("Psalms 119:1"), "Psalms", 119, 10));

    // Three Bibles side by side; the same work counts again when fewer are installed.
    QList<CSwordModuleInfo*> bibles{kjv};
    for (const char* name : {"engWEB2015eb", "LmTestBible"}) {
        if (CSwordModuleInfo* m = backend->findModuleByName(QString::fromLatin1(name)))
            bibles << m;
    }
    for (CSwordModuleInfo* m : backend->moduleList()) {
        if (bibles.count() >= 3)
            break;
        if (m->type() == CSwordModuleInfo::Bible && !bibles.contains(m))
            bibles << m;
    }
    while (bibles.count() < 3)
        bibles << kjv;
    QStringList names;
    for (CSwordModuleInfo* m : bibles)
        names << m->name();
    line(QStringLiteral("P4 John 3 in three Bibles side by side (%1)").arg(names.join(QStringLiteral(", "))),
         measureChapter(bibles, QStringLiteral("John 3:16"), "John", 3, 10));
}
