// The settings dialog and its five pages on the Debian works and the fixtures.
#include "backend/config/clmconfig.h"
#include "backend/managers/cdisplaytemplatemgr.h"
#include "backend/managers/cswordbackend.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/settingsdialogs/cconfigurationdialog.h"
#include "frontend/settingsdialogs/lmlanguagesettingspage.h"
#include "frontend/settingsdialogs/lmshortcutsdialog.h"
#include "frontend/settingsdialogs/lmshortcutseditor.h"
#include "testkit/backend.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"
#include "util/directory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

#include <memory>

namespace {

// Groups of the settings file that hold the shortcuts, one for each editor on the shortcuts page.
const QStringList shortcutSections{"Application shortcuts", "Displaywindow shortcuts",
                                   "Bible shortcuts",       "Commentary shortcuts",
                                   "Lexicon shortcuts",     "Book shortcuts"};

// Reads the values stored behind the entries, such as work names. comboTexts() below reads what
// the user sees, which for works is the description.
QStringList comboData(const QComboBox* combo) {
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemData(i).toString();
    return names;
}

QStringList comboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

/// Chooses the entry as a user does, with the keyboard on the closed box.
void choose(QComboBox* combo, int index) {
    combo->setFocus();
    // Home goes to the first entry and each Down one further, so index 2 takes Home, Down, Down.
    // An index of -1 from a failed lookup leaves the box on entry 0, and the comparison at the end
    // reports it.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}

QString pageHtml(QWebView* view) {
    return view->page()->mainFrame()->toHtml();
}

} // namespace

// Each test begins with emptied settings and a shown dialog from init(). A test that needs certain
// stored values writes them, closes the dialog and calls openDialog() again, because the pages
// take their values when they are built. cleanup() closes whatever dialog is still open.
class TestCConfigurationDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pagesInOrderWithScreenshots();
    void applyAndOkSaveEveryPageOnce();
    void cancelAndCloseSaveOnlyTheGeometry();
    void hiddenWriteOnceStoresEverything();
    void displayPreviewFollowsTheChosenTemplate();
    void unknownOrMissingTemplates();
    void deskListsHoldTheWorksOfEachKind();
    void deskStoresChangedWorksAndFilters();
    void languagesRoundTrip_data();
    void languagesRoundTrip();
    void everyLanguageComesBackAfterSaving();
    void fontsPageMarksAndStoresCustomFonts();
    void shortcutConflicts_data();
    void shortcutConflicts();

private:
    void openDialog();
    void showPage(int index);
    QWidget* page(int index) const;
    void clickButton(QDialogButtonBox::StandardButton button);
    QSet<QString> storedKeys() const;

    // Turns null once the closed dialog is deleted. The tests wait for that to know that closing
    // is complete.
    QPointer<CConfigurationDialog> m_dialog;
    // Outlives the dialog it watches, so the count can still be read after closing. openDialog()
    // replaces it, which starts the count at zero again.
    std::unique_ptr<QSignalSpy> m_spy;
};

void TestCConfigurationDialog::initTestCase() {
    QVERIFY(testkit::startBackend({testkit::systemLibrary(), testkit::fixtureLibrary()}));
    // Checks for the KJV at the outset. When this function fails QtTest skips the tests, so a
    // missing work shows up once and not as a row of puzzling failures.
    QVERIFY(CPointers::backend()->findModuleByName("engKJV2006eb"));
}

void TestCConfigurationDialog::init() {
    // Has to come before the dialog is built, or the pages would show the values of the previous
    // test.
    CLMConfig::getConfig()->clear();
    openDialog();
}

void TestCConfigurationDialog::cleanup() {
    if (m_dialog)
        m_dialog->close();
    // Deletion follows in the event loop. Waiting for it keeps the old dialog from overlapping
    // with the one that the next init() opens.
    QTRY_VERIFY(m_dialog.isNull());
    m_spy.reset();
}

void TestCConfigurationDialog::openDialog() {
    m_dialog = new CConfigurationDialog(nullptr, nullptr);
    m_spy.reset(new QSignalSpy(m_dialog.data(), &CConfigurationDialog::signalSettingsChanged));
    // A fixed size, so that screenshots do not depend on the size the dialog gives itself.
    m_dialog->resize(820, 620);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
}

