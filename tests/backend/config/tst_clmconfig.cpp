/*
 * Checks the settings store in two processes, because values read back in the process that wrote
 * them could come from memory instead of the file. The parent run starts without a settings file,
 * checks each key of a table for its default, stores another value, and then tests scopes, fonts
 * and option defaults. Its last slot starts the same program again with an environment variable
 * set, and that child reads the file and compares it with the same table. Slots therefore depend
 * on their order, and one that changes a key of the table has to restore it before the child
 * starts.
 */
#include "backend/config/clmconfig.h"
#include "backend/managers/clanguagemgr.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"
#include "util/directory.h"

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QtTest>

// CLMConfig has a separate enum for each type of value, so a key number means something only
// together with its kind.
enum class Kind { Strings, Bools, Ints, IntLists, StringLists };
// Lets QtTest carry a Kind in a data column and fetch it again.
Q_DECLARE_METATYPE(Kind)

namespace {

// Gives the group under which keys of this kind stand in the settings file, as in "ints/magDelay".
// The empty string after the switch is reached only by a value outside the enum.
const char* groupOf(Kind kind) {
    switch (kind) {
    case Kind::Strings: return "strings";
    case Kind::Bools: return "bools";
    case Kind::Ints: return "ints";
    case Kind::IntLists: return "intlists";
    case Kind::StringLists: return "stringlists";
    }
    return "";
}

// Values as text: bools "true"/"false", lists "<count>:<a|b>".
QString listText(const QStringList& list) {
    // The count tells an empty list from a list with one empty string, which both join to an empty
    // text: the first gives "0:", the second "1:". An item must not contain '|', or textList would
    // split it in two.
    return QString::number(list.size()) + ':' + list.join('|');
}

// Reverses listText. The count is only compared with 0, and the separators decide the number of
// items: "2:a b|c, d" gives "a b" and "c, d", while "1:" gives one empty string. Text without a
// leading number counts as 0 and gives an empty list.
QStringList textList(const QString& text) {
    const int n = text.section(':', 0, 0).toInt();
    // Takes everything after the first colon, so colons inside an item survive.
    const QString rest = text.section(':', 1);
    return n == 0 ? QStringList() : rest.split('|');
}

// Turns the value of a key into text, so that one table with text columns can serve all five
// kinds. The cast picks the CLMConfig::get overload for the kind. setText is the way back and has
// to use the same text forms.
QString getText(Kind kind, int key) {
    switch (kind) {
    case Kind::Strings: return CLMConfig::get(CLMConfig::strings(key));
    case Kind::Bools: return CLMConfig::get(CLMConfig::bools(key)) ? "true" : "false";
    case Kind::Ints: return QString::number(CLMConfig::get(CLMConfig::ints(key)));
    case Kind::IntLists: return CLMConfig::IntListToString(CLMConfig::get(CLMConfig::intLists(key)));
    case Kind::StringLists: return listText(CLMConfig::get(CLMConfig::stringLists(key)));
    }
    return QString();
}

void setText(Kind kind, int key, const QString& text) {
    switch (kind) {
    case Kind::Strings: CLMConfig::set(CLMConfig::strings(key), text); break;
    // Text other than "true" stores false, so a misspelt table entry would not be noticed here.
    case Kind::Bools: CLMConfig::set(CLMConfig::bools(key), text == "true"); break;
    case Kind::Ints: CLMConfig::set(CLMConfig::ints(key), text.toInt()); break;
    case Kind::IntLists:
        CLMConfig::set(CLMConfig::intLists(key), CLMConfig::StringToIntList(text));
        break;
    case Kind::StringLists: CLMConfig::set(CLMConfig::stringLists(key), textList(text)); break;
    }
}

// The table is shared by everyKey in the parent and everyKeyReadBack in the child, so both agree
// on what was stored. A stored value has to differ from the default, or reading it back would
// prove nothing: bools are flipped and ints are the default plus 7, as in 400 and 407. A key added
// to CLMConfig is covered only once it has a row here.
void addKeyRows() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("stored");
        QTest::newRow("strings/lumoraVersion") << Kind::Strings << int(CLMConfig::lumoraVersion) << QStringLiteral("lumoraVersion") << QStringLiteral("0.0") << QStringLiteral("stored lumoraVersion");
        // This default depends on the machine, so it is computed the same way instead of being
        // written out.
        QTest::newRow("strings/language") << Kind::Strings << int(CLMConfig::language) << QStringLiteral("language") << QLocale::system().name() << QStringLiteral("stored language");
        QTest::newRow("strings/displayStyle") << Kind::Strings << int(CLMConfig::displayStyle) << QStringLiteral("displayStyle") << QStringLiteral("Blue.tmpl") << QStringLiteral("stored displayStyle");
        QTest::newRow("strings/bookshelfCurrentItem") << Kind::Strings << int(CLMConfig::bookshelfCurrentItem) << QStringLiteral("bookshelfCurrentItem") << QString() << QStringLiteral("stored bookshelfCurrentItem");
        QTest::newRow("bools/firstSearchDialog") << Kind::Bools << int(CLMConfig::firstSearchDialog) << QStringLiteral("firstSearchDialog") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/readOldBookmarks") << Kind::Bools << int(CLMConfig::readOldBookmarks) << QStringLiteral("readOldBookmarks") << QStringLiteral("false") << QStringLiteral("true");
        QTest::newRow("bools/toolbar") << Kind::Bools << int(CLMConfig::toolbar) << QStringLiteral("toolbar") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/mainIndex") << Kind::Bools << int(CLMConfig::mainIndex) << QStringLiteral("mainIndex") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/infoDisplay") << Kind::Bools << int(CLMConfig::infoDisplay) << QStringLiteral("infoDisplay") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/autoTileVertical") << Kind::Bools << int(CLMConfig::autoTileVertical) << QStringLiteral("autoTileVertical") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/autoTileHorizontal") << Kind::Bools << int(CLMConfig::autoTileHorizontal) << QStringLiteral("autoTileHorizontal") << QStringLiteral("false") << QStringLiteral("true");
        QTest::newRow("bools/autoTile") << Kind::Bools << int(CLMConfig::autoTile) << QStringLiteral("autoTile") << QStringLiteral("false") << QStringLiteral("true");
        QTest::newRow("bools/autoTabbed") << Kind::Bools << int(CLMConfig::autoTabbed) << QStringLiteral("autoTabbed") << QStringLiteral("false") << QStringLiteral("true");
        QTest::newRow("bools/autoCascade") << Kind::Bools << int(CLMConfig::autoCascade) << QStringLiteral("autoCascade") << QStringLiteral("false") << QStringLiteral("true");
        QTest::newRow("bools/lineBreaks") << Kind::Bools << int(CLMConfig::lineBreaks) << QStringLiteral("lineBreaks") << QStringLiteral("false") << QStringLiteral("true");
        QTest::newRow("bools/verseNumbers") << Kind::Bools << int(CLMConfig::verseNumbers) << QStringLiteral("verseNumbers") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/logo") << Kind::Bools << int(CLMConfig::logo) << QStringLiteral("logo") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/autoDeleteOrphanedIndices") << Kind::Bools << int(CLMConfig::autoDeleteOrphanedIndices) << QStringLiteral("autoDeleteOrphanedIndices") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/crashedLastTime") << Kind::Bools << int(CLMConfig::crashedLastTime) << QStringLiteral("crashedLastTime") << QStringLiteral("false") << QStringLiteral("true");
        QTest::newRow("bools/crashedTwoTimes") << Kind::Bools << int(CLMConfig::crashedTwoTimes) << QStringLiteral("crashedTwoTimes") << QStringLiteral("false") << QStringLiteral("true");
        QTest::newRow("bools/bookshelfShowHidden") << Kind::Bools << int(CLMConfig::bookshelfShowHidden) << QStringLiteral("bookshelfShowHidden") << QStringLiteral("false") << QStringLiteral("true");
        QTest::newRow("bools/allowNetworkConnection") << Kind::Bools << int(CLMConfig::allowNetworkConnection) << QStringLiteral("allowNetworkConnection") << QStringLiteral("false") << QStringLiteral("true");
        QTest::newRow("bools/showTextWindowHeaders") << Kind::Bools << int(CLMConfig::showTextWindowHeaders) << QStringLiteral("showTextWindowHeaders") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/showTextWindowNavigator") << Kind::Bools << int(CLMConfig::showTextWindowNavigator) << QStringLiteral("showTextWindowNavigator") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/showTextWindowToolButtons") << Kind::Bools << int(CLMConfig::showTextWindowToolButtons) << QStringLiteral("showTextWindowToolButtons") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/showTextWindowModuleSelectorButtons") << Kind::Bools << int(CLMConfig::showTextWindowModuleSelectorButtons) << QStringLiteral("showTextWindowModuleSelectorButtons") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/showFormatToolbarButtons") << Kind::Bools << int(CLMConfig::showFormatToolbarButtons) << QStringLiteral("showFormatToolbarButtons") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("bools/showToolbarsInEachWindow") << Kind::Bools << int(CLMConfig::showToolbarsInEachWindow) << QStringLiteral("showToolbarsInEachWindow") << QStringLiteral("true") << QStringLiteral("false");
        QTest::newRow("ints/footnotes") << Kind::Ints << int(CLMConfig::footnotes) << QStringLiteral("footnotes") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/strongNumbers") << Kind::Ints << int(CLMConfig::strongNumbers) << QStringLiteral("strongNumbers") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/headings") << Kind::Ints << int(CLMConfig::headings) << QStringLiteral("headings") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/morphTags") << Kind::Ints << int(CLMConfig::morphTags) << QStringLiteral("morphTags") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/lemmas") << Kind::Ints << int(CLMConfig::lemmas) << QStringLiteral("lemmas") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/hebrewPoints") << Kind::Ints << int(CLMConfig::hebrewPoints) << QStringLiteral("hebrewPoints") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/hebrewCantillation") << Kind::Ints << int(CLMConfig::hebrewCantillation) << QStringLiteral("hebrewCantillation") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/greekAccents") << Kind::Ints << int(CLMConfig::greekAccents) << QStringLiteral("greekAccents") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/textualVariants") << Kind::Ints << int(CLMConfig::textualVariants) << QStringLiteral("textualVariants") << QStringLiteral("0") << QStringLiteral("7");
        QTest::newRow("ints/scriptureReferences") << Kind::Ints << int(CLMConfig::scriptureReferences) << QStringLiteral("scriptureReferences") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/morphSegmentation") << Kind::Ints << int(CLMConfig::morphSegmentation) << QStringLiteral("morphSegmentation") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/bookshelfContentsX") << Kind::Ints << int(CLMConfig::bookshelfContentsX) << QStringLiteral("bookshelfContentsX") << QStringLiteral("0") << QStringLiteral("7");
        QTest::newRow("ints/bookshelfContentsY") << Kind::Ints << int(CLMConfig::bookshelfContentsY) << QStringLiteral("bookshelfContentsY") << QStringLiteral("0") << QStringLiteral("7");
        QTest::newRow("ints/magDelay") << Kind::Ints << int(CLMConfig::magDelay) << QStringLiteral("magDelay") << QStringLiteral("400") << QStringLiteral("407");
        QTest::newRow("ints/bookshelfGrouping") << Kind::Ints << int(CLMConfig::bookshelfGrouping) << QStringLiteral("bookshelfGrouping") << QStringLiteral("0") << QStringLiteral("7");
        QTest::newRow("ints/mainindexActiveTab") << Kind::Ints << int(CLMConfig::mainindexActiveTab) << QStringLiteral("mainindexActiveTab") << QStringLiteral("0") << QStringLiteral("7");
        QTest::newRow("ints/searchDialogWidth") << Kind::Ints << int(CLMConfig::searchDialogWidth) << QStringLiteral("searchDialogWidth") << QStringLiteral("200") << QStringLiteral("207");
        QTest::newRow("ints/searchDialogHeight") << Kind::Ints << int(CLMConfig::searchDialogHeight) << QStringLiteral("searchDialogHeight") << QStringLiteral("400") << QStringLiteral("407");
        QTest::newRow("ints/searchDialogX") << Kind::Ints << int(CLMConfig::searchDialogX) << QStringLiteral("searchDialogX") << QStringLiteral("200") << QStringLiteral("207");
        QTest::newRow("ints/searchDialogY") << Kind::Ints << int(CLMConfig::searchDialogY) << QStringLiteral("searchDialogY") << QStringLiteral("200") << QStringLiteral("207");
        QTest::newRow("ints/searchType") << Kind::Ints << int(CLMConfig::searchType) << QStringLiteral("searchType") << QStringLiteral("0") << QStringLiteral("7");
        QTest::newRow("ints/installPathIndex") << Kind::Ints << int(CLMConfig::installPathIndex) << QStringLiteral("installPathIndex") << QStringLiteral("0") << QStringLiteral("7");
        QTest::newRow("ints/bookshelfPosX") << Kind::Ints << int(CLMConfig::bookshelfPosX) << QStringLiteral("bookshelfPosX") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/bookshelfPosY") << Kind::Ints << int(CLMConfig::bookshelfPosY) << QStringLiteral("bookshelfPosY") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/bookshelfHeight") << Kind::Ints << int(CLMConfig::bookshelfHeight) << QStringLiteral("bookshelfHeight") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/bookshelfWidth") << Kind::Ints << int(CLMConfig::bookshelfWidth) << QStringLiteral("bookshelfWidth") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/configDialogPosX") << Kind::Ints << int(CLMConfig::configDialogPosX) << QStringLiteral("configDialogPosX") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/configDialogPosY") << Kind::Ints << int(CLMConfig::configDialogPosY) << QStringLiteral("configDialogPosY") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/configDialogHeight") << Kind::Ints << int(CLMConfig::configDialogHeight) << QStringLiteral("configDialogHeight") << QStringLiteral("1") << QStringLiteral("8");
        QTest::newRow("ints/configDialogWidth") << Kind::Ints << int(CLMConfig::configDialogWidth) << QStringLiteral("configDialogWidth") << QStringLiteral("1") << QStringLiteral("8");
        // An empty int list has the empty text as its default. The stored list includes a negative
        // number and a zero, so that sign and zero are seen to survive the file.
        QTest::newRow("intLists/leftPaneSplitterSizes") << Kind::IntLists << int(CLMConfig::leftPaneSplitterSizes) << QStringLiteral("leftPaneSplitterSizes") << QString() << QStringLiteral("-3,0,250");
        // A list of one number, whose text has no comma in it.
        QTest::newRow("intLists/mainSplitterSizes") << Kind::IntLists << int(CLMConfig::mainSplitterSizes) << QStringLiteral("mainSplitterSizes") << QString() << QStringLiteral("7");
        QTest::newRow("intLists/searchMainSplitterSizes") << Kind::IntLists << int(CLMConfig::searchMainSplitterSizes) << QStringLiteral("searchMainSplitterSizes") << QString() << QStringLiteral("-3,0,250");
        QTest::newRow("intLists/searchResultSplitterSizes") << Kind::IntLists << int(CLMConfig::searchResultSplitterSizes) << QStringLiteral("searchResultSplitterSizes") << QString() << QStringLiteral("-3,0,250");
        // The second item contains a comma, which also separates list items in an INI file, so
        // this row shows that such an item comes back whole and the list still has two entries.
        QTest::newRow("stringLists/searchCompletionTexts") << Kind::StringLists << int(CLMConfig::searchCompletionTexts) << QStringLiteral("searchCompletionTexts") << QStringLiteral("0:") << QStringLiteral("2:a b|c, d");
        // The default is a list with one empty string, not an empty list, hence "1:" and not "0:".
        // The stored list has one item, which QSettings reads back from an INI file as a plain
        // string and not as a list.
        QTest::newRow("stringLists/searchTexts") << Kind::StringLists << int(CLMConfig::searchTexts) << QStringLiteral("searchTexts") << QStringLiteral("1:") << QStringLiteral("1:only");
        QTest::newRow("stringLists/searchModulesHistory") << Kind::StringLists << int(CLMConfig::searchModulesHistory) << QStringLiteral("searchModulesHistory") << QStringLiteral("0:") << QStringLiteral("2:a b|c, d");
        QTest::newRow("stringLists/bookshelfOpenGroups") << Kind::StringLists << int(CLMConfig::bookshelfOpenGroups) << QStringLiteral("bookshelfOpenGroups") << QStringLiteral("0:") << QStringLiteral("2:a b|c, d");
        // readBackInSecondProcess looks for the name of this row in the child's output, so a new
        // name has to be changed there too.
        QTest::newRow("stringLists/hiddenModules") << Kind::StringLists << int(CLMConfig::hiddenModules) << QStringLiteral("hiddenModules") << QStringLiteral("0:") << QStringLiteral("2:a b|c, d");
}

