#include "frontend/lmbookshelfdockwidget.h"

#include "backend/config/clmconfig.h"

#include <QSettings>
#include <QVariant>

LmBookshelfDockWidget* LmBookshelfDockWidget::m_instance = nullptr;

LmBookshelfDockWidget::LmBookshelfDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags) {
    Q_ASSERT(m_instance == 0);
    m_instance = this;
    setObjectName(QStringLiteral("BookshelfDock"));
    setWindowTitle(tr("Bookshelf"));
}

LmBookshelfDockWidget::~LmBookshelfDockWidget() {
    if (m_instance == this)
        m_instance = nullptr;
}

LmBookshelfTreeModel::Grouping LmBookshelfDockWidget::loadGroupingSetting() const {
    QSettings* const settings = CLMConfig::getConfig();
    settings->beginGroup(QStringLiteral("GUI/MainWindow/Docks/Bookshelf"));
    const QVariant value = settings->value(QStringLiteral("grouping"));
    settings->endGroup();
    if (value.canConvert<LmBookshelfTreeModel::Grouping>())
        return value.value<LmBookshelfTreeModel::Grouping>();
    return LmBookshelfTreeModel::defaultGrouping();
}
