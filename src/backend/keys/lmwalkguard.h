#ifndef LMWALKGUARD_H
#define LMWALKGUARD_H

#include <QByteArray>
#include <QSet>
#include <QString>

namespace sword {
class SWModule;
}

/// Keeps a walk through a damaged work finite: the walk asks before each
/// step whether its key stands somewhere new. Once the key stops advancing
/// or comes back to a place it has passed, the guard warns once and every
/// further question is answered with false.
class LmWalkGuard {
public:
    /// what names the walk in the warning, e.g. "index of KJV".
    explicit LmWalkGuard(QString what);

    /// For walks by key text (lexicon entries): false once a text repeats.
    bool fresh(const QByteArray& keyText);
    /// For walks by node (book trees): false once a node offset repeats.
    bool fresh(unsigned long offset);
    /// For walks in order (verse indices): false once an index is not
    /// greater than the one before.
    bool advances(long index);
    /// For walks of a library module: by node for trees, by index for
    /// verse keys, by key text for the rest.
    bool fresh(const sword::SWModule* module);

    bool stopped() const { return m_stopped; }

private:
    bool stop(const QString& where);

    QString m_what;
    QSet<QByteArray> m_texts;
    QSet<unsigned long> m_offsets;
    long m_last;
    bool m_first;
    bool m_stopped;
};

#endif
