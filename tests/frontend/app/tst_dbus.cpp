// lumora-test: xvfb dbus timeout=600
// The running program driven over a private session bus, and its command line.
#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/profile/cprofile.h"
#include "frontend/profile/cprofilewindow.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

const char* const SERVICE = "org.lumora.Lumora";

// This asks the bus itself and not the program, so it returns an answer even when the program is
// hanging or gone.
bool serviceUp() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(SERVICE));
}

/// One run of the program, answering on the bus once it has started.
class Program {
public:
    // The constructor returns without waiting for the service, so call up() before bus(). The
    // program's error output goes straight to that of the test.
    explicit Program(const QStringList& args) {
        m_process.setProgram(QString::fromLocal8Bit(qgetenv("LUMORA_BIN")));
        m_process.setArguments(args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~Program() {
        // A killed program runs no exit code of its own, so whatever it would store on an orderly
        // exit is not written.
        m_process.kill();
        m_process.waitForFinished(10000);
        // The name must have left the bus before another Program starts; otherwise the next up()
        // would see the old registration and return true too early.
        QTRY_VERIFY_WITH_TIMEOUT(!serviceUp(), 10000);
    }
    /// Waits until the service is registered.
    bool up() {
        // 1200 rounds of 50 ms allow about a minute. The loop ends early if the process has
        // stopped, which also covers a program that could not be started. Waiting with qWait keeps
        // events running, so the process state stays current.
        for (int i = 0; i < 1200 && !serviceUp(); ++i) {
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(50);
        }
        return serviceUp();
    }
    /// The program's interface; a call that gets no answer within timeoutMs fails.
    QDBusInterface& bus(int timeoutMs = 120000) {
        // The interface is created on first use, because QDBusInterface queries the remote object
        // when constructed and needs the service to be up. The timeout is set again on each call,
        // so a shorter limit lasts only until the next bus().
        if (!m_bus)
            m_bus.reset(new QDBusInterface(QLatin1String(SERVICE), QStringLiteral("/Lumora"),
                                           QLatin1String(SERVICE), QDBusConnection::sessionBus()));
        // Generous: a loaded machine may take long to open a window.
        m_bus->setTimeout(timeoutMs);
        return *m_bus;
    }
    QString reference() {
        // An error becomes a text that matches no expected reference, so a failed comparison
        // prints the cause.
        const QDBusReply<QString> r = bus().call(QStringLiteral("getCurrentReference"));
        return r.isValid() ? r.value() : QStringLiteral("<error %1>").arg(r.error().message());
    }
    // An invalid b means that the method takes one argument. An empty string is still a valid
    // QVariant and is sent.
    QStringList list(const QString& method, const QVariant& a, const QVariant& b = QVariant()) {
        const QDBusReply<QStringList> r =
            b.isValid() ? bus().call(method, a, b) : bus().call(method, a);
        // A failed call returns one entry and not an empty list. Otherwise a timeout would pass
        // for "no hits" in the many checks that expect nothing.
        if (!r.isValid())
            return {QStringLiteral("<error %1>").arg(r.error().message())};
        return r.value();
    }

private:
    QProcess m_process;
    std::unique_ptr<QDBusInterface> m_bus;
};

// The QSettings object lives only for this call, and its destructor writes the value to disk, so a
// Program started afterwards reads it.
void setSetting(const QString& key, const QVariant& value) {
    QSettings rc(testkit::homeDir() + "/.lumora/lumorarc", QSettings::IniFormat);
    rc.setValue(key, value);
}

} // namespace

// Each test starts its own Program and drives it over the bus, while all of them share one home
// directory. init clears the crash flags before each test and cleanup puts the usual libraries
// back after it, even when the test failed. Other settings a test changes, such as the standard
// Bible, it has to restore itself.
class TestDBus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // Index one fixture Bible here; the program finds it in the same home.
        CSwordBackend* backend =
            testkit::startBackend({testkit::systemLibrary(), testkit::fixtureLibrary()});
        QVERIFY(backend);
        CSwordModuleInfo* bible = backend->findModuleByName("LmTestBible");
        QVERIFY(bible);
        // Only this work is indexed. searches relies on that: it expects hits from LmTestBible and
        // none from engKJV2006eb.
        bible->buildIndex();
        QVERIFY(bible->hasIndex());
        setSetting("modules/standardBible", "engKJV2006eb");
    }

    void init() {
        // Either flag, when left set, keeps windows from opening at the start, as the "crashed"
        // rows further down show.
        setSetting("bools/crashedLastTime", false);
        setSetting("bools/crashedTwoTimes", false);
    }

    void cleanup() { testkit::useLibraries({testkit::systemLibrary(), testkit::fixtureLibrary()}); }

    void windowsOverTheBus() {
        Program p({"--ignore-session"});
        QVERIFY(p.up());
        QCOMPARE(p.reference(), QString());
        QCOMPARE(p.list("searchInOpenModules", "light"), QStringList());

        p.bus().call("openWindow", "engKJV2006eb", "John 3:16");
        QCOMPARE(p.reference(), QStringLiteral("[engKJV2006eb] [BIBLE] John.3.16"));
        // An unknown work opens nothing, so the reference still names the window opened before.
        p.bus().call("openWindow", "NoSuchWork", "John 1:1");
        QCOMPARE(p.reference(), QStringLiteral("[engKJV2006eb] [BIBLE] John.3.16"));

        p.bus().call("syncAllBibles", "Genesis 1:3");
        QCOMPARE(p.reference(), QStringLiteral("[engKJV2006eb] [BIBLE] Gen.1.3"));
        // Only a Bible window is open, so syncing commentaries and lexicons must leave its verse
        // alone.
        p.bus().call("syncAllCommentaries", "John 1:1");
        p.bus().call("syncAllLexicons", "John 1:1");
        QCOMPARE(p.reference(), QStringLiteral("[engKJV2006eb] [BIBLE] Gen.1.3"));
        p.bus().call("syncAllVerseBasedModules", "Rev 22:21");
        QCOMPARE(p.reference(), QStringLiteral("[engKJV2006eb] [BIBLE] Rev.22.21"));

        // A lexicon window names its entry key as the window holds it.
        p.bus().call("openWindow", "StrongsGreek", "25");
        const QString lexicon = p.reference();
        // The pattern accepts the key with or without zero padding, such as 25 or 00025.
        QVERIFY2(QRegularExpression("^\\[StrongsGreek\\] \\[LEXICON\\] 0*25$").match(lexicon).hasMatch(),
                 qPrintable(lexicon));
        p.bus().call("syncAllVerseBasedModules", "John 1:1");
        QCOMPARE(p.reference(), lexicon);

        p.bus().call("closeAllModuleWindows");
        // The comparison is repeated until it holds, because windows may still be closing when the
        // call returns.
        QTRY_COMPARE(p.reference(), QString());

        p.bus().call("openDefaultBible", "Psalm 23:1");
        QCOMPARE(p.reference(), QStringLiteral("[engKJV2006eb] [BIBLE] Ps.23.1"));
    }

    // Keys that no real key reaches are refused and the program lives on;
    // a reference out of range lands on one existing verse every time.
    void hostileKeysOverTheBus() {
        Program p({"--ignore-session"});
        QVERIFY(p.up());
        p.bus().call("openWindow", "engKJV2006eb", "John 3:16");
        const QString start = QStringLiteral("[engKJV2006eb] [BIBLE] John.3.16");
        QCOMPARE(p.reference(), start);
        // This makes a reference of 10004 characters. None of the following calls may open a
        // window or move the open one, so the reference must still equal start.
        const QString longReference = "Gen " + QString(10000, '1');
        p.bus().call("openWindow", "engKJV2006eb", longReference);
        p.bus().call("openWindow", "engKJV2006eb", QString(5000, 'a'));
        p.bus().call("openWindow", "engWEB2015eb", QString(5000, 'a'));
        p.bus().call("syncAllBibles", longReference);
        p.bus().call("syncAllCommentaries", longReference);
        p.bus().call("syncAllVerseBasedModules", QString(5000, 'a'));
        QCOMPARE(p.reference(), start);
        // 1 << 20 gives a key of 1048576 characters.
        p.bus().call("openWindow", "StrongsGreek", QString(1 << 20, 'x'));
        p.bus().call("syncAllLexicons", QString(100000, '1'));
        QCOMPARE(p.reference(), start);

        // Opening the same reference three times shows that the verse it lands on does not depend
        // on the windows already open. Syncing must then reach that verse as well.
        QStringList landed;
        for (int i = 0; i < 3; ++i) {
            p.bus().call("openWindow", "engKJV2006eb", "Gen 999:999");
            landed << p.reference();
        }
        QCOMPARE(landed, QStringList({"[engKJV2006eb] [BIBLE] Acts.5.35", "[engKJV2006eb] [BIBLE] Acts.5.35", "[engKJV2006eb] [BIBLE] Acts.5.35"}));
        p.bus().call("syncAllBibles", "Gen 999:999");
        QCOMPARE(p.reference(), landed.first());
    }

    // Hostile works on which the library's search for a key it does not
    // hold would never end: the program answers and lives on, whether the
    // key comes over the bus or from the session of the last run.
    void hostileWorksOverTheBus() {
        const QString broken = QString::fromLocal8Bit(qgetenv("LUMORA_BROKEN_FIXTURES"));
        QVERIFY(QFileInfo(broken + "/mods.d").isDir());
        testkit::useLibraries({broken, testkit::fixtureLibrary()});
        const QRegularExpression lexicon("^\\[LmBadLexLiarOdd\\] \\[LEXICON\\] (AAA|BBB|CCC)$");
        {
            // The inner block ends this run before the session file is written and the second run
            // starts.
            Program p({"--ignore-session"});
            QVERIFY(p.up());
            // LmBadLexLiarOdd comes last on purpose: its window is then the current one, and the
            // lexicon pattern below is matched against it.
            for (const char* work : {"LmBadLoopSibling", "LmBadLoopSelf", "LmBadLexCut", "LmBadZLexCut",
                                     "LmBadLexLiarOddRawLD", "LmBadLexLiarOdd"}) {
                // A watchdog against a hang, far above any answer.
                const QDBusMessage reply = p.bus(30000).call("openWindow", work, "Gen 1:1");
                // A call that runs into the timeout yields an error message and not a reply, so a
                // hang is reported with the name of the work.
                QVERIFY2(reply.type() == QDBusMessage::ReplyMessage,
                         qPrintable(QString(work) + ": " + reply.errorMessage()));
            }
            QVERIFY2(lexicon.match(p.reference()).hasMatch(), qPrintable(p.reference()));
            const QStringList books = p.list("getModulesOfType", "BOOKS");
            QVERIFY2(books.contains("LmTestBook") && !books.contains("LmBadLoopSibling"),
                     qPrintable(books.join(',')));
        }
        const QString startupFile = Profile::CProfile::fileNameForName("_startup_");
        {
            // The session holds two windows whose keys their works do not contain. The lexicon has
            // the focus, so after the restart getCurrentReference speaks for it and can be matched
            // against the same pattern.
            Profile::CProfile startup(startupFile, "_startup_");
            auto* book = new Profile::CProfileWindow(CSwordModuleInfo::GenericBook);
            book->setModules({"LmBadLoopSibling"});
            book->setKey("/No such section");
            book->setGeometry(QRect(0, 0, 400, 300));
            auto* entries = new Profile::CProfileWindow(CSwordModuleInfo::Lexicon);
            entries->setModules({"LmBadLexLiarOdd"});
            entries->setKey("Gen 1:1");
            entries->setGeometry(QRect(400, 0, 400, 300));
            entries->setFocus(true);
            QVERIFY(startup.save({book, entries}));
            delete book;
            delete entries;
        }
        // The first run was killed.
        setSetting("bools/crashedLastTime", false);
        setSetting("bools/crashedTwoTimes", false);
        {
            Program p({});
            QVERIFY(p.up());
            const QDBusReply<QString> reply = p.bus(30000).call("getCurrentReference");
            QVERIFY2(reply.isValid(), qPrintable(reply.error().message()));
            QVERIFY2(lexicon.match(reply.value()).hasMatch(), qPrintable(reply.value()));
        }
        // The next program started without --ignore-session would otherwise restore these windows.
        QVERIFY(QFile::remove(startupFile));
    }

    void worksByType() {
        Program p({"--ignore-session"});
        QVERIFY(p.up());
        const QStringList bibles = p.list("getModulesOfType", "BIBLES");
        for (const char* name : {"engKJV2006eb", "engWEB2015eb", "LmTestBible"})
            QVERIFY2(bibles.contains(name), qPrintable(bibles.join(',')));
        QVERIFY(!bibles.contains("MHCC") && !bibles.contains("StrongsGreek"));
        QVERIFY(p.list("getModulesOfType", "COMMENTARIES").contains("MHCC"));
        const QStringList lexicons = p.list("getModulesOfType", "LEXICONS");
        QVERIFY(lexicons.contains("StrongsGreek") && lexicons.contains("Nave"));
        QVERIFY(!lexicons.contains("engKJV2006eb"));
        QVERIFY(p.list("getModulesOfType", "BOOKS").contains("LmTestBook"));
        // The type word must match exactly: small letters, the singular and an empty word all give
        // an empty list.
        for (const char* word : {"bibles", "Bibles", "BIBLE", ""})
            QCOMPARE(p.list("getModulesOfType", word), QStringList());
    }

    void searches() {
        Program p({"--ignore-session"});
        QVERIFY(p.up());
        QCOMPARE(p.list("searchInModule", "LmTestBible", "light"),
                 QStringList{"[LmTestBible] Gen.1.3"});
        QCOMPARE(p.list("searchInModule", "LmTestBible", "zebra"), QStringList());
        QCOMPARE(p.list("searchInModule", "NoSuchWork", "light"), QStringList());
        // A rejected query and a work without an index answer at once with
        // nothing, instead of leaving the caller behind a message box.
        QCOMPARE(p.list("searchInModule", "LmTestBible", "AND (("), QStringList());
        QCOMPARE(p.list("searchInModule", "engKJV2006eb", "light"), QStringList());
        QCOMPARE(p.list("searchInDefaultBible", "light"), QStringList());

        p.bus().call("openWindow", "LmTestBible", "Gen 1:1");
        p.bus().call("openWindow", "LmTestBible", "John 3:16");
        // The search runs once per open window, so two windows on the same work report the same
        // verse twice.
        QCOMPARE(p.list("searchInOpenModules", "light"),
                 (QStringList{"[LmTestBible] Gen.1.3", "[LmTestBible] Gen.1.3"}));
    }

    // Query texts the parser is not sound with are refused before they
    // reach it, and the program answers on.
    void hostileSearchesOverTheBus() {
        Program p({"--ignore-session"});
        QVERIFY(p.up());
        // The brackets are balanced, 60000 on each side of a four-letter word, so only the depth
        // sets this query apart.
        const QString nested = QString(60000, '(') + "love" + QString(60000, ')');
        QCOMPARE(nested.size(), 120004);
        QCOMPARE(p.list("searchInModule", "LmTestBible", nested), QStringList());
        // A normal search after each refused one shows that the program still answers.
        QCOMPARE(p.list("searchInModule", "LmTestBible", "light"), QStringList{"[LmTestBible] Gen.1.3"});
        QString words;
        // Each round adds 6 characters, so the text ends at 100002. Its first 1000 characters, 166
        // whole words and the start of another, are accepted below, so the refusal depends on
        // length and not on repetition.
        while (words.size() < 100000)
            words += "light ";
        QCOMPARE(p.list("searchInModule", "LmTestBible", words), QStringList());
        QCOMPARE(p.list("searchInModule", "LmTestBible", words.left(1000)), QStringList{"[LmTestBible] Gen.1.3"});
        QCOMPARE(p.list("searchInDefaultBible", nested), QStringList());
        QCOMPARE(p.reference(), QString());
    }

    void openDefaultBibleFromTheCommandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("crashedLastTime");
        QTest::addColumn<QString>("expected"); // "*" any verse of the Bible
        QTest::newRow("verse") << QStringList{"--ignore-session", "--open-default-bible", "John 3:16"}
                               << false << "[engKJV2006eb] [BIBLE] John.3.16";
        QTest::newRow("random") << QStringList{"--open-default-bible", "random", "--ignore-session"}
                                << false << "*";
        // Without a value after it, the option behaves as if "random" had been given.
        QTest::newRow("last argument") << QStringList{"--ignore-session", "--open-default-bible"}
                                       << false << "*";
        QTest::newRow("crashed last time") << QStringList{"--ignore-session", "--open-default-bible", "John 3:16"}
                                           << true << "";
        QTest::newRow("case matters") << QStringList{"--ignore-session", "--OPEN-DEFAULT-BIBLE", "John 3:16"}
                                      << false << "";
    }
    void openDefaultBibleFromTheCommandLine() {
        QFETCH(QStringList, args);
        QFETCH(bool, crashedLastTime);
        QFETCH(QString, expected);
        // This overrides the value from init and must come before the program starts.
        setSetting("bools/crashedLastTime", crashedLastTime);
        Program p(args);
        QVERIFY(p.up());
        const QString reference = p.reference();
        if (expected == "*") {
            QVERIFY2(reference.startsWith("[engKJV2006eb] [BIBLE] "), qPrintable(reference));
            // The prefix "[engKJV2006eb] [BIBLE] " is 23 characters long. What remains, such as
            // John.3.16, splits into book, chapter and verse, and both numbers must be at least 1.
            const QStringList osis = reference.mid(23).split('.');
            QCOMPARE(osis.size(), 3);
            QVERIFY(osis[1].toInt() >= 1 && osis[2].toInt() >= 1);
        } else {
            QCOMPARE(reference, expected);
        }
    }

    // With no standard Bible chosen and the default "KJV" not installed,
    // the first installed Bible stands in.
    void openDefaultBibleOnAFreshHome() {
        testkit::useLibraries({testkit::systemLibrary()});
        QSettings rc(testkit::homeDir() + "/.lumora/lumorarc", QSettings::IniFormat);
        rc.remove("modules/standardBible");
        // rc stays alive until the end of the test, so the removal has to be written out now for
        // the program to see it.
        rc.sync();
        {
            Program p({"--ignore-session", "--open-default-bible", "John 3:16"});
            QVERIFY(p.up());
            QCOMPARE(p.reference(), QStringLiteral("[engKJV2006eb] [BIBLE] John.3.16"));
        }
        QSettings after(testkit::homeDir() + "/.lumora/lumorarc", QSettings::IniFormat);
        QVERIFY(!after.contains("modules/standardBible"));
        testkit::useLibraries({testkit::systemLibrary(), testkit::fixtureLibrary()});
        // cleanup restores only the libraries, and later tests count on this standard Bible.
        setSetting("modules/standardBible", "engKJV2006eb");
    }

    void startupSessionAndCrashFlags_data() {
        QTest::addColumn<bool>("crashedTwoTimes");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        // The stored key "Romans 8:28" comes back as Rom.8.28. The other rows use the same session
        // file but expect no window, because of the option or the flag.
        QTest::newRow("restored") << false << QStringList{} << "[engKJV2006eb] [BIBLE] Rom.8.28";
        QTest::newRow("ignored") << false << QStringList{"--ignore-session"} << "";
        QTest::newRow("crashed twice") << true << QStringList{} << "";
    }
    void startupSessionAndCrashFlags() {
        QFETCH(bool, crashedTwoTimes);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        {
            Profile::CProfile startup(Profile::CProfile::fileNameForName("_startup_"), "_startup_");
            auto* window = new Profile::CProfileWindow(CSwordModuleInfo::Bible);
            window->setModules({"engKJV2006eb"});
            window->setKey("Romans 8:28");
            window->setGeometry(QRect(0, 0, 400, 300));
            // The focus makes this window the current one after the restart, so the reference can
            // name it.
            window->setFocus(true);
            QVERIFY(startup.save({window}));
            delete window;
        }
        setSetting("bools/crashedTwoTimes", crashedTwoTimes);
        Program p(args);
        QVERIFY(p.up());
        QCOMPARE(p.reference(), expected);
    }
};

QTEST_MAIN(TestDBus)
#include "tst_dbus.moc"
