/*
 * Couples an action to a menu of works, passes the chosen work on as its own signal and keeps its
 * enabled state in step with the menu's filtered model.
 */
#include "frontend/lmopenworkaction.h"

#include "backend/bookshelfmodel/lmbookshelffiltermodel.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/lmopenworkactionmenu.h"
#include "util/cpointers.h"
#include "util/directory.h"

// The menu is a widget and cannot have this plain QObject as parent, so the destructor deletes it.
LmOpenWorkAction::LmOpenWorkAction(QObject* parent) : QAction(parent), m_menu(new LmOpenWorkActionMenu) {
    m_menu->setObjectName(QStringLiteral("openWorkMenu"));
    if (CSwordBackend* backend = CPointers::backend())
        m_menu->setSourceModel(backend->model());
    setMenu(m_menu);
    setIcon(util::directory::getIcon(QStringLiteral("folder-open.svg")));
    retranslateUi();
    // Sets the first state by hand, as the model signals are connected only below.
    slotModelChanged();

    connect(m_menu, qOverload<CSwordModuleInfo*>(&LmOpenWorkActionMenu::triggered),
            this, qOverload<CSwordModuleInfo*>(&LmOpenWorkAction::triggered));
    // The filtered model is watched, not the source: if filtering leaves no top row, the action is
    // disabled although works exist.
    QAbstractItemModel* model = m_menu->postFilterModel();
    connect(model, &QAbstractItemModel::layoutChanged, this, &LmOpenWorkAction::slotModelChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &LmOpenWorkAction::slotModelChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &LmOpenWorkAction::slotModelChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LmOpenWorkAction::slotModelChanged);
}

LmOpenWorkAction::~LmOpenWorkAction() {
    delete m_menu;
}

void LmOpenWorkAction::retranslateUi() {
    setText(tr("&Open work"));
}

void LmOpenWorkAction::slotModelChanged() {
    setEnabled(m_menu->postFilterModel()->rowCount() > 0);
}
