/*
 * Builds a panel with a name filter, a grouping button and a show/hide button above a tree of
 * works. Rows run from the source model through the owner's tree model, which groups them, into
 * the filter model that the view shows. The typed name and the show/hide toggle act on the filter
 * model, while a grouping choice acts on the tree model and the view's root decoration together.
 * Menu requests from the tree come back as global positions and open one of two popup menus.
 */
#include "frontend/lmbookshelfwidget.h"

#include "backend/bookshelfmodel/lmbookshelffiltermodel.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfview.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

LmBookshelfWidget::LmBookshelfWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      m_sourceModel(nullptr),
      m_treeModel(nullptr),
      m_postFilterModel(new LmBookshelfFilterModel(this)),
      m_itemContextMenu(nullptr) {
    // The order is fixed: initMenus() fills the menus with the actions, initWidgets() hangs the
    // grouping menu and the show/hide action on buttons, and retranslateUi() writes texts to
    // objects from all three.
    initActions();
    initMenus();
    initWidgets();
    retranslateUi();
}

void LmBookshelfWidget::setSourceModel(QAbstractItemModel* model) {
    Q_ASSERT(model);
    // Where Q_ASSERT is compiled out, a null model is ignored and the earlier one stays in use.
    if (!model)
        return;
    m_sourceModel = model;
    if (m_treeModel)
        m_treeModel->setSourceModel(model);
}

void LmBookshelfWidget::setTreeModel(LmBookshelfTreeModel* model) {
    Q_ASSERT(model);
    // Refused in every build, so that the refusal is the same everywhere.
    if (m_treeModel) {
        qWarning("LmBookshelfWidget: the tree model is set already; a second one is refused");
        return;
    }
    if (!model)
        return;
    m_treeModel = model;
    // The two setters may be called in either order: a source model that came first is passed on
    // here, one that comes later is passed on by setSourceModel().
    if (m_sourceModel)
        model->setSourceModel(m_sourceModel);
    m_postFilterModel->setSourceModel(model);
    // With an empty grouping the works are the top rows and need no expanders, so the root
    // decoration is switched off.
    m_treeView->setRootIsDecorated(!model->groupingOrder().isEmpty());
}

void LmBookshelfWidget::initActions() {
    m_groupingActionGroup = new QActionGroup(this);
    m_groupingActionGroup->setExclusive(true);
    connect(m_groupingActionGroup, &QActionGroup::triggered,
            this, &LmBookshelfWidget::slotGroupingActionTriggered);

    // The actions get no text here; retranslateUi() supplies it.
    auto makeGrouping = [this]() {
        auto* action = new QAction(this);
        action->setCheckable(true);
        m_groupingActionGroup->addAction(action);
        return action;
    };
    m_groupingBookshelfAction = makeGrouping();
    // setChecked() does not emit triggered(), so slotGroupingActionTriggered() does not run here.
    // The dock is first asked for its grouping when this action is triggered.
    m_groupingBookshelfAction->setChecked(true);
    m_groupingCatLangAction = makeGrouping();
    m_groupingCatAction = makeGrouping();
    m_groupingLangCatAction = makeGrouping();
    m_groupingLangAction = makeGrouping();
    m_groupingNoneAction = makeGrouping();

    m_showHideAction = new QAction(this);
    m_showHideAction->setIcon(util::directory::getIcon(QStringLiteral("layer-visible-on.svg")));
    m_showHideAction->setCheckable(true);
    // toggled() fires for the menu, the button and setChecked() alike, so the filter model follows
    // the action however it is switched.
    connect(m_showHideAction, &QAction::toggled, m_postFilterModel, &LmBookshelfFilterModel::setShowHidden);
}

void LmBookshelfWidget::initMenus() {
    m_groupingMenu = new QMenu(this);
    m_groupingMenu->setIcon(util::directory::getIcon(CResMgr::mainIndex::grouping::icon));
    m_groupingMenu->addAction(m_groupingBookshelfAction);
    m_groupingMenu->addSeparator();
    m_groupingMenu->addAction(m_groupingCatLangAction);
    m_groupingMenu->addAction(m_groupingCatAction);
    m_groupingMenu->addAction(m_groupingLangCatAction);
    m_groupingMenu->addAction(m_groupingLangAction);
    m_groupingMenu->addAction(m_groupingNoneAction);

    m_contextMenu = new QMenu(this);
    m_contextMenu->addMenu(m_groupingMenu);
    m_contextMenu->addAction(m_showHideAction);

    // Until the owner sets a menu for works, they get the same menu as the rest of the tree.
    m_itemContextMenu = m_contextMenu;
}

