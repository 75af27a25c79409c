// P5: building the full-text index of the Debian KJV, against SWORD's own
// index builder and against reading the stripped text alone; P5c the same
// for the Debian WEB and P5d for the Debian StrongsGreek against SWORD's own
// index builder. Each side runs as often as the other, in turns; the CPU
// time is printed beside the wall time, as our build indexes on a second
// thread.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <listkey.h>
#include <swmodule.h>

#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "benchfigures.h"
#include "util/cpointers.h"

namespace bench {

namespace {

/// The best wall and CPU times of several runs, in milliseconds.
struct Times {
    double wall = 1e300;
    double cpu = 1e300;
    void add(double w, double c) {
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
    }
    bool measured() const { return wall < 1e300; }
};

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double childrenCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

/// One build of the work's index by our backend.
void timeBuildIndex(CSwordModuleInfo* work, Times& times) {
    QElapsedTimer t;
    const double cpu = processCpuMs();
    t.start();
    work->buildIndex();
    const double wall = t.nsecsElapsed() / 1e6;
    times.add(wall, processCpuMs() - cpu);
}

/// One run of SWORD's mkfastmod on a copy of the work in a library of its
/// own (the copy untimed); false when it could not run.
bool timeMkfastmod(const QString& work, Times& times) {
    QString conf = systemLibrary() + "/mods.d/" + work.toLower() + ".conf";
    if (!QFile::exists(conf))
        conf = systemLibrary() + "/mods.d/" + work + ".conf";
    QString dataPath;
    QFile confFile(conf);
    if (confFile.open(QIODevice::ReadOnly))
        for (const QByteArray& line : confFile.readAll().split('\n'))
            if (line.startsWith("DataPath="))
                dataPath = QString::fromUtf8(line.mid(9).trimmed());
    if (dataPath.isEmpty() || dataPath.contains(QLatin1String("..")))
        return false;
    // A lexicon's data path ends in the stem of its files.
    const QString folder = dataPath.endsWith('/') ? dataPath : QFileInfo(dataPath).path();

    QTemporaryDir lib;
    const QString target = lib.path() + "/" + folder;
    QDir().mkpath(target);
    QDir().mkpath(lib.path() + "/mods.d");
    const QDir source(systemLibrary() + "/" + folder);
    for (const QString& f : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(f), target + "/" + f))
            return false;
    if (!QFile::copy(conf, lib.path() + "/mods.d/" + work.toLower() + ".conf"))
        return false;

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SWORD_PATH", lib.path());
    env.insert("HOME", lib.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(lib.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    const double cpu = childrenCpuMs();
    QElapsedTimer t;
    t.start();
    p.start("mkfastmod", {work});
    if (!p.waitForFinished(600000))
        return false;
    const double wall = t.nsecsElapsed() / 1e6;
    const double used = childrenCpuMs() - cpu;
    QDirIterator index(target, {"lucene"}, QDir::Dirs, QDirIterator::Subdirectories);
    if (!index.hasNext() && !QDir(target + "/lucene").exists())
        return false;
    times.add(wall, used);
    return true;
}

void timesLine(const char* label, const Times& ours, const Times& mkfastmod) {
    std::printf("%s: buildIndex %.1f ms (CPU %.1f ms), mkfastmod %.1f ms (CPU %.1f ms), CPU ratio %.2f, ratio %.2f\n",
                label, ours.wall, ours.cpu, mkfastmod.wall, mkfastmod.cpu,
                mkfastmod.cpu > 0 ? ours.cpu / mkfastmod.cpu : 0.0,
                mkfastmod.wall > 0 ? ours.wall / mkfastmod.wall : 0.0);
    std::fflush(stdout);
}

/// Our builds and mkfastmod's in turns, the same number of each.
bool compareBuilds(CSwordModuleInfo* work, int runs, Times& ours, Times& mkfastmod) {
    bool ran = true;
    for (int i = 0; i < runs; ++i) {
        timeBuildIndex(work, ours);
        ran = timeMkfastmod(work->name(), mkfastmod) && ran;
    }
    return ran && work->hasIndex();
}

} // namespace

namespace {

void benchKjvIndex(CSwordBackend* backend) {
    CSwordModuleInfo* kjv = backend->findModuleByName(QStringLiteral("engKJV2006eb"));
    if (!kjv) {
        std::printf("P5 not measured: engKJV2006eb is not installed\n");
        return;
    }
    // The same text options as the index build, then the text alone.
    sword::SWModule* mod = kjv->module();
    auto bareLoop = [&] {
        for (mod->setPosition(sword::TOP); !mod->popError(); mod->increment())
            mod->stripText();
    };
    // Alternating runs, so that a busy machine weighs on both sides alike.
    double bare = 1e300;
    Times ours, mkfastmod;
    bool ran = true;
    for (int i = 0; i < 3; ++i) {
        bare = std::min(bare, bestOf(1, bareLoop));
        timeBuildIndex(kjv, ours);
        ran = timeMkfastmod(kjv->name(), mkfastmod) && ran;
    }
    if (!kjv->hasIndex()) {
        std::printf("P5 not measured: the index was not built\n");
        return;
    }
    if (ran)
        timesLine("P5 full index of the KJV", ours, mkfastmod);
    else
        std::printf("P5 not measured against mkfastmod: it did not run (buildIndex %.1f ms)\n", ours.wall);
    ratioLine("P5b full index of the KJV", "buildIndex", ours.wall, "stripped text alone", bare);

    sword::ListKey noScope;
    for (const char* query : {"love AND world", "strong:G0025", "\"only begotten Son\""}) {
        bool found = false;
        const double ms = bestOf(5, [&] { found = kjv->searchIndexed(QString::fromUtf8(query), noScope); });
        std::printf("P5 search %s: %.2f ms, %d hits\n", query, ms,
                    found ? static_cast<int>(kjv->searchResult().getCount()) : 0);
    }
    std::fflush(stdout);
    kjv->deleteIndex();
}

} // namespace

void benchIndex(const std::function<bool(const char*)>& wanted) {
    CSwordBackend* backend = CPointers::backend();
    if (wanted("P5") || wanted("P5b"))
        benchKjvIndex(backend);

    // P5c: a work with notes, headings and the deuterocanon; P5d: a lexicon.
    const struct {
        const char* figure;
        const char* work;
        const char* label;
        int runs;
    } others[] = {{"P5c", "engWEB2015eb", "P5c full index of the WEB", 2},
                  {"P5d", "StrongsGreek", "P5d full index of StrongsGreek", 3}};
    for (const auto& other : others) {
        if (!wanted(other.figure))
            continue;
        CSwordModuleInfo* work = backend->findModuleByName(QString::fromLatin1(other.work));
        if (!work) {
            std::printf("%s not measured: %s is not installed\n", other.figure, other.work);
            continue;
        }
        Times oursOther, mkfastmodOther;
        if (compareBuilds(work, other.runs, oursOther, mkfastmodOther))
            timesLine(other.label, oursOther, mkfastmodOther);
        else
            std::printf("%s not measured: the index or mkfastmod did not run\n", other.figure);
        work->deleteIndex();
    }
}

} // namespace bench
