// The standard works: settings that name a loaded work of the backend.
#include "backend/config/clmconfig.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "util/cpointers.h"

#include <QSettings>

namespace {

const QString modulesGroup = QStringLiteral("modules");

// The feature alone is not enough: a work of another type that carries it does not qualify.
bool lexiconWith(const CSwordModuleInfo* work, CSwordModuleInfo::Feature feature) {
    return work->type() == CSwordModuleInfo::Lexicon && work->has(feature);
}

/// Whether the work is of the kind the standard work of that key is chosen from.
bool ofKind(CLMConfig::modules key, CSwordModuleInfo* work) {
    // The kinds can overlap: a lexicon with both Hebrew and Greek definitions fits both of those
    // keys.
    switch (key) {
    case CLMConfig::standardBible: return work->type() == CSwordModuleInfo::Bible;
    case CLMConfig::standardCommentary: return work->type() == CSwordModuleInfo::Commentary;
    // The general lexicon is defined by exclusion, so neither a daily devotional nor a Hebrew or
    // Greek dictionary can stand in for it.
    case CLMConfig::standardLexicon:
        return work->type() == CSwordModuleInfo::Lexicon
               && work->category() != CSwordModuleInfo::DailyDevotional
               && !work->has(CSwordModuleInfo::HebrewDef) && !work->has(CSwordModuleInfo::GreekDef)
               && !work->has(CSwordModuleInfo::HebrewParse) && !work->has(CSwordModuleInfo::GreekParse);
    case CLMConfig::standardDailyDevotional:
        return work->type() == CSwordModuleInfo::Lexicon && work->category() == CSwordModuleInfo::DailyDevotional;
    case CLMConfig::standardHebrewLexicon: return lexiconWith(work, CSwordModuleInfo::HebrewDef);
    case CLMConfig::standardGreekLexicon: return lexiconWith(work, CSwordModuleInfo::GreekDef);
    case CLMConfig::standardHebrewMorphLexicon: return lexiconWith(work, CSwordModuleInfo::HebrewParse);
    case CLMConfig::standardGreekMorphLexicon: return lexiconWith(work, CSwordModuleInfo::GreekParse);
    default: return false;
    }
}

} // namespace

CSwordModuleInfo* CLMConfig::get(modules key) {
    QSettings* settings = getConfig();
    settings->beginGroup(modulesGroup);
    // The default name applies only when the key is absent; a stored empty name is returned as it
    // is.
    const QString name = settings->value(getKey(key), getDefault(key)).toString();
    settings->endGroup();
    CSwordBackend* backend = CPointers::backend();
    Q_ASSERT(backend);
    if (!backend || name.isEmpty())
        return nullptr;
    if (CSwordModuleInfo* work = backend->findModuleByName(name))
        return work;
    // A name that is not installed: the first installed work of the kind
    // stands in, and the setting keeps the name.
    for (CSwordModuleInfo* work : backend->moduleList())
        if (ofKind(key, work))
            return work;
    return nullptr;
}

void CLMConfig::set(modules key, CSwordModuleInfo* module) {
    QSettings* settings = getConfig();
    settings->beginGroup(modulesGroup);
    // Null keeps the key with an empty name. Removing the key instead would bring the default work
    // back on the next read.
    settings->setValue(getKey(key), module ? module->name() : QString());
    settings->endGroup();
}

void CLMConfig::set(modules key, const QString& moduleName) {
    CSwordBackend* backend = CPointers::backend();
    Q_ASSERT(backend);
    if (!backend)
        return;
    // An unknown name leaves the previous setting untouched. A known one is stored as the work
    // itself reports it.
    if (CSwordModuleInfo* module = backend->findModuleByName(moduleName))
        set(key, module);
}

