#include "frontend/lmstandardiconstyle.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

namespace {

const char images[] = ":/qt-project.org/styles/commonstyle/images/";

/// A picture of the toolkit's own, read as the PNG it is: a reader left to
/// guess the format loads and asks every image format plug-in first.
QImage toolkitImage(const QString& file) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

/// The icon the toolkit's common style makes from its picture files, or a
/// null icon for the icons it makes otherwise.
QIcon commonStyleIcon(QStyle::StandardPixmap standardIcon, bool rightToLeft) {
    QStringList files;
    switch (standardIcon) {
        case QStyle::SP_ToolBarHorizontalExtensionButton:
            for (const char* size : {"8", "16", "32"})
                files << QLatin1String(images)
                             + (rightToLeft ? QStringLiteral("toolbar-ext-h-rtl-") : QStringLiteral("toolbar-ext-h-"))
                             + QLatin1String(size) + QStringLiteral(".png");
            break;
        case QStyle::SP_ToolBarVerticalExtensionButton:
            for (const char* size : {"5", "10", "20"})
                files << QLatin1String(images) + QStringLiteral("toolbar-ext-v-") + QLatin1String(size)
                             + QStringLiteral(".png");
            break;
        case QStyle::SP_TitleBarMaxButton:
            for (const char* size : {"16", "32", "48"})
                files << QLatin1String(images) + QStringLiteral("titlebar-max-") + QLatin1String(size)
                             + QStringLiteral(".png");
            break;
        default:
            return QIcon();
    }
    QIcon icon;
    for (const QString& file : files) {
        const QImage image = toolkitImage(file);
        if (image.isNull())
            return QIcon();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

/// True for the toolkit's styles that take these icons from its picture files.
bool drawsCommonStyleIcons(const QStyle* style) {
    const QString name = style ? style->objectName().toLower() : QString();
    const QString theme = QIcon::themeName();
    return (name == QLatin1String("fusion") || name == QLatin1String("windows"))
           && (theme.isEmpty() || theme == QLatin1String("hicolor"));
}

} // namespace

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
    const int key = int(standardIcon) * 2 + (rightToLeft ? 1 : 0);
    auto found = m_icons.constFind(key);
    if (found == m_icons.constEnd()) {
        QIcon icon;
        if (drawsCommonStyleIcons(baseStyle()))
            icon = commonStyleIcon(standardIcon, rightToLeft);
        if (icon.isNull())
            icon = QProxyStyle::standardIcon(standardIcon, option, widget);
        found = m_icons.insert(key, icon);
    }
    return *found;
}
