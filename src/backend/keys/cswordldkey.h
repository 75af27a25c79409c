/*
 * Declares a lexicon key that is both a CSwordKey and a library SWKey, so a module can take it
 * directly as its position; copy() returns a new object, while NextEntry() and PreviousEntry()
 * move this one and return it.
 */
#ifndef CSWORDLDKEY_H
#define CSWORDLDKEY_H

#include "backend/keys/cswordkey.h"

#include <swkey.h>

/// An entry of a lexicon.
class CSwordLDKey : public CSwordKey, public sword::SWKey {
public:
    explicit CSwordLDKey(CSwordModuleInfo* module);
    CSwordLDKey(const CSwordLDKey& copy);
    CSwordLDKey(const sword::SWKey* k, CSwordModuleInfo* module);
    ~CSwordLDKey() override;

    QString key() const override;
    bool key(const QString& newKey) override;
    bool key(const char* newKey) override;
    CSwordKey* copy() const override;
    CSwordModuleInfo* module(CSwordModuleInfo* newModule = nullptr) override;
    const char* rawKey() const override;

    CSwordLDKey* NextEntry();
    CSwordLDKey* PreviousEntry();
};

#endif
