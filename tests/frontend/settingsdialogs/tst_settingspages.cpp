// The desk and fonts pages: lexicons land in the standard-work lists of their
// kinds, standard works are stored by name (two Bibles share a description)
// and stored ones the library lacks are kept, a language the language table
// lacks gets its font under its code, and hostile font names stay inside
// their style sheet. A small library of its own holds those works.
#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/clanguagemgr.h"
#include "frontend/settingsdialogs/cconfigurationdialog.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

namespace {

// Ends with a line break, as does the Bible block, because initTestCase() appends the lines of the
// single work directly to it.
const char* const lexiconData = "DataPath=./modules/lexdict/rawld4/lmtestlex/dict\nModDrv=RawLD4\n"
                                "SourceType=TEI\nEncoding=UTF-8\n";
// Both twins use this block and so the same data path; only their names tell them apart.
const char* const bibleData = "DataPath=./modules/texts/ztext/lmtestbible/\nModDrv=zText\n"
                              "SourceType=OSIS\nEncoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\n"
                              "Versification=KJV\n";

// A font family that tries to end the style sheet and run a script.
const QString hostileFamily =
    QStringLiteral("Evil\"; } </style><script>document.title='owned'</script><style> x");

// The item data holds the name of the work, while the visible text is its description, which two
// works may share.
QStringList comboData(const QComboBox* combo) {
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemData(i).toString();
    return names;
}

} // namespace

// Each test opens its own dialog, but the stored settings live on from one test to the next. A
// test that depends on a stored value sets or removes it first.
class TestSettingsPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void lexiconsGoToTheirKinds_data();
    void lexiconsGoToTheirKinds();
    void worksAreStoredByName();
    void unlistedStoredWorksAreKept();
    void codeOnlyLanguageFontUnderItsCode();
    void hostileFontNamesStayInTheirStyleSheet();

private:
    void openDialog();
    // Needs an open dialog. Used here are 0 for the display page, 1 for the standard works and 3
    // for the fonts.
    QWidget* page(int index) const {
        return m_dialog->findChild<QStackedWidget*>("configPageStack")->widget(index);
    }
    // Apply leaves the dialog open, so a test can still read its widgets afterwards, but has to
    // close it before opening another.
    void apply() {
        QTest::mouseClick(m_dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply),
                          Qt::LeftButton);
    }

    // A member and not a local, because the backend started in initTestCase() has its works here
    // for as long as the tests run.
    QTemporaryDir m_library;
    // Turns null once the dialog is deleted. The tests wait for that before they open the next
    // one.
    QPointer<CConfigurationDialog> m_dialog;
};

void TestSettingsPages::initTestCase() {
    QVERIFY(m_library.isValid());
    // The works point to data below ./modules, which this link takes from the fixture library.
    // Only the configuration files are written here.
    QVERIFY(QFile::link(testkit::fixtureLibrary() + "/modules", m_library.path() + "/modules"));
    // LmHebDev has two features and a category, so it belongs in three lists at once. LmGlossary
    // has a language code that the language table lacks.
    const struct {
        const char* name;
        const char* data;
        const char* extra;
    } works[] = {
        {"LmHebDev", lexiconData,
         "Lang=he\nDescription=Hebrew devotional\nFeature=HebrewDef\nFeature=HebrewParse\n"
         "Category=Daily Devotional\n"},
        {"LmGreekParse", lexiconData, "Lang=grc\nDescription=Greek parsing\nFeature=GreekParse\n"},
        {"LmGlossary", lexiconData, "Lang=qqz\nDescription=Glossary of qqz\nCategory=Glossaries\n"},
        {"LmPlainDev", lexiconData, "Lang=en\nDescription=Plain devotional\nCategory=Daily Devotional\n"},
        {"LmTwinA", bibleData, "Lang=en\nDescription=Twin Bible\n"},
        {"LmTwinB", bibleData, "Lang=en\nDescription=Twin Bible\n"},
    };
    for (const auto& w : works) {
        // LmTwinA, for example, becomes the section [LmTwinA], followed by the shared block and
        // its own lines, in mods.d/lmtwina.conf.
        const QByteArray conf = QByteArray("[") + w.name + "]\n" + w.data + w.extra;
        QVERIFY(testkit::writeBytes(m_library.path() + "/mods.d/" + QByteArray(w.name).toLower() + ".conf",
                                    conf));
    }
    // The hostile font is stored before anything reads the fonts.
    QSettings* const settings = CLMConfig::getConfig();
    // QFont::toString() separates its fields with commas. The hostile family contains none, so it
    // is read back as one piece.
    QFont font;
    font.setFamily(hostileFamily);
    font.setPointSize(13);
    settings->setValue("fonts/English", font.toString());
    settings->setValue("font standard settings/English", true);
    QVERIFY(testkit::startBackend({m_library.path()}));
    // Shows that each of the six configuration files was accepted, before the tests draw
    // conclusions from works that are not listed.
    QCOMPARE(CPointers::backend()->moduleList().size(), 6);
}

