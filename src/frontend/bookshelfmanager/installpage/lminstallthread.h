#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLTHREAD_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLTHREAD_H

#include <QAtomicInt>
#include <QString>
#include <QThread>

#include <memory>

#include <installmgr.h>

class LmInstallMgr;
class LmInstalledWork;

/// Installs one work from one install source into one install folder on
/// its own thread. An older copy of the work is moved aside first and put
/// back when the install fails or is stopped. The thread keeps names only,
/// never work objects, and ends with exactly one of installCompleted() and
/// installStopped().
class LmInstallThread : public QThread {
    Q_OBJECT
public:
    LmInstallThread(const QString& moduleName, const QString& sourceName, const QString& destinationFolder,
                    QObject* parent = nullptr);
    ~LmInstallThread() override;

    QString moduleName() const { return m_module; }
    QString sourceName() const { return m_source; }
    /// Why the install failed, set before installCompleted() reports a
    /// failure.
    QString failureReason() const { return m_failure; }

    /// Deletes the thread now when it is not running, else once it has
    /// finished.
    void deleteWhenFinished();

public slots:
    /// Asks the install to stop and returns at once; nothing when it had
    /// ended. installStopped() follows when the worker has taken out the
    /// partial copy, or after stopGraceMs when it cannot stop at once: it
    /// then ends on its own, its result dropped.
    void slotStopInstall();
    void slotManagerStatusUpdated(int totalProgress, int fileProgress);
    void slotDownloadStarted();

signals:
    void preparingInstall(QString module, QString source);
    void downloadStarted(QString module);
    void statusUpdated(QString module, int progressPercent);
    void installCompleted(QString module, QString source, int errorStatus);
    void installStopped(QString module, QString source);

protected:
    void run() override;

private:
    /// How long a stop waits for the worker to put things back before it
    /// reports installStopped() without it.
    static constexpr int stopGraceMs = 1000;

    /// True for the one caller that may report how the install ended.
    bool claimEnd();
    /// Emits installStopped() once, whichever of the stop request and the
    /// worker comes first; false when it had been emitted.
    bool reportStopped();
    /// Has the shared backend read works again once no install runs, for an
    /// older copy put back after its stop was reported.
    static void reloadWhenIdle();
    /// Takes out a partly installed copy and the temporary download and puts
    /// the older copy back.
    void rollBack();
    /// Why nothing was tried: the source or the work is refused.
    QString refusal(bool sourceFound, bool dataFolderFound) const;

    const QString m_module;
    const QString m_source;
    const QString m_destination;
    QAtomicInt m_ended;
    QAtomicInt m_begun;
    QAtomicInt m_stopReported;
    bool m_rolledBack = false;
    LmInstallMgr* m_iMgr;
    sword::InstallSource m_installSource;
    std::unique_ptr<LmInstalledWork> m_oldCopy;
    /// Folders of the new copy that did not exist before it (the data
    /// folder in the install folder) and of its temporary download.
    QString m_newDataFolder;
    QString m_downloadFolder;
    QString m_failure;
};

#endif
