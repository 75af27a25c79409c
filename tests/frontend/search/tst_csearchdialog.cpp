// The search dialog: query rewriting, histories, works, scopes, missing
// indices and reloads of the library.
#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmoduleindexdialog.h"
#include "frontend/lmindexprogressdialog.h"
#include "frontend/searchdialog/chistorycombobox.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "frontend/searchdialog/lmsearchmodulechooserdialog.h"
#include "testkit/backend.h"
#include "testkit/gui/modal.h"
#include "util/cpointers.h"
#include "util/messagehook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using Search::CSearchDialog;

namespace {

// Titles of the messages the backend reports, filled by recordMessage(). The list is shared by the
// test functions, and init() empties it, so an exact comparison covers one test alone.
QStringList backendMessages;

// Answers a backend message without opening a window: it keeps the title and returns the default
// button, or 0x400 where that is zero, so the result is nonzero either way.
int recordMessage(util::MessageKind, const QString& title, const QString&, int, int defaultButton) {
    backendMessages << title;
    return defaultButton ? defaultButton : 0x400;
}

// Asks the backend anew at each call instead of keeping a pointer. That matters in
// reloadThenSearch(), where the expected works have to be those the backend returns after the
// reload.
CSwordModuleInfo* work(const char* name) { return CPointers::backend()->findModuleByName(name); }

// Finds the dialog among the top-level widgets, hidden ones included, and gives null once it is
// destroyed. Waiting for !dialog() therefore means waiting for destruction, not just for the
// window to disappear.
CSearchDialog* dialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CSearchDialog*>(w))
            return d;
    return nullptr;
}

// Looks a widget up by type and object name, and warns and returns null when either does not match
// or no dialog exists. textBox(), worksBox() and scopeBox() pass that null on, so they need an
// open dialog.
template <typename T> T* child(const char* name) {
    CSearchDialog* const d = dialog();
    T* const found = d ? d->findChild<T*>(name) : nullptr;
    if (!found)
        qWarning("no %s", name);
    return found;
}

Search::CHistoryComboBox* textBox() { return child<Search::CHistoryComboBox>("searchText"); }
QComboBox* worksBox() { return child<QComboBox>("worksHistory"); }
QComboBox* scopeBox() { return child<QComboBox>("scopeBox"); }

QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

/// The work list as "name|hits".
QStringList shownWorks() {
    QStringList out;
    QTreeWidget* const tree = child<QTreeWidget>("moduleResultView");
    // With no tree the loop ends at once and the list stays empty; the warning of child() then
    // tells this apart from a search without hits.
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0) + "|" + tree->topLevelItem(i)->text(1);
    return out;
}

// The references listed for one work, not for all of them: in scopesLimitTheSearch() the works
// have 3 and 1 hits, and this returns the 3 of LmTestBible.
QStringList shownHits() {
    QStringList out;
    QTreeWidget* const tree = child<QTreeWidget>("searchResultView");
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Types over whatever the box holds and clicks the button. The click returns only after the search
// and the modal windows it opened are done, so callers check results, or answered(), on the next
// line.
void search(const QString& text) {
    textBox()->setEditText(text);
    QTest::mouseClick(child<QPushButton>("searchButton"), Qt::LeftButton);
}

void pressButton(QWidget* w, QMessageBox::StandardButton which) {
    auto* box = qobject_cast<QMessageBox*>(w);
    // QVERIFY leaves only this helper, which is enough to keep a null box from being used; the
    // running test is marked as failed all the same.
    QVERIFY(box);
    box->button(which)->click();
}

} // namespace

class TestCSearchDialog : public QObject {
    Q_OBJECT

    /// Answers "Missing indices" with Yes and, once the index build shows
    /// its progress, runs meanwhile and cancels the build; the timer stops
    /// then.
    void cancelIndexBuild(QTimer& answer, const std::function<void()>& meanwhile) {
        // The call that starts the search blocks in nested event loops, so a timer polling every
        // 20 ms has to do the answering from inside them.
        answer.setInterval(20);
        // The timer is captured by reference and has to outlive the connection, while meanwhile is
        // copied. Anything meanwhile refers to must still exist when the progress window appears.
        connect(&answer, &QTimer::timeout, this, [&answer, meanwhile] {
            QWidget* const w = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                // The timer keeps running after Yes, because the progress window can only be met
                // on a later tick.
                box->button(QMessageBox::Yes)->click();
            } else if (auto* progress = qobject_cast<LmIndexProgressDialog*>(w)) {
                // This has to come before cancel(), so that it sees the dialog while the build is
                // still under way.
                meanwhile();
                progress->cancel();
                // Only this branch stops the timer. Callers use that as proof: !answer.isActive()
                // means the progress window was seen and cancelled.
                answer.stop();
            }
        });
        answer.start();
    }

