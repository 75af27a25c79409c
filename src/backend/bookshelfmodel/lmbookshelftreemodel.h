#ifndef LUMORA_BACKEND_BOOKSHELFMODEL_LMBOOKSHELFTREEMODEL_H
#define LUMORA_BACKEND_BOOKSHELFMODEL_LMBOOKSHELFTREEMODEL_H

#include "backend/bookshelfmodel/item.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>

class CSwordModuleInfo;
class QDataStream;

namespace BookshelfModel {
class ModuleItem;
}

/// The works of a flat works model as a tree grouped by category, language
/// and index state, in a chosen order, with optional tri-state check boxes.
class LmBookshelfTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum ModuleRole { CheckStateRole = Qt::CheckStateRole, TreeCheckStateRole = Qt::UserRole + 100 };

    enum Group { GROUP_CATEGORY = 0, GROUP_LANGUAGE = 1, GROUP_INDEXING = 2 };
    Q_ENUM(Group)

    /// Top level first; the works hang below the last level.
    typedef QList<Group> Grouping;

    enum CheckedBehavior { CHECKED = 0, UNCHECKED = 1, MODULE_HIDDEN = 2, MODULE_INDEXED = 3 };

    explicit LmBookshelfTreeModel(const Grouping& grouping = defaultGrouping(), QObject* parent = nullptr);
    ~LmBookshelfTreeModel() override;

    static Grouping defaultGrouping();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The source model's answer for the work's row.
    QVariant data(CSwordModuleInfo* work, int role) const;

    QAbstractItemModel* sourceModel() const { return m_sourceModel; }
    const Grouping& groupingOrder() const { return m_groupingOrder; }
    bool checkable() const { return m_checkable; }
    CheckedBehavior defaultChecked() const { return m_defaultChecked; }
    const QSet<CSwordModuleInfo*>& checkedModules() const { return m_checkedModulesCache; }

public slots:
    void setSourceModel(QAbstractItemModel* sourceModel);
    void setGroupingOrder(const LmBookshelfTreeModel::Grouping& groupingOrder);
    void setCheckable(bool checkable);
    void setDefaultChecked(LmBookshelfTreeModel::CheckedBehavior behavior) { m_defaultChecked = behavior; }
    void setCheckedModules(const QSet<CSwordModuleInfo*>& modules);

signals:
    void groupingOrderChanged(LmBookshelfTreeModel::Grouping newGrouping);
    void moduleChecked(CSwordModuleInfo* module, bool checked);

protected slots:
    void moduleInserted(const QModelIndex& parent, int first, int last);
    void moduleRemoved(const QModelIndex& parent, int first, int last);
    void moduleDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

protected:
    void addModule(CSwordModuleInfo* module, bool checked);
    void addModule(CSwordModuleInfo* module, QModelIndex parentIndex, Grouping grouping, bool checked);
    void removeModule(CSwordModuleInfo* module);

    template <class T>
    QModelIndex getGroup(CSwordModuleInfo* module, const QModelIndex& parentIndex);

    BookshelfModel::Item* getItem(const QModelIndex& index) const;
    QModelIndex getIndex(const BookshelfModel::Item* item) const;
    void resetParentCheckStates(QModelIndex parentIndex);
    void resetData();

private:
    bool startsChecked(const QModelIndex& sourceIndex) const;
    void addSourceRow(int row, const QModelIndex& sourceParent, bool checked);
    void clearTree();

    QPointer<QAbstractItemModel> m_sourceModel;
    BookshelfModel::Item* m_rootItem;
    QMap<CSwordModuleInfo*, BookshelfModel::ModuleItem*> m_modules;
    QMap<CSwordModuleInfo*, QPersistentModelIndex> m_sourceIndexMap;
    Grouping m_groupingOrder;
    CheckedBehavior m_defaultChecked;
    bool m_checkable;
    QSet<CSwordModuleInfo*> m_checkedModulesCache;
};

/// Writes the count and the levels as signed 32-bit numbers.
QDataStream& operator<<(QDataStream& out, const LmBookshelfTreeModel::Grouping& grouping);
/// Appends the levels read. A stream error, a negative count, more levels
/// than there are groups or an unknown level leave the list as it was and
/// mark the stream as corrupt.
QDataStream& operator>>(QDataStream& in, LmBookshelfTreeModel::Grouping& grouping);

Q_DECLARE_METATYPE(LmBookshelfTreeModel::Grouping)

#endif
