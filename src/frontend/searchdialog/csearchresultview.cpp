/*
 * Lists the hits of one work, or of one word in it, and turns rows back into key texts for
 * preview, copying, saving, printing and dragging. A setup call remembers the work and fills the
 * rows; from then on these uses read a row through keyOf, which prefers a stored verse position
 * and asks the work for its reference. The work is only borrowed, so the list has to be emptied
 * with clearResults or filled anew before that work is deleted.
 */
#include "frontend/searchdialog/csearchresultview.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "frontend/cexportmanager.h"
#include "frontend/lmmimedata.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QMenu>

namespace Search {

namespace {

/// The verse position of a row's hit.
constexpr int placeRole = Qt::UserRole;

/// A hit row that serves its key text and verse position itself: the
/// toolkit's own storage costs two allocations a role, more than the rest
/// of a row.
class HitItem : public QTreeWidgetItem {
public:
    // The base item gets no text, so its own storage stays empty unless setData is called later.
    HitItem(const QString& text, qlonglong place, bool hasPlace)
        : QTreeWidgetItem(UserType), m_text(text), m_place(place), m_hasPlace(hasPlace) {}

    // Only column 0 is answered from the members; other columns and roles, such as icons or
    // tooltips, fall through to the base class. A row without a position returns an invalid
    // QVariant rather than 0, so that 0 stays usable as a position.
    QVariant data(int column, int role) const override {
        if (column == 0) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return m_text;
            if (role == placeRole)
                return m_hasPlace ? QVariant(m_place) : QVariant();
        }
        return QTreeWidgetItem::data(column, role);
    }

    // The members change before the base class is called, because the base class announces the
    // change and whoever reacts to it reads the new value back through data().
    void setData(int column, int role, const QVariant& value) override {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            m_text = value.toString();
        else if (column == 0 && role == placeRole) {
            // An invalid value takes the position away; the 0 that toLongLong() then yields is
            // never served.
            m_hasPlace = value.isValid();
            m_place = value.toLongLong();
        }
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    QString m_text;
    qlonglong m_place;
    bool m_hasPlace;
};

} // namespace

// The menus are children of the view or of its popup and go with it. Their actions call the slots
// directly, so the slots must cope with a view that shows no work.
CSearchResultView::CSearchResultView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("searchResultView"));
    setToolTip(tr("Search result of the selected work"));
    setHeaderLabel(tr("Results"));
    setDragEnabled(true);
    setRootIsDecorated(false);
    // Several rows can be chosen together, which is why export and printing work on a list of
    // keys.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the view measure one row instead of all, which matters with many thousands of hits; it
    // requires that all rows stay equally high.
    setUniformRowHeights(true);

    m_popup = new QMenu(this);
    m_copyMenu = new QMenu(tr("Copy..."), m_popup);
    m_copyMenu->setIcon(util::directory::getIcon(CResMgr::searchdialog::result::foundItems::copyMenu::icon));
    m_copyReferenceOnly = m_copyMenu->addAction(tr("Reference only"), this, &CSearchResultView::copyItems);
    m_copyWithText = m_copyMenu->addAction(tr("Reference with text"), this, &CSearchResultView::copyItemsWithText);
    m_popup->addMenu(m_copyMenu);
    m_saveMenu = new QMenu(tr("Save..."), m_popup);
    m_saveMenu->setIcon(util::directory::getIcon(CResMgr::searchdialog::result::foundItems::saveMenu::icon));
    m_saveReferenceOnly = m_saveMenu->addAction(tr("Reference only"), this, &CSearchResultView::saveItems);
    m_saveWithText = m_saveMenu->addAction(tr("Reference with text"), this, &CSearchResultView::saveItemsWithText);
    m_popup->addMenu(m_saveMenu);
    m_printMenu = new QMenu(tr("Print..."), m_popup);
    m_printMenu->setIcon(util::directory::getIcon(CResMgr::searchdialog::result::foundItems::printMenu::icon));
    m_printWithText = m_printMenu->addAction(tr("Reference with text"), this, &CSearchResultView::printItems);
    m_popup->addMenu(m_printMenu);

    // This also fires for changes made by code: the setCurrentItem at the end of setupTree
    // announces the first hit without a click.
    connect(this, &QTreeWidget::currentItemChanged, this, &CSearchResultView::executed);
}

void CSearchResultView::clearResults() {
    clear();
    m_module = nullptr;
}

