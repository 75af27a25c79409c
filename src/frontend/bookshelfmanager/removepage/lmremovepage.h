#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_REMOVEPAGE_LMREMOVEPAGE_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_REMOVEPAGE_LMREMOVEPAGE_H

#include "frontend/bookshelfmanager/lmconfigpage.h"

class LmBookshelfWidget;
class LmRemovePageTreeModel;
class QPushButton;

/// The bookshelf manager's page that removes installed works from the disk:
/// every installed work, hidden ones too, in a checkable tree grouped like
/// the bookshelf dock, with the folder it is installed in.
class LmRemovePage : public LmConfigPage {
    Q_OBJECT
public:
    explicit LmRemovePage(QWidget* parent = nullptr);

    const QIcon& icon() const override;
    QString label() const override;
    QString header() const override;

private slots:
    /// Asks, takes the checked works out of the library and deletes their
    /// files; reports every work whose files were not all deleted.
    void slotRemoveModules();
    void resetRemoveButton();

private:
    LmBookshelfWidget* m_bookshelfWidget;
    LmRemovePageTreeModel* m_model;
    QPushButton* m_removeButton;
};

#endif
