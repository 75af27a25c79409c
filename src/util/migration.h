#ifndef LUMORA_UTIL_MIGRATION_H
#define LUMORA_UTIL_MIGRATION_H

class QString;

namespace util {
namespace migration {

/// Offers, once, the import of an older installation's settings when the
/// stored program version is below 1.7.0.
void checkMigration();

/// Looks for the settings of an older release in the home folder and copies
/// them, their bookmarks and sessions after asking the user.
void tryMigrationFromKDE3();

/// Copies source over destination through a temporary file beside the
/// destination; the destination is only replaced when the whole copy worked.
bool replaceFileWithCopy(const QString& source, const QString& destination);

} // namespace migration
} // namespace util

#endif
