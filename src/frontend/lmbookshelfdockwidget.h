#ifndef LUMORA_FRONTEND_LMBOOKSHELFDOCKWIDGET_H
#define LUMORA_FRONTEND_LMBOOKSHELFDOCKWIDGET_H

#include "backend/bookshelfmodel/lmbookshelftreemodel.h"

#include <QDockWidget>

class CSwordModuleInfo;

/// The single bookshelf dock. Its tree of works is not built yet: the dock
/// stands empty and offers the signals the main window listens to.
class LmBookshelfDockWidget : public QDockWidget {
    Q_OBJECT
public:
    explicit LmBookshelfDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~LmBookshelfDockWidget() override;

    static LmBookshelfDockWidget* getInstance() { return m_instance; }

    /// The stored grouping, or the tree model's default.
    LmBookshelfTreeModel::Grouping loadGroupingSetting() const;

signals:
    void moduleOpenTriggered(CSwordModuleInfo* module);
    void moduleSearchTriggered(CSwordModuleInfo* module);
    void moduleEditPlainTriggered(CSwordModuleInfo* module);
    void moduleEditHtmlTriggered(CSwordModuleInfo* module);
    void moduleAboutTriggered(CSwordModuleInfo* module);
    void groupingOrderChanged(LmBookshelfTreeModel::Grouping newGrouping);

private:
    static LmBookshelfDockWidget* m_instance;
};

#endif
