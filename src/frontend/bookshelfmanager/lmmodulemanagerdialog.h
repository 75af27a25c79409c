#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_LMMODULEMANAGERDIALOG_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_LMMODULEMANAGERDIALOG_H

#include <QDialog>

/// The single bookshelf manager. Its pages are not built yet.
class LmModuleManagerDialog : public QDialog {
    Q_OBJECT
public:
    /// Made on first use with that parent; never null.
    static LmModuleManagerDialog* getInstance(QWidget* parent);

private:
    explicit LmModuleManagerDialog(QWidget* parent);
    ~LmModuleManagerDialog() override;

    static LmModuleManagerDialog* m_staticModuleManagerDialog;
};

#endif
