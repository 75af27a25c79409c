/*
 * Tests a tool button whose popup menu offers the display and text options of the works it is
 * given. Before any test, a temporary library with two altered Bibles is written and the backend
 * is started on it together with the fixture and system libraries. The tests then hand options and
 * works to a button and look at its menu: which entries appear, which are checked, and which
 * signals a click sends. Entries are found by their visible text, so a changed label breaks the
 * tests.
 */
#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/displaywindow/lmdisplaysettingsbutton.h"
#include "testkit/backend.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QList<CSwordModuleInfo*>)

namespace {

// Expected both on a new button and after setting works that offer no entries.
const QString noOptions = QStringLiteral("Display settings: No options available");

/// Two copies of the fixture Bible: one that claims Hebrew vowel points
/// and no other text option, one without any text option.
bool writeExtraLibrary(const QString& folder) {
    QDir().mkpath(folder + "/mods.d");
    // Only the configuration files are new; the module data is reached through a link to the
    // fixture's folder.
    if (!QFile::link(testkit::fixtureLibrary() + "/modules", folder + "/modules"))
        return false;
    const QString bible =
        testkit::readFile(testkit::fixtureLibrary() + "/mods.d/lmtestbible.conf");
    QStringList kept;
    // Dropping every option filter line gives a Bible that claims no text options at all.
    for (const QString& line : bible.split('\n'))
        if (!line.startsWith(QLatin1String("GlobalOptionFilter=")))
            kept << line;
    QString plain = kept.join('\n');
    // The name in brackets is what the backend finds a work by, so each copy needs its own.
    plain.replace(QStringLiteral("[LmTestBible]"), QStringLiteral("[LmTestPlain]"));
    // Starting from the stripped text means that the one filter appended below is the only one
    // this copy has.
    QString points = plain;
    points.replace(QStringLiteral("[LmTestPlain]"), QStringLiteral("[LmTestPoints]"));
    // The leading newline keeps the entry on a line of its own, however the copied text ends.
    points += QStringLiteral("\nGlobalOptionFilter=UTF8HebrewPoints\n");
    const QList<QPair<QString, QString>> confs{{"lmtestplain", plain}, {"lmtestpoints", points}};
    for (const auto& conf : confs) {
        QFile f(folder + "/mods.d/" + conf.first + ".conf");
        // Writing nothing counts as a failure too. The file is closed at the end of each round, so
        // both are complete before the backend starts.
        if (!f.open(QIODevice::WriteOnly) || f.write(conf.second.toUtf8()) <= 0)
            return false;
    }
    return true;
}

} // namespace

class TestLmDisplaySettingsButton : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void entriesFollowTheWorks_data();
    void entriesFollowTheWorks();
    void checkStatesFollowTheOptions();
    void toggledTextOptionEmitsTextOptionsThenChanged();
    void toggledDisplayOptionEmitsDisplayOptionsThenChanged();

private:
    QList<CSwordModuleInfo*> works(const QStringList& names) const;
    static QStringList entryTexts(LmDisplaySettingsButton& button);
    static QAction* entry(LmDisplaySettingsButton& button, const QString& text);
    static void choose(LmDisplaySettingsButton& button, const QString& text);

    // The folder is deleted with this object. As a member it outlasts all the tests, which need
    // the library in it.
    QTemporaryDir m_extra;
};

void TestLmDisplaySettingsButton::initTestCase() {
    // The library must be complete before the backend is started on its folder.
    QVERIFY(writeExtraLibrary(m_extra.path()));
    QVERIFY(testkit::startBackend(
        {testkit::fixtureLibrary(), testkit::systemLibrary(), m_extra.path()}));
    // If a work is missing, failing here makes Qt Test skip the tests, whereas works() would abort
    // the program.
    QVERIFY(CPointers::backend()->findModuleByName(QStringLiteral("LmTestPoints")));
    QVERIFY(CPointers::backend()->findModuleByName(QStringLiteral("MHCC")));
}

QList<CSwordModuleInfo*> TestLmDisplaySettingsButton::works(const QStringList& names) const {
    QList<CSwordModuleInfo*> list;
    for (const QString& name : names) {
        CSwordModuleInfo* work = CPointers::backend()->findModuleByName(name);
        // QVERIFY can't be used here, since it returns without a value. The abort also keeps null
        // pointers out of the list.
        if (!work)
            qFatal("missing work %s", qPrintable(name));
        list << work;
    }
    return list;
}

