/*
 * Puts checks, stopping and failure texts around SWORD's install manager and turns its progress
 * callbacks into Qt signals. Sources are vetted in the configuration file before the base class
 * reads it, in the loaded map, and again when a refresh or install is asked for. Downloads pass
 * through remoteCopy() to an LmFtpTransport that writes its failure into m_failure; refresh, copy
 * and install clear that text first, so failureReason() speaks of the latest of them. Once
 * terminate() has set m_terminated, nothing below clears it, and later transfers return at once.
 */
#include "frontend/bookshelfmanager/lminstallmgr.h"

#include "backend/install/lmconfarchive.h"
#include "backend/install/lmftptransport.h"
#include "backend/install/lminstalledwork.h"
#include "backend/install/lminstallguard.h"
#include "backend/install/lmlocalinstall.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "util/directory.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

#include <swconfig.h>
#include <swmgr.h>

namespace {

// A null path becomes an empty name.
QString fileName(const char* path) {
    return QFile::decodeName(QByteArray(path ? path : ""));
}

/// The folder of a source's local copy below the install manager's; the
/// library reads it from the uid, which the source's server stands in for.
QByteArray shadowName(sword::InstallSource& is) {
    // The uid is written back into the caller's source, so the library, which builds the folder
    // name from it, arrives at the same folder.
    if (!is.uid.length())
        is.uid = is.source;
    return QByteArray(is.uid.c_str());
}

bool stopped(const QAtomicInt& flag) {
    return flag.loadAcquire() != 0;
}

/// The install from a local folder, done here rather than by the library,
/// whose copy follows links and opens every file of the folders by name.
int installLocal(const LmInstalledWork& work, const QString& sourceFolder, const QString& destFolder,
                 const char* modName, const QAtomicInt& stop, QString* failure) {
    QString why;
    // Maps the outcome to the codes installModule() returns: 0 for installed, -1 for a stop, which
    // carries no reason, and 1 for a refused or failed copy, with the reason in *failure.
    switch (LmLocalInstall::copy(work, sourceFolder, destFolder, &stop, &why)) {
    case LmLocalInstall::Result::Installed:
        return 0;
    case LmLocalInstall::Result::Stopped:
        return -1;
    case LmLocalInstall::Result::Refused:
    case LmLocalInstall::Result::Failed:
        break;
    }
    qWarning("The work \"%s\" is not installed: %s.", modName, qPrintable(why));
    if (failure)
        *failure = why;
    return 1;
}

/// Keeps an entry taken out of "InstallMgr.conf" in a file beside it, so
/// that the user can still see and mend it.
QString setAside(const QByteArray& key, const QByteArray& value) {
    const QString file = instbackend::configFilename() + QStringLiteral(".set-aside");
    sword::SWConfig kept(QFile::encodeName(file).constData());
    // Added to what the file already holds, so entries set aside earlier are kept.
    kept.getSection("Sources").insert(sword::ConfigEntMap::value_type(key.constData(), value.constData()));
    kept.save();
    return file;
}

/// The install manager's folder, after taking out of "InstallMgr.conf" the
/// sources whose uid or server would name a folder outside it (the library
/// makes a folder for each remote source as soon as it reads the file) and
/// the local ones without a usable folder.
QByteArray checkedPrivatePath() {
    // Runs while the constructor's base class arguments are evaluated, which is the last moment
    // before the library reads the file.
    const QByteArray file = QFile::encodeName(instbackend::configFilename());
    if (QFileInfo::exists(QFile::decodeName(file))) {
        sword::SWConfig config(file.constData());
        auto section = config.getSections().find("Sources");
        bool changed = false;
        if (section != config.getSections().end()) {
            for (auto it = section->second.begin(); it != section->second.end();) {
                const QByteArray key(it->first.c_str());
                if (!key.endsWith("Source")) {
                    ++it;
                    continue;
                }
                // Cutting the six letters of "Source" off the key leaves the type: "FTPSource"
                // gives "FTP". Keys with another ending are not sources and stay untouched.
                const sword::InstallSource source(key.left(key.size() - 6).constData(), it->second.c_str());
                if (LmInstallGuard::isSafeSource(source)) {
                    ++it;
                    continue;
                }
                // The copy is on disk before the entry leaves the configuration, so it is not lost
                // if the later save fails.
                const QString kept = setAside(key, it->second.c_str());
                qWarning("The install source \"%s\" is taken out of the install configuration and kept in "
                         "\"%s\": its server or uid would name a folder outside the install manager's, or its "
                         "folder is not a usable folder name.",
                         source.caption.c_str(), qPrintable(kept));
                // The iterator moves on before its old entry is erased, which would invalidate it.
                section->second.erase(it++);
                changed = true;
            }
        }
        if (changed)
            config.save();
    }
    return QFile::encodeName(instbackend::configPath());
}

} // namespace

