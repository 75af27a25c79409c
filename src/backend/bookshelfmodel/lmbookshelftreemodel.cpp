/*
 * Turns a flat source of works into a tree, with groups above and works as leaves, and keeps a
 * check state on each item. Source rows enter through addSourceRow(), which notes the source index
 * and has addModule() find or create a group for each level of the grouping order. Signals of the
 * source drive later additions, removals and change reports. A check change runs down from its
 * item in setData() and up through the groups in resetParentCheckStates(). The items, m_modules
 * and m_checkedModulesCache describe the same works, so they must be updated together.
 */
#include "backend/bookshelfmodel/lmbookshelftreemodel.h"

#include "backend/bookshelfmodel/categoryitem.h"
#include "backend/bookshelfmodel/indexingitem.h"
#include "backend/bookshelfmodel/languageitem.h"
#include "backend/bookshelfmodel/lmbookshelfmodel.h"
#include "backend/bookshelfmodel/moduleitem.h"
#include "backend/bookshelfmodel/rootitem.h"
#include "backend/drivers/cswordmoduleinfo.h"

#include <QDataStream>
#include <QQueue>

using namespace BookshelfModel;

LmBookshelfTreeModel::LmBookshelfTreeModel(const Grouping& grouping, QObject* parent)
    : QAbstractItemModel(parent),
      m_rootItem(new RootItem),
      m_groupingOrder(grouping),
      m_defaultChecked(MODULE_HIDDEN),
      m_checkable(false) {}

LmBookshelfTreeModel::~LmBookshelfTreeModel() {
    delete m_rootItem;
}

LmBookshelfTreeModel::Grouping LmBookshelfTreeModel::defaultGrouping() {
    return Grouping{GROUP_CATEGORY, GROUP_LANGUAGE};
}

// The index carries the item pointer, which getItem() takes back out. hasIndex() has checked the
// row against rowCount(), so at(row) stays in range.
QModelIndex LmBookshelfTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    Item* const parentItem = getItem(parent);
    return createIndex(row, column, parentItem->children().at(row));
}

// The root item is never handed out as an index: items right below it report an invalid parent,
// which getItem() turns back into the root.
QModelIndex LmBookshelfTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid())
        return QModelIndex();
    Item* const parentItem = getItem(index)->parent();
    if (parentItem == nullptr || parentItem == m_rootItem)
        return QModelIndex();
    return createIndex(parentItem->childIndex(), 0, parentItem);
}

int LmBookshelfTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    return getItem(parent)->children().size();
}

int LmBookshelfTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool LmBookshelfTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return false;
    return !getItem(parent)->children().isEmpty();
}

QVariant LmBookshelfTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != 0)
        return QVariant();
    const Item* const item = getItem(index);
    switch (role) {
    case LmBookshelfModel::ModulePointerRole:
        if (item->type() == Item::ITEM_MODULE)
            return QVariant::fromValue(static_cast<void*>(static_cast<const ModuleItem*>(item)->moduleInfo()));
        return 0;
    // Tells the state even if the model is not checkable; Qt::CheckStateRole is empty then, so
    // that views draw no box.
    case TreeCheckStateRole:
        return static_cast<int>(item->checkState());
    case Qt::CheckStateRole:
        if (m_checkable)
            return static_cast<int>(item->checkState());
        return QVariant();
    default:
        return item->data(role);
    }
}

// Needs the index that addSourceRow() notes before the work's item is made. ModuleItem is given
// this model and can therefore ask here from its construction on.
QVariant LmBookshelfTreeModel::data(CSwordModuleInfo* work, int role) const {
    Q_ASSERT(m_sourceIndexMap.contains(work));
    if (!m_sourceModel)
        return QVariant();
    return m_sourceModel->data(m_sourceIndexMap.value(work), role);
}

