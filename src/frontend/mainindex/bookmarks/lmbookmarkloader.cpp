#include "frontend/mainindex/bookmarks/lmbookmarkloader.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>
#include <QtDebug>

#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/mainindex/bookmarks/lmbookmarkfolder.h"
#include "frontend/mainindex/bookmarks/lmbookmarkitem.h"
#include "util/directory.h"
#include "util/gui/tool.h"
#include "util/tool.h"

namespace {

const QString rootTag = QStringLiteral("SwordBookmarks");
const QString folderTag = QStringLiteral("Folder");
const QString bookmarkTag = QStringLiteral("Bookmark");

/// The text without the characters XML 1.0 cannot hold, so that a written
/// file always reads back.
QString xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
        out.append(c);
    }
    return out;
}

} // namespace

QString LmBookmarkLoader::defaultFile() {
    return util::directory::getUserBaseDir().absolutePath() + QStringLiteral("/bookmarks.xml");
}

QString LmBookmarkLoader::fileFilter() {
    return QCoreApplication::translate("QObject", "Lumora bookmark files") + QStringLiteral(" (*.lmb);;")
           + QCoreApplication::translate("QObject", "All files") + QStringLiteral(" (*.*)");
}

QString LmBookmarkLoader::keepAside(const QString& fileName) {
    return util::tool::keepFileAside(fileName);
}

QString LmBookmarkLoader::loadXmlFromFile(QString fileName, LoadResult* result) {
    if (fileName.isNull())
        fileName = defaultFile();
    *result = NoFile;
    QFile file(fileName);
    if (!file.exists() && !QFileInfo(fileName).isSymLink())
        return QString();
    if (!file.open(QIODevice::ReadOnly)) {
        *result = Unreadable;
        return QString();
    }
    QTextStream in(&file);
    in.setCodec(QTextCodec::codecForName("UTF-8"));
    in.setAutoDetectUnicode(false);
    const QString text = in.readAll();
    if (file.error() != QFileDevice::NoError) {
        *result = Unreadable;
        return QString();
    }
    *result = text.trimmed().isEmpty() ? NoFile : Loaded;
    return text;
}

QList<QTreeWidgetItem*> LmBookmarkLoader::loadTree(QString fileName, LoadResult* result) {
    LoadResult status = NoFile;
    const QString xml = loadXmlFromFile(fileName, &status);
    QList<QTreeWidgetItem*> items;

    QDomDocument doc;
    // The parser and handleXmlElement recurse per level of nesting.
    const bool parsed = status == Loaded && util::tool::xmlNestedWithin(xml) && doc.setContent(xml);
    if (!parsed || doc.documentElement().tagName() != rootTag) {
        // No file yet (a first start) is nothing to warn about.
        if (status == Loaded) {
            qWarning() << "Not a Lumora Bookmark XML file";
            status = Malformed;
        }
        if (result)
            *result = status;
        return items;
    }

    // Comments and text between the elements are passed over, not taken for
    // the end of the list.
    const QDomElement root = doc.documentElement();
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        if (QTreeWidgetItem* item = handleXmlElement(node.toElement(), nullptr))
            items.append(item);
    }
    if (result)
        *result = Loaded;
    return items;
}

QTreeWidgetItem* LmBookmarkLoader::handleXmlElement(const QDomElement& element, QTreeWidgetItem* parentItem) {
    if (element.tagName() == folderTag) {
        auto* folder = new LmBookmarkFolder(QString(), parentItem);
        if (element.hasAttribute(QStringLiteral("caption")))
            folder->setText(0, element.attribute(QStringLiteral("caption")));
        for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling())
            if (node.isElement())
                handleXmlElement(node.toElement(), folder);
        folder->update();
        return folder;
    }
    if (element.tagName() == bookmarkTag) {
        auto* bookmark = new LmBookmarkItem(parentItem);
        if (element.hasAttribute(QStringLiteral("modulename")))
            bookmark->m_moduleName = element.attribute(QStringLiteral("modulename"));
        if (element.hasAttribute(QStringLiteral("key")))
            bookmark->m_key = element.attribute(QStringLiteral("key"));
        if (element.hasAttribute(QStringLiteral("description")))
            bookmark->m_description = element.attribute(QStringLiteral("description"));
        bookmark->update();
        return bookmark;
    }
    return nullptr;
}

bool LmBookmarkLoader::saveTreeFromRootItem(QTreeWidgetItem* rootItem, QString fileName, bool forceOverwrite) {
    Q_ASSERT(rootItem);
    if (!rootItem)
        return false;
    if (fileName.isNull())
        fileName = defaultFile();

    QDomDocument doc(QStringLiteral("DOC"));
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(rootTag);
    root.setAttribute(QStringLiteral("syntaxVersion"), 1);
    doc.appendChild(root);
    for (int i = 0; i < rootItem->childCount(); ++i)
        saveItem(rootItem->child(i), root);

    return util::tool::savePlainFile(fileName, doc.toString(1), forceOverwrite,
                                     QTextCodec::codecForName("UTF-8"));
}

void LmBookmarkLoader::saveItem(QTreeWidgetItem* item, QDomElement& parentElement) {
    QDomDocument doc = parentElement.ownerDocument();
    if (auto* folder = dynamic_cast<LmBookmarkFolder*>(item)) {
        QDomElement element = doc.createElement(folderTag);
        element.setAttribute(QStringLiteral("caption"), xmlSafe(folder->text(0)));
        parentElement.appendChild(element);
        for (int i = 0; i < folder->childCount(); ++i)
            saveItem(folder->child(i), element);
    } else if (auto* bookmark = dynamic_cast<LmBookmarkItem*>(item)) {
        QDomElement element = doc.createElement(bookmarkTag);
        element.setAttribute(QStringLiteral("key"), xmlSafe(bookmark->englishKey()));
        element.setAttribute(QStringLiteral("description"), xmlSafe(bookmark->description()));
        element.setAttribute(QStringLiteral("modulename"), xmlSafe(bookmark->moduleName()));
        const CSwordModuleInfo* work = bookmark->module();
        element.setAttribute(QStringLiteral("moduledescription"),
                             xmlSafe(work ? work->config(CSwordModuleInfo::Description) : QString()));
        parentElement.appendChild(element);
    }
}
