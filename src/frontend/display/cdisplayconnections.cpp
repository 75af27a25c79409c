/*
 * Turns argument-free slots into calls on one display, filling in the text format and the part of
 * the document, so that an action can be connected without knowing either. In the other direction,
 * a display calls the emit slots and listeners receive the matching signals from this object. It
 * holds no state except the display pointer, and what a save, print or copy really does is decided
 * by the display.
 */
#include "frontend/display/cdisplayconnections.h"

#include "frontend/display/cdisplay.h"

#include <QDebug>

// The display is kept as a plain pointer and used without a null check, so it must exist before
// any forwarding slot runs and for as long as one may run.
CDisplayConnections::CDisplayConnections(CDisplay* display) : m_display(display) {}

void CDisplayConnections::selectAll() {
    m_display->selectAll();
}

void CDisplayConnections::emitReferenceClicked(const QString& module, const QString& key) {
    qDebug() << "CDisplayConnections::emitReferenceClicked";
    qDebug() << "Module: " << module << " key: " << key;
    emit referenceClicked(module, key);
}

void CDisplayConnections::emitReferenceDropped(const QString& key) {
    emit referenceDropped(key);
}

void CDisplayConnections::emitTextChanged() {
    emit textChanged();
}

void CDisplayConnections::saveAsPlain() {
    m_display->save(CDisplay::PlainText, CDisplay::All);
}

void CDisplayConnections::saveAsHTML() {
    m_display->save(CDisplay::HtmlText, CDisplay::All);
}

void CDisplayConnections::saveAnchorWithText() {
    m_display->save(CDisplay::PlainText, CDisplay::AnchorWithText);
}

void CDisplayConnections::printAll(const CSwordBackend::DisplayOptions& displayOptions,
                                   const CSwordBackend::FilterOptions& filterOptions) {
    m_display->print(CDisplay::All, displayOptions, filterOptions);
}

void CDisplayConnections::printAnchorWithText(const CSwordBackend::DisplayOptions& displayOptions,
                                              const CSwordBackend::FilterOptions& filterOptions) {
    m_display->print(CDisplay::AnchorWithText, displayOptions, filterOptions);
}

void CDisplayConnections::copySelection() {
    qWarning("copyign the selected text");
    m_display->copy(CDisplay::PlainText, CDisplay::Selection);
}

void CDisplayConnections::copyAll() {
    m_display->copy(CDisplay::PlainText, CDisplay::All);
}

void CDisplayConnections::copyAnchorWithText() {
    m_display->copy(CDisplay::PlainText, CDisplay::AnchorWithText);
}

void CDisplayConnections::copyAnchorTextOnly() {
    m_display->copy(CDisplay::PlainText, CDisplay::AnchorTextOnly);
}

void CDisplayConnections::copyAnchorOnly() {
    m_display->copy(CDisplay::PlainText, CDisplay::AnchorOnly);
}

// Goes through the display's own setText(), so an editor applies its usual conversion and reports
// the change as it does for other new text.
void CDisplayConnections::clear() {
    m_display->setText(QString());
}

void CDisplayConnections::zoomIn() {
    m_display->zoomIn();
}

void CDisplayConnections::zoomOut() {
    m_display->zoomOut();
}

void CDisplayConnections::openFindTextDialog() {
    m_display->openFindTextDialog();
}
