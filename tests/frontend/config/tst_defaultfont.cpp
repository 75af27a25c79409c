/*
 * Compares the backend's default font with the web view's standard font, and expects it upright,
 * of normal weight and 12 points.
 */
#include "backend/config/clmconfig.h"
#include "backend/managers/clanguagemgr.h"

#include <QWebSettings>
#include <QtTest>

class TestDefaultFont : public QObject {
    Q_OBJECT

private slots:
    // The backend cannot ask the web engine; its default must match it.
    void defaultFontIsTheWebViewsStandardFont() {
        CLanguageMgr languages;
        const QFont& font = CLMConfig::getDefault(languages.languageForAbbrev("en"));
        QCOMPARE(font.family(),
                 QWebSettings::globalSettings()->fontFamily(QWebSettings::StandardFont));
        QCOMPARE(font.pointSize(), 12);
        QCOMPARE(font.weight(), int(QFont::Normal));
        QVERIFY(!font.italic());
        // Addresses are compared: both languages must get the very same font object, not an equal
        // copy.
        QCOMPARE(&CLMConfig::getDefault(languages.languageForAbbrev("de")), &font);
    }
};

QTEST_MAIN(TestDefaultFont)
#include "tst_defaultfont.moc"
