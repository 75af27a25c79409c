/*
 * Tests a registry of named actions and the way their shortcuts are saved to and loaded from the
 * settings. Most tests build a fresh collection, fill it and compare what it returns, or what ends
 * up in a settings group, with fixed values. The settings are shared by the tests of a run and
 * also by a second process: the last test writes shortcuts, flushes them and starts this same
 * program again to read them back.
 */
#include "backend/config/clmconfig.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "testkit/testkit.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QtTest>

namespace {

// Setting the variable is enough, whatever its value. The other tests skip themselves when it is
// set, so the second process can't overwrite the settings it has to read.
bool isChild() { return qEnvironmentVariableIsSet("LUMORA_ACTIONS_CHILD"); }

/// A collection like a Bible window's, with default shortcuts.
void fill(LmActionCollection& c) {
    auto* next = new QAction(&c);
    // The shortcut has to be set before addAction(), which records the one present at that moment
    // as the default.
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    c.addAction("nextVerse", next);
    auto* prev = new QAction(&c);
    prev->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    c.addAction("previousVerse", prev);
    c.addAction("findStrongs", new QAction(&c));
}

// The first one contains a comma, which also separates list entries in ini-style settings, so a
// careless split would break it in two.
const QList<QKeySequence> twoShortcuts{QKeySequence(Qt::CTRL | Qt::Key_Comma),
                                       QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_F7)};

} // namespace

