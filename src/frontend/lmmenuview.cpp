/*
 * Turns an item model into a menu afresh at each opening. slotAboutToShow() drops the last build,
 * then buildMenu() walks the rows and lets the virtual factories make an action for each leaf and
 * a submenu for each inner row. A map ties each leaf action to its row, and slotActionTriggered()
 * uses it to report a choice as an index. Closing only takes the entries out of the menu; the
 * objects remain until the next build, a new model or destruction.
 */
#include "frontend/lmmenuview.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QTimer>

namespace {

// Display texts are shown as they are, never as mnemonics.
QString menuText(const QString& text) {
    QString t(text);
    // A doubled ampersand is drawn as one: "A & B" becomes "A && B" and shows as "A & B".
    t.replace(QLatin1Char('&'), QLatin1String("&&"));
    return t;
}

// QAction and QMenu share these setters by name but not through a base class, hence the template.
// A role without data leaves the target's value alone.
template <class T>
void takeRoles(T* target, const QModelIndex& index) {
    QVariant v = index.data(Qt::DecorationRole);
    if (v.canConvert<QIcon>())
        target->setIcon(v.value<QIcon>());
    v = index.data(Qt::ToolTipRole);
    if (v.canConvert<QString>())
        target->setToolTip(v.toString());
    v = index.data(Qt::StatusTipRole);
    if (v.canConvert<QString>())
        target->setStatusTip(v.toString());
    v = index.data(Qt::WhatsThisRole);
    if (v.canConvert<QString>())
        target->setWhatsThis(v.toString());
}

} // anonymous namespace

LmMenuView::LmMenuView(QWidget* parent) : QMenu(parent), m_actions(nullptr) {
    connect(this, &QMenu::aboutToShow, this, &LmMenuView::slotAboutToShow);
    connect(this, &QMenu::aboutToHide, this, &LmMenuView::slotAboutToHide);
    // QMenu also emits this for actions in its submenus, so one connection serves all levels.
    connect(this, qOverload<QAction*>(&QMenu::triggered), this, &LmMenuView::slotActionTriggered);
}

LmMenuView::~LmMenuView() {
    deleteBuild();
}

void LmMenuView::setModel(QAbstractItemModel* model) {
    m_model = model;
    deleteBuild();
    // The old index belongs to the old model, so setParentIndex() has to be called after
    // setModel().
    m_parentIndex = QPersistentModelIndex();
}

void LmMenuView::setParentIndex(const QModelIndex& parent) {
    if (parent.isValid() && parent.model() != m_model)
        return;
    m_parentIndex = parent;
}

// Entries a subclass adds here stand above the rows, those of postBuildMenu() below. Both are
// taken out after closing along with the rows, so they have to be added at each opening.
void LmMenuView::preBuildMenu() {}

void LmMenuView::postBuildMenu() {}

QAction* LmMenuView::newAction(QMenu* parentMenu, const QModelIndex& index) {
    auto* action = new QAction(parentMenu);
    const QVariant text = index.data(Qt::DisplayRole);
    if (text.canConvert<QString>())
        action->setText(menuText(text.toString()));
    takeRoles(action, index);
    if (index.flags() & Qt::ItemIsUserCheckable)
        action->setCheckable(true);
    // A row without a check state leaves ok false and the action unchecked; a partially checked
    // row counts as unchecked.
    bool ok = false;
    const int state = index.data(Qt::CheckStateRole).toInt(&ok);
    if (ok)
        action->setChecked(state == Qt::Checked);
    return action;
}

QMenu* LmMenuView::newMenu(QMenu* parentMenu, const QModelIndex& index) {
    auto* menu = new QMenu(parentMenu);
    const QVariant text = index.data(Qt::DisplayRole);
    if (text.canConvert<QString>())
        menu->setTitle(menuText(text.toString()));
    takeRoles(menu, index);
    return menu;
}

// Deleting a submenu also deletes the actions it owns, which stand later in m_built. The guarded
// pointers turn null by then, so nothing is deleted twice.
void LmMenuView::deleteBuild() {
    // Entries of an earlier build are deleted only here, never while the
    // menu closes.
    for (const QPointer<QObject>& object : m_built)
        delete object.data();
    m_built.clear();
    delete m_actions;
    m_actions = nullptr;
    m_indexMap.clear();
}

void LmMenuView::slotAboutToShow() {
    deleteBuild();
    preBuildMenu();
    if (m_model) {
        m_actions = new QActionGroup(this);
        // Action groups are exclusive by default, which would let only one checkable row stay
        // checked.
        m_actions->setExclusive(false);
        buildMenu(this, m_parentIndex);
    }
    postBuildMenu();
}

void LmMenuView::buildMenu(QMenu* menu, const QModelIndex& parentIndex) {
    Q_ASSERT(m_model && m_actions);
    if (!m_model || !m_actions)
        return;
    const int rows = m_model->rowCount(parentIndex);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model->index(row, 0, parentIndex);
        // A group without children counts as a leaf too and becomes an action.
        if (m_model->rowCount(index) < 1) {
            // A factory may return null to leave a row out, for an inner row together with its
            // children.
            if (QAction* action = newAction(menu, index)) {
                // The persistent index follows its row if the model changes while the menu is
                // open.
                m_indexMap.insert(action, QPersistentModelIndex(index));
                m_actions->addAction(action);
                menu->addAction(action);
                m_built.append(action);
            }
        } else if (QMenu* subMenu = newMenu(menu, index)) {
            menu->addMenu(subMenu);
            m_built.append(subMenu);
            buildMenu(subMenu, index);
        }
    }
}

void LmMenuView::slotAboutToHide() {
    // A chosen action is delivered after the menu hides, and only while it
    // is still an entry: remove the entries on the next turn of the event
    // loop. The objects live until the next build.
    QList<QPointer<QAction>> entries;
    for (QAction* action : actions())
        entries << action;
    // If the menu opens again before this runs, the old actions are already deleted and their
    // pointers null, so the new entries stay.
    QTimer::singleShot(0, this, [this, entries] {
        for (const QPointer<QAction>& action : entries)
            if (action)
                removeAction(action);
    });
}

void LmMenuView::slotActionTriggered(QAction* action) {
    const auto it = m_indexMap.constFind(action);
    Q_ASSERT(it != m_indexMap.constEnd());
    if (it == m_indexMap.constEnd())
        return;
    // Copied out of the map, since a receiver may cause a rebuild that clears it. If the row has
    // gone meanwhile, nothing is emitted.
    const QPersistentModelIndex index = it.value();
    if (index.isValid())
        emit triggered(QModelIndex(index));
}
