/*
 * Runs test bodies in forked children, so that dropped privileges and private mounts stay out of
 * the test process. Both runners fork, set up the child, run the body and exit with the low eight
 * bits of its result, which the parent collects through childResult(). Changes the body makes to
 * variables are lost with the child.
 */
#include "testkit/restricted.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

namespace {
const uid_t nobodyId = 65534;

/// The child's exit code, -1 when it could not set itself up (255), and
/// 128 + the signal when it died of one, so that a crash never reads as a skip.
int childResult(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    // Bodies should return small values: 255 reads as a failed setup, and 139 looks the same as
    // death by signal 11.
    const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    return rc == 255 ? -1 : rc;
}
}

int runUnprivileged(const std::function<int()>& body) {
    // Output still buffered at the fork would be printed by both processes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    // The groups go before the user, because after setuid() the child no longer has the right to
    // change them.
    if (pid == 0) {
        // A test run by an ordinary user is unprivileged already.
        if (geteuid() == 0
            && (setgroups(0, nullptr) != 0 || setgid(nobodyId) != 0 || setuid(nobodyId) != 0))
            _exit(255);
        const int rc = body();
        std::fflush(nullptr);
        // _exit() skips the exit handlers and static destructors inherited from the parent, and
        // also the stdio flush, which is why that is done by hand.
        _exit(rc & 0xff);
    }
    return childResult(pid);
}

bool openForOthers(const QString& folder, bool writable) {
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                               | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                               | QFile::ExeOther;
    if (writable)
        perms |= QFile::WriteGroup | QFile::WriteOther;
    return QFile::setPermissions(folder, perms);
}

int runInSmallFileSystem(int kibibytes, const std::function<int(const QString&)>& body) {
    QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/lumora-smallfs-XXXXXX"));
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        char* const folder = name.data();
        // mkdtemp() writes the final name into the buffer that folder points to. Making all mounts
        // private keeps the tmpfs from spreading to the parent's namespace.
        if (mkdtemp(folder) == nullptr || unshare(CLONE_NEWNS) != 0
            || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(255);
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
        if (mount("tmpfs", folder, "tmpfs", 0, options.constData()) != 0)
            _exit(255);
        const int rc = body(QString::fromLocal8Bit(folder));
        std::fflush(nullptr);
        // A mount point can't be removed, so the unmount comes first; it fails if the body left a
        // file open there.
        umount(folder);
        rmdir(folder);
        _exit(rc & 0xff);
    }
    return childResult(pid);
}

void fillFileSystem(const QString& folder) {
    QFile filler(folder + QStringLiteral("/.filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    // Each block size is written until it no longer fits and is then halved, from 4096 down to 1,
    // so even the last bytes are used. The file is unbuffered so that a full disk shows in the
    // write itself.
    for (int size = block.size(); size > 0; size /= 2)
        while (filler.write(block.constData(), size) == size) {
        }
}

} // namespace testkit
