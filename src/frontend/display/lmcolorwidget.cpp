#include "frontend/display/lmcolorwidget.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

LmColorWidget::LmColorWidget(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoFillBackground(true);
}

QSize LmColorWidget::sizeHint() const {
    return QSize(35, 18);
}

void LmColorWidget::setColor(const QColor& color) {
    QPalette p = palette();
    // Every colour group, so the swatch stays right while its window is inactive.
    p.setColor(QPalette::Window, color);
    setPalette(p);
    m_color = color.isValid() ? color : QColor(Qt::black);
    update();
}

void LmColorWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    const QColor chosen = QColorDialog::getColor(m_color, this);
    if (!chosen.isValid())
        return;
    m_color = chosen;
    emit changed(m_color);
}

void LmColorWidget::paintEvent(QPaintEvent* event) {
    // Styles may paint a panel's inside themselves: the swatch is drawn here.
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), palette().color(QPalette::Window));
    }
    QFrame::paintEvent(event);
}
