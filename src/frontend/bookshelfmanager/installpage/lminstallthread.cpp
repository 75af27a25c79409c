#include "frontend/bookshelfmanager/installpage/lminstallthread.h"

#include "backend/install/lminstalledwork.h"
#include "backend/install/lminstallguard.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/installpage/lminstallprogressdialog.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "util/cpointers.h"
#include "util/directory.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <swmgr.h>
#include <swmodule.h>

namespace {

QString folderKey(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool exists(const QString& path) {
    return !path.isEmpty() && (QFileInfo::exists(path) || QFileInfo(path).isSymLink());
}

} // namespace

LmInstallThread::LmInstallThread(const QString& moduleName, const QString& sourceName,
                                 const QString& destinationFolder, QObject* parent)
    : QThread(parent), m_module(moduleName), m_source(sourceName), m_destination(destinationFolder),
      m_iMgr(new LmInstallMgr()), m_installSource("EMPTY") {
    // The library reports progress on the worker. The slots only pass it on,
    // so they run there too: the reports then reach the dialog in the order
    // they were made, before the end of the install.
    connect(m_iMgr, &LmInstallMgr::percentCompleted, this, &LmInstallThread::slotManagerStatusUpdated,
            Qt::DirectConnection);
    connect(m_iMgr, &LmInstallMgr::downloadStarted, this, &LmInstallThread::slotDownloadStarted,
            Qt::DirectConnection);
}

LmInstallThread::~LmInstallThread() {
    if (!wait(25000))
        return; // a thread that does not end keeps its manager
    delete m_iMgr;
}

void LmInstallThread::deleteWhenFinished() {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!isRunning())
        delete this;
}

bool LmInstallThread::claimEnd() {
    return m_ended.testAndSetOrdered(0, 1);
}

bool LmInstallThread::reportStopped() {
    if (!m_stopReported.testAndSetOrdered(0, 1))
        return false;
    emit installStopped(m_module, m_source);
    return true;
}

void LmInstallThread::reloadWhenIdle() {
    QMetaObject::invokeMethod(
        CPointers::backend(),
        [] {
            // An install dialog still open reloads when it closes.
            for (QWidget* const widget : QApplication::topLevelWidgets())
                if (qobject_cast<LmInstallProgressDialog*>(widget) && widget->isVisible())
                    return;
            CPointers::backend()->reloadModules(CSwordBackend::AddedModules);
        },
        Qt::QueuedConnection);
}

void LmInstallThread::run() {
    if (m_ended.loadAcquire()) {
        reportStopped(); // stopped before it began
        return;
    }
    emit preparingInstall(m_module, m_source);

    m_installSource = instbackend::source(m_source);
    const bool remote = instbackend::isRemote(m_installSource);
    m_begun.storeRelease(1);

    QDir().mkdir(m_destination);
    QDir destination(m_destination);
    destination.mkdir(QStringLiteral("modules"));
    destination.mkdir(QStringLiteral("mods.d"));

    const QString sourceFolder = remote ? QFile::decodeName(m_installSource.localShadow.c_str())
                                        : QFile::decodeName(m_installSource.directory.c_str());
    const QByteArray relative = LmInstalledWork(sourceFolder, m_module).relativeDataFolder();
    const bool sourceFound = QByteArray(m_installSource.type.c_str()) != "EMPTY";
    bool refused = !sourceFound || relative.isNull();

    // A stop that came meanwhile may have been reported already: the shared
    // backend is not read any more.
    if (m_ended.loadAcquire())
        refused = true;
    // An older copy is moved aside, not deleted, until the new one is in.
    if (!refused) {
        // The copy the library reads, or else one in the destination that
        // it did not load.
        QString oldFolder = m_destination;
        if (CSwordModuleInfo* const old = CPointers::backend()->findModuleByName(m_module)) {
            const char* prefix = old->module()->getConfigEntry("PrefixPath");
            oldFolder = QFile::decodeName(QByteArray(prefix ? prefix : ""));
        }
        auto copy = std::make_unique<LmInstalledWork>(oldFolder, m_module);
        if (copy->moveAside())
            m_oldCopy = std::move(copy);
        else if (copy->found() && folderKey(oldFolder) == folderKey(m_destination)) {
            refused = true; // it would stay beside the new one
            m_failure = tr("its installed copy cannot be moved aside");
        }
    }
    if (!refused) {
        m_newDataFolder = LmInstallGuard::insideFolder(m_destination, relative);
        if (exists(m_newDataFolder))
            m_newDataFolder.clear(); // not ours to take out again
        if (remote)
            m_downloadFolder = LmInstallGuard::insideFolder(sourceFolder, relative);
    }

    int result = 1;
    if (!refused) {
        // The install needs the folder names only, not the works loaded.
        sword::SWMgr manager(QFile::encodeName(m_destination).constData(), false, nullptr, false, false);
        const QByteArray name = m_module.toUtf8();
        if (remote) {
            result = m_iMgr->installModule(&manager, nullptr, name.constData(), &m_installSource);
        } else {
            emit statusUpdated(m_module, 0);
            result = m_iMgr->installModule(&manager, QFile::encodeName(sourceFolder).constData(),
                                           name.constData(), nullptr);
        }
    }

    if (!claimEnd()) {
        rollBack();
        // Reported already without this thread: the works that were
        // reloaded meanwhile may not be the ones now on disk.
        if (!reportStopped() && m_begun.loadAcquire())
            reloadWhenIdle();
        return;
    }
    if (result == 0) {
        if (m_oldCopy)
            m_oldCopy->discardAside();
        if (!remote)
            emit statusUpdated(m_module, 100);
        emit installCompleted(m_module, m_source, 0);
        return;
    }
    qWarning() << "Error with install: " << result << "module:" << m_module;
    if (m_failure.isEmpty())
        m_failure = refused ? refusal(sourceFound, !relative.isNull()) : m_iMgr->failureReason();
    if (m_failure.isEmpty())
        m_failure = tr("the install failed");
    rollBack();
    emit installCompleted(m_module, m_source, result);
}

void LmInstallThread::rollBack() {
    if (m_rolledBack)
        return;
    m_rolledBack = true;
    if (!m_begun.loadAcquire())
        return;
    LmInstalledWork partial(m_destination, m_module);
    if (partial.found() && !partial.dataFolder().isNull())
        partial.remove();
    else if (exists(m_newDataFolder))
        util::directory::removeRecursive(m_newDataFolder);
    if (exists(m_downloadFolder))
        util::directory::removeRecursive(m_downloadFolder);
    if (m_oldCopy)
        m_oldCopy->restore();
}

QString LmInstallThread::refusal(bool sourceFound, bool dataFolderFound) const {
    if (!sourceFound)
        return tr("the source is not configured");
    if (!dataFolderFound)
        return tr("the source does not offer it or its data paths do not stay below \"modules/\"");
    return QString();
}

void LmInstallThread::slotStopInstall() {
    if (!claimEnd())
        return; // ended or stopped already
    m_iMgr->terminate();
    if (isRunning()) {
        // The worker puts things back and reports; one that cannot stop at
        // once is not waited for on this thread.
        QTimer::singleShot(stopGraceMs, this, [this] { reportStopped(); });
        return;
    }
    rollBack();
    reportStopped();
}

void LmInstallThread::slotManagerStatusUpdated(int totalProgress, int /*fileProgress*/) {
    emit statusUpdated(m_module, totalProgress);
}

void LmInstallThread::slotDownloadStarted() {
    emit downloadStarted(m_module);
}
