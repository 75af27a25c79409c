#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_LMINSTALLMGR_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_LMINSTALLMGR_H

#include <QAtomicInt>
#include <QObject>
#include <QString>

#include <installmgr.h>
#include <remotetrans.h>

/// The program's SWORD install manager: reads "InstallMgr.conf" of the
/// user's install manager folder, logs in anonymously over passive FTP and
/// turns the library's byte counts into percentages. Everything remote
/// passes its checks: sources whose server or uid could name a folder
/// outside the install manager's are dropped, a source's list of works is
/// unpacked entry by entry, folder listings are checked, and a work is
/// installed or removed only when its paths stay inside its folders.
class LmInstallMgr : public QObject, public sword::InstallMgr, public sword::StatusReporter {
    Q_OBJECT
public:
    /// The password of the anonymous login (user "ftp").
    static constexpr const char* anonymousPassword = "lumora@install.user";

    LmInstallMgr();
    ~LmInstallMgr() override;

    bool isUserDisclaimerConfirmed() const override;

    /// Fetches the source's list of works into its local copy. Unlike the
    /// library's own, refuses an unsafe source, unpacks the list only when
    /// every entry of it is a configuration file of "mods.d", and keeps the
    /// old list when the new one cannot be fetched.
    int refreshRemoteSource(sword::InstallSource* is) override;
    /// The library's download of the list of sources; entries whose uid or
    /// server could name another folder are left out.
    int refreshRemoteSourceConfiguration() override;
    int remoteCopy(sword::InstallSource* is, const char* src, const char* dest, bool dirTransfer = false,
                   const char* suffix = "") override;
    /// The library's install, after checking that the work's data paths lie
    /// below "modules/" of both the source and destMgr's folder; a refused
    /// work gives 1 and nothing is written. From a local folder the work is
    /// copied by LmLocalInstall instead (-1 when stopped).
    int installModule(sword::SWMgr* destMgr, const char* fromLocation, const char* modName,
                      sword::InstallSource* is = nullptr) override;
    /// Deletes the work's own data folder and configuration only (see
    /// LmInstalledWork); 0 on success, 1 when the work was not found or its
    /// paths are refused.
    int removeModule(sword::SWMgr* manager, const char* modName) override;

    /// Stops the running transfer; later transfers of this manager fail at
    /// once. Safe to call from another thread.
    void terminate();

    /// Why the last refresh or install of this manager failed, as a phrase
    /// for a message ("the server refused the login"); empty after a
    /// success and after terminate().
    QString failureReason() const;

    /// Where refreshRemoteSourceConfiguration() fetches the list of sources
    /// ("masterRepoList.conf" in that folder of that FTP server); the
    /// library maker's server by default. Tests point it at a local server.
    static void setMasterListLocation(const QByteArray& server, const QByteArray& directory);

signals:
    void percentCompleted(int total, int file);
    void downloadStarted();

protected:
    void statusUpdate(double dltotal, double dlnow) override;
    void preStatus(long totalBytes, long completedBytes, const char* message) override;
    /// The library's newer progress call; passed on to statusUpdate().
    void update(unsigned long totalBytes, unsigned long completedBytes) override;
    sword::RemoteTransport* createFTPTransport(const char* host, sword::StatusReporter* statusReporter) override;

private:
    void dropUnsafeSources();
    /// Sets the reason of a failure that none was given for, asking the
    /// source's server when the failure may lie there.
    void explainFailure(const sword::InstallSource& is, const QString& whenServerAnswers);
    /// Fetches the source's list of works into folder/mods.d, which exists.
    int fetchWorkList(sword::InstallSource* is, const QString& folder);

    long m_totalBytes = 1;
    long m_completedBytes = 0;
    bool m_firstCallOfPreStatus = true;
    QAtomicInt m_terminated;
    QString m_failure;
    inline static QByteArray s_masterServer = "ftp.crosswire.org";
    inline static QByteArray s_masterDirectory = "/pub/sword";
};

#endif
