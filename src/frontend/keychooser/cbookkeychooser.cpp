/*
 * Chooses a section of a book through a row of combo boxes, one per level. setKey splits the key's
 * path, walks the tree along it and fills the boxes; a change in a box goes to keyChooserChanged,
 * which joins the texts into a path and calls setKey again. The walk moves m_key itself, the very
 * key the caller passed in, so its position is saved and restored before keyChanged goes out.
 */
#include "frontend/keychooser/cbookkeychooser.h"

#include <QHBoxLayout>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordbookmoduleinfo.h"
#include "backend/keys/cswordtreekey.h"
#include "backend/keys/lmwalkguard.h"
#include "frontend/keychooser/ckccombobox.h"
#include "frontend/keychooser/ckeychooserwidget.h"
#include "frontend/keychooser/lmhistory.h"

// Maps a combo widget to its level, so keyChooserChanged can tell from sender() which box changed;
// the map is common to all choosers.
QMap<QObject*, int> CBookKeyChooser::m_levels;

CBookKeyChooser::CBookKeyChooser(const QList<CSwordModuleInfo*>& modules, LMHistory* history, CSwordKey* key,
                                 QWidget* parent)
    : CKeyChooser(modules, history, key, parent), m_key(nullptr), m_layout(nullptr) {
    // Two passes: the first only fills m_modules, which decides whether m_key is set; the second
    // needs m_key to build the boxes.
    setModules(modules, false);
    m_key = m_modules.isEmpty() ? nullptr : dynamic_cast<CSwordTreeKey*>(key);
    setModules(modules, true);
    setKey(m_key);
    adjustFont();
    // Connected last, so the keyChanged emitted by setKey above does not reach the history.
    connect(this, &CKeyChooser::keyChanged, history, &LMHistory::add);
}

CSwordKey* CBookKeyChooser::key() { return m_key; }

void CBookKeyChooser::setKey(CSwordKey* newKey) { setKey(newKey, true); }

void CBookKeyChooser::updateKey(CSwordKey* newKey) { setKey(newKey, false); }

void CBookKeyChooser::setKey(QString& newKey) {
    if (!m_key)
        return;
    m_key->key(newKey);
    setKey(m_key);
}

void CBookKeyChooser::setKey(CSwordKey* newKey, bool emitSignal) {
    if (newKey != m_key)
        m_key = dynamic_cast<CSwordTreeKey*>(newKey);
    if (!m_key || m_modules.isEmpty())
        return;

    QString oldKey = m_key->key();
    if (oldKey.isEmpty()) { // at the root: show the first section
        m_key->firstChild();
        oldKey = m_key->key();
    }
    const unsigned long oldOffset = m_key->getOffset();
    const QStringList components = oldKey.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    m_key->root();
    int level = 0;
    while (m_key->firstChild() && level < components.count()) {
        QString levelKey = m_key->key();
        // Counting starts one early because the loop increments first: the first section is index
        // 0 at the top level and 1 below it, after the blank item.
        int index = (level == 0) ? -1 : 0; // deeper lists start with an empty item
        bool found = false;
        LmWalkGuard siblings(QStringLiteral("sections of ") + levelKey);
        // The loop hands in only offsets reached by nextSibling(), so the starting one is entered
        // here.
        siblings.fresh(m_key->getOffset());
        do {
            ++index;
            found = (m_key->getLocalNameUnicode() == components.at(level));
        } while (!found && m_key->nextSibling() && siblings.fresh(m_key->getOffset()));
        if (found)
            levelKey = m_key->key();
        setupCombo(levelKey, level, index);

        // The path ends at a section that has children, so the next box offers them with the blank
        // selected. For /A/B with children under B, box 2 is filled and the clearing below starts
        // at box 3.
        if (level == components.count() - 1 && m_key->hasChildren()) {
            m_key->firstChild();
            setupCombo(m_key->key(), ++level, 0);
        }
        ++level;
    }

    for (int i = level; i < m_chooserWidgets.count(); ++i)
        m_chooserWidgets.at(i)->reset(0, 0, false);

    if (oldKey.isEmpty())
        m_key->root();
    else
        m_key->setOffset(oldOffset);

    if (emitSignal)
        emit keyChanged(m_key);
}