// Switches the page by a mouse click on its list entry, and so also tests the link between list
// and stack.
void TestCConfigurationDialog::showPage(int index) {
    auto* const list = m_dialog->findChild<QListWidget*>("configPageList");
    const QRect rect = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QCOMPARE(m_dialog->findChild<QStackedWidget*>("configPageStack")->currentIndex(), index);
}

// Works for hidden pages too. Their controls can be read and triggered with click(), but mouse and
// keyboard input needs showPage() first.
QWidget* TestCConfigurationDialog::page(int index) const {
    return m_dialog->findChild<QStackedWidget*>("configPageStack")->widget(index);
}

void TestCConfigurationDialog::clickButton(QDialogButtonBox::StandardButton button) {
    QTest::mouseClick(m_dialog->findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
}

QSet<QString> TestCConfigurationDialog::storedKeys() const {
    // Brings the settings object and its file into step before the keys are listed. A key includes
    // its group, as in "ints/configDialogWidth".
    CLMConfig::getConfig()->sync();
    const QStringList keys = CLMConfig::getConfig()->allKeys();
    return QSet<QString>(keys.begin(), keys.end());
}

void TestCConfigurationDialog::pagesInOrderWithScreenshots() {
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Configure Lumora"));
    auto* const list = m_dialog->findChild<QListWidget*>("configPageList");
    QStringList headers;
    for (int i = 0; i < list->count(); ++i)
        headers << list->item(i)->text();
    QCOMPARE(headers, (QStringList{"Display", "Desk", "Languages", "Fonts", "Shortcuts"}));
    QCOMPARE(list->currentRow(), 0);
    QStringList buttons;
    for (QAbstractButton* b : m_dialog->findChild<QDialogButtonBox*>()->buttons())
        buttons << b->text();
    // Compared as sets, because the order of the buttons in such a box depends on the platform.
    QCOMPARE(QSet<QString>(buttons.begin(), buttons.end()), (QSet<QString>{"OK", "Apply", "Cancel"}));

    // One text for each page, in the order of the headers above.
    const QStringList explanations{"", "", "Select the language in which the Biblical book names are displayed.",
                                   "You can specify a custom font for each language.", ""};
    const QString folder = testkit::buildDir() + "/screenshots";
    QDir().mkpath(folder);
    for (int i = 0; i < list->count(); ++i) {
        showPage(i);
        QLabel* const header = page(i)->findChild<QLabel*>("configPageHeader");
        QVERIFY(header->text().startsWith("<b>" + headers[i] + "</b>"));
        QCOMPARE(header->text().contains(explanations[i]), true);
        if (i == 0) // the preview renders asynchronously
            QTRY_VERIFY(page(0)->findChild<QWebView*>("stylePreview")->page()->mainFrame()->toPlainText().contains("For God so loved"));
        QTest::qWait(50);
        const QImage shot = m_dialog->grab().toImage();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QString("%1/settings-%2.png").arg(folder).arg(i + 1)));
    }
}

void TestCConfigurationDialog::applyAndOkSaveEveryPageOnce() {
    QCheckBox* const logo = page(0)->findChild<QCheckBox*>("showLogo");
    QVERIFY(logo->isChecked());
    logo->click();
    clickButton(QDialogButtonBox::Apply);
    // One signal for the whole dialog, although five pages were saved.
    QCOMPARE(m_spy->count(), 1);
    QCOMPARE(CLMConfig::get(CLMConfig::logo), false);
    QVERIFY(m_dialog && m_dialog->isVisible());
    // Every Apply writes again, also with nothing changed.
    clickButton(QDialogButtonBox::Apply);
    QCOMPARE(m_spy->count(), 2);
    for (const QString& section : shortcutSections)
        QVERIFY2(CLMConfig::getConfig()->childGroups().contains(section), qPrintable(section));
    QVERIFY(!CLMConfig::getConfig()->childGroups().contains("Readwindow shortcuts"));

    // Cancel after Apply keeps what Apply wrote.
    logo->click();
    clickButton(QDialogButtonBox::Cancel);
    QTRY_VERIFY(m_dialog.isNull());
    QCOMPARE(CLMConfig::get(CLMConfig::logo), false);

    openDialog();
    QVERIFY(!page(0)->findChild<QCheckBox*>("showLogo")->isChecked());
    page(0)->findChild<QCheckBox*>("showLogo")->click();
    clickButton(QDialogButtonBox::Ok);
    QTRY_VERIFY(m_dialog.isNull());
    // The second dialog has a new spy, so one signal means that OK saved once.
    QCOMPARE(m_spy->count(), 1);
    QCOMPARE(CLMConfig::get(CLMConfig::logo), true);
}

