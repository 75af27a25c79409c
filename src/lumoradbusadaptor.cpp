/*
 * Passes calls that arrive over D-Bus on to the main window and returns its answers. It keeps no
 * state beyond the pointer to that window. The three searches first go through refusedWhileBusy(),
 * so none starts while a search or an index build is running; the other calls are passed on
 * without that check.
 */
#include "lumoradbusadaptor.h"

#include "lumora.h"

#include "frontend/cmoduleindexdialog.h"
#include "frontend/searchdialog/csearchdialog.h"

#include <QDBusError>

// The main window is also the QObject parent, which is how Qt finds an adaptor, and it deletes the
// adaptor with itself.
LumoraDBusAdaptor::LumoraDBusAdaptor(Lumora* mainWindow)
    : QDBusAbstractAdaptor(mainWindow), m_mainWindow(mainWindow) {}

void LumoraDBusAdaptor::syncAllBibles(const QString& key) { m_mainWindow->syncAllBibles(key); }

void LumoraDBusAdaptor::syncAllCommentaries(const QString& key) {
    m_mainWindow->syncAllCommentaries(key);
}

void LumoraDBusAdaptor::syncAllLexicons(const QString& key) { m_mainWindow->syncAllLexicons(key); }

void LumoraDBusAdaptor::syncAllVerseBasedModules(const QString& key) {
    m_mainWindow->syncAllVerseBasedModules(key);
}

void LumoraDBusAdaptor::openWindow(const QString& moduleName, const QString& key) {
    m_mainWindow->openWindow(moduleName, key);
}

void LumoraDBusAdaptor::openDefaultBible(const QString& key) { m_mainWindow->openDefaultBible(key); }

void LumoraDBusAdaptor::closeAllModuleWindows() { m_mainWindow->closeAllModuleWindows(); }

QString LumoraDBusAdaptor::getCurrentReference() { return m_mainWindow->getCurrentReference(); }

QStringList LumoraDBusAdaptor::searchInModule(const QString& moduleName, const QString& searchText) {
    if (refusedWhileBusy())
        return QStringList();
    return m_mainWindow->searchInModule(moduleName, searchText);
}

QStringList LumoraDBusAdaptor::searchInOpenModules(const QString& searchText) {
    if (refusedWhileBusy())
        return QStringList();
    return m_mainWindow->searchInOpenModules(searchText);
}

QStringList LumoraDBusAdaptor::searchInDefaultBible(const QString& searchText) {
    if (refusedWhileBusy())
        return QStringList();
    return m_mainWindow->searchInDefaultBible(searchText);
}

QStringList LumoraDBusAdaptor::getModulesOfType(const QString& type) {
    return m_mainWindow->getModulesOfType(type);
}

// Returns true if the caller must give up. The empty list it then returns does not reach a D-Bus
// client, which gets the error instead and can tell "busy" from "nothing found".
bool LumoraDBusAdaptor::refusedWhileBusy() {
    if (!Search::CSearchDialog::isSearching() && !CModuleIndexDialog::isIndexing())
        return false;
    // An error reply needs a message to answer, and a direct call from within the program has
    // none.
    if (calledFromDBus())
        sendErrorReply(QDBusError::Failed,
                       QStringLiteral("Lumora is searching or building an index; try again later."));
    return true;
}
