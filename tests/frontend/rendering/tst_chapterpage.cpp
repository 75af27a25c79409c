#include <QtTest>

#include <QImage>
#include <QPainter>
#include <QWebFrame>
#include <QWebPage>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "backend/rendering/cchapterdisplay.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

// A chapter page in the default template, drawn by the web engine.
class TestChapterPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
        QVERIFY(testkit::initDirectories());
        auto* backend = new CSwordBackend();
        CPointers::setBackend(backend);
        backend->initModules(CSwordBackend::OtherChange);
    }

    void drawsTheVerses_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1000;
        QTest::newRow("narrow") << 260;
    }

    void drawsTheVerses() {
        QFETCH(int, width);
        CSwordModuleInfo* kjv = CPointers::backend()->findModuleByName(QStringLiteral("engKJV2006eb"));
        QVERIFY(kjv);
        CSwordBackend::DisplayOptions display;
        display.lineBreaks = 1;
        display.verseNumbers = 1;
        CSwordBackend::FilterOptions filters;
        filters.headings = 1;
        filters.strongNumbers = 1;
        filters.redLetterWords = 1;
        const QString html =
            Rendering::CChapterDisplay().text({kjv}, QStringLiteral("John 3:16"), display, filters);

        QWebPage page;
        QSignalSpy loaded(&page, &QWebPage::loadFinished);
        page.mainFrame()->setHtml(html);
        if (loaded.isEmpty())
            QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.first().first().toBool(), true);

        const QString text = page.mainFrame()->toPlainText();
        QVERIFY(text.contains(QLatin1String("For God so loved the world")));
        QVERIFY(text.contains(QLatin1String("There was a man of the Pharisees")));

        page.setViewportSize(QSize(width, 700));
        const QSize contents = page.mainFrame()->contentsSize();
        // the page grows downwards, never sideways
        QVERIFY2(contents.width() <= width, qPrintable(QString::number(contents.width())));
        page.setViewportSize(QSize(width, qMin(contents.height(), 4000)));

        QImage image(page.viewportSize(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        page.mainFrame()->render(&painter);
        painter.end();

        // The background is white; count dark (text) and blue-tinted (current verse) pixels.
        int dark = 0;
        int darkRows = 0;
        int tinted = 0;
        for (int y = 0; y < image.height(); ++y) {
            int rowDark = 0;
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 255)
                    QFAIL("page not painted");
                if (c.lightness() < 100)
                    ++rowDark;
                if (c.blue() > c.red() + 10 && c.lightness() > 200)
                    ++tinted;
            }
            dark += rowDark;
            if (rowDark > 0)
                ++darkRows;
        }
        const qint64 area = qint64(image.width()) * image.height();
        QVERIFY2(dark > area / 100, qPrintable(QString::number(dark)));  // text is there
        QVERIFY2(dark < area / 3, qPrintable(QString::number(dark)));    // not a dark block
        QVERIFY2(darkRows > image.height() / 4, qPrintable(QString::number(darkRows))); // many lines of text
        QVERIFY(tinted > 0); // the current verse is marked

        const QString shots = qEnvironmentVariable("LUMORA_SHOT_DIR");
        if (!shots.isEmpty())
            image.save(shots + QStringLiteral("/chapterpage-%1.png").arg(width));
    }
};

QTEST_MAIN(TestChapterPage)
#include "tst_chapterpage.moc"
