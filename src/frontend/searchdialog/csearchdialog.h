#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHDIALOG_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHDIALOG_H

#include <QDialog>
#include <QList>
#include <QString>

class CSwordModuleInfo;
class QLabel;
class QLineEdit;

namespace Search {

/// The single search dialog. It shows the works and the text it was opened
/// with; searching itself is not built yet.
class CSearchDialog : public QDialog {
    Q_OBJECT
public:
    /// Creates the dialog on first use with that parent, sets works and
    /// text, shows, raises and activates it.
    static void openDialog(const QList<CSwordModuleInfo*>& modules,
                           const QString& searchText = QString(), QWidget* parentDialog = nullptr);
    /// Closes the dialog when it exists.
    static void closeDialog();

private:
    explicit CSearchDialog(QWidget* parent);
    ~CSearchDialog() override;

    void reset(const QList<CSwordModuleInfo*>& modules, const QString& searchText);

    static CSearchDialog* m_staticDialog;
    QLabel* m_worksLabel;
    QLineEdit* m_searchEdit;
};

} // namespace Search

#endif
