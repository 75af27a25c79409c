#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMTOOLBARPOPUPACTION_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMTOOLBARPOPUPACTION_H

#include <QIcon>
#include <QString>
#include <QToolButton>
#include <QWidgetAction>

class QMenu;

/// A tool button that neither toggles nor triggers its default action on a
/// click; the owning action triggers on the press instead.
class LmToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit LmToolButton(QWidget* parent = nullptr) : QToolButton(parent) {}

protected:
    void nextCheckState() override {}
};

/// An action shown in toolbars as a button with a separate menu arrow: a press
/// on the button triggers the action once, the arrow opens the shared menu,
/// which the owner fills on aboutToShow().
class LmToolBarPopupAction : public QWidgetAction {
    Q_OBJECT
public:
    LmToolBarPopupAction(const QIcon& icon, const QString& text, QObject* parent);
    ~LmToolBarPopupAction() override;

    QMenu* popupMenu() const { return m_menu; }

    bool event(QEvent* e) override;

protected:
    QWidget* createWidget(QWidget* parent) override;

private slots:
    void buttonPressed();

private:
    QMenu* m_menu;
    QToolButton* m_button = nullptr;
    QIcon m_icon;
    QString m_text;
};

#endif
