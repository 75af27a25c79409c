// The main window's functions behind its D-Bus interface. Every argument
// comes from another program: works are looked up by name, keys are parsed
// by the library, search texts go to the query parser.
#include "lumora.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmdiarea.h"
#include "frontend/cmoduleindexdialog.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "util/cpointers.h"
#include "util/messagehook.h"

#include <QDebug>
#include <QMdiSubWindow>

#include <listkey.h>
#include <versekey.h>

#include <memory>

namespace {

// Gives null both for a missing subwindow and for one whose widget is not a CDisplayWindow, so
// callers need a single null test for either case.
CDisplayWindow* textWindowOf(QMdiSubWindow* subWindow) {
    return subWindow ? qobject_cast<CDisplayWindow*>(subWindow->widget()) : nullptr;
}

/// While a bus call waits for its answer, messages of the backend are logged
/// instead of shown as modal boxes that would keep the caller waiting.
class QuietMessages {
public:
    // Saves the current hook before clearing it. Nested objects therefore unwind correctly: the
    // inner one puts back null, the outer one the hook that was set first.
    QuietMessages() : m_previous(util::messageHook()) { util::setMessageHook(nullptr); }
    ~QuietMessages() { util::setMessageHook(m_previous); }
    // A copy would put the saved hook back a second time, possibly over one installed in between.
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

private:
    util::MessageHook m_previous;
};

} // namespace

// Only the first work of a window decides whether it follows. A window with a commentary first and
// a Bible second moves for Commentary and stays put for Bible. Windows without works are skipped
// before first() is called, which needs a non-empty list.
void Lumora::syncAllModulesByType(CSwordModuleInfo::ModuleType type, const QString& key) {
    qDebug() << "Syncing modules by type to key" << key;
    for (QMdiSubWindow* subWindow : m_mdi->usableWindowList()) {
        CDisplayWindow* window = textWindowOf(subWindow);
        if (window && !window->modules().isEmpty() && window->modules().first()->type() == type)
            window->lookupKey(key);
    }
}

void Lumora::syncAllBibles(const QString& key) {
    qDebug("DBUS: syncing all bibles ...");
    syncAllModulesByType(CSwordModuleInfo::Bible, key);
}

void Lumora::syncAllCommentaries(const QString& key) {
    qDebug("DBUS: syncing all commentaries ...");
    syncAllModulesByType(CSwordModuleInfo::Commentary, key);
}

void Lumora::syncAllLexicons(const QString& key) {
    qDebug("DBUS: syncing all lexicons ...");
    syncAllModulesByType(CSwordModuleInfo::Lexicon, key);
}

// Runs two passes over the windows. Since a window is judged by its first work alone, it matches
// at most one of the two types.
void Lumora::syncAllVerseBasedModules(const QString& key) {
    qDebug("DBUS: syncing all verse based modules ...");
    syncAllModulesByType(CSwordModuleInfo::Bible, key);
    syncAllModulesByType(CSwordModuleInfo::Commentary, key);
}

// An unknown name opens nothing and the caller gets no error; only the log line shows that the
// call arrived.
void Lumora::openWindow(const QString& moduleName, const QString& key) {
    qDebug() << "DBUS: open window for module" << moduleName << "and key" << key;
    if (CSwordModuleInfo* module = CPointers::backend()->findModuleByName(moduleName))
        createReadDisplayWindow(module, key);
}

// Does nothing when no standard Bible is configured. Otherwise the work goes through openWindow by
// name, so both calls share one path.
void Lumora::openDefaultBible(const QString& key) {
    qDebug("DBUS: open default bible ...");
    if (CSwordModuleInfo* bible = CLMConfig::get(CLMConfig::standardBible))
        openWindow(bible->name(), key);
}

// Qt sends a close event to each subwindow, whatever widget it holds, so a window that ignores the
// event stays open.
void Lumora::closeAllModuleWindows() {
    qDebug("DBUS: close all windows now...");
    m_mdi->closeAllSubWindows();
}

