#ifndef LUMORA_FRONTEND_SEARCHDIALOG_LMSEARCHMODULECHOOSERDIALOG_H
#define LUMORA_FRONTEND_SEARCHDIALOG_LMSEARCHMODULECHOOSERDIALOG_H

#include "frontend/lmmodulechooserdialog.h"

#include <QSet>

class CSwordModuleInfo;
class LmBookshelfTreeModel;

/// The work chooser of the search dialog: a checkable bookshelf tree in the
/// bookshelf dock's grouping.
class LmSearchModuleChooserDialog : public LmModuleChooserDialog {
    Q_OBJECT
public:
    explicit LmSearchModuleChooserDialog(QWidget* parent = nullptr,
                                         Qt::WindowFlags flags = Qt::WindowFlags());

    void setCheckedModules(const QSet<CSwordModuleInfo*>& modules);
    QSet<CSwordModuleInfo*> checkedModules() const;

private:
    LmBookshelfTreeModel* m_bookshelfModel;
};

#endif
