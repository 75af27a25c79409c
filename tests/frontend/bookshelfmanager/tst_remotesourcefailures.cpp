// lumora-test: timeout=600
// Remote sources that fail, met through the bookshelf manager: servers that
// are down, refuse the login, never answer, serve a refused list of works or
// list an endless tree of folders. Each failure is told to the user once, in
// a line naming the source and why; nothing reads like success.
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/install/lmftptransport.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/installpage/lminstallmodulechooserdialog.h"
#include "frontend/bookshelfmanager/installpage/lminstallprogressdialog.h"
#include "frontend/bookshelfmanager/installpage/lmsourcearea.h"
#include "frontend/bookshelfmanager/installpage/lmsourcewidget.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "frontend/bookshelfmanager/lmmodulemanagerdialog.h"
#include "testkit/backend.h"
#include "testkit/gui/ftpserver.h"
#include "testkit/install.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <unistd.h>

#include <memory>

namespace {

/// Answers every modal dialog of an install from the event loop: the
/// chooser with OK, each message box with OK after noting its text and the
/// progress rows shown behind it.
class Answers {
public:
    // Modal dialogs run their own event loop inside the click that opened them, so the test's next
    // line is reached only once they are answered. The timer still fires in those loops, every 20
    // ms. An Answers must therefore exist before the click.
    Answers() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(20);
    }

    // One entry for each message box answered, in order, so comparing the whole list also shows
    // that a failure was told just once.
    QStringList boxes;
    // Rows as "name=status", taken from columns 0 and 1. A second box over the same progress
    // dialog would add its rows again.
    QStringList rowsBehindBox;

private:
    void answer() {
        QWidget* const modal = QApplication::activeModalWidget();
        if (auto* const box = qobject_cast<QMessageBox*>(modal)) {
            // The box text may be rich text. Turning it into plain text makes line breaks plain
            // newlines, which lets a test split the message into lines.
            boxes << QTextDocumentFragment::fromHtml(box->text()).toPlainText();
            // The progress dialog is reached as the parent of the box; a box with another parent
            // adds no rows.
            if (auto* const progress = qobject_cast<LmInstallProgressDialog*>(box->parentWidget())) {
                auto* const list = progress->findChild<QTreeWidget*>(QStringLiteral("installStatusList"));
                for (int i = 0; list && i < list->topLevelItemCount(); ++i)
                    rowsBehindBox << list->topLevelItem(i)->text(0) + QLatin1Char('=') + list->topLevelItem(i)->text(1);
            }
            // A box without an OK button is rejected instead, as one left open would hold up the
            // test.
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        } else if (auto* const chooser = qobject_cast<LmInstallModuleChooserDialog*>(modal)) {
            chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        }
    }

    // Stops with the object, so dialogs are answered only while an Answers is in scope.
    QTimer m_timer;
};

// Looks at all levels of the tree for an exact match in the first column; nullptr when there is
// none, since value(0) of an empty list is a null pointer.
QTreeWidgetItem* row(const QTreeWidget* tree, const QString& text) {
    return tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0).value(0);
}

// Texts of the items without children, in tree order. A folder that holds nothing counts as a leaf
// too. The const_cast is there because the iterator takes a non-const tree; nothing is changed
// through it.
QStringList leaves(const QTreeWidget* tree) {
    QStringList out;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if ((*it)->childCount() == 0)
            out << (*it)->text(0);
    return out;
}

} // namespace

// The slots share the servers, sources and target folder made in initTestCase, and Qt Test runs
// them in the order they are declared. A refresh failure is checked per source from a table, then
// come two installs that fail: one from a server that is down, one from a tree without end.
class TestRemoteSourceFailures : public QObject {
    Q_OBJECT

    QString m_dest;
    CSwordBackend* m_backend = nullptr;
    // Owns the server processes, which run until cleanupTestCase kills them.
    std::vector<std::unique_ptr<QProcess>> m_servers;
    // Descriptor of the socket behind the source "Hanging", held open for the whole run; -1 means
    // there is nothing to close.
    int m_hangSocket = -1;

    QString home() const { return QDir::homePath(); }

    LmModuleManagerDialog* manager() {
        LmModuleManagerDialog* const dialog = LmModuleManagerDialog::getInstance(nullptr);
        dialog->show();
        return dialog;
    }

