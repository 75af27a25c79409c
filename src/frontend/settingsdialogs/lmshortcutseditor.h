#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_LMSHORTCUTSEDITOR_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_LMSHORTCUTSEDITOR_H

#include <QKeySequence>
#include <QString>
#include <QWidget>

class LmActionCollection;
class LmShortcutsDialog;
class LmShortcutsEditorItem;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

/// A table of the actions of one collection with their first and second
/// shortcut, and a chooser that sets the selected action's keys to none, its
/// default or captured keys. Edits stay pending until commitChanges().
/// Keys are compared as key sequences; texts passed in and out are in the
/// portable text form.
class LmShortcutsEditor : public QWidget {
    Q_OBJECT
public:
    LmShortcutsEditor(LmActionCollection* collection, QWidget* parent);

    /// Gives every action of the table its pending shortcuts.
    void commitChanges();
    /// The action name of the first row whose first or second keys are
    /// keys, or an empty text.
    QString findConflictWithKeys(const QString& keys) const;
    /// Empties every cell holding keys and the pending shortcut behind it.
    void clearConflictWithKeys(const QString& keys);
    /// Shows the keys in the capture dialog; the answer to keyChangeRequest.
    void changeShortcutInDialog(const QString& keys);

signals:
    /// Captured keys wait for the owner's changeShortcutInDialog().
    void keyChangeRequest(LmShortcutsEditor* editor, const QString& keys);

private slots:
    void changeRow(int row, int column);
    void noneButtonClicked(bool checked);
    void defaultButtonClicked(bool checked);
    void customButtonClicked(bool checked);
    void makeKeyChangeRequest(const QString& keys);

private:
    LmShortcutsEditorItem* itemAt(int row) const;
    QKeySequence keysAt(int row, int column) const;
    void setKeysAt(int row, int column, const QKeySequence& keys);

    LmShortcutsDialog* m_dialog;
    QTableWidget* m_table;
    QWidget* m_shortcutChooser;
    QRadioButton* m_noneButton;
    QRadioButton* m_defaultButton;
    QRadioButton* m_customButton;
    QPushButton* m_customPushButton;
    QLabel* m_defaultLabelValue;
    int m_currentRow = -1;
};

#endif