QStringList TestLmDisplaySettingsButton::entryTexts(LmDisplaySettingsButton& button) {
    QStringList texts;
    for (QAction* action : button.menu()->actions())
        texts << action->text();
    return texts;
}

QAction* TestLmDisplaySettingsButton::entry(LmDisplaySettingsButton& button,
                                            const QString& text) {
    // Returns the first entry with this exact text, or null if there is none. The menu is searched
    // on each call, so no action is kept across a rebuild.
    for (QAction* action : button.menu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Picks an entry with a real mouse click, so the menu's own handling is tested as well. A failed
// check leaves only this helper; the calling test carries on, though it is marked as failed.
void TestLmDisplaySettingsButton::choose(LmDisplaySettingsButton& button, const QString& text) {
    QMenu* menu = button.menu();
    QAction* action = entry(button, text);
    QVERIFY2(action, qPrintable(text));
    // popup() returns at once, while exec() would block until the menu closes and the click could
    // never be sent.
    menu->popup(QPoint(10, 10));
    // The click position comes from the entry's geometry, so the menu has to be on screen first.
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    // Choosing an entry closes the menu. Waiting for that lets the next call start from a closed
    // one.
    QTRY_VERIFY(!menu->isVisible());
}

// Each row names the works, in order, and the entries expected, also in order, because the lists
// are compared as a whole.
void TestLmDisplaySettingsButton::entriesFollowTheWorks_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("entries");
    const QString lb = QStringLiteral("Use linebreaks after each verse");
    const QString vn = QStringLiteral("Show verse numbers");
    const QString he = QStringLiteral("Show headings");
    const QString red = QStringLiteral("Highlight words of Jesus");
    const QString pts = QStringLiteral("Show Hebrew vowel points");
    const QString refs = QStringLiteral("Show scripture cross-references");
    QTest::newRow("no works") << QStringList() << QStringList();
    QTest::newRow("commentary without options") << QStringList{"MHCC"} << QStringList();
    QTest::newRow("KJV") << QStringList{"engKJV2006eb"} << QStringList{lb, vn, he, red};
    QTest::newRow("WEB") << QStringList{"engWEB2015eb"} << QStringList{lb, vn, he, red, refs};
    QTest::newRow("Bible without text options") << QStringList{"LmTestPlain"}
                                                << QStringList{lb, vn};
    QTest::newRow("Bible with vowel points only") << QStringList{"LmTestPoints"}
                                                  << QStringList{lb, vn, pts};
    // The first work decides on the line break and verse number entries: the KJV has them alone,
    // but not behind a commentary. Text options are gathered from all the works: the
    // cross-references entry, absent for the KJV alone, comes from LmTestComm.
    QTest::newRow("commentary first") << QStringList{"LmTestComm", "engKJV2006eb"}
                                      << QStringList{he, red, refs};
    // The second work adds its vowel points to the headings and words of Jesus of the first.
    QTest::newRow("points only in the second") << QStringList{"engKJV2006eb", "LmTestPoints"}
                                               << QStringList{lb, vn, he, red, pts};
}

void TestLmDisplaySettingsButton::entriesFollowTheWorks() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, entries);
    LmDisplaySettingsButton button;
    // Without works the button starts out disabled, with the tooltip that says so.
    QVERIFY(!button.isEnabled());
    QCOMPARE(button.toolTip(), noOptions);
    QCOMPARE(button.popupMode(), QToolButton::InstantPopup);
    QVERIFY(!button.icon().isNull());

    button.setModules(works(names));
    QCOMPARE(entryTexts(button), entries);
    // The button is enabled exactly when its menu has entries, so for MHCC it stays as disabled as
    // with no works.
    QCOMPARE(button.isEnabled(), !entries.isEmpty());
    QCOMPARE(button.toolTip(),
             entries.isEmpty() ? noOptions : QStringLiteral("Display settings"));
}

