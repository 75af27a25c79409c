/*
 * Checks how CDisplayTemplateMgr chooses a page template and fills its placeholders with title,
 * language, display type, direction, style rules and content. A user template named Blue.tmpl,
 * written before the manager is created, prints the values between plain markers, and the helpers
 * fields, css and content cut a page at those markers. One manager serves all tests, while
 * language fonts live in the global CLMConfig, so a test that sets a font has to switch it off
 * again.
 */
#include <QtTest>

#include "backend/config/clmconfig.h"
#include "backend/managers/cdisplaytemplatemgr.h"
#include "backend/managers/clanguagemgr.h"
#include "renderfixture.h"
#include "testkit/testkit.h"
#include "util/directory.h"

namespace {

// Every installed template must contain all of these, or the value in question would silently be
// absent from its pages.
const QStringList kPlaceholders{"#TITLE#", "#LANG_ABBREV#", "#DISPLAYTYPE#", "#LANG_CSS#", "#PAGE_DIRECTION#",
                                "#CONTENT#"};

// A user template that shows every value plainly.
const QString kUserBlue = QStringLiteral("USER[#TITLE#|#LANG_ABBREV#|#DISPLAYTYPE#|#PAGE_DIRECTION#]#LANG_CSS#@#CONTENT#");

/** Cuts the user template's output into its fields. */
QStringList fields(const QString& page) {
    // The first pair of brackets bounds the fields, so test values must hold no bracket or bar of
    // their own. Empty fields are kept: USER[|en|bible|ltr] gives four entries, the first one
    // empty.
    const int open = page.indexOf(QLatin1Char('['));
    const int close = page.indexOf(QLatin1Char(']'));
    return page.mid(open + 1, close - open - 1).split(QLatin1Char('|'));
}

QString content(const QString& page) {
    // Cuts at the first @ and keeps the rest, so the content may hold further @ signs but the
    // values and style rules before it may not.
    return page.mid(page.indexOf(QLatin1Char('@')) + 1);
}

QString css(const QString& page) {
    // The style rules stand between the closing bracket and the first @, with their leading line
    // break kept; the tests below rely on that line break.
    const int close = page.indexOf(QLatin1Char(']'));
    return page.mid(close + 1, page.indexOf(QLatin1Char('@')) - close - 1);
}

} // namespace

// The manager is made once and shared; the templates it works with are those on disk when
// initTestCase finishes.
class TestDisplayTemplateMgr : public QObject {
    Q_OBJECT

    CDisplayTemplateMgr* m_mgr = nullptr;

private slots:
    // The user files have to exist before the manager is constructed, so that it finds them even
    // if it reads the folder just once. They cover four cases: replacing an installed name, adding
    // a new one, an empty file and a file with another ending.
    void initTestCase() {
        QVERIFY(renderfixture::start());
        const QString user = util::directory::getUserDisplayTemplatesDir().absolutePath();
        QVERIFY(testkit::writeBytes(user + QStringLiteral("/Blue.tmpl"), kUserBlue.toUtf8()));
        QVERIFY(testkit::writeBytes(user + QStringLiteral("/Aaa.tmpl"), "<p>#CONTENT#</p>"));
        QVERIFY(testkit::writeBytes(user + QStringLiteral("/Night.tmpl"), QByteArray())); // empty: the installed one stays
        QVERIFY(testkit::writeBytes(user + QStringLiteral("/notes.txt"), "#CONTENT#"));
        m_mgr = new CDisplayTemplateMgr();
    }

    void cleanupTestCase() { delete m_mgr; }

    // Rows come from the source folder itself, so a newly added template is checked without
    // touching this test. The two checks on the list catch a wrong path.
    void installedTemplates_data() {
        QTest::addColumn<QString>("file");
        const QDir dir(testkit::sourceDir() + QStringLiteral("/share/lumora/display-templates"));
        const QStringList files = dir.entryList({QStringLiteral("*.tmpl")});
        QVERIFY(files.contains(QStringLiteral("Blue.tmpl")));
        QVERIFY(files.count() >= 3);
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }

    void installedTemplates() {
        QFETCH(QString, file);
        const QString text = testkit::readFile(file);
        for (const QString& p : kPlaceholders)
            QVERIFY2(text.contains(p), qPrintable(p));
        // every class of the rendered vocabulary has a style
        static const QStringList classes{
            "entry", "currententry", "entryname", "rangeheading", "sectiontitle", "booktitle", "introduction",
            "footnote", "footnotepre", "crossreference", "jesuswords", "transchange", "added", "tenseChange",
            "name", "divine", "abbreviation", "inscription", "mentioned", "foreign", "quotation", "morphSegmentation",
            "bold", "italic", "illuminated", "line-through", "small-caps", "underline", "sup", "sub", "right",
            "center"};
        // The name must be followed by a space or a comma. Otherwise .entryname would count as a
        // style for "entry", and .subject for "sub".
        for (const QString& c : classes)
            QVERIFY2(text.contains(QStringLiteral(".") + c + QLatin1Char(' '))
                         || text.contains(QStringLiteral(".") + c + QLatin1Char(',')),
                     qPrintable(c));
        for (const char* selector : {"[dir=\"rtl\"]", "table", "td", "th"})
            QVERIFY2(text.contains(QLatin1String(selector)), selector);
    }

    void userTemplatesOverride() {
        // The list is sorted and holds each name once, although Blue.tmpl also exists among the
        // installed templates; notes.txt is absent because of its ending.
        QCOMPARE(m_mgr->availableTemplates(),
                 (QStringList{"Aaa.tmpl", "Blue.tmpl", "Night.tmpl", "Simple.tmpl"}));
        const CDisplayTemplateMgr::Settings settings;
        QVERIFY(m_mgr->fillTemplate(QStringLiteral("Blue.tmpl"), QStringLiteral("x"), settings).startsWith(QLatin1String("USER[")));
        QCOMPARE(m_mgr->fillTemplate(QStringLiteral("Aaa.tmpl"), QStringLiteral("x"), settings), QStringLiteral("<p>x</p>"));
        // The user's Night.tmpl is empty, so an html tag in the output proves that the installed
        // file was used.
        QVERIFY(m_mgr->fillTemplate(QStringLiteral("Night.tmpl"), QStringLiteral("x"), settings).contains(QLatin1String("<html")));
        // an unknown name falls back to the default template
        QVERIFY(m_mgr->fillTemplate(QStringLiteral("Export"), QStringLiteral("x"), settings).startsWith(QLatin1String("USER[")));
        QCOMPARE(CDisplayTemplateMgr::defaultTemplate(), QStringLiteral("Blue.tmpl"));
    }

