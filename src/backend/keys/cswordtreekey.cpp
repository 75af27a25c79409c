/*
 * Addresses the nodes of a general book by path. The TreeKeyIdx base holds the tree as well as the
 * position, so a key copied from a work's tree looks up paths without going through the work's
 * module. The QString setter encodes the path and passes it on to the const char* setter, whose
 * result is the library's error state.
 */
#include "backend/keys/cswordtreekey.h"

#include "backend/drivers/cswordbookmoduleinfo.h"

CSwordTreeKey::CSwordTreeKey(const sword::TreeKeyIdx* k, CSwordModuleInfo* module)
    : CSwordKey(module), sword::TreeKeyIdx(*k) {}

CSwordTreeKey::CSwordTreeKey(const CSwordTreeKey& copy)
    : CSwordKey(copy), sword::TreeKeyIdx(copy) {}

CSwordTreeKey::~CSwordTreeKey() = default;

QString CSwordTreeKey::key() const {
    return decodeKeyText(getText());
}

bool CSwordTreeKey::key(const QString& newKey) {
    Q_ASSERT(m_module);
    if (!isBounded(newKey))
        return false;
    return key(encodeKeyText(newKey).constData());
}

bool CSwordTreeKey::key(const char* newKey) {
    Q_ASSERT(newKey);
    if (!newKey || !isBounded(newKey))
        return false;
    setText(newKey);
    return !popError();
}

CSwordKey* CSwordTreeKey::copy() const {
    return new CSwordTreeKey(*this);
}

// Passing the work already set keeps the position. Another book brings its own tree, and root()
// followed by firstChild() leaves the key on the first node below the root.
CSwordModuleInfo* CSwordTreeKey::module(CSwordModuleInfo* newModule) {
    if (newModule && newModule != m_module && newModule->type() == CSwordModuleInfo::GenericBook) {
        m_module = newModule;
        if (sword::TreeKeyIdx* tree = static_cast<CSwordBookModuleInfo*>(newModule)->tree()) {
            sword::TreeKeyIdx::copyFrom(*tree);
            root();
            firstChild();
        }
    }
    return m_module;
}

const char* CSwordTreeKey::rawKey() const {
    return getText();
}

CSwordTreeKey& CSwordTreeKey::operator=(const sword::TreeKeyIdx& k) {
    positionFrom(k);
    return *this;
}

QString CSwordTreeKey::getLocalNameUnicode() {
    return decodeKeyText(getLocalName());
}
