// Building the indices of several works behind the progress window.
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmoduleindexdialog.h"
#include "frontend/lmindexprogressdialog.h"
#include "testkit/backend.h"
#include "util/cpointers.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Looks the work up afresh on each call. After a reload the earlier objects are gone, so tests
// must ask again by name instead of keeping a pointer.
CSwordModuleInfo* work(const char* name) { return CPointers::backend()->findModuleByName(name); }

// The tests hold no pointer to the window, so it is searched for among the top-level widgets; null
// when there is none.
LmIndexProgressDialog* progressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<LmIndexProgressDialog*>(w))
            return d;
    return nullptr;
}

int progressWindows() {
    int n = 0;
    // The comparison adds 1 for each progress window and 0 for other widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<LmIndexProgressDialog*>(w) != nullptr;
    return n;
}

/// What the progress window showed after one progress report.
struct Seen {
    QString label;
    // The value carried by the signal; the fields below it are read from the window's two bars, so
    // the two sources can be compared.
    int reported = 0;
    int work = 0;
    int total = 0;
    int maximum = 0;
};

/// Calls step after the builder has shown each progress report of the
/// works (queued, so it runs in the builder's own event processing).
void watch(const QList<CSwordModuleInfo*>& works, QObject* context,
           const std::function<void(CSwordModuleInfo*, int)>& step) {
    // The step is copied into each connection, but the tests' steps refer to their local
    // variables. They therefore disconnect the works before returning, except where the works
    // themselves are destroyed.
    for (CSwordModuleInfo* w : works)
        QObject::connect(w, &CSwordModuleInfo::indexingProgress, context,
                         [w, step](int p) { step(w, p); }, Qt::QueuedConnection);
}

// Without a progress window the result keeps its defaults, and the empty label then fails the
// caller's label check.
Seen seenNow(int reported) {
    Seen s;
    LmIndexProgressDialog* const d = progressWindow();
    if (!d)
        return s;
    s.label = d->findChild<QLabel*>("indexLabel")->text();
    s.reported = reported;
    s.work = d->findChild<QProgressBar*>("workProgress")->value();
    s.total = d->findChild<QProgressBar*>("totalProgress")->value();
    s.maximum = d->findChild<QProgressBar*>("totalProgress")->maximum();
    return s;
}

/// Counts the progress windows shown.
class ShowCounter : public QObject {
public:
    int shown = 0;
    // Installed on the application, the filter sees the events of all its widgets. Returning false
    // lets each event go on to its receiver.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && qobject_cast<LmIndexProgressDialog*>(o))
            ++shown;
        return false;
    }
};

} // namespace

// Each test starts with no work indexed, because init deletes the indices, and must end with no
// build running and no progress window left. Requests return only when the build is over, so
// whatever has to happen during a build is done from the steps passed to watch.
class TestCModuleIndexDialog : public QObject {
    Q_OBJECT

