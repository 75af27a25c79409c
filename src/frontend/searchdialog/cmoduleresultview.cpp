/*
 * Lists the searched works with their hit counts and signals which work or word is current.
 * setupTree() reads the results the works already hold; for a search with "strong:" it lets a
 * StrongsResultClass group the hits and adds a child row for each group. A change of the current
 * item runs executed(), which finds the work or group again by the row's text and emits the
 * signals. The actions of the context menu all end in exportResult(). The groups are owned by
 * m_strongsResults until they are replaced or cleared, or the view is destroyed.
 */
#include "frontend/searchdialog/cmoduleresultview.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cexportmanager.h"
#include "frontend/searchdialog/strongsresultclass.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/tool.h"
#include "util/tool.h"

#include <QAbstractItemDelegate>
#include <QContextMenuEvent>
#include <QDebug>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <iterator>

#include <listkey.h>

namespace Search {

CModuleResultView::CModuleResultView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("moduleResultView"));
    m_size = QSize(util::tool::mWidth(this, 13), util::tool::mWidth(this, 5));
    setToolTip(tr("Works chosen for the search and the number of the hits in each work"));
    setHeaderLabels({tr("Work"), tr("Hits")});
    // First widths only; fitColumns() replaces them once setupTree() has filled the tree.
    setColumnWidth(0, util::tool::mWidth(this, 8));
    setColumnWidth(1, util::tool::mWidth(this, 4));
    setRootIsDecorated(false);

    m_popup = new QMenu(this);
    // The submenus are children of m_popup, which is a child of the view, so Qt deletes them all
    // with it.
    m_copyMenu = new QMenu(tr("Copy..."), m_popup);
    m_copyMenu->setIcon(util::directory::getIcon(CResMgr::searchdialog::result::moduleList::copyMenu::icon));
    m_copyReferenceOnly = m_copyMenu->addAction(tr("Reference only"), this, &CModuleResultView::copyResult);
    m_copyWithText = m_copyMenu->addAction(tr("Reference with text"), this, &CModuleResultView::copyResultWithText);
    m_popup->addMenu(m_copyMenu);
    m_saveMenu = new QMenu(tr("Save..."), m_popup);
    m_saveMenu->setIcon(util::directory::getIcon(CResMgr::searchdialog::result::moduleList::saveMenu::icon));
    m_saveReferenceOnly = m_saveMenu->addAction(tr("Reference only"), this, &CModuleResultView::saveResult);
    m_saveWithText = m_saveMenu->addAction(tr("Reference with text"), this, &CModuleResultView::saveResultWithText);
    m_popup->addMenu(m_saveMenu);
    m_printMenu = new QMenu(tr("Print..."), m_popup);
    m_printMenu->setIcon(util::directory::getIcon(CResMgr::searchdialog::result::moduleList::printMenu::icon));
    m_printWithText = m_printMenu->addAction(tr("Reference with text"), this, &CModuleResultView::printResult);
    m_popup->addMenu(m_printMenu);

    // Covers moves by keyboard as well as clicks.
    connect(this, &QTreeWidget::currentItemChanged, this, &CModuleResultView::executed);
}

CModuleResultView::~CModuleResultView() { qDeleteAll(m_strongsResults); }

void CModuleResultView::clearResults() {
    clear();
    qDeleteAll(m_strongsResults);
    // Without this the map would keep pointers to deleted groups, which executed() could then use.
    m_strongsResults.clear();
}

