/*
 * Assembles a SWORD library in a temporary folder and starts the backend on it. The fixture confs
 * are copied, their data is linked, and one additional conf declares more works over that same
 * data. The caller owns the folder and must keep it for as long as the backend is in use.
 */
#ifndef LUMORA_TESTS_BACKEND_WORKLIBRARY_H
#define LUMORA_TESTS_BACKEND_WORKLIBRARY_H

// A library of the fixture works plus a few more confs over the same data:
// another language, a cult work, names that sort by case, values with markup.

#include "backend/managers/cswordbackend.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace worklibrary {

// Each section points to the data of lmtestbible or lmtestcomm, so no data files are needed. The
// names alpha, Beta and gamma reveal the kind of sorting: by character code Beta comes first,
// ignoring case alpha does.
inline const char* extraConfs() {
    return "[LmTestBibleDe]\n"
           "DataPath=./modules/texts/ztext/lmtestbible/\n"
           "ModDrv=zText\nSourceType=OSIS\nEncoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\n"
           "Versification=KJV\nLang=de\nDescription=Deutsche Testbibel\n"
           "[alpha]\n"
           "DataPath=./modules/comments/zcom/lmtestcomm/\n"
           "ModDrv=zCom\nSourceType=OSIS\nEncoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\n"
           "Versification=KJV\nLang=de\nDescription=alpha\n"
           "[Beta]\n"
           "DataPath=./modules/comments/zcom/lmtestcomm/\n"
           "ModDrv=zCom\nSourceType=OSIS\nEncoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\n"
           "Versification=KJV\nLang=de\nDescription=Beta\n"
           "[gamma]\n"
           "DataPath=./modules/comments/zcom/lmtestcomm/\n"
           "ModDrv=zCom\nSourceType=OSIS\nEncoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\n"
           "Versification=KJV\nLang=en\nDescription=gamma\n"
           "[LmTestCult]\n"
           "DataPath=./modules/comments/zcom/lmtestcomm/\n"
           "ModDrv=zCom\nSourceType=OSIS\nEncoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\n"
           "Versification=KJV\nLang=en\n"
           "Category=Cults / Unorthodox / Questionable Material\n"
           "Description=A <b>cult</b> & more\n"
           "About=First line\\par Second <i>line</i>\n"
           "Version=1.5\n"
           "DistributionLicense=<a href=\"x\">GPL</a> & co\n"
           "CopyrightHolder=Someone <someone@example.org>\n"
           "LCSH=Bible & <more>\n";
}

/// Builds the library in dir, points SWORD at it and loads the shared backend.
inline CSwordBackend* load(QTemporaryDir& dir) {
    const QString lib = dir.path();
    QDir().mkpath(lib + "/mods.d");
    const QString fixtures = testkit::fixtureLibrary();
    for (const QString& conf : QDir(fixtures + "/mods.d").entryList(QDir::Files))
        QFile::copy(fixtures + "/mods.d/" + conf, lib + "/mods.d/" + conf);
    // The data is linked and not copied, so anything written below lib/modules would end up in the
    // fixtures.
    QFile::link(fixtures + "/modules", lib + "/modules");
    QFile extra(lib + "/mods.d/lmextra.conf");
    if (extra.open(QIODevice::WriteOnly))
        extra.write(extraConfs());
    // Closing flushes the text to disk before the backend reads the confs.
    extra.close();
    return testkit::startBackend({lib});
}

} // namespace worklibrary

#endif