// Without a parent nothing else frees the dialog, so every caller relies on closing it. A failed
// check here returns to the test, which then continues.
void TestSettingsPages::openDialog() {
    m_dialog = new CConfigurationDialog(nullptr, nullptr);
    m_dialog->resize(820, 620);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
}

// Runs after every test and every data row. Closing deletes the dialog, though not necessarily at
// once, hence the wait.
void TestSettingsPages::cleanup() {
    if (m_dialog)
        m_dialog->close();
    QTRY_VERIFY(m_dialog.isNull());
}

// The expected names have to be in sorted order, because the test sorts what it finds before
// comparing.
void TestSettingsPages::lexiconsGoToTheirKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("works");
    QTest::newRow("lexicon") << "standardLexicon" << QStringList{"LmGlossary"};
    QTest::newRow("devotional") << "standardDailyDevotional" << QStringList{"LmHebDev", "LmPlainDev"};
    QTest::newRow("Hebrew") << "standardHebrewLexicon" << QStringList{"LmHebDev"};
    // Empty, since the one Greek work has only the parsing feature, which puts it in the
    // morphology list.
    QTest::newRow("Greek") << "standardGreekLexicon" << QStringList();
    QTest::newRow("Hebrew morphology") << "standardHebrewMorphLexicon" << QStringList{"LmHebDev"};
    QTest::newRow("Greek morphology") << "standardGreekMorphLexicon" << QStringList{"LmGreekParse"};
    QTest::newRow("Bible") << "standardBible" << QStringList{"LmTwinA", "LmTwinB"};
    QTest::newRow("commentary") << "standardCommentary" << QStringList();
}

void TestSettingsPages::lexiconsGoToTheirKinds() {
    QFETCH(QString, kind);
    QFETCH(QStringList, works);
    openDialog();
    auto* const combo = page(1)->findChild<QComboBox*>(kind);
    QVERIFY(combo);
    QStringList listed = comboData(combo);
    listed.sort();
    QCOMPARE(listed, works);
}