bool LmBookshelfTreeModel::setData(const QModelIndex& itemIndex, const QVariant& value, int role) {
    Q_ASSERT(itemIndex.isValid());
    if (role != Qt::CheckStateRole)
        return false;
    bool ok = false;
    Qt::CheckState newState = static_cast<Qt::CheckState>(value.toInt(&ok));
    if (!ok)
        return false;
    // Partly checked is the result of differing children and cannot be asked for, so it counts as
    // Checked. Numbers that are no known state count as Unchecked.
    if (newState == Qt::PartiallyChecked)
        newState = Qt::Checked;
    if (newState != Qt::Checked)
        newState = Qt::Unchecked;

    Item* const start = getItem(itemIndex);
    if (start->checkState() == newState)
        return false;

    // Walks down level by level. With work A checked and B not, checking their group sets the
    // group, skips A and sets B; m_checkedModulesCache gains B, and moduleChecked() is emitted for
    // B alone.
    QQueue<QPair<Item*, QModelIndex>> queue;
    queue.enqueue(qMakePair(start, itemIndex));
    while (!queue.isEmpty()) {
        const QPair<Item*, QModelIndex> p = queue.dequeue();
        Item* const item = p.first;
        // An item already in the new state is skipped together with what lies below it.
        if (item->checkState() == newState)
            continue;
        item->setCheckState(newState);
        emit dataChanged(p.second, p.second);
        if (item->type() == Item::ITEM_MODULE) {
            CSwordModuleInfo* const work = static_cast<ModuleItem*>(item)->moduleInfo();
            if (newState == Qt::Checked)
                m_checkedModulesCache.insert(work);
            else
                m_checkedModulesCache.remove(work);
            emit moduleChecked(work, newState == Qt::Checked);
        } else {
            const QList<Item*>& children = item->children();
            for (int i = 0; i < children.size(); ++i)
                queue.enqueue(qMakePair(children.at(i), index(i, 0, p.second)));
        }
    }
    resetParentCheckStates(itemIndex.parent());
    return true;
}

QVariant LmBookshelfTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && m_sourceModel)
        return m_sourceModel->headerData(section, orientation, role);
    return QVariant();
}

Qt::ItemFlags LmBookshelfTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkable) {
        f |= Qt::ItemIsUserCheckable;
        if (getItem(index)->type() != Item::ITEM_MODULE)
            f |= Qt::ItemIsAutoTristate;
    }
    return f;
}

void LmBookshelfTreeModel::setSourceModel(QAbstractItemModel* sourceModel) {
    if (m_sourceModel == sourceModel)
        return;

    if (m_sourceModel)
        disconnect(m_sourceModel, nullptr, this, nullptr);
    // Also when the old source is gone already: its works must not stay.
    clearTree();
    // Not part of clearTree(), which also serves regrouping, where the source stays the same.
    m_sourceIndexMap.clear();

    m_sourceModel = sourceModel;
    if (sourceModel == nullptr)
        return;

    // A source destroyed before this model takes its works with it.
    connect(sourceModel, &QObject::destroyed, this, [this]() {
        clearTree();
        m_sourceIndexMap.clear();
    });
    // Rows must be handled before they go, since moduleRemoved() reads the work pointer from the
    // source row.
    connect(sourceModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, &LmBookshelfTreeModel::moduleRemoved);
    connect(sourceModel, &QAbstractItemModel::rowsInserted, this, &LmBookshelfTreeModel::moduleInserted);
    connect(sourceModel, &QAbstractItemModel::dataChanged, this, &LmBookshelfTreeModel::moduleDataChanged);

    for (int row = 0; row < sourceModel->rowCount(); ++row)
        addSourceRow(row, QModelIndex(), startsChecked(sourceModel->index(row, 0)));
}

// Regrouping rebuilds the tree from the source. Works keep their present check state instead of
// getting the one from startsChecked().
void LmBookshelfTreeModel::setGroupingOrder(const Grouping& groupingOrder) {
    if (m_groupingOrder == groupingOrder)
        return;
    m_groupingOrder = groupingOrder;

    if (m_sourceModel) {
        // Has to be a copy, since clearTree() empties the cache.
        const QSet<CSwordModuleInfo*> checked = m_checkedModulesCache;
        clearTree();
        for (int row = 0; row < m_sourceModel->rowCount(); ++row) {
            CSwordModuleInfo* const work = static_cast<CSwordModuleInfo*>(
                m_sourceModel->index(row, 0).data(LmBookshelfModel::ModulePointerRole).value<void*>());
            addSourceRow(row, QModelIndex(), checked.contains(work));
        }
    }
    emit groupingOrderChanged(groupingOrder);
}