void CModuleResultView::setupTree(const QList<CSwordModuleInfo*>& modules, const QString& searchedText) {
    clearResults();
    bool strongs = false;
    QString number;
    const int at = searchedText.indexOf(QLatin1String("strong:"));
    if (at >= 0) {
        strongs = true;
        // 7 is the length of "strong:". In "strong:H123 love" the number starts at 7 and the blank
        // is at 11, so 4 characters are taken: "H123". Without a blank the rest of the text is the
        // number. Only the first "strong:" in the text counts.
        const int start = at + 7;
        const int blank = searchedText.indexOf(QLatin1Char(' '), start);
        number = blank < 0 ? searchedText.mid(start) : searchedText.mid(start, blank - start);
    }
    // The grouping processes events, and a reload of the library then
    // deletes the works and empties this tree: stop at once.
    QList<QPointer<CSwordModuleInfo>> works;
    for (CSwordModuleInfo* work : modules)
        works.append(work);
    for (const QPointer<CSwordModuleInfo>& work : works) {
        if (!work)
            return;
        const int count = work->searchResultCount();
        // Filled before it joins the tree, which then tells its view once.
        auto* const item = new QTreeWidgetItem({work->name(), QString::number(count)});
        item->setIcon(0, util::tool::getIconForModule(work));
        // Added before the grouping starts, so that a reload which empties the tree deletes this
        // row with the others.
        addTopLevelItem(item);
        if (strongs)
            setupStrongsResults(work, item, number);
    }
    // Only word rows need the expand marks. Set before fitColumns(), which counts one more level
    // of indentation for them.
    setRootIsDecorated(strongs);
    fitColumns();
}

// Makes each column as wide as its header or its widest cell. A cell needs the advance of its
// text, a fixed extra for what the delegate draws around it and, in column 0, the indentation. The
// extra is asked from the delegate once for each kind of cell; after that only texts are measured,
// and repeated texts come from m_advances.
void CModuleResultView::fitColumns() {
    const QStyleOptionViewItem options = viewOptions();
    const QFontMetrics metrics(font());
    if (m_headerWidths.size() != columnCount()) {
        m_headerWidths.clear();
        for (int column = 0; column < columnCount(); ++column)
            m_headerWidths << header()->sectionSizeHint(column);
    }
    m_fittedColumnsWidth = 0;
    for (int column = 0; column < columnCount(); ++column) {
        int width = m_headerWidths.at(column);
        for (QTreeWidgetItemIterator it(this); *it; ++it) {
            const QString text = (*it)->text(column);
            auto known = m_advances.constFind(text);
            if (known == m_advances.constEnd()) {
                // Keeps the cache bounded: once it holds more than 512 texts it is emptied before
                // the next one goes in.
                if (m_advances.size() > 512)
                    m_advances.clear();
                known = m_advances.insert(text, metrics.horizontalAdvance(text));
            }
            const int advance = *known;
            const bool icon = !(*it)->icon(column).isNull();
            // Column 0 uses slots 0 and 1, all later columns share 2 and 3; the odd slot is for
            // cells with an icon. A count in column 1 without an icon thus uses 1 * 2 + 0 = 2. A
            // negative value means not asked yet.
            int& extra = m_cellExtra[qMin(column, 1) * 2 + (icon ? 1 : 0)];
            if (extra < 0) {
                const QModelIndex index = indexFromItem(*it, column);
                // What remains of the delegate's width without the text. It is kept at zero or
                // above, since a negative value would read as not asked yet.
                extra = qMax(0, itemDelegate(index)->sizeHint(options, index).width() - advance);
            }
            int itemWidth = advance + extra;
            if (column == 0) {
                // A word row in a decorated tree has depth 2: one for the marks and one for its
                // parent. With an advance of 60, an extra of 10 and an indentation of 20 it needs
                // 60 + 10 + 40 = 110.
                int depth = rootIsDecorated() ? 1 : 0;
                for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
                    ++depth;
                itemWidth += depth * indentation();
            }
            width = qMax(width, itemWidth);
        }
        setColumnWidth(column, width);
        m_fittedColumnsWidth += width;
    }
}

void CModuleResultView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // All three caches depend on the font and style. The next fitColumns() fills them again;
        // until then the columns keep their widths.
        m_headerWidths.clear();
        m_advances.clear();
        std::fill(std::begin(m_cellExtra), std::end(m_cellExtra), -1);
    }
    QTreeWidget::changeEvent(event);
}

