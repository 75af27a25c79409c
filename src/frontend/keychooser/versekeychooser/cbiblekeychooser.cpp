/*
 * Keeps a window's verse key, its reference widget and the history in step. A key given from
 * outside goes through setKey() to the widget; an edit in the widget comes back through
 * beforeRefChange() and refChanged(). Both paths emit beforeKeyChange() with the text the key has
 * so far and keyChanged() once the new key stands, and keyChanged() also feeds the history.
 */
#include "frontend/keychooser/versekeychooser/cbiblekeychooser.h"

#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/keychooser/lmhistory.h"
#include "frontend/keychooser/versekeychooser/ckeyreferencewidget.h"

#include <QHBoxLayout>

CBibleKeyChooser::CBibleKeyChooser(const QList<CSwordModuleInfo*>& modules, LMHistory* history,
                                   CSwordKey* key, QWidget* parent)
    : CKeyChooser(modules, history, key, parent), m_key(dynamic_cast<CSwordVerseKey*>(key)) {
    // No refresh here: the widget does not exist yet, and the setKey() below fills it.
    setModules(modules, false);
    if (m_modules.isEmpty()) {
        qWarning("CBibleKeyChooser: module is not a Bible or commentary!");
        m_key = nullptr;
        return;
    }
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setDirection(QBoxLayout::LeftToRight);

    w_ref = new CKeyReferenceWidget(m_modules.first(), m_key, this);
    w_ref->setObjectName(QStringLiteral("verseKeyReference"));
    layout->addWidget(w_ref);
    setFocusProxy(w_ref);
    connect(w_ref, &CKeyReferenceWidget::beforeChange, this, &CBibleKeyChooser::beforeRefChange);
    connect(w_ref, &CKeyReferenceWidget::changed, this, &CBibleKeyChooser::refChanged);

    setKey(m_key);
    // Connected after the setKey() above, so the keyChanged() it emits is not recorded through
    // this connection.
    connect(this, &CKeyChooser::keyChanged, history, &LMHistory::add);
}

CSwordKey* CBibleKeyChooser::key() {
    return m_key;
}

void CBibleKeyChooser::setKey(CSwordKey* key) {
    Q_ASSERT(dynamic_cast<CSwordVerseKey*>(key));
    auto* verseKey = dynamic_cast<CSwordVerseKey*>(key);
    if (!verseKey)
        return;
    emit beforeKeyChange(m_key ? m_key->key() : QString());
    m_key = verseKey;
    // The widget copies the text into the key it was built with and does not take over the
    // pointer.
    if (w_ref)
        w_ref->setKey(m_key);
    emit keyChanged(m_key);
}

void CBibleKeyChooser::updateKey(CSwordKey* /*key*/) {
    if (w_ref)
        w_ref->updateText();
}

void CBibleKeyChooser::setModules(const QList<CSwordModuleInfo*>& modules, bool refresh) {
    m_modules.clear();
    for (CSwordModuleInfo* module : modules) {
        if (!module)
            continue;
        if (module->type() != CSwordModuleInfo::Bible
            && module->type() != CSwordModuleInfo::Commentary)
            continue;
        if (auto* bible = qobject_cast<CSwordBibleModuleInfo*>(module))
            m_modules.append(bible);
    }
    // With no usable module left the widget keeps its present one.
    if (w_ref && !m_modules.isEmpty())
        w_ref->setModule(m_modules.first());
    if (refresh)
        refreshContent();
}

// Sets the same key again, which repeats both signals for the listeners.
void CBibleKeyChooser::refreshContent() {
    if (m_key)
        setKey(m_key);
}

void CBibleKeyChooser::setKey(QString& newKey) {
    if (!m_key)
        return;
    // Announced while the key still stands where it was, so that an editing
    // window saves its text under the entry it belongs to.
    emit beforeKeyChange(m_key->key());
    m_key->key(newKey);
    if (w_ref)
        w_ref->setKey(m_key);
    emit keyChanged(m_key);
}

void CBibleKeyChooser::beforeRefChange(CSwordVerseKey* /*key*/) {
    Q_ASSERT(m_key);
    if (updatesEnabled() && m_key)
        emit beforeKeyChange(m_key->key());
}

void CBibleKeyChooser::refChanged(CSwordVerseKey* key) {
    Q_ASSERT(m_key);
    Q_ASSERT(key);
    if (!updatesEnabled() || !key)
        return;
    // Both slots test updatesEnabled(), so changes the widget reports while keyChanged() runs are
    // not passed on; painting is held back for that time too.
    setUpdatesEnabled(false);
    m_key = key;
    emit keyChanged(m_key);
    setUpdatesEnabled(true);
}
