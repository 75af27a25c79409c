/*
 * Declares a list model that holds works by raw pointer and tells views when they change. Works
 * come and go through the add, remove and clear calls; in between, their signals reach the
 * protected slots, which report the row as changed. m_data and m_byName must change together,
 * since rows come from the one and name lookups from the other.
 */
#ifndef LMBOOKSHELFMODEL_H
#define LMBOOKSHELFMODEL_H

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>

class CSwordModuleInfo;

/// Flat list of works, one row each. Follows each work's hidden flag and
/// index state. Owns the works only where a caller says so.
class LmBookshelfModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The first two are Qt's own display and icon roles, so an ordinary view shows name and icon
    // without a special delegate.
    enum DataRole {
        ModuleNameRole = Qt::DisplayRole,
        ModuleIconRole = Qt::DecorationRole,
        ModulePointerRole = Qt::UserRole,
        ModuleCategoryRole = Qt::UserRole + 1,
        ModuleLanguageRole = Qt::UserRole + 2,
        ModuleHiddenRole = Qt::UserRole + 3,
        ModuleInstallPathRole = Qt::UserRole + 4,
        ModuleHasIndexRole = Qt::UserRole + 5,
        ModuleIndexSizeRole = Qt::UserRole + 6,
        ModuleDescriptionRole = Qt::UserRole + 7
    };

    explicit LmBookshelfModel(QObject* parent = nullptr);
    ~LmBookshelfModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static QVariant data(CSwordModuleInfo* work, int role);

    // Refers to the live list: copy it before adding or removing works in a loop over it.
    const QList<CSwordModuleInfo*>& modules() const { return m_data; }
    CSwordModuleInfo* getModule(const QString& name) const;

    void addModule(CSwordModuleInfo* work);
    void addModules(const QList<CSwordModuleInfo*>& works);
    void addModules(const QSet<CSwordModuleInfo*>& works);
    // A work that is not listed is left alone, even with destroy set.
    void removeModule(CSwordModuleInfo* work, bool destroy = false);
    void removeModules(const QList<CSwordModuleInfo*>& works, bool destroy = false);
    void removeModules(const QSet<CSwordModuleInfo*>& works, bool destroy = false);
    void clear(bool destroy = false);

protected slots:
    void moduleHidden(bool);
    void moduleIndexed(bool);

private:
    void connectWork(CSwordModuleInfo* work);
    void disconnectWork(CSwordModuleInfo* work);
    void moduleDataChanged(CSwordModuleInfo* work);
    void nameAdded(CSwordModuleInfo* work);
    /// After the work left m_data.
    void nameRemoved(CSwordModuleInfo* work);

    // The position is the row number; no work is listed twice.
    QList<CSwordModuleInfo*> m_data;
    // One work for each name, even if several in m_data share it.
    QHash<QString, CSwordModuleInfo*> m_byName;
};

#endif
