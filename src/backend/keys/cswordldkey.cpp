/*
 * Finds lexicon entries by their text. The SWKey base holds the text; the QString setter encodes
 * it and hands it to the const char* setter, which stores it, sets the work's library module to it
 * and snaps the module to an entry. The module belongs to the work, so setting or stepping one key
 * also moves the position seen by others using that module.
 */
#include "backend/keys/cswordldkey.h"

#include <swmodule.h>

#include "backend/drivers/cswordmoduleinfo.h"

namespace {
CSwordModuleInfo* lexiconOrNull(CSwordModuleInfo* work) {
    return work && work->type() == CSwordModuleInfo::Lexicon ? work : nullptr;
}
} // namespace

CSwordLDKey::CSwordLDKey(CSwordModuleInfo* module)
    : CSwordKey(lexiconOrNull(module)), sword::SWKey(" ") {}

CSwordLDKey::CSwordLDKey(const CSwordLDKey& copy) : CSwordKey(copy), sword::SWKey(copy) {}

CSwordLDKey::CSwordLDKey(const sword::SWKey* k, CSwordModuleInfo* module)
    : CSwordKey(module), sword::SWKey(k ? k->getText() : " ") {}

CSwordLDKey::~CSwordLDKey() = default;

QString CSwordLDKey::key() const {
    return decodeKeyText(getText());
}

bool CSwordLDKey::key(const QString& newKey) {
    Q_ASSERT(m_module);
    if (!isBounded(newKey))
        return false;
    return key(encodeKeyText(newKey).constData());
}

bool CSwordLDKey::key(const char* newKey) {
    Q_ASSERT(newKey);
    Q_ASSERT(m_module);
    if (!newKey || !m_module || !isBounded(newKey))
        return false;
    setText(newKey);
    m_module->module()->setKey(this);
    m_module->snap();
    return !popError();
}

CSwordKey* CSwordLDKey::copy() const {
    return new CSwordLDKey(*this);
}

// The text is read before m_module is replaced, then set again through key(), which positions the
// new work's module. Null or a work of another type changes nothing.
CSwordModuleInfo* CSwordLDKey::module(CSwordModuleInfo* newModule) {
    if (lexiconOrNull(newModule)) {
        const QString text = m_module ? key() : QString::fromUtf8(getText());
        m_module = newModule;
        key(text);
    }
    return m_module;
}

const char* CSwordLDKey::rawKey() const {
    return getText();
}

CSwordLDKey* CSwordLDKey::NextEntry() {
    sword::SWModule* mod = m_module->module();
    mod->setKey(this);
    mod->setSkipConsecutiveLinks(true);
    mod->increment();
    mod->setSkipConsecutiveLinks(false);
    const QByteArray text(mod->getKeyText());
    key(text.constData());
    setText(mod->getKeyText());
    return this;
}

// Link skipping is on for the step alone, so that a run of entries linked to the same text counts
// as one. Needs a non-null m_module.
CSwordLDKey* CSwordLDKey::PreviousEntry() {
    sword::SWModule* mod = m_module->module();
    mod->setKey(this);
    mod->setSkipConsecutiveLinks(true);
    mod->decrement();
    mod->setSkipConsecutiveLinks(false);
    setText(mod->getKeyText());
    return this;
}