void CBookKeyChooser::setupCombo(const QString& key, int level, int currentItem) {
    if (level < 0 || level >= m_chooserWidgets.count())
        return;
    // A copy does the listing, so m_key stays where the walk in setKey left it.
    CSwordTreeKey tmp(*m_key);
    tmp.key(key);
    tmp.parent();
    tmp.firstChild();

    QStringList items;
    // The blank lets the user stop at the section above.
    if (level > 0)
        items << QString();
    LmWalkGuard siblings(QStringLiteral("sections beside ") + key);
    siblings.fresh(tmp.getOffset());
    do {
        items << tmp.getLocalNameUnicode();
    } while (tmp.nextSibling() && siblings.fresh(tmp.getOffset()));

    m_chooserWidgets.at(level)->reset(items, currentItem, false);
}

void CBookKeyChooser::keyChooserChanged(int) {
    if (!m_key)
        return;
    const int sendingLevel = m_levels.value(sender(), -1);
    QStringList items;
    // Boxes below the changed one belong to the old branch and are dropped: with A, B and C shown,
    // changing box 1 to D gives /A/D, and choosing its blank gives /A.
    for (int i = 0; i < m_chooserWidgets.count() && i <= sendingLevel; ++i) {
        const QString text = m_chooserWidgets.at(i)->comboBox()->currentText();
        if (text.isEmpty())
            break;
        items << text;
    }
    m_key->key(QLatin1Char('/') + items.join(QLatin1Char('/')));
    setKey(m_key);
}

void CBookKeyChooser::setModules(const QList<CSwordModuleInfo*>& modules, bool refresh) {
    m_modules.clear();
    for (CSwordModuleInfo* m : modules) {
        if (m && m->type() == CSwordModuleInfo::GenericBook)
            if (auto* book = dynamic_cast<CSwordBookModuleInfo*>(m))
                m_modules.append(book);
    }
    if (!refresh || m_modules.isEmpty() || !m_key)
        return;

    if (!m_layout) {
        m_layout = new QHBoxLayout(this);
        m_layout->setSpacing(0);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }
    qDeleteAll(m_chooserWidgets);
    m_chooserWidgets.clear();

    const int depth = m_modules.first()->depth();
    // The total is shared among the boxes: depth 2 allows 150 for each, depth 5 allows 80.
    const int width = depth == 1 ? 200 : depth <= 3 ? 300 : 400;
    for (int i = 0; i < depth; ++i) {
        auto* w = new CKeyChooserWidget(0, this);
        w->comboBox()->setMaximumWidth(width / depth);
        w->comboBox()->setCurrentIndex(0);
        connect(w, &CKeyChooserWidget::changed, this, &CBookKeyChooser::keyChooserChanged);
        connect(w, &CKeyChooserWidget::focusOut, this, &CBookKeyChooser::keyChooserChanged);
        m_layout->addWidget(w);
        m_levels.insert(w, i);
        m_chooserWidgets.append(w);
        w->show();
    }
    for (int i = 1; i < m_chooserWidgets.count(); ++i)
        setTabOrder(m_chooserWidgets.at(i - 1), m_chooserWidgets.at(i));

    // Fills the new boxes without emitting keyChanged, since the position is still the same.
    updateKey(m_key);
    adjustFont();
}

void CBookKeyChooser::refreshContent() {
    if (m_key)
        updateKey(m_key);
}

void CBookKeyChooser::adjustFont() {
    if (m_modules.isEmpty())
        return;
    const QFont font = CLMConfig::get(m_modules.first()->language()).second;
    for (CKeyChooserWidget* w : m_chooserWidgets)
        w->comboBox()->setFont(font);
}
