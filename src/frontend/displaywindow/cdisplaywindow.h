#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CDISPLAYWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CDISPLAYWINDOW_H

#include <QMainWindow>

/// Base class of every text window. A text window lives as the widget of one
/// sub-window of the multi-document area.
class CDisplayWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CDisplayWindow(QWidget* parent = nullptr);
    ~CDisplayWindow() override;

    /// Called by the multi-document area when this window becomes the active
    /// one, so that it can put its controls into the main window's toolbars.
    virtual void windowActivated() = 0;
};

#endif