LmInstallMgr::LmInstallMgr()
    : QObject(nullptr),
      sword::InstallMgr(checkedPrivatePath().constData(), nullptr, "ftp", anonymousPassword) {
    // From here on the library reports its progress to preStatus() and update() of this object.
    statusReporter = this;
    setFTPPassive(true);
    setUnverifiedPeerAllowed(false);
    // The file was checked before loading; this checks the sources as the library has parsed them.
    dropUnsafeSources();
}

LmInstallMgr::~LmInstallMgr() {
    terminate();
}

bool LmInstallMgr::isUserDisclaimerConfirmed() const {
    // The library asks this before remote work; true lets it go on without a question.
    return true;
}

void LmInstallMgr::terminate() {
    // The flag is set before the transfer is aborted. A transfer that then returns an error finds
    // it set, so fetchWorkList() does not try the folder next and explainFailure() does not
    // contact the server.
    m_terminated.storeRelease(1);
    sword::InstallMgr::terminate();
}

QString LmInstallMgr::failureReason() const {
    // A stop is not a failure, so it has no reason to show.
    return stopped(m_terminated) ? QString() : m_failure;
}

void LmInstallMgr::explainFailure(const sword::InstallSource& is, const QString& whenServerAnswers) {
    // The first cause found is kept, and a stopped manager does not probe the server.
    if (stopped(m_terminated) || !m_failure.isEmpty())
        return;
    // Name and password are taken as a pair, from the source if it names a user and otherwise from
    // the manager, so one is not sent with the other's counterpart.
    const sword::SWBuf& user = is.u.length() ? is.u : u;
    const sword::SWBuf& password = is.u.length() ? is.p : p;
    m_failure = LmFtpTransport::probe(is.source.c_str(), is.directory.c_str(), user.c_str(), password.c_str(),
                                      timeoutMillis);
    // An empty answer means the probe found nothing wrong with the server, so the fault lies in
    // what was asked of it and the caller's text applies.
    if (m_failure.isEmpty())
        m_failure = whenServerAnswers;
}

void LmInstallMgr::setMasterListLocation(const QByteArray& server, const QByteArray& directory) {
    // Static members: the location holds for every manager and is read when the list is next
    // fetched.
    s_masterServer = server;
    s_masterDirectory = directory;
}

void LmInstallMgr::dropUnsafeSources() {
    for (auto it = sources.begin(); it != sources.end();) {
        if (it->second && LmInstallGuard::isSafeSource(*it->second)) {
            ++it;
            continue;
        }
        qWarning("The install source \"%s\" is left out: its server or uid would name a folder "
                 "outside the install manager's.",
                 it->first.c_str());
        // The map holds bare pointers, so the source has to be deleted before its entry goes. A
        // null entry is dropped as well, for which delete does nothing.
        delete it->second;
        it = sources.erase(it);
    }
}

sword::RemoteTransport* LmInstallMgr::createFTPTransport(const char* host, sword::StatusReporter* reporter) {
    // The transport writes into m_failure while the library drives it; remoteCopy() reads the text
    // afterwards.
    return new LmFtpTransport(host, reporter, &m_failure);
}

int LmInstallMgr::remoteCopy(sword::InstallSource* is, const char* src, const char* dest, bool dirTransfer,
                             const char* suffix) {
    // A stop gives -3 here and in refreshRemoteSource(), but -1 in installModule().
    if (stopped(m_terminated))
        return -3;
    m_failure.clear();
    const bool masterList = !dirTransfer && src && std::strcmp(src, "masterRepoList.conf") == 0;
    // Replaces the library's own source when the list of sources is fetched. It is declared
    // outside the branch because the pointer "is" refers to it until the transfer has ended.
    sword::InstallSource master("FTP");
    if (masterList) {
        master.source = s_masterServer.constData();
        master.directory = s_masterDirectory.constData();
        is = &master;
    }
    // Only FTP transfers run here; the checked listing lives in our FTP
    // transport.
    if (!is || QByteArray(is->type.c_str()) != "FTP" || !LmInstallGuard::isServerName(is->source.c_str())) {
        m_failure = tr("it is not a source on an FTP server");
        return -1;
    }
    int result = sword::InstallMgr::remoteCopy(is, src, dest, dirTransfer, suffix);
    // The library skips a folder whose listing failed; a copy that the
    // transport stopped or that timed out is not complete.
    if (result == 0 && !m_failure.isEmpty())
        result = -1;
    if (result == 0 && masterList) {
        // The list of sources names each source's uid and server: leave out
        // those that would lead elsewhere.
        sword::SWConfig list(dest);
        auto repos = list.getSections().find("Repos");
        if (repos != list.getSections().end()) {
            for (auto it = repos->second.begin(); it != repos->second.end();) {
                const QByteArray value(it->second.c_str());
                bool safe = true;
                if (value.startsWith("FTPSource=")) {
                    // An entry reads "FTPSource=caption|server|...", and the prefix is 10
                    // characters long. The uid is the entry's key, so it is set by hand before the
                    // check. Entries with another prefix are kept as they are.
                    sword::InstallSource candidate("FTP", value.mid(10).constData());
                    candidate.uid = it->first;
                    safe = LmInstallGuard::isSafeSource(candidate);
                }
                if (safe) {
                    ++it;
                } else {
                    qWarning("The list of sources names an unsafe source; it is left out.");
                    repos->second.erase(it++);
                }
            }
            // Written back before returning, so the library reads the list without the entries
            // left out.
            list.save();
        }
    }
    return result;
}

