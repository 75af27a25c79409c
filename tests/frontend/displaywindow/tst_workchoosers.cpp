/*
 * Works the menus of the work chooser bar and of the window header, and checks that both stay in
 * step with the window's list of works. One main window serves the whole run; open() adds read
 * windows to it and notes their bar and header in a ChooserWindow, and cleanup() closes them after
 * each test. A typical test triggers a menu entry and then compares the window's works, the
 * buttons and the header names. Buttons, header widgets and menus are rebuilt when the works
 * change, so they must be fetched again after such a step. The helpers search the menus by entry
 * text.
 */
#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/cmdiarea.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/displaywindow/lmmodulechooserbutton.h"
#include "frontend/displaywindow/lmtextwindowheader.h"
#include "frontend/displaywindow/lmtextwindowheaderwidget.h"
#include "lumora.h"
#include "testkit/backend.h"
#include "util/directory.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

const QString kjv = QStringLiteral("engKJV2006eb");
const QString web = QStringLiteral("engWEB2015eb");

// Looks the work up at each call, because a reload replaces the work objects and a kept pointer
// would go stale.
CSwordModuleInfo* work(const QString& name) {
    return CPointers::backend()->findModuleByName(name);
}

/// A read window of the main window, as the user opens it, with the work
/// chooser bar and the header it made itself.
struct ChooserWindow {
    // These pointers own nothing: the objects belong to the window and its parents, and must not
    // be used after cleanup() has closed it.
    CDisplayWindow* window = nullptr;
    LmModuleChooserBar* bar = nullptr;
    // Stays null when the window has no header bar.
    LmTextWindowHeader* header = nullptr;
    QStringList getModuleList() const { return window->getModuleList(); }
    QString windowTitle() const { return window->windowTitle(); }
};

/// Every work entry in the submenus of a menu (works sit in language menus).
QList<QAction*> workEntries(QMenu* menu, bool inSubmenu = false) {
    // Goes down through submenus of any depth. Entries directly in the menu passed in, such as
    // NONE or Remove, are skipped because the flag is false at that level. For a whole header menu
    // the works under Replace and under Add are both listed, so a name can occur twice.
    QList<QAction*> list;
    for (QAction* a : menu->actions()) {
        if (a->menu())
            list << workEntries(a->menu(), true);
        else if (inSubmenu && !a->isSeparator())
            list << a;
    }
    return list;
}

QAction* entry(QMenu* menu, const QString& text) {
    // Gives the first match, or null when no submenu holds the text; the tests use the null to
    // show that a work is left out.
    for (QAction* a : workEntries(menu))
        if (a->text() == text)
            return a;
    return nullptr;
}

// Keeps the order of the actions, so comparing two results compares the order of the menus as
// well.
QStringList texts(const QList<QAction*>& actions) {
    QStringList list;
    for (QAction* a : actions)
        list << a->text();
    return list;
}

// Searches the direct submenus alone, by title: a language in a button's menu, or Replace and Add
// in a header menu.
QMenu* submenu(QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

} // namespace

class TestWorkChoosers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void twoBiblesGiveThreeButtons();
    void buttonMenusMarkTheWindowsWorks();
    void noneRemovesButNeverTheLastWork();
    void addButtonAppendsPastTheEnd();
    void replaceAndRemoveFromTheBar();
    void hiddenWorksAreLeftOut();
    void generalBookHasOneButton();
    void setModulesRebuildsTheButtons();
    void installedWorksChangeRebuildsTheMenus();

    void headerNamesEachWork();
    void headerMenusListTheSameWorks();
    void headerAddInsertsAfterItsWork();
    void headerReplaceAndRemove();
    void headerRebuildsAfterTheInstalledWorksChange();

private:
    // The result belongs to m_opened and is valid until cleanup(); it is null if no window was
    // made.
    ChooserWindow* open(const QStringList& names);

    std::unique_ptr<Lumora> m_main;
    CMDIArea* m_area = nullptr;
    // Holds pointers and not the structs themselves, so that a ChooserWindow returned earlier
    // stays where it is when a test opens a second window and the vector grows.
    std::vector<std::unique_ptr<ChooserWindow>> m_opened;
};