/// A copy of the settings file as written, read by a settings object of
/// its own (not the program's in-memory one).
QString copyOfFile() {
    // Values just set may still be in memory only, and the copy would miss them without this call.
    CLMConfig::syncConfig();
    const QString copy = testkit::homeDir() + "/lumorarc-copy";
    // QFile::copy does not overwrite, so the copy of an earlier call has to go first.
    QFile::remove(copy);
    if (!QFile::copy(CLMConfig::getConfig()->fileName(), copy))
        return QString();
    return copy;
}

/// Puts the raw values of some keys back when it goes out of scope, so that
/// the file keeps the values the key table stored.
class RestoreKeys {
public:
    // Reads the raw values through QSettings, past the conversions of CLMConfig. The keys should
    // already be stored, as they are once everyKey has run: the destructor writes each of them
    // back and does not remove any.
    explicit RestoreKeys(const QStringList& keys) {
        for (const QString& key : keys)
            m_values.insert(key, CLMConfig::getConfig()->value(key));
    }
    // Also runs when a failed QCOMPARE returns early from the test, so one failure does not spread
    // to the values the child compares.
    ~RestoreKeys() {
        for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
            CLMConfig::getConfig()->setValue(it.key(), it.value());
    }

private:
    QMap<QString, QVariant> m_values;
};

} // namespace

