#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_REMOVEPAGE_LMREMOVEPAGETREEMODEL_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_REMOVEPAGE_LMREMOVEPAGETREEMODEL_H

#include "backend/bookshelfmodel/lmbookshelftreemodel.h"

/// The installed works, unchecked, with a second column naming the folder
/// each work's data lies in.
class LmRemovePageTreeModel : public LmBookshelfTreeModel {
    Q_OBJECT
public:
    explicit LmRemovePageTreeModel(const Grouping& grouping, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

#endif
