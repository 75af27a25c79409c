/*
 * Picks the chooser that fits the type of the first work and ties every chooser to its window's
 * history. A history move arrives as text in the protected setKey(QString&), which each subclass
 * implements for its own kind of key.
 */
#include "frontend/keychooser/ckeychooser.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/keychooser/cbookkeychooser.h"
#include "frontend/keychooser/clexiconkeychooser.h"
#include "frontend/keychooser/lmhistory.h"
#include "frontend/keychooser/versekeychooser/cbiblekeychooser.h"

CKeyChooser::CKeyChooser(const QList<CSwordModuleInfo*>& /*modules*/, LMHistory* history,
                         CSwordKey* /*key*/, QWidget* parent)
    : QWidget(parent), m_history(history) {
    Q_ASSERT(history);
    // The overload must be named because setKey also takes a key pointer. The slot is virtual, so
    // the subclass's version runs.
    connect(history, &LMHistory::historyMoved, this, qOverload<QString&>(&CKeyChooser::setKey));
}

CKeyChooser* CKeyChooser::createInstance(const QList<CSwordModuleInfo*>& modules, LMHistory* history,
                                         CSwordKey* key, QWidget* parent) {
    // Only the first work decides; the whole list is passed on, and the chooser picks out the
    // works it can use.
    if (modules.isEmpty() || modules.first() == nullptr)
        return nullptr;
    switch (modules.first()->type()) {
    case CSwordModuleInfo::Bible:
    case CSwordModuleInfo::Commentary:
        return new CBibleKeyChooser(modules, history, key, parent);
    case CSwordModuleInfo::Lexicon:
        return new CLexiconKeyChooser(modules, history, key, parent);
    case CSwordModuleInfo::GenericBook:
        return new CBookKeyChooser(modules, history, key, parent);
    default:
        return nullptr;
    }
}
