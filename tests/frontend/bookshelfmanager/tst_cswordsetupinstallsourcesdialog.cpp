// The dialog for a new install source: checks of the fields, the source it
// describes, and the download of the list of sources from a loopback FTP
// server.
#include "frontend/bookshelfmanager/cswordsetupinstallsourcesdialog.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "frontend/bookshelfmanager/lmtransferguard.h"
#include "testkit/backend.h"
#include "testkit/gui/ftpserver.h"
#include "testkit/install.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Drives the dialog for a new install source through its widgets: the fields are filled and saved,
// the source built from them is inspected, a local folder is chosen, and a list of sources is
// fetched over FTP. fill() and save() do the typing and pressing, and modal boxes are answered by
// helpers armed beforehand. initTestCase stores two sources that later rows collide with, and
// starts the FTP server used by the download test. The slots share that stored configuration, so a
// test that adds a source for its own use deletes it again; the download test runs after the tests
// that depend on the two stored sources.
QLineEdit* edit(QWidget* dialog, const char* name) {
    return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The type is the combo box index: 0 describes an FTP source, 1 a local folder. setCurrentIndex()
// does not emit activated(), the signal that choosingLocalAsksForAFolder sends by hand to bring up
// the folder chooser.
void fill(CSwordSetupInstallSourcesDialog* dialog, const QString& caption, int type, const QString& server,
          const QString& path) {
    edit(dialog, "sourceCaptionEdit")->setText(caption);
    dialog->findChild<QComboBox*>(QStringLiteral("sourceTypeCombo"))->setCurrentIndex(type);
    edit(dialog, "sourceServerEdit")->setText(server);
    edit(dialog, "sourcePathEdit")->setText(path);
}

/// Presses Save; returns the text of the error box it raised, or "" when
/// the dialog was accepted.
QString save(CSwordSetupInstallSourcesDialog* dialog) {
    // Must exist before the click, because an error box would hold up click() until something
    // answers it.
    std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::Ok, 2000));
    dialog->show();
    // Clears the result first, so that Accepted at the end can only come from this press of Save.
    dialog->setResult(0);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
    if (box->answered())
        return box->seenText();
    // Gives an answer that is recorded slightly late a second chance before the dialog's own
    // result is trusted.
    QTest::qWait(50);
    if (box->answered())
        return box->seenText();
    // The third outcome has a text that no data row expects, so a dialog that does nothing fails
    // the comparison instead of passing as accepted.
    return dialog->result() == QDialog::Accepted ? QString() : QStringLiteral("neither accepted nor refused");
}

} // namespace

// Holds the FTP server process and its port for the whole run, since the server is started once in
// initTestCase.
class TestCSwordSetupInstallSourcesDialog : public QObject {
    Q_OBJECT

    QProcess m_server;
    // Stays 0 until the server has started; initTestCase stops the run unless it becomes positive.
    int m_port = 0;

