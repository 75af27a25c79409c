#ifndef LUMORA_CREADDISPLAY_H
#define LUMORA_CREADDISPLAY_H

#include <QString>

#include "frontend/display/cdisplay.h"

class CReadWindow;

/// Base of the displays that show rendered pages for reading.
class CReadDisplay : public CDisplay {
public:
    /// The link under the mouse at the last right press.
    const QString& activeAnchor() const { return m_activeAnchor; }
    void setActiveAnchor(const QString& anchor) { m_activeAnchor = anchor; }
    bool hasActiveAnchor() const { return !m_activeAnchor.isEmpty(); }

    /// Whether hovering reports to the information panel.
    void setMouseTracking(bool trace) { m_useMouseTracking = trace; }
    bool getMouseTracking() const { return m_useMouseTracking; }

    bool print(TextPart type, const CSwordBackend::DisplayOptions& displayOptions,
               const CSwordBackend::FilterOptions& filterOptions) override;

    virtual void moveToAnchor(const QString& anchor) = 0;

protected:
    explicit CReadDisplay(CReadWindow* readWindow);
    ~CReadDisplay() override;

private:
    QString m_activeAnchor;
    bool m_useMouseTracking = true;
};

#endif
