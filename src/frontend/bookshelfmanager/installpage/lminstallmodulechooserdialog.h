#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLMODULECHOOSERDIALOG_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLMODULECHOOSERDIALOG_H

#include "frontend/lmmodulechooserdialog.h"

#include <QSet>

class CSwordModuleInfo;
class LmBookshelfModel;
class LmInstallModuleChooserDialogModel;

/// Asks the user to confirm the works to install, all checked, grouped like
/// the bookshelf dock, each with the caption of its source.
class LmInstallModuleChooserDialog : public LmModuleChooserDialog {
    Q_OBJECT
public:
    explicit LmInstallModuleChooserDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    /// Lists the work (of a source's private backend) with its source's
    /// caption, which it also stores in the work's property
    /// "installSourceName".
    void addModuleItem(CSwordModuleInfo* module, const QString& sourceName);
    QSet<CSwordModuleInfo*> checkedModules() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    LmBookshelfModel* m_bookshelfModel;
    LmInstallModuleChooserDialogModel* m_treeModel;
    bool m_shown = false;
};

#endif
