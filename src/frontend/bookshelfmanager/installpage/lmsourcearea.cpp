/*
 * Shows what one install source offers as a checkable tree and keeps the set of ticked works for
 * its owner. A tree build is asked for by signal and runs later from the event loop: it opens a
 * private backend for the source, filters its works against the installed ones and copies them
 * into tree rows. The ticked works and the work list point into that backend, so all three are
 * replaced together. Each tick on a work, and each rebuild, reports the new count through
 * signalSelectionChanged().
 */
#include "frontend/bookshelfmanager/installpage/lmsourcearea.h"

#include "backend/lmmoduletreeitem.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/installpage/installedfilter.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/lmaboutmoduledialog.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/tool.h"
#include "util/tool.h"

#include <QApplication>
#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

// The queued connection lets createModuleTree() return before the slow build starts. A change of
// the installed works asks for a build too, since it can alter which works the filter lets
// through.
LmSourceArea::LmSourceArea(const QString& sourceName, QWidget* parent) : QWidget(parent), m_sourceName(sourceName) {
    setObjectName(sourceName);
    initView();
    connect(this, &LmSourceArea::signalCreateTree, this, &LmSourceArea::slotCreateTree, Qt::QueuedConnection);
    connect(CPointers::backend(), &CSwordBackend::sigSwordSetupChanged, this, &LmSourceArea::slotSwordSetupChanged);
}

// The pointers handed out by selectedModules() belong to this backend and end with it.
LmSourceArea::~LmSourceArea() {
    delete m_remoteBackend;
}

void LmSourceArea::initView() {
    auto* const mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    // The three buttons are only created here; LmSourceWidget::addSource() connects them through
    // the accessors.
    auto* const refreshLayout = new QHBoxLayout();
    m_refreshButton = new QPushButton(tr("Refresh..."), this);
    m_refreshButton->setObjectName(QStringLiteral("sourceRefreshButton"));
    m_refreshButton->setToolTip(tr("Refresh the list of works from this source"));
    m_refreshButton->setIcon(util::directory::getIcon(CResMgr::bookshelfmgr::installpage::refresh_icon));
    refreshLayout->addWidget(m_refreshButton);
    refreshLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_deleteButton = new QPushButton(tr("Delete..."), this);
    m_deleteButton->setObjectName(QStringLiteral("sourceDeleteButton"));
    m_deleteButton->setToolTip(tr("Delete this source"));
    m_deleteButton->setIcon(util::directory::getIcon(CResMgr::bookshelfmgr::installpage::delete_icon));
    refreshLayout->addWidget(m_deleteButton);
    m_addButton = new QPushButton(tr("Add..."), this);
    m_addButton->setObjectName(QStringLiteral("sourceAddButton"));
    m_addButton->setToolTip(tr("Add new source"));
    m_addButton->setIcon(util::directory::getIcon(CResMgr::bookshelfmgr::installpage::add_icon));
    refreshLayout->addWidget(m_addButton);
    mainLayout->addLayout(refreshLayout);

    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("sourceWorksTree"));
    m_view->setHeaderLabels(QStringList() << tr("Work") << tr("Description"));
    m_view->setColumnWidth(0, util::tool::mWidth(m_view, 20));
    mainLayout->addWidget(m_view);

    connect(m_view, &QTreeWidget::itemDoubleClicked, this, &LmSourceArea::slotItemDoubleClicked);
}

// The height leaves room for the button row and five times the height of the tree's header.
QSize LmSourceArea::sizeHint() const {
    return QSize(100, m_refreshButton->sizeHint().height() + m_view->header()->sizeHint().height() * 5);
}

// The flag records that a build was asked for, not that it is done, so a second tab change before
// the queued build runs does not ask again.
void LmSourceArea::initTreeFirstTime() {
    if (!m_treeAlreadyCreated) {
        createModuleTree();
        m_treeAlreadyCreated = true;
    }
}

void LmSourceArea::createModuleTree() {
    emit signalCreateTree();
}

// Later requests, such as one from slotSwordSetupChanged(), then reach no slot while the tab waits
// to be deleted.
void LmSourceArea::prepareRemove() {
    disconnect(this, &LmSourceArea::signalCreateTree, this, &LmSourceArea::slotCreateTree);
}

void LmSourceArea::slotSwordSetupChanged() {
    createModuleTree();
}

