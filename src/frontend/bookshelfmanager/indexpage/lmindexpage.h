#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INDEXPAGE_LMINDEXPAGE_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INDEXPAGE_LMINDEXPAGE_H

#include "frontend/bookshelfmanager/lmconfigpage.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

/// The bookshelf manager's page of full-text indices: which works have one
/// and how large it is; creates and deletes them.
class LmIndexPage : public LmConfigPage {
    Q_OBJECT
public:
    explicit LmIndexPage(QWidget* parent = nullptr);
    ~LmIndexPage() override;

    const QIcon& icon() const override;
    QString label() const override;
    QString header() const override;

public slots:
    void slotSwordSetupChanged();
    /// Builds the indices of the checked unindexed works.
    void createIndices();
    /// Deletes the indices of the checked indexed works.
    void deleteIndices();

private:
    void populateModuleList();

    QCheckBox* m_autoDeleteOrphanedIndicesBox;
    QTreeWidget* m_moduleList;
    QPushButton* m_deleteButton;
    QPushButton* m_createButton;
    QTreeWidgetItem* m_modsWithIndices = nullptr;
    QTreeWidgetItem* m_modsWithoutIndices = nullptr;
};

#endif
