// P5: building the full-text index of the Debian KJV, against SWORD's own
// index builder and against reading the stripped text alone; P5c the same
// for the Debian WEB against SWORD's own index builder.

#include <algorithm>
#include <cstdio>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

/// Runs SWORD's mkfastmod on a copy of the work in a library of its own;
/// milliseconds, or a negative number when it could not run.
double timeMkfastmod(const QString& work, const QString& dataPath) {
    QTemporaryDir lib;
    const QString target = lib.path() + "/modules/texts/ztext/" + work;
    QDir().mkpath(target);
    QDir().mkpath(lib.path() + "/mods.d");
    const QDir source(dataPath);
    for (const QString& f : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(f), target + "/" + f))
            return -1;
    QString conf = systemLibrary() + "/mods.d/" + work + ".conf";
    if (!QFile::exists(conf))
        conf = systemLibrary() + "/mods.d/" + work.toLower() + ".conf";
    if (!QFile::copy(conf, lib.path() + "/mods.d/" + work.toLower() + ".conf"))
        return -1;

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SWORD_PATH", lib.path());
    env.insert("HOME", lib.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(lib.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start("mkfastmod", {work});
    if (!p.waitForFinished(600000))
        return -1;
    const double ms = t.nsecsElapsed() / 1e6;
    if (!QDir(target + "/lucene").exists())
        return -1;
    return ms;
}

} // namespace

void benchIndex() {
    CSwordBackend* backend = CPointers::backend();
    CSwordModuleInfo* kjv = backend->findModuleByName(QStringLiteral("engKJV2006eb"));
    if (!kjv) {
        std::printf("P5 not measured: engKJV2006eb is not installed\n");
        return;
    }

    // The same text options as the index build, then the text alone; run
    // before and after the build so that both sides meet a warm cache.
    sword::SWModule* mod = kjv->module();
    auto bareLoop = [&] {
        for (mod->setPosition(sword::TOP); !mod->popError(); mod->increment())
            mod->stripText();
    };
    // Alternating runs, so that a busy machine weighs on both sides alike.
    double bare = 1e300, ours = 1e300;
    for (int i = 0; i < 3; ++i) {
        bare = std::min(bare, bestOf(1, bareLoop));
        ours = std::min(ours, bestOf(1, [kjv] { kjv->buildIndex(); }));
    }
    if (!kjv->hasIndex()) {
        std::printf("P5 not measured: the index was not built\n");
        return;
    }

    const double mkfastmod = timeMkfastmod(kjv->name(), kjv->config(CSwordModuleInfo::AbsoluteDataPath));
    if (mkfastmod > 0)
        ratioLine("P5 full index of the KJV", "buildIndex", ours, "mkfastmod", mkfastmod);
    else
        std::printf("P5 not measured against mkfastmod: it did not run (buildIndex %.1f ms)\n", ours);
    ratioLine("P5b full index of the KJV", "buildIndex", ours, "stripped text alone", bare);

    sword::ListKey noScope;
    for (const char* query : {"love AND world", "strong:G0025", "\"only begotten Son\""}) {
        bool found = false;
        const double ms = bestOf(5, [&] { found = kjv->searchIndexed(QString::fromUtf8(query), noScope); });
        std::printf("P5 search %s: %.2f ms, %d hits\n", query, ms,
                    found ? static_cast<int>(kjv->searchResult().getCount()) : 0);
    }
    std::fflush(stdout);
    kjv->deleteIndex();

    // P5c: a work with notes, headings and the deuterocanon, against SWORD's
    // own index builder on the same work.
    CSwordModuleInfo* web = backend->findModuleByName(QStringLiteral("engWEB2015eb"));
    if (!web) {
        std::printf("P5c not measured: engWEB2015eb is not installed\n");
        return;
    }
    double oursWeb = 1e300;
    for (int i = 0; i < 2; ++i)
        oursWeb = std::min(oursWeb, bestOf(1, [web] { web->buildIndex(); }));
    const double mkfastmodWeb = timeMkfastmod(web->name(), web->config(CSwordModuleInfo::AbsoluteDataPath));
    if (web->hasIndex() && mkfastmodWeb > 0)
        ratioLine("P5c full index of the WEB", "buildIndex", oursWeb, "mkfastmod", mkfastmodWeb);
    else
        std::printf("P5c not measured: the index or mkfastmod did not run\n");
    web->deleteIndex();
}

} // namespace bench
