/*
 * Offers the entries of one or several lexicons in a single combo box and moves a lexicon key to
 * the chosen one. refreshContent() gathers the entries, fits the widths and fills the widget.
 * Listed choices come back through activated(), typed texts through lookUp(), and both end in
 * setKey(), which lands the key on a real entry, selects its item and emits keyChanged. Measuring
 * long lists is costly, so the results for recent lists are kept.
 */
#include "frontend/keychooser/clexiconkeychooser.h"

#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/keys/cswordldkey.h"
#include "frontend/keychooser/ckccombobox.h"
#include "frontend/keychooser/ckeychooserwidget.h"
#include "frontend/keychooser/lmhistory.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QStyle>

#include <swmodule.h>

#include <algorithm>

CLexiconKeyChooser::CLexiconKeyChooser(const QList<CSwordModuleInfo*>& modules,
                                       LMHistory* history, CSwordKey* key, QWidget* parent)
    : CKeyChooser(modules, history, key, parent), m_key(dynamic_cast<CSwordLDKey*>(key)) {
    // Only stores the lexicons; the list is filled by the second call, once the widget exists and
    // its signals are connected.
    setModules(modules, false);

    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setDirection(QBoxLayout::LeftToRight);
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);

    m_widget = new CKeyChooserWidget(0, this);
    m_widget->setObjectName(QStringLiteral("lexiconEntryChooser"));
    setFocusProxy(m_widget);
    m_widget->comboBox()->setMaximumWidth(200);
    m_widget->setToolTips(tr("Entries of the current work"), tr("Next entry"),
                          tr("Scroll through the entries of the list. Press the button and move "
                             "the mouse to increase or decrease the item."),
                          tr("Previous entry"));
    m_layout->addWidget(m_widget, 0, Qt::AlignLeft);

    connect(m_widget, &CKeyChooserWidget::changed, this, &CLexiconKeyChooser::activated);
    connect(m_widget, &CKeyChooserWidget::focusOut, this, &CLexiconKeyChooser::activated);
    connect(m_widget, &CKeyChooserWidget::unlistedTextEntered, this, &CLexiconKeyChooser::lookUp);

    setModules(modules, true);
    setKey(m_key);
    // Connected last, so the keyChanged signals emitted while the first position is set up do not
    // reach the history.
    connect(this, &CKeyChooser::keyChanged, history, &LMHistory::add);
}

CSwordKey* CLexiconKeyChooser::key() {
    return m_key;
}

void CLexiconKeyChooser::setKey(CSwordKey* key) {
    qDebug("CLexiconKeyChooser::setKey");
    m_key = dynamic_cast<CSwordLDKey*>(key);
    if (!m_key)
        return;
    updateKey(m_key);
    emit keyChanged(m_key);
}

// Also replaces the held key, and may change its text through landOnEntry(). If the entry is not
// in the list, the box is left with no current item.
void CLexiconKeyChooser::updateKey(CSwordKey* key) {
    m_key = dynamic_cast<CSwordLDKey*>(key);
    if (!m_key)
        return;
    landOnEntry();
    m_widget->setItem(m_key->key());
}

void CLexiconKeyChooser::landOnEntry() {
    CSwordModuleInfo* const work = m_key->module();
    sword::SWModule* const library = work ? work->module() : nullptr;
    if (library == nullptr)
        return;
    // Held as a copy, because the key is set before the two texts are compared.
    const QByteArray asked(m_key->rawKey());
    m_key->key(asked.constData());
    const QByteArray landed(library->getKeyText());
    // An empty answer leaves the text that was asked for.
    if (!landed.isEmpty() && landed != asked)
        m_key->key(landed.constData());
}

// Return on an unlisted text arrives here. There is no check for an unchanged key as in
// activated(), so keyChanged follows even if the lookup lands on the same entry.
void CLexiconKeyChooser::lookUp(const QString& text) {
    if (!m_key)
        return;
    m_key->key(text);
    setKey(m_key);
}

namespace {

/// The length of the longest entry and the width of the widest, in a font.
struct ListMeasure {
    int longest = 0;
    int widest = 0;
};

ListMeasure measure(const QStringList& entries, const QFontMetrics& metrics) {
    ListMeasure result;
    // The widest entries are among the longest: measure those, a few hundred
    // at most (thousands of numbers of one length are all about as wide).
    for (const QString& entry : entries)
        result.longest = qMax(result.longest, entry.size());
    int candidates = 0;
    // Entries up to four characters shorter than the longest count, since a shorter text with wide
    // letters can be the wider one. If the longest has 12 characters, those from 8 upwards are
    // candidates.
    for (const QString& entry : entries)
        if (entry.size() + 4 >= result.longest)
            ++candidates;
    // Spreads the samples evenly over the candidates. With 8000 of them the step is 26 and 308 are
    // measured; below 600 the step is 1 and each one is measured.
    const int step = qMax(1, candidates / 300);
    int seen = 0;
    for (const QString& entry : entries) {
        if (entry.size() + 4 < result.longest)
            continue;
        if (seen++ % step == 0)
            result.widest = qMax(result.widest, metrics.horizontalAdvance(entry));
    }
    return result;
}

/// The measures of the lists shown last: a work's list is shown by its
/// window's chooser and again by the main window's whenever the window is
/// made active.
ListMeasure cachedMeasure(const QStringList& entries, const QFont& font) {
    struct Cached {
        QStringList entries;
        QString font;
        ListMeasure measure;
    };
    static QList<Cached> cache;
    const QString fontKey = font.key();
    for (int i = 0; i < cache.size(); ++i) {
        // Lists shared with the work's own compare at once.
        if (cache.at(i).font == fontKey && cache.at(i).entries == entries) {
            // A hit moves to the front, so the list dropped when a fifth comes in is the one
            // unused for longest.
            cache.move(i, 0);
            return cache.first().measure;
        }
    }
    cache.prepend(Cached{entries, fontKey, measure(entries, QFontMetrics(font))});
    while (cache.size() > 4)
        cache.removeLast();
    return cache.first().measure;
}

} // namespace