void TestCConfigurationDialog::cancelAndCloseSaveOnlyTheGeometry() {
    const QStringList geometry{"ints/configDialogPosX", "ints/configDialogPosY",
                               "ints/configDialogHeight", "ints/configDialogWidth"};
    // The first pass uses the dialog from init(), the second opens its own after the settings were
    // cleared. Each way of closing thus starts without stored values.
    for (const QString& way : {QStringLiteral("cancel"), QStringLiteral("title bar")}) {
        CLMConfig::getConfig()->clear();
        if (!m_dialog)
            openDialog();
        // Edits that must not reach the file.
        page(0)->findChild<QCheckBox*>("showLogo")->click();
        auto* const combo = page(0)->findChild<QComboBox*>("displayStyle");
        choose(combo, combo->count() - 1);
        m_dialog->resize(900, 640);
        if (way == QLatin1String("cancel"))
            clickButton(QDialogButtonBox::Cancel);
        else
            m_dialog->close();
        QTRY_VERIFY(m_dialog.isNull());
        QCOMPARE(m_spy->count(), 0);
        // The comparison is exact: any key beyond the four of the geometry would be an edit that
        // got through in spite of cancelling.
        QCOMPARE(storedKeys(), QSet<QString>(geometry.begin(), geometry.end()));
        QCOMPARE(CLMConfig::get(CLMConfig::configDialogWidth), 900);
        QCOMPARE(CLMConfig::get(CLMConfig::configDialogHeight), 640);
    }
    // The next dialog comes back in that size.
    m_dialog = new CConfigurationDialog(nullptr, nullptr);
    // The size must be there before the dialog is shown, so it is set while the dialog is built.
    QCOMPARE(m_dialog->size(), QSize(900, 640));
}

// Builds a dialog that is never shown and calls save() on it directly. This must fill an empty
// settings file with the values of all pages, although no page was ever visited.
void TestCConfigurationDialog::hiddenWriteOnceStoresEverything() {
    CLMConfig::getConfig()->clear();
    auto* const hidden = new CConfigurationDialog(nullptr, nullptr);
    hidden->save();
    delete hidden;
    const QSet<QString> keys = storedKeys();
    for (const QString& section : shortcutSections) {
        // Every action of the group has its entry, defaults included.
        bool found = false;
        for (const QString& key : keys)
            found = found || key.startsWith(section + "/");
        QVERIFY2(found, qPrintable(section));
    }
    QCOMPARE(CLMConfig::getConfig()->value("Application shortcuts/quit").toStringList(),
             QStringList{"Ctrl+Q"});
    // Samples from several pages: display, languages and desk, and the width of the dialog itself.
    for (const char* key : {"bools/logo", "strings/displayStyle", "strings/language",
                            "bools/lineBreaks", "ints/textualVariants", "modules/standardGreekLexicon",
                            "ints/configDialogWidth"})
        QVERIFY2(keys.contains(key), key);
    QVERIFY(!CLMConfig::get(CLMConfig::displayStyle).isEmpty());
}

