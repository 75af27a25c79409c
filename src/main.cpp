/*
 * Starts the program. A help request is answered before any application object exists; otherwise
 * the application object comes first, then the message handler, and the self-test branches off
 * before directories, translations and migration are touched. A normal start goes on to fill the
 * directory cache, create and show the main window, hand it the command line and offer it on the
 * session bus, and ends in the event loop. Once the handler is installed, log output passes
 * through one function, which aborts on critical messages.
 */
#include "backend/bookshelfmodel/lmbookshelftreemodel.h"
#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "lumora.h"
#include "lumoraapp.h"
#include "lumoradbusadaptor.h"
#include "lumorastartupreport.h"
#include "tests/lumora_test.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"
#include "util/migration.h"
#include "util/translations.h"

#include <QDBusConnection>
#include <QLocale>
#include <QTranslator>
#include <QtTest>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

bool showDebugMessages = false;

const char* const reportAddress = "https://lumora.invalid/report-a-bug";

/// Every log line of the program; the message is only ever an argument.
void myMessageOutput(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Kept in a variable because msg points into its bytes until the function returns.
    const QByteArray text = message.toLocal8Bit();
    const char* msg = text.constData();
    switch (type) {
    case QtWarningMsg:
        std::fprintf(stderr, "(Lumora " LUMORA_VERSION ") WARNING: %s\n", msg);
        break;
    // Critical messages end the program just like fatal ones, so qCritical must not be used for an
    // error the program could survive.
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
    qRegisterMetaType<LmBookshelfTreeModel::Grouping>("LmBookshelfTreeModel::Grouping");
    // The stream operators let a QVariant that holds a grouping be written and read back, as
    // QSettings needs.
    qRegisterMetaTypeStreamOperators<LmBookshelfTreeModel::Grouping>("LmBookshelfTreeModel::Grouping");
}

/// True when the command line asks for the help text, which is answered
/// before the toolkit wants a display and before any work is loaded.
bool wantsHelp(int argc, char* argv[]) {
    // "--run-tests" as the first argument runs the tests whatever follows.
    if (argc > 1 && qstrcmp(argv[1], "--run-tests") == 0)
        return false;
    for (int i = 1; i < argc; ++i)
        for (const char* help : {"--help", "-h", "/h", "/?"})
            if (qstrcmp(argv[i], help) == 0)
                return true;
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (wantsHelp(argc, argv)) {
        for (const QString& line : Lumora::helpText())
            std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
        return 0;
    }

    LumoraApp app(argc, argv);
    app.setApplicationName(QStringLiteral("lumora"));
    app.setApplicationVersion(QStringLiteral(LUMORA_VERSION));

    showDebugMessages = app.arguments().contains(QStringLiteral("--debug"));
    qInstallMessageHandler(myMessageOutput);
    util::installMessageBoxHook();

    // Only as the first argument.
    if (argc > 1 && qstrcmp(argv[1], "--run-tests") == 0) {
        LumoraTest test;
        return QTest::qExec(&test, 0, nullptr);
    }

    registerMetaTypes();

    // qFatal passes through myMessageOutput and aborts, so nothing below runs without its
    // directories.
    if (!util::directory::initDirectoryCache())
        qFatal("Error initializing directory cache!");

    // The application does not own installed translators, so both must live until the event loop
    // has ended.
    QTranslator qtTranslator;
    QTranslator lumoraTranslator;
    util::translations::load(qtTranslator, lumoraTranslator, QLocale::system().name());
    app.installTranslator(&qtTranslator);
    app.installTranslator(&lumoraTranslator);

    app.setProperty("--debug", showDebugMessages);

    util::migration::checkMigration();

    Lumora* mainWindow = new Lumora();
    // The window deletes itself on close, so it must be created with new.
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    if (CLMConfig::get(CLMConfig::lumoraVersion) != QLatin1String(LUMORA_VERSION)) {
        CLMConfig::set(CLMConfig::lumoraVersion, QStringLiteral(LUMORA_VERSION));
        mainWindow->saveConfigSettings();
    }
    // The event filter must be in place before show, or the first paint could pass unseen.
    LumoraStartupReport::installIfWanted(mainWindow);
    mainWindow->show();
    mainWindow->processCommandline();

    // Only the session bus: other programs of this user's desktop.
    new LumoraDBusAdaptor(mainWindow);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object first: a caller that sees the name may call at once.
    bus.registerObject(QStringLiteral("/Lumora"), mainWindow, QDBusConnection::ExportAdaptors);
    bus.registerService(QLatin1String(LumoraDBusAdaptor::serviceName()));

    return app.exec();
}
