/*
 * Converts between a bookmarks file and a tree of items. Reading decodes the file to text, then
 * makes the items in one streaming pass that keeps a stack of the open elements; a failed pass is
 * thrown away whole, so the caller gets either the complete tree or an empty list with the reason.
 * Writing walks the tree recursively into a DOM document and saves it in a single step. Both
 * directions use the same tag names and the stored English key, so a file does not depend on the
 * book-name language it was written under.
 */
#include "frontend/mainindex/bookmarks/lmbookmarkloader.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QtDebug>

#include <vector>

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
        // A complete surrogate pair is kept as a unit, and ++i steps over its second half. This
        // test has to precede the next one, which drops surrogates standing alone: D83D DE00 is
        // kept, a single D83D is removed.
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
    // exists() follows links and is false for a link whose target is gone. Such a link goes on to
    // open(), so that it is reported as Unreadable and not as NoFile.
    if (!file.exists() && !QFileInfo(fileName).isSymLink())
        return QString();
    if (!file.open(QIODevice::ReadOnly)) {
        *result = Unreadable;
        return QString();
    }
    QTextStream in(&file);
    in.setCodec(QTextCodec::codecForName("UTF-8"));
    // With detection on, a UTF-16 or UTF-32 byte order mark would override the codec set above.
    in.setAutoDetectUnicode(false);
    const QString text = in.readAll();
    // readAll() returns what it got before a read error, so without this test a truncated text
    // could pass for the whole file.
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
    // The text is parsed only when there is some. On failure the list holds just the top-level
    // items, and deleting those also deletes the children below them.
    if (status == Loaded && !readItems(xml, items)) {
        qDeleteAll(items);
        items.clear();
        qWarning() << "Not a Lumora Bookmark XML file";
        status = Malformed;
    }
    // An empty list alone does not tell a valid file without bookmarks from a missing or rejected
    // one; the status does.
    if (result)
        *result = status;
    return items;
}

bool LmBookmarkLoader::readItems(const QString& xml, QList<QTreeWidgetItem*>& items) {
    // One pass over the file: the items are made as their elements start.
    // Comments and text between the elements are passed over; elements of
    // other names are passed over with their content, as is the content of a
    // bookmark. The whole file must be well-formed.
    struct Open {
        QTreeWidgetItem* folder; // the folder this element is, or null
        bool takesItems;         // whether items within it belong to the tree
    };
    // Each start element that is accepted pushes one entry and each end element pops one,
    // including elements that are passed over. With the root, a folder and a bookmark open, the
    // entries are (null, true), (folder, true), (null, false).
    std::vector<Open> open;
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    bool rootSeen = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            const Open closed = open.back();
            open.pop_back();
            // A folder is refreshed at its end tag, when its children have been added.
            if (closed.folder)
                static_cast<LmBookmarkFolder*>(closed.folder)->update();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Elements passed over count towards the depth as well. The test comes before the push, so
        // the stack never exceeds maxXmlDepth entries.
        if (open.size() >= static_cast<std::size_t>(util::tool::maxXmlDepth))
            return false;
        const QStringRef name = reader.qualifiedName();
        if (open.empty()) {
            if (rootSeen || name != rootTag)
                return false;
            rootSeen = true;
            open.push_back({nullptr, true});
            continue;
        }
        // This is a copy because the push_back() calls below may move the vector's storage and
        // would leave a reference dangling.
        const Open parent = open.back();
        if (!parent.takesItems) {
            open.push_back({nullptr, false});
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        QTreeWidgetItem* made = nullptr;
        if (name == folderTag) {
            auto* folder = new LmBookmarkFolder(QString(), parent.folder);
            if (attributes.hasAttribute(QStringLiteral("caption")))
                folder->setText(0, attributes.value(QStringLiteral("caption")).toString());
            made = folder;
            open.push_back({folder, true});
        } else if (name == bookmarkTag) {
            auto* bookmark = new LmBookmarkItem(parent.folder);
            if (attributes.hasAttribute(QStringLiteral("modulename")))
                bookmark->m_moduleName = attributes.value(QStringLiteral("modulename")).toString();
            if (attributes.hasAttribute(QStringLiteral("key")))
                bookmark->m_key = attributes.value(QStringLiteral("key")).toString();
            if (attributes.hasAttribute(QStringLiteral("description")))
                bookmark->m_description = attributes.value(QStringLiteral("description")).toString();
            // The constructor for the reader leaves the display blank, so it is filled here, once
            // the three fields are set.
            bookmark->update();
            made = bookmark;
            open.push_back({nullptr, false});
        } else {
            open.push_back({nullptr, false});
        }
        // An item inside a folder was given that folder as its parent and is owned by it. Only
        // items directly under the root go into the list; adding others would delete them twice on
        // failure.
        if (made && !parent.folder)
            items.append(made);
    }
    // The loop also ends on a parse error, so items may already be in the list when this returns
    // false.
    return rootSeen && !reader.hasError();
}

bool LmBookmarkLoader::saveTreeFromRootItem(QTreeWidgetItem* rootItem, QString fileName, bool forceOverwrite) {
    Q_ASSERT(rootItem);
    // The assertion above vanishes in release builds; this test remains.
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
    // An item of neither class is left out together with what lies below it.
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
        // The description of a work that is not installed is written empty. Reading ignores this
        // attribute, so nothing is lost by that.
        const CSwordModuleInfo* work = bookmark->module();
        element.setAttribute(QStringLiteral("moduledescription"),
                             xmlSafe(work ? work->config(CSwordModuleInfo::Description) : QString()));
        parentElement.appendChild(element);
    }
}
