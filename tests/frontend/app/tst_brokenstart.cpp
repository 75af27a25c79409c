// The main window starts on a library of broken works beside sound ones.
#include "lumora.h"
#include "testkit/testkit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

/// Every entry of the menu and its submenus, without the submenus' own titles.
QStringList allEntries(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) {
        if (a->menu())
            texts << allEntries(a->menu());
        else if (!a->isSeparator())
            texts << a->text();
    }
    return texts;
}

} // namespace

class TestBrokenStart : public QObject {
    Q_OBJECT

private slots:
    void windowComesUpWithTheSoundWorks() {
        const QString broken = QString::fromLocal8Bit(qgetenv("LUMORA_BROKEN_FIXTURES"));
        QVERIFY(QFileInfo(broken + "/mods.d").isDir());
        testkit::useLibraries({broken, testkit::fixtureLibrary()});
        QVERIFY(testkit::initDirectories());

        Lumora window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Lumora 2.72"));

        QMenu* const file = window.menuBar()->actions().first()->menu();
        QAction* const openWork = file->actions().first();
        QVERIFY(openWork->menu());
        QMetaObject::invokeMethod(openWork->menu(), "aboutToShow");
        const QStringList works = allEntries(openWork->menu());
        for (const char* name : {"LmTestBible", "LmTestLex"})
            QVERIFY2(works.contains(QLatin1String(name)), qPrintable(works.join(", ")));
    }
};

QTEST_MAIN(TestBrokenStart)
#include "tst_brokenstart.moc"
