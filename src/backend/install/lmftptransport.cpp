/*
 * Two ways of dealing with an FTP server. During a folder copy the overridden getDirList() and
 * getURL() check what the base class does: the first bound passed or odd name found goes through
 * refuse(), which sets a flag that makes later calls return at once. Separately, probe() opens its
 * own control connection, logs in and changes folder step by step, turning the first failing reply
 * into a reason. ControlConnection returns reply codes as positive numbers, with 0 for no answer
 * in time and -1 for a broken connection, and probe() relies on that split.
 */
#include "backend/install/lmftptransport.h"

#include <QObject>
#include <QtGlobal>

#include <cstring>

#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LmFtpTransport::LmFtpTransport(const char* host, sword::StatusReporter* statusReporter, QString* failure)
    : sword::CURLFTPTransport(host, statusReporter), m_failure(failure) {}

// Control characters are refused along with both kinds of slash; bytes from 0x80 up pass, so names
// in UTF-8 or another 8-bit encoding are accepted.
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
    // Only the first refusal is reported, since later ones would hide the cause.
    if (m_failure && !m_refused)
        *m_failure = why;
    m_refused = true;
    // The library's folder copy ends at its next check of the flag.
    term = true;
    return {};
}

// The first URL ever asked for becomes the root, so one transport object serves one folder copy.
// With the root "host/mods/", the URL "host/mods/a/b/" leaves "a/b" and gives 2, and the root
// itself gives 0.
int LmFtpTransport::depthOf(const QByteArray& url) {
    if (m_root.isNull())
        m_root = url;
    // A URL outside the root gets a depth just past the bound, so the caller's depth check refuses
    // it too.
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
    // The count runs over all listings of this object, so many small folders reach the bound just
    // as one huge folder does.
    m_entries += qint64(list.size());
    if (m_entries > maxListedEntries)
        return refuse(QObject::tr("its folders list more than %1 entries").arg(maxListedEntries));
    // One bad name drops the whole listing, so the caller never gets a part of it to work with.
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

namespace {

/// The control connection of a probe: commands and their replies, every wait
/// bounded by one deadline.
class ControlConnection {
public:
    // The deadline is a point in time in milliseconds since the epoch, not a duration, so it does
    // not start anew with each command.
    explicit ControlConnection(qint64 deadline)
        : m_deadline(deadline) {}
    ~ControlConnection() {
        if (m_socket >= 0)
            ::close(m_socket);
    }

    /// Connects to "host" or "host:port" (port 21 by default); a reason when
    /// that fails.
    QString open(const QByteArray& server) {
        QByteArray host = server;
        QByteArray port = "21";
        const int colon = server.lastIndexOf(':');
        // Only a single colon separates a port. "host:2121" is split, while an IPv6 address such
        // as "::1" has several colons and stays whole with port 21.
        if (colon > 0 && server.indexOf(':') == colon) {
            host = server.left(colon);
            port = server.mid(colon + 1);
        }
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (host.isEmpty() || getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0 || !found)
            return QObject::tr("the server's name is not known");
        QString reason = QObject::tr("the server cannot be reached");
        // A name may have several addresses; they are tried in order until one connects, all
        // against the same deadline. The winning socket goes to m_socket and is closed by the
        // destructor, the others are closed here.
        for (addrinfo* a = found; a && m_socket < 0; a = a->ai_next) {
            // Non-blocking, so connect() returns at once with EINPROGRESS and the waiting is done
            // in waitFor(), where the deadline applies.
            const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0)
                continue;
            if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
                m_socket = fd;
                break;
            }
            if (errno == EINPROGRESS) {
                const int ready = waitFor(fd, POLLOUT);
                int error = 0;
                socklen_t length = sizeof error;
                // A socket also becomes writable when the connection attempt has failed; SO_ERROR
                // tells which of the two happened.
                if (ready > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                    m_socket = fd;
                    break;
                }
                if (ready == 0)
                    reason = QObject::tr("the server did not answer in time");
            }
            ::close(fd);
        }
        freeaddrinfo(found);
        return m_socket < 0 ? reason : QString();
    }

    /// The code of the server's next reply (the last line of a reply of
    /// several lines); 0 when none came in time, -1 when the connection broke.
    int reply() {
        for (;;) {
            const int end = m_buffer.indexOf("\r\n");
            if (end >= 0) {
                // Only one line is taken out. Bytes after it stay in m_buffer for the next call,
                // since one recv() may bring several lines or half of one.
                const QByteArray line = m_buffer.left(end);
                m_buffer.remove(0, end + 2);
                // "220-Welcome" has a dash after the code and is skipped as part of a longer
                // reply; "220 Ready" has a space, ends the reply and gives 220.
                if (line.size() >= 4 && line[3] == ' ' && std::isdigit(static_cast<unsigned char>(line[0])))
                    return line.left(3).toInt();
                continue;
            }
            // A reply far longer than any server writes is no reply.
            if (m_buffer.size() > 65536)
                return -1;
            const int ready = waitFor(m_socket, POLLIN);
            if (ready <= 0)
                return ready;
            char chunk[4096];
            const ssize_t got = ::recv(m_socket, chunk, sizeof chunk, 0);
            // 0 means that the server closed the connection, which ends the wait just as an error
            // does.
            if (got <= 0)
                return -1;
            m_buffer.append(chunk, int(got));
        }
    }

    /// Sends one command and returns the code of its reply.
    int command(const QByteArray& verb, const QByteArray& argument) {
        const QByteArray line = verb + ' ' + argument + "\r\n";
        const char* data = line.constData();
        qint64 left = line.size();
        while (left > 0) {
            if (waitFor(m_socket, POLLOUT) <= 0)
                return 0;
            // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise
            // SIGPIPE and by default end the program. send() may also take only part of the line,
            // hence the loop.
            const ssize_t sent = ::send(m_socket, data, std::size_t(left), MSG_NOSIGNAL);
            if (sent <= 0)
                return -1;
            data += sent;
            left -= sent;
        }
        return reply();
    }

private:
    /// 1 when the socket is ready, 0 at the deadline, -1 on an error.
    int waitFor(int fd, short events) {
        // Waits in slices of at most one second and works out the time left anew for each. A slice
        // that runs out or a signal (EINTR) only leads to the next round.
        for (;;) {
            const qint64 left = m_deadline - QDateTime::currentMSecsSinceEpoch();
            if (left <= 0)
                return 0;
            pollfd p{fd, events, 0};
            const int ready = ::poll(&p, 1, int(std::min<qint64>(left, 1000)));
            // An error flag counts as failure only when the wanted event is absent; otherwise the
            // caller's next socket call finds the error itself.
            if (ready > 0)
                return (p.revents & (POLLERR | POLLNVAL)) && !(p.revents & events) ? -1 : 1;
            if (ready < 0 && errno != EINTR)
                return -1;
        }
    }

    qint64 m_deadline;
    int m_socket = -1;
    QByteArray m_buffer;
};

