// The main window starts on a library of broken works beside sound ones, and
// on a session file nested too deeply beside a sound one.
#include "frontend/cmdiarea.h"
#include "lumora.h"
#include "testkit/testkit.h"
#include "util/directory.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

/// Every entry of the menu and its submenus, without the submenus' own titles.
QStringList allEntries(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) {
        // A submenu is replaced by its own entries, at whatever depth, so a caller can look for a
        // work without knowing how the menu groups it.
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
        // An unset variable gives the path /mods.d, so the test normally stops here instead of
        // running without the broken works.
        QVERIFY(QFileInfo(broken + "/mods.d").isDir());
        testkit::useLibraries({broken, testkit::fixtureLibrary()});
        QVERIFY(testkit::initDirectories());
        const QString sessions = util::directory::getUserSessionsDir().absolutePath();
        // Each of the 200000 opening tags has its closing tag, so the file is well formed and only
        // its depth is unusual.
        QVERIFY(testkit::writeBytes(sessions + "/Deep.xml", "<LumoraProfile name=\"Deep\">"
                                        + QByteArray("<a>").repeated(200000)
                                        + QByteArray("</a>").repeated(200000) + "</LumoraProfile>"));
        QVERIFY(testkit::writeBytes(sessions + "/Study.xml",
                                    "<LumoraProfile name=\"Study\"><MAINWINDOW/><BIBLE>"
                                    "<MODULES list=\"LmTestBible\"/><KEY name=\"Genesis 1:1\"/>"
                                    "</BIBLE></LumoraProfile>"));

        // Libraries and session files are all in place before the window is constructed, so its
        // start has to cope with them.
        Lumora window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Lumora 2.72"));

        // Menus are found by position: the first one here and the fourth one below. Moving a menu
        // or its first entry breaks this test.
        QMenu* const file = window.menuBar()->actions().first()->menu();
        QAction* const openWork = file->actions().first();
        QVERIFY(openWork->menu());
        // Emitting the signal by hand lets a menu that is filled on opening build its entries
        // without being shown.
        QMetaObject::invokeMethod(openWork->menu(), "aboutToShow");
        const QStringList works = allEntries(openWork->menu());
        for (const char* name : {"LmTestBible", "LmTestLex"})
            QVERIFY2(works.contains(QLatin1String(name)), qPrintable(works.join(", ")));

        // The deep file was set aside, the sound session is offered and opens.
        QVERIFY(!QFile::exists(sessions + "/Deep.xml"));
        QVERIFY(QFile::exists(sessions + "/Deep.xml.bak"));
        QMenu* const windowMenu = window.menuBar()->actions().at(3)->menu();
        QMenu* load = nullptr;
        // The text is compared with its mnemonic ampersand. If no entry matches, load stays null
        // and the next check stops the test.
        for (QAction* a : windowMenu->actions())
            if (a->menu() && a->text() == QStringLiteral("&Load session"))
                load = a->menu();
        QVERIFY(load);
        QCOMPARE(allEntries(load), QStringList{"Study"});
        load->actions().first()->trigger();
        CMDIArea* const area = window.findChild<CMDIArea*>();
        QCOMPARE(area->subWindowList().size(), 1);
        // The title combines the key and the work stored in Study.xml, which proves that the
        // window came from that session.
        QCOMPARE(area->subWindowList().first()->windowTitle(), QStringLiteral("Genesis 1:1 (LmTestBible)"));
    }
};

QTEST_MAIN(TestBrokenStart)
#include "tst_brokenstart.moc"
