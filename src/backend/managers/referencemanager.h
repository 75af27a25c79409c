#ifndef LUMORA_REFERENCEMANAGER_H
#define LUMORA_REFERENCEMANAGER_H

#include <QString>

#include "backend/drivers/cswordmoduleinfo.h"

/// Writes and reads the internal links of rendered pages and rewrites verse
/// references from one book-name language into another.
namespace ReferenceManager {

enum Type {
    Bible = 0,
    Commentary = 1,
    Lexicon = 2,
    GenericBook = 3,
    MorphHebrew = 4,
    MorphGreek = 5,
    StrongsHebrew = 6,
    StrongsGreek = 7,
    UnknownLink = 8
};

struct ParseOptions {
    QString refDestinationModule;
    QString refBase;
    QString sourceLanguage;
    QString destinationLanguage = QStringLiteral("en");
};

QString encodeHyperlink(QString moduleName, QString key, Type type);
bool decodeHyperlink(const QString& hyperlink, QString& module, QString& key, Type& type);
bool isHyperlink(const QString& hyperlink);
QString preferredModule(Type type);
Type typeFromModule(CSwordModuleInfo::ModuleType type);
QString parseVerseReference(const QString& ref, const ParseOptions& options);

} // namespace ReferenceManager

#endif
