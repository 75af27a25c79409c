/*
 * Brings up a real main window for GUI tests and triggers its actions by name. The message box
 * hook and the logo setting come before the window is constructed.
 */
#include "testkit/gui/mainwindow.h"

#include "backend/config/clmconfig.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "lumora.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

#include <QAction>
#include <QDir>
#include <QTest>

namespace testkit {

Lumora* startMainWindow() {
    if (!initDirectories())
        return nullptr;
    util::installMessageBoxHook();
    CLMConfig::set(CLMConfig::logo, false);
    auto* main = new Lumora();
    main->resize(1200, 800);
    main->show();
    // On failure the window is deleted here; on success it passes to the caller.
    if (!QTest::qWaitForWindowExposed(main)) {
        delete main;
        return nullptr;
    }
    return main;
}

void triggerAction(CDisplayWindow* window, const char* name) {
    QAction* action = window->actionCollection()->action(QString::fromLatin1(name));
    // QVERIFY2 returns from this function only, so the calling test continues after a failure.
    QVERIFY2(action, name);
    QVERIFY2(action->isEnabled(), name);
    action->trigger();
}

QString artefact(const QString& name) {
    QDir().mkpath(buildDir() + "/artefacts");
    return buildDir() + "/artefacts/" + name;
}

} // namespace testkit