void LmBookshelfWidget::initWidgets() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(3, 0, 0, 0);
    m_nameFilterLabel = new QLabel(this);
    row->addWidget(m_nameFilterLabel);
    m_nameFilterEdit = new QLineEdit(this);
    m_nameFilterEdit->setObjectName(QStringLiteral("bookshelfNameFilter"));
    m_nameFilterEdit->installEventFilter(this);
    // The buddy makes the mnemonic in the label text move the focus to the edit.
    m_nameFilterLabel->setBuddy(m_nameFilterEdit);
    row->addWidget(m_nameFilterEdit);

    m_groupingButton = new QToolButton(this);
    m_groupingButton->setObjectName(QStringLiteral("bookshelfGroupingButton"));
    m_groupingButton->setPopupMode(QToolButton::InstantPopup);
    m_groupingButton->setMenu(m_groupingMenu);
    m_groupingButton->setIcon(m_groupingMenu->icon());
    m_groupingButton->setAutoRaise(true);
    row->addWidget(m_groupingButton);

    m_showHideButton = new QToolButton(this);
    m_showHideButton->setObjectName(QStringLiteral("bookshelfShowHideButton"));
    // The button takes its icon, text and checked state from the action, which is why
    // retranslateUi() sets no text on it.
    m_showHideButton->setDefaultAction(m_showHideAction);
    m_showHideButton->setAutoRaise(true);
    row->addWidget(m_showHideButton);
    layout->addLayout(row);

    m_treeView = new LmBookshelfView(this);
    m_treeView->setObjectName(QStringLiteral("bookshelfTree"));
    // The view is tied to the filter model for good; setTreeModel() later fills that model from
    // behind.
    m_treeView->setModel(m_postFilterModel);
    layout->addWidget(m_treeView);

    // textEdited() reports typing only; a setText() from code leaves the filter as it was.
    connect(m_nameFilterEdit, &QLineEdit::textEdited,
            m_postFilterModel, &LmBookshelfFilterModel::setNameFilterFixedString);
    connect(m_treeView, &LmBookshelfView::contextMenuActivated, this, &LmBookshelfWidget::slotShowContextMenu);
    connect(m_treeView, &LmBookshelfView::moduleContextMenuActivated,
            this, &LmBookshelfWidget::slotShowItemContextMenu);
}

void LmBookshelfWidget::retranslateUi() {
    m_nameFilterLabel->setText(tr("Fi&lter:"));
    m_groupingButton->setText(tr("Grouping"));
    m_groupingButton->setToolTip(tr("Change the grouping of items in the bookshelf."));
    m_groupingMenu->setTitle(tr("Grouping"));
    m_groupingBookshelfAction->setText(tr("Use grouping from bookshelf dock"));
    m_groupingCatLangAction->setText(tr("Category/Language"));
    m_groupingCatAction->setText(tr("Category"));
    m_groupingLangCatAction->setText(tr("Language/Category"));
    m_groupingLangAction->setText(tr("Language"));
    m_groupingNoneAction->setText(tr("No grouping"));
    m_showHideAction->setText(tr("Show/hide works"));
}

// Without a tree model only the decoration changes, and setTreeModel() later sets it again from
// the grouping of the model it receives.
void LmBookshelfWidget::setGrouping(const LmBookshelfTreeModel::Grouping& grouping) {
    if (m_treeModel)
        m_treeModel->setGroupingOrder(grouping);
    m_treeView->setRootIsDecorated(!grouping.isEmpty());
}

void LmBookshelfWidget::slotGroupingActionTriggered(QAction* action) {
    typedef LmBookshelfTreeModel M;
    if (action == m_groupingBookshelfAction) {
        LmBookshelfDockWidget* dock = LmBookshelfDockWidget::getInstance();
        Q_ASSERT(dock);
        if (!dock)
            return;
        // Triggering this action again while it is checked must not add a second connection, or
        // each change in the dock would regroup the tree twice.
        if (!m_dockGroupingConnection) {
            m_dockGroupingConnection = connect(dock, &LmBookshelfDockWidget::groupingOrderChanged, this,
                                               [this](const M::Grouping& g) { setGrouping(g); });
        }
        // The signal reports later changes only, so the dock's present order is fetched at once.
        setGrouping(dock->groupingOrder());
        return;
    }
    // A grouping of the widget's own ends the link to the dock; otherwise the next change there
    // would overwrite it. The cleared handle tests false, so a later return to the dock's grouping
    // connects anew.
    disconnect(m_dockGroupingConnection);
    m_dockGroupingConnection = QMetaObject::Connection();
    // "No grouping" matches no branch below and leaves the list empty, which gives a flat tree.
    // The two combined choices differ only in the order of their entries.
    M::Grouping grouping;
    if (action == m_groupingCatAction)
        grouping << M::GROUP_CATEGORY;
    else if (action == m_groupingCatLangAction)
        grouping << M::GROUP_CATEGORY << M::GROUP_LANGUAGE;
    else if (action == m_groupingLangAction)
        grouping << M::GROUP_LANGUAGE;
    else if (action == m_groupingLangCatAction)
        grouping << M::GROUP_LANGUAGE << M::GROUP_CATEGORY;
    setGrouping(grouping);
}

// Lets the user steer the tree while the focus stays in the name filter: letters reach the edit,
// but Down after them goes to the tree. Returning true keeps the edit from handling the same key
// too.
bool LmBookshelfWidget::eventFilter(QObject* object, QEvent* event) {
    if (object == m_nameFilterEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
            QApplication::sendEvent(m_treeView, key);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(object, event);
}

void LmBookshelfWidget::slotShowContextMenu(const QPoint& pos) {
    m_contextMenu->popup(pos);
}

void LmBookshelfWidget::slotShowItemContextMenu(CSwordModuleInfo* module, const QPoint& pos) {
    // The item menu is a guarded pointer and becomes null when its menu is deleted or null was
    // set; the general menu then steps in.
    QMenu* menu = m_itemContextMenu ? m_itemContextMenu.data() : m_contextMenu;
    // popup() returns before anything is chosen, so the work travels as a property of the menu. It
    // must be set first, because the menu emits aboutToShow() during popup().
    menu->setProperty("LmModule", QVariant::fromValue(module));
    menu->popup(pos);
}
