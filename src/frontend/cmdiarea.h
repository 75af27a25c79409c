#ifndef LUMORA_FRONTEND_CMDIAREA_H
#define LUMORA_FRONTEND_CMDIAREA_H

#include <QList>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

class CDisplayWindow;
class Lumora;
class QMdiSubWindow;

/// The central widget of the main window: every text window lives in one of
/// its sub-windows. Besides the toolkit's own area it offers automatic
/// arrangement modes that re-arrange the windows after every change.
class CMDIArea : public QMdiArea {
    Q_OBJECT
    Q_PROPERTY(MDIArrangementMode m_mdiArrangementMode READ getMDIArrangementMode
                   WRITE setMDIArrangementMode)
public:
    /// Stored as numbers in session files.
    enum MDIArrangementMode {
        ArrangementModeTileVertical = 1,
        ArrangementModeTileHorizontal = 2,
        ArrangementModeCascade = 3,
        ArrangementModeManual = 4,
        ArrangementModeTile = 5,
        ArrangementModeTabbed = 6
    };
    Q_ENUM(MDIArrangementMode)

    explicit CMDIArea(Lumora* parent);

    /// Adds a text window in a new sub-window and returns that sub-window.
    /// Hides QMdiArea::addSubWindow on purpose.
    QMdiSubWindow* addSubWindow(QWidget* widget, Qt::WindowFlags windowFlags = Qt::WindowFlags());

    void setMDIArrangementMode(MDIArrangementMode mode);
    MDIArrangementMode getMDIArrangementMode() const;

    /// The sub-windows that are not hidden, in creation order.
    QList<QMdiSubWindow*> usableWindowList() const;

    /// Shows (true) or hides (false) the minimise and maximise buttons of
    /// every sub-window, hidden ones included.
    void enableWindowMinMaxFlags(bool enable);

    /// The text window whose controls fill the main window's toolbars, or null.
    CDisplayWindow* toolBarWindow() const;

    /// Queues the layout of the current mode for the next turn of the event
    /// loop; requests made in one turn are laid out once.
    void triggerWindowUpdate();
    /// Lays out a queued layout now instead of on the next turn.
    void arrangePending();

    /// While held (a session being opened), activating windows leaves the
    /// main window's toolbars alone; on release they are filled once, for
    /// the window active then.
    void holdToolBars(bool hold);

public slots:
    void myTileVertical();
    void myTileHorizontal();
    void myCascade();
    void myTile();

signals:
    void sigSetToplevelCaption(const QString& caption);

protected slots:
    void slotSubWindowActivated(QMdiSubWindow* client);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Gives the main window's toolbars to the client's window, once per change.
    void fillToolBarsFor(QMdiSubWindow* client);
    /// Side by side (Qt::Horizontal) or one above the other (Qt::Vertical).
    void tileInLine(Qt::Orientation direction);
    void fixSystemMenu(QMdiSubWindow* subWindow);
    void emitWindowCaptionChanged();
    /// Lays the windows out in the current mode (the queued layout).
    void arrange();

    MDIArrangementMode m_mdiArrangementMode;
    // Guarded: a closed window must never be mistaken for a new one at the same address.
    QPointer<CDisplayWindow> m_activeWindow;
    Lumora* m_mainWindow;
    QTimer m_arrangeTimer;
    // True while the windows are laid out.
    bool m_arranging = false;
    bool m_toolBarsHeld = false;
};

#endif
