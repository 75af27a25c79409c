// lumora-test: timeout=600
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "backend/install/lminstalledwork.h"
#include "frontend/bookshelfmanager/installpage/lminstallprogressdialog.h"
#include "frontend/bookshelfmanager/installpage/lminstallthread.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "testkit/backend.h"
#include "testkit/gui/ftpserver.h"
#include "testkit/install.h"
#include "testkit/testkit.h"
#include "util/directory.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <unistd.h>

#include <memory>

#include <swmodule.h>

namespace {

/// Works of one source's backend to install.
struct Pick {
    // Borrowed, not owned. It must stay alive until run() has built the dialog; localInstall
    // deletes it right after that.
    CSwordBackend* works;
    // The caption under which the source was added. run() attaches it to each work as a property,
    // and the failure report quotes it.
    QString source;
    QStringList names;
};

/// Every text the status column showed, per work, in order.
struct Watch {
    // The first text is the one the row had when the dialog was built, and a repeated text is
    // stored once. The key is the name alone, so rows of the same name from two sources share one
    // list.
    QMap<QString, QStringList> seen;
    QStringList order; // works in the order they began
    QStringList reports; // the message boxes at the end, answered OK
};

} // namespace

/// Installs from a local folder and from sources served by a real FTP server
/// on loopback (good, closed, hanging and hostile ones) into a fresh install
/// folder that the shared backend reads. The functions run in order, each on
/// the works the ones before it installed.
class TestLmInstallProgressDialog : public QObject {
    Q_OBJECT

    QString m_dest;
    // The root of the FTP server. Each folder in it is one source, so the source directory "/good"
    // is the folder good in here.
    QString m_served;
    QProcess m_server;
    int m_port = 0;
    // Filled in by stopWaitingRowAndStopAll and held open until cleanupTestCase, so that
    // connections to its port hang instead of being refused. -1 means there is nothing to close.
    int m_hangSocket = -1;
    CSwordBackend* m_backend = nullptr;
    std::unique_ptr<QMainWindow> m_window;
    // A child of m_window, which deletes it.
    LmBookshelfDockWidget* m_dock = nullptr;

    /// The works the bookshelf dock lists, each of which must be a work of
    /// the shared backend as it stands.
    QStringList dockWorks() const {
        QStringList names;
        const QAbstractItemModel* const model = m_dock->bookshelfWidget()->treeView()->model();
        // Walks the model level by level, starting from the invalid index that stands for the
        // root. Rows with children are groups and are queued; rows without are taken for works.
        QList<QModelIndex> queue{QModelIndex()};
        while (!queue.isEmpty()) {
            const QModelIndex parent = queue.takeFirst();
            for (int i = 0; i < model->rowCount(parent); ++i) {
                const QModelIndex index = model->index(i, 0, parent);
                if (model->rowCount(index) > 0) {
                    queue << index;
                    continue;
                }
                auto* const work = static_cast<CSwordModuleInfo*>(index.data(Qt::UserRole).value<void*>());
                // The order of the tests matters. The pointer is first looked up among the
                // backend's present works, by address only, and is dereferenced only if it is
                // found, so a pointer left over from before a reload is skipped without being
                // touched.
                if (work && m_backend->moduleList().contains(work) && work->name() == index.data().toString())
                    names << work->name();
            }
        }
        // Sorted, so the callers can compare with a fixed list however the dock groups its works.
        names.sort();
        return names;
    }

    QString home() const { return QDir::homePath(); }

    /// The tar of a source folder's mods.d beside it.
    static bool packConfs(const QString& folder) {
        // An entry is either a folder or "name in the archive=file to read". For x.conf in /s/good
        // the loop adds "mods.d/x.conf=/s/good/mods.d/x.conf".
        QStringList entries{QStringLiteral("mods.d/")};
        for (const QString& f : QDir(folder + QStringLiteral("/mods.d")).entryList(QDir::Files))
            entries << QStringLiteral("mods.d/%1=%2/mods.d/%1").arg(f, folder);
        return testkit::makeTar(folder + QStringLiteral("/mods.d.tar.gz"), entries);
    }

    sword::InstallSource addRemote(const QString& caption, int port, const QString& directory, const QString& uid) {
        sword::InstallSource s("FTP");
        s.caption = caption.toUtf8().constData();
        s.source = QStringLiteral("127.0.0.1:%1").arg(port).toUtf8().constData();
        s.directory = directory.toUtf8().constData();
        s.uid = uid.toUtf8().constData();
        instbackend::addSource(s);
        // The source is read back by its caption instead of returning s, so the caller works with
        // the entry as instbackend holds it, including the localShadow folder that fakeRefresh
        // fills.
        return instbackend::source(caption);
    }

    sword::InstallSource addLocal(const QString& caption, const QString& folder) {
        sword::InstallSource s = testkit::localSource(caption, folder);
        instbackend::addSource(s);
        return instbackend::source(caption);
    }


