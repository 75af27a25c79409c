/*
 * Keeps works in a flat list, answers role queries by asking the work itself, and turns the works'
 * change signals into dataChanged. Adding a work enters it in the list, the name lookup and the
 * signal connections between the begin and end calls; removing it undoes all three. Listeners to
 * the row signals, such as LmBookshelfTreeModel, read the work pointer from the row, so a work
 * must still be alive and listed when its removal is announced.
 */
#include "backend/bookshelfmodel/lmbookshelfmodel.h"

#include <QIcon>

#include "backend/drivers/cswordmoduleinfo.h"

LmBookshelfModel::LmBookshelfModel(QObject* parent) : QAbstractListModel(parent) {}

// Does not delete the works; a caller that wants them gone uses clear(true) first.
LmBookshelfModel::~LmBookshelfModel() = default;

int LmBookshelfModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_data.size();
}

QVariant LmBookshelfModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != 0 || index.parent().isValid()
        || index.row() < 0 || index.row() >= m_data.size())
        return QVariant();
    return data(m_data.at(index.row()), role);
}

// The work must not be null. A role without a case gives an empty QVariant.
QVariant LmBookshelfModel::data(CSwordModuleInfo* work, int role) {
    switch (role) {
        case ModuleNameRole: return work->name();
        case ModuleIconRole: return CSwordModuleInfo::moduleIcon(work);
        case ModulePointerRole: return QVariant::fromValue(static_cast<void*>(work));
        case ModuleCategoryRole: return QVariant::fromValue(work->category());
        case ModuleHiddenRole: return work->isHidden();
        case ModuleInstallPathRole: return work->config(CSwordModuleInfo::AbsoluteDataPath);
        case ModuleHasIndexRole: return work->hasIndex();
        case ModuleIndexSizeRole: return QVariant::fromValue(static_cast<quint64>(work->indexSize()));
        case ModuleDescriptionRole: return work->config(CSwordModuleInfo::Description);
        default: return QVariant();
    }
}

bool LmBookshelfModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != ModuleHiddenRole || index.column() != 0 || index.parent().isValid()
        || index.row() < 0 || index.row() >= m_data.size())
        return false;
    // dataChanged is not emitted here: it follows from the work's hiddenChanged signal through
    // moduleHidden().
    return m_data.at(index.row())->setHidden(value.toBool());
}

QVariant LmBookshelfModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Module");
    return QVariant();
}

CSwordModuleInfo* LmBookshelfModel::getModule(const QString& name) const {
    return m_byName.value(name, nullptr);
}

void LmBookshelfModel::nameAdded(CSwordModuleInfo* work) {
    // The first work of a name is the one found.
    const QString name = work->name();
    if (!m_byName.contains(name))
        m_byName.insert(name, work);
}

// The work must have left m_data by now, or the search below could find it again. With two works
// of one name, removing the first makes the second the one found, while removing the second leaves
// the entry alone.
void LmBookshelfModel::nameRemoved(CSwordModuleInfo* work) {
    const QString name = work->name();
    auto it = m_byName.find(name);
    if (it == m_byName.end() || it.value() != work)
        return;
    m_byName.erase(it);
    for (CSwordModuleInfo* other : m_data)
        if (other->name() == name) {
            m_byName.insert(name, other);
            break;
        }
}

// Must run once for a work, or each change would be reported twice; the add methods ensure this by
// skipping works already listed.
void LmBookshelfModel::connectWork(CSwordModuleInfo* work) {
    connect(work, &CSwordModuleInfo::hiddenChanged, this, &LmBookshelfModel::moduleHidden);
    connect(work, &CSwordModuleInfo::hasIndexChanged, this, &LmBookshelfModel::moduleIndexed);
}

void LmBookshelfModel::disconnectWork(CSwordModuleInfo* work) {
    disconnect(work, &CSwordModuleInfo::hiddenChanged, this, &LmBookshelfModel::moduleHidden);
    disconnect(work, &CSwordModuleInfo::hasIndexChanged, this, &LmBookshelfModel::moduleIndexed);
}

void LmBookshelfModel::addModule(CSwordModuleInfo* work) {
    Q_ASSERT(work);
    if (m_data.contains(work))
        return;
    const int n = m_data.size();
    beginInsertRows(QModelIndex(), n, n);
    m_data.append(work);
    nameAdded(work);
    connectWork(work);
    endInsertRows();
}

void LmBookshelfModel::addModules(const QList<CSwordModuleInfo*>& works) {
    // The set drops duplicates but also the order of the list, so the new rows come in no fixed
    // order.
    addModules(QSet<CSwordModuleInfo*>(works.begin(), works.end()));
}

void LmBookshelfModel::addModules(const QSet<CSwordModuleInfo*>& works) {
    QList<CSwordModuleInfo*> fresh;
    for (CSwordModuleInfo* work : works)
        if (!m_data.contains(work))
            fresh.append(work);
    // Also avoids an empty range, which beginInsertRows() does not allow. With 4 works listed and
    // 3 fresh ones, the range below is rows 4 to 6.
    if (fresh.isEmpty())
        return;
    const int n = m_data.size();
    beginInsertRows(QModelIndex(), n, n + fresh.size() - 1);
    for (CSwordModuleInfo* work : fresh) {
        m_data.append(work);
        nameAdded(work);
        connectWork(work);
    }
    endInsertRows();
}

void LmBookshelfModel::removeModule(CSwordModuleInfo* work, bool destroy) {
    const int row = m_data.indexOf(work);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    disconnectWork(work);
    m_data.removeAt(row);
    nameRemoved(work);
    endRemoveRows();
    // Deleted last: nameRemoved() still asks the work for its name, and listeners may use the
    // pointer until the row is gone.
    if (destroy)
        delete work;
}

void LmBookshelfModel::removeModules(const QList<CSwordModuleInfo*>& works, bool destroy) {
    // The set is a copy, so modules() itself can be passed although m_data shrinks meanwhile.
    removeModules(QSet<CSwordModuleInfo*>(works.begin(), works.end()), destroy);
}

void LmBookshelfModel::removeModules(const QSet<CSwordModuleInfo*>& works, bool destroy) {
    for (CSwordModuleInfo* work : works)
        removeModule(work, destroy);
}

void LmBookshelfModel::clear(bool destroy) {
    if (m_data.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_data.size() - 1);
    for (CSwordModuleInfo* work : m_data) {
        // Qt drops the connections of a deleted object by itself; works that live on need the
        // disconnect.
        if (destroy)
            delete work;
        else
            disconnectWork(work);
    }
    m_data.clear();
    m_byName.clear();
    endRemoveRows();
}

void LmBookshelfModel::moduleHidden(bool) {
    // sender() is set only while a signal is being delivered, so this slot must not be called
    // directly.
    CSwordModuleInfo* work = qobject_cast<CSwordModuleInfo*>(sender());
    Q_ASSERT(work);
    moduleDataChanged(work);
}

void LmBookshelfModel::moduleIndexed(bool) {
    CSwordModuleInfo* work = qobject_cast<CSwordModuleInfo*>(sender());
    Q_ASSERT(work);
    moduleDataChanged(work);
}

void LmBookshelfModel::moduleDataChanged(CSwordModuleInfo* work) {
    Q_ASSERT(m_data.count(work) == 1);
    const QModelIndex i = index(m_data.indexOf(work), 0);
    emit dataChanged(i, i);
}
