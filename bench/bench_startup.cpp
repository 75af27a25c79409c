// P7: the time from starting lumora to the first paint of its main window,
// against a bare program that loads the same library and paints an empty main
// window. P7b: lumora restoring a session of three windows to their pages,
// against the bare program rendering the same three pages into fresh web pages
// after its window has painted. All sides run as whole processes, one after the
// other, in the same home folder, each through its event loop.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "benchfigures.h"
#include "frontend/displaywindow/cbiblereadwindow.h"
#include "frontend/profile/cprofilemgr.h"
#include "frontend/profile/cprofile.h"
#include "frontend/profile/cprofilewindow.h"

namespace bench {

QString renderChapter(sword::SWModule* module, const char* book, int chapter) {
    sword::VerseKey vk;
    vk.setVersificationSystem(static_cast<sword::VerseKey*>(module->getKey())->getVersificationSystem());
    vk.setBookName(book);
    vk.setChapter(chapter);
    const int verses = vk.getVerseMax();
    QString html = QStringLiteral("<html><body>");
    for (int v = 1; v <= verses; ++v) {
        vk.setVerse(v);
        module->setKey(vk);
        html += QStringLiteral("<div>") + QString::number(v) + QLatin1Char(' ')
                + QString::fromUtf8(module->renderText().c_str()) + QStringLiteral("</div>");
    }
    return html + QStringLiteral("</body></html>");
}


namespace {

/// Runs once after the first paint of the watched window has been drawn.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> then) : m_then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A window paints on its update requests, whether or not its children cover it.
        if (event->type() == QEvent::UpdateRequest && m_then) {
            QTimer::singleShot(0, this, m_then);
            m_then = nullptr;
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

QString renderEntry(sword::SWModule* module, const char* key) {
    module->setKey(key);
    return QStringLiteral("<html><body>") + QString::fromUtf8(module->renderText().c_str())
           + QStringLiteral("</body></html>");
}

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int bareWindow(int argc, char* argv[]) {
    const bool session = argc > 1 && qstrcmp(argv[1], "--bare-session") == 0;
    QApplication app(argc, argv);
    sword::SWMgr mgr(new sword::MarkupFilterMgr(sword::FMT_XHTML));
    QMainWindow window;
    std::vector<std::unique_ptr<QWebPage>> pages;
    int loaded = 0;
    AfterFirstPaint painted(&window, [&]() {
        if (!session) {
            say("shown");
            app.quit();
            return;
        }
        const struct {
            const char* work;
            const char* key;
        } shown[] = {{"engKJV2006eb", nullptr}, {"engWEB2015eb", nullptr}, {"StrongsGreek", "00025"}};
        for (const auto& one : shown) {
            sword::SWModule* module = mgr.getModule(one.work);
            if (!module) {
                app.exit(1);
                return;
            }
            pages.push_back(std::make_unique<QWebPage>());
            QWebPage* page = pages.back().get();
            QObject::connect(page, &QWebPage::loadFinished, [&](bool) {
                if (++loaded == 3) {
                    say("shown");
                    app.quit();
                }
            });
            page->mainFrame()->setHtml(one.key ? renderEntry(module, one.key)
                                               : renderChapter(module, "John", 3));
        }
    });
    window.show();
    return app.exec();
}

namespace {

/// Milliseconds from start to the first line the process writes, which each
/// side writes once it is done; negative on failure.
double timeProcess(const QString& program, const QStringList& args, const QString& runtime,
                   bool report = false) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (report)
        env.insert(QStringLiteral("LUMORA_REPORT_STARTED"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForReadyRead(60000))
        return -1;
    const double shown = timer.nsecsElapsed() / 1e6;
    // A process that ends right after its line may be finished already.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(60000))
        return -1;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return shown;
}

/// Best of twenty alternating starts of the two sides; false when one failed.
bool bestStarts(const QString& lumora, const QStringList& bareArgs, const QString& runtime,
                double* best, double* bestBare) {
    const QString self = QCoreApplication::applicationFilePath();
    timeProcess(lumora, {}, runtime, true);
    timeProcess(self, bareArgs, runtime);
    *best = *bestBare = 1e300;
    for (int i = 0; i < 20; ++i) {
        const double b = timeProcess(self, bareArgs, runtime);
        const double o = timeProcess(lumora, {}, runtime, true);
        if (b < 0 || o < 0) {
            std::fprintf(stderr, "bench: a start failed\n");
            return false;
        }
        *bestBare = std::min(*bestBare, b);
        *best = std::min(*best, o);
    }
    return true;
}

/// The start-up session: KJV and WEB at John 3:16, StrongsGreek at 00025;
/// returns its file, empty when it was not written.
QString storeThreeWindowSession() {
    Profile::CProfileMgr manager;
    Profile::CProfile* session = manager.startupProfile();
    const struct {
        const char* work;
        const char* key;
        CSwordModuleInfo::ModuleType type;
        QRect geometry;
    } windows[] = {{"engKJV2006eb", "John 3:16", CSwordModuleInfo::Bible, QRect(0, 0, 330, 500)},
                   {"engWEB2015eb", "John 3:16", CSwordModuleInfo::Bible, QRect(330, 0, 330, 500)},
                   {"StrongsGreek", "00025", CSwordModuleInfo::Lexicon, QRect(660, 0, 330, 500)}};
    QList<Profile::CProfileWindow*> records;
    for (const auto& w : windows) {
        auto* record = new Profile::CProfileWindow(w.type);
        // As a window stores them: the options it was opened with.
        if (w.type == CSwordModuleInfo::Bible)
            record->setWindowSettings(CBibleReadWindow::optionsToSettings(
                CLMConfig::getFilterOptionDefaults(), CLMConfig::getDisplayOptionDefaults()));
        record->setModules({QString::fromLatin1(w.work)});
        record->setKey(QString::fromLatin1(w.key));
        record->setGeometry(w.geometry);
        records << record;
    }
    session->setMDIArrangementMode(CMDIArea::ArrangementModeManual);
    const bool saved = session->save(records);
    qDeleteAll(records);
    return saved ? session->filename() : QString();
}

} // namespace

void benchStartup(const QString& home, bool withSession) {
    const QString dir = QCoreApplication::applicationDirPath();
    const QString lumora = dir + QStringLiteral("/lumora");
    if (!QFileInfo(lumora).isExecutable()) {
        std::fprintf(stderr, "bench: no lumora beside the bench program\n");
        return;
    }
    // No start-up picture; the settings file is made by a first run.
    QDir().mkpath(home + QStringLiteral("/.lumora"));
    QFile settings(home + QStringLiteral("/.lumora/lumorarc"));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream(&settings) << "[bools]\nlogo=false\n";
    settings.close();
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    double best = 0, bestBare = 0;
    if (bestStarts(lumora, {QStringLiteral("--bare-window")}, runtime, &best, &bestBare))
        ratioLine("P7 start to the first paint of the main window, docks filled, Debian works and fixtures",
                  "lumora", best, "bare SWMgr and QMainWindow", bestBare);
    if (!withSession)
        return;
    const QString sessionFile = storeThreeWindowSession();
    if (sessionFile.isEmpty()) {
        std::fprintf(stderr, "bench: the session was not stored\n");
        return;
    }
    if (bestStarts(lumora, {QStringLiteral("--bare-session")}, runtime, &best, &bestBare))
        ratioLine("P7b start with a session of KJV, WEB and StrongsGreek to their three pages", "lumora",
                  best, "bare SWMgr, window, three renders into fresh QWebPages", bestBare);
    QFile::remove(sessionFile);
}

} // namespace bench
