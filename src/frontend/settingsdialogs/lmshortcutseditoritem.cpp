/*
 * Keeps a row's two pending shortcuts, seeded from the action, and hands them back only on commit.
 */
#include "frontend/settingsdialogs/lmshortcutseditoritem.h"

#include <QAction>

LmShortcutsEditorItem::LmShortcutsEditorItem(QAction* action) : m_action(action) {
    const QList<QKeySequence> shortcuts = action->shortcuts();
    if (!shortcuts.isEmpty())
        m_first = shortcuts.at(0);
    if (shortcuts.size() > 1)
        m_second = shortcuts.at(1);
}

void LmShortcutsEditorItem::setFirstHotkey(const QKeySequence& keys) {
    m_first = keys;
}

void LmShortcutsEditorItem::setSecondHotkey(const QString& keys) {
    m_second = QKeySequence(keys, QKeySequence::PortableText);
}

void LmShortcutsEditorItem::deleteHotkeys() {
    m_first.reset();
    m_second.reset();
}

void LmShortcutsEditorItem::commitChanges() {
    // Empty slots are skipped, so with no first key and Ctrl+F as second, Ctrl+F becomes the
    // action's primary shortcut.
    QList<QKeySequence> list;
    if (m_first && !m_first->isEmpty())
        list << *m_first;
    if (m_second && !m_second->isEmpty())
        list << *m_second;
    m_action->setShortcuts(list);
}
