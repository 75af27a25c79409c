#ifndef LUMORA_TESTKIT_INSTALL_H
#define LUMORA_TESTKIT_INSTALL_H

#include <QString>
#include <QStringList>

#include <installmgr.h>

class QAbstractItemModel;

/// Helpers for the tests that install works: sources, copied works, archives
/// and loopback ports.
namespace testkit {

/// A loopback port: listening (and never answering) when keep is set, which
/// then receives the socket to close; closed otherwise.
int loopbackPort(int* keep = nullptr);

/// Copies a work (its conf from mods.d and its data folder) from a library
/// into a folder.
void copyWork(const QString& from, const QString& folder, const QString& conf, const QString& data);

/// Writes a tar.gz with the entries of tests/scripts/maketar.py.
bool makeTar(const QString& out, const QStringList& entries);

/// An install source reading the local folder.
sword::InstallSource localSource(const QString& caption, const QString& folder);

/// The display texts of the model's rows without children, parents first.
QStringList leafTexts(const QAbstractItemModel* model);

/// Keeps every message Qt logs (still passing it on) until stopMessageLog().
void startMessageLog();
void stopMessageLog();
/// The messages logged since startMessageLog(); the caller may clear it.
QStringList& messageLog();

} // namespace testkit

#endif
