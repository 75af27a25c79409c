#ifndef LUMORA_BACKEND_MANAGERS_LMLOCALEMGR_H
#define LUMORA_BACKEND_MANAGERS_LMLOCALEMGR_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <localemgr.h>
#include <stringmgr.h>

/// SWORD's locale manager, reading a locale's files when the locale is first
/// asked for. The library's own manager reads every locale file at start (58
/// with Debian's locales, most of the time of a start); a reader needs one or
/// two. A start only lists the folders and reads the name and encoding at the
/// head of each file, and takes the same files the library takes.
class LmLocaleMgr : public sword::LocaleMgr {
public:
    /// The locale folders the library's own manager reads.
    LmLocaleMgr();
    /// These folders only, in this order.
    explicit LmLocaleMgr(const QStringList& folders);

    /// Makes the string manager the library's (which owns it from then on)
    /// and then a manager of this kind its locale manager. The library's
    /// setter of string managers makes a new locale manager that reads every
    /// locale file it finds; here it finds none.
    static void install(sword::StringMgr* stringMgr);

    /// Null for a locale that is not there, as the library gives; unlike the
    /// library it keeps no empty entry for it, which made the next list of
    /// locales crash.
    sword::SWLocale* getLocale(const char* name) override;
    sword::StringList getAvailableLocales() override;
    /// Takes the name, or the name without its country, when there is such
    /// a locale, as the library does.
    void setDefaultLocaleName(const char* name) override;
    /// Adds the folder's files, read when their locale is asked for.
    void loadConfigDir(const char* path) override;

private:
    /// Reads the files of the locale once; with the lock held.
    void load(const QByteArray& name);

    /// A first lookup changes what the manager holds, on whatever thread
    /// makes it.
    QMutex m_lock;

    /// The files the library would take, by locale name, in reading order.
    QMap<QByteArray, QList<QByteArray>> m_files;
    QSet<QByteArray> m_loaded;
};

#endif
