#ifndef LUMORA_BACKEND_CONFIG_CLMCONFIG_H
#define LUMORA_BACKEND_CONFIG_CLMCONFIG_H

#include "backend/managers/clanguagemgr.h"
#include "backend/managers/cswordbackend.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

class CSwordModuleInfo;
class LmActionCollection;
class QSettings;

/// Typed access to every setting of the file "lumorarc" in the user settings
/// folder. Each value type has its group; an absent key answers its default.
class CLMConfig {
public:
    enum strings {
        lumoraVersion,
        language,
        displayStyle,
        bookshelfCurrentItem,
        MaxStrings
    };
    enum modules {
        standardBible,
        standardCommentary,
        standardLexicon,
        standardDailyDevotional,
        standardHebrewLexicon,
        standardGreekLexicon,
        standardHebrewMorphLexicon,
        standardGreekMorphLexicon,
        MaxModules
    };
    enum bools {
        firstSearchDialog,
        readOldBookmarks,
        toolbar,
        mainIndex,
        infoDisplay,
        autoTileVertical,
        autoTileHorizontal,
        autoTile,
        autoTabbed,
        autoCascade,
        lineBreaks,
        verseNumbers,
        logo,
        autoDeleteOrphanedIndices,
        crashedLastTime,
        crashedTwoTimes,
        bookshelfShowHidden,
        allowNetworkConnection,
        showTextWindowHeaders,
        showTextWindowNavigator,
        showTextWindowToolButtons,
        showTextWindowModuleSelectorButtons,
        showFormatToolbarButtons,
        showToolbarsInEachWindow,
        MaxBools
    };
    enum ints {
        footnotes,
        strongNumbers,
        headings,
        morphTags,
        lemmas,
        hebrewPoints,
        hebrewCantillation,
        greekAccents,
        textualVariants,
        scriptureReferences,
        morphSegmentation,
        bookshelfContentsX,
        bookshelfContentsY,
        magDelay,
        bookshelfGrouping,
        mainindexActiveTab,
        searchDialogWidth,
        searchDialogHeight,
        searchDialogX,
        searchDialogY,
        searchType,
        installPathIndex,
        bookshelfPosX,
        bookshelfPosY,
        bookshelfHeight,
        bookshelfWidth,
        configDialogPosX,
        configDialogPosY,
        configDialogHeight,
        configDialogWidth,
        MaxInts
    };
    enum intLists {
        leftPaneSplitterSizes,
        mainSplitterSizes,
        searchMainSplitterSizes,
        searchResultSplitterSizes,
        MaxIntLists
    };
    enum stringLists {
        searchCompletionTexts,
        searchTexts,
        searchModulesHistory,
        bookshelfOpenGroups,
        hiddenModules,
        MaxStringLists
    };
    enum stringMaps {
        searchScopes,
        MaxStringMaps
    };
    /// Shortcut groups, one per window kind.
    enum keys {
        allWindows,
        readWindow,
        writeWindow,
        bookWindow,
        bibleWindow,
        commentaryWindow,
        lexiconWindow,
        application
    };

    using StringMap = QMap<QString, QString>;
    using FontSettingsPair = std::pair<bool, QFont>;

    CLMConfig() = delete;

    /// The settings object; the folder cache must be initialised first.
    static QSettings* getConfig();
    static void syncConfig();

    static QString get(strings key);
    /// The loaded work named by the setting, or null. Needs the backend.
    static CSwordModuleInfo* get(modules key);
    static bool get(bools key);
    static int get(ints key);
    static QList<int> get(intLists key);
    static QStringList get(stringLists key);
    static StringMap get(stringMaps key);
    static FontSettingsPair get(const CLanguageMgr::Language* language);

    static void set(strings key, const QString& value);
    /// Stores the work's name; null stores "no work".
    static void set(modules key, CSwordModuleInfo* module);
    /// Stores the name only when a loaded work has it.
    static void set(modules key, const QString& moduleName);
    static void set(bools key, bool value);
    static void set(ints key, int value);
    static void set(intLists key, const QList<int>& value);
    static void set(stringLists key, const QStringList& value);
    static void set(stringMaps key, const StringMap& value);
    static void set(const CLanguageMgr::Language* language, const FontSettingsPair& fontSettings);

    static QString getDefault(strings key);
    /// The default work name.
    static QString getDefault(modules key);
    static bool getDefault(bools key);
    static int getDefault(ints key);
    static QList<int> getDefault(intLists key);
    static QStringList getDefault(stringLists key);
    static StringMap getDefault(stringMaps key);
    static const QFont& getDefault(const CLanguageMgr::Language* language);

    /// The key text of a setting in its group.
    static QString getKey(strings key);
    static QString getKey(modules key);
    static QString getKey(bools key);
    static QString getKey(ints key);
    static QString getKey(intLists key);
    static QString getKey(stringLists key);
    static QString getKey(stringMaps key);
    static QString getKey(keys group);

    static CSwordBackend::DisplayOptions getDisplayOptionDefaults();
    static CSwordBackend::FilterOptions getFilterOptionDefaults();

    /// Points the collection at its shortcut group and loads or stores it.
    /// These two live in the frontend, where actions exist.
    static void setupAccelSettings(keys type, LmActionCollection* actionCollection);
    static void saveAccelSettings(keys type, LmActionCollection* actionCollection);

    static QString IntListToString(const QList<int>& intList);
    static QList<int> StringToIntList(const QString& text);
};

#endif
