/*
 * Decides which addresses a displayed page may load. Allowed are data addresses and existing local
 * files below the folders from setAllowedFolders or below the program's data folder; createRequest
 * turns down the rest. Folders and files are both compared as canonical paths, so a link or ".."
 * cannot make them look different.
 */
#include "frontend/display/lmreaddisplaynetworkmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QUrl>

#include "util/directory.h"

namespace {

// The canonical path of something that does not exist is empty, so a missing folder and a plain
// file both give an empty string.
QString canonicalFolder(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return (canonical.isEmpty() || !QFileInfo(canonical).isDir()) ? QString() : canonical;
}

// The added slash keeps siblings apart: "/works/a/x.png" is below "/works/a", but
// "/works/ab/x.png" is not. The root already ends in a slash and would otherwise become "//".
bool below(const QString& file, const QString& folder) {
    return folder == QLatin1String("/") ? file.startsWith(folder)
                                        : file.startsWith(folder + QLatin1Char('/'));
}

} // namespace

LmReadDisplayNetworkManager::LmReadDisplayNetworkManager(QObject* parent)
    : QNetworkAccessManager(parent) {}

void LmReadDisplayNetworkManager::setAllowedFolders(const QStringList& folders) {
    // The new list replaces the old one, so folders of works shown earlier are no longer readable.
    m_folders.clear();
    for (const QString& folder : folders) {
        const QString canonical = canonicalFolder(folder);
        if (!canonical.isEmpty() && !m_folders.contains(canonical))
            m_folders << canonical;
    }
}

bool LmReadDisplayNetworkManager::isAllowed(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data"))
        return true;
    // A file address with a host part points to another machine.
    if (scheme != QLatin1String("file") || !url.host().isEmpty())
        return false;
    // Symbolic links and ".." are resolved before the check.
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (file.isEmpty())
        return false;
    QStringList folders = m_folders;
    // The data folder is the parent of the script folder and is added to a copy, leaving m_folders
    // unchanged.
    QDir data = util::directory::getJavascriptDir();
    if (data.cdUp())
        folders << canonicalFolder(data.absolutePath());
    for (const QString& folder : folders) {
        // An empty folder must be skipped: below would compare with "/" alone and match any
        // absolute path.
        if (!folder.isEmpty() && below(file, folder))
            return true;
    }
    return false;
}

QNetworkReply* LmReadDisplayNetworkManager::createRequest(Operation op, const QNetworkRequest& request,
                                                          QIODevice* outgoingData) {
    if ((op == GetOperation || op == HeadOperation) && isAllowed(request.url()))
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    // A request without an address fails at once with "protocol unknown".
    QNetworkRequest refused(request);
    // The original operation and its data are dropped too, and the caller still gets a reply
    // object to wait on.
    refused.setUrl(QUrl());
    return QNetworkAccessManager::createRequest(GetOperation, refused, nullptr);
}
