// lumora-test: xvfb timeout=600
#include <QtTest>

#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QContextMenuEvent>
#include <QTimer>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cbiblereadwindow.h"
#include "frontend/displaywindow/cbookreadwindow.h"
#include "frontend/displaywindow/ccommentaryreadwindow.h"
#include "frontend/displaywindow/clexiconreadwindow.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/displaywindow/lmtoolbarpopupaction.h"
#include "frontend/keychooser/cbookkeychooser.h"
#include "frontend/keychooser/cbooktreechooser.h"
#include "frontend/keychooser/ckccombobox.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/keychooser/ckeychooserwidget.h"
#include "frontend/keychooser/lmhistory.h"
#include "frontend/profile/cprofilewindow.h"
#include "lumora.h"
#include "testkit/gui/mainwindow.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

// Drives the read windows of one running main window the way a user does and checks what they
// show. Tests open works by module name, then use actions, shortcuts, choosers and menus, and
// compare the window's key, title, history and page text. Pages render later than keys change, so
// page checks retry while some key checks do not. The main window lives from initTestCase() to
// cleanupTestCase(); cleanup() closes the subwindows after each test or data row, so each starts
// with an empty area.
Q_DECLARE_METATYPE(CSwordKey*)

namespace {

// A cross-cast from the display interface to the web page behind it. A display that is no web page
// gives an empty string, so a waiting check fails by timeout and not by a crash.
QString pageText(CDisplayWindow* w) {
    auto* page = dynamic_cast<QWebPage*>(w->displayWidget());
    return page ? page->mainFrame()->toPlainText() : QString();
}

/// The text of the entry the page marks as the current one.
QString markedEntry(CDisplayWindow* w) {
    // The script gives an empty text when nothing is marked yet, which lets callers poll while the
    // page loads. With several marked elements the first one in the document counts.
    auto* page = dynamic_cast<QWebPage*>(w->displayWidget());
    if (!page)
        return QString();
    return page->mainFrame()
        ->evaluateJavaScript("var e = document.querySelector('.currententry'); e ? e.innerText : ''")
        .toString();
}

/// Answers the next file dialog with this file name.
std::unique_ptr<testkit::ModalAnswer> saveAs(const QString& fileName) {
    // The returned object has to exist before the action that opens the dialog is triggered, since
    // a modal dialog blocks the caller until it is answered.
    return std::make_unique<testkit::ModalAnswer>([fileName](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        QVERIFY(fd);
        fd->setDirectory(QFileInfo(fileName).absolutePath());
        // This line edit is a child of Qt's own file dialog. Setting its text enters the name as
        // typed; where the edit is not found, selectFile() takes its place.
        if (auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(QFileInfo(fileName).fileName());
        else
            fd->selectFile(fileName);
        // QFileDialog declares accept() protected; through the QDialog type the same virtual
        // method can be called.
        static_cast<QDialog*>(fd)->accept();
    });
}

/// True when the picture shows text: many dark pixels on a light page.
bool showsText(const QImage& image) {
    // A null image has no pixels to judge and counts as showing no text.
    if (image.isNull())
        return false;
    // Every second pixel in both directions is looked at, about a quarter of the picture. Greys
    // from 90 to 200, such as the soft edges of letters, count neither as dark nor as light.
    int dark = 0, light = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const int g = qGray(image.pixel(x, y));
            if (g < 90)
                ++dark;
            else if (g > 200)
                ++light;
        }
    // Light pixels must be more than 2.5 times the dark ones: with 600 dark samples, more than
    // 1500 light ones are needed. The floor of 500 dark samples rejects a blank page, the ratio a
    // mostly black one.
    return dark > 500 && light > 10 * dark / 4;
}

// Keeps the menu's order. Separators are actions as well and come out as empty texts, so an
// expected list needs a place for each of them.
QStringList texts(const QMenu* menu) {
    QStringList list;
    for (QAction* a : menu->actions())
        list << a->text();
    return list;
}

// The title must match exactly, trailing dots included. Null means no such submenu, which callers
// check before they read its entries.
QMenu* submenu(const QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

/// Notes the web views resized while their page already shows text: each
/// such resize lays the page out once more.
class RelayoutLog : public QObject {
public:
    // Holds the view objects themselves and grows until the log is destroyed, so a caller asks for
    // the one view it cares about.
    QSet<QObject*> laidOutAgain;
    // A filter sees the event before the view does, so the text found here was laid out at the old
    // size. A resize of a page that is still empty is not noted. Returning false passes the event
    // on, so watching changes nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            if (auto* view = qobject_cast<QWebView*>(watched))
                if (!view->page()->mainFrame()->toPlainText().trimmed().isEmpty())
                    laidOutAgain.insert(view);
        return false;
    }
};

} // namespace

// The test class proper. The pointers to the main window and its MDI area are set once in
// initTestCase() and stay valid for all tests; the temporary directory takes saved files and goes
// away with the object.
class TestReadWindows : public QObject {
    Q_OBJECT

    Lumora* m_main = nullptr;
    CMDIArea* m_mdi = nullptr;
    QTemporaryDir m_dir;

    // When the backend finds fewer modules than names were given, the result is null and no window
    // is opened, so a missing work fails the caller's check and does not pass as a window with
    // fewer works.
    CDisplayWindow* open(const QStringList& works, const QString& key) {
        const QList<CSwordModuleInfo*> list = CPointers::backend()->getPointerList(works);
        if (list.count() != works.count())
            return nullptr;
        return m_main->createReadDisplayWindow(list, key);
    }

    // Finds the subwindow that wraps this window and makes it the active one. It returns its
    // argument, so it can be wrapped around open(); a null from there comes back as null for the
    // caller to check.
    CDisplayWindow* activate(CDisplayWindow* w) {
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            if (sub->widget() == w)
                m_mdi->setActiveSubWindow(sub);
        return w;
    }