void TestLmDisplaySettingsButton::checkStatesFollowTheOptions() {
    LmDisplaySettingsButton button;
    CSwordBackend::DisplayOptions display;
    display.lineBreaks = 0;
    display.verseNumbers = 1;
    CSwordBackend::FilterOptions filter;
    filter.headings = 1;
    filter.redLetterWords = 0;
    // Any non-zero value has to count as on: this 2 must show as a checked entry.
    filter.scriptureReferences = 2;
    // With false the menu isn't rebuilt. The values are only stored, and setModules() below builds
    // the entries from them.
    button.setDisplayOptions(display, false);
    button.setFilterOptions(filter, false);
    button.setModules(works({"engWEB2015eb"}));

    // Gives false for a missing or uncheckable entry as well as for an unchecked one.
    const auto checked = [&](const char* text) {
        QAction* action = entry(button, QString::fromLatin1(text));
        return action && action->isCheckable() && action->isChecked();
    };
    QVERIFY(!checked("Use linebreaks after each verse"));
    QVERIFY(checked("Show verse numbers"));
    QVERIFY(checked("Show headings"));
    QVERIFY(!checked("Highlight words of Jesus"));
    QVERIFY(checked("Show scripture cross-references"));

    // Changed elsewhere: the entries follow, unless asked not to rebuild.
    filter.headings = 0;
    // Headings went from 1 to 0, but the entry stays checked until the next call, which rebuilds
    // by default.
    button.setFilterOptions(filter, false);
    QVERIFY(checked("Show headings"));
    button.setFilterOptions(filter);
    QVERIFY(!checked("Show headings"));
    display.lineBreaks = 1;
    button.setDisplayOptions(display);
    QVERIFY(checked("Use linebreaks after each verse"));
}

void TestLmDisplaySettingsButton::toggledTextOptionEmitsTextOptionsThenChanged() {
    LmDisplaySettingsButton button;
    CSwordBackend::FilterOptions filter;
    filter.headings = 1;
    filter.redLetterWords = 1;
    // The KJV menu has no entry for footnotes. The value is set to see that it comes through a
    // click on another entry unchanged.
    filter.footnotes = 1;
    button.setFilterOptions(filter, false);
    button.setModules(works({"engKJV2006eb"}));

    // Both option signals and the general one write to the same list, so it shows their order and
    // any signal that shouldn't have come. Connecting after the setup keeps the setup calls out of
    // it.
    QStringList order;
    CSwordBackend::FilterOptions sent;
    connect(&button, &LmDisplaySettingsButton::sigFilterOptionsChanged, this,
            [&](CSwordBackend::FilterOptions o) { order << "filter"; sent = o; });
    connect(&button, &LmDisplaySettingsButton::sigDisplayOptionsChanged, this,
            [&](CSwordBackend::DisplayOptions) { order << "display"; });
    connect(&button, &LmDisplaySettingsButton::sigChanged, this, [&] { order << "changed"; });
    choose(button, QStringLiteral("Show headings"));
    QCOMPARE(order, (QStringList{"filter", "changed"}));
    // Only the clicked option flips, from 1 to 0; the signal carries the full set with the others
    // as they were.
    QCOMPARE(sent.headings, 0);
    QCOMPARE(sent.redLetterWords, 1);
    QCOMPARE(sent.footnotes, 1);

    // Clearing lets the second click be judged alone. It turns headings back from 0 to 1, so the
    // button must have kept the result of the first.
    order.clear();
    choose(button, QStringLiteral("Show headings"));
    QCOMPARE(order, (QStringList{"filter", "changed"}));
    QCOMPARE(sent.headings, 1);
}

void TestLmDisplaySettingsButton::toggledDisplayOptionEmitsDisplayOptionsThenChanged() {
    LmDisplaySettingsButton button;
    CSwordBackend::DisplayOptions display;
    display.verseNumbers = 1;
    button.setDisplayOptions(display, false);
    button.setModules(works({"engKJV2006eb"}));

    QStringList order;
    CSwordBackend::DisplayOptions sent;
    // Connected only to show that a display option doesn't send the text options as well.
    connect(&button, &LmDisplaySettingsButton::sigFilterOptionsChanged, this,
            [&](CSwordBackend::FilterOptions) { order << "filter"; });
    connect(&button, &LmDisplaySettingsButton::sigDisplayOptionsChanged, this,
            [&](CSwordBackend::DisplayOptions o) { order << "display"; sent = o; });
    connect(&button, &LmDisplaySettingsButton::sigChanged, this, [&] { order << "changed"; });
    choose(button, QStringLiteral("Use linebreaks after each verse"));
    QCOMPARE(order, (QStringList{"display", "changed"}));
    // Line breaks weren't set above, so the 1 shows that they start as off and that the click
    // turned them on.
    QCOMPARE(sent.lineBreaks, 1);
    QCOMPARE(sent.verseNumbers, 1);
}

// Widgets need a QApplication, which the main() generated here creates before the test object.
QTEST_MAIN(TestLmDisplaySettingsButton)
#include "tst_lmdisplaysettingsbutton.moc"