    /// Fills a remote source's local copy of its list of works by hand, for
    /// sources whose server does not answer.
    static void fakeRefresh(const sword::InstallSource& source, const QString& fromFolder) {
        const QString shadow = QFile::decodeName(source.localShadow.c_str());
        // No refresh has run for such a source, so its folder may not exist yet.
        QDir().mkpath(shadow + QStringLiteral("/mods.d"));
        // Only the conf files are copied, not the data. The works can then be listed and picked,
        // while installing one still has to go to the server.
        for (const QString& f : QDir(fromFolder + QStringLiteral("/mods.d")).entryList(QDir::Files))
            QFile::copy(fromFolder + QStringLiteral("/mods.d/") + f, shadow + QStringLiteral("/mods.d/") + f);
    }

    /// Runs the dialog on the works of the sources' backends until it closes.
    void run(const QList<Pick>& picks, Watch* watch, int* reloads,
             const std::function<void(LmInstallProgressDialog*)>& whileRunning = {}) {
        // The set holds pointers, so two works of the same name from two backends stay two
        // entries.
        QSet<CSwordModuleInfo*> works;
        for (const Pick& pick : picks) {
            for (const QString& name : pick.names) {
                CSwordModuleInfo* const w = pick.works->findModuleByName(name);
                QVERIFY2(w, qPrintable(name));
                // The dialog is given only the works and the target folder, so each work has to
                // carry the caption of its source itself.
                w->setProperty("installSourceName", pick.source);
                works.insert(w);
            }
        }
        QSignalSpy reload(m_backend, &CSwordBackend::sigSwordSetupChanged);
        // The dialog deletes itself when it closes. The QPointer turns null at that moment, and
        // this is how the wait below notices the end.
        QPointer<LmInstallProgressDialog> dialog = new LmInstallProgressDialog(works, m_dest);
        auto* const list = dialog->findChild<QTreeWidget*>(QStringLiteral("installStatusList"));
        QVERIFY(list);
        QAbstractItemModel* const model = list->model();
        // These texts were set while the dialog was being built, before anything was connected to
        // the model, so they are recorded by hand.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            watch->seen[list->topLevelItem(i)->text(0)] << list->topLevelItem(i)->text(1);
        // A change anywhere makes the lambda look at all rows again. The model is the context
        // object, so the connection ends together with the dialog, and the caller's watch only has
        // to live that long.
        connect(model, &QAbstractItemModel::dataChanged, model, [list, watch] {
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = list->topLevelItem(i);
                QStringList& texts = watch->seen[row->text(0)];
                // Other changes of a row also send this signal. Comparing with the last text keeps
                // them from adding duplicates or counting a work as begun twice.
                if (texts.isEmpty() || texts.last() != row->text(1)) {
                    texts << row->text(1);
                    if (row->text(1) == QLatin1String("Preparing install..."))
                        watch->order << row->text(0);
                }
            }
        });
        // The closing report is a modal box that runs its own event loop, so nothing after it in
        // the test would get a turn. A timer still fires inside that loop and can press OK.
        QTimer answer;
        connect(&answer, &QTimer::timeout, &answer, [watch] {
            if (auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text of the box is HTML. Turned into plain text, quotes and names can be
                // compared without markup or entities.
                watch->reports << QTextDocumentFragment::fromHtml(box->text()).toPlainText();
                box->button(QMessageBox::Ok)->click();
            }
        });
        answer.start(20);
        dialog->show();
        // The default argument is an empty std::function, which tests false and must not be
        // called.
        if (whileRunning)
            whileRunning(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 120000);
        // Gives signals that are still queued time to arrive before they are counted.
        QTest::qWait(50);
        // Only reloads for added works count; the signal is also sent for other reasons.
        int added = 0;
        for (const QList<QVariant>& args : reload)
            if (args.first().value<CSwordBackend::SetupChangedReason>() == CSwordBackend::AddedModules)
                ++added;
        *reloads = added;
    }

    // exists() follows links and is false for a link whose target is gone. The second test catches
    // those, so a leftover broken link still counts as something there.
    bool has(const QString& path) const { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

private slots:
    void initTestCase() {
        // Started before everything else, because cleanupTestCase searches the messages of the
        // whole run.
        testkit::startMessageLog();
        m_dest = home() + QStringLiteral("/dest");
        QVERIFY(QDir().mkpath(m_dest + QStringLiteral("/mods.d")));
        QVERIFY(QDir().mkpath(m_dest + QStringLiteral("/modules")));
        // The sentinels mark the install folder, its modules folder and the home folder above it.
        // A removal that goes too far up takes one of them along, which the later functions check.
        QVERIFY(testkit::writeBytes(m_dest + QStringLiteral("/sentinel"), "keep"));
        QVERIFY(testkit::writeBytes(m_dest + QStringLiteral("/modules/sentinel"), "keep"));
        QVERIFY(testkit::writeBytes(home() + QStringLiteral("/sentinel"), "keep"));
        m_backend = testkit::startBackend({m_dest});
        QVERIFY(m_backend);
        // The library starts empty, so the lists of works compared later consist of exactly what
        // the tests installed.
        QVERIFY(m_backend->moduleList().isEmpty());
        m_window.reset(new QMainWindow);
        m_dock = new LmBookshelfDockWidget(m_window.get());
        m_window->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
        m_window->show();
        QVERIFY(dockWorks().isEmpty());

        // The served folders.
        m_served = home() + QStringLiteral("/served");
        const QString good = m_served + QStringLiteral("/good");
        testkit::copyWork(testkit::fixtureLibrary(), good, QStringLiteral("lmtestcomm.conf"), QStringLiteral("modules/comments/zcom/lmtestcomm"));
        testkit::copyWork(testkit::fixtureLibrary(), good, QStringLiteral("lmtestthml.conf"), QStringLiteral("modules/texts/rawtext/lmtestthml"));
        testkit::copyWork(testkit::fixtureLibrary(), good, QStringLiteral("lmtestbible.conf"), QStringLiteral("modules/texts/ztext/lmtestbible"));
        testkit::copyWork(testkit::fixtureLibrary(), good, QStringLiteral("lmtesttei.conf"), QStringLiteral("modules/lexdict/rawld/lmtesttei"));
        // The served Bible is a newer version.
        QByteArray bible = testkit::readBytes(good + QStringLiteral("/mods.d/lmtestbible.conf"));
        // Only the conf changes, and it must happen before packConfs(), because the archive
        // receives a copy of the conf as it is at that moment.
        bible.replace("Version=1.0", "Version=2.0");
        QVERIFY(testkit::writeBytes(good + QStringLiteral("/mods.d/lmtestbible.conf"), bible));
        QVERIFY(packConfs(good));

        const QString debian = m_served + QStringLiteral("/debian");
        // These come from the library installed on the system, so both works must be present on
        // the machine that runs the test.
        testkit::copyWork(testkit::systemLibrary(), debian, QStringLiteral("engKJV2006eb.conf"), QStringLiteral("modules/texts/ztext/engKJV2006eb"));
        testkit::copyWork(testkit::systemLibrary(), debian, QStringLiteral("strongsgreek.conf"), QStringLiteral("modules/lexdict/zld/strongsgreek"));
        QVERIFY(packConfs(debian));

        const QString evil = m_served + QStringLiteral("/evil");
        QVERIFY(testkit::writeBytes(evil + QStringLiteral("/x"), "[X]\nDataPath=./modules/texts/rawtext/x/\n"));
        // One harmless entry and two whose names climb out of the folder they are unpacked in, by
        // one and by two levels. All three take their contents from the same file x.
        QVERIFY(testkit::makeTar(evil + QStringLiteral("/mods.d.tar.gz"),
                        QStringList() << QStringLiteral("mods.d/") << "mods.d/x.conf=" + evil + "/x"
                                      << "../x=" + evil + "/x" << "../../x=" + evil + "/x"));

        const QString bad = m_served + QStringLiteral("/baddata");
        // The archive of this source is well formed; only the DataPath values are bad. Joined to a
        // library folder, "./" is that folder itself and "../" is the one above it.
        QVERIFY(testkit::writeBytes(bad + QStringLiteral("/mods.d/evilroot.conf"),
                                    "[EvilRoot]\nDataPath=./\nModDrv=RawText\nDescription=Root\n"));
        QVERIFY(testkit::writeBytes(bad + QStringLiteral("/mods.d/evilup.conf"),
                                    "[EvilUp]\nDataPath=../\nModDrv=RawText\nDescription=Up\n"));
        QVERIFY(testkit::writeBytes(bad + QStringLiteral("/modules/texts/rawtext/x/ot"), "served"));
        QVERIFY(packConfs(bad));

        // Started once the folders are complete. The port is chosen at run time, so the sources
        // are added by the test functions and not here.
        m_port = testkit::startFtpServer(&m_server, m_served);
        QVERIFY(m_port > 0);
    }

    void cleanupTestCase() {
        m_window.reset();
        m_server.kill();
        // The wait lets the process end before its QProcess object is destroyed, and the limit
        // keeps a stuck server from blocking the test.
        m_server.waitForFinished(5000);
        if (m_hangSocket >= 0)
            ::close(m_hangSocket);
        // The log is checked last, when every download has run: no message of any function may
        // contain the login password.
        testkit::stopMessageLog();
        for (const QString& line : testkit::messageLog())
            QVERIFY2(!line.contains(QLatin1String(LmInstallMgr::anonymousPassword)), qPrintable(line));
    }

    void localInstall() {
        const sword::InstallSource source = addLocal(QStringLiteral("Fixtures"), testkit::fixtureLibrary());
        // A plain pointer, since the callback below deletes the backend while the dialog is
        // running.
        CSwordBackend* const works = instbackend::backend(source);
        Watch watch;
        int reloads = -1;
        run({{works, QStringLiteral("Fixtures"), {QStringLiteral("LmTestBible"), QStringLiteral("LmTestLex")}}},
            &watch, &reloads, [works](LmInstallProgressDialog*) {
                delete works; // the dialog keeps names, not works
            });
        // Two works but one reload: the library is read again for the whole batch, not after each
        // work.
        QCOMPARE(reloads, 1);
        QCOMPARE(watch.reports, QStringList());
        for (const QString& name : {QStringLiteral("LmTestBible"), QStringLiteral("LmTestLex")}) {
            // Exactly three texts. A local copy shows no progress bar, unlike the FTP installs,
            // where an empty text comes in between.
            QCOMPARE(watch.seen[name], QStringList() << QStringLiteral("Waiting for turn...")
                                                     << QStringLiteral("Preparing install...") << QStringLiteral("Completed"));
            QVERIFY(m_backend->findModuleByName(name));
        }
        QVERIFY(has(m_dest + QStringLiteral("/mods.d/lmtestbible.conf")));
        QVERIFY(has(m_dest + QStringLiteral("/modules/texts/ztext/lmtestbible/nt.bzz")));
        QVERIFY(has(m_dest + QStringLiteral("/modules/lexdict/rawld4/lmtestlex/dict.dat")));
        QVERIFY(has(m_dest + QStringLiteral("/sentinel")));
        // The dock was created before the install and is not touched here, so this shows that it
        // follows the backend's reload.
        QCOMPARE(dockWorks(), QStringList() << QStringLiteral("LmTestBible") << QStringLiteral("LmTestLex"));
    }

    void ftpInstallAndUpdate() {
        sword::InstallSource source = addRemote(QStringLiteral("Loopback"), m_port, QStringLiteral("/good"), QString());
        LmInstallMgr mgr;
        // 0 means success. The refresh has to come before backend(), which reads the works from
        // the local copy that the refresh fills.
        QCOMPARE(mgr.refreshRemoteSource(&source), 0);
        std::unique_ptr<CSwordBackend> works(instbackend::backend(source));
        QVERIFY(works->findModuleByName(QStringLiteral("LmTestComm")));

        // The Bible is installed from the fixtures already; the source's is
        // newer and replaces it.
        Watch watch;
        int reloads = -1;
        // One batch mixes new works with an update, and all of them come from the same server.
        run({{works.get(), QStringLiteral("Loopback"),
              {QStringLiteral("LmTestComm"), QStringLiteral("LmTestBible"), QStringLiteral("LmTestTEI")}}},
            &watch, &reloads);
        QCOMPARE(reloads, 1);
        for (const QString& name : {QStringLiteral("LmTestComm"), QStringLiteral("LmTestBible"), QStringLiteral("LmTestTEI")}) {
            // Only the beginning and the end are fixed. How many changes the bar causes in between
            // depends on the download, so the middle is merely searched for the empty text the
            // cell has while a bar covers it.
            QCOMPARE(watch.seen[name].mid(0, 2), QStringList() << QStringLiteral("Waiting for turn...")
                                                                << QStringLiteral("Preparing install..."));
            QVERIFY2(watch.seen[name].contains(QString()), "a progress bar was shown");
            QCOMPARE(watch.seen[name].last(), QStringLiteral("Completed"));
        }
        QVERIFY(has(m_dest + QStringLiteral("/mods.d/lmtestcomm.conf")));
        QVERIFY(has(m_dest + QStringLiteral("/modules/comments/zcom/lmtestcomm/nt.bzz")));
        QVERIFY(has(m_dest + QStringLiteral("/modules/lexdict/rawld/lmtesttei/lmtesttei.dat")));
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestTEI")));
        // The temporary download is gone, the list of works stays.
        const QString shadow = QFile::decodeName(source.localShadow.c_str());
        // The install goes through the source's local folder: the data is removed from there
        // afterwards, but the conf must stay or the work would vanish from the list of the source.
        QVERIFY(!has(shadow + QStringLiteral("/modules/comments/zcom/lmtestcomm")));
        QVERIFY(has(shadow + QStringLiteral("/mods.d/lmtestcomm.conf")));
        QVERIFY(testkit::readBytes(m_dest + QStringLiteral("/mods.d/lmtestbible.conf")).contains("Version=2.0"));
        // The file was checked above; this checks that the running library has also read it again
        // and no longer reports 1.0.
        QCOMPARE(m_backend->findModuleByName(QStringLiteral("LmTestBible"))->config(CSwordModuleInfo::Version),
                 QStringLiteral("2.0"));
        // The listing must hold the one folder only, so an old copy that was set aside during the
        // update would show up here.
        QCOMPARE(QDir(m_dest + QStringLiteral("/modules/texts/ztext")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList() << QStringLiteral("lmtestbible"));
        QCOMPARE(dockWorks(), QStringList() << QStringLiteral("LmTestBible") << QStringLiteral("LmTestComm")
                                            << QStringLiteral("LmTestLex") << QStringLiteral("LmTestTEI"));
    }

    void debianWorksOverFtp() {
        sword::InstallSource source = addRemote(QStringLiteral("Debian"), m_port, QStringLiteral("/debian"), QString());
        LmInstallMgr mgr;
        QCOMPARE(mgr.refreshRemoteSource(&source), 0);
        std::unique_ptr<CSwordBackend> works(instbackend::backend(source));
        Watch watch;
        int reloads = -1;
        // The names are those of the works, not of their files: StrongsGreek is described by
        // strongsgreek.conf.
        run({{works.get(), QStringLiteral("Debian"), {QStringLiteral("engKJV2006eb"), QStringLiteral("StrongsGreek")}}},
            &watch, &reloads);
        QCOMPARE(reloads, 1);
        QCOMPARE(watch.seen[QStringLiteral("engKJV2006eb")].last(), QStringLiteral("Completed"));
        QCOMPARE(watch.seen[QStringLiteral("StrongsGreek")].last(), QStringLiteral("Completed"));

        CSwordModuleInfo* const kjv = m_backend->findModuleByName(QStringLiteral("engKJV2006eb"));
        QVERIFY(kjv);
        // Reading a verse proves that the data arrived intact and fits its conf, which a check for
        // the files alone would not show.
        kjv->module()->setKey("John 3:16");
        QVERIFY(QString::fromUtf8(kjv->module()->stripText()).contains(QStringLiteral("God so loved the world")));
        CSwordModuleInfo* const greek = m_backend->findModuleByName(QStringLiteral("StrongsGreek"));
        QVERIFY(greek);
        // The entries of this lexicon are keyed by numbers padded to five digits, so 25 is looked
        // up as "00025".
        greek->module()->setKey("00025");
        QVERIFY(QString::fromUtf8(greek->module()->stripText()).contains(QStringLiteral("love")));
    }

    void updateOfACopyTheLibraryDidNotLoad() {
        // The conf is in the install folder, but the library has not read it.
        QVERIFY(QFile::copy(testkit::fixtureLibrary() + QStringLiteral("/mods.d/lmtestgbf.conf"),
                            m_dest + QStringLiteral("/mods.d/lmtestgbf.conf")));
        // A file that only the old copy has. If it is gone afterwards, the old folder was replaced
        // and not merely written over.
        QVERIFY(testkit::writeBytes(m_dest + QStringLiteral("/modules/texts/rawtext/lmtestgbf/stale"), "old"));
        // Confirms the starting point: the conf is on disk, yet the backend, which has not been
        // reloaded since, does not know the work.
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("LmTestGBF")));
        // The source was added by localInstall, so this function depends on that one having run.
        std::unique_ptr<CSwordBackend> works(instbackend::backend(instbackend::source(QStringLiteral("Fixtures"))));
        Watch watch;
        int reloads = -1;
        run({{works.get(), QStringLiteral("Fixtures"), {QStringLiteral("LmTestGBF")}}}, &watch, &reloads);
        QCOMPARE(watch.seen[QStringLiteral("LmTestGBF")].last(), QStringLiteral("Completed"));
        QVERIFY(!has(m_dest + QStringLiteral("/modules/texts/rawtext/lmtestgbf/stale")));
        QVERIFY(has(m_dest + QStringLiteral("/modules/texts/rawtext/lmtestgbf/nt")));
        // As with the other update, no second folder may remain beside the new one.
        QCOMPARE(QDir(m_dest + QStringLiteral("/modules/texts/rawtext")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList() << QStringLiteral("lmtestgbf"));
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestGBF")));
        // Taken out again for the functions below.
        QVERIFY(LmInstalledWork(m_dest, QStringLiteral("LmTestGBF")).remove());
        // Removing the files does not by itself make the library forget the work.
        // closedPortFailsAndTheNextRuns installs it again and needs it to be new.
        m_backend->reloadModules(CSwordBackend::OtherChange);
    }

    void nothingToInstallCloses() {
        QSignalSpy reload(m_backend, &CSwordBackend::sigSwordSetupChanged);
        // Does not go through run(), which counts only one kind of reload. With an empty set the
        // dialog must close by itself and cause no reload of any kind.
        QPointer<LmInstallProgressDialog> dialog = new LmInstallProgressDialog({}, m_dest);
        dialog->show();
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(reload.count(), 0);
    }

    void closedPortFailsAndTheNextRuns() {
        // "Closed" sorts after "A Local", so it runs first.
        sword::InstallSource closed = addRemote(QStringLiteral("Closed"), testkit::loopbackPort(), QStringLiteral("/good"),
                                                QStringLiteral("closed"));
        // The server cannot deliver its list, so the works are made known by hand and the failure
        // happens where it is wanted, during the install.
        fakeRefresh(closed, m_served + QStringLiteral("/good"));
        std::unique_ptr<CSwordBackend> closedWorks(instbackend::backend(closed));
        const sword::InstallSource local = addLocal(QStringLiteral("A Local"), testkit::fixtureLibrary());
        std::unique_ptr<CSwordBackend> localWorks(instbackend::backend(local));

        // The old conf and data are kept in memory, to show later that the failed update put back
        // the same bytes.
        const QByteArray oldConf = testkit::readBytes(m_dest + QStringLiteral("/mods.d/lmtestbible.conf"));
        const QByteArray oldData = testkit::readBytes(m_dest + QStringLiteral("/modules/texts/ztext/lmtestbible/nt.bzz"));
        // readBytes() results are compared below, and two empty ones would be equal without
        // proving anything.
        QVERIFY(!oldData.isEmpty());
        Watch watch;
        int reloads = -1;
        run({{closedWorks.get(), QStringLiteral("Closed"), {QStringLiteral("LmTestThML"), QStringLiteral("LmTestBible")}},
             {localWorks.get(), QStringLiteral("A Local"), {QStringLiteral("LmTestGBF")}}},
            &watch, &reloads);
        // One work of the three succeeded, and that alone is reason to reload, once.
        QCOMPARE(reloads, 1);
        // The work that succeeds began last, so the queue went on after both failures.
        QCOMPARE(watch.order.last(), QStringLiteral("LmTestGBF"));
        QCOMPARE(watch.seen[QStringLiteral("LmTestThML")].last(), QStringLiteral("Failed"));
        QCOMPARE(watch.seen[QStringLiteral("LmTestBible")].last(), QStringLiteral("Failed"));
        QCOMPARE(watch.seen[QStringLiteral("LmTestGBF")].last(), QStringLiteral("Completed"));
        // Told once, at the end, with the source and the reason of each.
        QCOMPARE(watch.reports.size(), 1);
        // Each failure has its own sentence, made of the work, the source's caption in quotes and
        // the reason.
        QVERIFY(watch.reports.first().contains(QStringLiteral("LmTestThML from \"Closed\": the server cannot be reached.")));
        QVERIFY(watch.reports.first().contains(QStringLiteral("LmTestBible from \"Closed\": the server cannot be reached.")));
        QVERIFY(!watch.reports.first().contains(QStringLiteral("LmTestGBF")));
        // LmTestThML was not installed before, so after the failure neither its conf nor its data
        // folder may be there.
        QVERIFY(!has(m_dest + QStringLiteral("/mods.d/lmtestthml.conf")));
        QVERIFY(!has(m_dest + QStringLiteral("/modules/texts/rawtext/lmtestthml")));
        QVERIFY(has(m_dest + QStringLiteral("/mods.d/lmtestgbf.conf")));
        // The failed update left the old copy as it was.
        QCOMPARE(testkit::readBytes(m_dest + QStringLiteral("/mods.d/lmtestbible.conf")), oldConf);
        QCOMPARE(testkit::readBytes(m_dest + QStringLiteral("/modules/texts/ztext/lmtestbible/nt.bzz")), oldData);
        // engKJV2006eb was installed by debianWorksOverFtp. Nothing else may be here, such as an
        // old copy of the Bible under another name.
        QCOMPARE(QDir(m_dest + QStringLiteral("/modules/texts/ztext")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList() << QStringLiteral("engKJV2006eb") << QStringLiteral("lmtestbible"));
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestBible")));
    }

    void sameWorkFromTwoSourcesEnds() {
        // Both sources were added by functions above. The two backends give two separate objects
        // for the one work, so the dialog gets two rows.
        std::unique_ptr<CSwordBackend> a(instbackend::backend(instbackend::source(QStringLiteral("A Local"))));
        std::unique_ptr<CSwordBackend> b(instbackend::backend(instbackend::source(QStringLiteral("Fixtures"))));
        Watch watch;
        int reloads = -1;
        run({{a.get(), QStringLiteral("A Local"), {QStringLiteral("LmTestBook")}},
             {b.get(), QStringLiteral("Fixtures"), {QStringLiteral("LmTestBook")}}},
            &watch, &reloads);
        QCOMPARE(reloads, 1);
        // Both rows ran, one after the other. The second finds the copy that the first has just
        // installed and must still come to an end.
        QCOMPARE(watch.order, QStringList() << QStringLiteral("LmTestBook") << QStringLiteral("LmTestBook"));
        QVERIFY(has(m_dest + QStringLiteral("/mods.d/lmtestbook.conf")));
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestBook")));
    }

    void hostileArchiveWritesNothing() {
        sword::InstallSource evil = addRemote(QStringLiteral("Evil"), m_port, QStringLiteral("/evil"), QStringLiteral("evil"));
        LmInstallMgr mgr;
        // The refresh as a whole has to fail. Skipping the two bad entries and reporting success
        // would not be enough.
        QVERIFY(mgr.refreshRemoteSource(&evil) != 0);
        // The local folder is named after the uid given to addRemote(), here "evil".
        const QString shadow = instbackend::configPath() + QStringLiteral("/evil");
        // Not even the harmless entry mods.d/x.conf is kept, so nothing of such an archive shows
        // up as a work.
        QVERIFY(QDir(shadow + QStringLiteral("/mods.d")).entryList(QDir::Files).isEmpty());
        // This is where "../x" leads from the source's local folder. The next check covers the
        // place further up that "../../x" is aimed at.
        QVERIFY(!has(instbackend::configPath() + QStringLiteral("/x")));
        QVERIFY(!has(home() + QStringLiteral("/.sword/x")));
        // The downloaded archive is cleared away as well.
        QVERIFY(!has(shadow + QStringLiteral("/mods.d.tar.gz")));
    }

    void hostileDataPathsTouchNothing() {
        sword::InstallSource bad = addRemote(QStringLiteral("BadData"), m_port, QStringLiteral("/baddata"),
                                             QStringLiteral("baddata"));
        LmInstallMgr mgr;
        // This refresh succeeds, because the bad paths are inside the conf files and matter only
        // when the works are installed.
        QCOMPARE(mgr.refreshRemoteSource(&bad), 0);
        const QString shadow = instbackend::configPath() + QStringLiteral("/baddata");
        // For "./" the folder of a temporary download would be the whole local copy of the source.
        // Clearing that up would take this file with it.
        QVERIFY(testkit::writeBytes(shadow + QStringLiteral("/sentinel"), "keep"));
        // The folders are listed before and after, so anything created, renamed or removed
        // directly in them is noticed.
        const QStringList destBefore = QDir(m_dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList homeBefore = QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        std::unique_ptr<CSwordBackend> works(instbackend::backend(bad));

        // "./" is a work to the library; "../" is refused on loading, so its
        // install is asked for by name, as a thread of its own.
        Watch watch;
        int reloads = -1;
        run({{works.get(), QStringLiteral("BadData"), {QStringLiteral("EvilRoot")}}}, &watch, &reloads);
        QCOMPARE(watch.seen[QStringLiteral("EvilRoot")].last(), QStringLiteral("Failed"));
        LmInstallThread up(QStringLiteral("EvilUp"), QStringLiteral("BadData"), m_dest);
        // Both spies exist before the thread starts, so a report that comes at once is not missed.
        QSignalSpy done(&up, &LmInstallThread::installCompleted);
        QSignalSpy stopped(&up, &LmInstallThread::installStopped);
        up.start();
        // The signal comes from another thread. The wait keeps the event loop turning, so a queued
        // delivery can get through.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 60000);
        // The third argument is the status, and a value other than 0 means that the install
        // failed.
        QVERIFY(done.first().at(2).toInt() != 0);
        up.slotStopInstall(); // ended already: one end report only
        // Time for a second report to arrive, if one had been sent.
        QTest::qWait(20);
        QCOMPARE(stopped.count(), 0);
        QCOMPARE(done.count(), 1);

        QCOMPARE(QDir(m_dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), destBefore);
        QCOMPARE(QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), homeBefore);
        QVERIFY(!has(m_dest + QStringLiteral("/mods.d/evilroot.conf")));
        QVERIFY(!has(m_dest + QStringLiteral("/mods.d/evilup.conf")));
        // One sentinel for each folder the bad paths can name. From the install folder home/dest,
        // for instance, "./" is dest itself and "../" is home.
        QCOMPARE(testkit::readBytes(shadow + QStringLiteral("/sentinel")), QByteArray("keep"));
        QCOMPARE(testkit::readBytes(m_dest + QStringLiteral("/sentinel")), QByteArray("keep"));
        QCOMPARE(testkit::readBytes(m_dest + QStringLiteral("/modules/sentinel")), QByteArray("keep"));
        QCOMPARE(testkit::readBytes(home() + QStringLiteral("/sentinel")), QByteArray("keep"));
    }

    void oldCopyOverTheLibraryIsNotRemoved() {
        // An installed work whose DataPath names the whole install folder:
        // an update must neither delete it nor put a second copy beside it.
        QVERIFY(testkit::writeBytes(m_dest + QStringLiteral("/mods.d/lmtestthml.conf"),
                                    "[LmTestThML]\nDataPath=./\nModDrv=RawText\nDescription=Old\n"));
        // The library has to load this conf first, so that the old work is known to it with its
        // odd path.
        m_backend->reloadModules(CSwordBackend::OtherChange);
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestThML")));
        const QStringList destBefore = QDir(m_dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const sword::InstallSource local = instbackend::source(QStringLiteral("A Local"));
        std::unique_ptr<CSwordBackend> works(instbackend::backend(local));
        Watch watch;
        int reloads = -1;
        run({{works.get(), QStringLiteral("A Local"), {QStringLiteral("LmTestThML")}}}, &watch, &reloads);
        // Failing is the right result. To replace the old copy, its data folder would have to be
        // moved or deleted, and here that is the library itself.
        QCOMPARE(watch.seen[QStringLiteral("LmTestThML")].last(), QStringLiteral("Failed"));
        QCOMPARE(QDir(m_dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), destBefore);
        QVERIFY(testkit::readBytes(m_dest + QStringLiteral("/mods.d/lmtestthml.conf")).contains("DataPath=./"));
        // The path under which the source's own copy would have been installed.
        QVERIFY(!has(m_dest + QStringLiteral("/modules/texts/rawtext/lmtestthml")));
        QCOMPARE(testkit::readBytes(m_dest + QStringLiteral("/sentinel")), QByteArray("keep"));
        // Only the conf is deleted, by hand, because this work has no data folder of its own.
        QFile::remove(m_dest + QStringLiteral("/mods.d/lmtestthml.conf"));
        m_backend->reloadModules(CSwordBackend::OtherChange);
    }

    void stopWaitingRowAndStopAll() {
        // The socket is kept in m_hangSocket and not closed here, so the port stays taken and a
        // client that connects waits for an answer.
        int port = testkit::loopbackPort(&m_hangSocket);
        sword::InstallSource hang = addRemote(QStringLiteral("Hang"), port, QStringLiteral("/good"), QStringLiteral("hang"));
        // As with the closed port, the list of works is filled by hand, since this server will not
        // send one.
        fakeRefresh(hang, m_served + QStringLiteral("/good"));
        std::unique_ptr<CSwordBackend> hangWorks(instbackend::backend(hang));
        std::unique_ptr<CSwordBackend> localWorks(instbackend::backend(instbackend::source(QStringLiteral("A Local"))));
        // Both works of the hanging source are installed already: the one
        // that is stopped is an update, whose old copy comes back.
        const QByteArray bibleConf = testkit::readBytes(m_dest + QStringLiteral("/mods.d/lmtestbible.conf"));
        const QByteArray commConf = testkit::readBytes(m_dest + QStringLiteral("/mods.d/lmtestcomm.conf"));
        const QByteArray bibleData = testkit::readBytes(m_dest + QStringLiteral("/modules/texts/ztext/lmtestbible/nt.bzz"));
        const QByteArray commData = testkit::readBytes(m_dest + QStringLiteral("/modules/comments/zcom/lmtestcomm/nt.bzz"));
        // Guards the comparisons at the end, which would also pass if both sides were empty.
        QVERIFY(!bibleConf.isEmpty() && !commConf.isEmpty() && !bibleData.isEmpty() && !commData.isEmpty());
        Watch watch;
        int reloads = -1;
        const QString shots = testkit::buildDir() + QStringLiteral("/screenshots");
        run({{hangWorks.get(), QStringLiteral("Hang"), {QStringLiteral("LmTestBible"), QStringLiteral("LmTestComm")}},
             {localWorks.get(), QStringLiteral("A Local"), {QStringLiteral("LmTestTEI")}}},
            &watch, &reloads,
            [&watch, shots](LmInstallProgressDialog* dialog) {
                // From here on the first work is stuck on the silent server. The dialog therefore
                // stays in one state while the steps below look at it.
                QTRY_COMPARE_WITH_TIMEOUT(watch.order.size(), 1, 30000);
                auto* const list = dialog->findChild<QTreeWidget*>(QStringLiteral("installStatusList"));
                // Escape and the window's own close leave it running.
                QTest::keyClick(dialog, Qt::Key_Escape);
                // The key press must not have closed the dialog, since the install is still
                // running.
                QVERIFY(dialog->isVisible());
                QTreeWidgetItem* waiting = nullptr;
                // The row is searched for by name, as the order of the rows is not relied upon.
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    if (list->topLevelItem(i)->text(0) == QLatin1String("LmTestTEI"))
                        waiting = list->topLevelItem(i);
                QVERIFY(waiting);
                QCOMPARE(waiting->text(1), QStringLiteral("Waiting for turn..."));
                QDir().mkpath(shots);
                dialog->grab().save(shots + QStringLiteral("/install-progress.png"));
                // The third column holds a button for each row that stops just that work. This one
                // belongs to the local source, whose turn has not come.
                QTest::mouseClick(qobject_cast<QPushButton*>(list->itemWidget(waiting, 2)), Qt::LeftButton);
                QTRY_COMPARE(waiting->text(1), QStringLiteral("Cancelled"));
                // A cancelled row cannot be stopped a second time.
                QVERIFY(!list->itemWidget(waiting, 2)->isEnabled());
                // Ends the running work and the one still waiting, after which the dialog closes
                // and run() goes on.
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("stopAllButton")), Qt::LeftButton);
            });
        // The library is reloaded once even though no work was completed.
        QCOMPARE(reloads, 1);
        QCOMPARE(watch.order.size(), 1);
        QCOMPARE(watch.reports, QStringList()); // stopped is not failed
        // Either work of the hanging source may come first, so the test finds out which one ran
        // and takes the other as the one left waiting.
        const QString running = watch.order.first();
        QVERIFY(running == QLatin1String("LmTestBible") || running == QLatin1String("LmTestComm"));
        const QString other = running == QLatin1String("LmTestBible") ? QStringLiteral("LmTestComm") : QStringLiteral("LmTestBible");
        QCOMPARE(watch.seen[running].last(), QStringLiteral("Cancelled"));
        // It was dropped before its turn, so its text did not change again: no start, and no
        // "Cancelled" either.
        QCOMPARE(watch.seen[other], QStringList() << QStringLiteral("Waiting for turn..."));
        QCOMPARE(watch.seen[QStringLiteral("LmTestTEI")].last(), QStringLiteral("Cancelled"));
        // It was cancelled while waiting, so it went straight to the end without ever beginning.
        QVERIFY(!watch.seen[QStringLiteral("LmTestTEI")].contains(QStringLiteral("Preparing install...")));
        // Both works are compared, as either may have been the one that ran. For that one this
        // proves that the old copy was put back, for the other that it was not touched.
        QCOMPARE(testkit::readBytes(m_dest + QStringLiteral("/mods.d/lmtestbible.conf")), bibleConf);
        QCOMPARE(testkit::readBytes(m_dest + QStringLiteral("/mods.d/lmtestcomm.conf")), commConf);
        QCOMPARE(testkit::readBytes(m_dest + QStringLiteral("/modules/texts/ztext/lmtestbible/nt.bzz")), bibleData);
        QCOMPARE(testkit::readBytes(m_dest + QStringLiteral("/modules/comments/zcom/lmtestcomm/nt.bzz")), commData);
        // The files alone are not enough: after the reload the library must also know both works
        // again.
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestBible")));
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestComm")));
    }
};

// QTEST_MAIN creates the application object that the widgets and timers need. The moc output is
// included because the test class is defined in this source file.
QTEST_MAIN(TestLmInstallProgressDialog)
#include "tst_lminstallprogressdialog.moc"
