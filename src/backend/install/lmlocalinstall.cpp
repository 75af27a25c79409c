/*
 * Copies a work in two passes: the first only looks, the second writes. copy opens both root
 * folders, has filesOf and isRegular check and list the files, then runs copyFile on one name
 * after another. Paths stay relative to the two root descriptors, and openFolder walks them part
 * by part, so a link in the way shows up as a failed open. copyFile checks types again, since the
 * source can change between the passes. Files already renamed into place stay there when a later
 * one fails.
 */
#include "backend/install/lmlocalinstall.h"

#include "backend/install/lminstalledwork.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace {

using Result = LmLocalInstall::Result;

// Far beyond the data folder of any real work.
constexpr int maxDepth = 8;
constexpr int maxFiles = 100000;

/// A file descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        // The old descriptor moves into other and is closed when that dies. In openFolder the
        // parent thus closes at the end of each round, while the child lives on.
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

QString kindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

QString quoted(const QByteArray& path) {
    return QLatin1Char('"') + QFile::decodeName(path) + QLatin1Char('"');
}

// O_NOFOLLOW guards only the last part of a path, so name must be a single part; a link there
// makes the open fail.
int openSubfolder(int at, const char* name) {
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/// The folder at relative below root, reached without following a link;
/// made with its parents when create is set. missing tells that a part did
/// not exist.
Fd openFolder(int root, const QByteArray& relative, bool create, bool* missing = nullptr) {
    if (missing)
        *missing = false;
    // A duplicate, so closing it leaves the caller's root open. An empty relative has no part to
    // enter and returns this duplicate, the root itself.
    Fd folder(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    for (const QByteArray& part : relative.split('/')) {
        if (part.isEmpty())
            continue;
        if (part == "." || part == ".." || !folder.valid())
            return Fd();
        // EEXIST says nothing about what exists; a file or link of that name is caught by the open
        // that follows.
        if (create && ::mkdirat(folder.get(), part.constData(), 0755) != 0 && errno != EEXIST)
            return Fd();
        Fd next(openSubfolder(folder.get(), part.constData()));
        if (!next.valid()) {
            // errno is still that of the failed openat; a link or file in the way gives another
            // code and leaves missing false.
            if (missing)
                *missing = errno == ENOENT;
            return Fd();
        }
        folder = std::move(next);
    }
    return folder;
}

/// The names in a folder, sorted, without "." and "..".
std::vector<QByteArray> namesIn(int folder) {
    std::vector<QByteArray> names;
    // closedir closes the descriptor it was given, so a duplicate goes in. Both share one read
    // position: list a folder once per open, or the second listing starts where the first ended.
    const int fd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* const dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the copy order and the first reported problem
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

/// Adds the regular files below folder, as prefix + name, to files; false,
/// with why set, at the first entry that is neither a folder nor a regular
/// file.
bool listFiles(int folder, const QByteArray& prefix, int depth, QList<QByteArray>* files, QString* why) {
    for (const QByteArray& name : namesIn(folder)) {
        struct stat st;
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            *why = quoted(prefix + name) + QStringLiteral(" cannot be read");
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            Fd sub(openSubfolder(folder, name.constData()));
            // The data folder has depth 0. Files in a folder at depth 8 are still listed, but a
            // further folder found there is refused.
            if (depth >= maxDepth || !sub.valid()) {
                *why = quoted(prefix + name) + QStringLiteral(" cannot be read");
                return false;
            }
            if (!listFiles(sub.get(), prefix + name + '/', depth + 1, files, why))
                return false;
        } else if (S_ISREG(st.st_mode)) {
            files->append(prefix + name);
            // Checked after the append: 100000 files pass, one more ends the listing.
            if (files->size() > maxFiles) {
                *why = QStringLiteral("its data folder holds too many files");
                return false;
            }
        } else {
            *why = quoted(prefix + name) + QStringLiteral(" is ") + kindOf(st.st_mode);
            return false;
        }
    }
    return true;
}

/// Splits "a/b/c" into "a/b" and "c".
std::pair<QByteArray, QByteArray> split(const QByteArray& relative) {
    const int slash = relative.lastIndexOf('/');
    return {slash < 0 ? QByteArray() : relative.left(slash), relative.mid(slash + 1)};
}

/// The folder of relative below the source, reached without a link.
Fd sourceFolderOf(int root, const QByteArray& relative, QString* why) {
    const QByteArray folderPath = split(relative).first;
    bool missing = false;
    Fd folder(openFolder(root, folderPath, false, &missing));
    if (!folder.valid())
        *why = missing ? quoted(relative) + QStringLiteral(" does not exist")
                       : quoted(folderPath) + QStringLiteral(" is not a folder of the source");
    return folder;
}

/// Whether relative names a regular file below root, reached without a link.
bool isRegular(int root, const QByteArray& relative, QString* why) {
    const QByteArray name = split(relative).second;
    Fd folder(sourceFolderOf(root, relative, why));
    struct stat st;
    if (!folder.valid())
        return false;
    if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        *why = quoted(relative) + QStringLiteral(" cannot be read");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = quoted(relative) + QStringLiteral(" is ") + kindOf(st.st_mode);
        return false;
    }
    return true;
}

Result pump(int in, int out, const QAtomicInt* stop) {
    char buffer[65536];
    for (;;) {
        // Asked before every read, so at most one buffer of 64 KiB is still copied after a stop is
        // set.
        if (stop && stop->loadAcquire())
            return Result::Stopped;
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Result::Failed;
        if (got == 0)
            return Result::Installed;
        // write may take less than it was given: of 65536 bytes read and 40000 written, the next
        // round sends 25536 from offset 40000.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return Result::Failed;
            done += put;
        }
    }
}