// Builds "[name] [TYPE] key" from the active window's first work, for example "[KJV] [BIBLE]
// Gen.1.1". The result is empty if there is no active text window or it holds no works. If the
// window has no key, only the bracketed part and its trailing space are returned.
QString Lumora::getCurrentReference() {
    qDebug("Lumora::getCurrentReference");
    QString reference;
    CDisplayWindow* window = textWindowOf(m_mdi->currentSubWindow());
    if (!window || window->modules().isEmpty())
        return reference;
    CSwordModuleInfo* module = window->modules().first();
    QString type;
    switch (module->type()) {
    case CSwordModuleInfo::Bible: type = QStringLiteral("BIBLE"); break;
    case CSwordModuleInfo::Commentary: type = QStringLiteral("COMMENTARY"); break;
    case CSwordModuleInfo::Lexicon: type = QStringLiteral("LEXICON"); break;
    case CSwordModuleInfo::GenericBook: type = QStringLiteral("BOOK"); break;
    default: type = QStringLiteral("UNSUPPORTED"); break;
    }
    // The two-argument form of arg() fills both places in one pass, so a "%2" inside a work's name
    // is not replaced.
    reference = QStringLiteral("[%1] [%2] ").arg(module->name(), type);
    if (CSwordKey* key = window->key()) {
        // Verse keys are given as OSIS references, which do not depend on the language of the book
        // names; other keys keep their own text.
        if (auto* verseKey = dynamic_cast<CSwordVerseKey*>(key))
            reference += QString::fromUtf8(verseKey->getOSISRef());
        else
            reference += key->key();
    }
    return reference;
}

QStringList Lumora::searchInModule(const QString& moduleName, const QString& searchText) {
    qDebug() << "DBUS: searchInModule" << moduleName;
    QStringList result;
    // Called while events are processed during a search or an index build:
    // never enter them, nor read an index being written.
    if (Search::CSearchDialog::isSearching() || CModuleIndexDialog::isIndexing())
        return result;
    CSwordModuleInfo* module = CPointers::backend()->findModuleByName(moduleName);
    if (!module)
        return result;

    // Stays empty, so no range is set for the search here.
    sword::ListKey scope;
    {
        // The block limits the quiet time to the search itself; the previous hook is back before
        // the results are read.
        QuietMessages quiet;
        module->searchIndexed(searchText, scope);
    }
    sword::ListKey hits;
    // Walking a list moves its position, so the loop below works on a local copy.
    hits.copyFrom(module->searchResult());

    const QString prefix = QStringLiteral("[%1] ").arg(module->name());
    const bool verseKeyed = module->type() == CSwordModuleInfo::Bible
                            || module->type() == CSwordModuleInfo::Commentary;
    // increment() past the last hit sets the error that popError() reads and clears, which ends
    // the loop. An empty list ends it at once.
    for (hits = sword::TOP; !hits.popError(); hits.increment()) {
        const char* text = hits.getText();
        if (!text || !*text)
            continue;
        if (verseKeyed) {
            sword::VerseKey vk;
            if (const sword::VerseKey* element = dynamic_cast<const sword::VerseKey*>(hits.getElement())) {
                // Must come before positionFrom(): otherwise the verse would be placed in the
                // default versification, where its chapter and verse numbers can differ.
                vk.setVersificationSystem(element->getVersificationSystem());
                vk.positionFrom(*element);
            } else {
                // An element that is no verse key offers only its text, which is parsed in the
                // default versification.
                vk.setText(text);
            }
            result << prefix + QString::fromUtf8(vk.getOSISRef());
        } else {
            result << prefix + QString::fromUtf8(text);
        }
    }
    return result;
}

// Hits are grouped by window, then by work. A work open in two windows is searched twice and its
// hits are listed twice.
QStringList Lumora::searchInOpenModules(const QString& searchText) {
    qDebug("DBUS: search in open modules ...");
    QStringList result;
    for (QMdiSubWindow* subWindow : m_mdi->subWindowList()) {
        if (CDisplayWindow* window = textWindowOf(subWindow)) {
            for (CSwordModuleInfo* module : window->modules())
                result << searchInModule(module->name(), searchText);
        }
    }
    return result;
}

QStringList Lumora::searchInDefaultBible(const QString& searchText) {
    CSwordModuleInfo* bible = CLMConfig::get(CLMConfig::standardBible);
    return bible ? searchInModule(bible->name(), searchText) : QStringList();
}

// The words are plural and case-sensitive: "BIBLES" matches, "Bibles" or "BIBLE" gives an empty
// list. getCurrentReference uses the singular forms.
QStringList Lumora::getModulesOfType(const QString& type) {
    CSwordModuleInfo::ModuleType wanted = CSwordModuleInfo::UnknownType;
    if (type == QLatin1String("BIBLES"))
        wanted = CSwordModuleInfo::Bible;
    else if (type == QLatin1String("COMMENTARIES"))
        wanted = CSwordModuleInfo::Commentary;
    else if (type == QLatin1String("LEXICONS"))
        wanted = CSwordModuleInfo::Lexicon;
    else if (type == QLatin1String("BOOKS"))
        wanted = CSwordModuleInfo::GenericBook;
    QStringList names;
    // Without this return, an unrecognised word would list the works whose own type is
    // UnknownType.
    if (wanted == CSwordModuleInfo::UnknownType)
        return names;
    for (CSwordModuleInfo* module : CPointers::backend()->moduleList()) {
        if (module->type() == wanted)
            names << module->name();
    }
    return names;
}
