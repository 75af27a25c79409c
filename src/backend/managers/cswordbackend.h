#ifndef CSWORDBACKEND_H
#define CSWORDBACKEND_H

#include <QList>
#include <QMap>
#include <QPair>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <swmgr.h>

#include "backend/bookshelfmodel/lmbookshelfmodel.h"
#include "backend/drivers/cswordmoduleinfo.h"

class QAbstractItemModel;
namespace sword {
class SWFilter;
class SWConfig;
class SWDisplay;
}

/// The program's SWORD library manager: loads every installed work, wraps it
/// in a CSwordModuleInfo of the right kind, attaches the render filters and
/// work displays and sets the library's text options.
class CSwordBackend : public QObject, public sword::SWMgr {
    Q_OBJECT

public:
    enum SetupChangedReason {
        AddedModules = 1,
        RemovedModules = 2,
        PathChanged = 8,
        OtherChange = 16
    };

    /// The twelve text options; 0 is off, anything else on, except
    /// textualVariants: 0 primary, 1 secondary, other values all readings.
    struct FilterOptions {
        int footnotes = 0;
        int strongNumbers = 0;
        int headings = 0;
        int morphTags = 0;
        int lemmas = 0;
        int hebrewPoints = 0;
        int hebrewCantillation = 0;
        int greekAccents = 0;
        int textualVariants = 0;
        int redLetterWords = 0;
        int scriptureReferences = 0;
        int morphSegmentation = 0;
    };

    struct DisplayOptions {
        int lineBreaks = 0;
        int verseNumbers = 0;
    };

    /// The shared instance.
    CSwordBackend();
    /// A private instance over the library configuration found at path.
    CSwordBackend(const QString& path, bool augmentHome = true);
    ~CSwordBackend() override;

    signed char initModules(SetupChangedReason reason);
    signed char reloadModules(SetupChangedReason reason);
    bool shutdownModules();

    const QList<CSwordModuleInfo*>& moduleList() const { return m_dataModel.modules(); }
    QAbstractItemModel* model() { return &m_dataModel; }

    CSwordModuleInfo* findModuleByName(const QString& name) const;
    CSwordModuleInfo* findModuleByDescription(const QString& description) const;
    CSwordModuleInfo* findSwordModuleByPointer(const sword::SWModule* module) const;
    QList<CSwordModuleInfo*> getPointerList(const QStringList& names) const;
    /// The caller owns the returned works.
    QList<CSwordModuleInfo*> takeModulesFromList(const QStringList& names);

    void setOption(CSwordModuleInfo::FilterTypes type, int value);
    void setFilterOptions(const FilterOptions& options);

    static QString optionName(CSwordModuleInfo::FilterTypes option);
    static QString translatedOptionName(CSwordModuleInfo::FilterTypes option);
    static QString configOptionName(CSwordModuleInfo::FilterTypes option);

    /// Sets the book-name locale when language is not empty; returns the
    /// current one.
    QString booknameLanguage(const QString& language = QString());

    QStringList swordDirList() const;
    QStringList getSharedSwordConfigFiles() const;
    QString getPrivateSwordConfigPath() const;
    QString getPrivateSwordConfigFile() const;

    /// Removes outdated indices and, when the setting asks for it, indices
    /// of works that are not installed.
    void deleteOrphanedIndices();

    sword::SWConfig* getConfig() const { return config; }

signals:
    void sigSwordSetupChanged(CSwordBackend::SetupChangedReason reason);

protected:
    void addRenderFilters(sword::SWModule* module, sword::ConfigEntMap& section) override;
    /// Reads the works of a further folder, unless that folder was read
    /// already (a user's data path is often the home folder's own).
    void augmentModules(const char* path, bool multiMod = false) override;
    /// Refuses works whose data path climbs out of their library and gives
    /// personal commentaries a driver confined to their folder.
    sword::SWModule* createModule(const char* name, const char* driver,
                                  sword::ConfigEntMap& section) override;
    /// Reads the configuration files of a "mods.d" folder, skipping any that
    /// is not a regular file (a named pipe would block the load).
    void loadConfigDir(const char* path) override;

private:
    void filterInit();
    void createFiltersAndDisplays();

    struct FilterSet {
        sword::SWFilter* gbf = nullptr;
        sword::SWFilter* plain = nullptr;
        sword::SWFilter* thml = nullptr;
        sword::SWFilter* osis = nullptr;
        sword::SWFilter* tei = nullptr;
        sword::SWFilter* bareLessThan = nullptr;
    } m_filters;

    struct DisplaySet {
        sword::SWDisplay* entry = nullptr;
        sword::SWDisplay* chapter = nullptr;
        sword::SWDisplay* book = nullptr;
    } m_displays;

    /// Warns about every configured work the load left out.
    void warnLeftOut();

    LmBookshelfModel m_dataModel;
    bool m_privateInstance = false;
    QSet<QString> m_augmentedFolders;
    /// The configurations of the augmented folders, whose sections the works
    /// read; the library itself keeps only the last one.
    QList<sword::SWConfig*> m_augmentedConfigs;
    /// Names and drivers of the works configured in the folders read by the
    /// current load, and the reasons for works our own checks refused.
    /// Every configured work by its name as written (bytes), with its driver.
    QList<QPair<QByteArray, QString>> m_configured;
    QMap<QString, QString> m_refused;
};

Q_DECLARE_METATYPE(CSwordBackend::FilterOptions)
Q_DECLARE_METATYPE(CSwordBackend::DisplayOptions)
Q_DECLARE_METATYPE(CSwordBackend::SetupChangedReason)

#endif