/// Whether the text can go into one command line of the control connection.
bool plainArgument(const QByteArray& text) {
    // A carriage return or line feed inside an argument would end the command line early and start
    // another command.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

QString LmFtpTransport::probe(const QByteArray& server, const QByteArray& folder, const QByteArray& user,
                              const QByteArray& password, long timeoutMillis) {
    if (!plainArgument(server) || !plainArgument(folder) || !plainArgument(user) || !plainArgument(password))
        return QObject::tr("the source's address cannot be used");
    // A timeout of zero or less means ten seconds.
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + (timeoutMillis > 0 ? timeoutMillis : 10000);
    ControlConnection control(deadline);
    const QString unreachable = control.open(server);
    if (!unreachable.isEmpty())
        return unreachable;
    // A reply that came not in time or a connection that broke tells that;
    // else the step that was refused does.
    const auto broken = [](int code) {
        return code == 0 ? QObject::tr("the server did not answer in time")
                         : QObject::tr("the server cannot be reached");
    };
    // 421 is the server's notice that it is closing the connection, so it is reported like a
    // broken one and not as a refusal of the current step.
    const auto refused = [](int code) { return code <= 0 || code == 421; };
    const int greeting = control.reply();
    if (greeting != 220)
        return refused(greeting) ? broken(greeting)
                                 : QObject::tr("the server refused the connection (%1)").arg(greeting);
    int code = control.command("USER", user);
    // USER alone may complete the login with 230; the password is sent only when the server asks
    // for more.
    if (code == 331 || code == 332)
        code = control.command("PASS", password);
    if (code != 230 && code != 202)
        return refused(code) ? broken(code) : QObject::tr("the server refused the login");
    // The folder is entered one level at a time from where the login lands. "/pub/works/" splits
    // into "", "pub", "works" and "", and the empty parts are skipped.
    for (const QByteArray& part : folder.split('/')) {
        if (part.isEmpty())
            continue;
        code = control.command("CWD", part);
        if (code < 200 || code >= 300)
            return refused(code) ? broken(code)
                                 : QObject::tr("the server has no folder \"%1\"").arg(QString::fromUtf8(folder));
    }
    // The answer is ignored, because the folder has already been reached.
    control.command("QUIT", QByteArray());
    return QString();
}
