#ifndef LUMORA_TESTKIT_BACKEND_H
#define LUMORA_TESTKIT_BACKEND_H

#include <QStringList>

#include <memory>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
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

/// A key of the backend's work standing on the entry; nullptr when there is
/// no such work or the key does not take the text.
inline std::unique_ptr<CSwordKey> entryKey(CSwordBackend* backend, const QString& work, const QString& entry) {
    CSwordModuleInfo* const w = backend->findModuleByName(work);
    std::unique_ptr<CSwordKey> k(w ? CSwordKey::createInstance(w) : nullptr);
    if (!k || !k->key(entry))
        return nullptr;
    return k;
}

} // namespace testkit

#endif
