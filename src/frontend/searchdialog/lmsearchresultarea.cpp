#include "frontend/searchdialog/lmsearchresultarea.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "util/tool.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <listkey.h>

namespace Search {

namespace {

/// The hits of one work, read when the work is shown: the lists never keep
/// a work, which a reload of the library may delete.
const int hitsRole = Qt::UserRole + 1;

} // namespace

LmSearchResultArea::LmSearchResultArea(QWidget* parent) : QWidget(parent) {
    m_moduleList = new QTreeWidget(this);
    m_moduleList->setObjectName(QStringLiteral("moduleResultView"));
    m_moduleList->setToolTip(tr("Works chosen for the search and the number of the hits in each work"));
    m_moduleList->setHeaderLabels({tr("Work"), tr("Hits")});
    m_moduleList->setRootIsDecorated(false);
    m_moduleList->header()->setStretchLastSection(false);
    m_moduleList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_moduleList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    m_resultList = new QTreeWidget(this);
    m_resultList->setObjectName(QStringLiteral("searchResultView"));
    m_resultList->setToolTip(tr("Search result of the selected work"));
    m_resultList->setHeaderLabels({tr("Results")});
    m_resultList->setRootIsDecorated(false);
    m_resultList->setUniformRowHeights(true);

    auto* const splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_moduleList);
    splitter->addWidget(m_resultList);
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_moduleList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { showHitsOf(current); });
}

void LmSearchResultArea::setSearchResult(const QList<CSwordModuleInfo*>& modules) {
    reset();
    for (CSwordModuleInfo* work : modules) {
        const sword::ListKey& hits = work->searchResult();
        QStringList keys;
        keys.reserve(static_cast<int>(hits.getCount()));
        for (long i = 0; i < hits.getCount(); ++i)
            keys << QString::fromUtf8(hits.getElement(i)->getText());
        auto* const item = new QTreeWidgetItem(m_moduleList, {work->name(), QString::number(keys.size())});
        item->setIcon(0, util::tool::getIconForModule(work));
        item->setData(0, hitsRole, keys);
    }
    if (m_moduleList->topLevelItemCount() > 0)
        m_moduleList->setCurrentItem(m_moduleList->topLevelItem(0));
}

void LmSearchResultArea::reset() {
    m_moduleList->clear();
    m_resultList->clear();
}

void LmSearchResultArea::showHitsOf(QTreeWidgetItem* workItem) {
    m_resultList->clear();
    if (workItem == nullptr)
        return;
    m_resultList->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    for (const QString& key : workItem->data(0, hitsRole).toStringList())
        items << new QTreeWidgetItem(QStringList{key});
    m_resultList->addTopLevelItems(items);
    m_resultList->setUpdatesEnabled(true);
    if (!items.isEmpty())
        m_resultList->setCurrentItem(items.first());
}

} // namespace Search
