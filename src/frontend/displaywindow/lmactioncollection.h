#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMACTIONCOLLECTION_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMACTIONCOLLECTION_H

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

/// Named actions with the shortcut each had when it was registered. The
/// shortcuts are read from and written to one group of the settings file.
class LmActionCollection : public QObject {
    Q_OBJECT
public:
    explicit LmActionCollection(QObject* parent = nullptr);

    /// Registers the action under name, replacing an earlier registration
    /// (whose action is left alone). Returns the action.
    QAction* addAction(const QString& name, QAction* action);
    /// Makes an action owned by the collection and registers it.
    QAction* addAction(const QString& name);
    /// The same, with the action's triggered() connected to slot of receiver
    /// when receiver is given.
    template <typename Receiver, typename Slot>
    QAction* addAction(const QString& name, const Receiver* receiver, Slot slot) {
        QAction* const action = addAction(name);
        if (receiver)
            connect(action, &QAction::triggered, receiver, slot);
        return action;
    }
    /// Makes an action with this text and default shortcut, owned by the
    /// collection, and registers it.
    QAction* addTextAction(const QString& name, const QString& text,
                           const QKeySequence& shortcut = QKeySequence());

    /// The registered action; for an unknown name a warning and a fresh,
    /// unregistered action, never null.
    QAction* action(const QString& name);
    /// The registered actions in ascending order of their names.
    QList<QAction*> actions() const;
    /// The shortcut at registration, empty for an unregistered action.
    QKeySequence getDefaultShortcut(QAction* action) const;

    void setConfigGroup(const QString& group) { m_groupName = group; }
    void readSettings();
    void writeSettings();

private:
    class LmActionItem;

    QMap<QString, LmActionItem*> m_actionMap;
    QString m_groupName;
};

#endif
