#ifndef LUMORA_FRONTEND_KEYCHOOSER_CSCROLLERWIDGETSET_H
#define LUMORA_FRONTEND_KEYCHOOSER_CSCROLLERWIDGETSET_H

#include <QWidget>

class CScrollButton;
class QToolButton;
class QVBoxLayout;

/// The up arrow, drag handle and down arrow beside a key field. Counts are
/// negative towards earlier items and positive towards later ones.
class CScrollerWidgetSet : public QWidget {
    Q_OBJECT
public:
    explicit CScrollerWidgetSet(QWidget* parent = nullptr);

    /// The down arrow gets nextEntry, the handle scrollButton and the up
    /// arrow previousEntry.
    void setToolTips(const QString& nextEntry, const QString& scrollButton,
                     const QString& previousEntry);

signals:
    void change(int count);
    void scroller_pressed();
    void scroller_released();

protected slots:
    void slotLock();
    void slotUnlock();
    void slotUpClick();
    void slotDownClick();
    void slotScroller(int count);

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    QVBoxLayout* m_layout;
    QToolButton* m_buttonUp;
    CScrollButton* m_scrollButton;
    QToolButton* m_buttonDown;
};

#endif
