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
        QTest::newRow("standardBible") << int(CLMConfig::standardBible) << "standardBible" << "KJV";
        QTest::newRow("standardCommentary") << int(CLMConfig::standardCommentary)
                                            << "standardCommentary" << "MHC";
        QTest::newRow("standardLexicon") << int(CLMConfig::standardLexicon) << "standardLexicon"
                                         << "ISBE";
        QTest::newRow("standardDailyDevotional") << int(CLMConfig::standardDailyDevotional)
                                                 << "standardDailyDevotional" << "";
        QTest::newRow("standardHebrewLexicon") << int(CLMConfig::standardHebrewLexicon)
                                               << "standardHebrewLexicon" << "StrongsHebrew";
        QTest::newRow("standardGreekLexicon") << int(CLMConfig::standardGreekLexicon)
                                              << "standardGreekLexicon" << "StrongsGreek";
        QTest::newRow("standardHebrewMorphLexicon") << int(CLMConfig::standardHebrewMorphLexicon)
                                                    << "standardHebrewMorphLexicon" << "StrongsHebrew";
        QTest::newRow("standardGreekMorphLexicon") << int(CLMConfig::standardGreekMorphLexicon)
                                                   << "standardGreekMorphLexicon" << "StrongsGreek";
    }
    void everyStandardWork() {
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(QString, defaultName);
        const auto k = CLMConfig::modules(key);
        QCOMPARE(CLMConfig::getKey(k), keyText);
        QCOMPARE(CLMConfig::getDefault(k), defaultName);
        // The default names the loaded work of that exact name, if any:
        // "KJV" finds nothing, the Strong's lexicons are installed.
        QCOMPARE(CLMConfig::get(k), m_backend->findModuleByName(defaultName));

        CLMConfig::set(k, QStringLiteral("LmTestLex"));
        QCOMPARE(stored(k), QStringLiteral("LmTestLex"));
        QCOMPARE(CLMConfig::get(k), m_backend->findModuleByName("LmTestLex"));

        CLMConfig::set(k, QStringLiteral("NoSuchWork")); // ignored
        QCOMPARE(stored(k), QStringLiteral("LmTestLex"));

        CLMConfig::set(k, static_cast<CSwordModuleInfo*>(nullptr));
        QVERIFY(CLMConfig::getConfig()->contains("modules/" + keyText));
        QCOMPARE(stored(k), QString());
        QVERIFY(!CLMConfig::get(k));
    }

    void cleanupTestCase() { CPointers::deleteBackend(); }
};

QTEST_MAIN(TestStandardWorks)
#include "tst_standardworks.moc"
