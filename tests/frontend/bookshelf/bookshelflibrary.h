#ifndef LUMORA_TESTS_FRONTEND_BOOKSHELFLIBRARY_H
#define LUMORA_TESTS_FRONTEND_BOOKSHELFLIBRARY_H

// The fixture works plus German works, a cult work whose configuration text
// carries markup, and a writable personal commentary.

#include "backend/bookshelfmodel/lmbookshelftreemodel.h"
#include "backend/managers/cswordbackend.h"
#include "backend/worklibrary.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QStringList>
#include <QTemporaryDir>

#include <rawfiles.h>

namespace bookshelflibrary {

inline CSwordBackend* load(QTemporaryDir& dir) {
    qRegisterMetaType<LmBookshelfTreeModel::Grouping>("LmBookshelfTreeModel::Grouping");
    qRegisterMetaTypeStreamOperators<LmBookshelfTreeModel::Grouping>("LmBookshelfTreeModel::Grouping");
    const QString personal = dir.path() + "/personal/modules/comments/rawfiles/lmpersonal/";
    QDir().mkpath(personal);
    sword::RawFiles::createModule(QFile::encodeName(personal).constData());
    QDir().mkpath(dir.path() + "/personal/mods.d");
    QFile conf(dir.path() + "/personal/mods.d/lmpersonal.conf");
    if (conf.open(QIODevice::WriteOnly))
        conf.write("[LmPersonal]\nDataPath=./modules/comments/rawfiles/lmpersonal/\nModDrv=RawFiles\n"
                   "Encoding=UTF-8\nLang=en\nDescription=Personal notes\n");
    conf.close();
    CSwordBackend* backend = worklibrary::load(dir);
    if (backend) {
        testkit::useLibraries({dir.path(), dir.path() + "/personal"});
        backend->reloadModules(CSwordBackend::PathChanged);
    }
    return backend;
}

/// The display texts of the model's rows below parent, depth first; children
/// are indented by two spaces per level.
inline QStringList rows(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex(),
                        const QString& indent = QString()) {
    QStringList out;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        out << indent + index.data().toString();
        out << rows(model, index, indent + "  ");
    }
    return out;
}

} // namespace bookshelflibrary

#endif
