/*
 * Plays one run of the program inside its own process: it opens the main window, then either
 * leaves three tiled windows behind or checks that they have come back. Both tests end in quit(),
 * since the next process works with what this one leaves. The helpers turn the state of the screen
 * into strings and string lists, so that a comparison waits easily and a failure shows what was
 * there. The two tests share leftTiles as the expected order.
 */
#include "tst_sessionrestore_run.h"

#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "lumora.h"
#include "testkit/gui/mainwindow.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <QWebFrame>
#include <QWebPage>
#include <QtTest>

#include <algorithm>

namespace {

// From left to right, which is also the order in which leaveTiledWindows() opens them. Two windows
// have the same title, and only the kind of editor added by shownAs() tells them apart.
const QStringList leftTiles{QStringLiteral("Genesis 1:1 (Personal) rich-text editor"),
                            QStringLiteral("John 3:16 (engKJV2006eb)"),
                            QStringLiteral("Genesis 1:1 (Personal) plain-text editor")};

CMDIArea* areaOf(Lumora* main) {
    return main ? main->findChild<CMDIArea*>() : nullptr;
}

/// The sub-window's title, and the kind of editor it holds.
QString shownAs(QMdiSubWindow* sub) {
    QString text = sub->windowTitle();
    // A window without a text edit, such as the Bible's, keeps its bare title.
    if (auto* const edit = sub->widget()->findChild<QTextEdit*>())
        text += edit->acceptRichText() ? QStringLiteral(" rich-text editor") : QStringLiteral(" plain-text editor");
    return text;
}

/// The windows as they lie side by side from the left, when each takes the
/// whole height of the area right beside the one before it and together
/// they fill its width; else nothing.
QStringList tilesFromTheLeft(CMDIArea* mdi) {
    // The list is sorted by position because its own order need not be that on the screen.
    QList<QMdiSubWindow*> subs = mdi->subWindowList();
    std::sort(subs.begin(), subs.end(),
              [](QMdiSubWindow* a, QMdiSubWindow* b) { return a->x() < b->x(); });
    QStringList tiles;
    int left = 0;
    for (QMdiSubWindow* const sub : subs) {
        if (!sub->isVisible() || sub->x() != left || sub->y() != 0 || sub->height() != mdi->height())
            return QStringList();
        // The sum of the widths so far is where the next window must begin. In an area 1000 wide,
        // three windows of 333 end at 999; the 1 pixel left over is less than 3, so they count as
        // filling it.
        left += sub->width();
        tiles << shownAs(sub);
    }
    // The width shared out leaves less than a pixel per window.
    return left <= mdi->width() && mdi->width() - left < subs.size() ? tiles : QStringList();
}

QString activeTile(CMDIArea* mdi) {
    QMdiSubWindow* const active = mdi->activeSubWindow();
    return active ? shownAs(active) : QString();
}

// Compares the full text of shownAs(), including the kind of editor; the bare title would not
// match an editor window.
QMdiSubWindow* tileOf(CMDIArea* mdi, const QString& shown) {
    for (QMdiSubWindow* const sub : mdi->subWindowList())
        if (shownAs(sub) == shown)
            return sub;
    return nullptr;
}

/// Where the verse's anchor lies in the page's viewport: "top bottom height",
/// or why it cannot be seen.
QString verseInViewport(QMdiSubWindow* sub, const QString& anchor) {
    auto* const window = sub ? qobject_cast<CDisplayWindow*>(sub->widget()) : nullptr;
    auto* const page = window ? dynamic_cast<QWebPage*>(window->displayWidget()) : nullptr;
    if (page == nullptr)
        return QStringLiteral("no page");
    // The rectangle is relative to the viewport, so scrolling changes it. The anchor is put
    // between single quotes as it is and must not contain one.
    return page->mainFrame()
        ->evaluateJavaScript(QStringLiteral(
            "(function () {"
            "  var a = document.getElementsByName('%1')[0];"
            "  if (!a) return 'no anchor';"
            "  var r = a.getBoundingClientRect();"
            "  return Math.round(r.top) + ' ' + Math.round(r.bottom) + ' ' + window.innerHeight;"
            "})()").arg(anchor))
        .toString();
}

bool inView(const QString& where) {
    const QStringList parts = where.split(QLatin1Char(' '));
    // "no page" and "no anchor" split into two parts and so count as not in view. A new reason
    // must not have three words.
    if (parts.size() != 3)
        return false;
    const int top = parts.at(0).toInt();
    // With a height of 600, a top of 580 still counts as in view and 581 does not.
    const int height = parts.at(2).toInt();
    // The anchor's line fully in view, not just its first pixel.
    return top >= 0 && top + 20 <= height;
}

} // namespace

