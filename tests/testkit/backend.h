#ifndef LUMORA_TESTKIT_BACKEND_H
#define LUMORA_TESTKIT_BACKEND_H

#include <QStringList>

#include "backend/managers/cswordbackend.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

namespace testkit {

/// Points SWORD at the folders and loads the shared backend; nullptr if the
/// program's folders cannot be made.
inline CSwordBackend* startBackend(const QStringList& libraries) {
    useLibraries(libraries);
    if (!initDirectories())
        return nullptr;
    auto* backend = new CSwordBackend();
    CPointers::setBackend(backend);
    backend->initModules(CSwordBackend::OtherChange);
    return backend;
}

} // namespace testkit

#endif
