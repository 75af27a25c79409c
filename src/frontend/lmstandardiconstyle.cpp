/*
 * Wraps a base style and caches its icons for tool bar extensions, title bars and dock closing, so
 * that repeated requests do not load them again. Other icons are fetched from the base at each
 * call.
 */
#include "frontend/lmstandardiconstyle.h"

#include <QGuiApplication>
#include <QStyleOption>

LmStandardIconStyle::LmStandardIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon LmStandardIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                        const QWidget* widget) const {
    switch (standardIcon) {
        case SP_ToolBarHorizontalExtensionButton:
        case SP_ToolBarVerticalExtensionButton:
        case SP_TitleBarMenuButton:
        case SP_TitleBarMinButton:
        case SP_TitleBarMaxButton:
        case SP_TitleBarCloseButton:
        case SP_TitleBarNormalButton:
        case SP_TitleBarShadeButton:
        case SP_TitleBarUnshadeButton:
        case SP_TitleBarContextHelpButton:
        case SP_DockWidgetCloseButton:
            break;
        default:
            return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    // These icons follow the layout direction only; loading one reads its
    // image files.
    const bool rightToLeft =
        (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    // Doubling leaves the lowest bit free for the direction, so keys never collide: an icon
    // numbered 8 gets 16 left to right and 17 right to left.
    const int key = int(standardIcon) * 2 + (rightToLeft ? 1 : 0);
    auto found = m_icons.constFind(key);
    // The first request for a key loads the icon, later ones reuse it.
    if (found == m_icons.constEnd())
        found = m_icons.insert(key, QProxyStyle::standardIcon(standardIcon, option, widget));
    return *found;
}
