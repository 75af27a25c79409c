#include "lumora.h"

#include "frontend/cmdiarea.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/displaywindow/cdisplaywindowfactory.h"
#include "frontend/displaywindow/creadwindow.h"
#include "frontend/displaywindow/lmmodulechooserbar.h"

#include "util/cresmgr.h"
#include "util/directory.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStringList>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>

Lumora::Lumora(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
    setObjectName(QStringLiteral("Lumora"));
    setWindowTitle(QStringLiteral("Lumora"));
    setWindowIcon(util::directory::getIcon(CResMgr::mainWindow::icon));
}

Lumora::~Lumora() = default;

void Lumora::clearMdiToolBars() {
    for (const char* name : {"NavToolBar", "WorksToolBar", "ToolsToolBar", "FormatToolBar"})
        if (QToolBar* const bar = findChild<QToolBar*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            CDisplayWindow::clearToolBar(bar);
}

QToolBar* Lumora::namedToolBar(const QString& name) {
    QToolBar* bar = findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
    if (bar == nullptr) {
        bar = new QToolBar(this);
        bar->setObjectName(name);
        addToolBar(bar);
    }
    return bar;
}

QToolBar* Lumora::navToolBar() {
    return namedToolBar(QStringLiteral("NavToolBar"));
}

LmModuleChooserBar* Lumora::worksToolBar() {
    const QString name = QStringLiteral("WorksToolBar");
    auto* bar = findChild<LmModuleChooserBar*>(name, Qt::FindDirectChildrenOnly);
    if (bar == nullptr) {
        bar = new LmModuleChooserBar(this);
        bar->setObjectName(name);
        addToolBar(bar);
    }
    return bar;
}

QToolBar* Lumora::toolsToolBar() {
    return namedToolBar(QStringLiteral("ToolsToolBar"));
}

QToolBar* Lumora::formatToolBar() {
    return namedToolBar(QStringLiteral("FormatToolBar"));
}

CDisplayWindow* Lumora::createReadDisplayWindow(QList<CSwordModuleInfo*> modules, const QString& key) {
    CMDIArea* const area = findChild<CMDIArea*>();
    if (area == nullptr)
        return nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CDisplayWindow* const window = CDisplayWindowFactory::createReadInstance(modules, area);
    if (window) {
        window->init();
        area->addSubWindow(window);
        window->show();
        window->lookupKey(key);
    }
    QApplication::restoreOverrideCursor();
    return window;
}

CDisplayWindow* Lumora::createReadDisplayWindow(CSwordModuleInfo* module, const QString& key) {
    return createReadDisplayWindow(QList<CSwordModuleInfo*>() << module, key);
}

QStringList Lumora::helpText() {
    return {QStringLiteral("Lumora"),
            QStringLiteral("--help (-h, /h, /?): Show this help message and exit"),
            QStringLiteral("--ignore-session: open a clean session"),
            QStringLiteral("--open-default-bible <ref>: ")
                + QStringLiteral("Open the default Bible with the reference <ref>"),
            QStringLiteral("Some Qt arguments:"),
            QStringLiteral("-reverse: reverse the UI layout direction")};
}

void Lumora::processCommandline() {
    const QStringList args = QCoreApplication::arguments();
    for (const char* help : {"--help", "-h", "/h", "/?"}) {
        if (args.contains(QLatin1String(help))) {
            for (const QString& line : helpText())
                std::printf("%s\n", qPrintable(line));
            std::fflush(stdout);
            std::exit(0);
        }
    }
}