void CLexiconKeyChooser::fitListWidth(const QStringList& entries) {
    QComboBox* const combo = m_widget->comboBox();
    const QFont font = combo->view()->font();
    const QFontMetrics metrics(font);
    const ListMeasure measured = cachedMeasure(entries, font);
    // Room beyond the text: the frame on both sides, a margin of four average characters and the
    // vertical scroll bar.
    const int frame = 2 * combo->view()->frameWidth() + 4 * metrics.averageCharWidth()
                      + combo->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Set on the drop-down view alone; the box itself is held to 200 pixels by the constructor, so
    // long entries can be read in full only in the list.
    combo->view()->setMinimumWidth(measured.widest + frame);
    // The box is sized by its longest entry's length, not by measuring every
    // entry when it is first shown.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A longest entry of 2 characters gives 4, one of 5 gives 5 and one of 40 gives 24.
    combo->setMinimumContentsLength(qBound(4, measured.longest, 24));
}

void CLexiconKeyChooser::activated(int index) {
    // A negative index comes from a reset to an empty list.
    if (!m_key || index < 0)
        return;
    const QString text = m_widget->comboBox()->itemText(index);
    // Choosing the entry the key already names ends here, without keyChanged or a new call to the
    // history.
    if (m_key->key() == text)
        return;
    m_key->key(text);
    setKey(m_key);
}

QStringList CLexiconKeyChooser::mergedEntries(QList<QStringList> lists) {
    if (lists.isEmpty())
        return QStringList();
    // Starting with the short lists keeps the running result small, as it is copied again in each
    // round. The stable sort leaves lists of equal length in the order given.
    std::stable_sort(lists.begin(), lists.end(), [](const QStringList& a, const QStringList& b) {
        return a.size() < b.size();
    });
    QStringList running = lists.first();
    for (int l = 1; l < lists.size(); ++l) {
        const QStringList& next = lists.at(l);
        QStringList out;
        out.reserve(running.size() + next.size());
        int i = 0, j = 0;
        // Both lists must already be sorted by the same plain comparison, or equal texts will not
        // meet. [A, C] and [B, C, D] give A, then B, then C once with both positions moving on,
        // and D from the rest.
        while (i < running.size() && j < next.size()) {
            const QString& a = running.at(i);
            const QString& b = next.at(j);
            if (a < b) {
                out.append(a);
                ++i;
            } else if (b < a) {
                out.append(b);
                ++j;
            } else {
                out.append(a);
                ++i;
                ++j;
            }
        }
        while (i < running.size())
            out.append(running.at(i++));
        while (j < next.size())
            out.append(next.at(j++));
        running = out;
    }
    return running;
}

void CLexiconKeyChooser::refreshContent() {
    if (!m_widget)
        return;
    QStringList entries;
    if (m_modules.size() == 1) {
        // A single lexicon's list is used as it is, in its own order, without merging.
        if (const QStringList* list = m_modules.first()->entries())
            entries = *list;
    } else {
        QList<QStringList> lists;
        for (CSwordLexiconModuleInfo* module : m_modules) {
            const QStringList* list = module->entries();
            lists.append(list ? *list : QStringList());
        }
        entries = mergedEntries(lists);
    }
    // A key standing on a listed entry stays there; only its item is chosen.
    fitListWidth(entries);
    // An unlisted key gives -1. The reset below then emits changed(0), and activated() moves the
    // key to the first entry; without a key, activated() returns and only the box changes.
    const int current = m_key ? entries.indexOf(m_key->key()) : -1;
    if (current >= 0)
        m_widget->reset(entries, current, false);
    else
        m_widget->reset(entries, 0, true);
}

void CLexiconKeyChooser::setModules(const QList<CSwordModuleInfo*>& modules, bool refresh) {
    m_modules.clear();
    for (CSwordModuleInfo* module : modules)
        if (auto* lexicon = qobject_cast<CSwordLexiconModuleInfo*>(module))
            m_modules.append(lexicon);
    if (refresh)
        refreshContent();
}

// Besides showing the entry, this emits keyChanged, so a history move also calls LMHistory::add.
void CLexiconKeyChooser::setKey(QString& newKey) {
    if (!m_key)
        return;
    m_key->key(newKey);
    setKey(m_key);
}
