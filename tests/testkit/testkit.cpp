/*
 * Gives tests their folders, simple file access and ways to run programs. Source, build and
 * fixture folders come from environment variables and are empty strings when these are unset.
 * runProgram() hands the captured output back to the caller, while runSelf() starts the current
 * test program again, echoes its output and reports only success or failure.
 */
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QtGlobal>

#include <cstdio>

#include <rawfiles.h>

namespace testkit {

QString fixtureLibrary() { return QString::fromLocal8Bit(qgetenv("LUMORA_FIXTURES")); }

QString systemLibrary() { return QStringLiteral("/usr/share/sword"); }

QString sourceDir() { return QString::fromLocal8Bit(qgetenv("LUMORA_SOURCE_DIR")); }

QString buildDir() { return QString::fromLocal8Bit(qgetenv("LUMORA_BUILD_DIR")); }

QString homeDir() { return QDir::homePath(); }

// Rewrites sword.conf on each call, so earlier folders don't add up. The folders A and B give
// DataPath=A and AugmentPath=B; an empty list leaves just the section header.
void useLibraries(const QStringList& folders) {
    QDir().mkpath(homeDir() + "/.sword");
    QFile f(homeDir() + "/.sword/sword.conf");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        qFatal("testkit: cannot write sword.conf");
    QTextStream out(&f);
    out << "[Install]\n";
    for (int i = 0; i < folders.size(); ++i)
        out << (i == 0 ? "DataPath=" : "AugmentPath=") << folders.at(i) << "\n";
}

// A file that can't be opened gives an empty string, as an empty file does.
QString readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    // Missing parent folders are made first, because opening a file for writing does not create
    // them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

Run runProgram(const QString& program, const QStringList& args, const QStringList& env) {
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Entries replace inherited variables of the same name. Only the first equals sign separates,
    // so A=b=c sets A to b=c.
    for (const QString& entry : env)
        environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
    p.setProcessEnvironment(environment);
    p.start(program, args);
    Run r;
    // This is also false when the program could not be started. Either way the result goes back
    // without any output, and the second wait lets a killed process end before its QProcess is
    // destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus();
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

bool addPersonalCommentary(const QString& library) {
    // The steps depend on their order: the data folder must exist before createModule() puts files
    // in it, and the conf that announces the work is written only once the data are there.
    const QString data = library + QStringLiteral("/modules/comments/rawfiles/personal/");
    return QDir().mkpath(data) && sword::RawFiles::createModule(QFile::encodeName(data).constData()) == 0
           && writeBytes(library + QStringLiteral("/mods.d/personal.conf"),
                         "[Personal]\nDataPath=./modules/comments/rawfiles/personal/\n"
                         "ModDrv=RawFiles\nSourceType=Plain\nEncoding=UTF-8\nLang=en\n"
                         "Versification=KJV\nDescription=Personal commentary\n");
}

bool runSelf(const QStringList& args, const QStringList& env, int timeoutMs) {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer build runs several times slower: its time limits are
    // three times the usual ones.
    timeoutMs *= 3;
#endif
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The logging rule is set after this loop, so it wins over one given in env.
    for (const QString& entry : env)
        environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
    // The program's own log is quiet without --debug.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    p.setProcessEnvironment(environment);
    // Merging the channels keeps errors and normal output together in one stream, which is echoed
    // below even when the run failed.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), args);
    const bool ended = p.waitForFinished(timeoutMs);
    if (!ended)
        p.kill();
    // After a kill this waits for the process to end, so that the remaining output can be read; if
    // it has already finished, the call returns at once.
    p.waitForFinished();
    std::fputs(p.readAll().constData(), stdout);
    std::fflush(stdout);
    // The exit code means nothing after a crash, so the exit status is checked before it.
    return ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace testkit