void TestCConfigurationDialog::displayPreviewFollowsTheChosenTemplate() {
    const QStringList templates = CPointers::displayTemplateManager()->availableTemplates();
    QVERIFY(templates.size() >= 2);
    auto* const combo = page(0)->findChild<QComboBox*>("displayStyle");
    // Box and manager list the templates in the same order, which lets the loop below use one
    // index for both.
    QCOMPARE(comboTexts(combo), templates);
    QCOMPARE(combo->currentText(), CLMConfig::get(CLMConfig::displayStyle));
    QWebView* const preview = page(0)->findChild<QWebView*>("stylePreview");

    const QString before = CLMConfig::get(CLMConfig::displayStyle);
    for (int i = 0; i < templates.size(); ++i) {
        choose(combo, i);
        // The second line of every template names it.
        const QString file = util::directory::getDisplayTemplatesDir().filePath(templates[i]);
        // Sections count from 0, so section 1 is the second line. Finding this comment in the page
        // proves that the preview was built with the chosen template and is not the previous one
        // still on display.
        const QString marker = testkit::readFile(file).section('\n', 1, 1).trimmed();
        QVERIFY(marker.startsWith("<!--"));
        QTRY_VERIFY2(pageHtml(preview).contains(marker), qPrintable(templates[i]));
        // Choosing changes the preview alone; the stored name stays until Apply.
        QCOMPARE(CLMConfig::get(CLMConfig::displayStyle), before);
    }
    const QString html = pageHtml(preview);
    const QString text = preview->page()->mainFrame()->toPlainText();
    // Each verse needs its anchor and its link: for 16 these are "John316" and "John 3:16".
    for (int verse = 16; verse <= 21; ++verse) {
        QVERIFY(html.contains(QString("name=\"John3%1\"").arg(verse)));
        QVERIFY(html.contains(QString("sword://Bible/WEB/John 3:%1").arg(verse)));
    }
    QVERIFY(text.contains("that they have been done in God."));
    // Verse 17 is the current entry.
    QRegularExpression current("class=\"currententry\"[^>]*>.*?John317", QRegularExpression::DotMatchesEverythingOption);
    QVERIFY(current.match(html).hasMatch());
    // No other entry may carry the mark of the current one.
    QCOMPARE(html.count("class=\"currententry\""), 1);

    clickButton(QDialogButtonBox::Apply);
    // The loop ended on the last template, so that is the one Apply stores. Going back to the
    // first shows that a second Apply overwrites it.
    QCOMPARE(CLMConfig::get(CLMConfig::displayStyle), templates.last());
    choose(combo, 0);
    clickButton(QDialogButtonBox::Apply);
    QCOMPARE(CLMConfig::get(CLMConfig::displayStyle), templates.first());
}

void TestCConfigurationDialog::unknownOrMissingTemplates() {
    // A name from the settings file that names no template, and tries markup.
    const QString hostile = QStringLiteral("\"><script>document.title='owned'</script>.tmpl");
    CLMConfig::set(CLMConfig::displayStyle, hostile);
    // Closing writes the geometry but not the page values, so the name set above survives until
    // the new dialog reads it.
    m_dialog->close();
    QTRY_VERIFY(m_dialog.isNull());
    openDialog();
    auto* const combo = page(0)->findChild<QComboBox*>("displayStyle");
    // A name that fits no template leaves the box on its first entry.
    QCOMPARE(combo->currentIndex(), 0);
    QWebView* const preview = page(0)->findChild<QWebView*>("stylePreview");
    QTRY_VERIFY(preview->page()->mainFrame()->toPlainText().contains("For God so loved"));
    // Had the name been put into the page as markup, its script would have changed the title.
    QVERIFY(preview->page()->mainFrame()->title() != QLatin1String("owned"));
    // Showing the first template in place of the unknown one must not write anything. The stored
    // name is replaced only by the Apply that follows.
    QCOMPARE(CLMConfig::get(CLMConfig::displayStyle), hostile);
    clickButton(QDialogButtonBox::Apply);
    QCOMPARE(CLMConfig::get(CLMConfig::displayStyle), combo->itemText(0));

    // With no template to choose, the stored one stays.
    const QString first = combo->itemText(0);
    combo->clear();
    clickButton(QDialogButtonBox::Apply);
    QCOMPARE(CLMConfig::get(CLMConfig::displayStyle), first);
    // Looks for the key itself, because reading the setting could also return a default when
    // nothing is stored.
    QVERIFY(CLMConfig::getConfig()->contains("strings/displayStyle"));
}