// The work is stored before any row becomes current, because setCurrentItem runs executed at once
// and keyOf then needs the work to turn the position into a reference.
void CSearchResultView::setupTree(CSwordModuleInfo* module) {
    clear();
    if (!module)
        return;
    m_module = module;
    const QStringList& hits = module->searchResultKeys();
    if (hits.isEmpty())
        return;
    // Rows show the library's text of a verse, which it cannot always read
    // back: each verse row keeps its verse's position.
    const QVector<long>& places = module->searchResultIndices();
    // Positions count only when there is exactly one for each hit. With 3 hits and 3 positions row
    // 2 takes places.at(2); with 3 hits and none, all rows fall back to their text.
    const bool byPlace = places.size() == hits.size();
    setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    items.reserve(hits.size());
    for (int i = 0; i < hits.size(); ++i)
        items << new HitItem(hits.at(i), byPlace ? places.at(i) : 0, byPlace);
    // The tree takes ownership of the rows here; they are deleted by clear() or with the view.
    addTopLevelItems(items);
    setUpdatesEnabled(true);
    // The early return for no hits guarantees a first row.
    setCurrentItem(items.first());
}

// Key texts are copied into the rows, so the caller's list may go afterwards. These plain rows
// carry no position, hence keyOf returns their text, and unlike setupTree this makes no row
// current.
void CSearchResultView::setupStrongsTree(CSwordModuleInfo* module, QStringList* keys) {
    clear();
    if (!module)
        return;
    m_module = module;
    if (!keys || keys->isEmpty())
        return;
    setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    for (const QString& key : *keys)
        items << new QTreeWidgetItem(QStringList{key});
    addTopLevelItems(items);
    setUpdatesEnabled(true);
}

// For a row with position 42 the result is what the work's verseReference(42) gives, whatever the
// row displays. Without a position or a work, the displayed text serves as the key.
QString CSearchResultView::keyOf(const QTreeWidgetItem* item) const {
    const QVariant place = item->data(0, placeRole);
    if (place.isValid() && m_module)
        return m_module->verseReference(static_cast<long>(place.toLongLong()));
    return item->text(0);
}

// The current row is null when the list is emptied, and the preview is then told that nothing is
// selected.
void CSearchResultView::executed(QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (current)
        emit keySelected(keyOf(current));
    else
        emit keyDeselected();
}

void CSearchResultView::contextMenuEvent(QContextMenuEvent* event) {
    qDebug("CSearchResultView::showPopup");
    m_popup->exec(event->globalPos());
}

QStringList CSearchResultView::selectedKeys() const {
    QStringList keys;
    for (QTreeWidgetItem* item : selectedItems())
        keys << keyOf(item);
    return keys;
}

// Shared by the four copy and save slots. Each selected row becomes a key object of the shown
// work, set from its text; a row for which no key can be created is left out.
void CSearchResultView::exportItems(bool copy, bool withText) {
    if (!m_module)
        return;
    CExportManager manager(copy ? tr("Copy search result...") : tr("Save search result..."), true,
                           copy ? tr("Copying search result") : tr("Saving search result"),
                           CLMConfig::getFilterOptionDefaults(), CLMConfig::getDisplayOptionDefaults());
    QList<CSwordKey*> keys;
    for (const QString& text : selectedKeys()) {
        CSwordKey* const key = CSwordKey::createInstance(m_module);
        if (!key)
            continue;
        key->key(text);
        keys.append(key);
    }
    if (copy)
        manager.copyKeyList(keys, CExportManager::FormatText, withText);
    else
        manager.saveKeyList(keys, CExportManager::FormatText, withText);
    // The keys belong to this method and must live until the manager call has returned.
    qDeleteAll(keys);
}

void CSearchResultView::copyItems() { exportItems(true, false); }
void CSearchResultView::copyItemsWithText() { exportItems(true, true); }
void CSearchResultView::saveItems() { exportItems(false, false); }
void CSearchResultView::saveItemsWithText() { exportItems(false, true); }

// Unlike exportItems this hands over key texts together with the work, so no key objects are made
// or freed here.
void CSearchResultView::printItems() {
    if (!m_module)
        return;
    CExportManager manager(tr("Print search result..."), true, tr("Printing search result"),
                           CLMConfig::getFilterOptionDefaults(), CLMConfig::getDisplayOptionDefaults());
    manager.printKeyList(selectedKeys(), m_module, CLMConfig::getDisplayOptionDefaults(),
                         CLMConfig::getFilterOptionDefaults());
}

QStringList CSearchResultView::mimeTypes() const { return {QStringLiteral("Lumora/Bookmark")}; }

// Qt's drag takes over the returned object. Each bookmark holds the name of the work and the same
// key text that the preview gets; without a work the name is empty.
QMimeData* CSearchResultView::mimeData(const QList<QTreeWidgetItem*> items) const {
    auto* const data = new LMMimeData();
    const QString name = m_module ? m_module->name() : QString();
    for (QTreeWidgetItem* item : items)
        data->appendBookmark(name, keyOf(item), QString());
    return data;
}

} // namespace Search
