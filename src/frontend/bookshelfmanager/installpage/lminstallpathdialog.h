#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLPATHDIALOG_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLPATHDIALOG_H

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

/// Edits the folders in which works are installed and found, grouped into
/// writable, read-only and missing folders. OK writes them into the
/// library's configuration; the dialog stays open when that fails.
class LmInstallPathDialog : public QDialog {
    Q_OBJECT
public:
    LmInstallPathDialog();

public slots:
    void accept() override;

private slots:
    void slotAddClicked();
    void slotEditClicked();
    void slotRemoveClicked();

private:
    /// Asks for a folder, starting at start; a folder that is not writable
    /// needs a Yes to the question. Empty when none was chosen.
    QString chooseFolder(const QString& start, const QString& notWritableQuestion);
    void addPathToList(const QString& path);
    void updateTopLevelItems();
    bool writeSwordConfig();

    QPushButton* m_editButton;
    QPushButton* m_addButton;
    QPushButton* m_removeButton;
    QTreeWidget* m_swordPathListBox;
    QTreeWidgetItem* m_writableItem;
    QTreeWidgetItem* m_readableItem;
    QTreeWidgetItem* m_nonexistingItem;
};

#endif
