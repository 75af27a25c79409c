// Font families out of the settings file reach the style blocks of pages
// (shown, saved and printed alike) as text, never as markup.
#include <QtTest>

#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>

#include "backend/config/clmconfig.h"
#include "backend/managers/cdisplaytemplatemgr.h"
#include "backend/managers/clanguagemgr.h"
#include "testkit/backend.h"
#include "util/cpointers.h"

namespace {

// Replaces the page's own alert handling, which would open a message box and block the test, with
// a counter.
class AlertCounter : public QWebPage {
public:
    int alerts = 0;

protected:
    void javaScriptAlert(QWebFrame*, const QString&) override { ++alerts; }
};

} // namespace

class TestPageStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(testkit::startBackend({testkit::fixtureLibrary()})); }

    void fontFamilyStaysText_data() {
        QTest::addColumn<QString>("templateName");
        for (const QString& name : CPointers::displayTemplateManager()->availableTemplates())
            QTest::newRow(qPrintable(name)) << name;
    }

    void fontFamilyStaysText() {
        QFETCH(QString, templateName);
        // Written unescaped into a style block, this would end the declaration and the rule, close
        // the style element and start a script that raises an alert.
        const QString evil = QStringLiteral("Evil; } </style><script>alert(1)</script><style>");
        const CLanguageMgr::Language* english = CPointers::languageMgr()->languageForAbbrev(QStringLiteral("en"));
        QFont font;
        font.setFamily(evil);
        CLMConfig::set(english, std::make_pair(true, font));
        CDisplayTemplateMgr::Settings settings;
        settings.langAbbrev = QStringLiteral("en");
        const QString html = CPointers::displayTemplateManager()->fillTemplate(
            templateName, QStringLiteral("<p lang=\"en\">In the beginning</p>"), settings);
        // The page is already a finished string here. Resetting the font before the first check
        // that can return early keeps it from leaking into the next template's row.
        CLMConfig::set(english, std::make_pair(false, font));

        AlertCounter page;
        // Scripts are switched on explicitly, so that zero alerts means no script got in, not that
        // scripting was off.
        page.settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
        QSignalSpy loaded(&page, &QWebPage::loadFinished);
        page.mainFrame()->setHtml(html);
        if (loaded.isEmpty())
            QVERIFY(loaded.wait(10000));
        // Leaves time for anything that would run only after the load.
        QTest::qWait(50);
        QCOMPARE(page.alerts, 0);
        QCOMPARE(page.mainFrame()->findAllElements(QStringLiteral("script")).count(), 0);
        // Had the style element been closed early, the rest of the style text would show up in the
        // body's text.
        QCOMPARE(page.mainFrame()->toPlainText().trimmed(), QStringLiteral("In the beginning"));
        // The family is one quoted name in the page's style rules.
        const QWebElement p = page.mainFrame()->findFirstElement(QStringLiteral("p"));
        const QString family = p.styleProperty(QStringLiteral("font-family"), QWebElement::ComputedStyle);
        // The computed family still holds the closing tag and the script tag as plain characters,
        // so the name was kept whole and not cut at the first semicolon or bracket.
        QVERIFY2(family.contains(QStringLiteral("Evil; } </style><script>")), qPrintable(family));
    }
};

QTEST_MAIN(TestPageStyle)
#include "tst_pagestyle.moc"
