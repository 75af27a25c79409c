#ifndef LUMORA_FRONTEND_CMODULEINDEXDIALOG_H
#define LUMORA_FRONTEND_CMODULEINDEXDIALOG_H

#include <QList>
#include <QObject>

class CSwordModuleInfo;
class LmIndexProgressDialog;

/// Builds the full-text indices of a list of works, one after another, on
/// the user-interface thread behind one application-modal progress window
/// with Cancel. One instance per process.
class CModuleIndexDialog : public QObject {
    Q_OBJECT
public:
    static CModuleIndexDialog* getInstance();

    /// Builds the index of every work in list order, rebuilding existing
    /// ones. Returns when all are done, the user cancelled or the library
    /// was reloaded; a call while a build runs returns at once.
    void indexAllModules(const QList<CSwordModuleInfo*>& modules);
    /// The same for the works of the list that have no index.
    void indexUnindexedModules(const QList<CSwordModuleInfo*>& modules);

    /// True while a build runs: the works must not be reloaded or searched.
    static bool isIndexing();

signals:
    void sigCancel();

public slots:
    void slotModuleProgress(int percentage);
    void slotFinished();
    /// The library was reloaded or works were removed during a build.
    void slotSwordSetupChanged();

private:
    CModuleIndexDialog();

    LmIndexProgressDialog* m_progress = nullptr;
    int m_currentModuleIndex = 0;
    bool m_setupChanged = false;
};

#endif