class TestLmActionCollection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(testkit::initDirectories()); }

    void registry() {
        if (isChild())
            QSKIP("parent only");
        LmActionCollection c;
        auto* first = new QAction(&c);
        auto* second = new QAction(&c);
        second->setShortcut(QKeySequence(Qt::Key_F3));
        QCOMPARE(c.addAction("zoomOut", new QAction(&c)) != nullptr, true);
        c.addAction("findText", first);
        // Adding under a name already in use replaces the entry and returns the new action, so
        // four adds leave three entries.
        QCOMPARE(c.addAction("findText", second), second);
        c.addAction("zoomIn", new QAction(&c));
        QCOMPARE(c.action("findText"), second);
        QPointer<QAction> firstGuard(first);
        QVERIFY(!firstGuard.isNull()); // replaced, not deleted

        // The list is ordered by name, not by insertion: zoomOut went in first and comes out last.
        QList<QAction*> ordered = c.actions();
        QCOMPARE(ordered.size(), 3);
        QCOMPARE(ordered.at(0), second);
        QCOMPARE(ordered.at(1), c.action("zoomIn"));
        QCOMPARE(ordered.at(2), c.action("zoomOut"));

        // Changing the shortcut later leaves the default alone: it stays F3 while the action now
        // has F4. The first action never had a shortcut, so its default is empty.
        second->setShortcut(QKeySequence(Qt::Key_F4));
        QCOMPARE(c.getDefaultShortcut(second), QKeySequence(Qt::Key_F3));
        QCOMPARE(c.getDefaultShortcut(first), QKeySequence());

        // This must precede the call that warns, and the text must match exactly; the test fails
        // if the warning doesn't come.
        QTest::ignoreMessage(QtWarningMsg, "A QAction for a shortcut named \"nothing\" was "
                                           "requested but it is not defined.");
        // An unknown name yields a non-null action, so callers can go on, but the lookup must not
        // register it.
        QAction* stray = c.action("nothing");
        QVERIFY(stray);
        QVERIFY(!c.actions().contains(stray));
    }

    void actionWithReceiver() {
        if (isChild())
            QSKIP("parent only");
        LmActionCollection c;
        QAction target;
        QSignalSpy spy(&target, &QAction::triggered);
        // One trigger of the new action must reach the receiver's slot once. The name also serves
        // as the action's text.
        QAction* a = c.addAction("go", &target, &QAction::trigger);
        QCOMPARE(a->text(), QStringLiteral("go"));
        QCOMPARE(c.action("go"), a);
        a->trigger();
        QCOMPARE(spy.count(), 1);
    }

    void groupsByWindowKind_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("group");
        QTest::newRow("allWindows") << int(CLMConfig::allWindows) << "Displaywindow shortcuts";
        QTest::newRow("readWindow") << int(CLMConfig::readWindow) << "Readwindow shortcuts";
        QTest::newRow("writeWindow") << int(CLMConfig::writeWindow) << "Writewindow shortcuts";
        QTest::newRow("bookWindow") << int(CLMConfig::bookWindow) << "Book shortcuts";
        QTest::newRow("bibleWindow") << int(CLMConfig::bibleWindow) << "Bible shortcuts";
        QTest::newRow("commentaryWindow") << int(CLMConfig::commentaryWindow)
                                          << "Commentary shortcuts";
        QTest::newRow("lexiconWindow") << int(CLMConfig::lexiconWindow) << "Lexicon shortcuts";
        QTest::newRow("application") << int(CLMConfig::application) << "Application shortcuts";
        // A number outside the listed kinds falls back to the group used for allWindows.
        QTest::newRow("unlisted") << 42 << "Displaywindow shortcuts";
    }
    void groupsByWindowKind() {
        if (isChild())
            QSKIP("parent only");
        QFETCH(int, type);
        QFETCH(QString, group);
        LmActionCollection c;
        fill(c);
        // The shortcut of nextVerse is still its default here, and it must be written all the
        // same.
        CLMConfig::saveAccelSettings(CLMConfig::keys(type), &c);
        QSettings* settings = CLMConfig::getConfig();
        QVERIFY(settings->contains(group + "/nextVerse"));
        QCOMPARE(settings->value(group + "/nextVerse").toString(), QStringLiteral("Ctrl+V"));
    }

    void readingAppliesStoredShortcuts() {
        if (isChild())
            QSKIP("parent only");
        QSettings* settings = CLMConfig::getConfig();
        settings->beginGroup("Lexicon shortcuts");
        // Inside a group, an empty key removes the whole group. That clears the nextVerse entry
        // left by the lexiconWindow row of the test before, so the default can be seen to hold.
        settings->remove(QString());
        settings->setValue("previousVerse", QStringList()); // no shortcut
        settings->setValue("findStrongs", QStringList{"Ctrl+K", "F9"});
        settings->setValue("unknownAction", QStringList{"F2"});
        settings->setValue("toggleTree", QStringList{"Ctrl+Nowhere"}); // not a key sequence
        settings->endGroup();

        LmActionCollection c;
        fill(c);
        auto* toggle = new QAction(&c);
        toggle->setShortcut(QKeySequence(Qt::Key_F6));
        c.addAction("toggleTree", toggle);
        QTest::ignoreMessage(QtWarningMsg, "A QAction for a shortcut named \"unknownAction\" was "
                                           "requested but it is not defined.");
        CLMConfig::setupAccelSettings(CLMConfig::lexiconWindow, &c);
        // No stored entry keeps the default, Ctrl+V, while a stored empty list takes the default
        // Ctrl+Shift+V away.
        QCOMPARE(c.action("nextVerse")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
        QVERIFY(c.action("previousVerse")->shortcuts().isEmpty());
        // Text that can't be parsed clears the shortcut; it doesn't bring back the default F6.
        QVERIFY(toggle->shortcut().isEmpty());
        QCOMPARE(c.action("findStrongs")->shortcuts(),
                 QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::Key_F9)}));
    }

    void twoShortcutsSurviveTheFile() {
        LmActionCollection c;
        fill(c);
        if (!isChild()) {
            c.action("findStrongs")->setShortcuts(twoShortcuts);
            c.action("previousVerse")->setShortcuts(QList<QKeySequence>());
            CLMConfig::saveAccelSettings(CLMConfig::bibleWindow, &c);
            // The second process reads the file, not this process's memory, so the changes must be
            // written out before it starts.
            CLMConfig::syncConfig();
            // The argument limits the child to this one test, and the variable sends it down the
            // other branch.
            const testkit::Run child =
                testkit::runProgram(QCoreApplication::applicationFilePath(),
                                    {"twoShortcutsSurviveTheFile"}, {"LUMORA_ACTIONS_CHILD=1"});
            const QByteArray output = (child.out + child.err).toLocal8Bit();
            // Three passes are initTestCase(), this test and the implicit cleanupTestCase().
            // Checking the total also catches a child that exits with 0 without having run the
            // test.
            QVERIFY2(child.status == QProcess::NormalExit && child.exitCode == 0
                         && child.out.contains("Totals: 3 passed, 0 failed"),
                     output.constData());
            return;
        }
        // The second process starts from the defaults and reads the file.
        QVERIFY(c.action("previousVerse")->shortcuts().size() == 1);
        CLMConfig::setupAccelSettings(CLMConfig::bibleWindow, &c);
        QCOMPARE(c.action("findStrongs")->shortcuts(), twoShortcuts);
        QVERIFY(c.action("previousVerse")->shortcuts().isEmpty());
        QCOMPARE(c.action("nextVerse")->shortcuts(),
                 QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_V)});
    }
};

// The main() generated here accepts test function names as arguments, which the child process
// relies on.
QTEST_MAIN(TestLmActionCollection)
#include "tst_lmactioncollection.moc"
