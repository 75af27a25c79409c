/*
 * Decides which rows of a source model get through, by name, hidden flag and category, and can let
 * a group's check box stand for its visible works alone. A setter stores a criterion and
 * refilters; the proxy then asks filterAcceptsRow() about source rows, and all three tests must
 * agree. A row with children is judged by childAccepted(), which runs the whole filter on them, so
 * the tests and filterAcceptsRow() call each other down to the works. data() and setData() look at
 * proxy rows instead and so see just what passed.
 */
#include "backend/bookshelfmodel/lmbookshelffiltermodel.h"

#include "backend/bookshelfmodel/lmbookshelfmodel.h"

#include <QList>
#include <QPersistentModelIndex>

namespace {
// Means no category filtering: categoryFilterAcceptsRow() lets a row pass at once when the set
// equals this.
const CSwordModuleInfo::Categories allCategories(0xff);
}

LmBookshelfFilterModel::LmBookshelfFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent),
      m_enabled(true),
      m_nameFilterRole(LmBookshelfModel::ModuleNameRole),
      m_nameFilterColumn(0),
      m_nameFilterCase(Qt::CaseInsensitive),
      m_hiddenFilterRole(LmBookshelfModel::ModuleHiddenRole),
      m_hiddenFilterColumn(0),
      m_showHidden(false),
      m_showShown(true),
      m_categoryFilter(allCategories),
      m_categoryFilterRole(LmBookshelfModel::ModuleCategoryRole),
      m_categoryFilterColumn(0) {
    // Has the proxy test a row again when the source reports a change to it, such as a work
    // becoming hidden.
    setDynamicSortFilter(true);
}

// An unchanged value returns early, which spares a refilter of the whole source.
#define LM_FILTER_SETTER(setter, type, field) \
    void LmBookshelfFilterModel::setter(type value) { \
        if (field == value) \
            return; \
        field = value; \
        invalidateFilter(); \
    }

LM_FILTER_SETTER(setEnabled, bool, m_enabled)
LM_FILTER_SETTER(setNameFilterRole, int, m_nameFilterRole)
LM_FILTER_SETTER(setNameFilterKeyColumn, int, m_nameFilterColumn)
LM_FILTER_SETTER(setNameFilterFixedString, const QString&, m_nameFilter)
LM_FILTER_SETTER(setNameFilterCase, Qt::CaseSensitivity, m_nameFilterCase)
LM_FILTER_SETTER(setHiddenFilterRole, int, m_hiddenFilterRole)
LM_FILTER_SETTER(setHiddenFilterKeyColumn, int, m_hiddenFilterColumn)
LM_FILTER_SETTER(setShowHidden, bool, m_showHidden)
LM_FILTER_SETTER(setShowShown, bool, m_showShown)
LM_FILTER_SETTER(setCategoryFilterRole, int, m_categoryFilterRole)
LM_FILTER_SETTER(setCategoryFilterKeyColumn, int, m_categoryFilterColumn)
LM_FILTER_SETTER(setShownCategories, CSwordModuleInfo::Categories, m_categoryFilter)

#undef LM_FILTER_SETTER

void LmBookshelfFilterModel::setCheckShownOnly(bool shownOnly) {
    m_checkShownOnly = shownOnly;
}

QVariant LmBookshelfFilterModel::data(const QModelIndex& index, int role) const {
    const QVariant own = QSortFilterProxyModel::data(index, role);
    // An invalid state means the source offers no check box, and it is passed on as it is.
    // rowCount() counts proxy rows, so a row without visible children keeps its own state.
    if (!m_checkShownOnly || role != Qt::CheckStateRole || !own.isValid() || rowCount(index) == 0)
        return own;
    // A group: checked when all its shown works are, unchecked when none is.
    bool anyChecked = false;
    bool anyUnchecked = false;
    for (int i = 0; i < rowCount(index); ++i) {
        // Recurses, so nested groups are worked out from their visible works too. A partly checked
        // child differs from both Unchecked and Checked, sets both flags and makes this group
        // partly checked, just as one checked and one unchecked child do.
        const int state = data(this->index(i, index.column(), index), role).toInt();
        anyChecked = anyChecked || state != Qt::Unchecked;
        anyUnchecked = anyUnchecked || state != Qt::Checked;
    }
    return static_cast<int>(!anyChecked ? Qt::Unchecked : anyUnchecked ? Qt::PartiallyChecked : Qt::Checked);
}

