#include "util/translations.h"

#include "util/directory.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace util {
namespace translations {

bool load(QTranslator& toolkit, QTranslator& program, const QString& localeName) {
    // From the toolkit's own folder, never from the working folder.
    toolkit.load(QStringLiteral("qt_") + localeName,
                 QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    return program.load(QStringLiteral("lumora_ui_") + localeName,
                        util::directory::getLocaleDir().canonicalPath());
}

} // namespace translations
} // namespace util
