/*
 * Fills the program's directory cache for tests, at most one successful or failed attempt per
 * process.
 */
#include "testkit/testkit.h"

#include "util/directory.h"

#include <QtGlobal>

namespace testkit {

bool initDirectories() {
    // Static, so later calls reuse the first result; a false one is not retried.
    static const bool ok = util::directory::initDirectoryCache();
    if (!ok)
        qWarning("testkit: the data folders of the build tree were not found");
    return ok;
}

} // namespace testkit