// Adds a row below the parent for each word group of one work. Building the groups can process
// events, so neither the module nor the parent may be touched before the check that the work is
// still alive.
void CModuleResultView::setupStrongsResults(CSwordModuleInfo* module, QTreeWidgetItem* parent,
                                            const QString& number) {
    const QPointer<CSwordModuleInfo> alive(module);
    auto* const groups = new StrongsResultClass(module, number);
    if (!alive) {
        // Reloaded meanwhile: the tree and its items are gone.
        delete groups;
        return;
    }
    // Grouping the same work again replaces its old groups. take() gives null when there are none,
    // which delete accepts.
    delete m_strongsResults.take(module);
    m_strongsResults.insert(module, groups);
    for (int i = 0; i < groups->Count(); ++i)
        new QTreeWidgetItem(parent, {groups->keyText(i), QString::number(groups->keyCount(i))});
}

CSwordModuleInfo* CModuleResultView::activeModule() {
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return nullptr;
    // A word row lies below its work, and only the top row carries the work's name.
    while (item->parent())
        item = item->parent();
    return CPointers::backend()->findModuleByName(item->text(0));
}

// Takes the row for a work if the backend knows its text as a name, else for a word below the
// active work. moduleChanged() goes out before the signal with the selection, and alone when no
// item is current.
void CModuleResultView::executed(QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (!current) {
        emit moduleChanged();
        return;
    }
    if (CSwordModuleInfo* const work = CPointers::backend()->findModuleByName(current->text(0))) {
        emit moduleChanged();
        emit moduleSelected(work);
        return;
    }
    CSwordModuleInfo* const active = activeModule();
    // Null for a work that has no groups; no signal is sent then.
    StrongsResultClass* const groups = m_strongsResults.value(active);
    if (!groups)
        return;
    for (int i = 0; i < groups->Count(); ++i) {
        // The row stores no index, so its group is found by comparing texts.
        if (groups->keyText(i) == current->text(0)) {
            emit moduleChanged();
            emit strongsSelected(active, groups->getKeyList(i));
            return;
        }
    }
}

void CModuleResultView::contextMenuEvent(QContextMenuEvent* event) {
    qDebug("CModuleResultView::showPopup");
    // The chosen action works on the current item, whatever the position of the menu.
    m_popup->exec(event->globalPos());
}

// The kind is 0 or 1 to copy, 2 or 3 to save and 4 to print. Of the first four, the odd ones add
// the text to the references.
void CModuleResultView::exportResult(int kind) {
    // With a word row current this is the work above it, so all hits of the work are exported, not
    // only those of the word.
    CSwordModuleInfo* const work = activeModule();
    if (!work)
        return;
    // A copy, so that nothing the export does to its list changes the work's own result.
    sword::ListKey hits;
    hits.copyFrom(work->searchResult());
    const bool copy = kind < 2;
    const bool print = kind == 4;
    const QString caption = copy ? tr("Copy search result...")
                                 : print ? tr("Print search result...") : tr("Save search result...");
    const QString label = copy ? tr("Copying search result")
                               : print ? tr("Printing search result") : tr("Saving search result");
    CExportManager manager(caption, true, label, CLMConfig::getFilterOptionDefaults(),
                           CLMConfig::getDisplayOptionDefaults());
    switch (kind) {
    case 0: manager.copyKeyList(&hits, work, CExportManager::FormatText, false); break;
    case 1: manager.copyKeyList(&hits, work, CExportManager::FormatText, true); break;
    case 2: manager.saveKeyList(&hits, work, CExportManager::FormatText, false); break;
    case 3: manager.saveKeyList(&hits, work, CExportManager::FormatText, true); break;
    default:
        manager.printKeyList(&hits, work, CLMConfig::getDisplayOptionDefaults(),
                             CLMConfig::getFilterOptionDefaults());
        break;
    }
}

void CModuleResultView::copyResult() { exportResult(0); }
void CModuleResultView::copyResultWithText() { exportResult(1); }
void CModuleResultView::saveResult() { exportResult(2); }
void CModuleResultView::saveResultWithText() { exportResult(3); }
void CModuleResultView::printResult() { exportResult(4); }

} // namespace Search
