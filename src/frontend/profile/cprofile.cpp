/*
 * Stores a session, the main window's state and its work windows, as one XML file and rebuilds it
 * from there. The constructor takes either a file, of which it reads only the name, or a name,
 * from which it derives the file and writes a session without windows at once; windows come in
 * with load(). Saving replaces the whole file from memory, whereas a change of name rewrites the
 * stored document with its windows as they were. The profile owns the window objects, and a
 * successful load() deletes the earlier ones, so pointers from a former call must not be used
 * afterwards.
 */
#include "frontend/profile/cprofile.h"

#include "frontend/profile/cprofilewindow.h"
#include "util/directory.h"
#include "util/messagehook.h"
#include "util/tool.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <QtDebug>

namespace Profile {

namespace {

// The tags here and in typeOfElement() must match, or a saved window would not be read back. A
// type without a tag gives an empty string, on which save() leaves the window out.
const QString elementName(CSwordModuleInfo::ModuleType type) {
    switch (type) {
    case CSwordModuleInfo::Bible: return QStringLiteral("BIBLE");
    case CSwordModuleInfo::Commentary: return QStringLiteral("COMMENTARY");
    case CSwordModuleInfo::Lexicon: return QStringLiteral("LEXICON");
    case CSwordModuleInfo::GenericBook: return QStringLiteral("BOOK");
    default: return QString();
    }
}

// On false, *type is left unset, so it may be read only after a true result.
bool typeOfElement(const QString& name, CSwordModuleInfo::ModuleType* type) {
    if (name == QLatin1String("BIBLE")) *type = CSwordModuleInfo::Bible;
    else if (name == QLatin1String("COMMENTARY")) *type = CSwordModuleInfo::Commentary;
    else if (name == QLatin1String("LEXICON")) *type = CSwordModuleInfo::Lexicon;
    else if (name == QLatin1String("BOOK")) *type = CSwordModuleInfo::GenericBook;
    else return false;
    return true;
}

// load() reads these values with toInt() and compares with 0, so a flag has to be written as a
// number; the word "true" would read back as false.
QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

/// The next element among the siblings starting at node; comments, text and
/// other nodes are passed over.
QDomElement elementFrom(QDomNode node) {
    // When the siblings run out, the null node becomes a null element, which is what ends the
    // loops in load().
    while (!node.isNull() && !node.isElement())
        node = node.nextSibling();
    return node.toElement();
}

QDomElement nextElement(const QDomElement& element) {
    return elementFrom(element.nextSibling());
}

bool readDocument(const QString& fileName, QDomDocument* doc) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString xml = QString::fromUtf8(file.readAll());
    // The parser recurses per level of nesting.
    if (!util::tool::xmlNestedWithin(xml)) {
        qWarning() << "CProfile: the session file" << fileName << "is nested too deeply to be read";
        return false;
    }
    return doc->setContent(xml);
}

/// Writes the document whole through a temporary file renamed into place.
/// On failure the old file stays and the reason is returned.
bool writeDocument(const QDomDocument& doc, const QString& fileName, QString* error) {
    if (fileName.isEmpty()) {
        *error = QObject::tr("No file name.");
        return false;
    }
    // Until commit() succeeds the data sits in the temporary file. Each early return below leaves
    // without a commit, and the destructor then discards that file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    doc.save(out, 1);
    // The stream buffers its output, so it must be flushed before its status means anything and
    // before the commit. If the status is bad, the commit is not even tried.
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void reportWriteFailure(const QString& name, const QString& fileName, const QString& error) {
    qWarning() << "CProfile: could not write" << fileName << ":" << error;
    util::showBackendMessage(
        util::MessageKind::Warning, QObject::tr("Session not saved"),
        QObject::tr("The session \"%1\" could not be saved to %2:\n%3").arg(name, fileName, error));
}

} // anonymous namespace

CProfile::CProfile(const QString& fileName, const QString& name)
    : m_name(name.isEmpty() ? QObject::tr("unknown") : name),
      m_filename(fileName),
      m_mdiArrangementMode(static_cast<CMDIArea::MDIArrangementMode>(0)) {
    // With a file alone, the name starts as "unknown" and is replaced if the file holds one. With
    // a name alone, the file is derived from it.
    if (!fileName.isEmpty() && name.isEmpty()) {
        loadBasics();
    } else if (fileName.isEmpty() && !name.isEmpty()) {
        const QString derived = fileNameForName(name);
        // m_filename stays empty here, so a later save() fails with "No file name." and tells the
        // user.
        if (derived.isEmpty()) {
            qWarning() << "CProfile: the name" << name << "cannot be a session file name";
            return;
        }
        m_filename = derived;
        // The file is created right away because loadBasics(), saveBasics() and load() do nothing
        // when it does not exist.
        init(derived);
    } else {
        qWarning("CProfile: empty file name!");
    }
}

CProfile::~CProfile() {
    qDeleteAll(m_profileWindows);
}

QString CProfile::fileNameForName(const QString& name, const QString& folder) {
    static const QRegularExpression blankedOut(QStringLiteral("\\s=#."));
    QString base = name;
    base.replace(blankedOut, QStringLiteral("_"));
    // Separators and control characters are replaced so that the name stays a single path
    // component: "a/b" becomes "a_b" and not a file b in a folder a.
    for (QChar& c : base) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QString();
    // A hidden file would never be listed again.
    if (base.startsWith(QLatin1Char('.')))
        base[0] = QLatin1Char('_');

    // The folder is made absolute and cleaned first, because the test below compares paths as
    // plain strings; a trailing slash or a ".." in it would make equal folders look different.
    const QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(dir + QLatin1Char('/') + base + QStringLiteral(".xml"));
    // As a last check, the file must lie directly in the folder. Callers have to treat the empty
    // result as a name that cannot be used.
    if (QFileInfo(path).absolutePath() != dir)
        return QString();
    return path;
}

QString CProfile::fileNameForName(const QString& name) {
    return fileNameForName(name, util::directory::getUserSessionsDir().absolutePath());
}

void CProfile::init(const QString& fileName) {
    // save() writes to m_filename, so the target is swapped in for the one call and the old value
    // put back, whether or not the write succeeded.
    const QString oldFile = m_filename;
    m_filename = fileName;
    save(QList<CProfileWindow*>());
    m_filename = oldFile;
}

void CProfile::loadBasics() {
    if (!QFile::exists(m_filename))
        return;
    QDomDocument doc;
    if (!readDocument(m_filename, &doc))
        return;
    const QDomElement root = doc.documentElement();
    // A file that is missing, unreadable or without the attribute leaves the name from the
    // constructor in place.
    if (root.hasAttribute(QStringLiteral("name")))
        m_name = root.attribute(QStringLiteral("name"));
}

void CProfile::saveBasics() {
    if (!QFile::exists(m_filename))
        return;
    QDomDocument doc;
    if (!readDocument(m_filename, &doc))
        return;
    QDomElement root = doc.documentElement();
    if (root.isNull())
        return;
    // Only this attribute changes. The windows written back are those in the file, not those in
    // m_profileWindows, so unsaved window changes are not stored by a renaming.
    root.setAttribute(QStringLiteral("name"), m_name);
    QString error;
    if (!writeDocument(doc, m_filename, &error))
        reportWriteFailure(m_name, m_filename, error);
}

void CProfile::setName(const QString& name) {
    // The new name holds in memory even if the file is missing or cannot be written; the next
    // successful save() then stores it.
    m_name = name;
    saveBasics();
}

bool CProfile::save() {
    return save(m_profileWindows);
}

bool CProfile::save(const QList<CProfileWindow*>& windows) {
    QDomDocument doc(QStringLiteral("DOC"));
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));

    QDomElement root = doc.createElement(QStringLiteral("LumoraProfile"));
    root.setAttribute(QStringLiteral("syntaxVersion"), 3);
    root.setAttribute(QStringLiteral("name"), m_name);
    doc.appendChild(root);

    QDomElement mainWindow = doc.createElement(QStringLiteral("MAINWINDOW"));
    // Geometry and state are raw bytes that an attribute cannot hold as they are, so they are
    // written as hex digits: the bytes 01 and FF become "01ff". load() reverses this with
    // fromHex().
    mainWindow.setAttribute(QStringLiteral("geometry"), QString::fromLatin1(m_mainwindowGeometry.toHex()));
    mainWindow.setAttribute(QStringLiteral("state"), QString::fromLatin1(m_mainwindowState.toHex()));
    QDomElement mdi = doc.createElement(QStringLiteral("MDI"));
    mdi.setAttribute(QStringLiteral("ArrangementMode"), static_cast<int>(m_mdiArrangementMode));
    mainWindow.appendChild(mdi);
    root.appendChild(mainWindow);

    for (const CProfileWindow* w : windows) {
        // The list must not contain null; the assertion checks this in debug builds only.
        Q_ASSERT(w);
        const QString tag = elementName(w->type());
        if (tag.isEmpty())
            continue;
        QDomElement window = doc.createElement(tag);
        window.setAttribute(QStringLiteral("windowSettings"), w->windowSettings());
        window.setAttribute(QStringLiteral("writeWindowType"), w->writeWindowType());
        window.setAttribute(QStringLiteral("hasFocus"), flag(w->hasFocus()));

        QDomElement geometry = doc.createElement(QStringLiteral("GEOMETRY"));
        const QRect r = w->geometry();
        geometry.setAttribute(QStringLiteral("x"), r.x());
        geometry.setAttribute(QStringLiteral("y"), r.y());
        geometry.setAttribute(QStringLiteral("width"), r.width());
        geometry.setAttribute(QStringLiteral("height"), r.height());
        geometry.setAttribute(QStringLiteral("isMaximized"), flag(w->maximized()));
        window.appendChild(geometry);

        QDomElement modules = doc.createElement(QStringLiteral("MODULES"));
        modules.setAttribute(QStringLiteral("separator"), QStringLiteral("|"));
        // Without works there is no list: an empty one would read back as one empty name.
        if (!w->modules().isEmpty())
            modules.setAttribute(QStringLiteral("list"), w->modules().join(QLatin1Char('|')));
        window.appendChild(modules);

        QDomElement key = doc.createElement(QStringLiteral("KEY"));
        key.setAttribute(QStringLiteral("name"), w->key());
        window.appendChild(key);

        QDomElement scrollbars = doc.createElement(QStringLiteral("SCROLLBARS"));
        scrollbars.setAttribute(QStringLiteral("horizontal"), w->scrollbarPositions().first);
        scrollbars.setAttribute(QStringLiteral("vertical"), w->scrollbarPositions().second);
        window.appendChild(scrollbars);

        root.appendChild(window);
    }

    QString error;
    // The file is replaced only after the whole document is built. A failure is reported to the
    // user here, so callers need not show a message of their own.
    if (!writeDocument(doc, m_filename, &error)) {
        reportWriteFailure(m_name, m_filename, error);
        return false;
    }
    return true;
}