// The slots run from top to bottom: everyKey needs untouched defaults, defaultSearchScopes has to
// precede the tests that store scopes, and readBackInSecondProcess has to come last. In the child,
// slots that write settings skip themselves, so the file stays as the parent left it.
class TestCLMConfig : public QObject {
    Q_OBJECT

    CLanguageMgr* m_languages = nullptr;

    // Only the presence of the variable counts, not its value. The name has to match the one
    // passed in readBackInSecondProcess.
    static bool isChild() { return qEnvironmentVariableIsSet("LUMORA_CLMCONFIG_CHILD"); }

private slots:
    void initTestCase() {
        QVERIFY(testkit::initDirectories());
        m_languages = CPointers::languageMgr();
        QCOMPARE(CLMConfig::getConfig()->fileName(),
                 testkit::homeDir() + "/.lumora/lumorarc");
        // A leftover file would make everyKey see stored values instead of defaults. The child is
        // exempt, because it needs the parent's file.
        if (!isChild())
            QVERIFY(!QFile::exists(CLMConfig::getConfig()->fileName()));
    }

    void everyKey_data() { addKeyRows(); }
    // Checks one key in a fixed order: default, store, read back, then the file. The default can
    // be checked only before the first write.
    void everyKey() {
        if (isChild())
            QSKIP("parent only");
        QFETCH(Kind, kind);
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(QString, defaultValue);
        QFETCH(QString, stored);
        QCOMPARE(getText(kind, key), defaultValue);
        setText(kind, key, stored);
        QCOMPARE(getText(kind, key), stored);
        QSettings file(copyOfFile(), QSettings::IniFormat);
        // Checks only that the key stands in the right group under the right name. Whether its
        // value is right is left to the child.
        QVERIFY2(file.contains(QString(groupOf(kind)) + '/' + keyText), qPrintable(keyText));
    }

