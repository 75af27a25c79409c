#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMACTIONCOLLECTION_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMACTIONCOLLECTION_H

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QAction;

/// Named actions with the shortcut each had when it was registered. The
/// shortcuts are read from and written to one group of the settings file.
class LmActionCollection : public QObject {
    Q_OBJECT
public:
    explicit LmActionCollection(QObject* parent = nullptr);

    /// Registers the action under name, replacing an earlier registration
    /// (whose action is left alone). Returns the action.
    QAction* addAction(const QString& name, QAction* action);
    /// Makes an action owned by the collection, connects its triggered() to
    /// member of receiver when both are given, and registers it.
    QAction* addAction(const QString& name, const QObject* receiver = nullptr,
                       const char* member = nullptr);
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
