#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_LMSHORTCUTSEDITORITEM_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_LMSHORTCUTSEDITORITEM_H

#include <QKeySequence>
#include <QTableWidgetItem>

#include <optional>

class QAction;

/// The first cell of a row of the shortcuts editor: the action and the
/// shortcuts it will get when the editor commits.
class LmShortcutsEditorItem : public QTableWidgetItem {
public:
    explicit LmShortcutsEditorItem(QAction* action);

    QAction* getAction() const { return m_action; }
    QKeySequence getDefaultKeys() const { return m_defaultKeys; }
    void setDefaultKeys(const QKeySequence& keys) { m_defaultKeys = keys; }

    void setFirstHotkey(const QKeySequence& keys);
    /// keys in the portable text form.
    void setSecondHotkey(const QString& keys);
    void deleteHotkeys();

    /// Gives the action the pending shortcuts that are set and not empty;
    /// none at all removes every shortcut of the action.
    void commitChanges();

private:
    QAction* m_action; // not owned
    std::optional<QKeySequence> m_first;
    std::optional<QKeySequence> m_second;
    QKeySequence m_defaultKeys;
};

#endif
