#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CREADWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CREADWINDOW_H

#include "frontend/displaywindow/cdisplaywindow.h"

class CReadDisplay;
class LmActionCollection;
class QResizeEvent;

/// Base of the windows that only read works: renders the key through the
/// first work's display, scrolls to it, follows clicked and dropped
/// references and stores itself in sessions.
class CReadWindow : public CDisplayWindow {
    Q_OBJECT
public:
    CReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent);
    ~CReadWindow() override;

    static void insertKeyboardActions(LmActionCollection* const) {}

    void storeProfileSettings(Profile::CProfileWindow* profileWindow) override;
    void applyProfileSettings(Profile::CProfileWindow* profileWindow) override;
    void setDisplayWidget(CDisplay* newDisplay) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

protected slots:
    void lookupSwordKey(CSwordKey* newKey) override;
    virtual void slotMoveToAnchor();
    virtual void copyDisplayedText();
    void openSearchStrongsDialog();

private:
    CReadDisplay* m_readDisplayWidget = nullptr;
};

#endif
