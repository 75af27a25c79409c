/*
 * Shows the sections of a general book as a tree and keeps one tree key in step with the
 * highlighted item. Each item holds its local name in column 0 and the full key text in the hidden
 * column 1. That text links both directions: setKey() searches it to find the item, and
 * itemActivated() writes it into the key and emits keyChanged. Building the tree moves the very
 * key the chooser holds, so its offset is saved before the walk and restored after it.
 */
#include "frontend/keychooser/cbooktreechooser.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordbookmoduleinfo.h"
#include "backend/keys/cswordtreekey.h"
#include "backend/keys/lmwalkguard.h"
#include "frontend/keychooser/lmhistory.h"

CBookTreeChooser::CBookTreeChooser(const QList<CSwordModuleInfo*>& modules, LMHistory* history, CSwordKey* key,
                                   QWidget* parent)
    : CKeyChooser(modules, history, key, parent), m_key(dynamic_cast<CSwordTreeKey*>(key)), m_treeView(nullptr) {
    // Without refresh this only fills m_modules. A refresh would need the tree widget, which is
    // made further down.
    setModules(modules, false);
    if (modules.isEmpty()) {
        m_modules.clear();
        m_key = nullptr;
    }

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_treeView = new QTreeWidget(this);
    m_treeView->setColumnCount(2); // local name shown, full key kept
    m_treeView->hideColumn(1);
    m_treeView->setHeaderHidden(true);
    layout->addWidget(m_treeView);
    connect(m_treeView, &QTreeWidget::currentItemChanged, this, &CBookTreeChooser::itemActivated);

    // The tree has no items yet, so nothing is highlighted here; setupTree() selects the key's
    // item once it has built them.
    setKey(m_key);
    adjustFont();
    connect(this, &CKeyChooser::keyChanged, history, &LMHistory::add);
}

CSwordKey* CBookTreeChooser::key() { return m_key; }

void CBookTreeChooser::setKey(CSwordKey* newKey) { setKey(newKey, false); }

void CBookTreeChooser::updateKey(CSwordKey* newKey) { setKey(newKey, false); }

void CBookTreeChooser::setKey(QString& newKey) {
    if (!m_key)
        return;
    m_key->key(newKey);
    setKey(m_key);
}

// Takes newKey as the held key and highlights the item with the same full text. A key of another
// kind casts to null, and the highlight then stays where it was.
void CBookTreeChooser::setKey(CSwordKey* newKey, bool emitSignal) {
    qDebug("CBookTreeChooser::setKey");
    if (newKey != m_key)
        m_key = dynamic_cast<CSwordTreeKey*>(newKey);
    if (!m_key)
        return;

    const QString keyText = m_key->key();
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(m_treeView); *it; ++it) {
        if ((*it)->text(1) == keyText) {
            found = *it;
            break;
        }
    }
    // With no match the first section is highlighted while the key keeps its own text. An empty
    // tree gives null.
    if (!found)
        found = m_treeView->topLevelItem(0);
    if (found) {
        // Showing a key set elsewhere must not send it back as a new choice.
        const QSignalBlocker blocker(m_treeView);
        m_treeView->setCurrentItem(found);
        m_treeView->scrollToItem(found);
    }
    if (emitSignal)
        emit keyChanged(m_key);
}

void CBookTreeChooser::itemActivated(QTreeWidgetItem* item) {
    qDebug("CBookTreeChooser::itemActivated");
    if (!item || !m_key)
        return;
    m_key->key(item->text(1));
    emit keyChanged(m_key);
}

void CBookTreeChooser::setModules(const QList<CSwordModuleInfo*>& modules, bool refresh) {
    m_modules.clear();
    for (CSwordModuleInfo* m : modules)
        if (auto* book = dynamic_cast<CSwordBookModuleInfo*>(m))
            m_modules.append(book);
    if (!refresh || m_modules.isEmpty() || !m_key)
        return;
    const unsigned long offset = m_key->getOffset();
    setupTree();
    m_key->setOffset(offset);
    adjustFont();
}

void CBookTreeChooser::refreshContent() {
    if (m_key)
        updateKey(m_key);
}

void CBookTreeChooser::adjustFont() {
    if (m_modules.isEmpty())
        return;
    m_treeView->setFont(CLMConfig::get(m_modules.first()->language()).second);
}

// QWidget::show() is not virtual, so this version runs only for calls made through this class. A
// tree that already has items is not built again.
void CBookTreeChooser::show() {
    QWidget::show();
    if (!m_treeView->topLevelItemCount()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setupTree();
        m_treeView->resize(m_treeView->sizeHint());
        QApplication::restoreOverrideCursor();
    }
}

void CBookTreeChooser::setupTree() {
    {
        const QSignalBlocker blocker(m_treeView);
        m_treeView->clear();
    }
    if (!m_key)
        return;
    const unsigned long offset = m_key->getOffset();
    m_key->root();
    LmWalkGuard seen(QStringLiteral("table of contents"));
    // The root gets no item of its own. Entering it here ends a walk whose links lead back to it.
    seen.fresh(m_key->getOffset());
    {
        const QSignalBlocker blocker(m_treeView);
        addKeyChildren(m_key, m_treeView->invisibleRootItem(), &seen);
    }
    // The walk leaves the key on some other node. It must be back in place before setKey() reads
    // its text to find the item.
    m_key->setOffset(offset);
    setKey(m_key, false);
}

// Adds the children of the node the key stands on, depth first, and leaves the key moved; callers
// restore it.
void CBookTreeChooser::addKeyChildren(CSwordTreeKey* key, QTreeWidgetItem* item, LmWalkGuard* seen) {
    if (!key->hasChildren() || !key->firstChild())
        return;
    // a node is entered once, so a tree whose links run in a circle still ends
    while (seen->fresh(key->getOffset())) {
        auto* child = new QTreeWidgetItem(item, QStringList() << key->getLocalNameUnicode() << key->key());
        child->setToolTip(0, key->getLocalNameUnicode());
        const unsigned long offset = key->getOffset();
        addKeyChildren(key, child, seen);
        // The recursion may have left the key among the child's descendants. With sections A
        // (holding A1 and A2) and B, the key stands on A2 after A's children; without the restore,
        // nextSibling() would be asked of A2 and B would be missed.
        key->setOffset(offset);
        if (!key->nextSibling())
            break;
    }
}