    // Run in a second process on the file the first one wrote.
    void everyKeyReadBack_data() { addKeyRows(); }
    // Compares with the stored column alone. The parent skips these rows, as its answers could
    // come from memory.
    void everyKeyReadBack() {
        if (!isChild())
            QSKIP("child only");
        QFETCH(Kind, kind);
        QFETCH(int, key);
        QFETCH(QString, stored);
        QCOMPARE(getText(kind, key), stored);
    }

    void intListText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("list");
        // Empty text gives an empty list, not a list with one 0.
        QTest::newRow("empty") << QString() << QList<int>();
        QTest::newRow("one") << "7" << QList<int>{7};
        QTest::newRow("blanks") << "1, 2" << QList<int>{1, 2};
        // An empty or unreadable part becomes 0 instead of being dropped, so the later numbers
        // keep their positions.
        QTest::newRow("empty part") << "1,,2" << QList<int>{1, 0, 2};
        QTest::newRow("not a number") << "1,x" << QList<int>{1, 0};
        QTest::newRow("negative") << "-1,0,1,993738" << QList<int>{-1, 0, 1, 993738};
    }
    void intListText() {
        QFETCH(QString, text);
        QFETCH(QList<int>, list);
        QCOMPARE(CLMConfig::StringToIntList(text), list);
        // The way back is checked on the list and not on the text, because different texts can
        // mean the same list: "1,,2" is read as 1, 0, 2 and written as "1,0,2".
        QCOMPARE(CLMConfig::StringToIntList(CLMConfig::IntListToString(list)), list);
    }

    // The default stands in for a missing key only. A key that is present but holds no number
    // gives 0: with "soon" stored, magDelay is 0, and once the key is removed it is 400. The value
    // is written through QSettings because CLMConfig::set takes only an int here.
    void presentButUnreadableGivesEmptyValue() {
        if (isChild())
            QSKIP("parent only");
        RestoreKeys restore({"ints/magDelay"});
        QSettings* settings = CLMConfig::getConfig();
        settings->setValue("ints/magDelay", "soon");
        QCOMPARE(CLMConfig::get(CLMConfig::magDelay), 0);
        settings->remove("ints/magDelay");
        QCOMPARE(CLMConfig::get(CLMConfig::magDelay), 400);
    }

    void optionDefaultsFollowSettings() {
        if (isChild())
            QSKIP("parent only");
        // Lists the keys set below. Without this, the child would find headings at 0 where the
        // table says 8.
        RestoreKeys restore({"ints/headings", "ints/footnotes", "ints/lemmas",
                             "ints/textualVariants", "bools/lineBreaks", "bools/verseNumbers"});
        CLMConfig::set(CLMConfig::headings, 0);
        CLMConfig::set(CLMConfig::footnotes, 0);
        CLMConfig::set(CLMConfig::lemmas, 0);
        CLMConfig::set(CLMConfig::textualVariants, 2);
        const CSwordBackend::FilterOptions f = CLMConfig::getFilterOptionDefaults();
        QCOMPARE(f.headings, 0);
        QCOMPARE(f.textualVariants, 2);
        // Only headings and textualVariants follow the settings. Footnotes and lemmas were just
        // set to 0, and strongNumbers and morphTags still hold 8 from everyKey, yet these options
        // are 1.
        QCOMPARE(f.footnotes, 1);
        QCOMPARE(f.strongNumbers, 1);
        QCOMPARE(f.morphTags, 1);
        QCOMPARE(f.lemmas, 1);
        QCOMPARE(f.redLetterWords, 1);
        CLMConfig::set(CLMConfig::lineBreaks, true);
        CLMConfig::set(CLMConfig::verseNumbers, false);
        const CSwordBackend::DisplayOptions d = CLMConfig::getDisplayOptionDefaults();
        // Both results are the opposite of the defaults, which are false for lineBreaks and true
        // for verseNumbers, so they can only come from the settings.
        QCOMPARE(d.lineBreaks, 1);
        QCOMPARE(d.verseNumbers, 0);
    }

    // The eight scopes appear while none are stored, so this has to run before the two scope tests
    // below. Each range ends in a semicolon and a blank, which the comparisons include.
    void defaultSearchScopes() {
        if (isChild())
            QSKIP("parent only");
        const CLMConfig::StringMap scopes = CLMConfig::get(CLMConfig::searchScopes);
        QCOMPARE(scopes.size(), 8);
        QCOMPARE(scopes.value("Old testament"), QStringLiteral("Genesis 1:1-Malachi 4:6; "));
        QCOMPARE(scopes.value("Moses/Pentateuch/Torah"),
                 QStringLiteral("Genesis 1:1-Deuteronomy 34:12; "));
        QCOMPARE(scopes.value("Paul's Epistles"), QStringLiteral("Romans 1:1-Philemon 1:25; "));
    }

    void overlongScopeTextsReadAsNoRange() {
        if (isChild())
            QSKIP("parent only");
        // Long runs without a separator overrun the library's verse parser.
        QSettings* settings = CLMConfig::getConfig();
        // Writes the group directly, so that the long texts reach the reading side without passing
        // through CLMConfig::set. The settings object is shared, so the group has to be ended
        // again, or later keys would be looked up below SearchScopes.
        settings->beginGroup("SearchScopes");
        settings->setValue("Long", QString("Gen ").repeated(3000));
        settings->setValue("Letters", QString("a").repeated(20000));
        settings->setValue("Short", "Gen 2");
        settings->endGroup();
        const CLMConfig::StringMap scopes = CLMConfig::get(CLMConfig::searchScopes);
        // The fallback "missing" tells the two cases apart: an empty answer means that the scope
        // is still listed but has no range, not that it was dropped.
        QCOMPARE(scopes.value("Long", "missing"), QString());
        QCOMPARE(scopes.value("Letters", "missing"), QString());
        // A scope of normal length beside the long ones is still expanded: a chapter alone becomes
        // all its verses, 1 to 25.
        QCOMPARE(scopes.value("Short"), QStringLiteral("Genesis 2:1-Genesis 2:25; "));
        // The same long text once more, this time through the writing side.
        CLMConfig::set(CLMConfig::searchScopes, CLMConfig::StringMap{{"Long", QString("Gen ").repeated(3000)}});
        QCOMPARE(CLMConfig::get(CLMConfig::searchScopes).value("Long", "missing"), QString());
        // Leaves none of these scopes behind, since searchScopesRoundTrip compares the complete
        // list of names.
        CLMConfig::set(CLMConfig::searchScopes, CLMConfig::StringMap());
    }

    void searchScopesRoundTrip() {
        if (isChild())
            QSKIP("parent only");
        // The names are chosen to be awkward as keys: a slash separates groups in QSettings, and a
        // percent sign starts an escape in INI key names. Both have to come back unchanged.
        CLMConfig::set(CLMConfig::searchScopes,
                       CLMConfig::StringMap{{"Moses/Pentateuch/Torah", "Gen - Deut"},
                                            {"Gospels", "Mat - Joh"},
                                            {"50% of /Acts", "Acts 1 - Acts 14"}});
        const CLMConfig::StringMap scopes = CLMConfig::get(CLMConfig::searchScopes);
        // The names are expected in sorted order, with the digit before the letters, and not in
        // the order they were given.
        QCOMPARE(scopes.keys(),
                 QStringList({"50% of /Acts", "Gospels", "Moses/Pentateuch/Torah"}));
        // Short book names are expanded to full ranges, from the first verse of the first book to
        // the last verse of the last.
        QCOMPARE(scopes.value("Gospels"), QStringLiteral("Matthew 1:1-John 21:25; "));
        QCOMPARE(scopes.value("Moses/Pentateuch/Torah"),
                 QStringLiteral("Genesis 1:1-Deuteronomy 34:12; "));
        QCOMPARE(scopes.value("50% of /Acts"), QStringLiteral("Acts 1:1-Acts 14:28; "));

        QSettings file(copyOfFile(), QSettings::IniFormat);
        file.beginGroup("SearchScopes");
        // allKeys also lists keys in subgroups. Three entries show that each scope is stored under
        // one key; the names with slashes are checked by the comparison of keys above.
        QCOMPARE(file.allKeys().size(), 3);
        // The file holds the range without the trailing blank that CLMConfig::get returns.
        QCOMPARE(file.value("Gospels").toString(), QStringLiteral("Matthew 1:1-John 21:25;"));
        file.endGroup();
    }

    void fontsPerLanguage() {
        if (isChild())
            QSKIP("parent only");
        const CLanguageMgr::Language* german = m_languages->languageForAbbrev("de");
        // This first call also fills the cache for German, which the check after the direct writes
        // depends on.
        const CLMConfig::FontSettingsPair initial = CLMConfig::get(german);
        QCOMPARE(initial.first, false);
        QCOMPARE(initial.second, CLMConfig::getDefault(german));
        QCOMPARE(CLMConfig::getDefault(german).pointSize(), 12);

        // Cached: a change behind the store's back is not seen...
        QSettings* settings = CLMConfig::getConfig();
        // Writes the switch and the font straight into the settings. The answer stays false,
        // because the earlier call has already cached the pair.
        settings->setValue("font standard settings/German", true);
        settings->setValue("fonts/German", QFont("Serif", 20).toString());
        QCOMPARE(CLMConfig::get(german).first, false);

        // ...but a set is.
        QFont font("DejaVu Sans", 17);
        font.setItalic(true);
        // Has to replace the cached pair and also the 20 point font written directly above: the
        // child reads the file and expects 17 points and italic.
        CLMConfig::set(german, {true, font});
        const CLMConfig::FontSettingsPair stored = CLMConfig::get(german);
        QCOMPARE(stored.first, true);
        QCOMPARE(stored.second.toString(), font.toString());

        // With the switch off the default font answers, whatever is stored.
        const CLanguageMgr::Language* french = m_languages->languageForAbbrev("fr");
        // The first member of the pair is the switch, so the 30 points given here do not show up
        // in the answer.
        CLMConfig::set(french, {false, QFont("DejaVu Sans", 30)});
        QCOMPARE(CLMConfig::get(french).second, CLMConfig::getDefault(french));
    }

    // Last in the parent: starts the child that reads everything back.
    void readBackInSecondProcess() {
        // In the child this slot checks what the key table does not cover, the fonts and the
        // scopes, against the values set in fontsPerLanguage and searchScopesRoundTrip.
        if (isChild()) {
            const CLanguageMgr::Language* german = m_languages->languageForAbbrev("de");
            QCOMPARE(CLMConfig::get(german).first, true);
            QCOMPARE(CLMConfig::get(german).second.pointSize(), 17);
            QVERIFY(CLMConfig::get(german).second.italic());
            const CLMConfig::StringMap scopes = CLMConfig::get(CLMConfig::searchScopes);
            QCOMPARE(scopes.value("Moses/Pentateuch/Torah"),
                     QStringLiteral("Genesis 1:1-Deuteronomy 34:12; "));
            QCOMPARE(scopes.size(), 3);
            // Without this return the child would start a child of its own, and so on.
            return;
        }
        // The child sees only what is in the file, so pending values have to be written before it
        // starts.
        CLMConfig::syncConfig();
        const testkit::Run child = testkit::runProgram(QCoreApplication::applicationFilePath(), {},
                                                       {"LUMORA_CLMCONFIG_CHILD=1"});
        const QByteArray output = (child.out + child.err).toLocal8Bit();
        // QtTest returns the number of failed tests, so 0 means that none failed, and skipped ones
        // do not count. The child's output serves as the message, since its failures would not
        // show up otherwise.
        QVERIFY2(child.status == QProcess::NormalExit && child.exitCode == 0, output.constData());
        // A child that did not recognise its role would skip the table and could still exit with
        // 0. The PASS line of the last table row shows that the values really were compared.
        QVERIFY2(child.out.contains(
                     "PASS   : TestCLMConfig::everyKeyReadBack(stringLists/hiddenModules)"),
                 output.constData());
    }
};

// QFont needs a GUI application object, which this macro provides and the guiless one does not.
QTEST_MAIN(TestCLMConfig)
#include "tst_clmconfig.moc"