void LmBookshelfTreeModel::setCheckable(bool checkable) {
    if (m_checkable == checkable)
        return;
    m_checkable = checkable;
    // The stored check states stay; views just have to ask again whether to show them.
    if (m_sourceModel)
        resetData();
}

// Goes through setData() work by work, so the groups follow and moduleChecked() is emitted just
// for works that change. Works in the set that the tree does not hold are ignored.
void LmBookshelfTreeModel::setCheckedModules(const QSet<CSwordModuleInfo*>& modules) {
    const QList<CSwordModuleInfo*> works = m_modules.keys();
    for (CSwordModuleInfo* work : works) {
        const QModelIndex i = getIndex(m_modules.value(work));
        setData(i, modules.contains(work) ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
}

void LmBookshelfTreeModel::moduleInserted(const QModelIndex& parent, int first, int last) {
    for (int row = first; row <= last; ++row)
        addSourceRow(row, parent, startsChecked(m_sourceModel->index(row, 0, parent)));
}

void LmBookshelfTreeModel::moduleRemoved(const QModelIndex& parent, int first, int last) {
    for (int row = first; row <= last; ++row) {
        CSwordModuleInfo* const work = static_cast<CSwordModuleInfo*>(
            m_sourceModel->index(row, 0, parent).data(LmBookshelfModel::ModulePointerRole).value<void*>());
        removeModule(work);
        // The entry goes after the item, because data(work, role) needs it as long as the item
        // exists.
        m_sourceIndexMap.remove(work);
    }
}

void LmBookshelfTreeModel::moduleDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    Q_ASSERT(!topLeft.parent().isValid());
    Q_ASSERT(!bottomRight.parent().isValid());
    Q_ASSERT(topLeft.column() == 0 && bottomRight.column() == 0);

    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        CSwordModuleInfo* const work = static_cast<CSwordModuleInfo*>(
            m_sourceModel->index(row, 0).data(LmBookshelfModel::ModulePointerRole).value<void*>());
        ModuleItem* const item = m_modules.value(work);
        if (item == nullptr)
            continue;
        QModelIndex i = getIndex(item);
        Q_ASSERT(i.isValid());
        emit dataChanged(i, i);
        // The groups above are reported too: LmBookshelfFilterModel decides on a group by its
        // works, and a proxy tests a row again when told that it changed.
        for (i = i.parent(); i.isValid(); i = i.parent())
            emit dataChanged(i, i);
    }
}

// Both flags are read negated: with MODULE_HIDDEN a hidden work starts unchecked and a shown one
// checked, and with MODULE_INDEXED a work that has an index starts unchecked.
bool LmBookshelfTreeModel::startsChecked(const QModelIndex& sourceIndex) const {
    switch (m_defaultChecked) {
    case CHECKED:
        return true;
    case MODULE_HIDDEN:
        return !sourceIndex.data(LmBookshelfModel::ModuleHiddenRole).toBool();
    case MODULE_INDEXED:
        return !sourceIndex.data(LmBookshelfModel::ModuleHasIndexRole).toBool();
    default:
        return false;
    }
}

void LmBookshelfTreeModel::addSourceRow(int row, const QModelIndex& sourceParent, bool checked) {
    const QModelIndex sourceIndex = m_sourceModel->index(row, 0, sourceParent);
    CSwordModuleInfo* const work = static_cast<CSwordModuleInfo*>(
        sourceIndex.data(LmBookshelfModel::ModulePointerRole).value<void*>());
    Q_ASSERT(work != 0);
    m_sourceIndexMap[work] = sourceIndex;
    addModule(work, checked);
}