void TestWorkChoosers::initTestCase() {
    // Libraries and directories come first, since the main window is built on top of them.
    testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
    QVERIFY(testkit::initDirectories());
    m_main = std::make_unique<Lumora>();
    m_main->resize(1000, 700);
    m_main->show();
    // Several tests check isVisible(), which is true only if the parent windows are shown as well.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_area = qobject_cast<CMDIArea*>(m_main->centralWidget());
    QVERIFY(m_area);
    // Stops at the start if a needed work isn't installed, instead of letting later tests fail on
    // a null work.
    for (const QString& name : {kjv, web, QStringLiteral("LmTestBible"), QStringLiteral("MHCC")})
        QVERIFY2(work(name), qPrintable(name));
}

void TestWorkChoosers::cleanupTestCase() {
    m_main.reset();
}

void TestWorkChoosers::cleanup() {
    m_area->closeAllSubWindows();
    // Closed windows may be waiting for deferred deletion. Sending those events here destroys them
    // now, before the next test opens its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_opened.clear();
    // Undoes what hiddenWorksAreLeftOut() and the last header test change. It is done here because
    // cleanup() also runs after a test that failed halfway.
    CLMConfig::set(CLMConfig::bookshelfShowHidden, false);
    if (CSwordModuleInfo* gbf = work(QStringLiteral("LmTestGBF")))
        gbf->setHidden(false);
}

ChooserWindow* TestWorkChoosers::open(const QStringList& names) {
    QList<CSwordModuleInfo*> works;
    for (const QString& name : names)
        works << work(name);
    auto opened = std::make_unique<ChooserWindow>();
    opened->window = m_main->createReadDisplayWindow(works, QString());
    if (opened->window == nullptr)
        return nullptr;
    opened->bar = opened->window->moduleChooserBar();
    if (QToolBar* headerBar = opened->window->headerBar())
        opened->header = headerBar->findChild<LmTextWindowHeader*>();
    m_opened.push_back(std::move(opened));
    // Taken from the vector, as the local pointer is empty after the move.
    return m_opened.back().get();
}

void TestWorkChoosers::twoBiblesGiveThreeButtons() {
    ChooserWindow* w = open({kjv, web});
    const QList<LmModuleChooserButton*> buttons = w->bar->buttons();
    // One button for each work and one more for adding: two works give three.
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons.at(0)->toolTip(), QStringLiteral("Select a work [engKJV2006eb]"));
    QCOMPARE(buttons.at(1)->toolTip(), QStringLiteral("Select a work [engWEB2015eb]"));
    QCOMPARE(buttons.at(2)->toolTip(), QStringLiteral("Select an additional work"));
    // Cache keys are equal when two icons share the same data, so this checks the picture without
    // comparing pixels.
    QCOMPARE(buttons.at(0)->icon().cacheKey(), util::directory::getIcon("bible.svg").cacheKey());
    QCOMPARE(buttons.at(2)->icon().cacheKey(),
             util::directory::getIcon("bible_add.svg").cacheKey());
    for (LmModuleChooserButton* b : buttons) {
        QVERIFY(b->isVisible());
        QCOMPARE(b->popupMode(), QToolButton::InstantPopup);
    }

    ChooserWindow* lex = open({QStringLiteral("StrongsGreek")});
    // One work and the button for adding; its icon follows the kind of work, here a lexicon.
    QCOMPARE(lex->bar->buttons().size(), 2);
    QCOMPARE(lex->bar->buttons().at(1)->icon().cacheKey(),
             util::directory::getIcon("lexicon_add.svg").cacheKey());
}

void TestWorkChoosers::buttonMenusMarkTheWindowsWorks() {
    ChooserWindow* w = open({kjv, web});
    for (LmModuleChooserButton* b : w->bar->buttons()) {
        QMenu* menu = b->menu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("NONE"));
        QVERIFY(menu->actions().at(1)->isSeparator());
        QMenu* english = submenu(menu, QStringLiteral("English"));
        QVERIFY(english);
        const QStringList bibles = texts(workEntries(menu));
        QVERIFY(bibles.contains(kjv) && bibles.contains(web)
                && bibles.contains(QStringLiteral("LmTestBible")));
        // The menus offer works of the window's own kind, so a commentary and a lexicon must be
        // missing from a Bible's list.
        QVERIFY(!bibles.contains(QStringLiteral("MHCC")));
        QVERIFY(!bibles.contains(QStringLiteral("StrongsGreek")));
        for (QAction* a : workEntries(menu)) {
            const bool shown = a->text() == kjv || a->text() == web;
            // Works already in the window are disabled on each button, which keeps a work from
            // being chosen twice.
            QCOMPARE(a->isEnabled(), !shown);
            // On the first button engKJV2006eb is checked and engWEB2015eb is not, though both are
            // disabled. The button for adding has an empty name and so has no work checked; NONE
            // is checked there instead.
            QVERIFY2(a->isChecked() == (a->text() == b->moduleName() && !b->moduleName().isEmpty()), qPrintable(a->text() + " on " + b->moduleName()));
        }
        QCOMPARE(menu->actions().first()->isChecked(), !b->hasModule());
        QVERIFY(menu->actions().first()->isEnabled());
    }
}

