#ifndef LUMORA_FRONTEND_KEYCHOOSER_CSCROLLBUTTON_H
#define LUMORA_FRONTEND_KEYCHOOSER_CSCROLLBUTTON_H

#include <QToolButton>

/// The drag handle of a scroller column. While the left button holds it the
/// pointer is hidden and kept at the handle's centre; every move reports a
/// count that grows with the distance the pointer was moved.
class CScrollButton : public QToolButton {
    Q_OBJECT
public:
    explicit CScrollButton(QWidget* parent = nullptr);

    /// The count one move event of a pixels (signed) away from the centre
    /// reports; 0 for no distance.
    static int countForDistance(int distance);

signals:
    void lock();
    void unlock();
    void change_requested(int count);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QPoint globalCentre() const;

    bool m_isLocked = false;
};

#endif
