/*
 * Ends a walk over entries once its key repeats a place or, for verse indices, fails to grow. Each
 * accepted place is recorded by the check itself, so a walk must ask once per step: asking twice
 * without moving stops it. After that m_stopped answers every check with false.
 */
#include "backend/keys/lmwalkguard.h"

#include <QtGlobal>
#include <utility>

#include <swmodule.h>
#include <treekeyidx.h>
#include <versekey.h>

LmWalkGuard::LmWalkGuard(QString what)
    : m_what(std::move(what))
    , m_last(0)
    , m_first(true)
    , m_stopped(false) {}

bool LmWalkGuard::stop(const QString& where) {
    if (!m_stopped)
        qWarning("%s: the key does not advance at %s; the walk stops there", qPrintable(m_what),
                 qPrintable(where));
    m_stopped = true;
    return false;
}

bool LmWalkGuard::fresh(const QByteArray& keyText) {
    if (m_stopped)
        return false;
    if (m_texts.contains(keyText))
        return stop(QLatin1Char('"') + QString::fromUtf8(keyText) + QLatin1Char('"'));
    m_texts.insert(keyText);
    return true;
}

bool LmWalkGuard::fresh(unsigned long offset) {
    if (m_stopped)
        return false;
    if (m_offsets.contains(offset))
        return stop(QStringLiteral("node %1").arg(offset));
    m_offsets.insert(offset);
    return true;
}

// The first index is accepted whatever it is; without m_first a walk starting at 0 would stop at
// once, since m_last also starts at 0. After 5 and 9, a 7 or a second 9 ends the walk.
bool LmWalkGuard::advances(long index) {
    if (m_stopped)
        return false;
    if (!m_first && index <= m_last)
        return stop(QStringLiteral("entry %1").arg(index));
    m_first = false;
    m_last = index;
    return true;
}

bool LmWalkGuard::fresh(const sword::SWModule* module) {
    const sword::SWKey* key = module->getKey();
    if (const auto* tree = dynamic_cast<const sword::TreeKeyIdx*>(key))
        return fresh(tree->getOffset());
    if (const auto* verse = dynamic_cast<const sword::VerseKey*>(key))
        return advances(verse->getIndex());
    return fresh(QByteArray(module->getKeyText()));
}
