#include "backend/install/lmftptransport.h"

#include <QtGlobal>

#include <cstring>

LmFtpTransport::LmFtpTransport(const char* host, sword::StatusReporter* statusReporter)
    : sword::CURLFTPTransport(host, statusReporter) {}

bool LmFtpTransport::isPlainName(const char* name) {
    if (!name || !*name || !std::strcmp(name, ".") || !std::strcmp(name, ".."))
        return false;
    for (const char* c = name; *c; ++c)
        if (*c == '/' || *c == '\\' || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f)
            return false;
    return true;
}

std::vector<sword::DirEntry> LmFtpTransport::getDirList(const char* dirURL) {
    std::vector<sword::DirEntry> list = sword::CURLFTPTransport::getDirList(dirURL);
    for (const sword::DirEntry& entry : list) {
        if (!isPlainName(entry.name.c_str())) {
            qWarning("The folder listing of %s names \"%s\" and is refused.", dirURL, entry.name.c_str());
            return {};
        }
    }
    return list;
}
