#include "backend/install/lmftptransport.h"

#include <QObject>
#include <QtGlobal>

#include <cstring>

#include <curl/curl.h>

LmFtpTransport::LmFtpTransport(const char* host, sword::StatusReporter* statusReporter, QString* failure)
    : sword::CURLFTPTransport(host, statusReporter), m_failure(failure) {}

bool LmFtpTransport::isPlainName(const char* name) {
    if (!name || !*name || !std::strcmp(name, ".") || !std::strcmp(name, ".."))
        return false;
    for (const char* c = name; *c; ++c)
        if (*c == '/' || *c == '\\' || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f)
            return false;
    return true;
}

std::vector<sword::DirEntry> LmFtpTransport::refuse(const QString& why) {
    qWarning("A folder copy is stopped: %s.", qPrintable(why));
    if (m_failure && !m_refused)
        *m_failure = why;
    m_refused = true;
    // The library's folder copy ends at its next check of the flag.
    term = true;
    return {};
}

int LmFtpTransport::depthOf(const QByteArray& url) {
    if (m_root.isNull())
        m_root = url;
    if (!url.startsWith(m_root))
        return maxListingDepth + 1;
    QByteArray below = url.mid(m_root.size());
    while (below.endsWith('/'))
        below.chop(1);
    return below.isEmpty() ? 0 : below.count('/') + 1;
}

std::vector<sword::DirEntry> LmFtpTransport::getDirList(const char* dirURL) {
    if (m_refused)
        return {};
    if (depthOf(QByteArray(dirURL)) > maxListingDepth)
        return refuse(QObject::tr("its folders go deeper than %1 levels").arg(maxListingDepth));
    std::vector<sword::DirEntry> list = sword::CURLFTPTransport::getDirList(dirURL);
    m_entries += qint64(list.size());
    if (m_entries > maxListedEntries)
        return refuse(QObject::tr("its folders list more than %1 entries").arg(maxListedEntries));
    for (const sword::DirEntry& entry : list) {
        if (!isPlainName(entry.name.c_str())) {
            qWarning("The folder listing of %s names \"%s\" and is refused.", dirURL, entry.name.c_str());
            return refuse(QObject::tr("a folder listing names something other than a plain file name"));
        }
    }
    return list;
}

char LmFtpTransport::getURL(const char* destPath, const char* sourceURL, sword::SWBuf* destBuf) {
    if (m_refused)
        return -3;
    const char result = sword::CURLFTPTransport::getURL(destPath, sourceURL, destBuf);
    // The library gives -2 for a transfer that timed out.
    if (result == -2 && m_failure && m_failure->isEmpty())
        *m_failure = QObject::tr("the server did not answer in time");
    return result;
}

QString LmFtpTransport::probe(const QByteArray& server, const QByteArray& folder, const QByteArray& user,
                              const QByteArray& password, long timeoutMillis) {
    CURL* const curl = curl_easy_init();
    if (!curl)
        return QObject::tr("the transfer could not be started");
    QByteArray url = "ftp://" + server + '/';
    for (const QByteArray& part : folder.split('/'))
        if (!part.isEmpty())
            url += part + '/';
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (timeoutMillis > 0) {
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMillis);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMillis);
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    switch (code) {
    case CURLE_OK:
        return QString();
    case CURLE_COULDNT_RESOLVE_HOST:
        return QObject::tr("the server's name is not known");
    case CURLE_COULDNT_CONNECT:
        return QObject::tr("the server cannot be reached");
    case CURLE_LOGIN_DENIED:
        return QObject::tr("the server refused the login");
    case CURLE_OPERATION_TIMEDOUT:
        return QObject::tr("the server did not answer in time");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QObject::tr("the server has no folder \"%1\"").arg(QString::fromUtf8(folder));
    default:
        return QObject::tr("the transfer failed (%1)").arg(QString::fromUtf8(curl_easy_strerror(code)));
    }
}
