/*
 * Passes text straight to the processText of three filters and compares the buffer they leave
 * behind. One turns plain text into HTML, one turns ThML into plain text, and the third removes or
 * keeps morph segment tags in OSIS, depending on its option value. The shared run helper converts
 * between QString and the library's buffer. Filters are made inside the tests, so no option or
 * count carries over from one test to the next. No module or key is involved, so nothing has to be
 * set up first.
 */
#include <QtTest>

#include <swbuf.h>

#include "backend/filters/lm_plainhtml.h"
#include "backend/filters/lm_thmlplain.h"
#include "backend/filters/osismorphsegmentation.h"

class TestPlainFilters : public QObject {
    Q_OBJECT

    template <typename Filter>
    static QString run(Filter& filter, const QString& input, char* result = nullptr) {
        // The buffer is both input and output, as processText rewrites it in place. Key and module
        // are null, so this helper suits filters that work from the text alone.
        sword::SWBuf text(input.toUtf8().constData());
        const char r = filter.processText(text, nullptr, nullptr);
        if (result)
            *result = r;
        return QString::fromUtf8(text.c_str());
    }

private slots:
    void plainHtml_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("html");
        QTest::newRow("paragraph") << "a\n\nb" << "a<P>b";
        QTest::newRow("line break") << "a\nb" << "a<br/>b";
        QTest::newRow("html break kept") << "a<br />b" << "a<br />b";
        QTest::newRow("three line feeds") << "a\n\n\nb" << "a<P><br/>b";
        QTest::newRow("markup escaped") << "x < y & z > w" << "x &lt; y &amp; z &gt; w";
        QTest::newRow("script stays text") << "<script>alert(1)</script>"
                                           << "&lt;script&gt;alert(1)&lt;/script&gt;";
        QTest::newRow("bracketed note") << "{note}"
                                        << "<font color=\"#800000\"><small> (note) </small></font>";
        QTest::newRow("note closed at the end") << "a {note"
                                                << "a <font color=\"#800000\"><small> (note) </small></font>";
        QTest::newRow("brace closing nothing") << "a} b" << "a} b";
        QTest::newRow("utf-8 kept") << QString::fromUtf8("été") << QString::fromUtf8("été");
    }
    void plainHtml() {
        QFETCH(QString, input);
        QFETCH(QString, html);
        Filters::LM_PLAINHTML filter;
        // Preset to 1 so that the 0 checked below must have come from the filter.
        char r = 1;
        QCOMPARE(run(filter, input, &r), html);
        QCOMPARE(int(r), 0);
    }

    void plainHtmlBreakChances() {
        // The first blank after more than 5000 bytes copied unchanged becomes a
        // break chance; line breaks do not reset the count.
        Filters::LM_PLAINHTML filter;
        const QString word(2600, QLatin1Char('x'));
        // Two runs of 2600 bytes put 5200 before the first blank, which passes 5000 and is
        // replaced. The count then starts over, so the blanks after a and b stay.
        const QString input = word + QLatin1Char('\n') + word + QStringLiteral(" a b ") + word;
        const QString html = run(filter, input);
        QCOMPARE(html, word + QStringLiteral("<br/>") + word + QStringLiteral("<wbr/>a b ") + word);

        // Here the blank comes after 2600 bytes, too early for a break chance, though the whole
        // text is longer than 5000.
        const QString shortText = word + QLatin1Char(' ') + word;
        QCOMPARE(run(filter, shortText), shortText);
    }

    void thmlPlain_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("plain");
        QTest::newRow("strongs") << "In<sync type=\"Strongs\" value=\"G1722\" /> the beginning"
                                 << "In <G1722> the beginning";
        QTest::newRow("morph") << "word<sync type=\"morph\" value=\"N-NSM\" /> more" << "word (N-NSM) more";
        QTest::newRow("note") << "word<note>text</note> more" << "word (text) more";
        QTest::newRow("entities") << "&quot;Hi&quot; &eacute;t&eacute;" << QString::fromUtf8("\"Hi\" été");
        QTest::newRow("nbsp") << "a&nbsp;b" << "a b";
        // The name is matched by its beginning: notin starts with not, so the not sign comes out
        // and the rest up to the semicolon is dropped.
        QTest::newRow("entity names by prefix") << "&notin;" << QString::fromUtf8("¬");
        QTest::newRow("entity case") << "&ETH;&eth;" << QString::fromUtf8("Ðð");
        QTest::newRow("decimal reference") << "caf&#233;" << QString::fromUtf8("café");
        QTest::newRow("hex reference") << "&#x3b1;&#X3B2;" << QString::fromUtf8("αβ");
        // Zero, a surrogate and a number above 0x10FFFF are not characters, so they leave nothing
        // behind.
        QTest::newRow("invalid references") << "a&#0;&#xD800;&#99999999;b" << "ab";
        QTest::newRow("unknown entity") << "a&bogus;b" << "ab";
        QTest::newRow("line feed joins nothing") << "one\ntwo" << "one two";
        QTest::newRow("crlf") << "one\r\ntwo" << "one two";
        QTest::newRow("line feed inside a tag") << "a<sync\ntype=\"Strongs\" value=\"H1\"/>b" << "a <H1>b";
        QTest::newRow("ends with a line feed") << "end\n" << "end ";
        QTest::newRow("break and paragraph") << "a<br/>b<p>c</p>d" << "a bc d";
        QTest::newRow("blank runs") << "a \t  b" << "a b";
        // The ampersand opens an entity that runs to the semicolon, is unknown and yields nothing.
        // The blanks on either side of it then merge into one.
        QTest::newRow("bare ampersand hides to semicolon") << "a & b; c" << "a c";
        QTest::newRow("ampersand inside a tag") << "<scripRef passage=\"a&amp;b\">x</scripRef>" << "x";
        QTest::newRow("greater-than outside a tag") << "<note>n</note> 5 > 3" << " (n) 5 > 3";
        QTest::newRow("other tags dropped") << "<b>bold</b> <div class=\"x\">d</div>" << "bold d";
    }
    void thmlPlain() {
        QFETCH(QString, input);
        QFETCH(QString, plain);
        Filters::LM_ThMLPlain filter;
        char r = 1;
        QCOMPARE(run(filter, input, &r), plain);
        QCOMPARE(int(r), 0);
    }

    void thmlPlainLongTag() {
        // A tag is examined by its first 2045 bytes only.
        Filters::LM_ThMLPlain filter;
        const QString pad(3000, QLatin1Char('x'));
        QCOMPARE(run(filter, QStringLiteral("a<note ") + pad + QStringLiteral(">b</note>")),
                 QStringLiteral("a (b) "));
        const QString longValue(2100, QLatin1Char('1'));
        const QString cut = run(filter, QStringLiteral("<sync type=\"Strongs\" value=\"") + longValue
                                            + QStringLiteral("\"/>"));
        // The 27 characters from sync up to the opening quote count towards the 2045, which leaves
        // 2018 digits. The closing quote lies beyond the cut, and the value then ends where the
        // examined part ends.
        QCOMPARE(cut, QStringLiteral(" <") + QString(2045 - 27, QLatin1Char('1')) + QStringLiteral(">"));
    }

    void morphSegmentation_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        const QString word = "<w><seg type=\"morph\">pre</seg><seg type=\"morph\">fix</seg></w>";
        QTest::newRow("off hides segments") << "Off" << word << "<w>prefix</w>";
        QTest::newRow("on keeps them") << "On" << word << word;
        QTest::newRow("other segments kept")
            << "Off" << "<seg type=\"x-nested\">a</seg>" << "<seg type=\"x-nested\">a</seg>";
        QTest::newRow("seg without attributes")
            << "Off" << "<seg>a</seg>" << "<seg>a</seg>";
        // While hiding, the inner start tag is dropped whatever its type. The first end tag ends
        // the hiding and is dropped too, so the second one passes through.
        QTest::newRow("other type hidden while hiding")
            << "Off" << "<seg type=\"morph\">a<seg type=\"x\">b</seg>c</seg>d" << "abc</seg>d";
        QTest::newRow("empty morph segment")
            << "Off" << "<seg type=\"morph\"/>a<b>x</b></seg>c" << "a<b>x</b>c";
        QTest::newRow("text and other tags")
            << "Off" << "<hi type=\"bold\">x</hi> y" << "<hi type=\"bold\">x</hi> y";
    }
    void morphSegmentation() {
        QFETCH(QString, value);
        QFETCH(QString, input);
        QFETCH(QString, output);
        Filters::OSISMorphSegmentation filter;
        // A new filter starts at Off, before a value has been set.
        QCOMPARE(QString::fromUtf8(filter.getOptionValue()), QStringLiteral("Off"));
        filter.setOptionValue(value.toUtf8().constData());
        QCOMPARE(run(filter, input), output);
    }

    void morphSegmentationOption() {
        Filters::OSISMorphSegmentation filter;
        // SWORD's manager finds an option filter by this name, so changing the string breaks
        // callers that switch it.
        QCOMPARE(QString::fromUtf8(filter.getOptionName()), QStringLiteral("Morph segmentation"));
        QCOMPARE(QString::fromUtf8(filter.getOptionTip()),
                 QStringLiteral("Toggles morph segmentation On and Off if they exist"));
        QStringList values;
        for (const sword::SWBuf& v : filter.getOptionValues())
            values << QString::fromUtf8(v.c_str());
        QCOMPARE(values, QStringList({"Off", "On"}));
    }
};

QTEST_GUILESS_MAIN(TestPlainFilters)
#include "tst_plainfilters.moc"
