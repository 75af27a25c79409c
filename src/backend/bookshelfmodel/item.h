#ifndef LUMORA_BACKEND_BOOKSHELFMODEL_ITEM_H
#define LUMORA_BACKEND_BOOKSHELFMODEL_ITEM_H

#include <QList>
#include <QVariant>
#include <QtGlobal>

class CSwordModuleInfo;

namespace BookshelfModel {

/// A node of the grouped works tree: the root, a group or one work. Owns its
/// children.
class Item {
public:
    enum Type {
        ITEM_ROOT = 0,
        ITEM_CATEGORY = 1,
        ITEM_LANGUAGE = 2,
        ITEM_MODULE = 3,
        ITEM_INDEXING = 4
    };

    explicit Item(Type type);
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    Type type() const { return m_type; }
    Item* parent() const { return m_parent; }
    QList<Item*>& children() { return m_children; }
    const QList<Item*>& children() const { return m_children; }

    Qt::CheckState checkState() const { return m_checkState; }
    void setCheckState(Qt::CheckState state) { m_checkState = state; }

    /// Position among the parent's children, -1 without parent.
    int childIndex() const;

    void setParent(Item* parent);
    void insertChild(int index, Item* newItem);

    /// The position at which newItem keeps the children sorted; after any
    /// equal siblings.
    int indexFor(Item* newItem);

    /// The first child group of class T that the work belongs to, or null.
    /// Every child must be a group of class T.
    template <class T>
    T* getGroupItem(CSwordModuleInfo* work, int* outIndex) {
        for (int i = 0; i < m_children.size(); ++i) {
            Q_ASSERT(m_children.at(i)->type() == T::GROUP_TYPE);
            T* const item = static_cast<T*>(m_children.at(i));
            if (item->fitFor(work)) {
                if (outIndex != nullptr)
                    *outIndex = i;
                return item;
            }
        }
        return nullptr;
    }

    virtual QVariant data(int role = Qt::DisplayRole) const;
    virtual bool fitFor(CSwordModuleInfo* work) const;
    virtual bool operator<(const Item& other) const;

private:
    const Type m_type;
    Item* m_parent;
    QList<Item*> m_children;
    Qt::CheckState m_checkState;
};

} // namespace BookshelfModel

#endif
