/*
 * Shows the installed works in two groups, with and without a search index, and creates or deletes
 * indexes for the ticked ones. The tree holds only work names and check marks; both actions look
 * the works up in the backend by name and then have populateModuleList() rebuild the tree from the
 * backend's current state. A change of the installed works triggers the same rebuild. The checkbox
 * for orphaned indexes is separate from this: it is read from the configuration at construction
 * and written back at destruction.
 */
#include "frontend/bookshelfmanager/indexpage/lmindexpage.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmoduleindexdialog.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/tool.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

LmIndexPage::LmIndexPage(QWidget* parent) : LmConfigPage(parent) {
    // The base class must have installed a vertical box layout by now; this page appends its
    // widgets to it.
    auto* const mainLayout = qobject_cast<QVBoxLayout*>(layout());
    Q_ASSERT(mainLayout);

    m_autoDeleteOrphanedIndicesBox =
        new QCheckBox(tr("Automatically delete orphaned indexes when Lumora starts"), this);
    m_autoDeleteOrphanedIndicesBox->setObjectName(QStringLiteral("autoDeleteOrphanedIndicesBox"));
    m_autoDeleteOrphanedIndicesBox->setToolTip(
        tr("If selected, those indexes which have no corresponding work will be deleted when Lumora starts"));
    m_autoDeleteOrphanedIndicesBox->setChecked(CLMConfig::get(CLMConfig::autoDeleteOrphanedIndices));
    mainLayout->addWidget(m_autoDeleteOrphanedIndicesBox);

    m_moduleList = new QTreeWidget(this);
    m_moduleList->setObjectName(QStringLiteral("indexWorksTree"));
    m_moduleList->setRootIsDecorated(true);
    m_moduleList->setHeaderLabels(QStringList() << tr("Work") << tr("Index size"));
    m_moduleList->setColumnWidth(0, util::tool::mWidth(m_moduleList, 20));
    // Without sorting the rows keep the order in which they are created: the indexed group first,
    // and the works as the backend lists them.
    m_moduleList->setSortingEnabled(false);
    mainLayout->addWidget(m_moduleList);

    auto* const buttonLayout = new QHBoxLayout();
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_deleteButton = new QPushButton(tr("Delete"), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteIndicesButton"));
    m_deleteButton->setToolTip(tr("Delete the selected indexes"));
    m_deleteButton->setIcon(util::directory::getIcon(CResMgr::bookshelfmgr::indexpage::delete_icon));
    buttonLayout->addWidget(m_deleteButton);
    m_createButton = new QPushButton(tr("Create..."), this);
    m_createButton->setObjectName(QStringLiteral("createIndicesButton"));
    m_createButton->setToolTip(tr("Create new indexes for the selected works"));
    m_createButton->setIcon(util::directory::getIcon(CResMgr::bookshelfmgr::indexpage::create_icon));
    buttonLayout->addWidget(m_createButton);
    mainLayout->addLayout(buttonLayout);

    connect(m_createButton, &QPushButton::clicked, this, &LmIndexPage::createIndices);
    connect(m_deleteButton, &QPushButton::clicked, this, &LmIndexPage::deleteIndices);
    connect(CPointers::backend(), &CSwordBackend::sigSwordSetupChanged, this, &LmIndexPage::slotSwordSetupChanged);

    // Comes after the tree widget has been created, which it fills; the two group pointers are
    // null until then.
    populateModuleList();
}

LmIndexPage::~LmIndexPage() {
    // The setting is stored only here, not when the box is clicked, so other code sees a change
    // once the page has been destroyed.
    CLMConfig::set(CLMConfig::autoDeleteOrphanedIndices, m_autoDeleteOrphanedIndicesBox->isChecked());
}

const QIcon& LmIndexPage::icon() const {
    return util::directory::getIcon(CResMgr::bookshelfmgr::indexpage::icon);
}

QString LmIndexPage::label() const {
    return tr("Create new search indexes and delete created indexes for the installed works.");
}

QString LmIndexPage::header() const {
    return tr("Search Indexes");
}

// Rebuilds the tree from nothing, so ticks set by the user fall back to the defaults: unindexed
// works ticked, indexed ones not. Create therefore covers every unindexed work unless some are
// unticked, while Delete does nothing until one is ticked.
void LmIndexPage::populateModuleList() {
    // This deletes the rows, including both groups, so the two group pointers are stale until they
    // are assigned again below.
    m_moduleList->clear();

    m_modsWithIndices = new QTreeWidgetItem(m_moduleList);
    m_modsWithIndices->setText(0, tr("Indexed Works"));
    // With the automatic tristate a group shows the combined state of its works, and ticking the
    // group ticks or unticks them all.
    m_modsWithIndices->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate);
    m_modsWithIndices->setExpanded(true);

    m_modsWithoutIndices = new QTreeWidgetItem(m_moduleList);
    m_modsWithoutIndices->setText(0, tr("Unindexed Works"));
    m_modsWithoutIndices->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate);
    m_modsWithoutIndices->setExpanded(true);

    for (CSwordModuleInfo* const work : CPointers::backend()->moduleList()) {
        QTreeWidgetItem* item;
        if (work->hasIndex()) {
            item = new QTreeWidgetItem(m_modsWithIndices);
            item->setText(0, work->name());
            // The shift divides by 1024 and rounds down: 5000 bytes show as 4 KiB, and anything
            // below 1024 as 0.
            item->setText(1, QStringLiteral("%1 ").arg(work->indexSize() >> 10) + tr("KiB"));
            item->setCheckState(0, Qt::Unchecked);
        } else {
            item = new QTreeWidgetItem(m_modsWithoutIndices);
            item->setText(0, work->name());
            item->setText(1, QStringLiteral("0 ") + tr("KiB"));
            item->setCheckState(0, Qt::Checked);
        }
        // The flags leave out selection, so the check mark is the only way to choose a work.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }
    // An empty group has no children to take its state from.
    for (QTreeWidgetItem* const group : {m_modsWithIndices, m_modsWithoutIndices})
        if (group->childCount() == 0)
            group->setCheckState(0, Qt::Unchecked);
}

