#ifndef LUMORA_TESTS_RENDERFIXTURE_H
#define LUMORA_TESTS_RENDERFIXTURE_H

// Starts the shared backend on the fixture library and the Debian works.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "backend/managers/cswordbackend.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

namespace renderfixture {

/**
 * A library of extra configurations over the fixture data: the fixture book
 * with other display levels. Made in the test's home folder.
 */
inline QString extraLibrary() {
    const QString dir = testkit::homeDir() + QStringLiteral("/extra-library");
    QDir().mkpath(dir + QStringLiteral("/mods.d"));
    QFile::link(testkit::fixtureLibrary() + QStringLiteral("/modules"), dir + QStringLiteral("/modules"));
    const QString data = testkit::sourceDir() + QStringLiteral("/tests/backend/rendering/data");
    for (const QString& conf : QDir(data).entryList({QStringLiteral("*.conf")}))
        QFile::copy(data + QLatin1Char('/') + conf, dir + QStringLiteral("/mods.d/") + conf);
    return dir;
}

inline bool start() {
    const QStringList libraries{testkit::fixtureLibrary(), testkit::systemLibrary(), extraLibrary()};
    return CPointers::backend() || testkit::startBackend(libraries);
}

inline CSwordModuleInfo* work(const char* name) {
    return CPointers::backend()->findModuleByName(QString::fromLatin1(name));
}

inline int count(const QString& text, const QString& what) {
    return text.count(what);
}

inline QStringList captures(const QString& text, const QString& pattern) {
    QStringList out;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

} // namespace renderfixture

#endif
