// The program's catalogue for the system locale, loaded from the locale
// folder beside the data: the build compiles the tests' catalogue
// lumora_ui_gv.ts there, and CTest runs this program under the Manx locale.
#include "backend/managers/clanguagemgr.h"
#include "lumora.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"
#include "util/directory.h"
#include "util/translations.h"

#include <QMenuBar>
#include <QTranslator>
#include <QtTest>

#include <memory>

// The first two tests call load with translators that are not installed and look at these
// directly. The last installs them and reads the texts from a real main window.
class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testkit::useLibraries({testkit::fixtureLibrary()});
        QVERIFY(testkit::initDirectories());
    }

    // gv_IM, gv_GB and gv all lead to the one catalogue for gv. gvx_IM starts with the same
    // letters but is another language, so comparing the beginning of the name would not do.
    void catalogueForLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("language and country") << "gv_IM" << true;
        QTest::newRow("other country, same language") << "gv_GB" << true;
        QTest::newRow("language alone") << "gv" << true;
        QTest::newRow("no catalogue") << "de_DE" << false;
        QTest::newRow("language as a prefix only") << "gvx_IM" << false;
    }
    void catalogueForLocale() {
        QFETCH(QString, locale);
        QFETCH(bool, loaded);
        QTranslator toolkit;
        QTranslator program;
        QCOMPARE(util::translations::load(toolkit, program, locale), loaded);
        // An empty translator returns a null string, so a failed load must also leave the
        // program's translator empty.
        QCOMPARE(program.translate("Lumora", "&Help"),
                 loaded ? QStringLiteral("&Cooney") : QString());
    }

    void toolkitCatalogueNeverFromTheWorkingFolder() {
        // A catalogue of the right name in the working folder is not loaded.
        const QString compiled = util::directory::getLocaleDir().filePath("lumora_ui_gv.qm");
        // Copies a catalogue that is known to load, so an unreadable file cannot be the reason
        // that the toolkit's translator stays empty.
        QVERIFY(QFile::copy(compiled, QDir::current().filePath("qt_gv_IM.qm")));
        QTranslator toolkit;
        QTranslator program;
        // The result speaks for the program's catalogue: it is true here although the toolkit's
        // translator stays empty.
        QVERIFY(util::translations::load(toolkit, program, QStringLiteral("gv_IM")));
        QVERIFY(toolkit.isEmpty());
        QVERIFY(!program.isEmpty());
        // QFile::copy does not overwrite, so the copy has to go before the test can run again in
        // this folder.
        QVERIFY(QFile::remove(QDir::current().filePath("qt_gv_IM.qm")));
    }

    void programShowsTheSystemLocalesCatalogue() {
        // Under another locale the test stops here, ahead of the less telling menu checks.
        QCOMPARE(QLocale::system().name(), QStringLiteral("gv_IM"));
        QTranslator toolkit;
        QTranslator program;
        QVERIFY(util::translations::load(toolkit, program, QLocale::system().name()));
        // Installed before the window is built, so that texts translated during its construction
        // already find the catalogue.
        qApp->installTranslator(&toolkit);
        qApp->installTranslator(&program);
        auto main = std::make_unique<Lumora>();
        QStringList menus;
        for (const QAction* a : main->menuBar()->actions())
            menus << a->text();
        QVERIFY2(menus.contains(QStringLiteral("&Cooney")), qPrintable(menus.join(", ")));
        QVERIFY(!menus.contains(QStringLiteral("&Help")));
        // Texts outside the widgets too: the language table's names.
        QCOMPARE(CPointers::languageMgr()->languageForAbbrev("gv")->translatedName(),
                 QStringLiteral("Gaelg"));
        // The window goes before the translators are taken out, so it never sees the language
        // change back.
        main.reset();
        qApp->removeTranslator(&program);
        qApp->removeTranslator(&toolkit);
    }
};

QTEST_MAIN(TestTranslations)

#include "tst_translations.moc"
