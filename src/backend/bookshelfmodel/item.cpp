/*
 * Keeps the tree behind the grouped works: parents own their children, and children point back to
 * their parent. A new item is placed by asking indexFor for its position and passing that to
 * insertChild, which does not sort. Subclasses refine the data, the fit and the order.
 */
#include "backend/bookshelfmodel/item.h"

#include "backend/bookshelfmodel/lmbookshelfmodel.h"

namespace BookshelfModel {

Item::Item(Type type)
    : m_type(type), m_parent(nullptr), m_checkState(Qt::Unchecked) {}

Item::~Item() {
    // Deletes the whole subtree. An item deleted on its own must first leave its parent's list, or
    // the parent would delete it again.
    qDeleteAll(m_children);
}

int Item::childIndex() const {
    if (m_parent == nullptr)
        return -1;
    return m_parent->m_children.indexOf(const_cast<Item*>(this));
}

void Item::setParent(Item* parent) {
    Q_ASSERT(parent != nullptr);
    m_parent = parent;
}

void Item::insertChild(int index, Item* newItem) {
    Q_ASSERT(newItem != nullptr);
    Q_ASSERT(index >= 0 && index <= m_children.size());
    m_children.insert(index, newItem);
    newItem->setParent(this);
}

int Item::indexFor(Item* newItem) {
    Q_ASSERT(newItem != nullptr);
    for (int i = 0; i < m_children.size(); ++i) {
        Item* const nextItem = m_children.at(i);
        Q_ASSERT(nextItem->type() == newItem->type());
        // With children A and C, a new B is not less than A but less than C, giving 1.
        if (*newItem < *nextItem)
            return i;
    }
    return m_children.size();
}

QVariant Item::data(int role) const {
    switch (role) {
    case Qt::CheckStateRole:
        return static_cast<int>(m_checkState);
    case LmBookshelfModel::ModuleHiddenRole:
        // One visible child makes the group visible; a group without children counts as hidden.
        for (const Item* child : m_children)
            if (!child->data(role).toBool())
                return false;
        return true;
    default:
        return QVariant();
    }
}

bool Item::fitFor(CSwordModuleInfo*) const {
    return false;
}

bool Item::operator<(const Item& other) const {
    if (m_type != other.type())
        return m_type < other.type();
    const QString mine = data(Qt::DisplayRole).toString().toLower();
    const QString theirs = other.data(Qt::DisplayRole).toString().toLower();
    return mine.localeAwareCompare(theirs) < 0;
}

} // namespace BookshelfModel
