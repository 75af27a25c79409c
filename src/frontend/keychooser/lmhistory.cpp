/*
 * Keeps a list of visited keys with a cursor, m_index, and moves the cursor as the user goes back
 * and forth. add() grows the list; back() and fw() pick the neighbouring entry and hand it to
 * move(), which emits historyMoved(). Both paths end in historyChanged(), which tells whether each
 * direction has an entry left.
 */
#include "frontend/keychooser/lmhistory.h"

#include "backend/keys/cswordkey.h"

#include <QAction>
#include <QDebug>
#include <QStringList>
#include <QWidget>

namespace {

QStringList texts(const QList<QAction*>& actions) {
    QStringList result;
    for (const QAction* a : actions)
        result << a->text();
    return result;
}

} // namespace

LMHistory::LMHistory(QWidget* parent) : QObject(parent) {
    Q_ASSERT(class_invariant());
}

void LMHistory::add(CSwordKey* newKey) {
    qDebug() << "LMHistory::add";
    Q_ASSERT(newKey);
    if (m_inHistoryFunction)
        return;
    const QString text = newKey->key();
    if (m_index >= 0 && m_historyList.at(m_index)->text() == text)
        return;
    // Entries after the current one are kept: with A, B, C and the cursor on A, adding D gives A,
    // D, B, C with the cursor on D. An empty text is not stored, but the signal still goes out.
    if (!text.isEmpty()) {
        auto* item = new QAction(text, this);
        m_historyList.insert(++m_index, item);
    }
    sendChangedSignal();
    Q_ASSERT(class_invariant());
}

void LMHistory::move(QAction* historyItem) {
    qDebug() << "LMHistory::move";
    Q_ASSERT(m_historyList.count());
    const int index = m_historyList.indexOf(historyItem);
    Q_ASSERT(index >= 0);
    if (index < 0)
        return;
    // A chooser that answers historyMoved() by setting its key emits keyChanged(), which leads
    // back to add(); the flag makes that call return at once, so moving records no new entry.
    m_inHistoryFunction = true;
    m_index = index;
    QString text = historyItem->text();
    emit historyMoved(text);
    sendChangedSignal();
    m_inHistoryFunction = false;
    Q_ASSERT(class_invariant());
}

void LMHistory::back() {
    qDebug() << "LMHistory::back";
    if (m_index > 0)
        move(m_historyList.at(m_index - 1));
    Q_ASSERT(class_invariant());
}

void LMHistory::fw() {
    qDebug() << "LMHistory::fw";
    if (m_index < m_historyList.size() - 1)
        move(m_historyList.at(m_index + 1));
    Q_ASSERT(class_invariant());
}

QList<QAction*> LMHistory::getBackList() {
    qDebug() << "LMHistory::getBackList";
    QList<QAction*> list;
    for (int i = m_index - 1; i >= 0; --i)
        list.append(m_historyList.at(i));
    qDebug() << "return:" << texts(list);
    Q_ASSERT(class_invariant());
    return list;
}

QList<QAction*> LMHistory::getFwList() {
    qDebug() << "LMHistory::getFwList";
    QList<QAction*> list;
    for (int i = m_index + 1; i < m_historyList.size(); ++i)
        list.append(m_historyList.at(i));
    qDebug() << "return:" << texts(list);
    Q_ASSERT(class_invariant());
    return list;
}

void LMHistory::sendChangedSignal() {
    emit historyChanged(m_index > 0, m_index + 1 < m_historyList.size());
}

bool LMHistory::class_invariant() const {
    for (const QAction* a : m_historyList) {
        if (a == nullptr || a->text().isEmpty())
            return false;
    }
    return m_index >= -1 && m_index < m_historyList.size();
}
