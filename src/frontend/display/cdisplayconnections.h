/*
 * Declares a go-between for one display: slots that forward to it, and signals that others can
 * connect to without knowing the display's class. Requests enter through the slots, while events
 * leave through the emit slots, which raise the signals of the same name.
 */
#ifndef LUMORA_FRONTEND_DISPLAY_CDISPLAYCONNECTIONS_H
#define LUMORA_FRONTEND_DISPLAY_CDISPLAYCONNECTIONS_H

#include "backend/managers/cswordbackend.h"

#include <QObject>
#include <QString>

class CDisplay;

/// The signals of a display and the slots its window's actions reach.
class CDisplayConnections : public QObject {
    Q_OBJECT
public:
    explicit CDisplayConnections(CDisplay* display);

public slots:
    void selectAll();
    void emitReferenceClicked(const QString& module, const QString& key);
    void emitReferenceDropped(const QString& key);
    // CPlainWriteDisplay connects its textChanged signal here, so edits reach listeners through
    // this object.
    void emitTextChanged();

    void saveAsPlain();
    void saveAsHTML();
    void saveAnchorWithText();

    void printAll(const CSwordBackend::DisplayOptions& displayOptions,
                  const CSwordBackend::FilterOptions& filterOptions);
    void printAnchorWithText(const CSwordBackend::DisplayOptions& displayOptions,
                             const CSwordBackend::FilterOptions& filterOptions);

    void copySelection();
    void copyAll();
    void copyAnchorWithText();
    void copyAnchorTextOnly();
    void copyAnchorOnly();

    void clear();
    void zoomIn();
    void zoomOut();
    void openFindTextDialog();

signals:
    void referenceClicked(const QString& module, const QString& key);
    void referenceDropped(const QString& key);
    void textChanged();

private:
    // Not owned: nothing in this class deletes it.
    CDisplay* m_display;
};

#endif
