// The standard works: settings that name a loaded work of the backend.
#include "backend/config/clmconfig.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "util/cpointers.h"

#include <QSettings>

namespace {

const QString modulesGroup = QStringLiteral("modules");

} // namespace

CSwordModuleInfo* CLMConfig::get(modules key) {
    QSettings* settings = getConfig();
    settings->beginGroup(modulesGroup);
    const QString name = settings->value(getKey(key), getDefault(key)).toString();
    settings->endGroup();
    CSwordBackend* backend = CPointers::backend();
    Q_ASSERT(backend);
    return backend ? backend->findModuleByName(name) : nullptr;
}

void CLMConfig::set(modules key, CSwordModuleInfo* module) {
    QSettings* settings = getConfig();
    settings->beginGroup(modulesGroup);
    settings->setValue(getKey(key), module ? module->name() : QString());
    settings->endGroup();
}

void CLMConfig::set(modules key, const QString& moduleName) {
    CSwordBackend* backend = CPointers::backend();
    Q_ASSERT(backend);
    if (!backend)
        return;
    if (CSwordModuleInfo* module = backend->findModuleByName(moduleName))
        set(key, module);
}

