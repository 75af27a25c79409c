/*
 * Links the script in a displayed page with the program, turning mouse reports into drags,
 * reference clicks and items for the info panel. A left press fills m_dndData, which later moves
 * and the click read and change. Moves without a pressed button are hovers: they store the
 * attributes under the mouse and ask for a timer, and timeOutEvent shows them if they are still
 * the current ones. In the other direction, moveToAnchor and setBodyEditable just emit signals for
 * the script.
 */
#include "frontend/display/lmhtmljsobject.h"

#include <QDrag>
#include <QPair>
#include <QStringList>
#include <memory>

#include "backend/config/clmconfig.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "backend/managers/referencemanager.h"
#include "frontend/cinfodisplay.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/display/lmhtmlreaddisplay.h"
#include "frontend/lmmimedata.h"
#include "util/cpointers.h"

namespace {

// Attribute names the page reports and the info item each one makes.
struct InfoName {
    const char* name;
    InfoDisplay::CInfoDisplay::InfoType type;
};
const InfoName infoNames[] = {
    {"note", InfoDisplay::CInfoDisplay::Footnote},
    {"lemma", InfoDisplay::CInfoDisplay::Strongs},
    {"morph", InfoDisplay::CInfoDisplay::Morph},
    {"expansion", InfoDisplay::CInfoDisplay::Abbreviation},
    {"crossrefs", InfoDisplay::CInfoDisplay::CrossReference},
};

} // namespace

// Has no QObject parent: the display deletes the bridge in its own destructor.
LmHtmlJsObject::LmHtmlJsObject(LmHtmlReadDisplay* display) : QObject(nullptr), m_display(display) {}

void LmHtmlJsObject::moveToAnchor(const QString& anchor) {
    emit gotoAnchor(anchor);
}

void LmHtmlJsObject::setBodyEditable(bool editable) {
    if (editable)
        emit setDocumentEditable();
    else
        emit setDocumentNotEditable();
}

// With no button pressed, or once a drag has started, a move counts as a hover. Holding Shift
// suppresses the hover, so the info panel keeps its content while the mouse crosses other words.
void LmHtmlJsObject::mouseMoveEvent(const QString& attributes, int x, int y, bool shiftKey) {
    if (m_dndData.isDragging || !m_dndData.mousePressed) {
        if (m_display->getMouseTracking() && !shiftKey) {
            emit startTimer(CLMConfig::get(CLMConfig::magDelay));
            m_prevAttributes = attributes;
        }
        return;
    }
    // Small movements during a click must not start a drag. From a press at (10, 10), a move to
    // (12, 12) has length 4 and is ignored; (13, 12) has length 5 and goes on.
    if ((QPoint(x, y) - m_dndData.startPos).manhattanLength() < 5)
        return;
    if (m_dndData.url.isEmpty())
        return;
    QString module;
    QString key;
    ReferenceManager::Type type;
    if (!ReferenceManager::decodeHyperlink(m_dndData.url, module, key, type))
        return;

    auto* mimedata = new LMMimeData(module, key, QString());
    // The plain text is an extra: if the work or its key cannot be had, the drag still goes out
    // with module and key.
    if (CSwordModuleInfo* work = CPointers::backend()->findModuleByName(module)) {
        std::unique_ptr<CSwordKey> swordKey(CSwordKey::createInstance(work));
        if (swordKey) {
            swordKey->key(key);
            mimedata->setText(swordKey->strippedText());
        }
    }
    // Set before exec, which does not return until the drop: moves reported meanwhile then take
    // the hover branch instead of starting a second drag.
    m_dndData.isDragging = true;
    m_dndData.mousePressed = false;
    auto* drag = new QDrag(m_display->view());
    // The drag takes ownership of the mime data, so it is not deleted here.
    drag->setMimeData(mimedata);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    drag->deleteLater();
}

void LmHtmlJsObject::mouseDownLeft(const QString& url, int X, int Y) {
    m_dndData.mousePressed = true;
    m_dndData.isDragging = false;
    m_dndData.startPos = QPoint(X, Y);
    m_dndData.url = url;
}

void LmHtmlJsObject::mouseClick(const QString& url) {
    m_dndData.mousePressed = false;
    if (url.isEmpty() || !ReferenceManager::isHyperlink(url))
        return;
    QString module;
    QString key;
    ReferenceManager::Type type;
    ReferenceManager::decodeHyperlink(url, module, key, type);
    // A link may name no work; the preferred one for its type of reference is used then.
    if (module.isEmpty())
        module = ReferenceManager::preferredModule(type);
    m_display->connectionsProxy()->emitReferenceClicked(module, key);
}

// Just records the link and lemma under the mouse; LmHtmlReadDisplay::text and getCurrentNodeInfo
// hand them out later.
void LmHtmlJsObject::mouseDownRight(const QString& url, const QString& lemma) {
    m_display->setActiveAnchor(url);
    m_display->setLemma(lemma.isEmpty() ? QString() : lemma);
}

void LmHtmlJsObject::timeOutEvent(const QString& attributes) {
    // The mouse has moved on to something else, or left the view, since this timer was started.
    if (attributes != m_prevAttributes)
        return;
    m_prevAttributes.clear();

    QList<QPair<InfoDisplay::CInfoDisplay::InfoType, QString>> infoList;
    for (const QString& part : attributes.split(QStringLiteral("||"))) {
        const QStringList pair = part.split(QLatin1Char('='));
        // Parts have the form name=value. "note=3||lemma=x" gives a footnote "3" and a Strongs
        // item "x", while "lemma=a=b" splits into three pieces and is dropped.
        if (pair.size() != 2)
            continue;
        for (const InfoName& info : infoNames) {
            if (pair.first() == QLatin1String(info.name)) {
                infoList.append(qMakePair(info.type, pair.last()));
                break;
            }
        }
    }
    if (infoList.isEmpty())
        return;
    if (InfoDisplay::CInfoDisplay* panel = CPointers::infoDisplay())
        panel->setInfo(infoList);
}