    static void addSource(const char* type, const char* caption, const char* server, const char* uid) {
        sword::InstallSource s(type);
        s.caption = caption;
        s.source = server;
        s.directory = "/pub";
        s.uid = uid;
        QVERIFY(instbackend::addSource(s));
    }

private slots:
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary()}));
        util::installMessageBoxHook();
        addSource("FTP", "Existing", "ftp.example.org", "ftp.example.org");
        addSource("FTP", "Taken Too", "ftp.example.org:21", "ftp.example.org-2");

        // The list of sources, with one entry whose uid names another folder.
        const QString served = QDir::homePath() + QStringLiteral("/served");
        // Entries have the form uid=FTPSource=caption|server|directory. The second uid climbs one
        // folder up, and the download test checks that it is dropped.
        QVERIFY(testkit::writeBytes(served + QStringLiteral("/master/masterRepoList.conf"),
                                    "[Repos]\n"
                                    "listed-one=FTPSource=Listed One|ftp.listed.org|/pub/sword/raw\n"
                                    "../escape=FTPSource=Escape|ftp.escape.org|/pub\n"));
        m_port = testkit::startFtpServer(&m_server, served);
        QVERIFY(m_port > 0);
    }

    // Waits after the kill so that the process has ended before the QProcess member is destroyed.
    void cleanupTestCase() {
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    // An empty error column means that Save must accept the dialog. Caption "A" is accepted in
    // several rows, which works because accepting the dialog does not itself store the source;
    // otherwise the later rows would fail as duplicates.
    void fieldsAreChecked_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        const QString home = QDir::homePath();
        // Blanks alone count as no caption.
        QTest::newRow("blank caption") << "   " << 0 << "ftp.x.org" << "/p" << "Please provide a caption.";
        QTest::newRow("caption taken") << "Existing" << 0 << "ftp.x.org" << "/p"
                                       << "A source with this caption already exists. Please provide a different "
                                          "caption.";
        // Captions are compared with regard to letter case, so "existing" is free although
        // "Existing" is stored.
        QTest::newRow("other letter case") << "existing" << 0 << "ftp.x.org" << "/p" << "";
        QTest::newRow("bar in caption") << "A|B" << 0 << "ftp.x.org" << "/p"
                                        << "The caption, server and path must not contain \"|\" or control "
                                           "characters.";
        // The folder with a line break in its name does not exist either, yet the character error
        // is expected: that check comes before the one for a readable path.
        QTest::newRow("control in path") << "A" << 1 << "" << home + "\n"
                                         << "The caption, server and path must not contain \"|\" or control "
                                            "characters.";
        // Likewise, the bar is reported as a forbidden character and not as an invalid server
        // name.
        QTest::newRow("bar in server") << "A" << 0 << "ftp.x.org|x" << "/p"
                                       << "The caption, server and path must not contain \"|\" or control "
                                          "characters.";
        QTest::newRow("no server") << "A" << 0 << "  " << "/p" << "Please provide a server name.";
        QTest::newRow("server with a slash") << "A" << 0 << "ftp.x.org/" << "/p" << "";
        // One trailing slash is forgiven, as in the row above. Of two, one would remain, and
        // "ftp.x.org/" is not a host name.
        QTest::newRow("server with two slashes")
            << "A" << 0 << "ftp.x.org//" << "/p"
            << "Please provide a valid server name: a host name or address, optionally followed by \":\" and a "
               "port.";
        QTest::newRow("server naming a folder")
            << "A" << 0 << "../../etc" << "/p"
            << "Please provide a valid server name: a host name or address, optionally followed by \":\" and a "
               "port.";
        QTest::newRow("server with port") << "A" << 0 << "127.0.0.1:2121" << "/p" << "";
        // An empty path is fine on a server but not for a local source, as the "local, empty path"
        // row shows.
        QTest::newRow("remote, empty path") << "A" << 0 << "ftp.x.org" << "" << "";
        QTest::newRow("local, missing path") << "A" << 1 << "" << home + "/missing"
                                             << "Please provide a valid, readable path.";
        QTest::newRow("local, empty path") << "A" << 1 << "" << "" << "Please provide a valid, readable path.";
        QTest::newRow("local folder") << "A" << 1 << "" << home << "";
    }

    void fieldsAreChecked() {
        QFETCH(QString, caption);
        QFETCH(int, type);
        QFETCH(QString, server);
        QFETCH(QString, path);
        QFETCH(QString, error);
        CSwordSetupInstallSourcesDialog dialog;
        fill(&dialog, caption, type, server, path);
        QCOMPARE(save(&dialog), error);
    }

    void theSourceGetsAFolderOfItsOwn_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("uid");
        // The trailing slash must be gone from both the server and the uid.
        QTest::newRow("new server") << 0 << "ftp.new.org/" << "FTP" << "ftp.new.org" << "ftp.new.org";
        // Two sources of one server would share a local copy of their lists.
        QTest::newRow("server in use") << 0 << "ftp.example.org" << "FTP" << "ftp.example.org"
                                       << "ftp.example.org-3";
        // A local source has no server; both fields get the fixed word "local".
        QTest::newRow("local") << 1 << "" << "DIR" << "local" << "local";
    }

    void theSourceGetsAFolderOfItsOwn() {
        QFETCH(int, type);
        QFETCH(QString, server);
        QFETCH(QString, kind);
        QFETCH(QString, source);
        QFETCH(QString, uid);
        CSwordSetupInstallSourcesDialog dialog;
        fill(&dialog, QStringLiteral("New"), type, server, QDir::homePath());
        // Reads the source straight from the fields, without pressing Save, so none of Save's
        // checks take part.
        const sword::InstallSource made = dialog.getSource();
        QCOMPARE(QString::fromUtf8(made.type.c_str()), kind);
        QCOMPARE(QString::fromUtf8(made.source.c_str()), source);
        QCOMPARE(QString::fromUtf8(made.uid.c_str()), uid);
        QCOMPARE(QString::fromUtf8(made.caption.c_str()), QStringLiteral("New"));
        QCOMPARE(QString::fromUtf8(made.directory.c_str()), QDir::homePath());
        sword::InstallSource stored = made;
        // Shows that the uid just made is also accepted by the store.
        QVERIFY(instbackend::addSource(stored));
        // Frees the caption and the uid again, so the next row starts from the same two stored
        // sources.
        QVERIFY(instbackend::deleteSource(QStringLiteral("New")));
    }

    void choosingLocalAsksForAFolder() {
        CSwordSetupInstallSourcesDialog dialog;
        dialog.show();
        auto* const combo = dialog.findChild<QComboBox*>(QStringLiteral("sourceTypeCombo"));
        QLineEdit* const path = edit(&dialog, "sourcePathEdit");
        const QString folder = QDir::homePath() + QStringLiteral("/chosen");
        QVERIFY(QDir().mkpath(folder));
        // The link lets the test tell a resolved path from the path as it was chosen.
        QVERIFY(QFile::link(folder, QDir::homePath() + QStringLiteral("/link")));

        testkit::ModalAnswer cancel([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        combo->setCurrentIndex(1);
        // Sent by hand, because setCurrentIndex() does not emit the signal that stands for a
        // choice by the user.
        emit combo->activated(1);
        QVERIFY(cancel.answered());
        // Cancelling keeps the path that was there before, while the type stays local and the
        // server field stays disabled.
        QCOMPARE(path->text(), QStringLiteral("/pub/sword/raw"));
        QVERIFY(!edit(&dialog, "sourceServerEdit")->isEnabled());

        // Goes into the link and clears the file name, so that the folder itself is the choice.
        // accept() is called through QDialog because QFileDialog declares it protected; the call
        // is virtual and still reaches the file dialog's version.
        testkit::ModalAnswer choose([](QWidget* w) {
            auto* const fd = qobject_cast<QFileDialog*>(w);
            fd->setDirectory(QDir::homePath() + QStringLiteral("/link"));
            if (auto* const name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->clear();
            static_cast<QDialog*>(fd)->accept();
        });
        // The index is already 1; choosing the same entry again must ask again.
        emit combo->activated(1);
        QVERIFY(choose.answered());
        // The field shows the real folder, ending in /chosen, although /link was picked.
        QCOMPARE(path->text(), QDir(folder).canonicalPath());

        combo->setCurrentIndex(0);
        emit combo->activated(0);
        QVERIFY(edit(&dialog, "sourceServerEdit")->isEnabled());
    }

    void theListOfSourcesIsDownloaded() {
        // The whole file is kept for comparison, so any write during the refused downloads would
        // show.
        const QByteArray before = testkit::readBytes(instbackend::configFilename());
        CSwordSetupInstallSourcesDialog dialog;
        auto* const getList = dialog.findChild<QPushButton*>(QStringLiteral("getSourceListButton"));
        dialog.show();

        // No: nothing is fetched.
        LmInstallMgr::setMasterListLocation(QStringLiteral("127.0.0.1:%1").arg(m_port).toLatin1(), "/master");
        {
            // The block ends the life of this answer before the next one is armed.
            std::unique_ptr<testkit::ModalAnswer> no(testkit::answerNextMessageBox(QMessageBox::No));
            getList->click();
            QVERIFY(no->answered());
            QVERIFY(dialog.isVisible());
            QCOMPARE(testkit::readBytes(instbackend::configFilename()), before);
        }
        // While another transfer runs the list is not fetched.
        {
            // Counts as a running transfer until the block ends. The question is still asked and
            // answered with Yes, but nothing may be fetched. The guard must be gone before the
            // downloads further down can work.
            const LmTransferGuard other;
            std::unique_ptr<testkit::ModalAnswer> yes(testkit::answerNextMessageBox(QMessageBox::Yes));
            getList->click();
            QVERIFY(yes->answered());
            QVERIFY(!dialog.wasRemoteListAdded());
            QCOMPARE(testkit::readBytes(instbackend::configFilename()), before);
        }
        // A server that does not answer leaves the dialog as it was.
        LmInstallMgr::setMasterListLocation(QStringLiteral("127.0.0.1:%1").arg(testkit::loopbackPort()).toLatin1(), "/master");
        // Text typed by the user must survive the failed download.
        edit(&dialog, "sourceCaptionEdit")->setText(QStringLiteral("Typed"));
        {
            std::unique_ptr<testkit::ModalAnswer> yes(testkit::answerNextMessageBox(QMessageBox::Yes));
            getList->click();
            QVERIFY(yes->answered());
            QVERIFY(dialog.isVisible());
            QVERIFY(!dialog.wasRemoteListAdded());
            QCOMPARE(edit(&dialog, "sourceCaptionEdit")->text(), QStringLiteral("Typed"));
        }
        // The loopback server's list is merged; the unsafe entry is left out.
        LmInstallMgr::setMasterListLocation(QStringLiteral("127.0.0.1:%1").arg(m_port).toLatin1(), "/master");
        std::unique_ptr<testkit::ModalAnswer> yes(testkit::answerNextMessageBox(QMessageBox::Yes));
        getList->click();
        QVERIFY(yes->answered());
        QVERIFY(dialog.wasRemoteListAdded());
        // A successful download closes the dialog as accepted without Save being pressed; callers
        // tell the two cases apart with wasRemoteListAdded().
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QStringList sources = instbackend::sourceList();
        QVERIFY2(sources.contains(QStringLiteral("Listed One")), qPrintable(sources.join(", ")));
        // The list is merged into the stored sources and does not replace them.
        QVERIFY(sources.contains(QStringLiteral("Existing")));
        QVERIFY(!sources.contains(QStringLiteral("Escape")));
        QCOMPARE(QString::fromUtf8(instbackend::source(QStringLiteral("Listed One")).source.c_str()),
                 QStringLiteral("ftp.listed.org"));
        // "../escape", taken from a folder directly below .sword, would end up here.
        QVERIFY(!QFileInfo::exists(QDir::homePath() + QStringLiteral("/.sword/escape")));
    }

    // The picture is only written for viewing; nothing compares it with an earlier one.
    void screenshot() {
        CSwordSetupInstallSourcesDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = dialog.grab().toImage();
        QVERIFY(image.save(testkit::buildDir() + QStringLiteral("/newsourcedialog.png")));
    }
};

QTEST_MAIN(TestCSwordSetupInstallSourcesDialog)
#include "tst_cswordsetupinstallsourcesdialog.moc"