bool LmBookshelfFilterModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!m_checkShownOnly || role != Qt::CheckStateRole || rowCount(index) == 0)
        return QSortFilterProxyModel::setData(index, value, role);
    bool changed = false;
    // The rows are taken first: checking may refilter them.
    QList<QPersistentModelIndex> children;
    for (int i = 0; i < rowCount(index); ++i)
        children << QPersistentModelIndex(this->index(i, index.column(), index));
    // setData() stands left of || so that it still runs after an earlier child has changed. A
    // child that is a group passes the value on to its own visible rows.
    for (const QPersistentModelIndex& child : children)
        if (child.isValid())
            changed = setData(child, value, role) || changed;
    return changed;
}

bool LmBookshelfFilterModel::filterAcceptsRow(int row, const QModelIndex& parent) const {
    if (!m_enabled)
        return true;
    return hiddenFilterAcceptsRow(row, parent) && nameFilterAcceptsRow(row, parent)
           && categoryFilterAcceptsRow(row, parent);
}

// Works on source rows, since the proxy rows are what is being decided. A child has to pass all
// three tests itself: if one work matches just the name and another just the category, the result
// is 0 and the group is hidden.
int LmBookshelfFilterModel::childAccepted(const QModelIndex& index) const {
    const QAbstractItemModel* const m = sourceModel();
    const int children = m->rowCount(index);
    if (children <= 0)
        return -1;
    for (int i = 0; i < children; ++i)
        if (filterAcceptsRow(i, index))
            return 1;
    return 0;
}

bool LmBookshelfFilterModel::nameFilterAcceptsRow(int row, const QModelIndex& parent) const {
    if (m_nameFilter.isEmpty())
        return true;
    const QAbstractItemModel* const m = sourceModel();
    Q_ASSERT(m != 0);
    const QModelIndex itemIndex = m->index(row, m_nameFilterColumn, parent);
    const int child = childAccepted(itemIndex);
    if (child >= 0)
        return child == 1;
    return m->data(itemIndex, m_nameFilterRole).toString().contains(m_nameFilter, m_nameFilterCase);
}

bool LmBookshelfFilterModel::hiddenFilterAcceptsRow(int row, const QModelIndex& parent) const {
    if (m_showHidden && m_showShown)
        return true;
    const QAbstractItemModel* const m = sourceModel();
    Q_ASSERT(m != 0);
    const QModelIndex itemIndex = m->index(row, m_hiddenFilterColumn, parent);
    const int child = childAccepted(itemIndex);
    if (child >= 0)
        return child == 1;
    // With m_showHidden off and m_showShown on, a hidden work gets false and a shown one true.
    // With both off no work passes, and so no group with works does.
    return m->data(itemIndex, m_hiddenFilterRole).toBool() ? m_showHidden : m_showShown;
}

bool LmBookshelfFilterModel::categoryFilterAcceptsRow(int row, const QModelIndex& parent) const {
    if (m_categoryFilter == allCategories)
        return true;
    const QAbstractItemModel* const m = sourceModel();
    Q_ASSERT(m != 0);
    const QModelIndex itemIndex = m->index(row, m_categoryFilterColumn, parent);
    const int child = childAccepted(itemIndex);
    if (child >= 0)
        return child == 1;
    // The category may arrive as its own type, as from LmBookshelfModel, or as a plain number.
    const QVariant value = m->data(itemIndex, m_categoryFilterRole);
    const CSwordModuleInfo::Category category =
        value.userType() == qMetaTypeId<CSwordModuleInfo::Category>()
            ? value.value<CSwordModuleInfo::Category>()
            : static_cast<CSwordModuleInfo::Category>(value.toInt());
    // UnknownCategory passes here only if the set is empty; for allCategories the method has
    // already returned.
    if (category == CSwordModuleInfo::UnknownCategory)
        return m_categoryFilter == CSwordModuleInfo::Categories();
    return (m_categoryFilter & category) == CSwordModuleInfo::Categories(category);
}
