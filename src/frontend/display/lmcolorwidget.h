/*
 * Declares a colour field whose setColor() updates it silently, while changed() is emitted only
 * for a colour picked in the dialog, so showing a colour does not echo back.
 */
#ifndef LUMORA_FRONTEND_DISPLAY_LMCOLORWIDGET_H
#define LUMORA_FRONTEND_DISPLAY_LMCOLORWIDGET_H

#include <QColor>
#include <QFrame>

/// A colour swatch; a left click opens the colour dialog.
class LmColorWidget : public QFrame {
    Q_OBJECT
public:
    explicit LmColorWidget(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QColor color() const { return m_color; }

public slots:
    void setColor(const QColor& color);

signals:
    void changed(const QColor& color);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

#endif