void LmSourceArea::slotCreateTree() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Filling the tree sets texts and check states, and each of these would call
    // slotSelectionChanged(). The slot is connected again once the tree is complete.
    disconnect(m_view, &QTreeWidget::itemChanged, this, &LmSourceArea::slotSelectionChanged);
    m_view->clear();
    // The ticked works belong to the backend deleted below, so they are forgotten first.
    m_checkedModules.clear();

    const sword::InstallSource source = instbackend::source(m_sourceName);
    delete m_remoteBackend;
    m_moduleList.clear();
    m_remoteBackend = instbackend::backend(source);
    Q_ASSERT(m_remoteBackend);
    m_moduleList = m_remoteBackend->moduleList();

    InstalledFilter alreadyInstalledFilter;
    const QList<LMModuleTreeItem::Filter*> filters{&alreadyInstalledFilter};
    // The node tree and its filter live only for this call; addChildren() copies what the rows
    // need.
    LMModuleTreeItem rootItem(filters, LMModuleTreeItem::CatLangMod, &m_moduleList);
    addChildren(m_view->invisibleRootItem(), &rootItem);

    connect(m_view, &QTreeWidget::itemChanged, this, &LmSourceArea::slotSelectionChanged);
    QApplication::restoreOverrideCursor();
    // Nothing is ticked in the new tree.
    emit signalSelectionChanged(m_sourceName, 0);
}

// Copies the nodes depth first, one row per node. Each row is attached to its parent as it is
// created, so the marking below can climb to its groups.
void LmSourceArea::addChildren(QTreeWidgetItem* widgetItem, LMModuleTreeItem* treeItem) {
    for (LMModuleTreeItem* const node : treeItem->children()) {
        auto* const item = new QTreeWidgetItem(widgetItem);
        item->setText(0, node->text());
        if (node->type() == LMModuleTreeItem::CategoryNode || node->type() == LMModuleTreeItem::LanguageNode) {
            // With auto-tristate, ticking a group ticks the rows below it, and a partly ticked
            // group shows the third state.
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate);
            item->setCheckState(0, Qt::Unchecked);
        }
        if (node->type() == LMModuleTreeItem::ModuleNode) {
            CSwordModuleInfo* const work = node->moduleInfo();
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(0, Qt::Unchecked);
            item->setText(1, work->config(CSwordModuleInfo::Description));

            // Stays empty when the work is not installed, and the tooltip is then built without an
            // installed version.
            QString installedVersion;
            if (const CSwordModuleInfo* const installed = CPointers::backend()->findModuleByName(work->name())) {
                installedVersion = QString::fromLatin1(installed->config(CSwordModuleInfo::Version).toLatin1());
                // An older version is installed: mark the work and its groups.
                const QBrush bg(QColor(255, 153, 153));
                for (QTreeWidgetItem* marked = item; marked && marked != m_view->invisibleRootItem();
                     marked = marked->parent()) {
                    marked->setBackground(0, bg);
                    marked->setBackground(1, bg);
                }
            }
            const QString tip = util::tool::remoteModuleToolTip(work, installedVersion);
            item->setToolTip(0, tip);
            item->setToolTip(1, tip);
        }
        addChildren(item, node);
    }
}

// Only a change in column 0 of a row without children counts. Ticking a group of three unticked
// works therefore gets here once per work and reports one more each time, as 1, 2 and 3 when
// nothing was ticked before.
void LmSourceArea::slotSelectionChanged(QTreeWidgetItem* item, int column) {
    if (item->childCount() != 0 || column != 0)
        return;
    // Rows hold no pointer to their work, so it is found by name: the text in column 0 has to
    // equal the work's name.
    for (CSwordModuleInfo* const work : m_moduleList) {
        if (work->name() != item->text(0))
            continue;
        if (item->checkState(0) == Qt::Checked)
            m_checkedModules.insert(work);
        else
            m_checkedModules.remove(work);
    }
    emit signalSelectionChanged(m_sourceName, m_checkedModules.count());
}

void LmSourceArea::slotItemDoubleClicked(QTreeWidgetItem* item, int /*column*/) {
    if (!m_remoteBackend)
        return;
    // A category or language row normally matches no work name, so a double click on it opens
    // nothing.
    if (CSwordModuleInfo* const work = m_remoteBackend->findModuleByName(item->text(0))) {
        auto* const dialog = new LMAboutModuleDialog(work, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        dialog->raise();
    }
}