void TestSessionRun::initTestCase() {
    QVERIFY(testkit::initDirectories());
    util::installMessageBoxHook();
    CLMConfig::set(CLMConfig::logo, false);
    m_main = new Lumora();
    // Closing the window deletes it, which is what quit() waits for.
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    m_main->show();
    m_main->processCommandline();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TestSessionRun::cleanupTestCase() {
    // After quit() the pointer is null and this does nothing; it matters when a test stopped
    // early.
    delete m_main;
}

void TestSessionRun::quit() {
    QAction* const quit = m_main->findChild<QAction*>(QStringLiteral("quit"));
    QVERIFY(quit && quit->isEnabled());
    // Leaves by the program's own action and not by deleting the window, so the run ends as it
    // would for a user.
    quit->trigger();
    QTRY_VERIFY(m_main.isNull());
}

void TestSessionRun::leaveTiledWindows() {
    CMDIArea* const mdi = areaOf(m_main);
    QVERIFY(mdi && mdi->subWindowList().isEmpty());
    QAction* const tiles = m_main->findChild<QAction*>(QStringLiteral("autoVertical"));
    QVERIFY(tiles);
    // Triggering a checked action could switch the mode off again, so it is done only when needed.
    if (!tiles->isChecked())
        tiles->trigger();
    CSwordModuleInfo* const personal = CPointers::backend()->findModuleByName(QStringLiteral("Personal"));
    CSwordModuleInfo* const kjv = CPointers::backend()->findModuleByName(QStringLiteral("engKJV2006eb"));
    QVERIFY(personal && kjv);
    QVERIFY(m_main->moduleEditHtml(personal));
    QVERIFY(m_main->createReadDisplayWindow(kjv, QStringLiteral("John 3:16")));
    QVERIFY(m_main->moduleEditPlain(personal));
    QTRY_COMPARE(tilesFromTheLeft(mdi), leftTiles);

    // The reader clicks the Bible window's title bar.
    QMdiSubWindow* const bible = tileOf(mdi, leftTiles.at(1));
    QVERIFY(bible);
    // The Bible window was not the last one opened, so its being active after a restart cannot
    // come from the order of opening alone. The point is halfway across and 8 pixels down, in the
    // title bar.
    QTest::mouseClick(bible, Qt::LeftButton, Qt::NoModifier, QPoint(bible->width() / 2, 8));
    QTRY_COMPARE(activeTile(mdi), leftTiles.at(1));
    QTRY_VERIFY2(inView(verseInViewport(bible, QStringLiteral("John3_16"))),
                 qPrintable(verseInViewport(bible, QStringLiteral("John3_16"))));
    QCOMPARE(tilesFromTheLeft(mdi), leftTiles);
    quit();
}

// Opens no window itself: all it finds must come from the run before. It leaves the same state
// behind, so it can run several times in a row.
void TestSessionRun::tiledWindowsComeBack() {
    CMDIArea* const mdi = areaOf(m_main);
    QVERIFY(mdi);
    QTRY_COMPARE(tilesFromTheLeft(mdi), leftTiles);
    // Checked without waiting: once the tiles are in place, the right one must already be active.
    QCOMPARE(activeTile(mdi), leftTiles.at(1));

    QMdiSubWindow* const bible = tileOf(mdi, leftTiles.at(1));
    QTRY_VERIFY2(inView(verseInViewport(bible, QStringLiteral("John3_16"))),
                 qPrintable(verseInViewport(bible, QStringLiteral("John3_16"))));
    // Still so once the main window is active and painted.
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    // Grabbing the window makes it paint. The check after it does not wait, so a verse scrolled
    // away by the painting would fail.
    QVERIFY(m_main->grab().save(testkit::artefact(QStringLiteral("session-restored.png"))));
    QVERIFY2(inView(verseInViewport(bible, QStringLiteral("John3_16"))),
             qPrintable(verseInViewport(bible, QStringLiteral("John3_16"))));
    QCOMPARE(tilesFromTheLeft(mdi), leftTiles);
    QCOMPARE(activeTile(mdi), leftTiles.at(1));
    quit();
}
