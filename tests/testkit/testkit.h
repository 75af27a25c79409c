#ifndef LUMORA_TESTKIT_H
#define LUMORA_TESTKIT_H

#include <QProcess>
#include <QString>
#include <QStringList>

/// Helpers shared by the test programs. Every test runs in a fresh HOME
/// whose .sword/sword.conf names the fixture library (see run-isolated.sh).
namespace testkit {

/// The folder of the fixture library built by the test build.
QString fixtureLibrary();

/// The folder of the system's SWORD works installed from Debian packages.
QString systemLibrary();

/// The source tree and the build tree.
QString sourceDir();
QString buildDir();

/// The fresh home folder of this test run.
QString homeDir();

/// Rewrites $HOME/.sword/sword.conf so that the library reads exactly these
/// install folders: the first as DataPath, the others as AugmentPath.
void useLibraries(const QStringList& folders);

/// Runs util::directory::initDirectoryCache() once and fails loudly when it
/// cannot find the data folders of the build tree.
bool initDirectories();

/// Reads a whole file as UTF-8, or an empty string.
QString readFile(const QString& path);

/// Reads a whole file's bytes, or nothing.
QByteArray readBytes(const QString& path);

/// Writes the bytes as the whole file, making its folder first; false when
/// any of it could not be written.
bool writeBytes(const QString& path, const QByteArray& bytes);

/// How a program run ended; a run that did not end within a minute was
/// killed and counts as a crash with exit code -1.
struct Run {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;
};

/// Runs the program to its end with the test's environment plus the given
/// entries ("NAME=value").
Run runProgram(const QString& program, const QStringList& args, const QStringList& env = {});

/// Adds an empty personal commentary "Personal" (RawFiles, KJV
/// versification) to the library folder, as an install of one leaves it.
bool addPersonalCommentary(const QString& library);

/// Runs this test program again with the arguments and the test's
/// environment plus the given entries ("NAME=value"), its debug lines off;
/// what it writes goes to this program's standard output. True when it ends
/// within the time (three times as long in the sanitizer build) with exit
/// code 0; past the time it is killed.
bool runSelf(const QStringList& args, const QStringList& env, int timeoutMs);

} // namespace testkit

#endif
