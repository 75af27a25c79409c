// lumora-test: timeout=600
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebFrame>
#include <QWebPage>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/displaywindow/lmdisplaysettingsbutton.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"
#include "frontend/displaywindow/lmmodulechooserbutton.h"
#include "frontend/displaywindow/lmtextwindowheaderwidget.h"
#include "frontend/keychooser/ckccombobox.h"
#include "frontend/keychooser/ckeychooserwidget.h"
#include "frontend/keychooser/cscrollerwidgetset.h"
#include "frontend/keychooser/versekeychooser/ckeyreferencewidget.h"
#include "frontend/keychooser/versekeychooser/lmdropdownchooserbutton.h"
#include "lumora.h"
#include "testkit/gui/mainwindow.h"
#include "testkit/install.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

namespace {

// Reads the rendered text of the window's page. The result is empty both when the display is no
// web page and when nothing is rendered yet, so callers poll it with QTRY_VERIFY instead of
// testing it once.
QString pageText(CDisplayWindow* w) {
    auto* page = dynamic_cast<QWebPage*>(w->displayWidget());
    return page ? page->mainFrame()->toPlainText() : QString();
}

/// Clicks a button whose menu pops up at once and closes the menu again;
/// returns the menu as it was shown.
QMenu* popUp(QToolButton* button) {
    // Guarded, because the menu may be destroyed once it has closed; the caller then gets null
    // instead of a dangling pointer.
    QPointer<QMenu> shown;
    QTimer closer;
    // An instant popup runs its own event loop inside the click, so code after the click can't
    // close it. The timer fires within that loop and looks for an active popup every 10 ms until
    // it has closed one.
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&shown, &closer]() {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = menu;
            menu->close();
            closer.stop();
        }
    });
    // Has to run before the click, which does not return while the menu is open. If no menu opens,
    // the click returns by itself, the timer ends with this scope and the result is null.
    closer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    return shown.data();
}

/// Every work entry of a work menu (the works sit in language submenus).
QList<QAction*> workEntries(QMenu* menu) {
    // Looks exactly one level down: entries placed directly in the menu, separators and deeper
    // submenus are left out, so that just the works remain.
    QList<QAction*> list;
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu())
            for (QAction* w : sub->actions())
                if (!w->isSeparator() && !w->menu())
                    list << w;
    return list;
}

} // namespace

/// After a reload every work object is new: each control of a window and of
/// the main toolbars it fills must work on the new ones.
class TestWindowsAfterReload : public QObject {
    Q_OBJECT

    Lumora* m_main = nullptr;
    CMDIArea* m_mdi = nullptr;
    QTemporaryDir m_removable;

    CDisplayWindow* open(const QStringList& works, const QString& key) {
        const QList<CSwordModuleInfo*> list = CPointers::backend()->getPointerList(works);
        // A differing count means that some name gave no work. The test then fails on the null
        // window instead of running with fewer works than its row names.
        if (list.count() != works.count())
            return nullptr;
        CDisplayWindow* w = m_main->createReadDisplayWindow(list, key);
        // The new window's frame is made active because controls() also searches the main window's
        // toolbars, and these have to hold the controls of this window and not of another one.
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            if (sub->widget() == w)
                m_mdi->setActiveSubWindow(sub);
        return w;
    }

    /// The places the window's controls live in: its own toolbars and the
    /// main window's toolbars it fills.
    QList<QWidget*> places(CDisplayWindow* w) const {
        return {w, m_main->navToolBar(), m_main->worksToolBar(), m_main->toolsToolBar()};
    }

    template <typename T>
    QList<T*> controls(CDisplayWindow* w) const {
        // findChildren() searches the whole tree below a place, so controls nested in other
        // widgets are found too. A type that the window doesn't use gives an empty list, and the
        // loops over it do nothing.
        QList<T*> list;
        for (QWidget* place : places(w))
            list << place->findChildren<T*>();
        return list;
    }