// Returns 0 when the new list is in place, -3 after a stop, and another value with m_failure set
// when something failed.
int LmInstallMgr::refreshRemoteSource(sword::InstallSource* is) {
    m_failure.clear();
    if (!is || !LmInstallGuard::isSafeSource(*is) || QByteArray(is->type.c_str()) != "FTP") {
        qWarning("The install source is refused: its server or uid would name a folder outside the "
                 "install manager's.");
        m_failure = tr("its server or uid would name a folder outside the install manager's");
        return -1;
    }
    if (stopped(m_terminated))
        return -3;
    // For the uid "abc" the list lives in "abc/mods.d" below the install manager's folder, and the
    // new one is gathered in "abc/refresh".
    const QString root = fileName(privatePath) + QLatin1Char('/') + QFile::decodeName(shadowName(*is));
    const QString target = root + QStringLiteral("/mods.d");
    // The new list is fetched beside the old one, which stays until the new
    // one is complete.
    const QString staging = root + QStringLiteral("/refresh");
    // A link in place of the source's folder would lead the deleting and writing below to another
    // place.
    if (QFileInfo(root).isSymLink() || !QDir().mkpath(root)) {
        m_failure = tr("its list of works cannot be written to \"%1\"").arg(target);
        return -1;
    }
    // Remains of an interrupted refresh would otherwise mix with the new list.
    util::directory::removeRecursive(staging);
    if (!QDir().mkpath(staging + QStringLiteral("/mods.d"))) {
        m_failure = tr("its list of works cannot be written to \"%1\"").arg(staging);
        return -1;
    }
    int error = fetchWorkList(is, staging);
    if (error == 0) {
        util::directory::removeRecursive(target);
        // A rename does not replace an existing folder, so the old list has to be gone first; the
        // test catches a removal that did not succeed. Up to this point a failed refresh leaves
        // the old list as it was.
        if (QFileInfo::exists(target) || !QDir().rename(staging + QStringLiteral("/mods.d"), target)) {
            m_failure = tr("its list of works cannot be written to \"%1\"").arg(target);
            error = -1;
        }
    }
    // Done after success and failure alike, so no half-fetched list stays behind.
    util::directory::removeRecursive(staging);
    // Drops the library manager cached in the source, which would still show the works of the old
    // list.
    is->flush();
    return error;
}

// Tries the packed list first and the single ".conf" files of the server's folder second. The
// second way is only for an archive that could not be fetched: one that arrived but was refused
// ends the attempt.
int LmInstallMgr::fetchWorkList(sword::InstallSource* is, const QString& folder) {
    const QString archive = folder + QStringLiteral("/mods.d.tar.gz");
    int error = remoteCopy(is, "mods.d.tar.gz", QFile::encodeName(archive).constData(), false);
    if (error == 0) {
        QString why;
        if (!LmConfArchive::extract(archive, folder, &why)) {
            qWarning("The list of works of the install source is refused: %s.", qPrintable(why));
            m_failure = tr("its list of works is refused: %1").arg(why);
            error = -1;
        }
    } else if (!stopped(m_terminated)) {
        // A broken transfer may have left part of the archive.
        QFile::remove(archive);
        const QString target = folder + QStringLiteral("/mods.d");
        // This call clears m_failure, so the text left at the end concerns the folder and not the
        // missing archive.
        error = remoteCopy(is, "mods.d", QFile::encodeName(target).constData(), true, ".conf");
        if (error != 0)
            explainFailure(*is, tr("it offers no list of works"));
    }
    QFile::remove(archive);
    return error;
}

int LmInstallMgr::refreshRemoteSourceConfiguration() {
    const int result = sword::InstallMgr::refreshRemoteSourceConfiguration();
    // The refresh can add sources to the map, so they are checked like those loaded at the start.
    dropUnsafeSources();
    return result;
}

