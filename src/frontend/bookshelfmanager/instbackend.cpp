/*
 * Edits two SWORD configuration files through short-lived SWConfig objects: each function loads
 * the file, changes its multimap of entries and saves it. Remote sources are looked up through a
 * temporary LmInstallMgr, whose construction can itself rewrite "InstallMgr.conf"; local sources
 * are parsed straight from the "DIRSource" entries. The file must therefore be opened only after
 * such a manager has done its work, or a later save would bring back entries it took out. Install
 * folders go to "sword.conf", and the shared backend is reloaded once they are saved.
 */
#include "frontend/bookshelfmanager/instbackend.h"

#include "backend/install/lminstallguard.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "util/cpointers.h"
#include "util/directory.h"
#include "util/messagehook.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <swconfig.h>

namespace instbackend {

namespace {

QByteArray configFile() {
    return QFile::encodeName(configFilename());
}

QString text(const sword::SWBuf& field) {
    return QString::fromUtf8(field.c_str());
}

// An entry's key is its type followed by "Source". Every type but "FTP" yields "DIRSource", so
// addSource() turns other types away before it asks for the key.
const char* keyOf(const sword::InstallSource& source) {
    return isRemote(source) ? "FTPSource" : "DIRSource";
}

/// The folder as a comparable absolute path.
QString folderKey(const QString& folder) {
    const QFileInfo info(folder);
    // The canonical path resolves links and is empty for a folder that does not exist; the cleaned
    // absolute path then stands in, so a missing folder can still be compared.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QString configPath() {
    return util::directory::getUserHomeSwordDir().absolutePath() + QStringLiteral("/InstallMgr");
}

QString configFilename() {
    return configPath() + QStringLiteral("/InstallMgr.conf");
}

bool isRemote(const sword::InstallSource& source) {
    return QByteArray(source.type.c_str()) == "FTP";
}

bool addSource(sword::InstallSource& source) {
    const QByteArray type(source.type.c_str());
    if (type != "FTP" && type != "DIR")
        return false;
    // getConfEnt() joins the fields with "|" into one line, so a "|" inside a field would shift
    // all fields after it when the entry is read back.
    for (const sword::SWBuf* field : {&source.caption, &source.source, &source.directory, &source.u, &source.p,
                                      &source.uid})
        if (!LmInstallGuard::isConfigField(text(*field)))
            return false;
    if (type == "FTP") {
        if (!LmInstallGuard::isSafeSource(source))
            return false;
        // The caller's object is changed too: "/pub/sword/" becomes "/pub/sword", and "/" becomes
        // empty. The length test keeps the index from going below zero.
        if (source.directory.length() && source.directory[source.directory.length() - 1] == '/')
            source.directory.setSize(source.directory.length() - 1);
    }
    // save() creates the file but not its folder.
    QDir().mkpath(configPath());
    sword::SWConfig config(configFile().constData());
    // The section is a multimap, so the entry joins others with the same key. A caption already in
    // use is not looked for; a second entry with it is simply added.
    config.getSection("Sources").insert(sword::ConfigEntMap::value_type(keyOf(source), source.getConfEnt()));
    config.save();
    return true;
}

sword::InstallSource source(const QString& caption) {
    const QByteArray wanted = caption.toUtf8();
    {
        LmInstallMgr mgr;
        auto it = mgr.sources.find(sword::SWBuf(wanted.constData()));
        if (it != mgr.sources.end() && it->second) {
            // The manager owns its sources and goes away at the end of this block, so a copy is
            // returned. flush() first drops the library manager cached in the source; otherwise
            // the copy would share that pointer and both would delete it.
            it->second->flush();
            sword::InstallSource copy = *it->second;
            return copy;
        }
    }
    sword::SWConfig config(configFile().constData());
    auto sources = config.getSections().find("Sources");
    if (sources != config.getSections().end()) {
        for (auto it = sources->second.lower_bound("DIRSource"); it != sources->second.upper_bound("DIRSource");
             ++it) {
            sword::InstallSource local("DIR", it->second.c_str());
            if (QByteArray(local.caption.c_str()) == wanted)
                return local;
        }
    }
    sword::InstallSource placeholder("EMPTY");
    placeholder.caption = "unknown caption";
    placeholder.source = "unknown source";
    placeholder.directory = "unknown dir";
    return placeholder;
}

bool deleteSource(const QString& caption) {
    // Looking the source up first settles its type and thus the key. With a remote and a local
    // source of the same caption, the remote one goes first and a second call removes the local
    // one.
    const sword::InstallSource found = source(caption);
    if (QByteArray(found.type.c_str()) == "EMPTY")
        return false;
    const QByteArray wanted = caption.toUtf8();
    const char* key = keyOf(found);
    // Loaded after source() has returned, because the manager built there may have rewritten the
    // file.
    sword::SWConfig config(configFile().constData());
    auto sources = config.getSections().find("Sources");
    if (sources == config.getSections().end())
        return false;
    for (auto it = sources->second.lower_bound(key); it != sources->second.upper_bound(key); ++it) {
        const sword::InstallSource entry(found.type.c_str(), it->second.c_str());
        if (QByteArray(entry.caption.c_str()) == wanted) {
            // The iterator is invalid after this, so the loop has to end here; later entries with
            // the same caption stay.
            sources->second.erase(it);
            config.save();
            return true;
        }
    }
    return false;
}

QStringList sourceList() {
    QStringList captions;
    {
        LmInstallMgr mgr;
        Q_ASSERT(mgr.installConf);
        // Local sources are skipped here because the pass over the file below adds them; they
        // could otherwise be listed twice.
        for (const auto& entry : mgr.sources)
            if (entry.second && QByteArray(entry.second->type.c_str()) != "DIR")
                captions << text(entry.first);
    }
    sword::SWConfig config(configFile().constData());
    auto sources = config.getSections().find("Sources");
    if (sources != config.getSections().end())
        for (auto it = sources->second.lower_bound("DIRSource"); it != sources->second.upper_bound("DIRSource"); ++it)
            captions << text(sword::InstallSource("DIR", it->second.c_str()).caption);
    return captions;
}

void initPassiveFtpMode() {
    QDir().mkpath(configPath());
    sword::SWConfig config(configFile().constData());
    sword::ConfigEntMap& general = config.getSection("General");
    // Inserting alone would leave an older value beside the new one, since a key may occur more
    // than once.
    general.erase("PassiveFTP");
    general.insert(sword::ConfigEntMap::value_type("PassiveFTP", "true"));
    config.save();
}

QStringList targetList() {
    return CPointers::backend()->swordDirList();
}

QString swordConfigFilename() {
    return util::directory::getUserHomeDir().absolutePath() + QStringLiteral("/.sword/sword.conf");
}

QDir swordDir() {
    return QDir(util::directory::getUserHomeDir().absolutePath() + QStringLiteral("/.sword/"));
}

bool setTargetList(const QStringList& targets) {
    const QString file = swordConfigFilename();
    const QFileInfo folder(QFileInfo(file).absolutePath());
    // Only the file is created, not its folder. When the folder is missing or creation fails, the
    // check below reports it.
    if (!QFileInfo::exists(file) && folder.isDir() && folder.isWritable()) {
        qWarning("The Sword config file does not exist, it has to be created");
        QFile create(file);
        create.open(QIODevice::WriteOnly);
        create.close();
    }
    const QFileInfo info(file);
    if (!info.exists() || !info.isWritable()) {
        util::showBackendMessage(util::MessageKind::Warning, QObject::tr("Can't write file"),
                                 QObject::tr("The Sword config file can't be written!"), 0x400, 0);
        return false;
    }

    sword::SWConfig config(QFile::encodeName(util::directory::convertDirSeparators(file)).constData());
    // The whole section goes, so that folders no longer wanted do not survive beside the new ones.
    config.getSections().erase("Install");
    sword::ConfigEntMap& install = config.getSection("Install");
    const QString own = folderKey(swordDir().absolutePath());
    bool first = true;
    // With the user's own folder, "/a" and "/b" as targets, the first is skipped, "/a" becomes
    // "DataPath" and "/b" "AugmentPath". The flag is cleared only after an insertion, so a skipped
    // folder does not use up "DataPath".
    for (const QString& target : targets) {
        const QString path = util::directory::convertDirSeparators(target);
        if (path.isEmpty() || folderKey(path) == own)
            continue;
        if (!LmInstallGuard::isConfigField(path)) {
            qWarning("A folder name with control characters is left out of the install folders.");
            continue;
        }
        install.insert(sword::ConfigEntMap::value_type(first ? "DataPath" : "AugmentPath",
                                                       QFile::encodeName(path).constData()));
        first = false;
    }
    config.save();
    // Comes after save(), as the reload has to find the new folders in the file.
    CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
    return true;
}

CSwordBackend* backend(const sword::InstallSource& source) {
    QString folder = QFile::decodeName(isRemote(source) ? source.localShadow.c_str() : source.directory.c_str());
    // A remote source that carries no local folder yet gets the one below configPath() named by
    // its uid, or by its server when the uid is empty.
    if (isRemote(source) && folder.isEmpty()) {
        const sword::SWBuf& uid = source.uid.length() ? source.uid : source.source;
        folder = configPath() + QLatin1Char('/') + QFile::decodeName(uid.c_str());
    }
    auto* const manager = new CSwordBackend(folder, false);
    Q_ASSERT(manager);
    manager->initModules(CSwordBackend::OtherChange);
    return manager;
}

} // namespace instbackend
