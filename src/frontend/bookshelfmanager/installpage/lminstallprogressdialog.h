#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLPROGRESSDIALOG_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLPROGRESSDIALOG_H

#include <QDialog>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QSet>
#include <QString>
#include <QStringList>

class CSwordModuleInfo;
class LmInstallThread;
class QTreeWidget;
class QTreeWidgetItem;

/// Installs the chosen works one at a time, one row and one install thread
/// per work, and reloads the shared backend once when the last row has
/// ended and the dialog closes. Only the works' names and source captions
/// are kept, so the works given may be deleted once it is built.
class LmInstallProgressDialog : public QDialog {
    Q_OBJECT
public:
    /// Each work carries the caption of its source in the property
    /// "installSourceName". Starts the first install; the caller then runs
    /// exec(). The dialog deletes itself when it closes.
    LmInstallProgressDialog(const QSet<CSwordModuleInfo*>& modules, const QString& destination,
                            QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~LmInstallProgressDialog() override;

public slots:
    void slotOneItemCompleted(QString module, QString source, int status);
    void slotOneItemStopped(QString module, QString source);
    /// Stop All: drops the waiting works and stops the running one.
    void slotStopInstall();
    void slotStatusUpdated(QString module, int status);
    void slotDownloadStarted(QString module);
    void slotInstallStarted(QString module, QString source);

    /// The window's own close and Escape do nothing while works install.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void startThreads();
    void oneItemStoppedOrCompleted(LmInstallThread* thread, const QString& module, const QString& text);
    LmInstallThread* threadOf(const QString& module) const;
    QTreeWidgetItem* rowOf(LmInstallThread* thread, const QString& module) const;
    /// Tells the user once about every work that failed.
    void reportFailures();

    QMultiMap<QString, LmInstallThread*> m_waitingThreads;
    QMultiMap<QString, LmInstallThread*> m_runningThreads;
    QMap<QString, LmInstallThread*> m_threadsByModule;
    QList<LmInstallThread*> m_threads;
    QMap<LmInstallThread*, QTreeWidgetItem*> m_rows;
    QSet<QTreeWidgetItem*> m_endedRows;
    /// One line per failed work: the work, its source and why.
    QStringList m_failures;
    QTreeWidget* m_statusWidget;
    bool m_reloaded = false;
};

#endif
