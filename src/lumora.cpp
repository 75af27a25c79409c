#include "lumora.h"

#include "util/cresmgr.h"
#include "util/directory.h"

#include <QApplication>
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
            bar->clear();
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
