/*
 * Compares the icons of LmStandardIconStyle with those of the style it wraps, pixel by pixel, and
 * then checks that repeated requests return the same shared icon. The first test is data-driven
 * over two base styles and takes its reference from a separate plain instance. The second relies
 * on QIcon cache keys, which match only when icons share their data. Together they require that
 * sharing saves work without changing what is drawn.
 */
#include "frontend/lmstandardiconstyle.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

// QFETCH and addColumn need the enum registered as a metatype before it can be a column.
Q_DECLARE_METATYPE(QStyle::StandardPixmap)

class TestLmStandardIconStyle : public QObject {
    Q_OBJECT

private slots:
    void sameIconsAsTheWrappedStyle_data();
    void sameIconsAsTheWrappedStyle();
    void iconsAreShared();
};

void TestLmStandardIconStyle::sameIconsAsTheWrappedStyle_data() {
    QTest::addColumn<QString>("styleName");
    QTest::addColumn<QStyle::StandardPixmap>("standardIcon");
    QTest::addColumn<bool>("rightToLeft");
    // Nine icons for each of two styles make 18 rows, named like "fusion: close". The folder row
    // covers an icon passed through without sharing.
    for (const char* style : {"fusion", "windows"}) {
        const struct {
            const char* name;
            QStyle::StandardPixmap icon;
            bool rightToLeft;
        } rows[] = {{"horizontal extension", QStyle::SP_ToolBarHorizontalExtensionButton, false},
                    {"horizontal extension, right to left", QStyle::SP_ToolBarHorizontalExtensionButton, true},
                    {"vertical extension", QStyle::SP_ToolBarVerticalExtensionButton, false},
                    {"maximise", QStyle::SP_TitleBarMaxButton, false},
                    {"window menu", QStyle::SP_TitleBarMenuButton, false},
                    {"close", QStyle::SP_TitleBarCloseButton, false},
                    {"restore", QStyle::SP_TitleBarNormalButton, false},
                    {"dock close", QStyle::SP_DockWidgetCloseButton, false},
                    {"not shared: folder", QStyle::SP_DirIcon, false}};
        for (const auto& row : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(style), QLatin1String(row.name))))
                << QString::fromLatin1(style) << row.icon << row.rightToLeft;
    }
}

void TestLmStandardIconStyle::sameIconsAsTheWrappedStyle() {
    QFETCH(QString, styleName);
    QFETCH(QStyle::StandardPixmap, standardIcon);
    QFETCH(bool, rightToLeft);
    std::unique_ptr<QStyle> plain(QStyleFactory::create(styleName));
    QVERIFY(plain);
    // Wraps its own instance from the factory, so the reference style is never touched by the code
    // under test.
    LmStandardIconStyle style(QStyleFactory::create(styleName));
    QStyleOption option;
    // Direction matters for the horizontal extension arrow, which points the other way in
    // right-to-left layouts.
    option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;

    const QIcon expected = plain->standardIcon(standardIcon, &option);
    const QIcon icon = style.standardIcon(standardIcon, &option);
    // Two null icons would have equal sizes and pixmaps, so a style that draws nothing must not
    // pass.
    QVERIFY(!expected.isNull());
    QCOMPARE(icon.availableSizes(), expected.availableSizes());
    // Every size a widget may ask for, between and beyond the stored ones.
    for (const int side : {5, 8, 11, 13, 16, 20, 24, 32, 48, 64}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            const QImage want = expected.pixmap(QSize(side, side), mode).toImage();
            const QImage got = icon.pixmap(QSize(side, side), mode).toImage();
            QCOMPARE(got.size(), want.size());
            // Both images are brought to one format first, so only visible pixels count and not
            // how each pixmap is stored.
            QVERIFY2(got.convertToFormat(QImage::Format_ARGB32) == want.convertToFormat(QImage::Format_ARGB32),
                     qPrintable(QStringLiteral("%1 px, mode %2").arg(side).arg(int(mode))));
        }
    }
}

void TestLmStandardIconStyle::iconsAreShared() {
    LmStandardIconStyle style(QStyleFactory::create(QStringLiteral("fusion")));
    const QIcon first = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon again = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QCOMPARE(again.cacheKey(), first.cacheKey());
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    // The mirrored arrow needs a shared icon of its own; keying by icon number alone would return
    // the left-to-right one.
    QVERIFY(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft).cacheKey()
            != first.cacheKey());
}

QTEST_MAIN(TestLmStandardIconStyle)
#include "tst_lmstandardiconstyle.moc"
