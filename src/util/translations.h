#ifndef LUMORA_UTIL_TRANSLATIONS_H
#define LUMORA_UTIL_TRANSLATIONS_H

#include <QString>

class QTranslator;

/// The user interface's translation catalogues.
namespace util {
namespace translations {

/// Loads the toolkit's catalogue "qt_" + locale name (from the toolkit's
/// translations folder) into `toolkit` and the program's "lumora_ui_" + locale name
/// from the installed locale folder into `program`; a missing catalogue
/// leaves its translator empty. True when the program's catalogue loaded.
/// Needs util::directory::initDirectoryCache() first.
bool load(QTranslator& toolkit, QTranslator& program, const QString& localeName);

} // namespace translations
} // namespace util

#endif
