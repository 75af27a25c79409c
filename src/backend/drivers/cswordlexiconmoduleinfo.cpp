#include "backend/drivers/cswordlexiconmoduleinfo.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextCodec>

#include <swld.h>
#include <swmodule.h>

#include "backend/keys/cswordkey.h"
#include "util/directory.h"

namespace {
const char* const CACHE_FORMAT = "3";
}

CSwordLexiconModuleInfo::CSwordLexiconModuleInfo(sword::SWModule* module, CSwordBackend* backend)
    : CSwordModuleInfo(module, backend), m_entryList(nullptr) {}

CSwordLexiconModuleInfo::CSwordLexiconModuleInfo(const CSwordLexiconModuleInfo& copy)
    : CSwordModuleInfo(copy),
      m_entryList(copy.m_entryList ? new QStringList(*copy.m_entryList) : nullptr) {}

CSwordLexiconModuleInfo::~CSwordLexiconModuleInfo() {
    delete m_entryList;
}

CSwordModuleInfo* CSwordLexiconModuleInfo::clone() {
    return new CSwordLexiconModuleInfo(*this);
}

bool CSwordLexiconModuleInfo::snap() {
    return module()->getRawEntry() != nullptr;
}

QString CSwordLexiconModuleInfo::cacheFilePath() const {
    if (!hasSafeName())
        return QString();
    return util::directory::getUserCacheDir().absolutePath() + QLatin1Char('/') + name();
}

bool CSwordLexiconModuleInfo::readCache(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    QString moduleVersion, cacheVersion, streamVersion;
    in >> moduleVersion >> cacheVersion >> streamVersion;
    qDebug() << "Lexicon cache metadata" << "Name" << name() << "ModuleVersion" << moduleVersion
             << "CacheVersion" << cacheVersion << "QDataStreamVersion" << streamVersion;
    if (in.status() != QDataStream::Ok || moduleVersion != config(Version)
        || cacheVersion != QLatin1String(CACHE_FORMAT)
        || streamVersion != QString::number(in.version()))
        return false;

    // The list is read key by key: a damaged count must not make us reserve
    // room for keys the file cannot hold (each takes at least four bytes).
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok
        || count > static_cast<quint64>(file.bytesAvailable()) / 4)
        return false;
    QStringList list;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString key;
        in >> key;
        list.append(key);
    }
    // A file cut short or otherwise unreadable is no cache.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    *m_entryList = list;
    qDebug() << "Read" << list.count() << "entries from lexicon cache for module" << name();
    return true;
}

void CSwordLexiconModuleInfo::writeCache(const QString& path) const {
    // Written to a temporary file and renamed into place, so a reader never
    // meets half a cache.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    out << config(Version) << QString::fromLatin1(CACHE_FORMAT)
        << QString::number(out.version()) << *m_entryList;
    if (out.status() != QDataStream::Ok) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

QStringList* CSwordLexiconModuleInfo::entries() {
    sword::SWModule* mod = module();
    if (!mod)
        return nullptr;
    if (m_entryList)
        return m_entryList;
    m_entryList = new QStringList();

    if (name() == QLatin1String("ZhEnglish")) {
        qWarning("Module ZhEnglish is buggy and will not be loaded.");
        return m_entryList;
    }
    if (name() == QLatin1String("EReo_en")) {
        qWarning("Module EReo_en is buggy and will not be loaded.");
        return m_entryList;
    }

    const QString cachePath = cacheFilePath();
    if (!cachePath.isEmpty() && readCache(cachePath))
        return m_entryList;
    m_entryList->clear();

    qDebug() << "Read all entries of lexicon" << name();
    // A damaged index can make the library's walk start over without an
    // error; no walk visits more entries than the work has.
    const sword::SWLD* ld = dynamic_cast<const sword::SWLD*>(mod);
    const long limit = ld ? ld->getEntryCount() : 0;
    mod->setSkipConsecutiveLinks(true);
    mod->setPosition(sword::TOP);
    snap();
    mod->popError();
    // A key that comes again is listed once and the walk goes on (sound
    // works have duplicate entries, StrongsHebrew's "02200"); two in a row
    // mean the walk has gone round, and it ends there.
    QSet<QByteArray> seen;
    int repeatsInARow = 0;
    for (long n = 0; n < limit && !mod->popError(); ++n) {
        const QByteArray text(mod->getKeyText());
        if (seen.contains(text)) {
            if (repeatsInARow == 0)
                qWarning("entry list of %s: the key \"%s\" comes again; it is listed once",
                         qPrintable(name()), text.constData());
            if (++repeatsInARow >= 2)
                break;
        } else {
            repeatsInARow = 0;
            seen.insert(text);
            m_entryList->append(isUnicode() ? QString::fromUtf8(text)
                                            : CSwordKey::cp1252Codec()->toUnicode(text));
        }
        mod->increment();
    }
    mod->setPosition(sword::TOP);
    mod->setSkipConsecutiveLinks(false);

    if (!m_entryList->isEmpty() && m_entryList->first().trimmed().isEmpty())
        m_entryList->removeFirst();

    qDebug() << "Writing cache file for lexicon module" << name();
    if (!m_entryList->isEmpty() && !cachePath.isEmpty())
        writeCache(cachePath);
    return m_entryList;
}