void TestWorkChoosers::noneRemovesButNeverTheLastWork() {
    ChooserWindow* one = open({kjv});
    QCOMPARE(one->bar->buttons().size(), 2);
    // With a single work left, NONE is disabled on both buttons, since a window must keep at least
    // one work.
    for (LmModuleChooserButton* b : one->bar->buttons())
        QVERIFY(!b->menu()->actions().first()->isEnabled());

    ChooserWindow* w = open({kjv, web});
    LmModuleChooserButton* add = w->bar->buttons().last();
    QSignalSpy removed(add, &LmModuleChooserButton::sigModuleRemove);
    QSignalSpy added(add, &LmModuleChooserButton::sigModuleAdd);
    QAction* none = add->menu()->actions().first();
    none->trigger();
    QCOMPARE(removed.count(), 0);
    QCOMPARE(added.count(), 0);
    // NONE was checked before the trigger, and a plain checkable action would now be switched off.
    // On the button for adding it must stay checked and change nothing.
    QVERIFY(none->isChecked());
    QCOMPARE(w->getModuleList(), (QStringList{kjv, web}));
}

void TestWorkChoosers::addButtonAppendsPastTheEnd() {
    ChooserWindow* w = open({kjv, web});
    LmModuleChooserButton* add = w->bar->buttons().last();
    QSignalSpy added(add, &LmModuleChooserButton::sigModuleAdd);
    entry(add->menu(), QStringLiteral("LmTestBible"))->trigger();
    QCOMPARE(added.count(), 1);
    // The two works hold positions 0 and 1, so the end is 2, and the signal even names 3. The
    // window has to take a position past the end as "append", which the list below confirms.
    QCOMPARE(added.at(0).at(0).toInt(), 3);
    QCOMPARE(added.at(0).at(1).toString(), QStringLiteral("LmTestBible"));
    QCOMPARE(w->getModuleList(), (QStringList{kjv, web, QStringLiteral("LmTestBible")}));
    // Fetched again, because adding the work has rebuilt the buttons and the earlier pointer must
    // no longer be used.
    const QList<LmModuleChooserButton*> buttons = w->bar->buttons();
    QCOMPARE(buttons.size(), 4);
    QCOMPARE(buttons.at(2)->toolTip(), QStringLiteral("Select a work [LmTestBible]"));
    QCOMPARE(buttons.at(3)->toolTip(), QStringLiteral("Select an additional work"));
    QVERIFY(!entry(buttons.at(3)->menu(), QStringLiteral("LmTestBible"))->isEnabled());
    QCOMPARE(w->header->headerWidgets().size(), 3);
}

void TestWorkChoosers::replaceAndRemoveFromTheBar() {
    ChooserWindow* w = open({kjv, web});
    entry(w->bar->buttons().at(0)->menu(), QStringLiteral("LmTestBible"))->trigger();
    QCOMPARE(w->getModuleList(), (QStringList{QStringLiteral("LmTestBible"), web}));
    QCOMPARE(w->bar->buttons().at(0)->toolTip(), QStringLiteral("Select a work [LmTestBible]"));
    QVERIFY(w->windowTitle().contains(QStringLiteral("(LmTestBible | engWEB2015eb)")));

    // NONE on the first button removes the work at position 0. The other work moves up, so the
    // first button now names engWEB2015eb, and being the last work it can't be removed.
    w->bar->buttons().at(0)->menu()->actions().first()->trigger();
    QCOMPARE(w->getModuleList(), QStringList{web});
    QCOMPARE(w->bar->buttons().size(), 2);
    QCOMPARE(w->bar->buttons().at(0)->toolTip(), QStringLiteral("Select a work [engWEB2015eb]"));
    QVERIFY(!w->bar->buttons().at(0)->menu()->actions().first()->isEnabled());
}