    static void trigger(CDisplayWindow* w, const char* name) { testkit::triggerAction(w, name); }
    static QString artefact(const QString& name) { return testkit::artefact(name); }

private slots:
    void initTestCase() {
        // Registered at run time as well, since a queued signal can carry a CSwordKey* argument
        // only if the type is known to the meta-object system.
        qRegisterMetaType<CSwordKey*>();
        QVERIFY(m_dir.isValid());
        // Chosen before the main window starts, so that it comes up with these libraries: the test
        // fixtures and the works installed on the system.
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
        QVERIFY((m_main = testkit::startMainWindow()));
        m_mdi = m_main->findChild<CMDIArea*>();
        QVERIFY(m_mdi);
        m_main->activateWindow();
        // Shortcuts are delivered only to an active window, so the tests start from one.
        QVERIFY(QTest::qWaitForWindowActive(m_main));
    }

    void cleanup() {
        // subWindowList() returns a copy, so closing windows does not disturb the loop.
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            sub->close();
        // A closed subwindow may leave the area only when the event loop runs again. Without this
        // wait the next test could still find the old windows.
        QTRY_VERIFY(m_mdi->subWindowList().isEmpty());
    }

    void cleanupTestCase() { delete m_main; }

    // Each row names the works, the key to open, the window class expected for that type of work,
    // and a piece of text that only a rendered entry gives. Topics open in the same class as
    // lexicons, while a general book has a class of its own.
    void everyKindShowsItsText_data() {
        QTest::addColumn<QStringList>("works");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("Debian Bible") << QStringList{"engKJV2006eb"} << "John 3:16" << "CBibleReadWindow"
                                      << "For God so loved the world";
        QTest::newRow("Debian commentary") << QStringList{"MHCC"} << "Genesis 1:2" << "CCommentaryReadWindow"
                                           << "Genesis is a name taken from the Greek";
        QTest::newRow("Debian lexicon") << QStringList{"StrongsGreek"} << "00025" << "CLexiconReadWindow"
                                        << "to love";
        QTest::newRow("Debian topics") << QStringList{"Nave"} << "AARON" << "CLexiconReadWindow"
                                       << "Lineage of";
        QTest::newRow("fixture Bible") << QStringList{"LmTestBible"} << "Genesis 1:1" << "CBibleReadWindow"
                                       << "created the heaven and the earth";
        QTest::newRow("fixture commentary") << QStringList{"LmTestComm"} << "John 3:16"
                                            << "CCommentaryReadWindow" << "The love of God is the spring";
        QTest::newRow("fixture lexicon") << QStringList{"LmTestLex"} << "02316" << "CLexiconReadWindow"
                                         << "a deity";
        QTest::newRow("fixture book") << QStringList{"LmTestBook"} << "/Part One/Chapter 1" << "CBookReadWindow"
                                      << "The first chapter of part one.";
    }
    void everyKindShowsItsText() {
        QFETCH(QStringList, works);
        QFETCH(QString, key);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        CDisplayWindow* w = open(works, key);
        QVERIFY(w);
        // className() gives the run-time class, so this checks which window type the main window
        // chose for the work, not the static type open() returns.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
        // The page fills in after the window is there, so the check retries. On failure the first
        // 300 characters show what came instead.
        QTRY_VERIFY2(pageText(w).contains(text), qPrintable(pageText(w).left(300)));
        QVERIFY(w->windowTitle().contains(works.first()));
    }

    void chapterSaveWritesTheWholeChapter() {
        CDisplayWindow* w = open({"engKJV2006eb"}, "John 3:16");
        QVERIFY(w);
        const QString file = m_dir.filePath("john3.txt");
        // Must be in place before the trigger: the action opens a modal dialog, and nothing after
        // the trigger would run until it is answered.
        auto answer = saveAs(file);
        trigger(w, "saveChapterAsPlainText");
        QVERIFY(answer->answered());
        const QString saved = testkit::readFile(file);
        // The first and the last verse of the chapter, John 3:1 and 3:36, show that the save is
        // not limited to the verse the window is on. The two negative checks show that it stops
        // before chapter 4.
        QVERIFY(saved.contains("There was a man of the Pharisees, named Nicodemus"));
        QVERIFY(saved.contains("He that believeth on the Son hath everlasting life"));
        QVERIFY(saved.contains("For God so loved the world"));
        QVERIFY(!saved.contains("When therefore the Lord knew")); // John 4:1
        QVERIFY(!saved.contains("And he must needs go through Samaria")); // John 4:4
    }

    void lexiconActionsInABibleWindow() {
        auto* w = qobject_cast<CBibleReadWindow*>(activate(open({"engKJV2006eb"}, "John 3:16")));
        QVERIFY(w);
        QTRY_VERIFY(pageText(w).contains("For God so loved"));
        // Entry steps exist as actions here but must be disabled, which is what leaves their
        // shared shortcut free for the verse steps.
        QVERIFY(!w->actionCollection()->action("nextEntry")->isEnabled());
        QVERIFY(!w->actionCollection()->action("previousEntry")->isEnabled());

        // Emptied first, so that the text found afterwards can only come from this copy and not
        // from an earlier test.
        QApplication::clipboard()->clear();
        trigger(w, "copyEntryWithText");
        QTRY_VERIFY2(QApplication::clipboard()->text().contains("For God so loved"),
                     qPrintable(QApplication::clipboard()->text().left(200)));

        // Ctrl+V is both next entry and next verse; only the verse is live here
        // Shortcuts reach only an active window; on a busy X server it comes later.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w->window()));
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(w->key()->key(), QStringLiteral("John 3:17"));
    }

