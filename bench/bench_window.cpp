// Figures of the read windows: a Bible window opened and moved on in the
// program against bare renders loaded into a web page.

#include <algorithm>
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include "benchfigures.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "backend/rendering/centrydisplay.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cbiblereadwindow.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "lumora.h"
#include "util/cpointers.h"

namespace {

double elapsedMs(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

/// Counts the page loads of a web page.
struct Loads {
    int count = 0;
    explicit Loads(QWebPage* page) {
        QObject::connect(page, &QWebPage::loadFinished, [this](bool) { ++count; });
    }
    void waitFor(int n) const {
        QElapsedTimer limit;
        limit.start();
        while (count < n && limit.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

/// The bare side: one chapter through the library's own XHTML filter into a page.
struct Bare {
    sword::SWMgr mgr{new sword::MarkupFilterMgr(sword::FMT_XHTML)};
    sword::SWModule* module = mgr.getModule("engKJV2006eb");
    QWebPage page;
    Bare() {
        // the text options a new window starts with
        for (const char* option : {"Strong's Numbers", "Morphological Tags", "Footnotes", "Headings",
                                   "Words of Christ in Red", "Lemmas", "Cross-references"})
            mgr.setGlobalOption(option, "On");
    }
    Loads loads{&page};

    /// Into a new page, as a new window makes one.
    void showFresh(const char* book, int chapter) {
        QWebPage fresh;
        Loads freshLoads(&fresh);
        fresh.mainFrame()->setHtml(render(book, chapter));
        freshLoads.waitFor(1);
    }

    void show(const char* book, int chapter) {
        const QString html = render(book, chapter);
        const int before = loads.count;
        page.mainFrame()->setHtml(html);
        loads.waitFor(before + 1);
    }

    QString render(const char* book, int chapter) { return bench::renderChapter(module, book, chapter); }
};

/// Lets the work that one side left queued (a page's teardown, the script
/// engine's collections) run before the other side is timed.
void settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void closeAll(CMDIArea* mdi) {
    for (QMdiSubWindow* sub : mdi->subWindowList())
        sub->close();
    for (int i = 0; i < 20 && !mdi->subWindowList().isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

/// P8, P8b: opening a Bible window on John 3 and twenty chapter steps in it.
void benchWindow() {
    CLMConfig::set(CLMConfig::logo, false);
    auto* main = new Lumora();
    main->resize(1000, 700);
    main->show();
    CMDIArea* mdi = main->findChild<CMDIArea*>();
    CSwordModuleInfo* kjv = CPointers::backend()->findModuleByName(QStringLiteral("engKJV2006eb"));
    if (!mdi || !kjv) {
        std::printf("P8 Bible window on John 3: the Debian KJV is not installed\n");
        delete main;
        return;
    }
    Bare bare;
    if (!bare.module) {
        delete main;
        return;
    }

    // The best of many runs: figures on a busy machine swing widely.
    const int openRuns = 25, stepRuns = 5;
    double ours = 1e300, anchor = 1e300, oursSteps = 1e300, anchorSteps = 1e300;
    for (int run = 0; run < openRuns; ++run) {
        QElapsedTimer t;
        t.start();
        bare.showFresh("John", 3);
        anchor = std::min(anchor, elapsedMs(t));
        settle();

        t.start();
        CDisplayWindow* w = main->createReadDisplayWindow(kjv, QStringLiteral("John 3:16"));
        auto* page = w ? dynamic_cast<QWebPage*>(w->displayWidget()) : nullptr;
        if (!page) {
            std::printf("P8 Bible window on John 3: no window\n");
            delete main;
            return;
        }
        // The page may have loaded while the window was made; else wait for
        // it. Its last verse's anchor shows that, as cheaply as the bare
        // side's count of loads.
        Loads loads(page);
        while (page->mainFrame()->findFirstElement(QStringLiteral("a[name=\"John3_36\"]")).isNull()
               && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ours = std::min(ours, elapsedMs(t));
        if (!page->mainFrame()->toPlainText().contains(QStringLiteral("Nicodemus"))) {
            std::printf("P8 Bible window on John 3: the page does not show the chapter\n");
            delete main;
            return;
        }

        if (run >= stepRuns) {
            closeAll(mdi);
            settle();
            continue;
        }
        auto* bible = qobject_cast<CBibleReadWindow*>(w);
        settle();
        t.start();
        for (int i = 0; i < 20; ++i) {
            bible->nextChapter();
            loads.waitFor(i + 1);
        }
        oursSteps = std::min(oursSteps, elapsedMs(t));
        settle();

        t.start();
        for (int i = 0; i < 20; ++i) {
            const int chapter = 4 + i;
            if (chapter <= 21)
                bare.show("John", chapter);
            else
                bare.show("Acts", chapter - 21);
        }
        anchorSteps = std::min(anchorSteps, elapsedMs(t));
        closeAll(mdi);
        settle();
    }
    // P8c: with nine windows open the tenth costs what the first did, in the
    // arrangement mode a new user starts with (the windows re-arranged after
    // every open) and with the windows cascading as the user places them.
    const auto openJohn3 = [main, kjv]() {
        CDisplayWindow* w = main->createReadDisplayWindow(kjv, QStringLiteral("John 3:16"));
        auto* page = w ? dynamic_cast<QWebPage*>(w->displayWidget()) : nullptr;
        QElapsedTimer limit;
        limit.start();
        while (page && page->mainFrame()->findFirstElement(QStringLiteral("a[name=\"John3_36\"]")).isNull()
               && limit.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return page != nullptr;
    };
    const auto tenthAgainstFirst = [&](double& first, double& tenth) {
        first = tenth = 1e300;
        for (int run = 0; run < 7; ++run) {
            closeAll(mdi);
            settle();
            QElapsedTimer t;
            t.start();
            if (!openJohn3())
                break;
            first = std::min(first, elapsedMs(t));
            for (int i = 0; i < 8; ++i)
                openJohn3();
            settle();
            t.start();
            openJohn3();
            tenth = std::min(tenth, elapsedMs(t));
        }
        closeAll(mdi);
    };
    const CMDIArea::MDIArrangementMode startMode = mdi->getMDIArrangementMode();
    double first = 1e300, tenth = 1e300, manualFirst = 1e300, manualTenth = 1e300;
    tenthAgainstFirst(first, tenth);
    mdi->setMDIArrangementMode(CMDIArea::ArrangementModeManual);
    tenthAgainstFirst(manualFirst, manualTenth);
    mdi->setMDIArrangementMode(startMode);

    std::printf("P8 open a Bible read window on John 3 of the KJV, page loaded: lumora %.1f ms, "
                "bare XHTML render into a QWebPage %.1f ms, ratio %.2f\n",
                ours, anchor, anchor > 0 ? ours / anchor : 0.0);
    std::printf("P8b twenty next-chapter steps in that window: lumora %.1f ms, "
                "twenty bare renders %.1f ms, ratio %.2f\n",
                oursSteps, anchorSteps, anchorSteps > 0 ? oursSteps / anchorSteps : 0.0);
    std::printf("P8c open the tenth Bible window with nine open, windows arranged in the starting mode %d: "
                "lumora %.1f ms, the first window %.1f ms, ratio %.2f "
                "(placed by hand: %.1f ms against %.1f ms, ratio %.2f)\n",
                static_cast<int>(startMode), tenth, first, first > 0 ? tenth / first : 0.0,
                manualTenth, manualFirst, manualFirst > 0 ? manualTenth / manualFirst : 0.0);
    std::fflush(stdout);
    delete main;
}
