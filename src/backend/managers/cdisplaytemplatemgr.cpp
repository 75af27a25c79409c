#include "backend/managers/cdisplaytemplatemgr.h"

#include "util/directory.h"

#include <QDir>
#include <QFile>

CDisplayTemplateMgr::CDisplayTemplateMgr() { loadTemplates(); }

QStringList CDisplayTemplateMgr::availableTemplates() const { return m_templateMap.keys(); }

QString CDisplayTemplateMgr::defaultTemplate() { return QStringLiteral("Blue.tmpl"); }

void CDisplayTemplateMgr::loadTemplates() {
    // A user template replaces an installed one of the same name.
    for (const QDir& dir : {util::directory::getDisplayTemplatesDir(),
                            util::directory::getUserDisplayTemplatesDir()}) {
        for (const QString& name : dir.entryList({QStringLiteral("*.tmpl")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                m_templateMap.insert(name, QString::fromUtf8(file.readAll()));
        }
    }
}
