#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CREADWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CREADWINDOW_H

#include "frontend/displaywindow/cdisplaywindow.h"

class CReadDisplay;
class LmActionCollection;
class QResizeEvent;

/// Base of the windows that only read works: renders the key through the
/// first work's display, scrolls to it, follows clicked and dropped
/// references and stores itself in sessions. On its own it is the reading
/// window of works whose kind has no window of its own.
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

    // A plain reading window: the display, the key chooser of the work's
    // kind in the navigation toolbar and a small popup menu. The window
    // kinds replace these steps.
    void initView() override;
    void initToolbars() override {}
    void setupPopupMenu() override;
    void initConnections() override;
    void setupMainWindowToolBars() override {}

protected slots:
    void lookupSwordKey(CSwordKey* newKey) override;
    virtual void slotMoveToAnchor();
    virtual void copyDisplayedText();
    void openSearchStrongsDialog();

private:
    CReadDisplay* m_readDisplayWidget = nullptr;
};

#endif