// Returns 0 when installed, -1 when stopped before or during a local copy, and 1 for a refused
// request; the library's own code comes back for a remote source. A null source means a local
// install from fromLocation.
int LmInstallMgr::installModule(sword::SWMgr* destMgr, const char* fromLocation, const char* modName,
                                sword::InstallSource* is) {
    m_failure.clear();
    if (stopped(m_terminated))
        return -1;
    if (!destMgr || !modName || (!is && !fromLocation)) {
        m_failure = tr("no source or install folder was given");
        return 1;
    }
    if (is && !LmInstallGuard::isSafeSource(*is)) {
        m_failure = tr("its server or uid would name a folder outside the install manager's");
        return 1;
    }
    // For a remote source the work's description is read from the local copy of its list, so that
    // list has to be refreshed before an install.
    const QString sourceFolder = is ? fileName(privatePath) + QLatin1Char('/') + QFile::decodeName(shadowName(*is))
                                    : fileName(fromLocation);
    const QString name = QString::fromUtf8(modName);
    const LmInstalledWork offered(sourceFolder, name);
    const QByteArray relative = offered.relativeDataFolder();
    const QString destFolder = fileName(destMgr->prefixPath);
    // The data path is checked against both ends, since it is read from the source folder and
    // written to the install folder. "mods.d" of the install folder is checked too, as the work's
    // configuration file goes there.
    if (!offered.found() || relative.isNull() || LmInstallGuard::insideFolder(sourceFolder, relative).isNull()
        || LmInstallGuard::insideFolder(destFolder, relative).isNull()
        || LmInstallGuard::insideFolder(destFolder, "mods.d").isNull()) {
        qWarning("The work \"%s\" is not installed: its data paths do not stay below \"modules/\".", modName);
        m_failure = offered.found() ? tr("its data paths do not stay below \"modules/\"")
                                    : tr("the source does not offer it");
        return 1;
    }
    if (!is) {
        // The stop flag is handed on, so that terminate() can also end a running local copy.
        const int local = installLocal(offered, sourceFolder, destFolder, modName, m_terminated, &m_failure);
        if (local > 0 && m_failure.isEmpty())
            m_failure = tr("its files cannot be copied from the source folder");
        return local;
    }
    // The library fetches the files through remoteCopy() above, so a transport's message may
    // already be in m_failure; explainFailure() then leaves it alone.
    const int result = sword::InstallMgr::installModule(destMgr, fromLocation, modName, is);
    if (result != 0)
        explainFailure(*is, tr("its files cannot be downloaded"));
    return result;
}

int LmInstallMgr::removeModule(sword::SWMgr* manager, const char* modName) {
    if (!manager || !modName)
        return 1;
    // The work is looked up while its configuration is still in place. The manager then lets go of
    // the module before the files are deleted, so it does not keep an object whose files are gone.
    LmInstalledWork work(fileName(manager->prefixPath), QString::fromUtf8(modName));
    if (!work.found())
        return 1;
    manager->deleteModule(modName);
    return work.remove() ? 0 : 1;
}

void LmInstallMgr::preStatus(long totalBytes, long completedBytes, const char* message) {
    // The flag is not set again here, so the signal comes once in the life of the manager, before
    // its first progress figures.
    if (m_firstCallOfPreStatus) {
        m_firstCallOfPreStatus = false;
        emit downloadStarted();
    }
    qDebug() << "LmInstallMgr::preStatus:" << totalBytes << "/" << completedBytes << message;
    // The bytes finished before the current file; statusUpdate() adds that file's own progress to
    // them.
    m_completedBytes = completedBytes;
    // At least 1, because statusUpdate() divides by it.
    m_totalBytes = totalBytes > 0 ? totalBytes : 1;
}

void LmInstallMgr::statusUpdate(double dltotal, double dlnow) {
    if (dlnow > dltotal)
        dlnow = dltotal;
    // With 300 of 1000 bytes done earlier and 200 of the current 400 loaded, the total is 500 /
    // 1000, or 50 percent. The file's share is 200 / 401, cut down to 49; the added 1 avoids a
    // division by zero while the size is still 0.
    int total = int((float(m_completedBytes + dlnow) / m_totalBytes) * 100);
    total = qBound(0, total, 100);
    int file = int((float(dlnow) / float(dltotal + 1)) * 100);
    file = qBound(0, file, 100);
    emit percentCompleted(total, file);
}

void LmInstallMgr::update(unsigned long totalBytes, unsigned long completedBytes) {
    // These counts concern the current file only, unlike those of preStatus(), which cover the
    // whole job.
    statusUpdate(double(totalBytes), double(completedBytes));
}
