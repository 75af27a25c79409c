/*
 * Shared base of the text displays. It chooses the concrete display to create, copies and saves
 * whatever the virtual text() returns, and decodes links activated or dropped in the view before
 * handing them to the connections object, which passes them on.
 */
#include "frontend/display/cdisplay.h"

#include "backend/managers/referencemanager.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/display/chtmlwritedisplay.h"
#include "frontend/display/cplainwritedisplay.h"
#include "frontend/display/lmhtmlreaddisplay.h"
#include "util/gui/dialogutil.h"
#include "util/gui/tool.h"

#include <QApplication>
#include <QClipboard>
#include <QTextCodec>

CDisplay::CDisplay(CDisplayWindow* parent)
    : m_parentWindow(parent), m_connections(new CDisplayConnections(this)) {}

CDisplay::~CDisplay() {
    delete m_connections;
}

CReadDisplay* CDisplay::createReadInstance(CReadWindow* readWindow, QWidget* parent) {
    return new LmHtmlReadDisplay(readWindow, parent);
}

CWriteDisplay* CDisplay::createWriteInstance(CWriteWindow* writeWindow, const WriteDisplayType& type,
                                             QWidget* parent) {
    if (type == PlainWriteDisplay)
        return new CPlainWriteDisplay(writeWindow, parent);
    return new CHTMLWriteDisplay(writeWindow, parent);
}

CDisplayConnections* CDisplay::connectionsProxy() const {
    return m_connections;
}

bool CDisplay::copy(TextType format, TextPart part) {
    // Only the ordinary clipboard is set; the separate mouse selection on X11 keeps its content.
    // The result is true even when the text is empty.
    QApplication::clipboard()->setText(text(format, part), QClipboard::Clipboard);
    return true;
}

bool CDisplay::save(TextType format, TextPart part) {
    // Fetched before the dialog opens, so the file gets the text as it was when saving was
    // requested, even if the display changes meanwhile.
    const QString content = text(format, part);
    QString filter;
    QTextCodec* codec = nullptr;
    if (format == HtmlText) {
        // Two semicolons separate the entries of a Qt file filter.
        filter = QObject::tr("HTML files") + QStringLiteral(" (*.html *.htm);;")
                 + QObject::tr("All files") + QStringLiteral(" (*.*)");
        // Qt owns its codecs, so the pointer must not be deleted here.
        codec = QTextCodec::codecForName("UTF-8");
    } else {
        filter = QObject::tr("Text files") + QStringLiteral(" (*.txt);;")
                 + QObject::tr("All files") + QStringLiteral(" (*.*)");
        codec = QTextCodec::codecForLocale();
    }
    const QString fileName = util::getSaveFileName(nullptr, QObject::tr("Save document ..."), filter);
    if (fileName.isEmpty())
        return false;
    return util::tool::savePlainFile(fileName, content, false, codec);
}

void CDisplay::emitReferenceClicked(const QString& reference) {
    QString module;
    QString key;
    ReferenceManager::Type type = ReferenceManager::UnknownLink;
    ReferenceManager::decodeHyperlink(reference, module, key, type);
    // The type serves only to pick a work when the link names none; a work named in the link is
    // kept. The receiver gets work and key, not the type.
    if (module.isEmpty())
        module = ReferenceManager::preferredModule(type);
    m_connections->emitReferenceClicked(module, key);
}

void CDisplay::emitReferenceDropped(const QString& reference) {
    QString module;
    QString key;
    ReferenceManager::Type type = ReferenceManager::UnknownLink;
    ReferenceManager::decodeHyperlink(reference, module, key, type);
    // Unlike a click, a drop reports the key alone. Work and type are decoded because the call
    // fills all three, but they go no further, so a link to another work arrives as just its key.
    m_connections->emitReferenceDropped(key);
}