void TestWorkChoosers::hiddenWorksAreLeftOut() {
    QVERIFY(work(QStringLiteral("LmTestGBF"))->setHidden(true));
    ChooserWindow* w = open({kjv});
    QVERIFY(!entry(w->bar->buttons().first()->menu(), QStringLiteral("LmTestGBF")));
    QVERIFY(!entry(w->header->headerWidgets().first()->findChild<QToolButton*>()->menu(),
                   QStringLiteral("LmTestGBF")));
    CLMConfig::set(CLMConfig::bookshelfShowHidden, true);
    // A second window is opened because the menus of the first one were built while hidden works
    // were left out.
    ChooserWindow* shown = open({kjv});
    QVERIFY(entry(shown->bar->buttons().first()->menu(), QStringLiteral("LmTestGBF")));
    QVERIFY(entry(shown->header->headerWidgets().first()->findChild<QToolButton*>()->menu(),
                  QStringLiteral("LmTestGBF")));
}

void TestWorkChoosers::generalBookHasOneButton() {
    ChooserWindow* w = open({QStringLiteral("LmTestBook")});
    // A general book can't be shown beside another work, so there is no button for adding and the
    // count is one, not two.
    QCOMPARE(w->bar->buttons().size(), 1);
    QCOMPARE(w->bar->buttons().first()->toolTip(), QStringLiteral("Select a work [LmTestBook]"));
    QCOMPARE(w->bar->buttons().first()->icon().cacheKey(),
             util::directory::getIcon("book.svg").cacheKey());
}

void TestWorkChoosers::setModulesRebuildsTheButtons() {
    ChooserWindow* w = open({kjv, web});
    // Repeated so that leftovers would add up: each build for one work makes two buttons, and
    // three builds without clearing would leave six or more.
    for (int i = 0; i < 3; ++i)
        w->bar->setModules({web}, CSwordModuleInfo::Bible, w->window);
    // Old buttons may be waiting for deferred deletion; without this the searches below could
    // still count them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(w->bar->buttons().size(), 2);
    QCOMPARE(w->bar->buttons().at(0)->toolTip(), QStringLiteral("Select a work [engWEB2015eb]"));
    // Nothing of the earlier builds is left behind.
    QCOMPARE(w->bar->findChildren<LmModuleChooserButton*>().size(), 2);
    // A toolbar wraps each widget added to it in an action. Deleting the button alone is not
    // enough; the wrapper has to go too.
    QCOMPARE(w->bar->findChildren<QWidgetAction*>().size(), 2);
    QCOMPARE(w->bar->actions().size(), 2);
}

void TestWorkChoosers::installedWorksChangeRebuildsTheMenus() {
    ChooserWindow* w = open({kjv, web});
    QPointer<QMenu> before = w->bar->buttons().first()->menu();
    CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
    QCOMPARE(w->getModuleList(), (QStringList{kjv, web}));
    // No event loop runs here between the reload and this check, so the old menu must be gone when
    // reloadModules() returns. Its entries belong to the earlier work objects.
    QVERIFY(before.isNull());
    QCOMPARE(w->bar->buttons().size(), 3);
    for (LmModuleChooserButton* b : w->bar->buttons()) {
        // The button's menus are its current one plus the submenus below that. With two languages
        // this is 3 on both sides; an old menu left behind would raise the left side alone.
        QCOMPARE(b->findChildren<QMenu*>().size(), 1 + b->menu()->findChildren<QMenu*>().size());
        QVERIFY(entry(b->menu(), kjv));
    }
    for (LmTextWindowHeaderWidget* h : w->header->headerWidgets()) {
        QMenu* menu = h->findChild<QToolButton*>()->menu();
        QCOMPARE(h->findChildren<QMenu*>().size(), 1 + menu->findChildren<QMenu*>().size());
    }
}

void TestWorkChoosers::headerNamesEachWork() {
    ChooserWindow* w = open({kjv, web, QStringLiteral("LmTestBible")});
    const QList<LmTextWindowHeaderWidget*> widgets = w->header->headerWidgets();
    QCOMPARE(widgets.size(), 3);
    QStringList names;
    QList<bool> separators;
    for (LmTextWindowHeaderWidget* h : widgets) {
        auto* label = h->findChild<QLabel*>(QStringLiteral("workName"));
        QVERIFY(label && label->isVisible());
        QVERIFY(label->styleSheet().contains(QStringLiteral("bold")));
        names << label->text();
        separators << h->findChild<QFrame*>(QStringLiteral("separator"))->isVisible();
        auto* button = h->findChild<QToolButton*>(QStringLiteral("workMenuButton"));
        QCOMPARE(button->toolTip(), QStringLiteral("Add/remove/replace"));
        QCOMPARE(button->menu()->actions().first()->text(), QStringLiteral("Remove"));
        QVERIFY(button->menu()->actions().first()->isEnabled());
    }
    QCOMPARE(names, (QStringList{kjv, web, QStringLiteral("LmTestBible")}));
    // The separator stands between neighbours, so the last widget hides it.
    QCOMPARE(separators, (QList<bool>{true, true, false}));

    ChooserWindow* one = open({kjv});
    QMenu* menu = one->header->headerWidgets().first()->findChild<QToolButton*>()->menu();
    // Remove follows the same rule as NONE in the bar: it is disabled when the window has one
    // work.
    QVERIFY(!menu->actions().first()->isEnabled());
}

