#ifndef LUMORA_BACKEND_INSTALL_LMFTPTRANSPORT_H
#define LUMORA_BACKEND_INSTALL_LMFTPTRANSPORT_H

#include <QByteArray>
#include <QString>

#include <vector>

#include <curlftpt.h>
#include <filemgr.h>

/// The library's FTP transfer, with folder listings checked: a listing
/// that names anything but plain file and folder names (a "/", "." or
/// "..", control characters) is refused as a whole, so a folder copy never
/// writes outside the folder it copies into. A folder copy is bounded in
/// depth and in the number of entries listed; past a bound, or at a refused
/// listing, the transport stops the whole copy. Why a transfer failed is
/// written to the text given at construction.
class LmFtpTransport : public sword::CURLFTPTransport {
public:
    /// Levels below the folder copied; real sources use a handful.
    static constexpr int maxListingDepth = 32;
    /// Entries of all listings of one copy; a real work has a few dozen.
    static constexpr qint64 maxListedEntries = 100000;

    /// failure, when given, must outlive the transport.
    LmFtpTransport(const char* host, sword::StatusReporter* statusReporter, QString* failure = nullptr);

    std::vector<sword::DirEntry> getDirList(const char* dirURL) override;
    /// Nothing more is fetched once the copy was stopped for a bound.
    char getURL(const char* destPath, const char* sourceURL, sword::SWBuf* destBuf = nullptr) override;

    /// Whether one name of a listing is a plain name.
    static bool isPlainName(const char* name);

    /// Why the server does not serve the folder: logs in to it as the given
    /// user and changes into the folder on a control connection of its own,
    /// without transferring anything, all within the time given. An empty
    /// text when that works.
    static QString probe(const QByteArray& server, const QByteArray& folder, const QByteArray& user,
                         const QByteArray& password, long timeoutMillis);

private:
    /// Stops the copy for that reason; an empty listing for the caller.
    std::vector<sword::DirEntry> refuse(const QString& why);
    /// Levels of the listed folder below the first one listed.
    int depthOf(const QByteArray& url);

    QString* m_failure;
    QByteArray m_root;
    qint64 m_entries = 0;
    bool m_refused = false;
};

#endif