    void dropIndices() {
        for (CSwordModuleInfo* w : CPointers::backend()->moduleList())
            w->deleteIndex();
    }

private slots:
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary(), testkit::systemLibrary()}));
        QVERIFY(work("LmTestBible") && work("LmTestLex") && work("StrongsGreek") && work("StrongsHebrew"));
    }

    void init() { dropIndices(); }

    void cleanup() {
        QVERIFY(!CModuleIndexDialog::isIndexing());
        // Retries for a while, since the window may disappear only after the event loop has run
        // again.
        QTRY_COMPARE(progressWindows(), 0);
    }

    void emptyRequestsShowNothing() {
        ShowCounter counter;
        qApp->installEventFilter(&counter);
        CModuleIndexDialog::getInstance()->indexAllModules({});
        CModuleIndexDialog::getInstance()->indexUnindexedModules({});
        qApp->removeEventFilter(&counter);
        QCOMPARE(counter.shown, 0);

        CModuleIndexDialog::getInstance()->indexAllModules({work("LmTestLex")});
        QVERIFY(work("LmTestLex")->hasIndex());
        // All indexed: nothing to build, no window.
        QSignalSpy progress(work("LmTestLex"), &CSwordModuleInfo::indexingProgress);
        // From here on the counter and the spy must both stay at zero: the work already has its
        // index, so neither a window nor a progress report is due.
        qApp->installEventFilter(&counter);
        CModuleIndexDialog::getInstance()->indexUnindexedModules({work("LmTestLex")});
        qApp->removeEventFilter(&counter);
        QCOMPARE(counter.shown, 0);
        QCOMPARE(progress.count(), 0);

        // An existing index is built again on request.
        CModuleIndexDialog::getInstance()->indexAllModules({work("LmTestLex")});
        QVERIFY(progress.count() > 0);
        QVERIFY(work("LmTestLex")->hasIndex());
    }

    void progressPerWorkAndOverall() {
        // Lexicons report progress every 200 entries: both have thousands.
        const QList<CSwordModuleInfo*> works{work("StrongsGreek"), work("StrongsHebrew")};
        QList<Seen> seen;
        bool modal = false;
        bool shot = false;
        watch(works, this, [&](CSwordModuleInfo*, int p) {
            seen << seenNow(p);
            LmIndexProgressDialog* const d = progressWindow();
            // One picture is enough, taken at the first report of 50 or more so that the bar is
            // visibly filled.
            if (d && p >= 50 && !shot) {
                shot = true;
                QDir().mkpath(testkit::buildDir() + "/shots");
                d->grab().save(testkit::buildDir() + "/shots/index-progress.png");
            }
            // Overwritten at each report, so the check after the build sees the state at the last
            // one.
            modal = d && d->isVisible() && QApplication::activeModalWidget() == d
                    && d->windowModality() == Qt::ApplicationModal && CModuleIndexDialog::isIndexing();
        });
        CModuleIndexDialog::getInstance()->indexAllModules(works);
        // The step refers to local variables and must not be called once this function has
        // returned.
        disconnect(works.at(0), nullptr, this, nullptr);
        disconnect(works.at(1), nullptr, this, nullptr);

        QVERIFY(modal);
        QVERIFY(works.at(0)->hasIndex() && works.at(1)->hasIndex());
        int firstOfSecond = -1;
        for (int i = 0; i < seen.size(); ++i) {
            const Seen& s = seen.at(i);
            const int k = s.label.endsWith("StrongsHebrew") ? 1 : 0;
            QVERIFY2(s.label == QStringLiteral("Creating index for work: ") + works.at(k)->name(),
                     qPrintable(s.label));
            // 100 for each of the two works.
            QCOMPARE(s.maximum, 200);
            QCOMPARE(s.work, s.reported);
            // The overall bar adds 100 for each finished work: the second work at 50 shows 150,
            // the first at 50 shows 50.
            QCOMPARE(s.total, k * 100 + s.reported);
            if (k == 1 && firstOfSecond < 0)
                firstOfSecond = i;
        }
        // The first work must have reported at least twice, and its last report must have passed
        // 50. The second then opens at exactly 100 overall, which means its own first report is 0.
        QVERIFY(firstOfSecond > 1);
        QVERIFY(seen.at(firstOfSecond - 1).total > 50);
        QCOMPARE(seen.at(firstOfSecond).total, 100);
    }

    void cancelStopsAfterTheCurrentWork() {
        const QList<CSwordModuleInfo*> works{work("LmTestLex"), work("StrongsGreek"), work("LmTestBible")};
        QSignalSpy third(works.at(2), &CSwordModuleInfo::indexingProgress);
        bool pressed = false;
        watch(works, this, [&](CSwordModuleInfo* w, int p) {
            // Waits for a report above 0, so that the second work is really under way when Cancel
            // is pressed, and presses only once although further reports may follow.
            if (w == works.at(1) && p > 0 && !pressed) {
                pressed = true;
                for (QPushButton* b : progressWindow()->findChildren<QPushButton*>())
                    if (b->text() == "Cancel")
                        QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        CModuleIndexDialog::getInstance()->indexAllModules(works);
        for (CSwordModuleInfo* w : works)
            disconnect(w, nullptr, this, nullptr);
        QVERIFY(pressed);
        QVERIFY(works.at(0)->hasIndex());
        // The finished first index stays, the interrupted second one is dropped together with its
        // directory, and the third work is never started.
        QVERIFY(!works.at(1)->hasIndex());
        QVERIFY(!QDir(works.at(1)->getModuleBaseIndexLocation()).exists());
        QCOMPARE(third.count(), 0);
        QVERIFY(!works.at(2)->hasIndex());
    }

    void secondRequestDuringABuildReturnsAtOnce() {
        CSwordModuleInfo* const bible = work("StrongsGreek");
        CSwordModuleInfo* const lex = work("LmTestLex");
        QSignalSpy other(lex, &CSwordModuleInfo::indexingProgress);
        int windowsDuring = 0;
        bool asked = false;
        watch({bible}, this, [&](CSwordModuleInfo*, int) {
            if (asked)
                return;
            // Set before the inner request, so that a report handled during that request does not
            // ask again.
            asked = true;
            // Runs inside the outer build. It must come back without opening a second window or
            // indexing its work, and the outer build must still finish.
            CModuleIndexDialog::getInstance()->indexAllModules({lex});
            windowsDuring = progressWindows();
        });
        CModuleIndexDialog::getInstance()->indexAllModules({bible});
        disconnect(bible, nullptr, this, nullptr);
        QVERIFY(asked);
        QCOMPARE(windowsDuring, 1);
        QCOMPARE(other.count(), 0);
        QVERIFY(bible->hasIndex());
        QVERIFY(!lex->hasIndex());
    }

    void reloadDuringABuildStopsIt() {
        // The reload destroys the work objects; these guarded pointers turn null then, which the
        // test checks below.
        QPointer<CSwordModuleInfo> bible(work("StrongsGreek"));
        QPointer<CSwordModuleInfo> comm(work("LmTestComm"));
        bool reloaded = false;
        watch({bible.data()}, this, [&](CSwordModuleInfo*, int p) {
            if (p > 0 && !reloaded) {
                reloaded = true;
                CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
            }
        });
        // The progress window is modal too: wait for the message box itself.
        QString seenText;
        // The message box comes up while indexAllModules is still running, so it has to be
        // answered by something started beforehand. The timer looks every 20 ms and stops after
        // accepting it.
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seenText = b->text();
                b->accept();
                answer.stop();
            }
        });
        answer.start();
        CModuleIndexDialog::getInstance()->indexAllModules({bible.data(), comm.data()});
        QVERIFY(reloaded);
        QVERIFY(bible.isNull() && comm.isNull());
        QCOMPARE(seenText, QStringLiteral("Indexing is cancelled because modules are removed."));
        // The new works have no index, partial or whole, and build normally.
        QVERIFY(!work("StrongsGreek")->hasIndex());
        // The directory is checked as well, so that no leftovers of the stopped build remain.
        QVERIFY(!QDir(work("StrongsGreek")->getModuleBaseIndexLocation()).exists());
        QVERIFY(!work("LmTestComm")->hasIndex());
        CModuleIndexDialog::getInstance()->indexAllModules({work("LmTestComm")});
        QVERIFY(work("LmTestComm")->hasIndex());
    }
};

QTEST_MAIN(TestCModuleIndexDialog)
#include "tst_cmoduleindexdialog.moc"
