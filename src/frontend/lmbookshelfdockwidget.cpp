/*
 * Sets up the dock around a tree model, a bookshelf widget that shows it and a context menu for
 * single works. Choices made in the tree or the menu leave as signals that carry the work; the
 * dock opens nothing itself. Two kinds of state live outside it: the grouping is read from the
 * settings at construction, and the check boxes are mapped onto the hidden flag of each work.
 */
#include "frontend/lmbookshelfdockwidget.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QAction>
#include <QActionGroup>
#include <QDataStream>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryFile>

LmBookshelfDockWidget* LmBookshelfDockWidget::m_instance = nullptr;

namespace {

typedef LmBookshelfTreeModel::Grouping Grouping;

// Used for the normal read and for the second look at the raw file, which must both name the same
// entry.
const char* const groupingKey = "GUI/MainWindow/Docks/Bookshelf/grouping";

/// Whether the stored grouping fails to read. QSettings drops the stream
/// status of a stored variant, so a damaged value reads back as an empty
/// (flat) grouping: the stored bytes are read again here. A copy of the
/// settings file, where stored variants read as byte arrays, hands them over
/// (the settings object caches the values it has parsed).
bool storedGroupingDamaged(QSettings* settings) {
    // Writes pending changes out first, so that the file read below matches what the settings
    // object holds.
    settings->sync();
    QFile original(settings->fileName());
    QTemporaryFile copy;
    // If either file cannot be opened, nothing proves damage and the empty grouping is taken as it
    // stands.
    if (!original.open(QIODevice::ReadOnly) || !copy.open())
        return false;
    QByteArray text = original.readAll();
    text.replace("@Variant(", "@ByteArray(");
    copy.write(text);
    // QSettings opens the copy by its name, so the bytes must have left this object's buffer
    // before that.
    copy.flush();

    QByteArray stored;
    {
        QSettings scratch(copy.fileName(), QSettings::IniFormat);
        scratch.setIniCodec(settings->iniCodec());
        stored = scratch.value(QLatin1String(groupingKey)).toByteArray();
    }
    QDataStream in(stored);
    in.setVersion(QDataStream::Qt_4_0); // the version QSettings stores variants with
    QVariant value;
    in >> value;
    // A cut-off value is caught by the stream status, one of another type by the type check. An
    // absent entry gives no bytes, so reading it runs past the end and counts as damaged too.
    return in.status() != QDataStream::Ok || value.userType() != qMetaTypeId<Grouping>();
}

} // anonymous namespace

LmBookshelfDockWidget::LmBookshelfDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags) {
    Q_ASSERT(!m_instance);
    m_instance = this;
    setObjectName(QStringLiteral("BookshelfDock"));

    m_treeModel = new LmBookshelfTreeModel(loadGroupingSetting(), this);
    m_treeModel->setDefaultChecked(LmBookshelfTreeModel::MODULE_HIDDEN);

    // The context menu is handed to the bookshelf widget below and so has to exist first.
    initMenus();

    m_bookshelfWidget = new LmBookshelfWidget(this);
    m_bookshelfWidget->setTreeModel(m_treeModel);
    if (CSwordBackend* backend = CPointers::backend())
        m_bookshelfWidget->setSourceModel(backend->model());
    m_bookshelfWidget->setItemContextMenu(m_itemContextMenu);
    m_bookshelfWidget->groupingBookshelfAction()->setVisible(false);
    setWidget(m_bookshelfWidget);

    connect(m_bookshelfWidget->treeView(), &LmBookshelfView::moduleActivated,
            this, &LmBookshelfDockWidget::slotModuleActivated);
    connect(m_treeModel, &LmBookshelfTreeModel::moduleChecked, this, &LmBookshelfDockWidget::slotModuleChecked);
    connect(m_treeModel, &LmBookshelfTreeModel::groupingOrderChanged,
            this, &LmBookshelfDockWidget::groupingOrderChanged);
    connect(m_bookshelfWidget->showHideAction(), &QAction::toggled, m_treeModel, [this](bool checkable) {
        // Boxes follow the hidden flags as they are now, also where another
        // view changed them.
        if (checkable) {
            QSet<CSwordModuleInfo*> shown;
            if (CSwordBackend* backend = CPointers::backend())
                for (CSwordModuleInfo* work : backend->moduleList())
                    if (!work->isHidden())
                        shown.insert(work);
            // The boxes get their state before the tree is made checkable.
            m_treeModel->setCheckedModules(shown);
        }
        m_treeModel->setCheckable(checkable);
    });

    retranslateUi();
}

LmBookshelfDockWidget::~LmBookshelfDockWidget() {
    if (m_instance == this)
        m_instance = nullptr;
}

