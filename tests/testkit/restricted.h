#ifndef LUMORA_TESTKIT_RESTRICTED_H
#define LUMORA_TESTKIT_RESTRICTED_H

#include <QString>
#include <functional>

namespace testkit {

/// Tests run as root, who may write anywhere. Runs body in a forked child
/// that has dropped to the user "nobody" (when run as root) and returns the
/// child's result (body's return value), -1 when the child could not be run,
/// or 128 + the signal when it died of one.
int runUnprivileged(const std::function<int()>& body);

/// Lets other users enter and read the folder; with writable also write it.
/// The test's own temporary folder is closed to them, so a folder for an
/// unprivileged child is made in the system's temporary folder
/// (QTemporaryDir(QDir::tempPath() + "/lumora-XXXXXX")).
bool openForOthers(const QString& folder, bool writable = false);

/// Runs body in a forked child with a private mount namespace in which a
/// tmpfs of the given size is mounted on a fresh folder, handed to body.
/// Returns body's result, -1 when the file system could not be made, or
/// 128 + the signal when the child died of one.
int runInSmallFileSystem(int kibibytes, const std::function<int(const QString& folder)>& body);

/// Fills the file system holding folder until no byte more fits.
void fillFileSystem(const QString& folder);

} // namespace testkit

#endif