    // The expected list follows the order in the user template, title, language, display type,
    // direction, and not the order of the columns, where direction comes before the type.
    void placeholders_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("typeId");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("defaults") << "" << "" << "ltr" << "" << "" << QStringList{"", "en", "bible", "ltr"};
        // An explicit display type wins: the work is a Bible, yet the field reads "printer".
        QTest::newRow("values") << "My title" << "de" << "rtl" << "printer" << "LmTestBible"
                                << QStringList{"My title", "de", "printer", "rtl"};
        // A null direction is written as empty text. It is not replaced by ltr, unlike an empty
        // language, which becomes "en".
        QTest::newRow("null direction") << "" << "" << QString() << "" << "" << QStringList{"", "en", "bible", ""};
        QTest::newRow("bible") << "" << "" << "ltr" << "" << "LmTestBible" << QStringList{"", "en", "bible", "ltr"};
        // With no explicit type, the kind of the work decides: commentaries and lexicons give
        // "singleentry", books "book", and an empty list of works counts as "bible".
        QTest::newRow("commentary") << "" << "" << "ltr" << "" << "LmTestComm"
                                    << QStringList{"", "en", "singleentry", "ltr"};
        QTest::newRow("lexicon") << "" << "" << "ltr" << "" << "LmTestLex"
                                 << QStringList{"", "en", "singleentry", "ltr"};
        QTest::newRow("book") << "" << "" << "ltr" << "" << "LmTestBook" << QStringList{"", "en", "book", "ltr"};
        // a placeholder inside an earlier value is replaced as well
        QTest::newRow("markup in title") << "<b>&" << "" << "ltr" << "" << ""
                                         << QStringList{"&lt;b&gt;&amp;", "en", "bible", "ltr"};
        // The title goes in before the language, so the placeholder it carries is still found and
        // turns into "fr".
        QTest::newRow("placeholder in title") << "#LANG_ABBREV#" << "fr" << "ltr" << "" << ""
                                              << QStringList{"fr", "fr", "bible", "ltr"};
    }

    void placeholders() {
        QFETCH(QString, title);
        QFETCH(QString, lang);
        QFETCH(QString, direction);
        QFETCH(QString, typeId);
        QFETCH(QString, work);
        QFETCH(QStringList, expected);
        CDisplayTemplateMgr::Settings settings;
        settings.title = title;
        settings.langAbbrev = lang;
        settings.pageDirection = direction;
        settings.displayTypeId = typeId;
        // No module is added for an empty name, which keeps the list empty and tests the default
        // type.
        if (!work.isEmpty())
            settings.modules << renderfixture::work(qPrintable(work));
        const QString page = m_mgr->fillTemplate(QStringLiteral("Blue.tmpl"), QStringLiteral("text"), settings);
        QCOMPARE(fields(page), expected);
        QCOMPARE(content(page), QStringLiteral("text"));
    }

    // Content must be inserted after all other values. If it went in earlier, #TITLE# inside a
    // text would be replaced by "T" and the text would be altered.
    void contentIsInsertedLast() {
        CDisplayTemplateMgr::Settings settings;
        settings.title = QStringLiteral("T");
        const QString text = QStringLiteral("#TITLE# #CONTENT# #LANG_CSS#");
        QCOMPARE(content(m_mgr->fillTemplate(QStringLiteral("Blue.tmpl"), text, settings)), text);
    }

    // Widths are whole percentages, rounded down: 100 / 3 gives 33, and 100 / 7 gives 14, so seven
    // columns fill 98 percent.
    void columnHeaders_data() {
        QTest::addColumn<int>("works");
        QTest::addColumn<int>("width");
        QTest::newRow("two") << 2 << 50;
        QTest::newRow("three") << 3 << 33;
        QTest::newRow("seven") << 7 << 14;
    }

    void columnHeaders() {
        QFETCH(int, works);
        QFETCH(int, width);
        CDisplayTemplateMgr::Settings settings;
        CSwordModuleInfo* bible = renderfixture::work("LmTestBible");
        // The same work is added repeatedly, which also shows that duplicates each get their own
        // column.
        for (int i = 0; i < works; ++i)
            settings.modules << bible;
        const QString page = content(m_mgr->fillTemplate(QStringLiteral("Blue.tmpl"), QStringLiteral("ROWS"), settings));
        // arg() replaces %1 alone; the percent sign after it stays as the CSS unit.
        const QString cell = QStringLiteral("<th style=\"width:%1%;\">LmTestBible</th>").arg(width);
        // With two or more works the content is wrapped in a table under a header row. With a
        // single work it stays bare, as the placeholders test shows.
        QCOMPARE(page, QStringLiteral("<table><tr>") + cell.repeated(works) + QStringLiteral("</tr>ROWS</table>"));
    }

    void workNamesAreEscapedInHeaders() {
        // The name literally contains &amp;, so correct escaping turns its ampersand into
        // &amp;amp;. Leaving it as it is would make the browser show a different name.
        CSwordModuleInfo* odd = renderfixture::work("LmEsc<i>&amp;");
        QVERIFY(odd);
        CDisplayTemplateMgr::Settings settings;
        // Two entries are needed, since a single work gets no header row.
        settings.modules << odd << odd;
        QCOMPARE(content(m_mgr->fillTemplate(QStringLiteral("Blue.tmpl"), QString(), settings)),
                 QStringLiteral("<table><tr>") + QStringLiteral("<th style=\"width:50%;\">LmEsc&lt;i&gt;&amp;amp;</th>").repeated(2)
                     + QStringLiteral("</tr></table>"));
    }

    void languageRules() {
        CDisplayTemplateMgr::Settings settings;
        // The state before any font is set: the general #content rule is there, but no rule for a
        // language.
        const QString before = css(m_mgr->fillTemplate(QStringLiteral("Blue.tmpl"), QString(), settings));
        QVERIFY2(before.startsWith(QLatin1String("\n#content {font-family:")), qPrintable(before));
        QVERIFY(!before.contains(QLatin1String("*[lang=")));

        const CLanguageMgr::Language* english = CPointers::languageMgr()->languageForAbbrev(QStringLiteral("en"));
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(17);
        font.setItalic(true);
        // The flag in the pair says whether the font is used. Setting it to false further down
        // takes the rule away again for the tests that follow.
        CLMConfig::set(english, std::make_pair(true, font));
        const QString after = css(m_mgr->fillTemplate(QStringLiteral("Blue.tmpl"), QString(), settings));
        QVERIFY(after.startsWith(QLatin1String("\n#content {font-family:")));
        QVERIFY2(after.contains(QLatin1String("\n*[lang=en] { font-family:\"DejaVu Serif\"; font-size:17pt /*!important*/; "
                                              "font-weight:normal /*!important*/; font-style:italic; }\n")),
                 qPrintable(after));
        CLMConfig::set(english, std::make_pair(false, font));

        // a language code out of a work's configuration never reaches the style sheet as markup
        const CLanguageMgr::Language* odd = renderfixture::work("LmEsc<i>&amp;")->language();
        // Makes sure the fixture's language code really holds a closing style tag; without that,
        // the check on the rules below would pass without testing anything.
        QVERIFY(odd->abbrev().contains(QLatin1String("</style>")));
        CLMConfig::set(odd, std::make_pair(true, font));
        const QString rules = css(m_mgr->fillTemplate(QStringLiteral("Blue.tmpl"), QString(), settings));
        // Switched off before the checks, because a failed check returns at once and would leave
        // the odd font active for later tests.
        CLMConfig::set(odd, std::make_pair(false, font));
        QVERIFY2(!rules.contains(QLatin1String("</style>")), qPrintable(rules));
        QVERIFY(rules.startsWith(QLatin1String("\n#content {font-family:")));
    }

    // A family out of the settings file stays one CSS string inside its rule.
    void fontFamiliesAreQuoted_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "DejaVu Sans" << "\"DejaVu Sans\"";
        // Characters with a meaning in CSS or HTML become a backslash, their hex code and a space.
        // Two spaces after \3b are that closing space and the one from the name itself.
        QTest::newRow("closing the style element")
            << "Evil; } </style><script>alert(1)</script>"
            << "\"Evil\\3b  \\7d  \\3c \\2f style\\3e \\3c script\\3e alert\\28 1\\29 \\3c \\2f script\\3e \"";
        // The space after each code matters here: B and C are hex digits, so \22B would be read as
        // one longer code instead of a quote and a letter.
        QTest::newRow("quote and backslash") << "A\"B\\C" << "\"A\\22 B\\5c C\"";
        // A raw line break would end a CSS string, so it is written as \a, and the comment opener
        // is broken up into \2f and \2a.
        QTest::newRow("line break and comment") << "X\n/*" << "\"X\\a \\2f \\2a \"";
        // Letters outside ASCII pass through unescaped.
        QTest::newRow("letters of other scripts") << QString::fromUtf8("Noto Sans \u65e5\u672c") << QString::fromUtf8("\"Noto Sans \u65e5\u672c\"");
    }

    void fontFamiliesAreQuoted() {
        QFETCH(QString, family);
        QFETCH(QString, written);
        const CLanguageMgr::Language* english = CPointers::languageMgr()->languageForAbbrev(QStringLiteral("en"));
        QFont font;
        font.setFamily(family);
        // Confirms that QFont kept the name unchanged, so a difference further down comes from the
        // template manager.
        QCOMPARE(font.family(), family);
        CLMConfig::set(english, std::make_pair(true, font));
        CDisplayTemplateMgr::Settings settings;
        // Night.tmpl gives a whole HTML page, where markup breaking out of the style element would
        // show; the Blue page gives the bare rules. Both are made while the font is active.
        const QString page = m_mgr->fillTemplate(QStringLiteral("Night.tmpl"), QStringLiteral("text"), settings);
        const QString rules = css(m_mgr->fillTemplate(QStringLiteral("Blue.tmpl"), QString(), settings));
        CLMConfig::set(english, std::make_pair(false, font));
        QVERIFY2(rules.contains("\n*[lang=en] { font-family:" + written + "; font-size:"), qPrintable(rules));
        QVERIFY2(!page.contains(QLatin1String("<script")), qPrintable(page));
        // Compares with a page made after the font was switched off: the family must not add a
        // closing style tag.
        QCOMPARE(page.count(QLatin1String("</style")), m_mgr->fillTemplate(QStringLiteral("Night.tmpl"), QStringLiteral("text"), settings).count(QLatin1String("</style")));
    }
};

// QFont needs a GUI application, so this test can't use the guiless main.
QTEST_MAIN(TestDisplayTemplateMgr)
#include "tst_cdisplaytemplatemgr.moc"
