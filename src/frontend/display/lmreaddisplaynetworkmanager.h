#ifndef LUMORA_LMREADDISPLAYNETWORKMANAGER_H
#define LUMORA_LMREADDISPLAYNETWORKMANAGER_H

#include <QNetworkAccessManager>
#include <QStringList>

/// Network access of a read display's page. Pages are built from downloaded
/// works, so the page may read only local files below the allowed folders
/// (the program's data folder and the shown works' folders) and inline data;
/// every other request fails without reaching the network or the disk.
class LmReadDisplayNetworkManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    explicit LmReadDisplayNetworkManager(QObject* parent = nullptr);

    /// Folders whose files the page may read, besides the data folder.
    void setAllowedFolders(const QStringList& folders);
    QStringList allowedFolders() const { return m_folders; }

    bool isAllowed(const QUrl& url) const;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    QStringList m_folders; ///< canonical paths
};

#endif
