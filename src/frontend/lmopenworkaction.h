#ifndef LUMORA_FRONTEND_LMOPENWORKACTION_H
#define LUMORA_FRONTEND_LMOPENWORKACTION_H

#include <QAction>

class CSwordModuleInfo;
class LmOpenWorkActionMenu;

/// The main window's "Open work" action with its menu of works; enabled
/// while the menu has an entry.
class LmOpenWorkAction : public QAction {
    Q_OBJECT
public:
    explicit LmOpenWorkAction(QObject* parent = nullptr);
    ~LmOpenWorkAction() override;

    LmOpenWorkActionMenu* openWorkMenu() const { return m_menu; }
    void retranslateUi();

signals:
    void triggered(CSwordModuleInfo* module);

private slots:
    void slotModelChanged();

private:
    LmOpenWorkActionMenu* m_menu;
};

#endif
