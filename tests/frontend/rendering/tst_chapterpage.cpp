#include <QtTest>

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QWebFrame>
#include <QWebPage>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cdisplaytemplatemgr.h"
#include "backend/managers/cswordbackend.h"
#include "backend/rendering/cchapterdisplay.h"
#include "frontend/cprinter.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

namespace {

/** Loads a page, sizes the view to width (and to the page's height up to a limit) and draws it. */
QImage draw(const QString& html, int width, int maxHeight, QSize* contents = nullptr) {
    QWebPage page;
    page.mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    page.mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    QSignalSpy loaded(&page, &QWebPage::loadFinished);
    page.mainFrame()->setHtml(html);
    if (loaded.isEmpty())
        loaded.wait(10000);
    if (loaded.isEmpty() || !loaded.first().first().toBool())
        return QImage();
    // a low view, so that the contents report the page's own height
    page.setViewportSize(QSize(width, 10));
    const QSize size = page.mainFrame()->contentsSize();
    if (contents)
        *contents = size;
    page.setViewportSize(QSize(width, qMin(size.height(), maxHeight)));

    QImage image(page.viewportSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    page.mainFrame()->render(&painter);
    painter.end();
    return image;
}

/** Pixels of an image drawn on a plain background, by how far they stand from it. */
struct Ink {
    QColor background;
    qint64 area = 0;
    qint64 strong = 0;   // text: lightness far from the background's
    qint64 marked = 0;   // any other pixel
    int strongRows = 0;
    int tintPixels = 0;  // the largest area of one colour close to the background (a marked entry)

    explicit Ink(const QImage& image) {
        background = image.pixelColor(1, 1);
        area = qint64(image.width()) * image.height();
        QHash<QRgb, int> tints;
        for (int y = 0; y < image.height(); ++y) {
            int rowStrong = 0;
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 255 || c == background)
                    continue;
                const int distance = qAbs(c.lightness() - background.lightness());
                if (distance >= 100)
                    ++rowStrong;
                else
                    ++marked;
                if (distance < 40)
                    ++tints[c.rgb()];
            }
            strong += rowStrong;
            if (rowStrong > 0)
                ++strongRows;
        }
        for (int n : qAsConst(tints))
            tintPixels = qMax(tintPixels, n);
    }
};

void templates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    const QStringList names = CPointers::displayTemplateManager()->availableTemplates();
    QVERIFY(names.contains(CDisplayTemplateMgr::defaultTemplate()));
    for (const QString& name : names) {
        QTest::newRow(qPrintable(name + QStringLiteral(" wide"))) << name << 1000;
        QTest::newRow(qPrintable(name + QStringLiteral(" narrow"))) << name << 300;
    }
}

} // namespace

// Chapter pages and printed pages in every installed template, drawn by the web engine.
class TestChapterPage : public QObject {
    Q_OBJECT

    CSwordBackend::DisplayOptions m_display;
    CSwordBackend::FilterOptions m_filters;

private slots:
    void initTestCase() {
        CSwordBackend* const backend = testkit::startBackend({testkit::fixtureLibrary(), testkit::systemLibrary()});
        QVERIFY(backend);
        m_display.lineBreaks = 1;
        m_display.verseNumbers = 1;
        m_filters.headings = 1;
        m_filters.strongNumbers = 1;
        m_filters.redLetterWords = 1;
    }

    void drawsTheVerses_data() { templates_data(); }

    void drawsTheVerses() {
        QFETCH(QString, name);
        QFETCH(int, width);
        CLMConfig::set(CLMConfig::displayStyle, name);
        CSwordModuleInfo* kjv = CPointers::backend()->findModuleByName(QStringLiteral("engKJV2006eb"));
        QVERIFY(kjv);
        const QString html =
            Rendering::CChapterDisplay().text({kjv}, QStringLiteral("John 3:16"), m_display, m_filters);

        QWebPage page;
        page.mainFrame()->setHtml(html);
        const QString text = page.mainFrame()->toPlainText();
        QVERIFY(text.contains(QLatin1String("For God so loved the world")));
        QVERIFY(text.contains(QLatin1String("There was a man of the Pharisees")));

        QSize contents;
        const QImage image = draw(html, width, 4000, &contents);
        QVERIFY(!image.isNull());
        // the page grows downwards, never sideways
        QVERIFY2(contents.width() <= width, qPrintable(QString::number(contents.width())));

        const Ink ink(image);
        QVERIFY2(ink.strong > ink.area / 100, qPrintable(QString::number(ink.strong)));  // text is there
        QVERIFY2(ink.strong < ink.area / 3, qPrintable(QString::number(ink.strong)));    // not a block of ink
        QVERIFY2(ink.strongRows > image.height() / 4, qPrintable(QString::number(ink.strongRows))); // many lines
        // the current verse stands on a band of its own colour
        QVERIFY2(ink.tintPixels > width * 20, qPrintable(QString::number(ink.tintPixels)));

        const QString shots = qEnvironmentVariable("LUMORA_SHOT_DIR");
        if (!shots.isEmpty())
            image.save(shots + QStringLiteral("/chapterpage-%1-%2.png").arg(name).arg(width));
    }

    // Paper is white: a printed page draws every text, words of Jesus and
    // headings included, in ink that stands out from it.
    void printsInStrongInk_data() { templates_data(); }

    void printsInStrongInk() {
        using Item = Rendering::CTextRendering::KeyTreeItem;
        QFETCH(QString, name);
        QFETCH(int, width);
        CLMConfig::set(CLMConfig::displayStyle, name);
        CSwordModuleInfo* bible = CPointers::backend()->findModuleByName(QStringLiteral("LmTestBible"));
        QVERIFY(bible);
        Printing::CPrinter printer(nullptr, m_display, m_filters);
        // John 3:16-17 are words of Jesus
        QList<Item*> tree{new Item(QStringLiteral("John 3:16"), QStringLiteral("John 3:17"), bible, Item::Settings()),
                          new Item(QStringLiteral("John 3:16"), bible, Item::Settings(true))};
        const QString html = printer.renderKeyTree(tree);
        qDeleteAll(tree);
        QVERIFY(html.contains(QLatin1String("jesuswords")));

        const QImage image = draw(html, width, 4000);
        QVERIFY(!image.isNull());
        const Ink ink(image);
        QVERIFY2(ink.background.lightness() > 240, qPrintable(ink.background.name()));
        // anti-aliased edges are light; the strokes themselves are dark
        QVERIFY2(ink.strong * 3 > ink.marked,
                 qPrintable(QStringLiteral("%1 strong, %2 light").arg(ink.strong).arg(ink.marked)));

        const QString shots = qEnvironmentVariable("LUMORA_SHOT_DIR");
        if (!shots.isEmpty())
            image.save(shots + QStringLiteral("/printedpage-%1-%2.png").arg(name).arg(width));
    }
};

QTEST_MAIN(TestChapterPage)
#include "tst_chapterpage.moc"
