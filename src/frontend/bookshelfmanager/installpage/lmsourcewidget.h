#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMSOURCEWIDGET_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMSOURCEWIDGET_H

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTabWidget>

class CSwordModuleInfo;
class LmInstallMgr;
class LmInstallPage;
class LmSourceArea;
class QLabel;
class QProgressDialog;

/// The tabs of the install sources on the install page: one tab per source.
/// Refreshes a source's list of works, adds and deletes sources, counts the
/// ticked works of all tabs and runs the install of the ticked works.
class LmSourceWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit LmSourceWidget(LmInstallPage* parent);

    /// The current tab.
    LmSourceArea* area();
    QString currentSourceName();
    /// Adds a tab for the source and makes it current.
    void addSource(const QString& sourceName);

    /// The caption and server of the remote source added when none is
    /// configured.
    static const char* const defaultSourceCaption;
    static const char* const defaultSourceServer;

public slots:
    void slotInstall();

private slots:
    void initSources();
    void slotRefresh();
    void slotRefreshCanceled();
    void slotRefreshCompleted(int total, int file);
    void slotDelete();
    void slotAdd();
    void slotModuleSelectionChanged(QString sourceName, int selectedCount);
    void slotTabSelected(int index);
    void slotInstallAccepted(QSet<CSwordModuleInfo*> modules);

private:
    /// Tells the user, in one line, which source failed and why.
    void reportRefreshFailure(const QString& caption, const QString& reason);

    LmInstallPage* m_page;
    QStringList m_sourceNameList;
    QMap<QString, int> m_selectedModulesCountMap;
    QProgressDialog* m_progressDialog = nullptr;
    LmInstallMgr* m_currentInstallMgr = nullptr;
    QLabel* m_noSourcesLabel = nullptr;
};

#endif
