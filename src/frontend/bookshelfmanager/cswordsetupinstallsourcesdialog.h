#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_CSWORDSETUPINSTALLSOURCESDIALOG_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_CSWORDSETUPINSTALLSOURCESDIALOG_H

#include <QDialog>

#include <installmgr.h>

class LmInstallMgr;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressDialog;

/// Asks for one new install source, remote (FTP) or local, or downloads the
/// list of remote sources and merges it into the user's install sources.
class CSwordSetupInstallSourcesDialog : public QDialog {
    Q_OBJECT
public:
    CSwordSetupInstallSourcesDialog();

    /// The source the fields describe. Its uid is a plain token that no
    /// configured source uses, so its local copy gets a folder of its own.
    sword::InstallSource getSource() const;
    /// The list of sources was downloaded and merged, which accepted the
    /// dialog.
    bool wasRemoteListAdded() const { return m_remoteListAdded; }

    /// The preset caption and server of a new remote source.
    static const char* const defaultCaption;
    static const char* const defaultServer;

protected slots:
    void slotOk();
    void slotProtocolChanged();
    void slotGetListClicked();
    void slotRefreshProgress(int total, int current);
    void slotRefreshCanceled();

private:
    bool isRemoteSelected() const;

    QLabel* m_serverLabel;
    QLineEdit* m_nameEdit;
    QLineEdit* m_serverEdit;
    QLineEdit* m_pathEdit;
    QComboBox* m_protocolCombo;
    QProgressDialog* m_progressDialog = nullptr;
    LmInstallMgr* m_currentInstallMgr = nullptr;
    bool m_remoteListAdded = false;
};

#endif
