// A note written in an editing window survives quitting the program: the
// test runs itself twice as the program, in the same home folder, once to
// write the note and quit, once to start again and read what is shown.
#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmdiarea.h"
#include "frontend/displaywindow/cwritewindow.h"
#include "lumora.h"
#include "lumoraapp.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>

#include <rawfiles.h>

namespace {

const char* const note = "Remember the light of the first day";

/// One run of the program: "write" types the note at Genesis 1:1 of a new
/// editing window and quits, answering Yes to the question about saving;
/// "read" starts and prints what the restored editing windows show.
int runPhase(int argc, char** argv, const QByteArray& phase) {
    LumoraApp app(argc, argv);
    if (!testkit::initDirectories())
        return 2;
    util::installMessageBoxHook();
    CLMConfig::set(CLMConfig::logo, false);
    auto* window = new Lumora();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->processCommandline();
    std::unique_ptr<testkit::ModalAnswer> answer;
    QTimer::singleShot(0, window, [&] {
        CMDIArea* mdi = window->findChild<CMDIArea*>();
        if (phase == "write") {
            CDisplayWindow* editor = window->moduleEditPlain(CPointers::backend()->findModuleByName("LmNotes"));
            if (!editor)
                return;
            editor->lookupKey("Genesis 1:1");
            auto* text = editor->findChild<QTextEdit*>();
            text->setFocus();
            QTest::keyClicks(text, note);
            answer.reset(testkit::answerNextMessageBox(QMessageBox::Yes));
        } else {
            for (QMdiSubWindow* sub : mdi->subWindowList())
                if (auto* editor = qobject_cast<CWriteWindow*>(sub->widget()))
                    std::printf("%s: %s\n", qPrintable(editor->windowTitle()),
                                qPrintable(editor->findChild<QTextEdit*>()->toPlainText()));
        }
        window->findChild<QAction*>("quit")->trigger();
    });
    const int code = app.exec();
    if (answer)
        std::printf("asked: %s\n", qPrintable(answer->seenText()));
    std::fflush(stdout);
    return code;
}

} // namespace

class TestNoteRestart : public QObject {
    Q_OBJECT

private slots:
    void noteSurvivesQuitAndStart() {
        const QString library = testkit::homeDir() + "/notes";
        const QString data = library + "/modules/comments/rawfiles/lmnotes/";
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(library + "/mods.d"));
        QCOMPARE(sword::RawFiles::createModule(QFile::encodeName(data).constData()), char(0));
        QVERIFY(testkit::writeBytes(library + "/mods.d/lmnotes.conf",
                                    "[LmNotes]\nDataPath=./modules/comments/rawfiles/lmnotes/\nModDrv=RawFiles\n"
                                    "Encoding=UTF-8\nLang=en\nDescription=My notes\n"));
        testkit::useLibraries({testkit::fixtureLibrary(), library});

        const QString self = QCoreApplication::applicationFilePath();
        const testkit::Run write = testkit::runProgram(self, {"--phase", "write"});
        QCOMPARE(write.status, QProcess::NormalExit);
        QCOMPARE(write.exitCode, 0);
        QVERIFY2(write.out.contains("asked: Save text before closing?"), qPrintable(write.out + write.err));

        const testkit::Run read = testkit::runProgram(self, {"--phase", "read"});
        QCOMPARE(read.status, QProcess::NormalExit);
        QCOMPARE(read.exitCode, 0);
        QVERIFY2(read.out.contains(QString("Genesis 1:1 (LmNotes): ") + note), qPrintable(read.out + read.err));
    }
};

int main(int argc, char** argv) {
    if (argc > 2 && qstrcmp(argv[1], "--phase") == 0)
        return runPhase(argc, argv, argv[2]);
    QCoreApplication app(argc, argv);
    TestNoteRestart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_noterestart.moc"