QList<CProfileWindow*> CProfile::load() {
    if (!QFile::exists(m_filename))
        return QList<CProfileWindow*>();

    QDomDocument doc;
    readDocument(m_filename, &doc);
    const QDomElement root = doc.documentElement();
    // Either root name is accepted, though save() writes only the first. With any other root the
    // name and the windows held so far stay as they are, and those windows are returned.
    if (root.tagName() != QLatin1String("LumoraProfile") && root.tagName() != QLatin1String("Lumora")) {
        qWarning("CProfile::load: Missing Lumora doc");
        return m_profileWindows;
    }
    if (root.hasAttribute(QStringLiteral("name")))
        m_name = root.attribute(QStringLiteral("name"));

    // Only the first MAINWINDOW element counts. It may stand anywhere among the root's children,
    // since the windows are gathered in a separate pass.
    for (QDomElement e = elementFrom(root.firstChild()); !e.isNull(); e = nextElement(e)) {
        if (e.tagName() != QLatin1String("MAINWINDOW"))
            continue;
        // A missing attribute reads as an empty string and so gives an empty array, replacing what
        // was held before.
        m_mainwindowGeometry = QByteArray::fromHex(e.attribute(QStringLiteral("geometry")).toLatin1());
        m_mainwindowState = QByteArray::fromHex(e.attribute(QStringLiteral("state")).toLatin1());
        const QDomElement mdi = e.firstChildElement(QStringLiteral("MDI"));
        if (!mdi.isNull() && mdi.hasAttribute(QStringLiteral("ArrangementMode"))) {
            // A number the enumeration does not hold means side by side.
            const int mode = mdi.attribute(QStringLiteral("ArrangementMode")).toInt();
            // Text that is no number reads as 0 and goes through the same test. The two named
            // modes serve as the bounds, so a mode added outside them would be read back as
            // ArrangementModeTileVertical unless the test is widened.
            m_mdiArrangementMode =
                mode >= CMDIArea::ArrangementModeTileVertical && mode <= CMDIArea::ArrangementModeTabbed
                    ? static_cast<CMDIArea::MDIArrangementMode>(mode)
                    : CMDIArea::ArrangementModeTileVertical;
        }
        break;
    }

    // This waits until the root has been recognised, so that a foreign document does not cost the
    // profile its present windows.
    qDeleteAll(m_profileWindows);
    m_profileWindows.clear();

    bool anyMaximized = false;
    for (QDomElement e = elementFrom(root.firstChild()); !e.isNull(); e = nextElement(e)) {
        CSwordModuleInfo::ModuleType type;
        if (!typeOfElement(e.tagName(), &type))
            continue;
        CProfileWindow* const w = new CProfileWindow(type);
        // The window is appended at once, which makes the profile its owner before the details are
        // read. Windows keep the order of the file.
        m_profileWindows.append(w);

        // Each setter is called only when its attribute is present, so an absent one leaves the
        // value the new window started with.
        if (e.hasAttribute(QStringLiteral("windowSettings")))
            w->setWindowSettings(e.attribute(QStringLiteral("windowSettings")).toInt());
        if (e.hasAttribute(QStringLiteral("writeWindowType")))
            w->setWriteWindowType(e.attribute(QStringLiteral("writeWindowType")).toInt());
        if (e.hasAttribute(QStringLiteral("hasFocus")))
            w->setFocus(e.attribute(QStringLiteral("hasFocus")).toInt() != 0);

        // The position must be set before the size, because setLeft() and setTop() move one edge
        // and keep the opposite one. With x 10 and width 300 this order gives the edges 10 and
        // 309; the other way round, the right edge would be 299 and the width only 290.
        QRect rect;
        const QDomElement geometry = e.firstChildElement(QStringLiteral("GEOMETRY"));
        if (!geometry.isNull()) {
            if (geometry.hasAttribute(QStringLiteral("x")))
                rect.setLeft(geometry.attribute(QStringLiteral("x")).toInt());
            if (geometry.hasAttribute(QStringLiteral("y")))
                rect.setTop(geometry.attribute(QStringLiteral("y")).toInt());
            if (geometry.hasAttribute(QStringLiteral("width")))
                rect.setWidth(geometry.attribute(QStringLiteral("width")).toInt());
            if (geometry.hasAttribute(QStringLiteral("height")))
                rect.setHeight(geometry.attribute(QStringLiteral("height")).toInt());
            if (geometry.hasAttribute(QStringLiteral("isMaximized")))
                w->setMaximized(geometry.attribute(QStringLiteral("isMaximized")).toInt() != 0);
        }
        // A window without a GEOMETRY element gets the null rectangle.
        w->setGeometry(rect);
        anyMaximized = anyMaximized || w->maximized();

        const QDomElement modules = e.firstChildElement(QStringLiteral("MODULES"));
        if (!modules.isNull() && modules.hasAttribute(QStringLiteral("list"))) {
            // An empty separator would split the list into single characters.
            QString separator = modules.attribute(QStringLiteral("separator"));
            if (separator.isEmpty())
                separator = QStringLiteral("|");
            // The separator comes from the file, so a list "A;B" stored with ";" splits into A and
            // B just as "A|B" does with the default.
            w->setModules(modules.attribute(QStringLiteral("list")).split(separator));
        }

        const QDomElement key = e.firstChildElement(QStringLiteral("KEY"));
        if (!key.isNull() && key.hasAttribute(QStringLiteral("name")))
            w->setKey(key.attribute(QStringLiteral("name")));

        const QDomElement scrollbars = e.firstChildElement(QStringLiteral("SCROLLBARS"));
        // A missing position reads as 0.
        if (!scrollbars.isNull())
            w->setScrollbarPositions(scrollbars.attribute(QStringLiteral("horizontal")).toInt(),
                                     scrollbars.attribute(QStringLiteral("vertical")).toInt());
    }

    // Being maximized applies to the windows as a group: flags of 0, 1 and 0 in the file make all
    // three maximized. This needs a second pass, since the flag may turn up only at the last
    // window.
    if (anyMaximized)
        for (CProfileWindow* w : m_profileWindows)
            w->setMaximized(true);
    // The list is returned by value, but its pointers still belong to the profile and must not be
    // deleted by the caller.
    return m_profileWindows;
}

} // namespace Profile
