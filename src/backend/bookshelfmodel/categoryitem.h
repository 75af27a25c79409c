#ifndef LUMORA_BACKEND_BOOKSHELFMODEL_CATEGORYITEM_H
#define LUMORA_BACKEND_BOOKSHELFMODEL_CATEGORYITEM_H

#include "backend/bookshelfmodel/item.h"
#include "backend/drivers/cswordmoduleinfo.h"

namespace BookshelfModel {

/// The group of one category. Groups sort by the category's flag value,
/// the unknown category last.
class CategoryItem : public Item {
public:
    static const Type GROUP_TYPE = ITEM_CATEGORY;

    explicit CategoryItem(CSwordModuleInfo* work);

    CSwordModuleInfo::Category category() const { return m_category; }

    QVariant data(int role = Qt::DisplayRole) const override;
    bool fitFor(CSwordModuleInfo* work) const override;
    bool operator<(const Item& other) const override;

private:
    const CSwordModuleInfo::Category m_category;
};

} // namespace BookshelfModel

#endif
