#ifndef LUMORA_TESTKIT_GUI_FTPSERVER_H
#define LUMORA_TESTKIT_GUI_FTPSERVER_H

#include <QString>

class QProcess;

namespace testkit {

/// Starts tests/scripts/ftpserver.py serving the folder on loopback, with
/// the program's anonymous password; the port it listens on, or 0 when it
/// did not start.
int startFtpServer(QProcess* server, const QString& folder);

} // namespace testkit

#endif