void LmIndexPage::createIndices() {
    QList<CSwordModuleInfo*> moduleList;
    for (int i = 0; i < m_modsWithoutIndices->childCount(); ++i) {
        const QTreeWidgetItem* const item = m_modsWithoutIndices->child(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        // The first column is the lookup key, so it must hold the unaltered work name. A name that
        // the backend no longer knows is skipped.
        if (CSwordModuleInfo* const work = CPointers::backend()->findModuleByName(item->text(0)))
            moduleList.append(work);
    }
    if (moduleList.isEmpty())
        return;
    CModuleIndexDialog::getInstance()->indexAllModules(moduleList);
    // Each work is asked again whether it has an index, so one that ended up without stays among
    // the unindexed works.
    populateModuleList();
}

// Deletes straight away, without asking for confirmation.
void LmIndexPage::deleteIndices() {
    bool indicesDeleted = false;
    for (int i = 0; i < m_modsWithIndices->childCount(); ++i) {
        const QTreeWidgetItem* const item = m_modsWithIndices->child(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        if (CSwordModuleInfo* const work = CPointers::backend()->findModuleByName(item->text(0))) {
            work->deleteIndex();
            indicesDeleted = true;
        }
    }
    // Rebuilding has to wait until the loop is done, because it deletes the very rows the loop is
    // reading.
    if (indicesDeleted)
        populateModuleList();
}

// The rows hold names and no module pointers, so works replaced by the backend leave nothing
// dangling here; the rebuild only brings the list up to date.
void LmIndexPage::slotSwordSetupChanged() {
    populateModuleList();
}
