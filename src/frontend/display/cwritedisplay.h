#ifndef LUMORA_FRONTEND_DISPLAY_CWRITEDISPLAY_H
#define LUMORA_FRONTEND_DISPLAY_CWRITEDISPLAY_H

#include "frontend/display/cdisplay.h"

class LmActionCollection;
class QToolBar;

/// Base of the editors of personal commentary entries.
class CWriteDisplay : public CDisplay {
public:
    virtual void setModified(bool modified) = 0;
    virtual bool isModified() const = 0;
    /// The text as the plain-text editing window stores it.
    virtual QString plainText() = 0;
    /// Fills a format toolbar; the plain editor adds nothing.
    virtual void setupToolbar(QToolBar* bar, LmActionCollection* actions) = 0;

protected:
    explicit CWriteDisplay(CDisplayWindow* parent) : CDisplay(parent) {}
};

#endif