/// Copies one regular file from below sourceRoot to the same place below
/// destRoot, through a temporary file renamed into place.
Result copyFile(int sourceRoot, int destRoot, const QByteArray& relative, const QAtomicInt* stop, QString* why) {
    const auto [folderPath, name] = split(relative);
    Fd from(sourceFolderOf(sourceRoot, relative, why));
    struct stat st;
    if (!from.valid())
        return Result::Refused;
    if (::fstatat(from.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        *why = quoted(relative) + QStringLiteral(" cannot be read");
        return Result::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = quoted(relative) + QStringLiteral(" is ") + kindOf(st.st_mode);
        return Result::Refused;
    }
    // The entry may have been swapped since fstatat: O_NOFOLLOW stops a link, O_NONBLOCK keeps a
    // pipe from hanging the open, and fstat judges what was really opened.
    Fd in(::openat(from.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid() || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = quoted(relative) + QStringLiteral(" is not a regular file that can be read");
        return in.valid() ? Result::Refused : Result::Failed;
    }
    Fd to(openFolder(destRoot, folderPath, true));
    QByteArray temp;
    Fd out;
    for (int n = 1; to.valid() && !out.valid() && n <= 100; ++n) {
        temp = '.' + name + ".lumora-part-" + QByteArray::number(n);
        // O_EXCL makes a name that already exists, even as a dangling link, fail with EEXIST; the
        // next number is then tried, as "-part-2" after "-part-1". Other errors end the loop at
        // once.
        out = Fd(::openat(to.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!out.valid() && errno != EEXIST)
            break;
    }
    if (!out.valid()) {
        *why = quoted(relative) + QStringLiteral(" cannot be written into the install folder");
        return Result::Failed;
    }
    Result result = pump(in.get(), out.get(), stop);
    // The rename stays within one folder and replaces an older file in a single step, so the final
    // name never shows a half-copied file.
    if (result == Result::Installed && ::renameat(to.get(), temp.constData(), to.get(), name.constData()) != 0)
        result = Result::Failed;
    // The temporary file is removed after a stop as well, but why is then left untouched: a stop
    // is not reported as an error.
    if (result != Result::Installed) {
        ::unlinkat(to.get(), temp.constData(), 0);
        if (result == Result::Failed)
            *why = quoted(relative) + QStringLiteral(" could not be copied");
    }
    return result;
}

/// The files to copy: the work's "File" entries, each inside its data
/// folder, or else every regular file of its data folder.
bool filesOf(const LmInstalledWork& work, int source, QList<QByteArray>* files, QString* why) {
    const QByteArray data = work.relativeDataFolder();
    if (!work.files().isEmpty()) {
        for (QByteArray file : work.files()) {
            if (file.startsWith("./"))
                file.remove(0, 2);
            // The added slash keeps "modules/texts/ztext/kjv2/ot" from passing for the folder
            // "modules/texts/ztext/kjv". A ".." further in passes this test and is refused by
            // openFolder.
            if (!file.startsWith(data + '/')) {
                *why = QStringLiteral("its file ") + quoted(file) + QStringLiteral(" lies outside its data folder");
                return false;
            }
            if (!isRegular(source, file, why))
                return false;
            files->append(file);
        }
        return true;
    }
    bool missing = false;
    Fd folder(openFolder(source, data, false, &missing));
    if (!folder.valid()) {
        // Without data the configuration is installed alone, as the
        // library does.
        if (missing)
            return true;
        *why = QStringLiteral("its data folder ") + quoted(data) + QStringLiteral(" is not a folder of the source");
        return false;
    }
    return listFiles(folder.get(), data + '/', 0, files, why);
}

} // namespace

LmLocalInstall::Result LmLocalInstall::copy(const LmInstalledWork& work, const QString& sourceFolder,
                                            const QString& installFolder, const QAtomicInt* stop, QString* why) {
    QString reason;
    // Every return goes through here, so a given why is overwritten each time and comes back empty
    // on success.
    const auto end = [why, &reason](Result result) {
        if (why)
            *why = reason;
        return result;
    };
    // fileName keeps the last part only, so the file lies directly in "mods.d"; a path without one
    // leaves "mods.d/", refused below.
    const QByteArray conf = "mods.d/" + QFile::encodeName(QFileInfo(work.confFile()).fileName());
    if (!work.found() || work.relativeDataFolder().isNull() || conf == "mods.d/") {
        reason = QStringLiteral("its data paths do not stay below \"modules/\"");
        return end(Result::Refused);
    }
    // Opened without O_NOFOLLOW, so the two roots themselves may be links. The descriptors keep to
    // the same folders even if these are renamed during the copy.
    Fd source(::open(QFile::encodeName(sourceFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Fd dest(::open(QFile::encodeName(installFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!source.valid() || !dest.valid()) {
        reason = QStringLiteral("the source or the install folder cannot be opened");
        return end(Result::Failed);
    }
    // Everything is checked before the first byte is written.
    QList<QByteArray> files;
    // A problem at this stage counts as Refused, a read error too, and leaves the install folder
    // unchanged.
    if (!filesOf(work, source.get(), &files, &reason) || !isRegular(source.get(), conf, &reason))
        return end(Result::Refused);
    // The configuration comes last: until it is in, no work is installed.
    files.append(conf);
    for (const QByteArray& file : files) {
        const Result result = copyFile(source.get(), dest.get(), file, stop, &reason);
        if (result != Result::Installed)
            return end(result);
    }
    return end(Result::Installed);
}
