#ifndef LUMORA_LMSTANDARDICONSTYLE_H
#define LUMORA_LMSTANDARDICONSTYLE_H

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

/// The application's style, drawing as the style it wraps; the icons of the
/// toolbar extension and title bar buttons, which every toolbar, menu bar,
/// dock and sub-window asks for anew, are made once and shared.
class LmStandardIconStyle : public QProxyStyle {
public:
    /// Takes ownership of the wrapped style.
    explicit LmStandardIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> m_icons;
};

#endif
