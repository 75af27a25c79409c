#include "backend/drivers/lmworkcheck.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVector>

#include <memory>
#include <swmodule.h>
#include <treekeyidx.h>

namespace {

// Limits far beyond any real work; they only keep the checks finite.
constexpr int maxNodes = 4000000;
constexpr int maxDepth = 100000;

quint32 readLe(const char* p, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(p[i]);
    return v;
}

} // namespace

QString LmWorkCheck::problem(sword::SWModule* module) {
    if (!module)
        return QString();
    const QByteArray driver = QByteArray(module->getConfigEntry("ModDrv")).trimmed();
    if (driver == "RawGenBook") {
        std::unique_ptr<sword::SWKey> key(module->createKey());
        auto* tree = dynamic_cast<sword::TreeKeyIdx*>(key.get());
        if (tree && treeParentsLoop(*tree))
            return QStringLiteral("the tree of the book loops");
    } else if (driver == "RawLD" || driver == "RawLD4") {
        const QString folder = QString::fromUtf8(module->getConfigEntry("AbsoluteDataPath"));
        const QString stem = QFileInfo(QString::fromUtf8(module->getConfigEntry("DataPath"))).fileName();
        if (!folder.isEmpty() && !stem.isEmpty()
            && lexiconLinksLoop(folder + QLatin1Char('/') + stem, driver == "RawLD4" ? 4 : 2))
            return QStringLiteral("entries of the lexicon link to each other in a circle");
    }
    return QString();
}

bool LmWorkCheck::treeParentsLoop(sword::TreeKeyIdx& tree) {
    // Walk the nodes in the order of the index file (the library steps by
    // offset, whatever the links say) and climb from each to the root.
    QSet<unsigned long> sound; // nodes whose chain is known to reach the root
    sword::TreeKeyIdx up(tree);
    tree.root();
    tree.popError();
    for (int n = 0; n < maxNodes; ++n) {
        const unsigned long start = tree.getOffset();
        up.setOffset(start);
        QVector<unsigned long> chain;
        QSet<unsigned long> seen;
        unsigned long at = start;
        while (!sound.contains(at)) {
            if (seen.contains(at) || chain.size() > maxDepth)
                return true;
            seen.insert(at);
            chain.append(at);
            if (!up.parent())
                break;
            at = up.getOffset();
        }
        for (unsigned long o : chain)
            sound.insert(o);
        tree.increment(1);
        if (tree.popError() || tree.getOffset() <= start)
            break;
    }
    return false;
}

bool LmWorkCheck::lexiconLinksLoop(const QString& stem, int sizeBytes) {
    QFile idx(stem + QLatin1String(".idx"));
    QFile dat(stem + QLatin1String(".dat"));
    if (!idx.open(QIODevice::ReadOnly) || !dat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray index = idx.readAll();
    const qint64 datSize = dat.size();
    const int width = 4 + sizeBytes;
    const int count = index.size() / width;

    QVector<QByteArray> keys(count);
    QVector<QByteArray> targets(count); // empty for an entry that is no link
    QHash<QByteArray, int> byKey;
    for (int i = 0; i < count; ++i) {
        const char* p = index.constData() + i * width;
        const quint32 start = readLe(p, 4);
        const quint32 size = readLe(p + 4, sizeBytes);
        if (start >= datSize || !dat.seek(start))
            continue;
        const QByteArray entry = dat.read(qMin<qint64>(size, 4096));
        const int nl = entry.indexOf('\n');
        keys[i] = (nl < 0 ? entry : entry.left(nl)).trimmed().toUpper();
        if (nl >= 0 && entry.mid(nl + 1).startsWith("@LINK")) {
            QByteArray t = entry.mid(nl + 7);
            const int end = t.indexOf('\n');
            if (end >= 0)
                t.truncate(end);
            targets[i] = t.trimmed().toUpper();
        }
        if (!byKey.contains(keys[i]))
            byKey.insert(keys[i], i);
    }

    QSet<int> done; // entries whose chain ends
    for (int i = 0; i < count; ++i) {
        QSet<int> seen;
        QVector<int> chain;
        int at = i;
        while (at >= 0 && !done.contains(at) && !targets[at].isEmpty()) {
            if (seen.contains(at))
                return true;
            seen.insert(at);
            chain.append(at);
            at = byKey.value(targets[at], -1);
        }
        for (int c : chain)
            done.insert(c);
    }
    return false;
}
