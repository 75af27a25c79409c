#ifndef LUMORA_FRONTEND_LMOPENWORKACTION_H
#define LUMORA_FRONTEND_LMOPENWORKACTION_H

#include <QAction>

class CSwordModuleInfo;
class QMenu;

/// The "Open work" action. Its menu lists the installed works by name, not
/// yet grouped like the bookshelf dock.
class LmOpenWorkAction : public QAction {
    Q_OBJECT
public:
    explicit LmOpenWorkAction(QObject* parent = nullptr);
    ~LmOpenWorkAction() override;

signals:
    void triggered(CSwordModuleInfo* module);

private slots:
    void slotRebuildMenu();

private:
    QMenu* m_menu;
};

#endif
