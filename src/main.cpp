#include "backend/managers/cswordbackend.h"
#include "lumora.h"
#include "lumoraapp.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"

#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

bool showDebugMessages = false;

const char* const reportAddress = "https://lumora.invalid/report-a-bug";

/// Every log line of the program; the message is only ever an argument.
void myMessageOutput(QtMsgType type, const QMessageLogContext&, const QString& message) {
    const QByteArray text = message.toLocal8Bit();
    const char* msg = text.constData();
    switch (type) {
    case QtWarningMsg:
        std::fprintf(stderr, "(Lumora " LUMORA_VERSION ") WARNING: %s\n", msg);
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        std::fprintf(stderr, "(Lumora " LUMORA_VERSION ") _FATAL_: %s\nPlease report this bug! (%s)",
                     msg, reportAddress);
        std::fflush(stderr);
        std::abort();
    default:
        if (showDebugMessages)
            std::fprintf(stderr, "(Lumora " LUMORA_VERSION ") Debug: %s\n", msg);
        break;
    }
}

void registerMetaTypes() {
    qRegisterMetaType<CSwordBackend::FilterOptions>("CSwordBackend::FilterOptions");
    qRegisterMetaType<CSwordBackend::DisplayOptions>("CSwordBackend::DisplayOptions");
}

} // namespace

int main(int argc, char* argv[]) {
    LumoraApp app(argc, argv);
    app.setApplicationName(QStringLiteral("lumora"));
    app.setApplicationVersion(QStringLiteral(LUMORA_VERSION));

    showDebugMessages = app.arguments().contains(QStringLiteral("--debug"));
    qInstallMessageHandler(myMessageOutput);
    util::installMessageBoxHook();

    registerMetaTypes();

    if (!util::directory::initDirectoryCache())
        qFatal("Error initializing directory cache!");

    const QString localeName = QLocale::system().name();
    QTranslator qtTranslator;
    qtTranslator.load(QStringLiteral("qt_") + localeName);
    app.installTranslator(&qtTranslator);
    QTranslator lumoraTranslator;
    lumoraTranslator.load(QStringLiteral("lumora_ui_") + localeName,
                          util::directory::getLocaleDir().canonicalPath());
    app.installTranslator(&lumoraTranslator);

    app.setProperty("--debug", showDebugMessages);

    Lumora* mainWindow = new Lumora();
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow->show();
    mainWindow->processCommandline();

    return app.exec();
}
