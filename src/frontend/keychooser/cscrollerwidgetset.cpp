/*
 * Gathers three ways of stepping, arrow clicks, wheel turns and drags on the handle, into one
 * change() signal with a signed count. Arrows and handle pass through slotScroller(), while the
 * wheel emits change() directly. A drag is framed by scroller_pressed() and scroller_released(),
 * so a listener can put off costly work until the handle is let go.
 */
#include "frontend/keychooser/cscrollerwidgetset.h"

#include "frontend/keychooser/cscrollbutton.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

CScrollerWidgetSet::CScrollerWidgetSet(QWidget* parent) : QWidget(parent) {
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_buttonUp = new QToolButton(this);
    m_buttonUp->setObjectName(QStringLiteral("scrollerUp"));
    m_buttonUp->setArrowType(Qt::UpArrow);
    m_buttonUp->setFixedSize(16, 12);
    m_buttonUp->setFocusPolicy(Qt::NoFocus);
    m_buttonUp->setAutoRaise(true);

    m_scrollButton = new CScrollButton(this);
    m_scrollButton->setObjectName(QStringLiteral("scrollerHandle"));
    m_scrollButton->setFixedSize(16, 6);
    // Replaces the Qt::WheelFocus set by the handle's own constructor, so using the scroller
    // leaves the keyboard focus where it is.
    m_scrollButton->setFocusPolicy(Qt::NoFocus);

    m_buttonDown = new QToolButton(this);
    m_buttonDown->setObjectName(QStringLiteral("scrollerDown"));
    m_buttonDown->setArrowType(Qt::DownArrow);
    m_buttonDown->setFixedSize(16, 12);
    m_buttonDown->setFocusPolicy(Qt::NoFocus);
    m_buttonDown->setAutoRaise(true);

    m_layout->addWidget(m_buttonUp, 0);
    m_layout->addWidget(m_scrollButton, 0);
    m_layout->addWidget(m_buttonDown, 0);
    setMinimumWidth(16);

    connect(m_scrollButton, &CScrollButton::lock, this, &CScrollerWidgetSet::slotLock);
    connect(m_scrollButton, &CScrollButton::unlock, this, &CScrollerWidgetSet::slotUnlock);
    connect(m_scrollButton, &CScrollButton::change_requested, this,
            &CScrollerWidgetSet::slotScroller);
    connect(m_buttonUp, &QToolButton::clicked, this, &CScrollerWidgetSet::slotUpClick);
    connect(m_buttonDown, &QToolButton::clicked, this, &CScrollerWidgetSet::slotDownClick);
}

void CScrollerWidgetSet::setToolTips(const QString& nextEntry, const QString& scrollButton,
                                     const QString& previousEntry) {
    m_buttonDown->setToolTip(nextEntry);
    m_scrollButton->setToolTip(scrollButton);
    m_buttonUp->setToolTip(previousEntry);
}

void CScrollerWidgetSet::slotLock() {
    emit scroller_pressed();
}

void CScrollerWidgetSet::slotUnlock() {
    emit scroller_released();
}

void CScrollerWidgetSet::slotUpClick() {
    slotScroller(-1);
}

void CScrollerWidgetSet::slotDownClick() {
    slotScroller(1);
}

void CScrollerWidgetSet::slotScroller(int count) {
    emit change(count);
}

// The size of the vertical delta does not matter: a turn towards the user, say -120, gives 1, and
// +120 gives -1. Accepting the event keeps it from travelling on to the parent widget.
void CScrollerWidgetSet::wheelEvent(QWheelEvent* e) {
    emit change(e->angleDelta().y() <= 0 ? 1 : -1);
    e->accept();
}
