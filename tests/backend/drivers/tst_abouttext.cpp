/*
 * Checks the HTML that aboutText() builds for a work: the leading table, the warning, the About
 * block, the closing table and the features row. The library is loaded once, and each test then
 * fetches its works by name and compares pieces of the returned text. The start and the end are
 * compared as whole strings, which fixes the order of their rows, while the parts between are
 * searched for.
 */
#include "../worklibrary.h"

#include "backend/drivers/cswordmoduleinfo.h"

#include <QtTest>

class TestAboutText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void plainWork();
    void cultWorkEscapesValues();
    void featuresRow_data();
    void featuresRow();

private:
    CSwordModuleInfo* work(const char* name) const { return m_backend->findModuleByName(name); }
    // QTemporaryDir deletes its folder when it is destroyed, so as a member it keeps the library
    // on disk through all tests.
    QTemporaryDir m_library;
    // Set by initTestCase. QtTest runs no test function after a failure there, so the tests use it
    // without a null check.
    CSwordBackend* m_backend = nullptr;
};

void TestAboutText::initTestCase() {
    m_backend = worklibrary::load(m_library);
    QVERIFY(m_backend);
}

void TestAboutText::plainWork() {
    CSwordModuleInfo* const beta = work("Beta");
    const QString about = beta->aboutText();
    // The location is taken from the work itself, because the path of the temporary folder differs
    // from run to run.
    const QString expectedStart =
        QStringLiteral("<table><tr><td><b>Version</b></td><td>unknown</td></tr>"
                       "<tr><td><b>Markup</b></td><td>OSIS</td></tr>"
                       "<tr><td><b>Location</b></td><td>%1</td></tr>"
                       "<tr><td><b>Language</b></td><td>German</td></tr>"
                       "<tr><td><b>Writable</b></td><td>no</td></tr>")
            .arg(beta->config(CSwordModuleInfo::AbsoluteDataPath));
    QVERIFY2(about.startsWith(expectedStart), qPrintable(about));
    // No distribution or copyright entry: the second table is empty.
    QVERIFY2(about.endsWith(QStringLiteral("<b>About:</b><br/></font><hr><table></table></font>")), qPrintable(about));
    // The warning belongs to works of the cult category, which the next test covers.
    QVERIFY(!about.contains(QStringLiteral("Take care")));
}

void TestAboutText::cultWorkEscapesValues() {
    CSwordModuleInfo* const cult = work("LmTestCult");
    const QString about = cult->aboutText();
    QVERIFY2(about.startsWith(QStringLiteral("<table><tr><td><b>Version</b></td><td>1.5</td></tr>")),
             qPrintable(about));
    // Both rows stand in one string, so the LCSH row has to follow the category row directly. Its
    // ampersand and angle brackets must arrive as entities.
    QVERIFY(about.contains(
        QStringLiteral("<tr><td><b>Category</b></td><td>Cults / Unorthodox / Questionable Material</td></tr>"
                       "<tr><td><b>LCSH</b></td><td>Bible &amp; &lt;more&gt;</td></tr>")));
    QVERIFY(about.contains(QStringLiteral(
        "</table><hr><br/><b>Take care, this work contains cult / questionable material!</b><br/><br/>"
        "<b>About:</b><br/>")));
    // The About entry keeps its RTF conversion: the paragraph mark becomes a line break.
    const int aboutAt = about.indexOf(QStringLiteral("<b>About:</b><br/>"));
    const QString aboutBlock = about.mid(aboutAt, about.indexOf(QStringLiteral("</font><hr><table>")) - aboutAt);
    QVERIFY2(aboutBlock.contains(QStringLiteral("First line")) && aboutBlock.contains(QStringLiteral("<br")),
             qPrintable(aboutBlock));
    // The licence value holds link markup, which must come out as visible text: a value may not
    // add tags of its own to the table.
    QVERIFY2(about.endsWith(QStringLiteral(
                 "<hr><table>"
                 "<tr><td><b>Distribution license</b></td><td>&lt;a href=&quot;x&quot;&gt;GPL&lt;/a&gt; &amp; co</td></tr>"
                 "<tr><td><b>Copyright holder</b></td><td>Someone &lt;someone@example.org&gt;</td></tr>"
                 "</table></font>")),
             qPrintable(about));
}

// The text options a work offers, in the order of the option list; no row
// for a work without any.
void TestAboutText::featuresRow_data() {
    // The features text is compared as a whole, so a missing, extra or misplaced name fails. An
    // empty text means that the row itself must be absent.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("features");
    QTest::newRow("none") << "Beta" << QString();
    QTest::newRow("OSIS commentary") << "LmTestComm" << "Footnotes, Headings, Scripture cross-references";
    QTest::newRow("GBF") << "LmTestGBF" << "Footnotes, Strong's numbers, Morphological tags, Red letter words";
    QTest::newRow("OSIS Bible") << "LmTestBible"
                                << "Footnotes, Strong's numbers, Headings, Morphological tags, Lemmas, "
                                   "Scripture cross-references, Red letter words";
}

void TestAboutText::featuresRow() {
    QFETCH(QString, name);
    QFETCH(QString, features);
    // The temporary byte array lives until the end of this statement, long enough for the lookup
    // to use its pointer.
    CSwordModuleInfo* const w = work(name.toUtf8().constData());
    QVERIFY(w);
    const QString about = w->aboutText();
    const QString head = QStringLiteral("<tr><td><b>Features</b></td><td>");
    const int at = about.indexOf(head);
    if (features.isEmpty()) {
        QVERIFY2(at < 0, qPrintable(about));
        return;
    }
    QVERIFY2(at >= 0, qPrintable(about));
    // The search for the closing cell tag starts behind the heading, since the cells before it
    // have closing tags too. What lies between is the list of features.
    const int from = at + head.size();
    QCOMPARE(about.mid(from, about.indexOf(QStringLiteral("</td>"), from) - from), features);
}

QTEST_MAIN(TestAboutText)
#include "tst_abouttext.moc"
