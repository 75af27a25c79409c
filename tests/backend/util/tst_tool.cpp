/*
 * Checks helpers that work on markup and on works: whether a position lies inside a tag, how
 * Strong's numbers are shortened and compared, which icon a work gets, and the tool tip of a
 * remote work. The first two are table driven and use plain strings. The others look up works by
 * name in the backend that initTestCase loads once and all tests share.
 */
#include "../worklibrary.h"

#include "util/cresmgr.h"
#include "util/tool.h"

#include <QtTest>

class TestTool : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void inHTMLTag_data();
    void inHTMLTag();
    void iconNames();
    void strongsNumbers_data();
    void strongsNumbers();
    void remoteToolTipPlain();
    void remoteToolTipEscapesValues();

private:
    CSwordModuleInfo* work(const char* name) const { return m_backend->findModuleByName(name); }
    // QTemporaryDir deletes its folder when destroyed, so it is a member and keeps the library on
    // disk while the tests run.
    QTemporaryDir m_library;
    CSwordBackend* m_backend = nullptr;
};

void TestTool::initTestCase() {
    m_backend = worklibrary::load(m_library);
    // When initTestCase fails, Qt Test runs none of the test functions, so work() is not reached
    // with a null backend.
    QVERIFY(m_backend);
}

void TestTool::inHTMLTag_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("inside");
    QTest::newRow("letter in tag") << "a<b>c" << 2 << true;
    // The brackets themselves count as outside; in "a<b>c" only position 2, the letter b, is
    // inside.
    QTest::newRow("on <") << "a<b>c" << 1 << false;
    QTest::newRow("on >") << "a<b>c" << 3 << false;
    QTest::newRow("after tag") << "a<b>c" << 4 << false;
    QTest::newRow("before tag") << "a<b>c" << 0 << false;
    QTest::newRow("no < after last >") << "<ab>" << 1 << true;
    QTest::newRow("unclosed") << "x<ab" << 2 << false;
    QTest::newRow("between tags") << "<i>text</i>" << 4 << false;
    QTest::newRow("in closing tag") << "<i>text</i>" << 9 << true;
}

void TestTool::inHTMLTag() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, inside);
    QCOMPARE(util::tool::inHTMLTag(position, text), inside);
}

// A number is shortened only when it is G or H in either case, digits, and at most one closing
// letter: H07225a becomes H7225a. One digit always remains, so G0000 gives G0. Text of another
// form, such as H0430xy, comes back unchanged.
void TestTool::strongsNumbers_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("plain");
    QTest::newRow("padded Hebrew") << "H0430" << "H430";
    QTest::newRow("plain Hebrew") << "H430" << "H430";
    QTest::newRow("padded Greek, small letter") << "g00025" << "g25";
    QTest::newRow("letter after the number") << "H07225a" << "H7225a";
    QTest::newRow("zero alone") << "G0000" << "G0";
    QTest::newRow("no digits") << "Hebrew" << "Hebrew";
    QTest::newRow("other prefix") << "X0430" << "X0430";
    QTest::newRow("text after the number") << "H0430xy" << "H0430xy";
    QTest::newRow("morph code") << "TH8804" << "TH8804";
    QTest::newRow("empty") << "" << "";
}

void TestTool::strongsNumbers() {
    QFETCH(QString, number);
    QFETCH(QString, plain);
    QCOMPARE(util::tool::normalizedStrongsNumber(number), plain);
    // The comparison ignores padding and case, so g00025 equals G25. The next check appends a
    // digit, which must make a different number: G0000 against G00001.
    QVERIFY(util::tool::sameStrongsNumber(number, plain.toUpper()));
    QVERIFY(!util::tool::sameStrongsNumber(number, number + "1"));
}

void TestTool::iconNames() {
    QCOMPARE(util::tool::getIconNameForModule(nullptr), QStringLiteral("book.svg"));
    QCOMPARE(util::tool::getIconNameForModule(work("LmTestBible")), QStringLiteral("bible.svg"));
    QCOMPARE(util::tool::getIconNameForModule(work("LmTestComm")), QStringLiteral("commentary.svg"));
    QCOMPARE(util::tool::getIconNameForModule(work("LmTestLex")), QStringLiteral("lexicon.svg"));
    QCOMPARE(util::tool::getIconNameForModule(work("LmTestBook")), QStringLiteral("book.svg"));
    // The work is a commentary by type, yet its category decides the icon.
    QCOMPARE(work("LmTestCult")->type(), CSwordModuleInfo::Commentary);
    QCOMPARE(util::tool::getIconNameForModule(work("LmTestCult")), QStringLiteral("stop.svg"));
    QVERIFY(!util::tool::getIconForModule(work("LmTestBible")).isNull());
}

void TestTool::remoteToolTipPlain() {
    CSwordModuleInfo* const beta = work("Beta");
    // Beta's conf has no Version entry and no installed version is passed, so the tip has neither
    // a version line nor an update notice.
    QVERIFY(!beta->hasVersion());
    QCOMPARE(util::tool::remoteModuleToolTip(beta, QString()),
             QStringLiteral("<p style='white-space:pre'><b>Beta</b> <small>(Beta)</small><hr/><br/>"
                            "<small>(Double click for more information)</small></p>"));
}

void TestTool::remoteToolTipEscapesValues() {
    // Description and installed version both carry markup. They must appear as text, with < turned
    // into &lt;, while the tip's own tags stay intact.
    const QString tip = util::tool::remoteModuleToolTip(work("LmTestCult"), QStringLiteral("<1.0>"));
    QCOMPARE(tip,
             QStringLiteral("<p style='white-space:pre'><b>LmTestCult</b> "
                            "<small><b>Take care, this work contains cult / questionable material!</b></small><br/>"
                            "<small>(A &lt;b&gt;cult&lt;/b&gt; &amp; more)</small><hr/>"
                            "<b>Updated version available!</b><br/>"
                            "Version: 1.5  Installed version: &lt;1.0&gt;<br/>"
                            "<small>(Double click for more information)</small></p>"));
}

QTEST_MAIN(TestTool)
#include "tst_tool.moc"
