#ifndef TST_BROKENWORKS_SCAN_H
#define TST_BROKENWORKS_SCAN_H

#include <QMap>
#include <QString>
#include <QStringList>

namespace brokenworks {

/// Everything in an HTML text that a web view would run: script-like
/// elements, event-handler attributes and script addresses. One line per
/// finding; empty when the text is inert.
QStringList liveScript(const QString& html);

/// Every file, folder and link below root, by relative path, with a
/// description that changes when its size, time, content or target does.
QMap<QString, QString> snapshot(const QString& root);

/// The paths that were added, removed or changed between two snapshots,
/// leaving out those below one of the allowed relative folders.
QStringList changes(const QMap<QString, QString>& before, const QMap<QString, QString>& after,
                    const QStringList& allowed = QStringList());

} // namespace brokenworks

#endif
