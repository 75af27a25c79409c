#ifndef LUMORA_LUMORADBUSADAPTOR_H
#define LUMORA_LUMORADBUSADAPTOR_H

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QString>
#include <QStringList>

class Lumora;

/// The main window's interface on the session bus, at "/Lumora". Every method
/// forwards to the main window's function of the same name.
class LumoraDBusAdaptor : public QDBusAbstractAdaptor, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lumora.Lumora")
public:
    /// The interface name, also the service name registered at start.
    static const char* serviceName() { return "org.lumora.Lumora"; }

    explicit LumoraDBusAdaptor(Lumora* mainWindow);

public slots:
    void syncAllBibles(const QString& key);
    void syncAllCommentaries(const QString& key);
    void syncAllLexicons(const QString& key);
    void syncAllVerseBasedModules(const QString& key);
    void openWindow(const QString& moduleName, const QString& key);
    void openDefaultBible(const QString& key);
    void closeAllModuleWindows();
    QString getCurrentReference();
    QStringList searchInModule(const QString& moduleName, const QString& searchText);
    QStringList searchInOpenModules(const QString& searchText);
    QStringList searchInDefaultBible(const QString& searchText);
    QStringList getModulesOfType(const QString& type);

private:
    /// While a search or an index build runs, a search call is answered
    /// with an error instead of entering it.
    bool refusedWhileBusy();

    Lumora* m_mainWindow;
};

#endif