void TestWorkChoosers::headerMenusListTheSameWorks() {
    ChooserWindow* w = open({kjv, web});
    QMenu* menu = w->header->headerWidgets().at(1)->findChild<QToolButton*>()->menu();
    QMenu* replace = submenu(menu, QStringLiteral("Replace"));
    QMenu* add = submenu(menu, QStringLiteral("Add"));
    QVERIFY(replace && add);
    // Both submenus must offer the same works in the same order.
    QCOMPARE(texts(workEntries(replace)), texts(workEntries(add)));
    QVERIFY(texts(workEntries(add)).contains(QStringLiteral("LmTestBible")));
    for (QMenu* sub : {replace, add}) {
        for (QAction* a : workEntries(sub)) {
            QCOMPARE(a->isEnabled(), a->text() != kjv && a->text() != web);
            // The mark belongs to the header widget's own work, here the second one, although the
            // other work is disabled as well.
            QCOMPARE(a->isChecked(), a->text() == web);
        }
    }
}

void TestWorkChoosers::headerAddInsertsAfterItsWork() {
    ChooserWindow* w = open({kjv, web});
    QMenu* menu = w->header->headerWidgets().at(0)->findChild<QToolButton*>()->menu();
    entry(submenu(menu, QStringLiteral("Add")), QStringLiteral("LmTestBible"))->trigger();
    // Add in the header inserts right after the widget's work, here at position 1 and ahead of
    // engWEB2015eb, whereas the bar's button appends at the end.
    QCOMPARE(w->getModuleList(), (QStringList{kjv, QStringLiteral("LmTestBible"), web}));
    QStringList names;
    for (LmTextWindowHeaderWidget* h : w->header->headerWidgets())
        names << h->findChild<QLabel*>(QStringLiteral("workName"))->text();
    QCOMPARE(names, (QStringList{kjv, QStringLiteral("LmTestBible"), web}));
    QCOMPARE(w->bar->buttons().size(), 4);
}

void TestWorkChoosers::headerReplaceAndRemove() {
    ChooserWindow* w = open({kjv, web});
    QMenu* second = w->header->headerWidgets().at(1)->findChild<QToolButton*>()->menu();
    entry(submenu(second, QStringLiteral("Replace")), QStringLiteral("LmTestBible"))->trigger();
    QCOMPARE(w->getModuleList(), (QStringList{kjv, QStringLiteral("LmTestBible")}));

    // Taken after the replacement, which has rebuilt the header; a menu fetched before it could be
    // gone.
    QMenu* first = w->header->headerWidgets().at(0)->findChild<QToolButton*>()->menu();
    first->actions().first()->trigger();
    QCOMPARE(w->getModuleList(), QStringList{QStringLiteral("LmTestBible")});
    QCOMPARE(w->header->headerWidgets().size(), 1);
    LmTextWindowHeaderWidget* left = w->header->headerWidgets().first();
    QCOMPARE(left->findChild<QLabel*>(QStringLiteral("workName"))->text(),
             QStringLiteral("LmTestBible"));
    // The remaining widget is now the last one, so its separator must have been hidden.
    QVERIFY(!left->findChild<QFrame*>(QStringLiteral("separator"))->isVisible());
}

void TestWorkChoosers::headerRebuildsAfterTheInstalledWorksChange() {
    ChooserWindow* w = open({kjv, web});
    QPointer<QMenu> before = w->header->headerWidgets().first()->findChild<QToolButton*>()->menu();
    // Hidden before the reload, so the rebuilt menu has to respect the flag even though the reload
    // makes new work objects.
    QVERIFY(work(QStringLiteral("LmTestGBF"))->setHidden(true));
    CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
    QVERIFY(before.isNull());
    QMenu* menu = w->header->headerWidgets().first()->findChild<QToolButton*>()->menu();
    QVERIFY(!entry(menu, QStringLiteral("LmTestGBF")));
    QVERIFY(entry(menu, QStringLiteral("LmTestBible")));
}

QTEST_MAIN(TestWorkChoosers)
#include "tst_workchoosers.moc"
