#ifndef LUMORA_BACKEND_INSTALL_LMFTPTRANSPORT_H
#define LUMORA_BACKEND_INSTALL_LMFTPTRANSPORT_H

#include <vector>

#include <curlftpt.h>
#include <filemgr.h>

/// The library's FTP transfer, with folder listings checked: a listing
/// that names anything but plain file and folder names (a "/", "." or
/// "..", control characters) is refused as a whole, so a folder copy never
/// writes outside the folder it copies into.
class LmFtpTransport : public sword::CURLFTPTransport {
public:
    LmFtpTransport(const char* host, sword::StatusReporter* statusReporter);

    std::vector<sword::DirEntry> getDirList(const char* dirURL) override;

    /// Whether one name of a listing is a plain name.
    static bool isPlainName(const char* name);
};

#endif
