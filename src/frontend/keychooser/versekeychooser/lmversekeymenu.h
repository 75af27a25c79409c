#ifndef LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMVERSEKEYMENU_H
#define LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMVERSEKEYMENU_H

#include <QMenu>

/// The menu of a drop-down chooser button. A release within 300 ms of the
/// menu's appearance is swallowed, so the click that opened the menu never
/// also chooses an entry.
class LmVerseKeyMenu : public QMenu {
    Q_OBJECT
public:
    explicit LmVerseKeyMenu(QWidget* parent = nullptr);

private slots:
    void startFirstClickDelayTimer();

protected:
    void timerEvent(QTimerEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_firstClickLock = true;
    int m_timerId = 0;
};

#endif