    // Brings the source's tab to the front and gives its page, or nullptr when no tab has that
    // caption.
    LmSourceArea* tab(const QString& caption) {
        auto* const tabs = manager()->findChild<LmSourceWidget*>();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == caption) {
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents(); // the tree is built on the next turn
                return qobject_cast<LmSourceArea*>(tabs->widget(i));
            }
        }
        return nullptr;
    }

    /// Starts a server script on a folder; its port, or 0.
    int startServer(const QString& script, const QStringList& args) {
        // Stored before it is started, so that cleanupTestCase also reaches a server that failed
        // halfway.
        m_servers.emplace_back(new QProcess);
        QProcess* const server = m_servers.back().get();
        server->start(QStringLiteral("/usr/bin/python3"),
                      QStringList() << testkit::sourceDir() + QStringLiteral("/tests/scripts/") + script << args);
        // The script prints its port as its first line, which also tells that it is ready. A line
        // that is no number becomes 0 in toInt(), the same value as a failed start.
        if (!server->waitForStarted(10000) || !server->waitForReadyRead(20000))
            return 0;
        return server->readLine().trimmed().toInt();
    }

    static void addRemote(const QString& caption, int port, const QString& directory) {
        sword::InstallSource s("FTP");
        s.caption = caption.toUtf8().constData();
        s.source = QStringLiteral("127.0.0.1:%1").arg(port).toUtf8().constData();
        s.directory = directory.toUtf8().constData();
        // The uid is the caption in lower case without spaces: "Evil Archive" becomes
        // "evilarchive". Captions that differ only in case or spaces would share one.
        s.uid = caption.toLower().remove(QLatin1Char(' ')).toUtf8().constData();
        QVERIFY(instbackend::addSource(s));
    }

    /// Fills a source's local copy of its list of works, as an earlier
    /// refresh did.
    static void fakeRefresh(const QString& caption, const QStringList& confs) {
        // The folder is read from the stored source, so addRemote() must have run for this
        // caption. QFile::copy() does not overwrite, so filling the same source twice with one
        // file fails the check.
        const QString shadow = QFile::decodeName(instbackend::source(caption).localShadow.c_str());
        QVERIFY(QDir().mkpath(shadow + QStringLiteral("/mods.d")));
        for (const QString& conf : confs)
            QVERIFY(QFile::copy(testkit::fixtureLibrary() + QStringLiteral("/mods.d/") + conf,
                                shadow + QStringLiteral("/mods.d/") + conf));
    }

    // Each entry is "name in the archive=file on disk". For lmtestcomm.conf in folder F that is
    // "mods.d/lmtestcomm.conf=F/mods.d/lmtestcomm.conf". Both arguments go into one arg() call, so
    // a percent sign in a file name is not taken for a placeholder.
    static bool packConfs(const QString& folder) {
        QStringList entries{QStringLiteral("mods.d/")};
        for (const QString& f : QDir(folder + QStringLiteral("/mods.d")).entryList(QDir::Files))
            entries << QStringLiteral("mods.d/%1=%2/mods.d/%1").arg(f, folder);
        return testkit::makeTar(folder + QStringLiteral("/mods.d.tar.gz"), entries);
    }

    /// Ticks the works in the source's tab and installs them into m_dest;
    /// the dialogs are answered by an Answers of the caller.
    void install(const QString& caption, const QStringList& works) {
        // The target folder must be among those the dialog offers, which is why m_dest is given to
        // the backend at the start. A failed check in this helper leaves only the helper; the
        // calling test goes on.
        auto* const folders = manager()->findChild<QComboBox*>(QStringLiteral("installPathCombo"));
        QVERIFY(folders->findText(m_dest) >= 0);
        folders->setCurrentIndex(folders->findText(m_dest));
        LmSourceArea* const area = tab(caption);
        QVERIFY(area);
        for (const QString& work : works) {
            // The tree may still be filling, so each row is waited for before it is ticked.
            QTRY_VERIFY(row(area->treeWidget(), work));
            row(area->treeWidget(), work)->setCheckState(0, Qt::Checked);
        }
        // Set up before the click, because the signal may come while the click is still running
        // its dialogs.
        QSignalSpy reloads(m_backend, &CSwordBackend::sigSwordSetupChanged);
        QTest::mouseClick(manager()->findChild<QPushButton*>(QStringLiteral("installButton")), Qt::LeftButton);
        // The reload is awaited even though both callers expect their install to fail. The limit
        // is wide, as the walk through an endless tree has to run into its bound first.
        QTRY_VERIFY_WITH_TIMEOUT(reloads.count() > 0, 120000);
        QVERIFY(!manager()->findChild<LmInstallProgressDialog*>());
    }