void TestCConfigurationDialog::deskListsHoldTheWorksOfEachKind() {
    showPage(1);
    // For each box, the works it must offer and the works it must not. An empty list sets no
    // condition, so a box for which no work is required passes when it is empty.
    const struct {
        const char* key;
        QStringList works; // among them
        QStringList never;
    } kinds[] = {
        {"standardBible", {"engKJV2006eb", "engWEB2015eb", "LmTestBible"}, {"MHCC", "StrongsGreek"}},
        {"standardCommentary", {"MHCC", "LmTestComm"}, {"engKJV2006eb"}},
        {"standardLexicon", {"Nave"}, {"StrongsGreek", "StrongsHebrew", "LmTestBook"}},
        {"standardDailyDevotional", {}, {"Nave", "StrongsGreek"}},
        {"standardHebrewLexicon", {"StrongsHebrew"}, {"StrongsGreek", "Nave"}},
        {"standardGreekLexicon", {"StrongsGreek", "LmTestLex"}, {"StrongsHebrew"}},
        {"standardHebrewMorphLexicon", {}, {"Nave"}},
        {"standardGreekMorphLexicon", {}, {"Nave"}},
    };
    for (const auto& kind : kinds) {
        auto* const combo = page(1)->findChild<QComboBox*>(kind.key);
        QVERIFY2(combo, kind.key);
        const QStringList names = comboData(combo);
        for (const QString& work : kind.works) {
            // Found by the stored name; the visible text at the same position must be the
            // description of that work.
            const int at = names.indexOf(work);
            QVERIFY2(at >= 0, qPrintable(QString("%1 %2: %3").arg(kind.key, work, names.join(','))));
            QCOMPARE(combo->itemText(at),
                     CPointers::backend()->findModuleByName(work)->config(CSwordModuleInfo::Description));
        }
        // A work belongs in the box for its own kind: the general lexicon list, for instance, must
        // not offer the two Strong's lexicons, which have boxes of their own.
        for (const QString& work : kind.never)
            QVERIFY2(!names.contains(work), qPrintable(QString("%1 %2").arg(kind.key, work)));
    }
    // The stored standard works are current.
    QCOMPARE(page(1)->findChild<QComboBox*>("standardGreekLexicon")->currentData().toString(),
             QStringLiteral("StrongsGreek"));
}

void TestCConfigurationDialog::deskStoresChangedWorksAndFilters() {
    CLMConfig::set(CLMConfig::standardBible, CPointers::backend()->findModuleByName("engKJV2006eb"));
    // A value above 1 also counts as on. The box knows two states, so Apply stores 1 for it, as
    // checked below.
    CLMConfig::set(CLMConfig::textualVariants, 2);
    CLMConfig::set(CLMConfig::headings, 0);
    m_dialog->close();
    QTRY_VERIFY(m_dialog.isNull());
    openDialog();
    showPage(1);
    auto* const bibles = page(1)->findChild<QComboBox*>("standardBible");
    QCOMPARE(bibles->currentData().toString(), QStringLiteral("engKJV2006eb"));
    // The position comes from the stored name, since the visible text is a description that may
    // change with the work.
    choose(bibles, comboData(bibles).indexOf("engWEB2015eb"));
    auto* const variants = page(1)->findChild<QCheckBox*>("textualVariants");
    auto* const headings = page(1)->findChild<QCheckBox*>("headings");
    QVERIFY(variants->isChecked());
    QVERIFY(!headings->isChecked());
    QStringList boxes;
    // The second tab holds the filters. Their texts are compared in the order of the boxes, so
    // moving a box or rewording it needs a change here.
    for (QCheckBox* box : page(1)->findChild<QTabWidget*>("deskTabs")->widget(1)->findChildren<QCheckBox*>())
        boxes << box->text();
    QCOMPARE(boxes, (QStringList{"Insert line break after each verse", "Show verse numbers",
                                 "Show section headings", "Show scripture cross-references",
                                 "Show Greek accents", "Show Hebrew vowel points",
                                 "Show Hebrew cantillation marks", "Show morph segmentation",
                                 "Use textual variants"}));
    clickButton(QDialogButtonBox::Apply);
    // Reads the raw entry, which must be the name of the work and not its description.
    QCOMPARE(CLMConfig::getConfig()->value("modules/standardBible").toString(), QStringLiteral("engWEB2015eb"));
    QCOMPARE(CLMConfig::get(CLMConfig::textualVariants), 1);
    QCOMPARE(CLMConfig::get(CLMConfig::headings), 0);
    // The filter defaults used for display must follow the stored setting at once.
    QCOMPARE(CLMConfig::getFilterOptionDefaults().textualVariants, 1);
}

