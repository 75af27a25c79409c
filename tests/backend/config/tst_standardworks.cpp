/*
 * Checks how CLMConfig finds, stores and replaces the standard work behind a key, with one table
 * row for each key. One backend, loaded from the fixture and system libraries before the first
 * row, serves them all. A row starts with its key absent from the settings, then writes a real
 * name, a name that no work has and lastly a null work, and after each step compares the stored
 * text with the work that the lookup returns. The steps build on each other, so their order
 * matters.
 */
#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

#include <QSettings>
#include <QtTest>

class TestStandardWorks : public QObject {
    Q_OBJECT

    CSwordBackend* m_backend = nullptr;

    // Reads the stored text itself, so that a test can tell it from the work that CLMConfig::get
    // makes of it. An absent key and an empty value both give an empty string here; contains()
    // tells them apart.
    QString stored(CLMConfig::modules key) {
        return CLMConfig::getConfig()->value("modules/" + CLMConfig::getKey(key)).toString();
    }

private slots:
    void initTestCase() {
        QVERIFY(testkit::initDirectories());
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
        m_backend = new CSwordBackend();
        CPointers::setBackend(m_backend);
        m_backend->initModules(CSwordBackend::OtherChange);
        QVERIFY(m_backend->findModuleByName("LmTestLex"));
    }

    void everyStandardWork_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<QString>("standard"); // among the fixtures and the Debian works
        QTest::addColumn<QString>("standIn");  // for a name that is not installed
        QTest::newRow("standardBible") << int(CLMConfig::standardBible) << "standardBible" << "KJV" << "LmTestBible" << "LmTestBible";
        QTest::newRow("standardCommentary") << int(CLMConfig::standardCommentary)
                                            << "standardCommentary" << "MHC" << "LmTestComm" << "LmTestComm";
        QTest::newRow("standardLexicon") << int(CLMConfig::standardLexicon) << "standardLexicon"
                                         << "ISBE" << "LmTestTEI" << "LmTestTEI";
        QTest::newRow("standardDailyDevotional") << int(CLMConfig::standardDailyDevotional)
                                                 << "standardDailyDevotional" << "" << "" << "";
        QTest::newRow("standardHebrewLexicon") << int(CLMConfig::standardHebrewLexicon)
                                               << "standardHebrewLexicon" << "StrongsHebrew" << "StrongsHebrew" << "StrongsHebrew";
        QTest::newRow("standardGreekLexicon") << int(CLMConfig::standardGreekLexicon)
                                              << "standardGreekLexicon" << "StrongsGreek" << "StrongsGreek" << "LmTestLex";
        QTest::newRow("standardHebrewMorphLexicon") << int(CLMConfig::standardHebrewMorphLexicon)
                                                    << "standardHebrewMorphLexicon" << "StrongsHebrew" << "StrongsHebrew" << "";
        QTest::newRow("standardGreekMorphLexicon") << int(CLMConfig::standardGreekMorphLexicon)
                                                   << "standardGreekMorphLexicon" << "StrongsGreek" << "StrongsGreek" << "";
    }
    void everyStandardWork() {
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(QString, defaultName);
        QFETCH(QString, standard);
        QFETCH(QString, standIn);
        const auto k = CLMConfig::modules(key);
        QCOMPARE(CLMConfig::getKey(k), keyText);
        QCOMPARE(CLMConfig::getDefault(k), defaultName);
        // The default names the loaded work of that exact name; where none
        // has it ("KJV"), the first installed work of the kind stands in and
        // the setting is left alone. No name names no work.
        CSwordModuleInfo* const found = CLMConfig::get(k);
        // A null work is compared as an empty name, which is what the daily devotional row
        // expects.
        QCOMPARE(found ? found->name() : QString(), standard);
        QVERIFY(!CLMConfig::getConfig()->contains("modules/" + keyText));

        // The same lexicon is stored under the Bible and commentary keys too, so a name that
        // matches a loaded work is taken whatever the kind of work.
        CLMConfig::set(k, QStringLiteral("LmTestLex"));
        QCOMPARE(stored(k), QStringLiteral("LmTestLex"));
        QVERIFY(CLMConfig::get(k));
        QCOMPARE(CLMConfig::get(k)->name(), QStringLiteral("LmTestLex"));

        CLMConfig::set(k, QStringLiteral("NoSuchWork")); // ignored
        QCOMPARE(stored(k), QStringLiteral("LmTestLex"));
        // Written past set(), which has just refused this name, to get an unknown name into the
        // settings.
        CLMConfig::getConfig()->setValue("modules/" + keyText, "NoSuchWork");
        CSwordModuleInfo* const firstOfKind = CLMConfig::get(k);
        QCOMPARE(firstOfKind ? firstOfKind->name() : QString(), standIn);
        QCOMPARE(stored(k), QStringLiteral("NoSuchWork"));

        // The cast selects the overload that takes a work. Storing null keeps the key with an
        // empty value, which means no work; an absent key would bring back the default.
        CLMConfig::set(k, static_cast<CSwordModuleInfo*>(nullptr));
        QVERIFY(CLMConfig::getConfig()->contains("modules/" + keyText));
        QCOMPARE(stored(k), QString());
        QVERIFY(!CLMConfig::get(k));
    }

    void cleanupTestCase() { CPointers::deleteBackend(); }
};

QTEST_MAIN(TestStandardWorks)
#include "tst_standardworks.moc"
