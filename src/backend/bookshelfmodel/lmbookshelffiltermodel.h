#ifndef LUMORA_BACKEND_BOOKSHELFMODEL_LMBOOKSHELFFILTERMODEL_H
#define LUMORA_BACKEND_BOOKSHELFMODEL_LMBOOKSHELFFILTERMODEL_H

#include "backend/drivers/cswordmoduleinfo.h"

#include <QSortFilterProxyModel>

/// Hides works by name, by hidden flag and by category, over the flat works
/// model or the grouped tree. A group passes while one of its works passes.
class LmBookshelfFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit LmBookshelfFilterModel(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }

    const QString& nameFilter() const { return m_nameFilter; }
    int nameFilterRole() const { return m_nameFilterRole; }
    int nameFilterKeyColumn() const { return m_nameFilterColumn; }
    Qt::CaseSensitivity nameFilterCase() const { return m_nameFilterCase; }

    int hiddenFilterRole() const { return m_hiddenFilterRole; }
    int hiddenFilterKeyColumn() const { return m_hiddenFilterColumn; }
    bool showHidden() const { return m_showHidden; }
    bool showShown() const { return m_showShown; }

    CSwordModuleInfo::Categories shownCategories() const { return m_categoryFilter; }
    int categoryFilterRole() const { return m_categoryFilterRole; }
    int categoryFilterKeyColumn() const { return m_categoryFilterColumn; }

    /// Whether a group's check box stands for the works of it that pass the
    /// filter only: checking the group checks those and leaves the others,
    /// and its state follows theirs. Off by default.
    bool checkShownOnly() const { return m_checkShownOnly; }
    void setCheckShownOnly(bool shownOnly);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

public slots:
    void setEnabled(bool enable);

    void setNameFilterRole(int role);
    void setNameFilterKeyColumn(int column);
    void setNameFilterFixedString(const QString& nameFilter);
    void setNameFilterCase(Qt::CaseSensitivity value);

    void setHiddenFilterRole(int role);
    void setHiddenFilterKeyColumn(int column);
    void setShowHidden(bool show);
    void setShowShown(bool show);

    void setCategoryFilterRole(int role);
    void setCategoryFilterKeyColumn(int column);
    void setShownCategories(CSwordModuleInfo::Categories categories);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

    bool nameFilterAcceptsRow(int row, const QModelIndex& parent) const;
    bool hiddenFilterAcceptsRow(int row, const QModelIndex& parent) const;
    bool categoryFilterAcceptsRow(int row, const QModelIndex& parent) const;

private:
    /// Whether a child row of the index passes the whole filter; -1 when the
    /// index has no children.
    int childAccepted(const QModelIndex& index) const;

    bool m_enabled;

    QString m_nameFilter;
    int m_nameFilterRole;
    int m_nameFilterColumn;
    Qt::CaseSensitivity m_nameFilterCase;

    int m_hiddenFilterRole;
    int m_hiddenFilterColumn;
    bool m_showHidden;
    bool m_showShown;

    CSwordModuleInfo::Categories m_categoryFilter;
    int m_categoryFilterRole;
    int m_categoryFilterColumn;

    bool m_checkShownOnly = false;
};

#endif
