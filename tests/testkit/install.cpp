/*
 * Prepares what install tests work on: ports, copied works, archives and sources, and reads back
 * model rows and Qt messages. The message log is shared by the whole process: collect() appends to
 * the list behind messageLog() and then forwards to the handler that startMessageLog() saved.
 */
#include "testkit/install.h"

#include "testkit/testkit.h"
#include "util/directory.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testkit {

namespace {

QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    messageLog() << message;
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

int loopbackPort(int* keep) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname() then reads back.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // With a listening socket the kernel completes connections although nobody accepts them, so a
    // client connects and then waits. Without one, a connection attempt is refused.
    if (keep) {
        ::listen(fd, 8);
        *keep = fd;
    } else {
        ::close(fd);
    }
    return ntohs(addr.sin_port);
}

void copyWork(const QString& from, const QString& folder, const QString& conf, const QString& data) {
    // QFile::copy() does not create folders, so they are made first. It does not overwrite either:
    // an existing conf stays as it is.
    QDir().mkpath(folder + QStringLiteral("/mods.d"));
    QDir().mkpath(folder + QLatin1Char('/') + data);
    QFile::copy(from + QStringLiteral("/mods.d/") + conf, folder + QStringLiteral("/mods.d/") + conf);
    util::directory::copyRecursive(from + QLatin1Char('/') + data, folder + QLatin1Char('/') + data);
}

bool makeTar(const QString& out, const QStringList& entries) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList() << sourceDir() + QStringLiteral("/tests/scripts/maketar.py") << out << entries);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

sword::InstallSource localSource(const QString& caption, const QString& folder) {
    sword::InstallSource s("DIR");
    s.caption = caption.toUtf8().constData();
    s.source = "local";
    s.directory = folder.toUtf8().constData();
    s.uid = "local";
    return s;
}

QStringList leafTexts(const QAbstractItemModel* model) {
    QStringList names;
    // The queue makes the walk breadth-first. If the root holds A, with children a1 and a2, and
    // then a childless B, the result is B, a1, a2. Only column 0 is followed.
    QList<QModelIndex> queue{QModelIndex()};
    while (!queue.isEmpty()) {
        const QModelIndex parent = queue.takeFirst();
        for (int i = 0; i < model->rowCount(parent); ++i) {
            const QModelIndex index = model->index(i, 0, parent);
            if (model->rowCount(index) > 0)
                queue << index;
            else
                names << index.data().toString();
        }
    }
    return names;
}

void startMessageLog() { g_previous = qInstallMessageHandler(collect); }

void stopMessageLog() { qInstallMessageHandler(nullptr); }

QStringList& messageLog() {
    // Returning the static list by reference lets collect() and the tests work on the same list.
    static QStringList log;
    return log;
}

} // namespace testkit