void TestCConfigurationDialog::languagesRoundTrip_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("saved");
    // The expected names come from the language table itself, so the rows hold under any interface
    // translation.
    const QString english = CPointers::languageMgr()->languageForAbbrev("en_US")->translatedName();
    const QString german = CPointers::languageMgr()->languageForAbbrev("de")->translatedName();
    QTest::newRow("table code") << "de" << german << "de";
    QTest::newRow("American English") << "en_US" << english << "en_US";
    // An unknown code is shown as American English, and Apply then replaces it in the settings.
    QTest::newRow("no such language") << "qqq-unknown" << english << "en_US";
}

void TestCConfigurationDialog::languagesRoundTrip() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, saved);
    CLMConfig::set(CLMConfig::language, stored);
    m_dialog->close();
    QTRY_VERIFY(m_dialog.isNull());
    openDialog();
    auto* const combo = page(2)->findChild<QComboBox*>("bookNameLanguage");
    QVERIFY(combo->count() > 10);
    // Sorts a copy with the plain comparison of QString. The page has to use the same order: a
    // locale-aware one could place accented names differently and fail here.
    QStringList sorted = comboTexts(combo);
    sorted.sort();
    QCOMPARE(comboTexts(combo), sorted);
    QCOMPARE(combo->currentText(), shown);
    clickButton(QDialogButtonBox::Apply);
    QCOMPARE(CLMConfig::get(CLMConfig::language), saved);
}

// Saves each entry in turn and reads it back through a new page. The pages are built without the
// dialog, which keeps a loop over all languages short.
void TestCConfigurationDialog::everyLanguageComesBackAfterSaving() {
    const int count = page(2)->findChild<QComboBox*>("bookNameLanguage")->count();
    for (int i = 0; i < count; ++i) {
        LmLanguageSettingsPage first;
        auto* const combo = first.findChild<QComboBox*>("bookNameLanguage");
        combo->setCurrentIndex(i);
        const QString chosen = combo->currentText();
        first.save();
        // Built after the save, so it can know the choice only from the settings.
        LmLanguageSettingsPage again;
        QCOMPARE(again.findChild<QComboBox*>("bookNameLanguage")->currentText(), chosen);
        // An empty code would look like a missing setting, so each entry needs one.
        QVERIFY(!CLMConfig::get(CLMConfig::language).isEmpty());
    }
}

void TestCConfigurationDialog::fontsPageMarksAndStoresCustomFonts() {
    showPage(3);
    auto* const languages = page(3)->findChild<QComboBox*>("fontLanguage");
    auto* const custom = page(3)->findChild<QCheckBox*>("useCustomFont");
    QWidget* const chooser = page(3)->findChild<QWidget*>("fontChooser");
    const CLanguageMgr::Language* const english = CPointers::languageMgr()->languageForAbbrev("en");
    const int at = languages->findText(english->translatedName());
    QVERIFY(at >= 0);
    choose(languages, at);
    QVERIFY(!custom->isChecked());
    // The font chooser can be used only while the language has its custom font switched on.
    QVERIFY(!chooser->isEnabled());
    custom->click();
    QVERIFY(chooser->isEnabled());
    // The icon marks a language that has a custom font. It must appear with the tick, before
    // anything is saved, and goes again when the tick is removed.
    QVERIFY(!languages->itemIcon(at).isNull());
    // Pick the second family of the list.
    auto* const families = chooser->findChild<QListWidget*>("fontFamilies");
    QVERIFY(families->count() >= 1);
    // Falls back to the first family on a system that has just one.
    const int row = families->count() > 1 ? 1 : 0;
    const QRect rect = families->visualItemRect(families->item(row));
    // Item rectangles are relative to the viewport, so the list is scrolled first and the point
    // for the click is taken afterwards.
    families->scrollToItem(families->item(row));
    QTest::mouseClick(families->viewport(), Qt::LeftButton, Qt::NoModifier,
                      families->visualItemRect(families->item(row)).center());
    Q_UNUSED(rect);
    const QString family = families->item(row)->text();
    clickButton(QDialogButtonBox::Apply);
    // The setting is a pair: first whether the custom font is in use, second the font itself.
    QCOMPARE(CLMConfig::get(english).first, true);
    QCOMPARE(CLMConfig::get(english).second.family(), family);
    // Unticking keeps the font and stores the flag off.
    custom->click();
    QVERIFY(languages->itemIcon(at).isNull());
    clickButton(QDialogButtonBox::Apply);
    QCOMPARE(CLMConfig::get(english).first, false);
    // A font is stored as text that begins with its family, followed by a comma and further
    // values. The first section must still be the chosen family although the flag is off.
    QCOMPARE(CLMConfig::getConfig()->value("fonts/English").toString().section(',', 0, 0), family);
}