void LmBookshelfTreeModel::clearTree() {
    const int n = m_rootItem->children().size();
    // An empty tree would give the range 0 to -1, which must not be announced, so both signals are
    // left out then.
    if (n > 0)
        beginRemoveRows(QModelIndex(), 0, n - 1);
    delete m_rootItem;
    m_rootItem = new RootItem;
    m_modules.clear();
    m_checkedModulesCache.clear();
    if (n > 0)
        endRemoveRows();
}

void LmBookshelfTreeModel::addModule(CSwordModuleInfo* module, bool checked) {
    // A work already in the tree keeps its place and its check state.
    if (m_modules.contains(module))
        return;
    addModule(module, QModelIndex(), m_groupingOrder, checked);
    beginResetModel();
    endResetModel();
}

// The grouping is a copy that the loop uses up from the front, going one level deeper each time.
// With GROUP_CATEGORY and GROUP_LANGUAGE the work lands in a language group inside a category
// group; with an empty grouping it goes right under the root.
void LmBookshelfTreeModel::addModule(CSwordModuleInfo* module, QModelIndex parentIndex,
                                     Grouping grouping, bool checked) {
    Q_ASSERT(module != 0);
    while (!grouping.isEmpty()) {
        switch (grouping.takeFirst()) {
        case GROUP_CATEGORY:
            parentIndex = getGroup<CategoryItem>(module, parentIndex);
            break;
        case GROUP_LANGUAGE:
            parentIndex = getGroup<LanguageItem>(module, parentIndex);
            break;
        case GROUP_INDEXING:
            parentIndex = getGroup<IndexingItem>(module, parentIndex);
            break;
        }
    }

    Item* const parentItem = getItem(parentIndex);
    ModuleItem* const newItem = new ModuleItem(module, this);
    newItem->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // The row is worked out first because beginInsertRows() must be told it before the item goes
    // in.
    const int newIndex = parentItem->indexFor(newItem);

    beginInsertRows(parentIndex, newIndex, newIndex);
    parentItem->insertChild(newIndex, newItem);
    m_modules.insert(module, newItem);
    if (checked)
        m_checkedModulesCache.insert(module);
    endInsertRows();

    // One unchecked work can turn a checked group partly checked, and a checked one an unchecked
    // group.
    resetParentCheckStates(parentIndex);
}

void LmBookshelfTreeModel::removeModule(CSwordModuleInfo* module) {
    ModuleItem* const item = m_modules.value(module, nullptr);
    if (item == nullptr)
        return;

    // Climbs while the parent would be left empty, so that no empty group remains. If the work is
    // alone in its language group and the category holds two such groups, the climb stops at the
    // language group, which is removed as a whole; if the category holds just that one, the
    // category goes too.
    Item* top = item;
    while (top->parent() != m_rootItem && top->parent()->children().size() <= 1)
        top = top->parent();

    Item* const parentItem = top->parent();
    const QModelIndex parentIndex = getIndex(parentItem);
    const int row = top->childIndex();

    beginRemoveRows(parentIndex, row, row);
    // Taken out of the list before it is deleted, so that the parent does not keep a dead pointer.
    parentItem->children().removeAt(row);
    delete top;
    m_modules.remove(module);
    m_checkedModulesCache.remove(module);
    endRemoveRows();

    // The parent still has a child here or is the root, whose invalid index makes the call do
    // nothing.
    resetParentCheckStates(parentIndex);
}

// Finds the group of kind T for the work below the parent, or makes one. A new group gets its own
// begin and end calls, because it must be a finished row before the next level or the work can be
// inserted below it.
template <class T>
QModelIndex LmBookshelfTreeModel::getGroup(CSwordModuleInfo* module, const QModelIndex& parentIndex) {
    Item* const parentItem = getItem(parentIndex);
    int groupIndex = 0;
    T* groupItem = parentItem->getGroupItem<T>(module, &groupIndex);
    if (groupItem == nullptr) {
        groupItem = new T(module);
        groupIndex = parentItem->indexFor(groupItem);
        beginInsertRows(parentIndex, groupIndex, groupIndex);
        parentItem->insertChild(groupIndex, groupItem);
        endInsertRows();
    }
    // Asked for after the insertion, since index() gives an invalid index for a row that is not
    // there yet.
    return index(groupIndex, 0, parentIndex);
}

