#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLMODULECHOOSERDIALOGMODEL_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLMODULECHOOSERDIALOGMODEL_H

#include "backend/bookshelfmodel/lmbookshelftreemodel.h"

/// The works to install, checked, with a second column naming each work's
/// install source. A work checked from two sources at once, and the groups
/// above it, show white on red.
class LmInstallModuleChooserDialogModel : public LmBookshelfTreeModel {
    Q_OBJECT
public:
    explicit LmInstallModuleChooserDialogModel(const Grouping& grouping, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private slots:
    void parentDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

private:
    bool isMarked(const QModelIndex& index) const;
};

#endif
