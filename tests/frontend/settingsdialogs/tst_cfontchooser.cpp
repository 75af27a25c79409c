// The font chooser's lists and sample, on the DejaVu fonts of the test machine.
#include "frontend/settingsdialogs/cfontchooser.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QSignalSpy>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

// Drives a shown CFontChooser with mouse clicks on its family, style and size lists, which are
// looked up by object name, and checks the fontSelected signal, the lists' current items and the
// sample's HTML. init() builds a new chooser for each test function and data row and cleanup()
// deletes it, so no selection carries over. The style and size checks create their spy after the
// preparing clicks, so that earlier emissions are not counted. The setFont test spies from the
// start instead, because silence is what it checks first.
class TestCFontChooser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { delete m_chooser; }
    void stylesGiveWeightAndSlant_data();
    void stylesGiveWeightAndSlant();
    void pickedStyleFollowsToTheNextFamily();
    void setFontEmitsNothingAndKeepsAMissingFamily();

private:
    void click(const char* list, const QString& text);
    QListWidget* list(const char* name) { return m_chooser->findChild<QListWidget*>(name); }
    CFontChooser* m_chooser = nullptr;
};

// A skip here, before the first test, leaves out the whole class: the tests click DejaVu families
// and styles by name and would fail without them.
void TestCFontChooser::initTestCase() {
    const QStringList families = QFontDatabase().families();
    if (!families.contains("DejaVu Sans") || !families.contains("DejaVu Serif"))
        QSKIP("the DejaVu fonts are not installed");
}

void TestCFontChooser::init() {
    m_chooser = new CFontChooser;
    m_chooser->setSampleText("Sample text");
    m_chooser->resize(600, 400);
    m_chooser->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_chooser));
}

// Uses the mouse rather than setting the current item, so that the chooser's handling of user
// input runs. The closing comparison shows that the click reached the wanted item.
void TestCFontChooser::click(const char* name, const QString& text) {
    QListWidget* const l = list(name);
    const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // The item's rectangle is in viewport coordinates, so the centre of an item scrolled out of
    // view would lie outside the area that takes clicks.
    l->scrollToItem(found.first());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(found.first()).center());
    QCOMPARE(l->currentItem(), found.first());
}

void TestCFontChooser::stylesGiveWeightAndSlant_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("bold and oblique") << "Condensed Bold Oblique" << true << true;
    // Oblique counts as italic: this row expects font-weight:normal together with
    // font-style:italic in the sample.
    QTest::newRow("oblique only") << "Oblique" << false << true;
    QTest::newRow("bold only") << "Bold" << true << false;
    QTest::newRow("neither") << "Book" << false << false;
}

void TestCFontChooser::stylesGiveWeightAndSlant() {
    QFETCH(QString, style);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    click("fontFamilies", "DejaVu Sans");
    // Start from another style, so that the click changes the selection.
    click("fontStyles", style == QLatin1String("Bold") ? "Book" : "Bold");
    QSignalSpy spy(m_chooser, &CFontChooser::fontSelected);
    click("fontStyles", style);
    QVERIFY(spy.count() >= 1);
    // One click may emit more than once, so the last emission is the one compared.
    const QFont font = spy.last().at(0).value<QFont>();
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    const QString html = m_chooser->findChild<QWebView*>("fontSample")->page()->mainFrame()->toHtml();
    QVERIFY(html.contains(QString("font-weight:%1").arg(bold ? "bold" : "normal")));
    QVERIFY(html.contains(QString("font-style:%1").arg(italic ? "italic" : "normal")));
}

void TestCFontChooser::pickedStyleFollowsToTheNextFamily() {
    click("fontFamilies", "DejaVu Sans");
    list("fontStyles")->setFocus();
    click("fontStyles", "Bold");
    click("fontFamilies", "DejaVu Serif");
    // No style was clicked after the family changed, so the chooser itself must have carried Bold
    // over.
    QCOMPARE(list("fontStyles")->currentItem()->text(), QStringLiteral("Bold"));
    // A family without that style falls back to its first one.
    click("fontStyles", "Condensed Bold");
    QVERIFY(list("fontStyles")->hasFocus());
    click("fontFamilies", "DejaVu Sans Mono");
    if (list("fontStyles")->findItems("Condensed Bold", Qt::MatchExactly).isEmpty())
        QCOMPARE(list("fontStyles")->currentRow(), 0);
    QSignalSpy spy(m_chooser, &CFontChooser::fontSelected);
    click("fontSizes", "18");
    QCOMPARE(spy.last().at(0).value<QFont>().pointSize(), 18);
}

void TestCFontChooser::setFontEmitsNothingAndKeepsAMissingFamily() {
    QSignalSpy spy(m_chooser, &CFontChooser::fontSelected);
    QFont serif("DejaVu Serif", 14);
    serif.setBold(true);
    m_chooser->setFont(serif);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(list("fontFamilies")->currentItem()->text(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(list("fontStyles")->currentItem()->text(), QStringLiteral("Bold"));
    QCOMPARE(list("fontSizes")->currentItem()->text(), QStringLiteral("14"));

    m_chooser->setFont(QFont("No Such Family Installed", 11));
    QCOMPARE(spy.count(), 0);
    // The family list cannot show the missing family and goes to row 0, while the sample HTML
    // still names it.
    QCOMPARE(list("fontFamilies")->currentRow(), 0);
    QVERIFY(m_chooser->sampleHtml("x").contains("No Such Family Installed"));
    // The lists are connected again afterwards.
    click("fontFamilies", "DejaVu Sans");
    QVERIFY(spy.count() >= 1);
}

QTEST_MAIN(TestCFontChooser)
#include "tst_cfontchooser.moc"