    // One row per step, written as a kind and a name in one string, with the key it must land on.
    // Chapter steps go to verse 1 of the chapter reached and book steps to 1:1, whatever verse
    // they start from: John 3:16 goes to 4:1 by chapter and to Luke 1:1 by book.
    void steps_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("press"); // an action, a shortcut or a scroller of the chooser
        QTest::addColumn<QString>("landing");
        QTest::addColumn<QString>("text");
        const QString kjv = "engKJV2006eb";
        QTest::newRow("next chapter") << kjv << "John 3:16" << "action nextChapter" << "John 4:1"
                                      << "When therefore the Lord knew";
        QTest::newRow("into the next book") << kjv << "John 21:25" << "shortcut Ctrl+X" << "Acts 1:1"
                                            << "The former treatise have I made";
        QTest::newRow("into the New Testament") << kjv << "Malachi 4:6" << "scroller chapterScroller"
                                                << "Matthew 1:1" << "The book of the generation";
        // The work itself decides what follows a book: after Malachi 4 comes Tobit here, but
        // Matthew in the row above, which starts from the same verse in the other Bible.
        QTest::newRow("into the deuterocanon") << "engWEB2015eb" << "Malachi 4:6" << "action nextChapter"
                                               << "Tobit 1:1" << "The book of the words of Tobit";
        // Chapter 0 is the introduction of the book, so the next chapter is 1 and not 2.
        QTest::newRow("from a book introduction") << kjv << "Matthew 0:0" << "action nextChapter"
                                                  << "Matthew 1:1" << "The book of the generation";
        // Verse 0 introduces chapter 1 and already belongs to it, so a chapter step leads to
        // chapter 2.
        QTest::newRow("from a chapter introduction") << kjv << "Genesis 1:0" << "scroller chapterScroller"
                                                     << "Genesis 2:1" << "Thus the heavens and the earth";
        // From inside the first chapter of a book the step leads to the last chapter of the book
        // before, not to the start of the current chapter: Acts 1:5 to John 21:1.
        QTest::newRow("previous chapter, back a book") << kjv << "Acts 1:5" << "shortcut Ctrl+Shift+X"
                                                       << "John 21:1" << "After these things Jesus shewed";
        QTest::newRow("next verse") << kjv << "John 3:16" << "shortcut Ctrl+V" << "John 3:17"
                                    << "For God sent not his Son";
        QTest::newRow("previous book") << kjv << "John 3:16" << "action previousBook" << "Luke 1:1"
                                       << "Forasmuch as many have taken in hand";
        // At the start of the Bible a step back must leave key, page and title as they are.
        QTest::newRow("nothing before the first verse") << kjv << "Genesis 1:1" << "action previousVerse"
                                                        << "Genesis 1:1" << "In the beginning God created";
    }
    void steps() {
        QFETCH(QString, work);
        QFETCH(QString, start);
        QFETCH(QString, press);
        QFETCH(QString, landing);
        QFETCH(QString, text);
        auto* w = qobject_cast<CBibleReadWindow*>(activate(open({work}, start)));
        QVERIFY(w);
        // Waits for the first page before stepping, so the marked entry checked below belongs to
        // the landing key's page and the step does not race the first load.
        QTRY_VERIFY(!pageText(w).isEmpty());
        // The first word is the kind and the rest the name: "action nextChapter" splits into
        // "action" and "nextChapter".
        const QString how = press.section(' ', 0, 0);
        const QString what = press.section(' ', 1);
        if (how == "action") {
            trigger(w, qPrintable(what));
        } else if (how == "shortcut") {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w->window()));
            QTest::keySequence(w, QKeySequence(what));
        } else {
            // Any other kind is taken as a chooser scroller; the name is the object name of the
            // widget that holds its "scrollerDown" button.
            auto* scroller = w->mainToolBar()->findChild<QWidget*>(what);
            QVERIFY(scroller);
            QTest::mouseClick(scroller->findChild<QToolButton*>("scrollerDown"), Qt::LeftButton);
        }
        // The key is checked first, then the mark in the page, which arrives later, and last the
        // title, which must begin with the same key followed by the work in brackets.
        QTRY_COMPARE(w->key()->key(), landing);
        QTRY_VERIFY2(markedEntry(w).contains(text), qPrintable(markedEntry(w)));
        QVERIFY(w->windowTitle().startsWith(landing + " ("));
    }

    void quickChapterStepsCountFromTheWindowsKey() {
        auto* w = qobject_cast<CBibleReadWindow*>(activate(open({"engKJV2006eb"}, "John 3:16")));
        QVERIFY(w);
        for (int i = 0; i < 20; ++i) // without waiting for a page
            trigger(w, "nextChapter");
        // John has 21 chapters: 18 steps from chapter 3 reach John 21, the 19th Acts 1 and the
        // 20th Acts 2. The comparison does not retry, so each step must count from the key already
        // set and not from the page last rendered.
        QCOMPARE(w->key()->key(), QStringLiteral("Acts 2:1"));
        QTRY_VERIFY(markedEntry(w).contains("And when the day of Pentecost was fully come"));
    }

    void movesAndHistory() {
        auto* lex = qobject_cast<CLexiconReadWindow*>(activate(open({"StrongsGreek"}, "00025")));
        QVERIFY(lex);
        trigger(lex, "nextEntry");
        QTRY_COMPARE(lex->key()->key(), QStringLiteral("00026"));
        // Leaving 00025 puts that key into the back list; the entry now shown is not in it.
        QCOMPARE(lex->history()->getBackList().count(), 1);
        QCOMPARE(lex->history()->getBackList().first()->text(), QStringLiteral("00025"));
        trigger(lex, "nextEntry");
        QTRY_COMPARE(lex->key()->key(), QStringLiteral("00027"));

        // the back menu lists the earlier keys, nearest first; choosing one goes there
        auto* back = qobject_cast<LmToolBarPopupAction*>(
            lex->actionCollection()->action("window_history_back_action"));
        QVERIFY(back && back->isEnabled());
        // Stands for opening the menu: the entries are read right after this signal, without
        // showing a popup that would have to be closed again.
        emit back->popupMenu()->aboutToShow();
        QCOMPARE(texts(back->popupMenu()), (QStringList{"00026", "00025"}));
        // Index 1 is 00025, the farther of the two, so one choice goes back two steps.
        back->popupMenu()->actions().at(1)->trigger();
        QTRY_COMPARE(lex->key()->key(), QStringLiteral("00025"));
        QTRY_VERIFY(pageText(lex).contains("to love"));
        // 00025 was the first key of this window, so nothing lies behind it and the action must be
        // disabled.
        QVERIFY(!back->isEnabled());

        // the toolbars: navigation, works and tools on one row, the header below
        QCOMPARE(lex->toolBarBreak(lex->headerBar()), true);
        // Equal tops mean the same row. The header has a toolbar break before it and so starts a
        // row of its own, further down.
        QVERIFY(lex->mainToolBar()->geometry().top() == lex->buttonsToolBar()->geometry().top());
        QVERIFY(lex->headerBar()->geometry().top() > lex->mainToolBar()->geometry().top());
    }

    void synchronisedAndFreeCommentaries() {
        auto* bible = qobject_cast<CBibleReadWindow*>(open({"engKJV2006eb"}, "Genesis 1:1"));
        auto* synced = qobject_cast<CCommentaryReadWindow*>(open({"LmTestComm"}, "Genesis 1:1"));
        // Two windows on the same commentary, of which only one is switched to follow, show that
        // synchronisation is a matter of the window and not of the work.
        auto* free = qobject_cast<CCommentaryReadWindow*>(open({"LmTestComm"}, "Genesis 1:3"));
        QVERIFY(bible && synced && free);
        activate(synced);
        QTest::keyClick(synced, Qt::Key_S, Qt::ShiftModifier); // Shift+S toggles synchronisation
        QTRY_VERIFY(synced->syncAllowed());
        QVERIFY(!free->syncAllowed());

        // The Bible must be the active window when it moves, because a Bible in the background
        // does not synchronise others.
        activate(bible);
        bible->lookupKey("John 3:16");
        QTRY_COMPARE(synced->key()->key(), QStringLiteral("John 3:16"));
        QTRY_VERIFY(pageText(synced).contains("The love of God is the spring"));
        // The window that was not switched on keeps its own key, checked after the other one has
        // already moved.
        QCOMPARE(free->key()->key(), QStringLiteral("Genesis 1:3"));
    }

    void onlyTheActiveBibleSynchronises() {
        auto* kjv = qobject_cast<CBibleReadWindow*>(open({"engKJV2006eb"}, "Genesis 1:1"));
        auto* web = qobject_cast<CBibleReadWindow*>(open({"engWEB2015eb"}, "Genesis 1:1"));
        auto* comm = qobject_cast<CCommentaryReadWindow*>(open({"LmTestComm"}, "Genesis 1:1"));
        QVERIFY(kjv && web && comm);
        // Checking the action has the same effect as the shortcut: the commentary follows from
        // here on.
        comm->actionCollection()->action("commentary_syncWindow")->setChecked(true);

        activate(kjv);
        kjv->lookupKey("John 3:16");
        QTRY_COMPARE(comm->key()->key(), QStringLiteral("John 3:16"));
        // a window in the background that renders (a reload, a session) leaves it alone
        web->lookupKey("Genesis 1:3");
        QTRY_COMPARE(web->key()->key(), QStringLiteral("Genesis 1:3"));
        // The key is right already at this moment; the pause gives a wrong, late synchronisation
        // the time to arrive and be noticed.
        QTest::qWait(50);
        QCOMPARE(comm->key()->key(), QStringLiteral("John 3:16"));

        activate(web);
        // Moves from Genesis 1:3 to 1:4. Since the commentary still stood at John 3:16, its new
        // key can only come from this window, now the active one.
        web->nextVerse();
        QTRY_COMPARE(comm->key()->key(), QStringLiteral("Genesis 1:4"));
    }

    void sessionIntegers() {
        // Bible: one bit per option; textual variants 2 comes back as 1
        auto* bible = qobject_cast<CBibleReadWindow*>(open({"engKJV2006eb"}, "John 3:16"));
        QVERIFY(bible);
        CSwordBackend::FilterOptions f;
        f.textualVariants = 2;
        f.morphSegmentation = 1;
        f.footnotes = 1;
        CSwordBackend::DisplayOptions d;
        d.verseNumbers = 1;
        // The four options set above give 1 + 256 + 2048 + 8192 = 10497. Options left at their
        // defaults add nothing. These integers are kept in sessions, so the place of a bit must
        // not change.
        QCOMPARE(CBibleReadWindow::optionsToSettings(f, d), (1 << 0) | (1 << 8) | (1 << 11) | (1 << 13));
        Profile::CProfileWindow record;
        // As above, but with bit 12 in place of bit 13: line breaks come on and verse numbers go
        // off, which the checks below confirm.
        record.setWindowSettings((1 << 0) | (1 << 8) | (1 << 11) | (1 << 12));
        bible->applyProfileSettings(&record);
        QCOMPARE(bible->filterOptions().textualVariants, 1);
        QCOMPARE(bible->filterOptions().footnotes, 1);
        QCOMPARE(bible->filterOptions().strongNumbers, 0);
        QCOMPARE(bible->filterOptions().morphSegmentation, 1);
        QCOMPARE(bible->displayOptions().lineBreaks, 1);
        QCOMPARE(bible->displayOptions().verseNumbers, 0);
        Profile::CProfileWindow stored;
        bible->storeProfileSettings(&stored);
        // Applying a record and storing it again must give the same integer, here 1 + 256 + 2048 +
        // 4096 = 6401.
        QCOMPARE(stored.windowSettings(), record.windowSettings());
        QCOMPARE(stored.key(), QStringLiteral("John 3:16"));

        // commentary: 1 when synchronised; 0 leaves it as it is
        auto* comm = qobject_cast<CCommentaryReadWindow*>(open({"LmTestComm"}, "John 3:16"));
        QVERIFY(comm);
        Profile::CProfileWindow off, on;
        comm->storeProfileSettings(&off);
        QCOMPARE(off.windowSettings(), 0);
        on.setWindowSettings(1);
        comm->applyProfileSettings(&on);
        QVERIFY(comm->syncAllowed());
        // The record holds 0 from the store above. Applying it to a window that is already
        // synchronised must not switch that off, so a 0 carries no command.
        comm->applyProfileSettings(&off);
        QVERIFY(comm->syncAllowed());
        // The same record is filled again and now changes from 0 to 1.
        comm->storeProfileSettings(&off);
        QCOMPARE(off.windowSettings(), 1);

        // book: 1 when the tree is shown
        auto* book = qobject_cast<CBookReadWindow*>(open({"LmTestBook"}, "/Part One"));
        QVERIFY(book);
        Profile::CProfileWindow tree;
        book->storeProfileSettings(&tree);
        // A new book window hides its tree, so it stores 0 until a record or the action shows it.
        QCOMPARE(tree.windowSettings(), 0);
        tree.setWindowSettings(1);
        book->applyProfileSettings(&tree);
        // The widget and the checked state of its action must change together, or the next toggle
        // would go the wrong way.
        QVERIFY(book->findChild<CBookTreeChooser*>()->isVisible());
        QVERIFY(book->actionCollection()->action("toggleTree")->isChecked());
        Profile::CProfileWindow again;
        book->storeProfileSettings(&again);
        QCOMPARE(again.windowSettings(), 1);
    }

    void bookTreeAndLevels() {
        auto* book = qobject_cast<CBookReadWindow*>(activate(open({"LmTestBook"}, "/Part One")));
        QVERIFY(book);
        auto* tree = book->findChild<CBookTreeChooser*>();
        QVERIFY(tree);
        QVERIFY(!tree->isVisible());
        // Code that handles the toolbars of any read window has to allow for this null.
        QVERIFY(book->headerBar() == nullptr); // no header in book windows

        trigger(book, "toggleTree");
        QVERIFY(tree->isVisible());
        auto* splitter = qobject_cast<QSplitter*>(book->centralWidget());
        QVERIFY(splitter);
        QCOMPARE(splitter->indexOf(tree), 0); // left of the text
        // The top level of the tree holds the two parts of the fixture book.
        QCOMPARE(tree->treeWidget()->topLevelItemCount(), 2);

        // a section chosen in the tree is shown and the level boxes follow
        QTreeWidgetItem* section = tree->treeWidget()->topLevelItem(1)->child(0)->child(0);
        // This is Part Two, Chapter 1, Section A: second part, first child, first child. Setting
        // the current item moves the window just as a selection by the user would.
        tree->treeWidget()->setCurrentItem(section);
        QTRY_VERIFY(pageText(book).contains("Section A of part two."));
        auto* levels = book->mainToolBar()->findChild<CBookKeyChooser*>();
        QVERIFY(levels);
        // Collects the current text of each level box, from the outermost level inwards. Only
        // direct children of the chooser are taken, so widgets nested deeper do not add entries.
        QStringList shown;
        for (CKeyChooserWidget* level :
             levels->findChildren<CKeyChooserWidget*>(QString(), Qt::FindDirectChildrenOnly))
            shown << level->comboBox()->currentText();
        QCOMPARE(shown, (QStringList{"Part Two", "Chapter 1", "Section A"}));

        trigger(book, "toggleTree");
        QVERIFY(!tree->isVisible());
    }

    void bookReloadAppliesItsShortcuts() {
        auto* book = qobject_cast<CBookReadWindow*>(open({"LmTestBook"}, "/Part One"));
        QVERIFY(book);
        // Shortcuts are kept as a list of key strings under the action's name, in the settings
        // group of the window type.
        QSettings* settings = CLMConfig::getConfig();
        settings->beginGroup(CLMConfig::getKey(CLMConfig::bookWindow));
        settings->setValue("toggleTree", QStringList{"Ctrl+Shift+T"});
        // The group has to be closed before the remove() below, which would otherwise look for its
        // key inside this same group.
        settings->endGroup();
        // The window is already open, so the new shortcut can reach its action only through the
        // reload.
        book->reload(CSwordBackend::OtherChange);
        QCOMPARE(book->actionCollection()->action("toggleTree")->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Shift+T")));
        // Drops the whole group, so book windows opened by later tests get their default
        // shortcuts.
        settings->remove(CLMConfig::getKey(CLMConfig::bookWindow));
    }


    // For each kind of window: the menu title, the entries of the Copy and Save submenus in order,
    // and those that work only after a right click on a reference. A commentary window is expected
    // to have the same menu as a lexicon window, title included.
    void popupMenus_data() {
        QTest::addColumn<QStringList>("works");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("copy");
        QTest::addColumn<QStringList>("save");
        QTest::addColumn<QStringList>("needAnchor");
        QTest::newRow("Bible") << QStringList{"engKJV2006eb"} << "John 3:16" << "Bible window"
                               << QStringList{"Copy reference only", "Text of reference", "Reference with text",
                                              "Copy chapter", "", "Copy"}
                               << QStringList{"Reference with text", "Save chapter as plain text",
                                              "Save chapter as HTML"}
                               << QStringList{"Copy reference only", "Text of reference", "Reference with text"};
        QTest::newRow("lexicon") << QStringList{"StrongsGreek"} << "00025" << "Lexicon window"
                                 << QStringList{"Copy reference only", "Entry with text", "", "Copy"}
                                 << QStringList{"Entry as plain text", "Save entry as HTML"}
                                 << QStringList{"Copy reference only"};
        QTest::newRow("commentary") << QStringList{"LmTestComm"} << "John 3:16" << "Lexicon window"
                                    << QStringList{"Copy reference only", "Entry with text", "", "Copy"}
                                    << QStringList{"Entry as plain text", "Save entry as HTML"}
                                    << QStringList{"Copy reference only"};
    }
    void popupMenus() {
        QFETCH(QStringList, works);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QStringList, copy);
        QFETCH(QStringList, save);
        QFETCH(QStringList, needAnchor);
        // Each kind is opened twice, since the debug switch adds one entry to the Save submenu.
        for (const bool debug : {false, true}) {
            qApp->setProperty("--debug", debug);
            CDisplayWindow* w = open(works, key);
            // Switched back at once, so the property is set only while this window is built and
            // does not leak into other tests.
            qApp->setProperty("--debug", false);
            QVERIFY(w);
            QMenu* menu = w->popup();
            // Brings the enabled states up to date without showing the menu.
            emit menu->aboutToShow();
            QCOMPARE(menu->title(), title);
            QCOMPARE(texts(menu), (QStringList{"Find...", "Strong's Search", "Select all", "", "Copy...",
                                               "Save...", "Print..."}));
            QMenu* copyMenu = submenu(menu, "Copy...");
            QVERIFY(copyMenu);
            // The order and the separators count too, not just the presence of the entries.
            QCOMPARE(texts(copyMenu), copy);
            // opened without a right click on a reference
            for (QAction* a : copyMenu->actions())
                QCOMPARE(a->isEnabled(), !needAnchor.contains(a->text()) && a->text() != "Copy");
            QMenu* saveMenu = submenu(menu, "Save...");
            QVERIFY(saveMenu);
            QCOMPARE(texts(saveMenu), debug ? save + QStringList{"Raw HTML"} : save);

            // a right click on a reference of the page enables what needs one
            auto* page = dynamic_cast<QWebPage*>(w->displayWidget());
            QVERIFY(page);
            QWidget* view = page->view();
            QWebElement link;
            // The check runs the lambda again and again until a link lies inside the visible part;
            // the page may still be loading or scrolling to its key. The link found last is used
            // below.
            QTRY_VERIFY([&]() { // a link in sight
                // Element geometry is in page coordinates, so the visible part is the view's size
                // placed at the scroll position.
                const QRect seen(page->mainFrame()->scrollPosition(), view->size());
                for (const QWebElement& a : page->mainFrame()->findAllElements("a[href]"))
                    if (seen.contains(a.geometry().center())) {
                        link = a;
                        return true;
                    }
                return false;
            }());
            // Back from page to view coordinates: a link centred at y 1500 on a page scrolled by
            // 1400 is clicked at y 100.
            const QPoint at = link.geometry().center() - page->mainFrame()->scrollPosition();
            // These simulated clicks reach the widget directly and bring no context menu event
            // with them, so that event is sent separately below, at the same point.
            QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, at);
            QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, at);
            QStringList enabledThen;
            QTimer closer;
            closer.setInterval(10);
            // The entries have to be read while the menu is open. The timer keeps looking until
            // this menu is the active popup, notes what is enabled, then closes the menu and stops
            // itself.
            connect(&closer, &QTimer::timeout, [&]() {
                if (QApplication::activePopupWidget() != menu)
                    return;
                for (QAction* a : copyMenu->actions())
                    if (a->isEnabled())
                        enabledThen << a->text();
                menu->close();
                closer.stop();
            });
            // Started before the event is sent: the check after sendEvent() counts on the menu
            // holding that call until it is closed.
            closer.start();
            QContextMenuEvent context(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
            QApplication::sendEvent(view, &context);
            for (const QString& entry : needAnchor)
                QVERIFY2(enabledThen.contains(entry), qPrintable(entry + " after a right click: " + enabledThen.join(",") + " on " + link.toOuterXml()));
            // The parent is the MDI subwindow; closing it leaves the debug round with a window of
            // its own.
            w->parentWidget()->close();
        }
    }

    void activeWindowFillsTheMainToolbars() {
        CDisplayWindow* first = open({"StrongsGreek"}, "00025");
        CDisplayWindow* second = open({"StrongsGreek"}, "02316");
        QVERIFY(first && second);
        // the chooser the active window put into the main window's navigation toolbar
        auto liveChooser = [this]() -> CKeyChooser* {
            // Goes through the toolbar's actions and takes the first key chooser. A chooser that
            // is merely a child object, without an action on the bar, is not found this way.
            for (QAction* a : m_main->navToolBar()->actions())
                if (auto* c = qobject_cast<CKeyChooser*>(m_main->navToolBar()->widgetForAction(a)))
                    return c;
            return nullptr;
        };
        auto chooserKey = [&liveChooser]() {
            CKeyChooser* c = liveChooser();
            // Neither the chooser nor its key need be there right after a switch; an empty string
            // then lets the comparison retry.
            return c && c->key() ? c->key()->key() : QString();
        };
        activate(first);
        QTRY_COMPARE(chooserKey(), QStringLiteral("00025"));
        activate(second);
        QTRY_COMPARE(chooserKey(), QStringLiteral("02316"));
        // a key chosen in the main window's chooser is shown in the active window
        CKeyChooser* live = liveChooser();
        QVERIFY(live);
        // Changes the text of the chooser's own key in place; setKey() with the same key then
        // makes the chooser act on it, as a choice by the user would.
        live->key()->key(QStringLiteral("02889"));
        live->setKey(live->key());
        QTRY_VERIFY(pageText(second).contains("02889"));
        // The window in the background must not follow: the toolbar's chooser belongs to the
        // active window alone.
        QCOMPARE(first->key()->key(), QStringLiteral("00025"));
    }

    void newWindowsLoadAtTheirArrangedPlace_data() {
        QTest::addColumn<QString>("mode");
        // the mode a new user starts in first; the test leaves it in force
        for (const char* mode : {"autoHorizontal", "autoCascade", "autoTile", "autoVertical"})
            QTest::newRow(mode) << mode;
    }
    void newWindowsLoadAtTheirArrangedPlace() {
        QFETCH(QString, mode);
        QAction* modeAction = m_main->findChild<QAction*>(mode);
        QVERIFY(modeAction);
        if (!modeAction->isChecked())
            modeAction->trigger();
        QVERIFY(modeAction->isChecked());

        RelayoutLog log;
        QList<CDisplayWindow*> windows;
        for (int i = 0; i < 3; ++i) {
            // Installed on the application, the filter sees the resizes of all views. Earlier
            // windows may well be resized to make room, so only the new window's view is looked up
            // in the log.
            qApp->installEventFilter(&log);
            CDisplayWindow* w = open({"engKJV2006eb"}, "John 3:16");
            QVERIFY(w);
            QTRY_VERIFY(pageText(w).contains("Nicodemus"));
            // Gives a queued arrangement the time to run while the filter is still watching.
            QTest::qWait(20);
            qApp->removeEventFilter(&log);
            // the page of a new window is laid out once, at the place the
            // arrangement gives it
            QVERIFY2(!log.laidOutAgain.contains(w->displayWidget()->view()), qPrintable(QString::number(i)));
            windows << w;
        }

        QList<QRect> frames;
        for (CDisplayWindow* w : windows)
            frames << w->parentWidget()->geometry();
        // The expected frames use whole-number division: an area 1000 wide gives columns of 333 at
        // 0, 333 and 666, with the last pixel left over. Rows follow the same rule for the height.
        const int width = m_mdi->width(), height = m_mdi->height();
        if (mode == "autoVertical") {
            for (int i = 0; i < 3; ++i)
                QCOMPARE(frames[i], QRect(i * (width / 3), 0, width / 3, height));
        } else if (mode == "autoHorizontal") {
            for (int i = 0; i < 3; ++i)
                QCOMPARE(frames[i], QRect(0, i * (height / 3), width, height / 3));
        } else if (mode == "autoCascade") {
            // the newest window, active, on top of the others
            const QSize size(width - 80, height - 80);
            // Each window is 40 further right and down than the one before. The size leaves out
            // two such steps, 80, so the third window ends exactly at the edge of the area.
            QCOMPARE(frames[0], QRect(QPoint(0, 0), size));
            QCOMPARE(frames[1], QRect(QPoint(40, 40), size));
            QCOMPARE(frames[2], QRect(QPoint(80, 80), size));
        } else {
            // a grid that covers the area without overlaps
            QCOMPARE(frames[0].united(frames[1]).united(frames[2]).size(), m_mdi->viewport()->size());
            // united() above gives only the bounding rectangle, so overlaps between any two of the
            // three have to be ruled out here.
            QVERIFY(!frames[0].intersects(frames[1]) && !frames[1].intersects(frames[2])
                    && !frames[0].intersects(frames[2]));
        }
        // and stays there: no layout is left queued that moves a window again
        QTest::qWait(50);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(windows[i]->parentWidget()->geometry(), frames[i]);
    }

    // The key asked for and the entry shown may differ: with no key the first entry is shown, 25
    // becomes 00025, and a topic in lower case becomes upper case. Every place that names the
    // entry must use the form in the last columns, not the one asked for.
    void lexiconWindowsNameTheEntryTheyShow_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("overDBus");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::newRow("from the dock") << "StrongsGreek" << QString() << false << "00001" << "Alpha";
        QTest::newRow("over D-Bus, unpadded") << "StrongsGreek" << "25" << true << "00025" << "to love";
        QTest::newRow("a link, padded") << "StrongsGreek" << "00025" << false << "00025" << "to love";
        QTest::newRow("topics, lower case") << "Nave" << "aaron" << true << "AARON" << "Lineage of";
    }
    void lexiconWindowsNameTheEntryTheyShow() {
        QFETCH(QString, work);
        QFETCH(QString, asked);
        QFETCH(bool, overDBus);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        // Two ways in: openWindow() takes the work's name, as the D-Bus call does, while the other
        // one takes the module itself.
        if (overDBus)
            m_main->openWindow(work, asked);
        else
            m_main->createReadDisplayWindow(CPointers::backend()->findModuleByName(work), asked);
        // The window is picked up from the MDI area in both cases, once it has become the current
        // one.
        QTRY_VERIFY(m_mdi->currentSubWindow());
        auto* w = qobject_cast<CLexiconReadWindow*>(m_mdi->currentSubWindow()->widget());
        QVERIFY(w);
        QTRY_VERIFY2(pageText(w).contains(text), qPrintable(pageText(w).left(200)));
        // The page has arrived by now, so key, title and current reference are compared without
        // retrying.
        QCOMPARE(w->key()->key(), entry);
        QCOMPARE(w->windowTitle(), entry + " (" + work + ")");
        QVERIFY2(m_main->getCurrentReference().contains(entry), qPrintable(m_main->getCurrentReference()));
        // the window's box and the one in the main window's navigation toolbar
        QList<CKCComboBox*> boxes = w->mainToolBar()->findChildren<CKCComboBox*>();
        boxes << m_main->navToolBar()->findChildren<CKCComboBox*>();
        // Exactly one box in the window and one in the navigation toolbar; a second chooser left
        // there from another window would break this.
        QCOMPARE(boxes.size(), 2);
        for (CKCComboBox* box : boxes)
            QCOMPARE(box->currentText(), entry);
        // the history names the entry that was shown
        trigger(w, "nextEntry");
        QTRY_VERIFY(w->key()->key() != entry);
        // The back list must hold the entry as shown, for instance 00025, and not the 25 that was
        // asked for.
        QCOMPARE(w->history()->getBackList().first()->text(), entry);
    }

    void typedLexiconKeysGoWhereTheLibraryLands() {
        auto* w = qobject_cast<CLexiconReadWindow*>(activate(open({"StrongsGreek"}, "00025")));
        QVERIFY(w);
        auto* box = w->mainToolBar()->findChild<CKCComboBox*>();
        QVERIFY(box);
        // Pairs of typed text and expected entry: a short number is padded, a full one is taken as
        // it is. For the last there is no fixed key, so only the agreement of box, title and page
        // is checked.
        for (const auto& typed : {std::make_pair("26", "00026"), std::make_pair("00027", "00027"),
                                  std::make_pair("G25", "")}) {
            // Text set this way is not yet acted on; the Return key below submits it, as for a
            // typed key.
            box->lineEdit()->setText(QLatin1String(typed.first));
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            // "G25" is no entry: wherever the library lands, box, title and page agree
            if (*typed.second)
                QTRY_COMPARE(w->key()->key(), QLatin1String(typed.second));
            QTRY_COMPARE(box->currentText(), w->key()->key());
            QVERIFY(w->windowTitle().startsWith(w->key()->key() + " "));
            QTRY_VERIFY(pageText(w).contains(w->key()->key()));
        }
    }

    // Covers long topic names, short numbers, and the numbers once more after the modules have
    // been loaded anew with the window open.
    void lexiconListsAreWideEnoughForTheirEntries_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("reload");
        QTest::newRow("topics") << "Nave" << "AARON" << false;
        QTest::newRow("numbers") << "StrongsGreek" << "00025" << false;
        QTest::newRow("numbers, after a reload") << "StrongsGreek" << "00025" << true;
    }
    void lexiconListsAreWideEnoughForTheirEntries() {
        QFETCH(QString, work);
        QFETCH(QString, key);
        QFETCH(bool, reload);
        auto* w = qobject_cast<CLexiconReadWindow*>(activate(open({work}, key)));
        QVERIFY(w);
        if (reload) {
            CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
            // Waits until the window shows its entry again, so the boxes are examined in their
            // state after the reload.
            QTRY_VERIFY(pageText(w).contains(key));
        }
        // Looked up by name after the reload, so the number of entries compared below is that of
        // the library as it is now.
        auto* lexicon = qobject_cast<CSwordLexiconModuleInfo*>(CPointers::backend()->findModuleByName(work));
        QVERIFY(lexicon && lexicon->entries() && lexicon->entries()->size() > 1000);
        // the window's box and the one in the main window's navigation
        // toolbar, shown as the user shows it, list every entry
        const bool navShown = m_main->navToolBar()->isVisible();
        m_main->navToolBar()->show();
        const QList<CKCComboBox*> boxes{w->mainToolBar()->findChild<CKCComboBox*>(),
                                        m_main->navToolBar()->findChild<CKCComboBox*>()};
        for (CKCComboBox* box : boxes) {
            QVERIFY(box);
            // The box must list the whole lexicon, not just the part around the current key.
            QCOMPARE(box->count(), lexicon->entries()->size());
            QCOMPARE(box->currentText(), key);
            box->showPopup();
            QAbstractItemView* list = box->view();
            QTRY_VERIFY(list->isVisible());
            const QFontMetrics metrics(list->font());
            // The width needed is that of the longest entry in the list's own font, measured over
            // all entries and not only those in view.
            int widest = 0;
            for (int i = 0; i < box->count(); ++i)
                widest = qMax(widest, metrics.horizontalAdvance(box->itemText(i)));
            // The viewport leaves out the frame and a scroll bar that takes up room, so this is
            // the width the text really has.
            QVERIFY2(list->viewport()->width() >= widest,
                     qPrintable(QString::number(list->viewport()->width())));
            // The popup has to be gone before the next box opens its own.
            box->hidePopup();
            QTRY_VERIFY(!list->isVisible());
        }
        m_main->navToolBar()->setVisible(navShown);
    }

    // The parallel row opens two Bibles in one window and asks for a phrase from each, so both
    // columns must have been rendered.
    void screenshots_data() {
        QTest::addColumn<QStringList>("works");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("file");
        QTest::newRow("Bible") << QStringList{"engKJV2006eb"} << "John 3:16"
                               << QStringList{"For God so loved the world"} << "bible-window.png";
        QTest::newRow("parallel") << QStringList{"engKJV2006eb", "engWEB2015eb"} << "John 3:16"
                                  << QStringList{"For God so loved the world", "that he gave his only born"}
                                  << "parallel-window.png";
        QTest::newRow("lexicon") << QStringList{"StrongsGreek"} << "00025" << QStringList{"to love"}
                                 << "lexicon-window.png";
    }
    void screenshots() {
        QFETCH(QStringList, works);
        QFETCH(QString, key);
        QFETCH(QStringList, texts);
        QFETCH(QString, file);
        CDisplayWindow* w = activate(open(works, key));
        QVERIFY(w);
        // Maximised, the window gives the picture enough page to pass the dark and light counts in
        // showsText().
        w->parentWidget()->showMaximized();
        for (const QString& text : texts)
            QTRY_VERIFY2(pageText(w).contains(text), qPrintable(text));
        // The text is in the page before it is painted; the pause lets painting and layout settle.
        QTest::qWait(200);
        const QImage shot = w->grab().toImage();
        // Saved before it is judged, so that a picture that fails the next check can still be
        // looked at.
        QVERIFY(shot.save(artefact(file)));
        QVERIFY2(showsText(shot), qPrintable(file));
    }
};

// Supplies main() with a QApplication. The .moc file included after it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestReadWindows)
#include "tst_readwindows.moc"