    /// Waits until the window shows its key after a step that should move it.
    static void shows(CDisplayWindow* w, const QString& before, const char* what) {
        // The key has to leave its old value first; otherwise the title and page checks below
        // could pass on the state before the step. The caller must therefore read "before" ahead
        // of the step.
        QTRY_VERIFY2(w->key()->key() != before, what);
        QTRY_VERIFY2(w->windowTitle().startsWith(w->key()->key()), what);
        QTRY_VERIFY2(!pageText(w).trimmed().isEmpty(), what);
    }

private slots:
    void initTestCase() {
        // A library whose one work, "LmGoneBible", a test removes.
        const QString gone = m_removable.path();
        testkit::copyWork(testkit::fixtureLibrary(), gone, QStringLiteral("lmtestbible.conf"),
                          QStringLiteral("modules/texts/ztext/lmtestbible"));
        QFile conf(gone + QStringLiteral("/mods.d/lmtestbible.conf"));
        QVERIFY(conf.open(QIODevice::ReadOnly));
        QByteArray text = conf.readAll();
        conf.close();
        // The bracketed section name is the name the work is known by. Changing it gives a second
        // work with the same text, since the path to the copied data stays as it was.
        text.replace("[LmTestBible]", "[LmGoneBible]");
        // The copied file goes away so that this library offers just the renamed work and not a
        // second "LmTestBible" beside the one in the fixture library.
        QVERIFY(conf.remove());
        QFile renamed(gone + QStringLiteral("/mods.d/lmgonebible.conf"));
        QVERIFY(renamed.open(QIODevice::WriteOnly));
        renamed.write(text);
        renamed.close();
        // The libraries have to be set before the main window starts, as the works it offers come
        // from them.
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary(), gone});
        QVERIFY((m_main = testkit::startMainWindow()));
        m_mdi = m_main->findChild<CMDIArea*>();
        QVERIFY(m_mdi);
    }

    void cleanup() {
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            sub->close();
        // Waits for the frames to be gone, so that the next test starts with an empty area;
        // windowsOfRemovedWorksClose() counts on finding exactly its own two.
        QTRY_VERIFY(m_mdi->subWindowList().isEmpty());
    }

    void cleanupTestCase() { delete m_main; }

    void everyControlFollowsTheReload_data() {
        // Each row is one kind of work with a key in that kind's form: a verse, a padded entry
        // number or a path in a book. The kind decides which of the control loops below have
        // something to do.
        QTest::addColumn<QStringList>("works");
        QTest::addColumn<QString>("key");
        QTest::newRow("Bible") << QStringList{"engKJV2006eb"} << "John 3:16";
        QTest::newRow("parallel Bibles") << QStringList{"engKJV2006eb", "engWEB2015eb"} << "Romans 8:28";
        QTest::newRow("commentary") << QStringList{"MHCC"} << "Genesis 1:1";
        QTest::newRow("lexicon") << QStringList{"StrongsGreek"} << "00025";
        QTest::newRow("book") << QStringList{"LmTestBook"} << "/Part One";
    }
    void everyControlFollowsTheReload() {
        QFETCH(QStringList, works);
        QFETCH(QString, key);
        // A guarded pointer, so that the test can tell whether the reload destroyed the window.
        QPointer<CDisplayWindow> w = open(works, key);
        QVERIFY(w);
        QTRY_VERIFY(!pageText(w).trimmed().isEmpty());
        // The loops below pass silently on an empty list; this makes sure that the search for
        // controls finds something at all.
        QVERIFY(!controls<LmDisplaySettingsButton>(w).isEmpty());

        // twice, so that the memory of the first work objects is reused
        CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
        CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
        QVERIFY(!w.isNull());
        QCOMPARE(w->getModuleList(), works);

        // display settings buttons: each entry on and off again (a work
        // without options leaves its buttons disabled)
        for (LmDisplaySettingsButton* button : controls<LmDisplaySettingsButton>(w)) {
            if (!button->isEnabled())
                continue;
            QMenu* menu = popUp(button);
            QVERIFY(menu);
            QVERIFY(!menu->actions().isEmpty());
            for (QAction* entry : menu->actions()) {
                const bool was = entry->isChecked();
                // Triggered twice: the first trigger must flip the entry and the second must
                // restore it, so the later steps run with the options the window had at the start.
                entry->trigger();
                QCOMPARE(entry->isChecked(), !was);
                entry->trigger();
                QCOMPARE(entry->isChecked(), was);
            }
        }

        // verse choosers: each drop-down, each scroller, the reference line
        for (CKeyReferenceWidget* ref : controls<CKeyReferenceWidget>(w)) {
            for (LmDropdownChooserButton* drop : ref->findChildren<LmDropdownChooserButton*>()) {
                QMenu* menu = popUp(drop);
                QVERIFY(menu);
                // The second entry is picked below, so there must be at least two. It also has to
                // differ from the current choice, because shows() waits for another key.
                QVERIFY2(menu->actions().size() > 1, qPrintable(drop->objectName()));
                const QString before = w->key()->key();
                menu->actions().at(1)->trigger();
                shows(w, before, qPrintable(drop->objectName()));
            }
            for (CScrollerWidgetSet* scroller : ref->findChildren<CScrollerWidgetSet*>()) {
                // Read anew for each step, as the step before has already moved the key.
                const QString before = w->key()->key();
                QTest::mouseClick(scroller->findChild<QToolButton*>("scrollerDown"), Qt::LeftButton);
                shows(w, before, qPrintable(scroller->objectName()));
            }
            auto* edit = ref->findChild<QLineEdit*>("referenceEdit");
            const QString before = w->key()->key();
            edit->setText(QStringLiteral("Acts 2:1"));
            // Setting the text alone does not enter the reference; the Return key does, as when a
            // user types it.
            QTest::keyClick(edit, Qt::Key_Return);
            shows(w, before, "reference line");
        }

        // entry and section choosers: the scroller and the list
        for (CKeyChooserWidget* chooser : controls<CKeyChooserWidget>(w)) {
            // Two moves follow, one by the scroller and one in the list. From the first of three
            // entries they lead to the second and then the third; with two entries the second move
            // would have nowhere to go.
            if (!chooser->isEnabled() || chooser->comboBox()->count() < 3)
                continue;
            QString before = w->key()->key();
            QTest::mouseClick(chooser->findChild<QToolButton*>("scrollerDown"), Qt::LeftButton);
            shows(w, before, "entry scroller");
            before = w->key()->key();
            chooser->comboBox()->setFocus();
            QTest::keyClick(chooser->comboBox(), Qt::Key_Down);
            shows(w, before, "entry list");
        }

        // work chooser buttons and the header: menus of the new works, the
        // window's own work marked
        for (LmModuleChooserButton* button : controls<LmModuleChooserButton>(w)) {
            QMenu* menu = popUp(button);
            QVERIFY(menu);
            QStringList marked;
            for (QAction* entry : workEntries(menu))
                if (entry->isChecked())
                    marked << entry->text();
            // A button that stands for a work must have exactly that one entry checked. The button
            // for adding has no work and is not compared.
            if (button->hasModule())
                QCOMPARE(marked, QStringList{button->moduleName()});
        }
        for (LmTextWindowHeaderWidget* header : controls<LmTextWindowHeaderWidget>(w)) {
            QMenu* menu = popUp(header->findChild<QToolButton*>("workMenuButton"));
            QVERIFY(menu);
            QVERIFY(!menu->actions().isEmpty());
        }

        // a work added through the main window's works toolbar is shown
        if (works.first() == QLatin1String("engKJV2006eb")) {
            // The last button is the empty one for adding. This part runs for the single Bible and
            // for the parallel row, since both start with the same work.
            LmModuleChooserButton* add = m_main->worksToolBar()->buttons().last();
            QVERIFY(!add->hasModule());
            QMenu* menu = popUp(add);
            QAction* lmBible = nullptr;
            for (QAction* entry : workEntries(menu))
                if (entry->text() == QLatin1String("LmTestBible"))
                    lmBible = entry;
            QVERIFY(lmBible);
            lmBible->trigger();
            // The new work goes to the end: the parallel row now has three works, with
            // "LmTestBible" last.
            QCOMPARE(w->getModuleList(), works + QStringList{"LmTestBible"});
            QTRY_VERIFY(pageText(w).contains("LmTestBible"));
        }
    }

    /// A window whose every work is removed closes with its frame; a window
    /// that keeps a work shows it.
    void windowsOfRemovedWorksClose() {
        QPointer<CDisplayWindow> alone = open({"LmGoneBible"}, "Genesis 1:1");
        QPointer<CDisplayWindow> beside = open({"LmGoneBible", "engKJV2006eb"}, "John 3:16");
        QVERIFY(alone && beside);
        // Shows that the page names the work while it is there, which gives the later check for
        // its absence a meaning.
        QTRY_VERIFY(pageText(beside).contains("LmGoneBible"));
        QCOMPARE(m_mdi->subWindowList().size(), 2);

        const QString conf = m_removable.path() + QStringLiteral("/mods.d/lmgonebible.conf");
        // Without its ".conf" ending the file no longer describes a work to the library, while the
        // text data stays in place, so the removal is easy to undo.
        QVERIFY(QFile::rename(conf, conf + QStringLiteral(".away")));
        CPointers::backend()->reloadModules(CSwordBackend::RemovedModules);
        // The guarded pointer turns null when the window is deleted. The frame is waited for
        // separately, since an empty frame could stay behind.
        QTRY_VERIFY(alone.isNull());
        QTRY_COMPARE(m_mdi->subWindowList().size(), 1);
        QCOMPARE(m_mdi->subWindowList().first()->widget(), beside.data());
        QCOMPARE(beside->getModuleList(), QStringList{"engKJV2006eb"});
        QTRY_VERIFY(!pageText(beside).contains("LmGoneBible"));
        // The missing name alone would also fit an empty page, so the verse of the remaining work
        // is looked for too.
        QVERIFY(pageText(beside).contains("God so loved"));

        // Puts the library back and reloads, so that the work is installed again after this test.
        QVERIFY(QFile::rename(conf + QStringLiteral(".away"), conf));
        CPointers::backend()->reloadModules(CSwordBackend::AddedModules);
    }
};

QTEST_MAIN(TestWindowsAfterReload)
#include "tst_windowsafterreload.moc"
