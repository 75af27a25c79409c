/*
 * Groups works by category: the work a group is made for fixes its category, which then decides
 * the label, the icon, the works that fit and the place among sibling groups.
 */
#include "backend/bookshelfmodel/categoryitem.h"

namespace BookshelfModel {

CategoryItem::CategoryItem(CSwordModuleInfo* work)
    : Item(ITEM_CATEGORY), m_category(work->category()) {}

QVariant CategoryItem::data(int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return CSwordModuleInfo::categoryName(m_category);
    case Qt::DecorationRole:
        return CSwordModuleInfo::categoryIcon(m_category);
    default:
        return Item::data(role);
    }
}

bool CategoryItem::fitFor(CSwordModuleInfo* work) const {
    return work->category() == m_category;
}

bool CategoryItem::operator<(const Item& other) const {
    if (other.type() != ITEM_CATEGORY)
        return other.type() > ITEM_CATEGORY;
    const CSwordModuleInfo::Category theirs = static_cast<const CategoryItem&>(other).category();
    // Tested before the other side, so that of two unknown groups neither is less, as a strict
    // order needs.
    if (m_category == CSwordModuleInfo::UnknownCategory)
        return false;
    if (theirs == CSwordModuleInfo::UnknownCategory)
        return true;
    return m_category < theirs;
}

} // namespace BookshelfModel
