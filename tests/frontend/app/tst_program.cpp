/*
 * Runs the built program as a child process with a temporary folder as HOME and judges it by its
 * exit status, its output and the folders it makes. The last test differs: it builds the main
 * window in this process. Cases that need an incomplete installation start a copy from makePrefix,
 * with some of the data left out. Runs that need no more than a start go through startOnce, whose
 * environment variable makes the program end by itself; the help runs and normalStartRuns do
 * without it.
 */
#include "frontend/lmbookshelfdockwidget.h"
#include "lumora.h"
#include "testkit/testkit.h"
#include "util/directory.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// An unset variable gives an empty path. initTestCase rejects that, and Qt Test then skips the
// other slots.
QString programPath() { return QString::fromLocal8Bit(qgetenv("LUMORA_BIN")); }

using testkit::Run;

// Entries have the form NAME=value; HOME is put in front of the caller's own.
Run runProgram(const QString& program, const QStringList& args, const QString& home,
               const QStringList& extraEnv = {}) {
    return testkit::runProgram(program, args, QStringList{"HOME=" + home} + extraEnv);
}

/// Starts the program to its first painted main window, which then ends it.
Run startOnce(const QString& program, const QStringList& args, const QString& home,
              const QStringList& extraEnv = {}) {
    // This variable is what ends the run. Without it the program stays in its event loop, which
    // normalStartRuns relies on.
    return runProgram(program, args, home, QStringList{"LUMORA_REPORT_STARTED=1"} + extraEnv);
}

/// A copy of the program with the data folders, minus the given subpaths.
QString makePrefix(const QString& root, const QStringList& without) {
    // The copy keeps the layout of bin beside share/lumora, because the program looks for its data
    // relative to its own place. That is how a test can take data away without touching the build
    // folder.
    const QString share = root + "/share/lumora";
    QDir().mkpath(share);
    QDir().mkpath(root + "/bin");
    util::directory::copyRecursive(testkit::buildDir() + "/share/lumora", share);
    for (const QString& sub : without) {
        // A subpath may name a folder, such as docs/handbook, or a file, such as icons/lumora.svg.
        // QFile::remove does not delete folders, so the two need different calls.
        if (QFileInfo(share + '/' + sub).isDir())
            util::directory::removeRecursive(share + '/' + sub);
        else
            QFile::remove(share + '/' + sub);
    }
    const QString program = root + "/bin/lumora";
    // QFile::copy takes the permissions along, so the copy can be executed. An empty result tells
    // the caller that copying failed; callers check for it before they start anything.
    if (!QFile::copy(programPath(), program))
        return QString();
    return program;
}

