/*
 * Runs the server script as a child process and learns its port from the first line it prints, so
 * the QProcess must live as long as the server is needed.
 */
#include "testkit/gui/ftpserver.h"

#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "testkit/testkit.h"

#include <QProcess>

namespace testkit {

int startFtpServer(QProcess* server, const QString& folder) {
    server->start(QStringLiteral("/usr/bin/python3"),
                  {sourceDir() + QStringLiteral("/tests/scripts/ftpserver.py"), folder,
                   QString::fromLatin1(LmInstallMgr::anonymousPassword)});
    if (!server->waitForStarted(10000) || !server->waitForReadyRead(20000))
        return 0;
    // Text that is no number also gives 0.
    return server->readLine().trimmed().toInt();
}

} // namespace testkit
