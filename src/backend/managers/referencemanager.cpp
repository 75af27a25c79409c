/*
 * Turns a module name, key and type into a link and back, and rewrites verse references for a
 * destination module. encodeHyperlink() and decodeHyperlink() must agree on prefixes and escaping,
 * and both take the configured standard module from preferredModule() where a link or caller names
 * none that they need. parseVerseReference() stands apart from links: it reads text in one
 * language, writes it in another, and for that time may change the book-name language of the
 * shared backend.
 */
#include "backend/managers/referencemanager.h"

#include <QUrl>

#include <QDebug>
#include <QSet>

#include <listkey.h>
#include <localemgr.h>
#include <swmodule.h>
#include <versekey.h>

#include "backend/config/clmconfig.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"

namespace ReferenceManager {

namespace {

// The words and their lengths must match what decodeHyperlink() cuts off. A type without a prefix
// gives a null string, so its link is the key alone.
QString prefixOf(Type type) {
    switch (type) {
    case Bible: return QStringLiteral("sword://Bible/");
    case Commentary: return QStringLiteral("sword://Commentary/");
    case Lexicon: return QStringLiteral("sword://Lexicon/");
    case GenericBook: return QStringLiteral("sword://Book/");
    case MorphHebrew: return QStringLiteral("morph://Hebrew/");
    case MorphGreek: return QStringLiteral("morph://Greek/");
    case StrongsHebrew: return QStringLiteral("strongs://Hebrew/");
    case StrongsGreek: return QStringLiteral("strongs://Greek/");
    default: return QString();
    }
}

bool isWorkLink(Type type) {
    return type == Bible || type == Commentary || type == Lexicon || type == GenericBook;
}

/// The locale name itself when the library has it, else "en_US".
QString availableLocale(const QString& name) {
    // The library hands out a copy of its list on every call: it is read once.
    static const QSet<QByteArray> available = [] {
        // Filled on the first call and kept until the program ends, so the system locale manager
        // must be in place by then; locales added later are not seen.
        QSet<QByteArray> names;
        for (const sword::SWBuf& l : sword::LocaleMgr::getSystemLocaleMgr()->getAvailableLocales())
            names.insert(QByteArray(l.c_str()));
        return names;
    }();
    return available.contains(name.toUtf8()) ? name : QStringLiteral("en_US");
}

} // namespace

QString encodeHyperlink(QString moduleName, QString key, Type type) {
    QString link;
    link.append(prefixOf(type));
    // Strong's and morphology links name no work: the reader takes the
    // user's standard work for them.
    if (isWorkLink(type)) {
        // A "/" in the name would end it early: names travel percent-encoded.
        QString name = moduleName.isEmpty() ? preferredModule(type) : moduleName;
        // The percent sign goes first, or those added by the next two steps would be escaped
        // again: "A%B/C" becomes "A%25B%2FC".
        name.replace(QLatin1Char('%'), QLatin1String("%25"))
            .replace(QLatin1Char('/'), QLatin1String("%2F"))
            .replace(QLatin1Char('\\'), QLatin1String("%5C"));
        link.append(name);
        link.append(QLatin1Char('/'));
    }
    // A book key may hold slashes as part of its path. Written as "\/", a last one is not mistaken
    // for the closing slash that decodeHyperlink() drops.
    if (type == GenericBook)
        link.append(key.replace(QLatin1String("/"), QLatin1String("\\/")));
    else
        link.append(key);
    return link;
}

bool decodeHyperlink(const QString& hyperlink, QString& module, QString& key, Type& type) {
    module = QString();
    key = QString();
    type = UnknownLink;

    QString ref = hyperlink;
    if (ref.endsWith(QLatin1Char('/')) && !ref.endsWith(QLatin1String("\\/")))
        ref.chop(1);

    if (ref.left(8).toLower() == QLatin1String("sword://")) {
        ref.remove(0, 8);
        // The lower-case copy only serves to find the type; ref keeps the case of name and key.
        // Each remove below takes the word and the slash after it, 6 characters for "Bible/".
        const QString lower = ref.toLower();
        if (lower.startsWith(QLatin1String("bible"))) {
            type = Bible;
            ref.remove(0, 6);
        } else if (lower.startsWith(QLatin1String("commentary"))) {
            type = Commentary;
            ref.remove(0, 11);
        } else if (lower.startsWith(QLatin1String("lexicon"))) {
            type = Lexicon;
            ref.remove(0, 8);
        } else if (lower.startsWith(QLatin1String("book"))) {
            type = GenericBook;
            ref.remove(0, 5);
        }

        if (ref.startsWith(QLatin1Char('/'))) {
            key = ref.mid(1);
        } else {
            int slash = -1;
            // The name ends at the first slash without a backslash before it. A backslash of the
            // name itself cannot interfere, since encodeHyperlink() writes it as %5C.
            for (int i = 0; i < ref.size(); ++i) {
                if (ref.at(i) == QLatin1Char('/') && (i == 0 || ref.at(i - 1) != QLatin1Char('\\'))) {
                    slash = i;
                    break;
                }
            }
            if (slash >= 0) {
                // Decoded only after the split, so that an encoded slash does not end the name:
                // "A%2FB/Gen 1:1" gives "A/B" and "Gen 1:1".
                module = QUrl::fromPercentEncoding(ref.left(slash).toUtf8());
                key = ref.mid(slash + 1);
            } else {
                key = ref;
            }
        }
        key.replace(QLatin1String("\\/"), QLatin1String("/"));
    } else {
        const bool isMorph = ref.left(8).toLower() == QLatin1String("morph://");
        const bool isStrongs = ref.left(10).toLower() == QLatin1String("strongs://");
        if (isMorph || isStrongs) {
            ref.remove(0, isStrongs ? 10 : 8);
            const int slash = ref.indexOf(QLatin1Char('/'));
            // A language must stand before the slash. Without one, module and key stay empty and
            // the result is false.
            if (slash >= 1) {
                const QString language = ref.left(slash).toLower();
                if (language == QLatin1String("hebrew"))
                    type = isStrongs ? StrongsHebrew : MorphHebrew;
                else if (language == QLatin1String("greek"))
                    type = isStrongs ? StrongsGreek : MorphGreek;
                key = ref.mid(slash + 1);
                module = preferredModule(type);
            }
        }
    }
    return !(module.isEmpty() && key.isEmpty());
}

bool isHyperlink(const QString& hyperlink) {
    return hyperlink.startsWith(QLatin1String("sword://"))
        || hyperlink.startsWith(QLatin1String("strongs://"))
        || hyperlink.startsWith(QLatin1String("morph://"));
}

// Types without a setting, such as GenericBook, give a null string, as does a setting that has no
// module.
QString preferredModule(Type type) {
    CLMConfig::modules setting;
    switch (type) {
    case Bible: setting = CLMConfig::standardBible; break;
    case Commentary: setting = CLMConfig::standardCommentary; break;
    case Lexicon: setting = CLMConfig::standardLexicon; break;
    case MorphHebrew: setting = CLMConfig::standardHebrewMorphLexicon; break;
    case MorphGreek: setting = CLMConfig::standardGreekMorphLexicon; break;
    case StrongsHebrew: setting = CLMConfig::standardHebrewLexicon; break;
    case StrongsGreek: setting = CLMConfig::standardGreekLexicon; break;
    default: return QString();
    }
    // The standard works are loaded works: without a backend there are none.
    if (!CPointers::backend())
        return QString();
    CSwordModuleInfo* module = CLMConfig::get(setting);
    return module ? module->name() : QString();
}

Type typeFromModule(CSwordModuleInfo::ModuleType type) {
    switch (type) {
    case CSwordModuleInfo::Bible: return Bible;
    case CSwordModuleInfo::Commentary: return Commentary;
    case CSwordModuleInfo::Lexicon: return Lexicon;
    case CSwordModuleInfo::GenericBook: return GenericBook;
    default: return UnknownLink;
    }
}

// An unknown destination module returns ref unchanged, one that is not verse based an empty
// string. Otherwise each piece between semicolons is parsed by itself; a piece that is unbounded
// or yields no verses is kept as it stands, and every verse or range found is followed by "; ",
// the last one too.
QString parseVerseReference(const QString& ref, const ParseOptions& options) {
    CSwordBackend* backend = CPointers::backend();
    CSwordModuleInfo* const mod = backend ? backend->findModuleByName(options.refDestinationModule) : nullptr;
    if (!mod)
        return ref;
    if (mod->type() != CSwordModuleInfo::Bible && mod->type() != CSwordModuleInfo::Commentary) {
        qDebug() << "CReferenceManager: Only verse based modules are supported as ref destination module";
        return QString();
    }

    const QByteArray sourceLanguage = availableLocale(options.sourceLanguage).toUtf8();
    const QByteArray destinationLanguage = availableLocale(options.destinationLanguage).toUtf8();

    const QStringList pieces = ref.split(QLatin1Char(';'));

    // References are read in the destination work's versification, so that
    // books only it has (such as Greek Esther) are found.
    const auto* destinationKey = dynamic_cast<const sword::VerseKey*>(mod->module()->getKey());
    const char* versification = destinationKey ? destinationKey->getVersificationSystem() : "KJV";
    sword::VerseKey baseKey;
    baseKey.setVersificationSystem(versification);
    baseKey.setLocale(sourceLanguage.constData());
    // Versification and source locale are set before this, because setText() reads the book name
    // by them. Without a bounded refBase the new key keeps its initial position.
    if (CSwordKey::isBounded(options.refBase))
        baseKey.setText(options.refBase.toUtf8().constData());
    // Changed only after the text has been read: base is written under en_US, whatever the source
    // language.
    baseKey.setLocale("en_US");
    const QByteArray base = CSwordVerseKey::parseableText(baseKey);

    // Switching the book-name language touches every work: only when needed.
    const QString oldLanguage = backend->booknameLanguage(QString());
    const bool switchLanguage = oldLanguage != QString::fromUtf8(sourceLanguage);
    if (switchLanguage)
        backend->booknameLanguage(QString::fromUtf8(sourceLanguage));

    sword::VerseKey parser;
    parser.setVersificationSystem(versification);
    parser.setLocale(sourceLanguage.constData());

    QString result;
    for (const QString& piece : pieces) {
        if (!CSwordKey::isBounded(piece)) {
            result.append(piece);
            continue;
        }
        // base fills in what a piece leaves out and is the same for every piece; earlier pieces do
        // not move it. The first flag keeps a range such as John 1:10-12 whole instead of its
        // first verse alone.
        sword::ListKey list = parser.parseVerseList(piece.toUtf8().constData(), base.constData(), true, false);
        const int count = list.getCount();
        if (count == 0) {
            result.append(piece);
            continue;
        }
        for (int i = 0; i < count; ++i) {
            sword::SWKey* element = list.getElement(i);
            // The element belongs to this piece's list, so changing its locale affects neither
            // parser nor the next piece.
            if (auto* verse = dynamic_cast<sword::VerseKey*>(element)) {
                verse->setLocale(destinationLanguage.constData());
                result.append(QString::fromUtf8(CSwordVerseKey::parseableRangeText(*verse)))
                    .append(QLatin1String("; "));
            } else {
                // Any other kind of key offers only its text, which a new verse key reads again.
                // The order matters: versification and source locale before setText(), the
                // destination locale after it, so that the name is read in one language and
                // written in the other.
                sword::VerseKey key;
                key.setVersificationSystem(versification);
                key.setLocale(sourceLanguage.constData());
                key.setText(element->getText());
                key.setLocale(destinationLanguage.constData());
                result.append(QString::fromUtf8(CSwordVerseKey::parseableText(key)))
                    .append(QLatin1String("; "));
            }
        }
    }

    // The backend is shared, so its language must be put back. The loop has no return of its own;
    // one added there would leave later callers with the source language.
    if (switchLanguage)
        backend->booknameLanguage(oldLanguage);
    return result;
}

} // namespace ReferenceManager
