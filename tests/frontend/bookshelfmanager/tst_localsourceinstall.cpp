// lumora-test: timeout=600
// Installing through the install progress dialog and the bookshelf manager
// from hostile local sources: fixture works copied into fresh folders, with
// a link to a file outside, pipes, and a worker that cannot stop at once.
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/installpage/lminstallprogressdialog.h"
#include "frontend/bookshelfmanager/installpage/lmsourcearea.h"
#include "frontend/bookshelfmanager/installpage/lmsourcewidget.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lmmodulemanagerdialog.h"
#include "testkit/backend.h"
#include "testkit/gui/modal.h"
#include "testkit/install.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

#include <QDirIterator>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>

namespace {

// Marks the content of the file outside the sources, so that a copy of it in the library is
// recognised whatever its name.
const QByteArray secret = "OUTSIDE-THE-SOURCE ";

/// Holds a worker thread that logs a message containing holdText until
/// released: a stand-in for a worker stuck in the file system.
struct Hold {
    // Guards messages, which any logging thread appends to and logText() reads.
    QMutex lock;
    QStringList messages;
    QString text;
    // Set by the worker that is caught, and left set until a test resets it, so one arming holds
    // one thread.
    std::atomic<bool> holding{false};
    std::atomic<bool> released{false};
    // Set by the worker once it is out of the wait. Unlike released, which the test sets, it shows
    // that the worker really went on.
    std::atomic<bool> passed{false};
};
Hold g_hold;
QtMessageHandler g_previous = nullptr;

// Runs in whichever thread logs the message, so waiting in here stops that thread at that point in
// its work.
void holdingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        // The lock ends with this block, before the wait below. Kept longer, it would block
        // logText() and every other logging thread for as long as the worker is held.
        QMutexLocker locker(&g_hold.lock);
        g_hold.messages << message;
    }
    if (g_previous)
        g_previous(type, context, message);
    // The main thread is left out because it is the one that sets released. The test for an empty
    // text is needed because contains() is true for an empty string, which would hold any worker
    // message. The exchange comes last, so that only a matching message sets holding, and only the
    // first one waits.
    if (QThread::currentThread() != qApp->thread() && !g_hold.text.isEmpty() && message.contains(g_hold.text)
        && !g_hold.holding.exchange(true)) {
        while (!g_hold.released)
            QThread::msleep(2);
        g_hold.passed = true;
    }
}

// Messages are kept from one test to the next, so a check has to look for text that names its own
// work or path.
QString logText() {
    QMutexLocker locker(&g_hold.lock);
    return g_hold.messages.join(QLatin1Char('\n'));
}

/// Opens each pipe for writing when a reader waits on it, which ends that
/// reader's wait: lets a reader stuck in a pipe go on.
bool releasePipes(const QStringList& pipes) {
    for (const QString& pipe : pipes) {
        // With O_NONBLOCK, opening a pipe for writing fails at once when nobody reads it, so the
        // test itself cannot get stuck here. When a reader is waiting, the open succeeds and wakes
        // it, and the close gives it the end of the file.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    // The constant result lets the call stand inside a QTRY condition, which repeats it at each
    // poll.
    return true;
}

} // namespace