private slots:
    void initTestCase() {
        util::installMessageBoxHook();
        m_dest = home() + QStringLiteral("/lib");
        // The library starts out empty, so a work found in it later can only come from an install.
        QVERIFY(QDir().mkpath(m_dest + QStringLiteral("/mods.d")));
        m_backend = testkit::startBackend({m_dest});
        QVERIFY(m_backend);

        // One folder tree for the well-behaved server and the one that
        // refuses our login.
        const QString served = home() + QStringLiteral("/served");
        // Left empty: a server that is reached and accepts the login still has no list of works to
        // give here.
        QVERIFY(QDir().mkpath(served + QStringLiteral("/nolist")));
        const QString evil = served + QStringLiteral("/evil");
        QVERIFY(testkit::writeBytes(evil + QStringLiteral("/x"), "[X]\nDataPath=./modules/texts/rawtext/x/\n"));
        // The same small file is packed twice, once properly under mods.d and once as "../x",
        // which climbs out of it. The good entry must not save the archive: the second one has it
        // refused, and the message names that entry.
        QVERIFY(testkit::makeTar(evil + QStringLiteral("/mods.d.tar.gz"),
                                 QStringList() << QStringLiteral("mods.d/") << "mods.d/x.conf=" + evil + "/x"
                                               << "../x=" + evil + "/x"));
        const int good = startServer(QStringLiteral("ftpserver.py"),
                                     {served, QString::fromLatin1(LmInstallMgr::anonymousPassword)});
        // Same folders as the good server, but it expects a password other than the one
        // LmInstallMgr sends, so only the login differs.
        const int refusing = startServer(QStringLiteral("ftpserver.py"), {served, QStringLiteral("another password")});

        // Every folder of these lists a folder "deeper"; the second's also
        // list so many files that the entries pass their bound before the
        // depth does.
        const QString endless = home() + QStringLiteral("/endless");
        // The folder mods.d is empty and no archive lies beside it, so a refresh has to list
        // folders and runs into the endless ones.
        QVERIFY(QDir().mkpath(endless + QStringLiteral("/bare/mods.d")));
        const QString works = endless + QStringLiteral("/works");
        testkit::copyWork(testkit::fixtureLibrary(), works, QStringLiteral("lmtestcomm.conf"),
                          QStringLiteral("modules/comments/zcom/lmtestcomm"));
        // With a packed list the refresh of this source succeeds, and the endless tree is met only
        // when the work itself is fetched.
        QVERIFY(packConfs(works));
        const int deep = startServer(QStringLiteral("endlessftpserver.py"),
                                     {endless, QString::fromLatin1(LmInstallMgr::anonymousPassword)});
        // Each folder lists a twentieth of the bound. With the 100000 entries named in the message
        // that is 5000 per folder, so about 20 levels pass the bound, well before the depth limit
        // of 32.
        const int wide = startServer(QStringLiteral("endlessftpserver.py"),
                                     {endless, QString::fromLatin1(LmInstallMgr::anonymousPassword), QStringLiteral("deeper"),
                                      QString::number(LmFtpTransport::maxListedEntries / 20)});
        for (const int port : {good, refusing, deep, wide})
            QVERIFY(port > 0);

        // "Down" gets a port with no socket kept for it, "Hanging" one whose socket is held open
        // in m_hangSocket but never answered.
        addRemote(QStringLiteral("Down"), testkit::loopbackPort(), QStringLiteral("/pub"));
        addRemote(QStringLiteral("Hanging"), testkit::loopbackPort(&m_hangSocket), QStringLiteral("/pub"));
        addRemote(QStringLiteral("Refusing"), refusing, QStringLiteral("/nolist"));
        addRemote(QStringLiteral("Evil Archive"), good, QStringLiteral("/evil"));
        addRemote(QStringLiteral("No List"), good, QStringLiteral("/nolist"));
        addRemote(QStringLiteral("Absent"), good, QStringLiteral("/absent"));
        addRemote(QStringLiteral("Endless"), deep, QStringLiteral("/bare"));
        addRemote(QStringLiteral("Wide"), wide, QStringLiteral("/bare"));
        addRemote(QStringLiteral("Endless Works"), deep, QStringLiteral("/works"));
        // The works listed here give the failed refreshes something that must survive, and let
        // "Down" offer works to install although its server was never reached.
        for (const QString& caption : {QStringLiteral("Down"), QStringLiteral("Hanging"), QStringLiteral("Endless")})
            fakeRefresh(caption, {QStringLiteral("lmtestcomm.conf"), QStringLiteral("lmtestlex.conf")});
    }

    void cleanupTestCase() {
        // The guarded pointer turns null when the dialog is deleted after closing. That is awaited
        // before the servers go, so no dialog is left using them.
        QPointer<LmModuleManagerDialog> dialog = LmModuleManagerDialog::getInstance(nullptr);
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
        for (const auto& server : m_servers) {
            // Killing does not wait, so up to five seconds are given for the process to end before
            // its QProcess is destroyed.
            server->kill();
            server->waitForFinished(5000);
        }
        if (m_hangSocket >= 0)
            ::close(m_hangSocket);
    }

    // The reasons carry no full stop, as the message adds it. The row "down" gives: The source
    // "Down" could not be refreshed: the server cannot be reached.
    void failedRefreshSaysWhy_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("reason");
        QTest::newRow("down") << "Down" << "the server cannot be reached";
        QTest::newRow("login refused") << "Refusing" << "the server refused the login";
        QTest::newRow("never answers") << "Hanging" << "the server did not answer in time";
        QTest::newRow("refused archive") << "Evil Archive"
                                         << "its list of works is refused: the archive entry \"../x\" lies outside mods.d";
        QTest::newRow("no list of works") << "No List" << "it offers no list of works";
        QTest::newRow("no such folder") << "Absent" << "the server has no folder \"/absent\"";
        QTest::newRow("endless tree") << "Endless" << "its folders go deeper than 32 levels";
        QTest::newRow("too many entries") << "Wide" << "its folders list more than 100000 entries";
    }

    void failedRefreshSaysWhy() {
        QFETCH(QString, caption);
        QFETCH(QString, reason);
        LmSourceArea* const area = tab(caption);
        QVERIFY(area);
        // What the tab offers beforehand; a failed refresh must leave exactly this, be it works
        // from an earlier refresh or nothing.
        const QStringList before = leaves(area->treeWidget());
        Answers answers;
        // The refresh, and the message after it, run within the click.
        QTest::mouseClick(area->refreshButton(), Qt::LeftButton);
        // The whole list is compared, so a second box or a missing one fails as well as a wrong
        // text.
        QCOMPARE(answers.boxes,
                 QStringList() << QStringLiteral("The source \"%1\" could not be refreshed: %2.").arg(caption, reason));
        QVERIFY(!manager()->findChild<QProgressDialog*>(QStringLiteral("sourceRefreshProgress")));
        // One turn of the event loop lets a pending rebuild of the tree happen before the
        // comparison; without it the old tree might be compared with itself.
        QCoreApplication::processEvents();
        QCOMPARE(leaves(area->treeWidget()), before);
    }

    void failedInstallSaysSoInItsRowAndOnceAtTheEnd() {
        Answers answers;
        install(QStringLiteral("Down"), {QStringLiteral("LmTestComm"), QStringLiteral("LmTestLex")});
        // Two works fail but share one box: a heading and one line per work make three lines.
        QCOMPARE(answers.boxes.size(), 1);
        const QStringList lines = answers.boxes.first().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first(), QStringLiteral("These works could not be installed:"));
        // The order of the two works is left open, here by looking for each line and below by
        // sorting the rows.
        QVERIFY(lines.contains(QStringLiteral("LmTestComm from \"Down\": the server cannot be reached.")));
        QVERIFY(lines.contains(QStringLiteral("LmTestLex from \"Down\": the server cannot be reached.")));
        answers.rowsBehindBox.sort();
        QCOMPARE(answers.rowsBehindBox, QStringList() << QStringLiteral("LmTestComm=Failed") << QStringLiteral("LmTestLex=Failed"));
        // Not installed, and still offered.
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("LmTestComm")));
        QVERIFY(!QFileInfo::exists(m_dest + QStringLiteral("/mods.d/lmtestcomm.conf")));
        // Waited for, because the tree may be rebuilt after the reload that ended the install.
        QTRY_VERIFY(row(tab(QStringLiteral("Down"))->treeWidget(), QStringLiteral("LmTestComm")));
        QVERIFY(row(tab(QStringLiteral("Down"))->treeWidget(), QStringLiteral("LmTestLex")));
    }

    // The refresh has to succeed, since the work can be ticked only once it is listed; the limit
    // on depth is then met by the install.
    void installFromAnEndlessTreeEnds() {
        LmSourceArea* const area = tab(QStringLiteral("Endless Works"));
        QVERIFY(area);
        Answers answers;
        QTest::mouseClick(area->refreshButton(), Qt::LeftButton);
        QTRY_VERIFY(row(area->treeWidget(), QStringLiteral("LmTestComm")));
        // Shows the refresh was silent, so the single box compared below belongs to the install.
        QVERIFY(answers.boxes.isEmpty());

        install(QStringLiteral("Endless Works"), {QStringLiteral("LmTestComm")});
        // With one failed work the heading is in the singular, unlike the one for two works above.
        QCOMPARE(answers.boxes, QStringList() << QStringLiteral("This work could not be installed:\n"
                                                                "LmTestComm from \"Endless Works\": its folders go "
                                                                "deeper than 32 levels."));
        QCOMPARE(answers.rowsBehindBox, QStringList() << QStringLiteral("LmTestComm=Failed"));
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("LmTestComm")));
        // Files fetched before the limit was hit must not stay behind in the library.
        QVERIFY(!QFileInfo::exists(m_dest + QStringLiteral("/modules/comments/zcom/lmtestcomm")));
    }
};

QTEST_MAIN(TestRemoteSourceFailures)
#include "tst_remotesourcefailures.moc"
