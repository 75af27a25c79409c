#ifndef LUMORA_FRONTEND_DISPLAY_LMFONTSIZEWIDGET_H
#define LUMORA_FRONTEND_DISPLAY_LMFONTSIZEWIDGET_H

#include <QComboBox>

/// An editable list of the standard font sizes.
class LmFontSizeWidget : public QComboBox {
    Q_OBJECT
public:
    explicit LmFontSizeWidget(QWidget* parent = nullptr);
    int fontSize() const;

public slots:
    /// Makes the item of that size current; a size not in the list changes nothing.
    void setFontSize(int size);

signals:
    void fontSizeChanged(int size);

private slots:
    void changed(const QString& text);
};

#endif