// Each test prepares a source folder below m_dir, and the install tests then run the dialog
// through start() and wait for it to go away. The outcome is checked from several sides: the texts
// the row showed, the message box, the log, the backend and the files in the library. The library
// and the backend serve all tests, so a work installed by one is still there for the next.
class TestLocalSourceInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The library that the dialog installs into and that m_backend reads.
    QString m_dest;
    QString m_outside;
    CSwordBackend* m_backend = nullptr;
    // Becomes null when the dialog is deleted, which the tests take as the end of the install.
    QPointer<LmInstallProgressDialog> m_dialog;
    // Every pipe made so far, for cleanup() to release.
    QStringList m_pipes;
    /// Every text each row showed, in order.
    QMap<QString, QStringList> m_seen;

    QString folder(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    /// A local source of the fixture works, added to the configuration.
    QString localSource(const QString& caption, const QStringList& works) {
        // The caption is also the folder name, so each source needs its own. The lower-case name
        // of a work gives both its configuration file and its data folder: LmTestGBF becomes
        // lmtestgbf.conf and modules/texts/rawtext/lmtestgbf. This suits rawtext works only.
        const QString source = folder(caption);
        for (const QString& work : works)
            testkit::copyWork(testkit::fixtureLibrary(), source, work.toLower() + QStringLiteral(".conf"),
                              QStringLiteral("modules/texts/rawtext/") + work.toLower());
        sword::InstallSource s = testkit::localSource(caption, source);
        instbackend::addSource(s);
        return source;
    }

    void makePipe(const QString& path) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        m_pipes << path;
    }

    /// Opens the install dialog on the works of the source, as the install
    /// page does, and records what its rows show.
    void start(const QString& caption, const QStringList& names) {
        std::unique_ptr<CSwordBackend> works(instbackend::backend(instbackend::source(caption)));
        QSet<CSwordModuleInfo*> chosen;
        for (const QString& name : names) {
            CSwordModuleInfo* const work = works->findModuleByName(name);
            QVERIFY2(work, qPrintable(name));
            work->setProperty("installSourceName", caption);
            chosen.insert(work);
        }
        m_dialog = new LmInstallProgressDialog(chosen, m_dest);
        auto* const list = m_dialog->findChild<QTreeWidget*>(QStringLiteral("installStatusList"));
        QVERIFY(list);
        const auto record = [this, list] {
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QStringList& texts = m_seen[list->topLevelItem(i)->text(0)];
                // A text is added only when it differs from the last one, so a change signal that
                // leaves the status as it was adds nothing and the list holds the real
                // transitions.
                if (texts.isEmpty() || texts.last() != list->topLevelItem(i)->text(1))
                    texts << list->topLevelItem(i)->text(1);
            }
        };
        // Called once by hand, since the texts set while the dialog was being built came before
        // the connection.
        record();
        // The list is the context object, so the recording stops when the list is deleted. What
        // was recorded stays in m_seen and can be read after the dialog is gone.
        connect(list->model(), &QAbstractItemModel::dataChanged, list, record);
        m_dialog->show();
    }

    /// Whether any file of the install folder holds the outside file's text.
    bool libraryHoldsSecret() const {
        // Hidden and special files are included, so that nothing left in the library escapes the
        // search.
        QDirIterator it(m_dest, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (testkit::readBytes(it.next()).contains(secret))
                return true;
        return false;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_dest = folder(QStringLiteral("library"));
        QVERIFY(QDir().mkpath(m_dest + QStringLiteral("/mods.d")));
        QVERIFY(QDir().mkpath(m_dest + QStringLiteral("/modules")));
        m_outside = folder(QStringLiteral("outside"));
        // 19 bytes repeated 20000 times make a file of 380000 bytes.
        QVERIFY(testkit::writeBytes(m_outside + QStringLiteral("/secret"), secret.repeated(20000)));
        m_backend = testkit::startBackend({m_dest});
        QVERIFY(m_backend);
        util::installMessageBoxHook();
        g_previous = qInstallMessageHandler(holdingHandler);
    }

    void cleanup() {
        // Comes before the wait, since a test that failed halfway may have left its worker held.
        g_hold.released = true;
        // A worker stuck in a pipe before the fix is let go.
        QTRY_VERIFY_WITH_TIMEOUT(releasePipes(m_pipes) && m_dialog.isNull(), 60000);
        // Cleared after the dialog is gone, because until then its rows still record here.
        m_seen.clear();
    }

    void cleanupTestCase() {
        if (QPointer<LmModuleManagerDialog> manager = LmModuleManagerDialog::getInstance(nullptr)) {
            manager->close();
            // Closing the manager deletes it through the event loop, hence the wait. The former
            // message handler is put back after that.
            QTRY_VERIFY(manager.isNull());
        }
        qInstallMessageHandler(g_previous);
    }

    void aLinkedFileIsNotInstalled() {
        // The work's text file is a link to a file outside the source.
        const QString source = localSource(QStringLiteral("Linked"), {QStringLiteral("LmTestGBF")});
        // The work gets a name of its own, in its folder, its section and its configuration file.
        // The library is shared, and another test installs LmTestGBF, so the checks for absence
        // below need a name that no other test uses.
        const QString data = source + QStringLiteral("/modules/texts/rawtext/linkedfile");
        QVERIFY(QDir().rename(source + QStringLiteral("/modules/texts/rawtext/lmtestgbf"), data));
        QVERIFY(QFile::remove(data + QStringLiteral("/nt")));
        QVERIFY(QFile::link(m_outside + QStringLiteral("/secret"), data + QStringLiteral("/nt")));
        QByteArray conf = testkit::readBytes(source + QStringLiteral("/mods.d/lmtestgbf.conf"));
        // The section name and the data path have to change together, or the configuration would
        // no longer lead to the renamed folder.
        conf.replace("[LmTestGBF]", "[LinkedFile]").replace("rawtext/lmtestgbf/", "rawtext/linkedfile/");
        QVERIFY(QFile::remove(source + QStringLiteral("/mods.d/lmtestgbf.conf")));
        QVERIFY(testkit::writeBytes(source + QStringLiteral("/mods.d/linkedfile.conf"), conf));

        // The end of the install says why, once.
        std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::Ok, 30000));
        start(QStringLiteral("Linked"), {QStringLiteral("LinkedFile")});
        QTRY_VERIFY_WITH_TIMEOUT(m_dialog.isNull(), 30000);
        QVERIFY(box->answered());
        QVERIFY2(box->seenText().contains(QStringLiteral("LinkedFile"))
                     && box->seenText().contains(QStringLiteral("is a symbolic link")),
                 qPrintable(box->seenText()));
        QCOMPARE(m_seen[QStringLiteral("LinkedFile")].last(), QStringLiteral("Failed"));
        // The work must be missing in three ways: unknown to the backend, no text of the outside
        // file anywhere in the library, and no configuration file.
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("LinkedFile")));
        QVERIFY(!libraryHoldsSecret());
        QVERIFY(!QFileInfo::exists(m_dest + QStringLiteral("/mods.d/linkedfile.conf")));
        QVERIFY2(logText().contains(QStringLiteral("The work \"LinkedFile\" is not installed: "
                                                   "\"modules/texts/rawtext/linkedfile/nt\" is a symbolic link")),
                 qPrintable(logText()));
    }

    void pipesNeitherBlockNorStopTheOtherWorks() {
        const QString source =
            localSource(QStringLiteral("Piped"), {QStringLiteral("LmTestGBF"), QStringLiteral("LmTestThML")});
        // Opening a pipe for reading normally blocks until someone writes. These two lie among the
        // configuration files, one with the .conf ending and one without, so a plain read of
        // either would hang.
        makePipe(source + QStringLiteral("/mods.d/pipe.conf"));
        makePipe(source + QStringLiteral("/mods.d/notes"));
        const QString thml = source + QStringLiteral("/modules/texts/rawtext/lmtestthml/nt");
        QVERIFY(QFile::remove(thml));
        // The third pipe takes the place of a data file, so this work must fail while the other
        // one of the same install completes.
        makePipe(thml);

        std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::Ok, 30000));
        start(QStringLiteral("Piped"), {QStringLiteral("LmTestGBF"), QStringLiteral("LmTestThML")});
        QTRY_VERIFY_WITH_TIMEOUT(m_dialog.isNull(), 30000);
        QVERIFY(box->answered());
        // The box names the work that failed and says nothing of the one that was installed.
        QVERIFY2(box->seenText().contains(QStringLiteral("LmTestThML"))
                     && box->seenText().contains(QStringLiteral("is a named pipe"))
                     && !box->seenText().contains(QStringLiteral("LmTestGBF")),
                 qPrintable(box->seenText()));
        QCOMPARE(m_seen[QStringLiteral("LmTestGBF")].last(), QStringLiteral("Completed"));
        QCOMPARE(m_seen[QStringLiteral("LmTestThML")].last(), QStringLiteral("Failed"));
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestGBF")));
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("LmTestThML")));
        QVERIFY(logText().contains(QStringLiteral("\"modules/texts/rawtext/lmtestthml/nt\" is a named pipe")));
        // The pipes beside the configuration files must not reach the library either.
        for (const QString& pipe : QStringList{QStringLiteral("pipe.conf"), QStringLiteral("notes")})
            QVERIFY(!QFileInfo::exists(m_dest + QStringLiteral("/mods.d/") + pipe));
    }

    void stopAllLeavesAWorkerThatCannotStop() {
        // The data folder is a link: the install refuses it, and the worker
        // is held in the message that says so.
        const QString source = localSource(QStringLiteral("Stuck"), {QStringLiteral("LmTestThML")});
        const QString data = source + QStringLiteral("/modules/texts/rawtext/lmtestthml");
        QVERIFY(QDir().rename(data, m_outside + QStringLiteral("/lmtestthml")));
        QVERIFY(QFile::link(m_outside + QStringLiteral("/lmtestthml"), data));
        // cleanup() of an earlier test leaves released set, and with it the worker would pass
        // straight through. The text is set after the flags because it is what arms the handler.
        g_hold.holding = false;
        g_hold.released = false;
        g_hold.passed = false;
        g_hold.text = QStringLiteral("The work \"LmTestThML\" is not installed");
        // Created before the install starts, so that the counts below cover all of it.
        QSignalSpy reloads(m_backend, &CSwordBackend::sigSwordSetupChanged);

        start(QStringLiteral("Stuck"), {QStringLiteral("LmTestThML")});
        // From here on the worker is known to sit inside the message handler, so the click meets a
        // worker that cannot react.
        QTRY_VERIFY_WITH_TIMEOUT(g_hold.holding, 30000);
        QPushButton* const stopAll = m_dialog->findChild<QPushButton*>(QStringLiteral("stopAllButton"));
        QVERIFY(stopAll);
        QTest::mouseClick(stopAll, Qt::LeftButton);
        // The window answers and closes while the worker is still stuck.
        QTRY_COMPARE(m_seen[QStringLiteral("LmTestThML")].last(), QStringLiteral("Cancelled"));
        QTRY_VERIFY(m_dialog.isNull());
        // Shows that the dialog closed without waiting for the worker: it was caught and has not
        // gone on.
        QVERIFY(g_hold.holding && !g_hold.passed);
        // One reload belongs to the closing of the dialog; the second, below, follows the end of
        // the worker.
        QCOMPARE(reloads.count(), 1);

        // Let go, it ends on its own: nothing of it is shown, the library is
        // read again and holds nothing of the work.
        g_hold.released = true;
        QTRY_VERIFY_WITH_TIMEOUT(g_hold.passed, 30000);
        QTRY_COMPARE(reloads.count(), 2);
        // The whole history is compared, not just the last text, so a "Failed" shown after
        // "Cancelled" would be noticed.
        QCOMPARE(m_seen[QStringLiteral("LmTestThML")],
                 QStringList() << QStringLiteral("Waiting for turn...") << QStringLiteral("Preparing install...")
                               << QStringLiteral("Cancelled"));
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("LmTestThML")));
        QVERIFY(!QFileInfo::exists(m_dest + QStringLiteral("/modules/texts/rawtext/lmtestthml")));
        // An empty text disarms the handler for later messages.
        g_hold.text.clear();
    }

    void aLocalEntryOfAnotherProgramSurvivesTheBookshelfManager() {
        // This source is not added through instbackend; its entry is written into the
        // configuration file by hand, as another program would do it.
        const QString source = folder(QStringLiteral("Elsewhere"));
        testkit::copyWork(testkit::fixtureLibrary(), source, QStringLiteral("lmtestbook.conf"),
                          QStringLiteral("modules/genbook/rawgenbook/lmtestbook"));
        QDir().mkpath(instbackend::configPath());
        const QByteArray entry = "DIRSource=Written Elsewhere|[local]|" + source.toUtf8();
        // Replaces the whole file, and with it the sources the earlier tests added, which is why a
        // single tab is expected below. It has to be written before the manager is opened.
        QVERIFY(testkit::writeBytes(instbackend::configFilename(), "[General]\nPassiveFTP=true\n[Sources]\n" + entry + "\n"));

        LmModuleManagerDialog* const manager = LmModuleManagerDialog::getInstance(nullptr);
        manager->show();
        auto* const tabs = manager->findChild<LmSourceWidget*>();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Written Elsewhere"));
        auto* const area = qobject_cast<LmSourceArea*>(tabs->widget(0));
        QVERIFY(area);
        // The tree may be filled after the tab appears, hence the wait. The search is recursive
        // because the work need not be a top-level item.
        QTRY_VERIFY(!area->treeWidget()->findItems(QStringLiteral("LmTestBook"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        // The entry must still be in the file byte for byte after the manager has opened and shown
        // the source.
        QVERIFY(testkit::readBytes(instbackend::configFilename()).contains(entry));
    }
};

QTEST_MAIN(TestLocalSourceInstall)
#include "tst_localsourceinstall.moc"
