#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_LMMODULEMANAGERDIALOG_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_LMMODULEMANAGERDIALOG_H

#include "frontend/bookshelfmanager/lmconfigdialog.h"

/// The single bookshelf manager: installs and updates works, removes works
/// and manages search indices, on three pages. It remembers its size and
/// place and deletes itself when closed.
class LmModuleManagerDialog : public LmConfigDialog {
    Q_OBJECT
public:
    /// Made on first use with that parent; never null.
    static LmModuleManagerDialog* getInstance(QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit LmModuleManagerDialog(QWidget* parent);
    ~LmModuleManagerDialog() override;

    void loadDialogSettings();
    void saveDialogSettings();

    static LmModuleManagerDialog* m_staticModuleManagerDialog;
};

#endif
