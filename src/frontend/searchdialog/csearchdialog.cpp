#include "frontend/searchdialog/csearchdialog.h"

#include <QtGlobal>

namespace Search {

void CSearchDialog::openDialog(const QList<CSwordModuleInfo*>& /*modules*/,
                               const QString& /*searchText*/, QWidget* /*parentDialog*/) {
    qWarning("the search dialog is not built yet");
}

} // namespace Search
