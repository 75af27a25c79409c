#ifndef CSWORDTREEKEY_H
#define CSWORDTREEKEY_H

#include "backend/keys/cswordkey.h"

#include <treekeyidx.h>

/// A node of a general book, addressed by its path.
class CSwordTreeKey : public CSwordKey, public sword::TreeKeyIdx {
public:
    CSwordTreeKey(const sword::TreeKeyIdx* k, CSwordModuleInfo* module);
    CSwordTreeKey(const CSwordTreeKey& copy);
    ~CSwordTreeKey() override;

    QString key() const override;
    bool key(const QString& newKey) override;
    bool key(const char* newKey) override;
    CSwordKey* copy() const override;
    CSwordModuleInfo* module(CSwordModuleInfo* newModule = nullptr) override;
    const char* rawKey() const override;

    CSwordTreeKey& operator=(const sword::TreeKeyIdx& k) override;

    /// The name of the current node alone.
    QString getLocalNameUnicode();
};

#endif
