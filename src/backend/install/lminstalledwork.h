#ifndef LUMORA_BACKEND_INSTALL_LMINSTALLEDWORK_H
#define LUMORA_BACKEND_INSTALL_LMINSTALLEDWORK_H

#include <QByteArray>
#include <QList>
#include <QString>

/// One work's files in one install folder (the folder holding "mods.d" and
/// "modules"): its configuration file and its own data folder. Removes them,
/// or moves them aside during an update and puts them back when the update
/// fails, never touching anything outside that data folder and that
/// configuration file.
class LmInstalledWork {
public:
    /// Looks the work up among the regular ".conf" files of
    /// installFolder/mods.d; no other kind of file is opened.
    LmInstalledWork(const QString& installFolder, const QString& name);

    /// A configuration file of the folder holds the work.
    bool found() const { return !m_confFile.isEmpty(); }
    QString confFile() const { return m_confFile; }
    /// The absolute data folder, or a null string when the work's paths are
    /// not plain paths below "modules/" of the install folder or the folder
    /// is shared with another work of the install folder.
    QString dataFolder() const { return m_dataFolder; }
    /// The checked data folder relative to the install folder (as
    /// "modules/texts/ztext/kjv"), shared or not; null when refused.
    QByteArray relativeDataFolder() const { return m_relative; }
    /// The work's "File" entries, as written.
    QList<QByteArray> files() const { return m_files; }
    /// Whether the configuration file holds other works too.
    bool confShared() const { return m_confShared; }

    /// Deletes the data folder (symbolic links in it are removed, never
    /// followed) and the configuration file, or only the work's section
    /// when the file holds other works. False, with nothing deleted, when
    /// the work was not found or dataFolder() is null.
    bool remove();

    /// Renames the data folder aside and takes the work out of its
    /// configuration file, keeping the file's text. False, with nothing
    /// changed, when remove() would refuse or a step fails.
    bool moveAside();
    /// Deletes whatever now lies at the data folder and puts the old folder
    /// and configuration text back.
    bool restore();
    /// Deletes the folder that moveAside() kept.
    void discardAside();

private:
    bool dropSection();

    QString m_installFolder;
    QByteArray m_name;
    QString m_confFile;
    QString m_dataFolder;
    QByteArray m_relative;
    bool m_confShared = false;
    QList<QByteArray> m_files;
    QByteArray m_confText;
    QString m_asideFolder;
    bool m_aside = false;
};

#endif
