/*
 * Offers to import settings, bookmarks and sessions from a KDE 3 installation. checkMigration
 * decides by the stored version whether to look, and tryMigrationFromKDE3 finds the old folder,
 * asks the user and copies. The user folders must be known by then, so initDirectoryCache() has to
 * succeed first.
 */
#include "util/migration.h"

#include "backend/config/clmconfig.h"
#include "util/directory.h"
#include "util/messagehook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <swversion.h>

namespace util {
namespace migration {

namespace {
// The values of QMessageBox's Yes and No, repeated here so that this code needs no widgets.
const int answerYes = 0x00004000;
const int answerNo = 0x00010000;
}

// Used where the destination may already exist, since QFile::copy refuses to overwrite.
bool replaceFileWithCopy(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Renamed into place on commit; dropped when the copy fails.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(64 * 1024);
        // A failed read also returns an empty chunk. Without this check the loop could go on
        // without making progress.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size())
            return false;
    }
    if (in.error() != QFileDevice::NoError || !out.commit())
        return false;
    // Set after the commit, when the new file stands under its final name: 0644, writable by the
    // owner and readable by all.
    QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

void checkMigration() {
    const QString version = CLMConfig::get(CLMConfig::lumoraVersion);
    if (version == QLatin1String("2.72"))
        return;
    // A stored "1.6.2" leads to the migration, while "1.7.0" or "2.0" does nothing.
    if (sword::SWVersion(version.toUtf8().constData()) < sword::SWVersion("1.7.0"))
        tryMigrationFromKDE3();
}

void tryMigrationFromKDE3() {
    static const char* const candidates[] = {"/.kde", "/.kde3", "/.kde3.5", "/.kde3.4",
                                             "/.kde3.3", "/.kde3.2", "/.kde3.1", "/.kde3.0"};
    const QString userBase = util::directory::getUserBaseDir().absolutePath();
    const QString newSettings = userBase + QStringLiteral("/lumorarc");

    for (const char* candidate : candidates) {
        const QString folder = QDir::homePath() + QLatin1String(candidate);
        const QString oldSettings = folder + QStringLiteral("/share/config/lumorarc");
        // An existing new settings file rules out each candidate, so the user is not asked and the
        // file is not replaced.
        if (!QFile::exists(oldSettings) || QFile::exists(newSettings))
            continue;

        const int answer = util::showBackendMessage(
            util::MessageKind::Question,
            QCoreApplication::translate("QObject", "Settings Migration"),
            QCoreApplication::translate(
                "QObject",
                "It appears you have a Lumora configuration from KDE 3 stored in %1, and you have "
                "not migrated it to this version.  Would you like to import it?")
                .arg(folder),
            answerYes | answerNo, answerYes);

        if (answer == answerYes) {
            if (!QFile::copy(oldSettings, newSettings))
                qWarning() << "tryMigrationFromKDE3: could not copy" << oldSettings;

            const QString oldBookmarks = folder + QStringLiteral("/share/apps/lumora/bookmarks.xml");
            // The old bookmarks replace any current ones. A failure here is logged and the
            // sessions are still copied.
            if (QFile::exists(oldBookmarks)
                && !replaceFileWithCopy(oldBookmarks, userBase + QStringLiteral("/bookmarks.xml")))
                qWarning() << "tryMigrationFromKDE3: could not copy" << oldBookmarks
                           << "- the current bookmarks are kept";

            const QString sessions = util::directory::getUserSessionsDir().absolutePath();
            const QString oldSessions = folder + QStringLiteral("/share/apps/lumora/sessions");
            const QString oldProfiles = folder + QStringLiteral("/share/apps/lumora/profiles");
            // The "profiles" folder is a fallback, used when there is no "sessions" folder; both
            // are copied to the same place.
            if (QDir(oldSessions).exists())
                util::directory::copyRecursive(oldSessions, sessions);
            else if (QDir(oldProfiles).exists())
                util::directory::copyRecursive(oldProfiles, sessions);
        }
        // The first folder with old settings settles the matter, even if the user declines, so at
        // most one question is asked.
        break;
    }
    CLMConfig::syncConfig();
}

} // namespace migration
} // namespace util