// The whole text expected from the help option, compared for equality: a new option or a reworded
// line in the program has to be entered here too.
const QStringList helpLines = {
    "Lumora",
    "--help (-h, /h, /?): Show this help message and exit",
    "--ignore-session: open a clean session",
    "--open-default-bible <ref>: Open the default Bible with the reference <ref>",
    "Some Qt arguments:",
    "-reverse: reverse the UI layout direction",
};

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(programPath()).isExecutable(), "LUMORA_BIN is not set");
        QVERIFY(testkit::initDirectories());
    }

    void helpAnswersWithoutDisplayOrLibrary_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("-h") << QStringList{"-h"};
        QTest::newRow("/h") << QStringList{"/h"};
        QTest::newRow("/?") << QStringList{"/?"};
        // The help option need not come first to be answered.
        QTest::newRow("with other options") << QStringList{"--ignore-session", "--help"};
    }
    void helpAnswersWithoutDisplayOrLibrary() {
        QFETCH(QStringList, args);
        QTemporaryDir home;
        // No display at all: the toolkit would stop before reading the options.
        const Run r = runProgram(programPath(), args, home.path(),
                                 {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, helpLines.join('\n') + '\n');
        // answered before the program starts: nothing of a first start is made
        QVERIFY(!QFileInfo::exists(home.path() + "/.lumora"));
    }

    void firstStartMakesFolders() {
        QTemporaryDir home;
        const Run r = startOnce(programPath(), {}, home.path());
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.exitCode, 0);
        // An exact match, so other text on standard output would fail here as well.
        QCOMPARE(r.out, QStringLiteral("started\n"));
        for (const char* sub : {".lumora/sessions", ".lumora/cache", ".lumora/indices",
                                ".lumora/display-templates", ".sword/mods.d"})
            QVERIFY2(QFileInfo(home.path() + '/' + sub).isDir(), sub);
    }

    // The rows name the handbook folders present while the locale is de_DE. One of de_DE, de or en
    // is enough; the fr row shows that a handbook in an unrelated language does not count.
    void handbookFolderByLocale_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("starts");
        QTest::newRow("locale name") << QStringList{"de_DE"} << true;
        QTest::newRow("language part") << QStringList{"de"} << true;
        QTest::newRow("english fallback") << QStringList{"en"} << true;
        QTest::newRow("none of the three") << QStringList{"fr"} << false;
        QTest::newRow("no handbook at all") << QStringList{} << false;
    }
    void handbookFolderByLocale() {
        QFETCH(QStringList, installed);
        QFETCH(bool, starts);
        QTemporaryDir root;
        // The whole handbook folder is left out first, then the row's folders are made again,
        // empty. That is enough for a start, so the program asks for the folder and not for its
        // contents.
        const QString program = makePrefix(root.path(), {"docs/handbook"});
        QVERIFY(!program.isEmpty());
        for (const QString& locale : installed)
            QVERIFY(QDir().mkpath(root.path() + "/share/lumora/docs/handbook/" + locale));
        QTemporaryDir home;
        // LC_ALL overrides LANG; setting both keeps the locale of the machine out of the result.
        const Run r = startOnce(program, {}, home.path(), {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"});
        if (starts) {
            QCOMPARE(r.status, QProcess::NormalExit);
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            return;
        }
        // The fatal message ends the process abnormally, which QProcess reports as CrashExit, so
        // there is no exit code to compare.
        QCOMPARE(r.status, QProcess::CrashExit);
        QVERIFY2(r.err.contains("(Lumora 2.72) WARNING: Cannot find handbook directory relative to"),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains("(Lumora 2.72) _FATAL_: Error initializing directory cache!\n"
                                "Please report this bug! ("),
                 qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // A start that fails for want of a handbook must not leave user folders behind.
        QVERIFY(!QFileInfo::exists(home.path() + "/.lumora"));
    }

    // The first five folders are needed: when one cannot be made, the start ends with the fatal
    // message. Without indices or display-templates the program warns and goes on.
    void userFolderThatCannotBeMade_data() {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("starts");
        QTest::newRow(".lumora") << ".lumora" << "Could not create user setting directory." << false;
        QTest::newRow(".sword") << ".sword" << "Could not create user home .sword directory." << false;
        QTest::newRow("mods.d") << ".sword/mods.d"
                                << "Could not create user home .sword mods.d directory." << false;
        QTest::newRow("sessions") << ".lumora/sessions"
                                  << "Could not create user sessions directory." << false;
        QTest::newRow("cache") << ".lumora/cache" << "Could not create user cache directory."
                               << false;
        QTest::newRow("indices") << ".lumora/indices"
                                 << "Could not create user indices directory." << true;
        QTest::newRow("display-templates")
            << ".lumora/display-templates" << "Could not create user display templates directory."
            << true;
    }
    void userFolderThatCannotBeMade() {
        QFETCH(QString, blocked);
        QFETCH(QString, warning);
        QFETCH(bool, starts);
        // A plain file where the folder belongs can be neither entered nor made.
        QTemporaryDir home;
        const QString path = home.path() + '/' + blocked;
        // Makes just the parent, so that the blocking file can be created. For ".sword/mods.d"
        // that is ".sword"; for ".lumora" it is the home folder itself, which exists already, and
        // mkpath still returns true.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const Run r = startOnce(programPath(), {}, home.path());
        // The warning is due in both outcomes, so it is checked before they part.
        QVERIFY2(r.err.contains("(Lumora 2.72) WARNING: " + warning + '\n'), qPrintable(r.err));
        if (starts) {
            QCOMPARE(r.status, QProcess::NormalExit);
            QCOMPARE(r.exitCode, 0);
            return;
        }
        QCOMPARE(r.status, QProcess::CrashExit);
        QVERIFY2(r.err.contains("(Lumora 2.72) _FATAL_: Error initializing directory cache!"),
                 qPrintable(r.err));
    }

    void messagesAreNeverFormatStrings() {
        // A folder name full of conversions reaches the log in a warning.
        QTemporaryDir base;
        // Used as a format, this name would make %s read and %n write through arguments that were
        // never passed. The run must end normally and print the name unchanged.
        const QString root = base.path() + "/p%s%n%x%s";
        const QString program = makePrefix(root, {"icons/lumora.svg"});
        QVERIFY(!program.isEmpty());
        QTemporaryDir home;
        const Run r = startOnce(program, {}, home.path());
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.exitCode, 0);
        // The [^"]* part takes in the temporary folder, whose name changes from run to run. The
        // percent signs have no special meaning in a regular expression and match themselves.
        QVERIFY2(r.err.contains(QRegularExpression(
                     "\\(Lumora 2\\.72\\) WARNING: Cannot find icon file \"[^\"]*/p%s%n%x%s/share/"
                     "lumora/icons/lumora\\.png\" , using default icon\\.\n")),
                 qPrintable(r.err));
    }

    void debugLinesOnlyWithDebug() {
        QTemporaryDir home;
        // Makes Qt itself write debug messages in both runs. The quiet run thus shows that such
        // lines are held back, not merely that there were none.
        const QStringList env{"QT_DEBUG_PLUGINS=1"};
        const Run quiet = startOnce(programPath(), {}, home.path(), env);
        QCOMPARE(quiet.exitCode, 0);
        QVERIFY2(!quiet.err.contains("(Lumora 2.72) Debug: "), qPrintable(quiet.err));
        const Run loud = startOnce(programPath(), {"--debug"}, home.path(), env);
        QCOMPARE(loud.exitCode, 0);
        // The newline in front requires the prefix to stand at the beginning of a line.
        QVERIFY2(loud.err.contains("\n(Lumora 2.72) Debug: "), qPrintable(loud.err));
        // The main window logs its start while the works load.
        QVERIFY2(loud.err.contains("(Lumora 2.72) Debug: Lumora::initBackends\n"), qPrintable(loud.err));
    }

    void normalStartRuns() {
        QTemporaryDir home;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        p.setProcessEnvironment(env);
        p.start(programPath(), QStringList());
        QVERIFY(p.waitForStarted());
        // Waits for one of the user folders as a sign that the start has got that far, for up to
        // 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(home.path() + "/.lumora/display-templates").isDir(),
                                 20000);
        // waitForFinished returns false when the time runs out, so the negation means the process
        // is still alive after half a second.
        QVERIFY(!p.waitForFinished(500)); // still running its event loop
        // Asks the process to end, on Unix with SIGTERM. The exit status is left unchecked, since
        // a process ended by a signal does not report a normal exit.
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        QVERIFY2(!p.readAllStandardError().contains("_FATAL_"), "fatal message at start");
    }

    void mainWindowFitsTheScreenThenClosesAndDeletesItself() {
        auto* window = new Lumora();
        window->setAttribute(Qt::WA_DeleteOnClose);
        QCOMPARE(window->windowTitle(), QStringLiteral("Lumora 2.72"));
        QVERIFY(!window->windowIcon().isNull());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // Without a stored geometry it fits the screen, the docks readable.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The multiplication comes first to keep integer division from losing the fraction: with
        // 1000 pixels available, a width from 800 to 1000 passes.
        QVERIFY2(window->width() >= available.width() * 8 / 10 && window->width() <= available.width(),
                 qPrintable(QString::number(window->width())));
        QVERIFY2(window->height() >= available.height() * 8 / 10 && window->height() <= available.height(),
                 qPrintable(QString::number(window->height())));
        QVERIFY(available.contains(window->frameGeometry().center()));
        auto* mag = window->findChild<QDockWidget*>(QStringLiteral("MagDock"));
        auto* shelf = window->findChild<LmBookshelfDockWidget*>();
        QVERIFY(mag && shelf);
        // Tried repeatedly because the docks may get their final sizes after the window is
        // exposed. A window 800 high needs a dock of at least 280.
        QTRY_VERIFY2(mag->height() >= window->height() * 35 / 100, qPrintable(QString::number(mag->height())));
        QVERIFY2(shelf->width() >= window->width() / 6, qPrintable(QString::number(shelf->width())));

        // The guard turns null when the window is destroyed. The close is queued and the deletion
        // that follows it is deferred, so both need the event loop, which QTRY_VERIFY keeps
        // running while it waits.
        QPointer<Lumora> guard(window);
        QTimer::singleShot(0, window, &QWidget::close);
        QTRY_VERIFY(guard.isNull());
    }
};

// The macro makes the application object that the main window test needs.
QTEST_MAIN(TestProgram)
#include "tst_program.moc"
