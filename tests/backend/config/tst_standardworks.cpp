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
        QTest::addColumn<bool>("installed"); // among the Debian works
        QTest::newRow("standardBible") << int(CLMConfig::standardBible) << "standardBible" << "KJV" << false;
        QTest::newRow("standardCommentary") << int(CLMConfig::standardCommentary)
                                            << "standardCommentary" << "MHC" << false;
        QTest::newRow("standardLexicon") << int(CLMConfig::standardLexicon) << "standardLexicon"
                                         << "ISBE" << false;
        QTest::newRow("standardDailyDevotional") << int(CLMConfig::standardDailyDevotional)
                                                 << "standardDailyDevotional" << "" << false;
        QTest::newRow("standardHebrewLexicon") << int(CLMConfig::standardHebrewLexicon)
                                               << "standardHebrewLexicon" << "StrongsHebrew" << true;
        QTest::newRow("standardGreekLexicon") << int(CLMConfig::standardGreekLexicon)
                                              << "standardGreekLexicon" << "StrongsGreek" << true;
        QTest::newRow("standardHebrewMorphLexicon") << int(CLMConfig::standardHebrewMorphLexicon)
                                                    << "standardHebrewMorphLexicon" << "StrongsHebrew" << true;
        QTest::newRow("standardGreekMorphLexicon") << int(CLMConfig::standardGreekMorphLexicon)
                                                   << "standardGreekMorphLexicon" << "StrongsGreek" << true;
    }
    void everyStandardWork() {
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(QString, defaultName);
        QFETCH(bool, installed);
        const auto k = CLMConfig::modules(key);
        QCOMPARE(CLMConfig::getKey(k), keyText);
        QCOMPARE(CLMConfig::getDefault(k), defaultName);
        // The default names the loaded work of that exact name, if any:
        // "KJV" finds nothing, the Strong's lexicons are installed.
        CSwordModuleInfo* const standard = CLMConfig::get(k);
        QCOMPARE(standard != nullptr, installed);
        if (standard)
            QCOMPARE(standard->name(), defaultName);

        CLMConfig::set(k, QStringLiteral("LmTestLex"));
        QCOMPARE(stored(k), QStringLiteral("LmTestLex"));
        QVERIFY(CLMConfig::get(k));
        QCOMPARE(CLMConfig::get(k)->name(), QStringLiteral("LmTestLex"));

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
