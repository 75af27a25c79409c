/*
 * Runs the program's built-in self-test as a child process and judges it by exit code and printed
 * log. The executable has a second role: started with brokenSwitch as first argument, main() runs
 * BrokenConversionTest instead, whose altered list conversion must make one test fail.
 * brokenConversionFails() starts its own binary that way, so success and failure are both observed
 * from outside. The environment variable LUMORA_BIN has to name the program for the other tests.
 */
#include "tests/lumora_test.h"

#include "testkit/testkit.h"

#include <QApplication>
#include <QtTest>

namespace {

QString programPath() { return QString::fromLocal8Bit(qgetenv("LUMORA_BIN")); }

/// The self-test with a conversion that puts a blank after each comma.
class BrokenConversionTest : public LumoraTest {
protected:
    QString intListToString(const QList<int>& list) const override {
        // Turns "-1,0,1,993738" into "-1, 0, 1, 993738", the text that the failure message must
        // quote.
        return LumoraTest::intListToString(list).replace(',', ", ");
    }
};

const char* const brokenSwitch = "--broken-conversion";

} // namespace

class TestSelfTest : public QObject {
    Q_OBJECT

private slots:
    void runTestsPasses() {
        const testkit::Run r = testkit::runProgram(programPath(), {"--run-tests"});
        QVERIFY2(r.status == QProcess::NormalExit && r.exitCode == 0, qPrintable(r.out));
        QVERIFY(r.out.contains("PASS   : LumoraTest::frontend_clmconfig_test()"));
        QVERIFY(r.out.contains("PASS   : LumoraTest::dummyTest()"));
        QVERIFY2(r.out.contains("Totals: 4 passed, 0 failed"), qPrintable(r.out));
    }

    void onlyAsFirstArgument() {
        // Later, the switch is just another argument: here the help text wins.
        const testkit::Run r = testkit::runProgram(programPath(), {"--help", "--run-tests"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("Lumora\n--help"));
        QVERIFY(!r.out.contains("Totals:"));
    }

    void brokenConversionFails() {
        const testkit::Run r = testkit::runProgram(QCoreApplication::applicationFilePath(), {brokenSwitch});
        QVERIFY2(r.status == QProcess::NormalExit && r.exitCode != 0, qPrintable(r.out));
        QVERIFY(r.out.contains("FAIL!  : LumoraTest::frontend_clmconfig_test()"));
        QVERIFY(r.out.contains("\"-1, 0, 1, 993738\""));
        QCOMPARE(r.out.count("FAIL!"), 1); // stops at step 1
        QVERIFY(r.out.contains("PASS   : LumoraTest::dummyTest()"));
        QVERIFY2(r.out.contains("Totals: 3 passed, 1 failed"), qPrintable(r.out));
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], brokenSwitch) == 0) {
        BrokenConversionTest broken;
        // Passes no arguments on, because QtTest would try to read the switch as an option of its
        // own.
        return QTest::qExec(&broken, 0, nullptr);
    }
    TestSelfTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_selftest.moc"