void LmBookshelfDockWidget::initMenus() {
    m_itemContextMenu = new QMenu(this);
    m_itemContextMenu->setObjectName(QStringLiteral("bookshelfItemMenu"));
    m_itemActionGroup = new QActionGroup(this);
    // The group is not there to pick one of several; it brings the triggers of its actions
    // together in one slot.
    m_itemActionGroup->setExclusive(false);
    connect(m_itemActionGroup, &QActionGroup::triggered, this, &LmBookshelfDockWidget::slotItemActionTriggered);

    // Puts each new action into the group and the given menu. The order of the calls is the menu's
    // order: Open, Search, the Edit submenu, About.
    auto make = [this](QMenu* menu, const QString& icon) {
        auto* action = new QAction(this);
        if (!icon.isEmpty())
            action->setIcon(util::directory::getIcon(icon));
        m_itemActionGroup->addAction(action);
        menu->addAction(action);
        return action;
    };
    m_itemOpenAction = make(m_itemContextMenu, QString());
    m_itemSearchAction = make(m_itemContextMenu, CResMgr::mainIndex::search::icon);
    m_itemEditMenu = new QMenu(m_itemContextMenu);
    m_itemEditMenu->setIcon(util::directory::getIcon(CResMgr::mainIndex::editModuleMenu::icon));
    m_itemContextMenu->addMenu(m_itemEditMenu);
    m_itemEditPlainAction = make(m_itemEditMenu, CResMgr::mainIndex::editModulePlain::icon);
    m_itemEditHtmlAction = make(m_itemEditMenu, CResMgr::mainIndex::editModuleHTML::icon);
    m_itemAboutAction = make(m_itemContextMenu, CResMgr::mainIndex::aboutModule::icon);

    // One menu serves all works, so its search text and the state of Edit are set anew each time
    // it opens.
    connect(m_itemContextMenu, &QMenu::aboutToShow, this, &LmBookshelfDockWidget::slotPrepareItemContextMenu);
}

void LmBookshelfDockWidget::retranslateUi() {
    setWindowTitle(tr("Bookshelf"));
    m_itemOpenAction->setText(tr("&Open"));
    m_itemEditMenu->setTitle(tr("&Edit"));
    m_itemEditPlainAction->setText(tr("&Plain text"));
    m_itemEditHtmlAction->setText(tr("&HTML"));
    m_itemAboutAction->setText(tr("&About..."));
    // The search text contains the work's name and is therefore written there.
    slotPrepareItemContextMenu();
}

LmBookshelfTreeModel::Grouping LmBookshelfDockWidget::groupingOrder() const {
    return m_treeModel->groupingOrder();
}

LmBookshelfTreeModel::Grouping LmBookshelfDockWidget::loadGroupingSetting() const {
    QSettings* settings = CLMConfig::getConfig();
    // A missing entry gives an invalid variant, whose type is not Grouping, so it takes the
    // default as well.
    const QVariant value = settings->value(QLatin1String(groupingKey));
    if (value.userType() != qMetaTypeId<Grouping>())
        return LmBookshelfTreeModel::defaultGrouping();
    const Grouping grouping = value.value<Grouping>();
    // A damaged value leaves the list empty; an intact empty one means no grouping.
    if (grouping.isEmpty() && storedGroupingDamaged(settings))
        return LmBookshelfTreeModel::defaultGrouping();
    return grouping;
}

CSwordModuleInfo* LmBookshelfDockWidget::menuModule() const {
    // The work travels as a dynamic property of the menu and has to be set before the menu opens.
    // Unset, it reads as null, which callers must expect, as during construction.
    return m_itemContextMenu->property("LmModule").value<CSwordModuleInfo*>();
}

void LmBookshelfDockWidget::slotPrepareItemContextMenu() {
    CSwordModuleInfo* work = menuModule();
    // The name is shown as it is, never as a mnemonic.
    QString name = work ? work->name() : QString();
    // A name such as "Law & Prophets" becomes "Law && Prophets", which the menu draws with a
    // single ampersand.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    m_itemSearchAction->setText(tr("&Search in %1...").arg(name));
    m_itemEditMenu->setEnabled(work && work->isWritable());
}

void LmBookshelfDockWidget::slotItemActionTriggered(QAction* action) {
    CSwordModuleInfo* work = menuModule();
    if (!work)
        return;
    if (action == m_itemOpenAction)
        emit moduleOpenTriggered(work);
    else if (action == m_itemSearchAction)
        emit moduleSearchTriggered(work);
    else if (action == m_itemEditPlainAction)
        emit moduleEditPlainTriggered(work);
    else if (action == m_itemEditHtmlAction)
        emit moduleEditHtmlTriggered(work);
    else if (action == m_itemAboutAction)
        emit moduleAboutTriggered(work);
}

// Activation in the tree ends in the same signal as Open in the menu.
void LmBookshelfDockWidget::slotModuleActivated(CSwordModuleInfo* module) {
    emit moduleOpenTriggered(module);
}

void LmBookshelfDockWidget::slotModuleChecked(CSwordModuleInfo* module, bool checked) {
    // A ticked box means shown, so the flag is the opposite: checked true sets hidden to false.
    module->setHidden(!checked);
}
