#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHDIALOG_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHDIALOG_H

#include <QList>
#include <QString>

class CSwordModuleInfo;
class QWidget;

namespace Search {

/// The search window of the program.
class CSearchDialog {
public:
    /// Shows the dialog prepared for the works and the search text.
    static void openDialog(const QList<CSwordModuleInfo*>& modules, const QString& searchText = QString(),
                           QWidget* parentDialog = nullptr);
};

} // namespace Search

#endif