// Each row tries to give a set of keys to an action and lists the actions the question must name,
// in order. Keys are in portable form, so the rows do not depend on the platform.
void TestCConfigurationDialog::shortcutConflicts_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("named"); // "action/group"; empty: no question
    // The same keys may serve Bible windows and lexicon windows, so no question is expected here
    // although "Next book" already uses Ctrl+Y.
    QTest::newRow("Bible keys in the lexicon editor")
        << "Lexicon windows" << "Next entry" << "Ctrl+Y" << true << QStringList();
    // The main window shares its keys with all kinds of windows. Ctrl+V is taken in three groups,
    // and the question must name each of them.
    QTest::newRow("window keys from the main window")
        << "Main Window" << "Quit" << "Ctrl+V" << true
        << QStringList{"Next verse/Bible windows", "Next verse/Commentary windows",
                       "Next entry/Lexicon windows"};
    QTest::newRow("another action of the same editor")
        << "Bible windows" << "Next book" << "Ctrl+X" << true
        << QStringList{"Next chapter/Bible windows"};
    // The group for all text windows also applies inside Bible windows, so its keys conflict with
    // those of that group.
    QTest::newRow("keys of all text windows")
        << "Bible windows" << "Next book" << "Ctrl+C" << true << QStringList{"Copy/All text windows"};
    // The question comes even when the action is about to receive the keys it already has.
    QTest::newRow("the action's own keys")
        << "Bible windows" << "Next book" << "Ctrl+Y" << true << QStringList{"Next book/Bible windows"};
    QTest::newRow("answered no")
        << "Bible windows" << "Next book" << "Ctrl+X" << false
        << QStringList{"Next chapter/Bible windows"};
}

