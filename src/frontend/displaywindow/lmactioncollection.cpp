/*
 * Maps names to actions and carries their shortcuts to and from one settings group. Registering
 * wraps an action in an LmActionItem that captures its shortcut at that moment as the default, so
 * the default must be set before addAction() and readSettings() must run after it. Both settings
 * methods use the group name given to setConfigGroup().
 */
#include "frontend/displaywindow/lmactioncollection.h"

#include "backend/config/clmconfig.h"

#include <QAction>
#include <QDebug>
#include <QSettings>
#include <QStringList>
#include <QVariant>

class LmActionCollection::LmActionItem : public QObject {
public:
    LmActionItem(QAction* action, QObject* parent)
        : QObject(parent), defaultKeys(action->shortcut()), action(action) {}

    QKeySequence defaultKeys;
    // The listing and settings methods go through this pointer, so an action must live as long as
    // its entry.
    QAction* action; // not owned
};

namespace {

/// A text that names no key gives the empty sequence, not an unknown key.
QKeySequence readShortcut(const QString& text) {
    const QKeySequence shortcut(text, QKeySequence::PortableText);
    for (int i = 0; i < shortcut.count(); ++i) {
        // Masking off the modifiers leaves the bare key, so "Ctrl+F" is tested as F. One unknown
        // key discards the whole sequence.
        if ((shortcut[i] & ~Qt::KeyboardModifierMask) == Qt::Key_unknown)
            return QKeySequence();
    }
    return shortcut;
}

} // namespace

LmActionCollection::LmActionCollection(QObject* parent) : QObject(parent) {}

QAction* LmActionCollection::addAction(const QString& name, QAction* action) {
    Q_ASSERT(action != 0);
    // The old default goes with the old entry: registering the same action again makes its current
    // shortcut the default.
    if (LmActionItem* old = m_actionMap.take(name))
        delete old;
    m_actionMap.insert(name, new LmActionItem(action, this));
    return action;
}

QAction* LmActionCollection::addAction(const QString& name) {
    return addAction(name, new QAction(name, this));
}

QAction* LmActionCollection::addTextAction(const QString& name, const QString& text,
                                           const QKeySequence& shortcut) {
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    return addAction(name, action);
}

QAction* LmActionCollection::action(const QString& name) {
    if (LmActionItem* item = m_actionMap.value(name))
        return item->action;
    qWarning() << "A QAction for a shortcut named" << name
               << "was requested but it is not defined.";
    return new QAction(this);
}

QList<QAction*> LmActionCollection::actions() const {
    QList<QAction*> list;
    for (const LmActionItem* item : m_actionMap)
        list << item->action;
    return list;
}

QKeySequence LmActionCollection::getDefaultShortcut(QAction* action) const {
    for (const LmActionItem* item : m_actionMap) {
        if (item->action == action)
            return item->defaultKeys;
    }
    return QKeySequence();
}

void LmActionCollection::readSettings() {
    QSettings* settings = CLMConfig::getConfig();
    settings->beginGroup(m_groupName);
    const QStringList keys = settings->childKeys();
    for (const QString& key : keys) {
        QList<QKeySequence> shortcuts;
        const QVariant value = settings->value(key);
        // An invalid value leaves the list empty, and setShortcuts() then removes the action's
        // shortcuts. An action whose name is not in the group is not visited and keeps what it
        // has.
        if (value.isValid()) {
            for (const QString& text : value.toStringList())
                shortcuts << readShortcut(text);
        }
        action(key)->setShortcuts(shortcuts);
    }
    settings->endGroup();
}

void LmActionCollection::writeSettings() {
    QSettings* settings = CLMConfig::getConfig();
    settings->beginGroup(m_groupName);
    for (auto it = m_actionMap.constBegin(); it != m_actionMap.constEnd(); ++it) {
        QStringList texts;
        // Portable text does not depend on the interface language, and readShortcut() parses the
        // same format.
        for (const QKeySequence& shortcut : it.value()->action->shortcuts())
            texts << shortcut.toString(QKeySequence::PortableText);
        settings->setValue(it.key(), texts);
    }
    settings->endGroup();
}
