/*
 * Each aboutToShow sets a lock and starts a timer; mouseReleaseEvent() drops releases until
 * timerEvent() clears the lock.
 */
#include "frontend/keychooser/versekeychooser/lmversekeymenu.h"

#include <QMouseEvent>
#include <QTimerEvent>

LmVerseKeyMenu::LmVerseKeyMenu(QWidget* parent) : QMenu(parent) {
    connect(this, &QMenu::aboutToShow, this, &LmVerseKeyMenu::startFirstClickDelayTimer);
}

void LmVerseKeyMenu::startFirstClickDelayTimer() {
    m_firstClickLock = true;
    // When the menu is shown again early, the old timer must go, or it would keep firing under a
    // forgotten id.
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = startTimer(300);
}

void LmVerseKeyMenu::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_timerId) {
        if (m_timerId != 0)
            killTimer(m_timerId);
        m_timerId = 0;
        m_firstClickLock = false;
    } else {
        QMenu::timerEvent(e);
    }
}

void LmVerseKeyMenu::mouseReleaseEvent(QMouseEvent* e) {
    if (m_firstClickLock)
        return;
    QMenu::mouseReleaseEvent(e);
}