void TestSettingsPages::worksAreStoredByName() {
    openDialog();
    auto* const bibles = page(1)->findChild<QComboBox*>("standardBible");
    // With equal texts the selection can only be checked through the item data.
    QCOMPARE(bibles->itemText(0), bibles->itemText(1));
    const int twinB = comboData(bibles).indexOf("LmTwinB");
    bibles->setFocus();
    // With two entries Down ends on the second and Up on the first, whichever of them was selected
    // before.
    QTest::keyClick(bibles, twinB > 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(bibles->currentData().toString(), QStringLiteral("LmTwinB"));
    apply();
    QCOMPARE(CLMConfig::getConfig()->value("modules/standardBible").toString(), QStringLiteral("LmTwinB"));
    m_dialog->close();
    QTRY_VERIFY(m_dialog.isNull());
    // A second dialog has to find the work again from the stored name; the description could not
    // tell the twins apart.
    openDialog();
    QCOMPARE(page(1)->findChild<QComboBox*>("standardBible")->currentData().toString(),
             QStringLiteral("LmTwinB"));
}

void TestSettingsPages::unlistedStoredWorksAreKept() {
    QSettings* const settings = CLMConfig::getConfig();
    // Removes what earlier tests have stored, so that only the value set below is in the group.
    settings->remove("modules");
    settings->setValue("modules/standardCommentary", "NotInstalled");
    openDialog();
    apply();
    // Not installed, not changed: the stored and the default names stay;
    // kinds whose stored work is listed are written.
    QCOMPARE(settings->value("modules/standardCommentary").toString(), QStringLiteral("NotInstalled"));
    // The Greek list is empty and nothing was stored for it, so Apply must not create the key. An
    // empty value written here would hide the default.
    QVERIFY(!settings->contains("modules/standardGreekLexicon"));
    QCOMPARE(CLMConfig::getDefault(CLMConfig::standardGreekLexicon), QStringLiteral("StrongsGreek"));
    // This work is in the list, so the next dialog selects it and Apply writes the same name back.
    settings->setValue("modules/standardDailyDevotional", "LmPlainDev");
    m_dialog->close();
    QTRY_VERIFY(m_dialog.isNull());
    openDialog();
    apply();
    QCOMPARE(settings->value("modules/standardDailyDevotional").toString(), QStringLiteral("LmPlainDev"));
    // A user's choice is stored even where the stored work is not listed.
    settings->setValue("modules/standardDailyDevotional", "Gone");
    m_dialog->close();
    QTRY_VERIFY(m_dialog.isNull());
    openDialog();
    auto* const devotionals = page(1)->findChild<QComboBox*>("standardDailyDevotional");
    // The stored name is not in the list, so the first entry is shown. Leaving it alone would keep
    // the stored name; the key press below makes it a choice of the user.
    QCOMPARE(devotionals->currentIndex(), 0);
    devotionals->setFocus();
    QTest::keyClick(devotionals, Qt::Key_Down);
    apply();
    QCOMPARE(settings->value("modules/standardDailyDevotional").toString(),
             devotionals->itemData(1).toString());
}

// The code qqz serves as the visible text, as the settings key and for the lookup in the language
// manager, and all three have to agree.
void TestSettingsPages::codeOnlyLanguageFontUnderItsCode() {
    openDialog();
    auto* const languages = page(3)->findChild<QComboBox*>("fontLanguage");
    const int at = languages->findText("qqz");
    QVERIFY2(at >= 0, "the glossary's language is listed under its code");
    languages->setFocus();
    QTest::keyClick(languages, Qt::Key_Home);
    for (int i = 0; i < at; ++i)
        QTest::keyClick(languages, Qt::Key_Down);
    QCOMPARE(languages->currentText(), QStringLiteral("qqz"));
    // Nothing was stored for this language, so the click turns the box on.
    page(3)->findChild<QCheckBox*>("useCustomFont")->click();
    apply();
    QCOMPARE(CLMConfig::getConfig()->value("font standard settings/qqz").toBool(), true);
    QVERIFY(CLMConfig::getConfig()->contains("fonts/qqz"));
    // Reads the font back through the language object, as other code would. The first part of the
    // pair tells whether the custom font is in use.
    QCOMPARE(CLMConfig::get(CPointers::languageMgr()->languageForAbbrev("qqz")).first, true);
}

void TestSettingsPages::hostileFontNamesStayInTheirStyleSheet() {
    openDialog();
    // The display preview carries the English font in its language styles.
    QWebView* const preview = page(0)->findChild<QWebView*>("stylePreview");
    // Waits for the sample verse first, because a page that is still blank would pass the checks
    // for missing elements.
    QTRY_VERIFY(preview->page()->mainFrame()->toPlainText().contains("For God so loved"));
    QVERIFY(preview->page()->mainFrame()->findAllElements("script").count() == 0);
    QVERIFY(preview->page()->mainFrame()->title() != QLatin1String("owned"));

    // The fonts page shows the English font in its sample.
    auto* const languages = page(3)->findChild<QComboBox*>("fontLanguage");
    // The list shows translated names, so the text to look for comes from the language manager and
    // not from a fixed string.
    const QString english = CPointers::languageMgr()->languageForAbbrev("en")->translatedName();
    const int at = languages->findText(english);
    QVERIFY(at >= 0);
    languages->setFocus();
    QTest::keyClick(languages, Qt::Key_Home);
    for (int i = 0; i < at; ++i)
        QTest::keyClick(languages, Qt::Key_Down);
    // The flag stored in initTestCase() has to arrive here, or the sample would not use the
    // hostile family at all.
    QVERIFY(page(3)->findChild<QCheckBox*>("useCustomFont")->isChecked());
    QWebView* const sample = page(3)->findChild<QWebView*>("fontSample");
    QWebFrame* const frame = sample->page()->mainFrame();
    QTRY_VERIFY(frame->toPlainText().contains("In the beginning God created"));
    QCOMPARE(frame->findAllElements("script").count(), 0);
    // The family name closes the style element and opens another, so a second one here would mean
    // that it had broken out.
    QCOMPARE(frame->findAllElements("style").count(), 1);
    QVERIFY(frame->title() != QLatin1String("owned"));
    QVERIFY(!frame->toPlainText().contains("document.title"));
}

QTEST_MAIN(TestSettingsPages)
#include "tst_settingspages.moc"
