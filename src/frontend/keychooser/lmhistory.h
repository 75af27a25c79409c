#ifndef LUMORA_FRONTEND_KEYCHOOSER_LMHISTORY_H
#define LUMORA_FRONTEND_KEYCHOOSER_LMHISTORY_H

#include <QList>
#include <QObject>

class CSwordKey;
class QAction;
class QWidget;

/// The keys a text window has shown, oldest first, each as an action whose
/// text is the key's text. The entries also fill the back and forward menus.
class LMHistory : public QObject {
    Q_OBJECT
public:
    explicit LMHistory(QWidget* parent);

    /// Earlier entries, nearest first.
    QList<QAction*> getBackList();
    /// Later entries, nearest first.
    QList<QAction*> getFwList();

public slots:
    /// Records the key after the current entry unless it is the current one.
    void add(CSwordKey* newKey);
    /// Makes the entry current and asks the choosers to show it.
    void move(QAction* historyItem);
    void back();
    void fw();

signals:
    void historyChanged(bool backEnabled, bool fwEnabled);
    void historyMoved(QString& newKey);

private:
    bool class_invariant() const;
    void sendChangedSignal();

    QList<QAction*> m_historyList;
    int m_index = -1;
    bool m_inHistoryFunction = false;
};

#endif
