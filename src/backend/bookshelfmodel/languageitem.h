#ifndef LUMORA_BACKEND_BOOKSHELFMODEL_LANGUAGEITEM_H
#define LUMORA_BACKEND_BOOKSHELFMODEL_LANGUAGEITEM_H

#include "backend/bookshelfmodel/item.h"
#include "backend/managers/clanguagemgr.h"

namespace BookshelfModel {

/// The group of one language (the very language object of the works).
class LanguageItem : public Item {
public:
    static const Type GROUP_TYPE = ITEM_LANGUAGE;

    explicit LanguageItem(CSwordModuleInfo* work);

    const CLanguageMgr::Language* language() const { return m_language; }

    QVariant data(int role = Qt::DisplayRole) const override;
    bool fitFor(CSwordModuleInfo* work) const override;

private:
    const CLanguageMgr::Language* const m_language;
};

} // namespace BookshelfModel

#endif
