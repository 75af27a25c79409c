/*
 * A left press sets m_isLocked, which the other two handlers test: moves report counts only while
 * it is set, and the left release clears it and ends the mouse grab.
 */
#include "frontend/keychooser/cscrollbutton.h"

#include <QCursor>
#include <QMouseEvent>

#include <cmath>
#include <cstdlib>

CScrollButton::CScrollButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::WheelFocus);
    setCursor(Qt::SplitVCursor);
}

// The exponent rises with the distance and the cast drops the fraction: 9 gives 9^0.3 = 1.93, so
// 1; -20 gives 20^0.6 = 6.03, so -6; 40 gives 1600.
int CScrollButton::countForDistance(int distance) {
    if (distance == 0)
        return 0;
    const int a = std::abs(distance);
    double exponent;
    if (a <= 9)
        exponent = 0.3;
    else if (a <= 29)
        exponent = 0.6;
    else if (a <= 39)
        exponent = 1.2;
    else
        exponent = 2.0;
    const int n = static_cast<int>(std::pow(static_cast<double>(a), exponent));
    return distance > 0 ? n : -n;
}

QPoint CScrollButton::globalCentre() const {
    return mapToGlobal(QPoint(width() / 2, height() / 2));
}

void CScrollButton::mousePressEvent(QMouseEvent* e) {
    if (m_isLocked || e->button() != Qt::LeftButton)
        return;
    m_isLocked = true;
    grabMouse(QCursor(Qt::BlankCursor));
    emit lock();
}

void CScrollButton::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_isLocked || e->button() != Qt::LeftButton)
        return;
    m_isLocked = false;
    releaseMouse();
    emit unlock();
}

void CScrollButton::mouseMoveEvent(QMouseEvent* e) {
    if (!m_isLocked) {
        QToolButton::mouseMoveEvent(e);
        return;
    }
    const QPoint centre = globalCentre();
    const int count = countForDistance(e->globalPos().y() - centre.y());
    if (count != 0)
        emit change_requested(count);
    // Back to the centre, so the next move is measured from there again; a move event caused by
    // this jump has distance 0 and reports nothing.
    QCursor::setPos(centre);
}