private slots:
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary(), testkit::systemLibrary()}));
        util::setMessageHook(&recordMessage);
        // Built once for the whole run, so that searches in these two works do not raise the
        // question about missing indices. missingIndicesAreBuiltAfterAsking() deletes one of them
        // and has it built again before it ends, which the tests after it count on.
        CModuleIndexDialog::getInstance()->indexAllModules({work("LmTestBible"), work("LmTestComm")});
        QVERIFY(work("LmTestBible")->hasIndex() && work("LmTestComm")->hasIndex());
    }

    // Runs before each test and each data row. Empty histories let the tests compare complete
    // lists, such as "", "b", "a", without entries left from an earlier test.
    void init() {
        backendMessages.clear();
        CLMConfig::set(CLMConfig::searchTexts, QStringList());
        CLMConfig::set(CLMConfig::searchModulesHistory, QStringList());
    }

    void cleanup() {
        CSearchDialog::closeDialog();
        // The dialog does not have to be gone when closeDialog() returns. Waiting here keeps
        // dialog() from finding the old one in the next test.
        QTRY_VERIFY(!dialog());
        QVERIFY(!CSearchDialog::isSearching());
    }

    void prepareSearchText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("allWords");
        QTest::addColumn<QString>("someWords");
        // The minus excludes nothing: "-god" becomes an ordinary term, and the double blank before
        // it adds no empty one.
        QTest::newRow("plus and minus") << "+jesus  -god" << "jesus AND god" << "jesus god";
        // The blank at the end must not leave a dangling AND behind the second number.
        QTest::newRow("strong numbers") << "strong:G25 strong:H430 " << "strong:G25 AND strong:H430"
                                        << "strong:G25 strong:H430";
        // A typed "and" is a word to look for. It is put in quotes so that the query parser does
        // not take it for the operator that joins the terms.
        QTest::newRow("and as a word") << "Love and peace" << "Love AND \"and\" AND peace"
                                       << "Love \"and\" peace";
        QTest::newRow("or as a word") << "a or b" << "a AND \"or\" AND b" << "a \"or\" b";
        // Operators are recognised in any case and come out in lower case within quotes: "AND"
        // turns into "and", and "Or" into "or".
        QTest::newRow("operators in any case") << "x AND y Or z" << "x AND \"and\" AND y AND \"or\" AND z"
                                               << "x \"and\" y \"or\" z";
        // The phrase is broken up in these two modes: the quotes go, and three separate terms
        // remain.
        QTest::newRow("phrase quotes") << "\"in the beginning\"" << "in AND the AND beginning"
                                       << "in the beginning";
        // Both words begin with the letters of an operator and must come through untouched.
        QTest::newRow("whole words only") << "Andrew Oregon" << "Andrew AND Oregon" << "Andrew Oregon";
        // Brackets, "!" and "~" disappear and the tab separates like a blank, which leaves the
        // four terms a, b, c and d.
        QTest::newRow("syntax characters") << "(a) !b ~c\t d" << "a AND b AND c AND d" << "a b c d";
    }
    void prepareSearchText() {
        QFETCH(QString, typed);
        QFETCH(QString, allWords);
        QFETCH(QString, someWords);
        // Mode 0 joins the terms with AND, mode 1 with blanks, and mode 2 hands the text back
        // exactly as typed, with its quotes, signs and double blanks.
        QCOMPARE(CSearchDialog::prepareSearchText(typed, 0), allWords);
        QCOMPARE(CSearchDialog::prepareSearchText(typed, 1), someWords);
        QCOMPARE(CSearchDialog::prepareSearchText(typed, 2), typed);
    }

    void blankTextsSearchNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("strong alone") << "strong:";
        QTest::newRow("field prefixes") << "heading: footnote:";
        QTest::newRow("blanks") << "   ";
    }
    void blankTextsSearchNothing() {
        QFETCH(QString, text);
        // Without an index a real search would ask first.
        work("LmTestLex")->deleteIndex();
        // Serves as a detector: with the index deleted, a search that really started would raise
        // the question and be answered here.
        testkit::ModalAnswer question([](QWidget* w) { pressButton(w, QMessageBox::No); }, 500);
        CSearchDialog::openDialog({work("LmTestLex")}, QString());
        search(text);
        QVERIFY(!question.answered());
        // A text without a search word is not remembered either.
        QVERIFY(textBox()->historyItems().isEmpty());
        QVERIFY(shownWorks().isEmpty());
    }

    void missingIndicesAreBuiltAfterAsking() {
        work("LmTestBible")->deleteIndex();
        {
            // The block ends the life of this answerer before the one that says Yes is set up
            // further down.
            testkit::ModalAnswer question([](QWidget* w) { pressButton(w, QMessageBox::No); });
            CSearchDialog::openDialog({work("LmTestBible")}, "God");
            QVERIFY(question.answered());
            QCOMPARE(question.seenText(), QStringLiteral("One or more works need indexing before they can "
                                                         "be searched.\nThis could take a long time. "
                                                         "Proceed with indexing?"));
        }
        QVERIFY(shownWorks().isEmpty());
        // The text is kept in the history although the search was declined.
        QCOMPARE(textBox()->historyItems(), QStringList{"God"});
        QVERIFY(!work("LmTestBible")->hasIndex());

        // While the question and the build handle events, the search cannot
        // be started again.
        bool reachable = true;
        // The flag starts as true and is overwritten only in here, so the check below also fails
        // if the question never came up.
        testkit::ModalAnswer yes([&reachable](QWidget* w) {
            // Read while the question is still open; once the search is over both widgets are
            // enabled again, and nothing could be learnt from them.
            reachable = child<QPushButton>("searchButton")->isEnabled() || textBox()->isEnabled();
            pressButton(w, QMessageBox::Yes);
        });
        search("God");
        QVERIFY(yes.answered());
        QVERIFY(!reachable);
        QVERIFY(work("LmTestBible")->hasIndex());
        // After the build the same click goes on to search: the hits are there without a second
        // request.
        QCOMPARE(shownWorks(), QStringList{"LmTestBible|7"});
        QCOMPARE(shownHits().first(), QStringLiteral("Genesis 1:1"));
        QVERIFY(child<QPushButton>("searchButton")->isEnabled() && textBox()->isEnabled());
        QVERIFY(backendMessages.isEmpty());
    }

    void scopesLimitTheSearch() {
        CLMConfig::set(CLMConfig::searchScopes, {{"Genesis only", "Gen"}});
        QSettings* settings = CLMConfig::getConfig();
        // Written straight to the settings to get a stored scope of 12000 characters, 3000 times
        // the four of "Gen ", next to the valid one.
        settings->setValue("SearchScopes/Broken", QString("Gen ").repeated(3000));
        CSearchDialog::openDialog({work("LmTestBible"), work("LmTestComm")}, "God");
        // The entry for no scope comes first and the stored names follow in alphabetical order, so
        // "Broken" stands before "Genesis only" although it was added later.
        QCOMPARE(items(scopeBox()), (QStringList{"[No search scope]", "Broken", "Genesis only"}));
        // The counts without a scope, 7 and 2, are the measure for the limited search below, which
        // leaves 3 and 1.
        QCOMPARE(shownWorks(), (QStringList{"LmTestBible|7", "LmTestComm|2"}));

        scopeBox()->setCurrentText("Genesis only");
        search("God");
        QCOMPARE(shownWorks(), (QStringList{"LmTestBible|3", "LmTestComm|1"}));
        QCOMPARE(shownHits(), (QStringList{"Genesis 1:1", "Genesis 1:2", "Genesis 1:3"}));
        QDir().mkpath(testkit::buildDir() + "/shots");
        dialog()->resize(700, 600);
        dialog()->grab().save(testkit::buildDir() + "/shots/search-dialog.png");

        scopeBox()->setCurrentText("Broken");
        testkit::ModalAnswer warning([](QWidget* w) { pressButton(w, QMessageBox::Ok); });
        search("God");
        QVERIFY(warning.answered());
        // The warning has to name the scope in quotes, so that the user knows which one to
        // correct.
        QVERIFY2(warning.seenText().contains("\"Broken\""), qPrintable(warning.seenText()));
        // The hits of the previous search are gone too, so they cannot pass for the result of the
        // refused one.
        QVERIFY(shownWorks().isEmpty());
        // init() resets only the histories. Scopes left in the configuration would show up in the
        // dialogs of later tests.
        CLMConfig::set(CLMConfig::searchScopes, {});
    }

    void aRefusedQueryIsReportedOnce() {
        CSearchDialog::openDialog({work("LmTestBible"), work("LmTestComm")}, QString());
        // Free syntax hands the text over unchanged. The other modes would rewrite "AND ((" into a
        // harmless query, and nothing would be refused.
        child<QRadioButton>("freeSyntax")->click();
        search("AND ((");
        // Two works are chosen but exactly one title is expected, so the refusal must not be
        // reported again for the second work.
        QCOMPARE(backendMessages, QStringList{"Search aborted"});
        QVERIFY(shownWorks().isEmpty());
        QVERIFY(!child<QPushButton>("analyseButton")->isEnabled());
        child<QRadioButton>("allWords")->click();
    }

    // A stored text longer than a query can be is refused like a query the
    // parser rejects, also where the parser would read it.
    void storedTextBeyondTheBounds() {
        // 200 times the six characters of "light ", less the trimmed blank, makes 1199 characters
        // of valid words: only the length can be the reason for a refusal.
        const QString words = QString("light ").repeated(200).trimmed();
        CLMConfig::set(CLMConfig::searchTexts, QStringList{words, "light"});
        CSearchDialog::openDialog({work("LmTestBible")}, QString());
        child<QRadioButton>("freeSyntax")->click();
        // Stored texts begin at index 1, because the box keeps an empty entry at 0.
        QCOMPARE(textBox()->findText(words), 1);
        // Chosen from the list, not typed, since search() would set the text through the edit
        // field. The next check makes sure the entry arrives there uncut.
        textBox()->setCurrentIndex(1);
        QCOMPARE(textBox()->currentText(), words);
        QTest::mouseClick(child<QPushButton>("searchButton"), Qt::LeftButton);
        QCOMPARE(backendMessages, QStringList{"Search aborted"});
        QVERIFY(shownWorks().isEmpty());
        // A short text afterwards finds its hit, so the refusal does not carry over to the next
        // search.
        search("light");
        QCOMPARE(shownWorks(), QStringList{"LmTestBible|1"});
        child<QRadioButton>("allWords")->click();
    }

    void reloadThenSearch() {
        CSearchDialog::openDialog({work("LmTestBible"), work("LmTestComm")}, "God");
        QCOMPARE(shownWorks().size(), 2);
        CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
        // The results belong to the library before the reload and have to be cleared along with
        // it.
        QVERIFY(shownWorks().isEmpty() && shownHits().isEmpty());
        // Both sides are compared as pointers, and work() runs after the reload: the dialog must
        // hold the works of the new library, in the same order.
        QCOMPARE(dialog()->modules(), (QList<CSwordModuleInfo*>{work("LmTestBible"), work("LmTestComm")}));
        search("light");
        QCOMPARE(shownWorks(), (QStringList{"LmTestBible|1", "LmTestComm|1"}));
    }

    void cancelledIndexingSearchesTheIndexedWorks() {
        work("StrongsGreek")->deleteIndex();
        bool refusedWhileRunning = false;
        QTimer answer;
        // The lambda runs inside the openDialog() call further down, so it sees the first request
        // halfway through.
        cancelIndexBuild(answer, [&] {
            // Another request meanwhile is refused and changes nothing.
            CSearchDialog::openDialog({work("LmTestComm")}, "other");
            // The text is still "God" and not "other", which shows that the second request was
            // dropped instead of queued or mixed in.
            refusedWhileRunning = CSearchDialog::isSearching() && textBox()->currentText() == "God"
                                  && shownWorks().isEmpty();
        });
        CSearchDialog::openDialog({work("LmTestBible"), work("StrongsGreek")}, "God");
        QVERIFY(!answer.isActive());
        QVERIFY(refusedWhileRunning);
        QVERIFY(!work("StrongsGreek")->hasIndex());
        // The search goes on with the works that have an index; StrongsGreek is left out without a
        // message.
        QCOMPARE(shownWorks(), QStringList{"LmTestBible|7"});
        QVERIFY(backendMessages.isEmpty());
        // The choice of works itself stays as requested, including the one that could not be
        // searched.
        QCOMPARE(worksBox()->currentText(), QStringLiteral("LmTestBible, StrongsGreek"));
    }

    // With every index missing and the build cancelled nothing is searched:
    // the result area says so and why, until the next search.
    void cancelledIndexingOfEveryWorkSaysTheSearchDidNotRun() {
        work("StrongsGreek")->deleteIndex();
        QTimer answer;
        cancelIndexBuild(answer, [] {});
        CSearchDialog::openDialog({work("StrongsGreek")}, "God");
        QVERIFY(!answer.isActive());
        QVERIFY(!work("StrongsGreek")->hasIndex());
        QVERIFY(shownWorks().isEmpty());
        QLabel* const note = child<QLabel>("searchResultNote");
        QVERIFY(note);
        // isVisibleTo() asks whether the note would show within the dialog, whatever the state of
        // the dialog's own window.
        QVERIFY(note->isVisibleTo(dialog()));
        QCOMPARE(note->text(), QStringLiteral("The search did not run: none of the chosen works has a search index, "
                                              "as building it was cancelled or failed. Search again to build the "
                                              "missing indices."));
        QVERIFY(backendMessages.isEmpty());
        QDir().mkpath(testkit::buildDir() + "/shots");
        dialog()->grab().save(testkit::buildDir() + "/shots/search-not-run.png");

        // A search that runs takes the note away, also when it finds nothing.
        dialog()->setModules({work("LmTestBible")});
        search("nosuchwordanywhere");
        QVERIFY(shownWorks().isEmpty());
        // The work list is empty in both cases; the note alone tells a search that found nothing
        // from one that never ran.
        QVERIFY(!note->isVisibleTo(dialog()));
    }

    void searchTextHistory() {
        CSearchDialog::openDialog({work("LmTestBible")}, QString());
        search("a");
        QCOMPARE(items(textBox()), (QStringList{"", "a"}));
        search("b");
        QCOMPARE(items(textBox()), (QStringList{"", "b", "a"}));
        search("a");
        // Searching an older text moves its entry up to index 1 instead of adding a second one.
        QCOMPARE(items(textBox()), (QStringList{"", "a", "b"}));
        QCOMPARE(textBox()->currentText(), QStringLiteral("a"));
        // Searched again where it stands: nothing moves.
        search("a");
        QCOMPARE(items(textBox()), (QStringList{"", "a", "b"}));
        QCOMPARE(textBox()->currentText(), QStringLiteral("a"));
        QCOMPARE(textBox()->currentIndex(), 1);

        // Opened with a new text, which is searched at once and kept.
        CSearchDialog::openDialog({work("LmTestBible")}, "light");
        QCOMPARE(textBox()->currentText(), QStringLiteral("light"));
        QCOMPARE(items(textBox()).at(1), QStringLiteral("light"));
        QCOMPARE(shownWorks(), QStringList{"LmTestBible|1"});
        CSearchDialog::closeDialog();
        QTRY_VERIFY(!dialog());
        // The empty entry of the box is not stored, and the newest text comes first.
        QCOMPARE(CLMConfig::get(CLMConfig::searchTexts), (QStringList{"light", "a", "b"}));
    }

    void worksHistory() {
        CLMConfig::set(CLMConfig::searchModulesHistory, QStringList{"NoSuchWork, Gone"});
        // LmTestBible is passed twice on purpose: it is listed once, at its first place.
        CSearchDialog::openDialog({work("LmTestBible"), work("LmTestComm"), work("LmTestBible"),
                                   work("LmTestLex")},
                                  QString());
        QCOMPARE(worksBox()->currentText(), QStringLiteral("LmTestBible, LmTestComm, LmTestLex"));
        QCOMPARE(items(worksBox()).last(), QStringLiteral("NoSuchWork, Gone"));

        // An entry whose works are gone chooses none.
        worksBox()->setCurrentIndex(worksBox()->count() - 1);
        // setCurrentIndex() does not emit activated(), which QComboBox reserves for a choice by
        // the user, so the signal is raised by hand.
        QMetaObject::invokeMethod(worksBox(), "activated", Q_ARG(int, worksBox()->count() - 1));
        QVERIFY(dialog()->modules().isEmpty());
        QCOMPARE(worksBox()->itemText(0), QString());

        // Twelve different choices on top of the earlier entries are more than the history holds;
        // the box must end at 11 entries.
        const char* names[] = {"LmTestBible", "LmTestComm", "LmTestLex", "LmTestBook", "StrongsGreek",
                               "StrongsHebrew", "engKJV2006eb", "engWEB2015eb", "MHCC", "Nave",
                               "LmTestGBF", "LmTestThML"};
        for (const char* name : names) {
            QVERIFY2(work(name), name);
            dialog()->setModules({work(name)});
        }
        QCOMPARE(worksBox()->count(), 11);
        // Unlike the search texts, this history is stored exactly as the box shows it, entry by
        // entry.
        QCOMPARE(CLMConfig::get(CLMConfig::searchModulesHistory), items(worksBox()));
    }

    void openingWithoutWorksLetsTheUserChoose() {
        CSearchDialog::openDialog({work("LmTestComm")}, QString());
        CSearchDialog::closeDialog();
        QTRY_VERIFY(!dialog());
        bool hiddenMeanwhile = false;
        testkit::ModalAnswer cancel([&](QWidget* w) {
            // The dialog must already exist but stay hidden while the chooser is open, so both are
            // checked from inside the answer.
            hiddenMeanwhile = qobject_cast<LmSearchModuleChooserDialog*>(w) && dialog() && !dialog()->isVisible();
            qobject_cast<QDialog*>(w)->reject();
        });
        CSearchDialog::openDialog({}, QString());
        QVERIFY(cancel.answered());
        QCOMPARE(cancel.seenText(), QStringLiteral("Works to Search in"));
        QVERIFY(hiddenMeanwhile);
        // Cancelling the chooser still brings up the dialog, just without works.
        QVERIFY(dialog()->isVisible());
        QVERIFY(dialog()->modules().isEmpty());

        dialog()->setModules({work("LmTestBible")});
        testkit::ModalAnswer accept([](QWidget* w) {
            auto* chooser = qobject_cast<LmSearchModuleChooserDialog*>(w);
            QVERIFY(chooser);
            // The chooser starts with the dialog's current works ticked.
            QCOMPARE(chooser->checkedModules(), QSet<CSwordModuleInfo*>{work("LmTestBible")});
            chooser->setCheckedModules({work("LmTestComm"), work("LmTestLex")});
            chooser->buttonBox()->button(QDialogButtonBox::Ok)->click();
        });
        QTest::mouseClick(child<QPushButton>("chooseWorks"), Qt::LeftButton);
        QVERIFY(accept.answered());
        // Kept in a variable so that begin() and end() belong to the same list. The sets below
        // leave the order of the chosen works open.
        const QList<CSwordModuleInfo*> chosen = dialog()->modules();
        QCOMPARE(QSet<CSwordModuleInfo*>(chosen.begin(), chosen.end()),
                 (QSet<CSwordModuleInfo*>{work("LmTestComm"), work("LmTestLex")}));
    }

    void noWorksAsksNothing() {
        testkit::ModalAnswer chooser([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        CSearchDialog::openDialog({}, QString());
        QVERIFY(chooser.answered());
        // Rejects any kind of dialog, so neither the chooser nor the index question could appear
        // unnoticed.
        testkit::ModalAnswer question([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }, 500);
        search("God");
        QVERIFY(!question.answered());
        QVERIFY(shownWorks().isEmpty() && backendMessages.isEmpty());
    }

    void returnSearchesAndEscapeStays() {
        CSearchDialog::openDialog({work("LmTestBible")}, QString());
        // The key events below need the window on screen and the edit field in focus.
        QVERIFY(QTest::qWaitForWindowExposed(dialog()));
        textBox()->lineEdit()->setFocus();
        QTest::keyClicks(textBox()->lineEdit(), "light");
        QTest::keyClick(textBox()->lineEdit(), Qt::Key_Return);
        QCOMPARE(shownWorks(), QStringList{"LmTestBible|1"});
        // A plain QDialog closes on Escape; this one has to stay open.
        QTest::keyClick(textBox()->lineEdit(), Qt::Key_Escape);
        QVERIFY(dialog() && dialog()->isVisible());
    }

    void geometryIsRestored() {
        CSearchDialog::openDialog({work("LmTestBible")}, QString());
        dialog()->resize(640, 480);
        dialog()->move(50, 60);
        CSearchDialog::closeDialog();
        // The first dialog has to be destroyed before the second opens, or the size could come
        // from the old widget instead of the saved geometry.
        QTRY_VERIFY(!dialog());
        CSearchDialog::openDialog({work("LmTestBible")}, QString());
        QCOMPARE(dialog()->size(), QSize(640, 480));
        QCOMPARE(dialog()->pos(), QPoint(50, 60));
    }
};

QTEST_MAIN(TestCSearchDialog)
#include "tst_csearchdialog.moc"