Item* LmBookshelfTreeModel::getItem(const QModelIndex& index) const {
    if (!index.isValid())
        return m_rootItem;
    return static_cast<Item*>(index.internalPointer());
}

QModelIndex LmBookshelfTreeModel::getIndex(const Item* item) const {
    Q_ASSERT(item != nullptr);
    if (item == m_rootItem)
        return QModelIndex();
    return createIndex(item->childIndex(), 0, const_cast<Item*>(item));
}

// Works out each group from its direct children while climbing. A partly checked child settles the
// matter; Checked, Checked, Unchecked also gives partly checked, children that are all Checked
// give Checked, and the rest is Unchecked.
void LmBookshelfTreeModel::resetParentCheckStates(QModelIndex parentIndex) {
    for (; parentIndex.isValid(); parentIndex = parentIndex.parent()) {
        Item* const parentItem = getItem(parentIndex);
        bool haveChecked = false;
        bool haveUnchecked = false;
        Qt::CheckState state = Qt::Unchecked;
        for (const Item* child : parentItem->children()) {
            if (child->checkState() == Qt::PartiallyChecked) {
                state = Qt::PartiallyChecked;
                break;
            }
            if (child->checkState() == Qt::Checked)
                haveChecked = true;
            else
                haveUnchecked = true;
            if (haveChecked && haveUnchecked)
                break;
        }
        if (state != Qt::PartiallyChecked) {
            if (haveChecked && haveUnchecked)
                state = Qt::PartiallyChecked;
            else if (haveChecked)
                state = Qt::Checked;
        }
        // The climb ends at the first group whose state stays the same.
        if (parentItem->checkState() == state)
            return;
        parentItem->setCheckState(state);
        emit dataChanged(parentIndex, parentIndex);
    }
}

// One dataChanged can span only rows of the same parent, so each parent with children gets its
// own, starting at the top level.
void LmBookshelfTreeModel::resetData() {
    QList<QModelIndex> queue;
    queue.append(QModelIndex());
    while (!queue.isEmpty()) {
        const QModelIndex parent = queue.takeFirst();
        const int rows = rowCount(parent);
        if (rows == 0)
            continue;
        emit dataChanged(index(0, 0, parent), index(rows - 1, columnCount(parent) - 1, parent));
        for (int i = 0; i < rows; ++i) {
            const QModelIndex child = index(i, 0, parent);
            if (hasChildren(child))
                queue.append(child);
        }
    }
}

// Writes the count and then one number for each level, all 32 bits wide: two levels make three
// numbers. operator>> relies on this layout.
QDataStream& operator<<(QDataStream& out, const LmBookshelfTreeModel::Grouping& grouping) {
    out << static_cast<qint32>(grouping.size());
    for (LmBookshelfTreeModel::Group level : grouping)
        out << static_cast<qint32>(level);
    return out;
}

QDataStream& operator>>(QDataStream& in, LmBookshelfTreeModel::Grouping& grouping) {
    // Three kinds of levels: a longer grouping can only come from damaged data.
    const qint32 maxLevels = 3;
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return in;
    // Tested before the loop, so that a damaged count cannot make it run long. A count of 0 is
    // valid and gives no levels.
    if (count < 0 || count > maxLevels) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    // Levels gather here first, so a failure halfway leaves the caller's grouping as it was.
    LmBookshelfTreeModel::Grouping read;
    for (qint32 i = 0; i < count; ++i) {
        qint32 level = -1;
        in >> level;
        if (in.status() != QDataStream::Ok)
            return in;
        if (level < LmBookshelfTreeModel::GROUP_CATEGORY || level > LmBookshelfTreeModel::GROUP_INDEXING) {
            in.setStatus(QDataStream::ReadCorruptData);
            return in;
        }
        read.append(static_cast<LmBookshelfTreeModel::Group>(level));
    }
    grouping.append(read);
    return in;
}
