/*
 * Lets the user describe one install source, or fetch a whole list of remote ones. Save runs
 * slotOk(), which accepts the dialog only when the fields pass its checks; the caller then reads
 * them through getSource(), which picks an unused uid. The list button runs a blocking download
 * instead, during which the progress and cancel slots work through two member pointers that are
 * set only for that time. Both ways end in accept(), so wasRemoteListAdded() has to be asked
 * before the fields are taken as a new source.
 */
#include "frontend/bookshelfmanager/cswordsetupinstallsourcesdialog.h"

#include "backend/install/lminstallguard.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "frontend/bookshelfmanager/lmtransferguard.h"
#include "util/gui/dialogutil.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <swconfig.h>

namespace {

// The two type texts, the same in every language.
const QString remoteType = QStringLiteral("Remote");
const QString localType = QStringLiteral("Local");

/// The uids of the configured sources (a source without one goes by its
/// server) and the folders in the install manager's folder.
QSet<QByteArray> takenUids() {
    // Built anew from the configuration and the disk on each call, so sources added in the
    // meantime count. Folders count even without a configured source, which keeps a new source
    // from taking over a local copy left behind.
    QSet<QByteArray> taken;
    const QString configFile = instbackend::configFilename();
    if (QFileInfo::exists(configFile)) {
        sword::SWConfig config(QFile::encodeName(configFile).constData());
        auto section = config.getSections().find("Sources");
        if (section != config.getSections().end()) {
            for (const auto& entry : section->second) {
                const QByteArray key(entry.first.c_str());
                // The entry names consist of the source type and "Source": "FTPSource" loses its
                // last 6 characters and leaves "FTP" as the type for parsing the value.
                if (!key.endsWith("Source"))
                    continue;
                const sword::InstallSource source(key.left(key.size() - 6).constData(), entry.second.c_str());
                taken.insert(QByteArray(source.uid.length() ? source.uid.c_str() : source.source.c_str()));
            }
        }
    }
    for (const QString& folder : QDir(instbackend::configPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        taken.insert(QFile::encodeName(folder));
    return taken;
}

/// A plain token after base that no source uses yet.
QByteArray uniqueUid(QByteArray base) {
    // A base that cannot serve as a token is replaced as a whole, not repaired. The test comes
    // before the suffix is added, so the numbered forms grow from an accepted base.
    if (!LmInstallGuard::isPlainToken(base) || base.size() > 200)
        base = "source";
    const QSet<QByteArray> taken = takenUids();
    QByteArray uid = base;
    // Numbering starts at 2: if "local" is taken the result is "local-2", and if that is taken
    // too, "local-3". The set is finite, so the loop ends.
    for (int n = 2; taken.contains(uid); ++n)
        uid = base + '-' + QByteArray::number(n);
    return uid;
}

// Drops outer blanks and one trailing slash, so " host/ " becomes "host". slotOk() and getSource()
// both use it, which makes the server that was checked the same as the one that is stored.
QString trimmedServer(const QString& text) {
    QString server = text.trimmed();
    if (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server;
}

} // namespace

const char* const CSwordSetupInstallSourcesDialog::defaultCaption = "CrossWire";
const char* const CSwordSetupInstallSourcesDialog::defaultServer = "ftp.crosswire.org";

CSwordSetupInstallSourcesDialog::CSwordSetupInstallSourcesDialog() : QDialog(nullptr) {
    setWindowTitle(tr("New  Installation Source"));
    auto* const mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(10, 10, 10, 10);
    mainLayout->setSpacing(5);

    auto* const captionLayout = new QHBoxLayout();
    mainLayout->addLayout(captionLayout);
    auto* const captionLabel = new QLabel(tr("Caption"), this);
    captionLayout->addWidget(captionLabel);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("sourceCaptionEdit"));
    m_nameEdit->setText(QString::fromLatin1(defaultCaption));
    captionLabel->setBuddy(m_nameEdit);
    captionLayout->addWidget(m_nameEdit);

    mainLayout->addSpacing(10);

    auto* const layout = new QGridLayout();
    layout->setSpacing(5);
    layout->setContentsMargins(3, 3, 3, 3);
    mainLayout->addLayout(layout);
    layout->addWidget(new QLabel(tr("Type"), this), 0, 0);
    m_serverLabel = new QLabel(tr("Server"), this);
    layout->addWidget(m_serverLabel, 0, 1);
    layout->addWidget(new QLabel(tr("Path"), this), 0, 2);

    m_protocolCombo = new QComboBox(this);
    m_protocolCombo->setObjectName(QStringLiteral("sourceTypeCombo"));
    // The first entry added becomes the current one, so the dialog opens as remote, in line with
    // the preset server and path.
    m_protocolCombo->addItem(remoteType);
    m_protocolCombo->addItem(localType);
    layout->addWidget(m_protocolCombo, 1, 0);
    m_serverEdit = new QLineEdit(QString::fromLatin1(defaultServer), this);
    m_serverEdit->setObjectName(QStringLiteral("sourceServerEdit"));
    layout->addWidget(m_serverEdit, 1, 1);
    m_serverLabel->setBuddy(m_serverEdit);
    m_pathEdit = new QLineEdit(QStringLiteral("/pub/sword/raw"), this);
    m_pathEdit->setObjectName(QStringLiteral("sourcePathEdit"));
    layout->addWidget(m_pathEdit, 1, 2);

    mainLayout->addSpacing(10);

    auto* const buttonBox = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    util::prepareDialogBox(buttonBox);
    auto* const getListButton = new QPushButton(tr("Get list..."), this);
    getListButton->setObjectName(QStringLiteral("getSourceListButton"));
    getListButton->setToolTip(tr("Download a list of sources from the CrossWire server and add the sources"));
    // A button with the action role triggers neither accepted() nor rejected(), so it needs its
    // own connection and leaves the dialog open.
    buttonBox->addButton(getListButton, QDialogButtonBox::ActionRole);
    mainLayout->addWidget(buttonBox);

    connect(getListButton, &QPushButton::clicked, this, &CSwordSetupInstallSourcesDialog::slotGetListClicked);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CSwordSetupInstallSourcesDialog::slotOk);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // activated() comes only from a choice by the user, and also when the same entry is chosen
    // again. Picking the local type a second time thus reopens the folder chooser.
    connect(m_protocolCombo, QOverload<int>::of(&QComboBox::activated), this,
            &CSwordSetupInstallSourcesDialog::slotProtocolChanged);
}

bool CSwordSetupInstallSourcesDialog::isRemoteSelected() const {
    return m_protocolCombo->currentText() == remoteType;
}

// Checks from the general to the type-specific. The first failure shows its message and returns,
// so the dialog stays open with the input as it was.
void CSwordSetupInstallSourcesDialog::slotOk() {
    const auto refuse = [this](const QString& text) {
        util::showInformation(this, tr("Error"), text, QMessageBox::Ok);
    };
    if (m_nameEdit->text().trimmed().isEmpty()) {
        refuse(tr("Please provide a caption."));
        return;
    }
    // The fields become one line of the library's configuration, with "|"
    // between them.
    for (const QLineEdit* edit : {m_nameEdit, m_serverEdit, m_pathEdit}) {
        if (!LmInstallGuard::isConfigField(edit->text())) {
            refuse(tr("The caption, server and path must not contain \"|\" or control characters."));
            return;
        }
    }
    const sword::InstallSource existing = instbackend::source(m_nameEdit->text());
    // A source of type "EMPTY" is the lookup's answer for a caption that is not configured. The
    // caption has to be unique because sources are looked up by it.
    if (QByteArray(existing.type.c_str()) != "EMPTY") {
        refuse(tr("A source with this caption already exists. Please provide a different caption."));
        return;
    }
    if (isRemoteSelected()) {
        const QString server = trimmedServer(m_serverEdit->text());
        if (server.isEmpty()) {
            refuse(tr("Please provide a server name."));
            return;
        }
        if (!LmInstallGuard::isServerName(server.toUtf8())) {
            refuse(tr("Please provide a valid server name: a host name or address, optionally followed by "
                      "\":\" and a port."));
            return;
        }
    } else {
        // Only a local path can be tested here; a remote one goes through with no more than the
        // field check above.
        const QFileInfo info(m_pathEdit->text());
        if (m_pathEdit->text().isEmpty() || !info.exists() || !info.isReadable()) {
            refuse(tr("Please provide a valid, readable path."));
            return;
        }
    }
    accept();
}

// Expects fields that slotOk() has accepted, as nothing is checked again here. The uid is chosen
// against what is configured at the time of the call, so calling this again after the source was
// saved gives a different uid.
sword::InstallSource CSwordSetupInstallSourcesDialog::getSource() const {
    const bool remote = isRemoteSelected();
    sword::InstallSource source(remote ? "FTP" : "DIR");
    if (remote) {
        const QByteArray server = trimmedServer(m_serverEdit->text()).toUtf8();
        source.source = server.constData();
        // The temporary byte array lives until the end of the statement, which is enough because
        // the library's string type copies the characters.
        source.uid = uniqueUid(server).constData();
    } else {
        source.source = "local";
        // Local sources share the base "local", so their uids differ only by the number added to
        // it.
        source.uid = uniqueUid("local").constData();
    }
    source.caption = m_nameEdit->text().toUtf8().constData();
    source.directory = m_pathEdit->text().toUtf8().constData();
    source.u = "";
    source.p = "";
    return source;
}

// Choosing the local type opens the folder chooser at once; cancelling it keeps the path as it is,
// but the type stays local.
void CSwordSetupInstallSourcesDialog::slotProtocolChanged() {
    if (isRemoteSelected()) {
        m_serverLabel->setEnabled(true);
        m_serverEdit->setEnabled(true);
        return;
    }
    m_serverLabel->setEnabled(false);
    m_serverEdit->setEnabled(false);
    const QString dirname = QFileDialog::getExistingDirectory(this, QString(), QString(), QFileDialog::ShowDirsOnly);
    if (dirname.isEmpty())
        return;
    const QDir dir(dirname);
    // canonicalPath() resolves symbolic links and gives an empty string for a folder that does not
    // exist, which would wipe the field without the test.
    if (dir.exists())
        m_pathEdit->setText(dir.canonicalPath());
}

// Runs the whole download inside this slot. The window stays responsive only because events are
// processed in between, so the other slots of this dialog can be called before this one returns.
void CSwordSetupInstallSourcesDialog::slotGetListClicked() {
    const QMessageBox::StandardButton answer = util::showQuestion(
        this, tr("Get source list from remote server?"),
        tr("List of sources will be downloaded from a remote server. Sources will be added to the current list. "
           "New source will replace an old one if it has the same label. You can later remove the sources you "
           "don't want to keep.\n\nDo you want to continue?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::No)
        return;

    // Held until the function returns, so no second download that asks for the guard can start
    // meanwhile. If it is taken already, the only trace is a log line.
    const LmTransferGuard guard;
    if (!guard.acquired()) {
        qWarning("A list of sources or works is downloaded already; the list of sources is not fetched.");
        return;
    }

    qDebug("Ok, create installmgr");
    // The manager lives on the stack, so m_currentInstallMgr is valid only within this call and
    // has to be cleared before the end.
    LmInstallMgr iMgr;
    m_progressDialog = new QProgressDialog(QString(), tr("Cancel"), 0, 100, this);
    m_progressDialog->setObjectName(QStringLiteral("sourceListProgress"));
    m_progressDialog->setWindowTitle(tr("Downloading List"));
    m_progressDialog->setMinimumDuration(0);
    m_progressDialog->setWindowModality(Qt::WindowModal);
    connect(m_progressDialog, &QProgressDialog::canceled, this,
            &CSwordSetupInstallSourcesDialog::slotRefreshCanceled);
    // Set before events are first processed, because Cancel can be pressed from then on and
    // slotRefreshCanceled() needs a target.
    m_currentInstallMgr = &iMgr;
    connect(&iMgr, &LmInstallMgr::percentCompleted, this, &CSwordSetupInstallSourcesDialog::slotRefreshProgress);

    m_progressDialog->show();
    qApp->processEvents();
    slotRefreshProgress(0, 0);
    // Replaces the text that the call of slotRefreshProgress() has just set; the first real
    // progress report changes it back.
    m_progressDialog->setLabelText(tr("Connecting..."));
    m_progressDialog->setValue(0);
    qApp->processEvents();

    qWarning("Start downloading the list of sources");
    const int ret = iMgr.refreshRemoteSourceConfiguration();
    // Any result but 0 leaves the dialog open, so the user can try again or fill in the fields by
    // hand.
    if (ret) {
        qWarning("InstallMgr: getting remote list returned an error.");
    } else {
        qDebug("download succeeded");
        m_progressDialog->setValue(100);
        // Set before accept(), so that whatever reacts to the accepted dialog already sees the
        // flag. accept() does not leave the function, and the clean-up below still runs.
        m_remoteListAdded = true;
        accept();
    }
    delete m_progressDialog;
    // slotRefreshProgress() tests this pointer, so it must not keep the address of the deleted
    // dialog.
    m_progressDialog = nullptr;
    m_currentInstallMgr = nullptr;
}

void CSwordSetupInstallSourcesDialog::slotRefreshProgress(int /*total*/, int current) {
    if (m_progressDialog) {
        if (m_progressDialog->labelText() != tr("Refreshing..."))
            m_progressDialog->setLabelText(tr("Refreshing..."));
        // The value goes straight into a bar that runs from 0 to 100, so it has to be a
        // percentage; the first argument is not used.
        m_progressDialog->setValue(current);
    }
    // This is what lets a click on Cancel get through while the download blocks the slot that
    // started it.
    qApp->processEvents();
}

void CSwordSetupInstallSourcesDialog::slotRefreshCanceled() {
    Q_ASSERT(m_currentInstallMgr);
    // Only asks the manager to stop. slotGetListClicked() is still running further up the stack
    // and does the clean-up, so nothing may be deleted here.
    if (m_currentInstallMgr)
        m_currentInstallMgr->terminate();
    qApp->processEvents();
}