// Picks the group and the row by mouse and keyboard, then plays the user in two nested modal
// windows: the key dialog and, on a conflict, the question on top of it. Afterwards it checks the
// wording, the tables and the saved settings.
void TestCConfigurationDialog::shortcutConflicts() {
    QFETCH(QString, group);
    QFETCH(QString, action);
    QFETCH(QString, keys);
    QFETCH(bool, yes);
    QFETCH(QStringList, named);
    showPage(4);
    auto* const groups = page(4)->findChild<QComboBox*>("shortcutGroup");
    QCOMPARE(comboTexts(groups), (QStringList{"Main Window", "All text windows", "Bible windows",
                                              "Commentary windows", "Lexicon windows", "Book windows"}));
    choose(groups, groups->findText(group));
    auto* const stack = page(4)->findChild<QStackedWidget*>();
    // The stack shows the editor of the group chosen just above, so this has to follow that
    // choice.
    auto* const editor = qobject_cast<LmShortcutsEditor*>(stack->currentWidget());
    QVERIFY(editor);
    QTableWidget* const table = editor->findChild<QTableWidget*>("shortcutsTable");
    int row = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0)->text() == action)
            row = r;
    QVERIFY(row >= 0);
    table->scrollToItem(table->item(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(row, 1)).center());

    QString question;
    QString label;
    // Kept for the case of "no", in which the row must look as it did.
    const QString before = table->item(row, 1)->text();
    // Has to exist before the click below, because that click does not return while the key dialog
    // is open. The function runs inside the dialog and leaves its findings in the variables above,
    // since the dialog is closed by the time they are checked.
    testkit::ModalAnswer capture([&](QWidget* w) {
        auto* const dialog = qobject_cast<LmShortcutsDialog*>(w);
        QVERIFY(dialog);
        // Directs the keys to the first of the action's shortcuts.
        dialog->findChild<QRadioButton*>("firstShortcut")->click();
        // The answer to the question must be ready before the keys are sent, as the question
        // blocks in its turn. Where no conflict is expected, none is prepared.
        std::unique_ptr<testkit::ModalAnswer> box;
        if (!named.isEmpty())
            box.reset(testkit::answerNextMessageBox(yes ? QMessageBox::Yes : QMessageBox::No));
        const QKeySequence sequence(keys, QKeySequence::PortableText);
        // The first entry of a sequence combines key and modifiers in one number. The mask
        // separates them: Ctrl+X becomes the key X and the modifier Ctrl.
        const int combined = sequence[0];
        QKeyEvent release(QEvent::KeyRelease, combined & ~Qt::KeyboardModifierMask,
                          Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
        // The dialog takes the keys when they are released, so the release event is enough, and it
        // goes straight to the dialog whatever has the focus.
        QApplication::sendEvent(dialog, &release);
        if (box) {
            QVERIFY(box->answered());
            question = box->seenText();
        }
        // Read before accept() closes the dialog.
        label = dialog->getFirstKeys();
        dialog->accept();
    });
    page(4)->findChild<QStackedWidget*>()->currentWidget()->findChild<QRadioButton*>("shortcutCustom")->click();
    QVERIFY(capture.answered());

    QStringList seen;
    // Takes action and group out of each line of the question: "Next chapter" in the "Bible
    // windows" group becomes "Next chapter/Bible windows". An empty question gives an empty list,
    // which fits the row without conflict.
    QRegularExpression line("\n   \"([^\"]*)\" in the \"([^\"]*)\" group");
    for (auto it = line.globalMatch(question); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        seen << m.captured(1) + "/" + m.captured(2);
    }
    QCOMPARE(seen, named);
    if (!named.isEmpty())
        QVERIFY(question.startsWith("This shortcut conflicts with the shortcut for the following actions:\n"));
    // The keys go to the edited action when nothing was asked or the answer was yes.
    const bool taken = named.isEmpty() || yes;
    if (taken) {
        // The dialog gives the keys in portable form, while the table shows them as the platform
        // writes them.
        QCOMPARE(label, keys);
        QCOMPARE(table->item(row, 1)->text(),
                 QKeySequence(keys, QKeySequence::PortableText).toString(QKeySequence::NativeText));
        // The conflicting rows were emptied; the editing row holds the keys.
        for (int i = 0; i < stack->count(); ++i) {
            // Editors and group names have the same order, so one index serves both. Groups that
            // the question did not name are passed over, as they may rightly hold the same keys.
            auto* const other = qobject_cast<LmShortcutsEditor*>(stack->widget(i));
            const QString holder = other->findConflictWithKeys(keys);
            if (other == editor)
                QCOMPARE(holder, action);
            else if (!named.filter("/" + groups->itemText(i)).isEmpty())
                QVERIFY2(holder.isEmpty(), qPrintable(holder));
        }
    } else {
        QCOMPARE(table->item(row, 1)->text(), before);
    }
    clickButton(QDialogButtonBox::Apply);
    // In the order of the group box: "Bible windows" is entry 2 and leads to "Bible shortcuts".
    const char* const sections[] = {"Application shortcuts", "Displaywindow shortcuts", "Bible shortcuts",
                                    "Commentary shortcuts",  "Lexicon shortcuts",       "Book shortcuts"};
    const QString section = sections[groups->findText(group)];
    // Whoever holds the keys now, one action of the group holds them.
    int holders = 0;
    const QSettings* settings = CLMConfig::getConfig();
    for (const QString& key : settings->allKeys())
        if (key.startsWith(section + "/") && settings->value(key).toStringList().contains(keys))
            ++holders;
    // After "yes" the holder is the edited action and the former one has lost the keys. After "no"
    // it is still the former one, here "Next chapter". Two holders would mean that a conflict was
    // saved.
    QCOMPARE(holders, 1);
}

QTEST_MAIN(TestCConfigurationDialog)
#include "tst_cconfigurationdialog.moc"
