// lumora-test: timeout=600
// The bookshelf manager as a user drives it: source tabs over a local folder
// and over a loopback FTP server, installing, removing and indexing works,
// on a fresh install folder beside the Debian works.
#include "backend/bookshelfmodel/lmbookshelftreemodel.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/cswordsetupinstallsourcesdialog.h"
#include "frontend/bookshelfmanager/installpage/lmsourcearea.h"
#include "frontend/bookshelfmanager/installpage/lmsourcewidget.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "frontend/bookshelfmanager/lmmodulemanagerdialog.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "testkit/backend.h"
#include "testkit/gui/ftpserver.h"
#include "testkit/gui/modal.h"
#include "testkit/install.h"
#include "testkit/testkit.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

#include <unistd.h>

namespace {

// Rewrites the version inside a copied conf in place. Each occurrence of the text "Version=1.0" is
// replaced, and a conf without it is written back unchanged, so this must run once, on a fresh
// copy that still carries the fixture's version.
void setVersion(const QString& conf, const QByteArray& version) {
    QByteArray text = testkit::readBytes(conf);
    text.replace("Version=1.0", "Version=" + version);
    testkit::writeBytes(conf, text);
}

/// Every row of a tree widget as "text" with its depth in leading blanks.
QStringList rows(const QTreeWidget* tree) {
    QStringList out;
    // The iterator takes a non-const tree, hence the cast; nothing is changed through it. It walks
    // parents before children, so a work two levels down comes out as "Bibles", " English", "
    // LmTestBible", and comparing the list checks order and nesting at once.
    QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree));
    for (; *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        out << QString(depth, QLatin1Char(' ')) + (*it)->text(0);
    }
    return out;
}

// Searches column 0 at any depth and returns the first hit, or null if there is none. A text that
// occurs more than once, such as "English" under several categories, gives only the first of them.
QTreeWidgetItem* row(const QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.value(0);
}

// exists() follows links and is false for a link whose target is gone. The second test makes such
// a dangling link count as present, so a check that something was removed cannot pass while the
// link is still there.
bool has(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and they share one library, one
// configuration and one backend. Later tests build on earlier ones: the source "Fixtures" is added
// once and then used by most of the rest, LmTestComm must be installed before the remove page can
// remove it, and the remote sources are added in one test and used again in the next. Moving a
// test or running one alone changes what it finds.
class TestLmModuleManagerDialog : public QObject {
    Q_OBJECT

    QString m_dest;
    // Folder that the local sources point at; its works are offered, while those in m_dest are
    // installed.
    QString m_source;
    // Lies beside the library, not in it, and is reached only through a link made in the library.
    // Its files must survive the removal of the work that uses that link.
    QString m_outside;
    // Serves the remote source from the start of the run until cleanupTestCase kills it.
    QProcess m_server;
    int m_port = 0;
    // Descriptor behind the port of the source "Hanging". It is kept open across tests, because
    // the refresh in the next test still needs that port; -1 means there is nothing to close.
    int m_hang = -1;
    CSwordBackend* m_backend = nullptr;
    // Owned here and deleted in cleanupTestCase. The dock is its child and goes with it, so m_dock
    // must not be deleted separately.
    QMainWindow* m_window = nullptr;
    LmBookshelfDockWidget* m_dock = nullptr;

    QString home() const { return QDir::homePath(); }

    // The helpers below reach the dialog through this call, so using one of them after
    // closeManager() opens a new dialog. Pointers to tabs, trees or buttons taken before the close
    // are then dead and must be fetched again.
    LmModuleManagerDialog* manager() {
        LmModuleManagerDialog* const dialog = LmModuleManagerDialog::getInstance(nullptr);
        dialog->show();
        return dialog;
    }
    // Looked up on each call and not kept, since the dialog may have been closed and opened again
    // in between.
    LmSourceWidget* tabs() { return manager()->findChild<LmSourceWidget*>(); }
    QPushButton* installButton() { return manager()->findChild<QPushButton*>(QStringLiteral("installButton")); }

    // Selects a page as a user would, through the list: 0 is install, 1 is remove, 2 is the search
    // indexes.
    void showPage(int index) {
        manager()->findChild<QListWidget*>(QStringLiteral("configPageList"))->setCurrentRow(index);
    }

    /// Delivers what the source's tab has queued for itself: the build of
    /// its tree when it is first shown or after a refresh.
    static void settle(LmSourceArea* area) {
        // A null receiver would make Qt deliver the queued calls of all objects, so a missing tab
        // is skipped. Limiting the delivery to MetaCall leaves the tab's other posted events for
        // the normal event loop.
        if (area)
            QCoreApplication::sendPostedEvents(area, QEvent::MetaCall);
    }

    /// The tab of the source, made current, once its tree is built.
    LmSourceArea* tab(const QString& caption) {
        LmSourceWidget* const widget = tabs();
        for (int i = 0; i < widget->count(); ++i) {
            if (widget->tabText(i) == caption) {
                // The tab must become current before settle() runs: showing it is what queues the
                // build of its tree, and settling first would find nothing to deliver.
                widget->setCurrentIndex(i);
                auto* const area = qobject_cast<LmSourceArea*>(widget->widget(i));
                settle(area);
                return area;
            }
        }
        // No tab has this caption. Callers that go on to use the tab check for null first or rely
        // on an earlier test having added the source.
        return nullptr;
    }

    // Gives the captions in tab order. It opens the dialog if none is open, which the first test
    // uses to have the configuration read.
    QStringList tabCaptions() {
        QStringList out;
        for (int i = 0; i < tabs()->count(); ++i)
            out << tabs()->tabText(i);
        return out;
    }

    // Closing does not destroy the dialog at once, so the event loop is run until the guarded
    // pointer turns null. Only then does the next getInstance() build a new dialog that reads the
    // configuration again. A timeout here returns from this helper only; the calling test is
    // marked failed but runs on.
    void closeManager() {
        QPointer<LmModuleManagerDialog> dialog = LmModuleManagerDialog::getInstance(nullptr);
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
    }

    /// Answers the new source dialog with a local source and saves it.
    static std::function<void(QWidget*)> saveLocalSource(const QString& caption, const QString& folder) {
        // Caption and folder are captured by value because the handler runs later, when the dialog
        // appears. A widget of another kind is closed, so that an unexpected modal window ends as
        // a failed check and does not block the run.
        return [caption, folder](QWidget* w) {
            auto* const dialog = qobject_cast<CSwordSetupInstallSourcesDialog*>(w);
            if (!dialog) {
                w->close();
                return;
            }
            dialog->findChild<QLineEdit*>(QStringLiteral("sourceCaptionEdit"))->setText(caption);
            // Entry 1 is the local kind: the source saved this way is read back with the type
            // "DIR" in the test that adds "Fixtures".
            dialog->findChild<QComboBox*>(QStringLiteral("sourceTypeCombo"))->setCurrentIndex(1);
            dialog->findChild<QLineEdit*>(QStringLiteral("sourcePathEdit"))->setText(folder);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        };
    }

    // Setting the state from code emits the tree's itemChanged signal just as a click on the box
    // does, so the dialog's counting and the passing on of ticks run as for a user.
    static void tick(QTreeWidgetItem* item, bool on) { item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }

    /// The work rows of the bookshelf view of the remove page.
    QModelIndex removeRow(const QString& name) {
        // Returns the first row with this name at any depth, or an invalid index if there is none.
        // The index is not persistent: after works are installed or removed the model has changed,
        // and the row has to be looked up again.
        auto* const view = manager()->findChild<LmBookshelfWidget*>(QStringLiteral("removeWorksWidget"))->treeView();
        const QAbstractItemModel* model = view->model();
        const QModelIndexList hits =
            model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return hits.value(0);
    }

    // Sorted, so that the result does not depend on how the dock groups its works.
    QStringList dockWorks() const {
        QStringList names = testkit::leafTexts(m_dock->bookshelfWidget()->treeView()->model());
        names.sort();
        return names;
    }


    // Saves a picture of the dialog as it stands, for example bookshelfmanager-install.png in the
    // build folder. It leaves the dialog at 900 by 560, so a test that cares about the size must
    // set its own afterwards.
    void grab(const QString& name) {
        QWidget* const dialog = manager();
        dialog->resize(900, 560);
        // The window system may apply a resize late. Waiting for the size and then activating the
        // layout puts the children in their final places before the picture is taken.
        QTRY_COMPARE(dialog->size(), QSize(900, 560));
        if (QLayout* const layout = dialog->layout())
            layout->activate();
        const QImage image = dialog->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(testkit::buildDir() + QStringLiteral("/bookshelfmanager-") + name + QStringLiteral(".png")));
    }

private slots:
    // The folders are filled before the backend starts on them, and the versions are changed after
    // copying, since copying brings the fixture's conf with it.
    void initTestCase() {
        testkit::startMessageLog();
        util::installMessageBoxHook();
        m_dest = home() + QStringLiteral("/lib");
        m_source = home() + QStringLiteral("/source");
        m_outside = home() + QStringLiteral("/outside");
        const QString fixtures = testkit::fixtureLibrary();

        // Installed: an older Bible and a ThML work in the offered version.
        testkit::copyWork(fixtures, m_dest, QStringLiteral("lmtestbible.conf"), QStringLiteral("modules/texts/ztext/lmtestbible"));
        testkit::copyWork(fixtures, m_dest, QStringLiteral("lmtestthml.conf"), QStringLiteral("modules/texts/rawtext/lmtestthml"));
        // The two sentinel files belong to no work. They show whether installing or removing a
        // work touches more of the library than its own files.
        QVERIFY(testkit::writeBytes(m_dest + QStringLiteral("/sentinel"), "keep"));
        QVERIFY(testkit::writeBytes(m_dest + QStringLiteral("/modules/sentinel"), "keep"));

        // Offered: a newer Bible, the same ThML work, a commentary, a lexicon.
        testkit::copyWork(fixtures, m_source, QStringLiteral("lmtestbible.conf"), QStringLiteral("modules/texts/ztext/lmtestbible"));
        // The pair 1.10 and 1.2 is chosen because only a comparison part by part sees an update:
        // 10 is greater than 2, while as text or as decimal numbers 1.10 comes before 1.2. With a
        // plainer pair, a wrong comparison could still pass.
        setVersion(m_source + QStringLiteral("/mods.d/lmtestbible.conf"), "1.10");
        setVersion(m_dest + QStringLiteral("/mods.d/lmtestbible.conf"), "1.2");
        testkit::copyWork(fixtures, m_source, QStringLiteral("lmtestthml.conf"), QStringLiteral("modules/texts/rawtext/lmtestthml"));
        testkit::copyWork(fixtures, m_source, QStringLiteral("lmtestcomm.conf"), QStringLiteral("modules/comments/zcom/lmtestcomm"));
        testkit::copyWork(fixtures, m_source, QStringLiteral("lmtestlex.conf"), QStringLiteral("modules/lexdict/rawld4/lmtestlex"));

        // Two library folders are loaded: the writable one under home, where the tests install and
        // remove, and the system one.
        m_backend = testkit::startBackend({m_dest, testkit::systemLibrary()});
        QVERIFY(m_backend);
        // This work is not among those copied above, so finding it shows that the system library
        // was loaded too. The index test needs it later as a work that must stay without an index.
        QVERIFY(m_backend->findModuleByName(QStringLiteral("engKJV2006eb")));
        m_window = new QMainWindow;
        m_dock = new LmBookshelfDockWidget(m_window);
        m_window->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
        m_window->show();

        // The loopback FTP server serves a copy of the source.
        const QString served = home() + QStringLiteral("/served");
        // Only the lexicon is served, with /pub as the folder that the remote source names.
        testkit::copyWork(m_source, served + QStringLiteral("/pub"), QStringLiteral("lmtestlex.conf"),
                 QStringLiteral("modules/lexdict/rawld4/lmtestlex"));
        QProcess tar;
        // Running tar inside pub keeps the paths in the archive relative, starting with mods.d/,
        // and puts the archive beside the folder it packs.
        tar.setWorkingDirectory(served + QStringLiteral("/pub"));
        tar.start(QStringLiteral("tar"), {QStringLiteral("czf"), QStringLiteral("mods.d.tar.gz"), QStringLiteral("mods.d")});
        // The exit code is looked at only once the process has finished within 20 seconds; before
        // that it would mean nothing.
        QVERIFY(tar.waitForFinished(20000) && tar.exitCode() == 0);
        m_port = testkit::startFtpServer(&m_server, served);
        QVERIFY(m_port > 0);
    }

    // The dialog goes first, while the window and the server are still there. After kill() the
    // process is waited for, as a QProcess destroyed while still running warns and blocks.
    void cleanupTestCase() {
        closeManager();
        delete m_window;
        m_server.kill();
        m_server.waitForFinished(5000);
        // Still -1 if the test that adds the remote sources did not get as far as opening the
        // port.
        if (m_hang >= 0)
            ::close(m_hang);
        testkit::stopMessageLog();
    }

    void emptyConfigurationGetsTheDefaultSource() {
        QDir().mkpath(instbackend::configPath());
        // The file must be empty before the first call that opens the dialog, which is
        // tabCaptions() just below. The default source is then expected both as a tab and written
        // to the file.
        QVERIFY(testkit::writeBytes(instbackend::configFilename(), ""));
        QCOMPARE(tabCaptions(), QStringList() << QStringLiteral("CrossWire"));
        const QByteArray conf = testkit::readBytes(instbackend::configFilename());
        QVERIFY2(conf.contains("FTPSource=CrossWire|ftp.crosswire.org|/pub/sword/raw|"), conf.constData());
        QVERIFY(conf.contains("PassiveFTP=true"));
        // The three pages, the first in front.
        auto* const list = manager()->findChild<QListWidget*>(QStringLiteral("configPageList"));
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Install/Update"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Remove"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("Search Indexes"));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(!installButton()->isEnabled());
        // One dialog only.
        QCOMPARE(LmModuleManagerDialog::getInstance(m_window), manager());
    }

    void addingALocalSourceKeepsTheClickedTabAlive() {
        LmSourceArea* const crosswire = tab(QStringLiteral("CrossWire"));
        QVERIFY(crosswire);
        // The answer is set up before the click, so that it is ready whenever the modal dialog
        // opens.
        testkit::ModalAnswer answer(saveLocalSource(QStringLiteral("Fixtures"), m_source));
        QTest::mouseClick(crosswire->addButton(), Qt::LeftButton);
        QTRY_VERIFY(answer.answered());
        // The clicked button sits on a tab that adding a source replaces. The new captions are
        // therefore waited for and not expected as soon as the click returns.
        QTRY_COMPARE(tabCaptions(), QStringList() << QStringLiteral("CrossWire") << QStringLiteral("Fixtures"));
        // Reads the source back from the configuration, so the test covers what was saved and not
        // only what the tabs show.
        const sword::InstallSource stored = instbackend::source(QStringLiteral("Fixtures"));
        QCOMPARE(QByteArray(stored.type.c_str()), QByteArray("DIR"));
        QCOMPARE(QString::fromUtf8(stored.directory.c_str()), m_source);
    }

    void localSourceTabShowsWhatCanBeInstalled() {
        LmSourceArea* const area = tab(QStringLiteral("Fixtures"));
        QVERIFY(area);
        QTRY_VERIFY(area->treeWidget()->topLevelItemCount() > 0);
        const QTreeWidget* const tree = area->treeWidget();
        // The ThML work is installed in the offered version and is left out;
        // the Bible is installed in 1.2 and offered in 1.10, a newer version.
        QCOMPARE(rows(tree), QStringList() << QStringLiteral("Bibles") << QStringLiteral(" English")
                                           << QStringLiteral("  LmTestBible") << QStringLiteral("Commentaries")
                                           << QStringLiteral(" English") << QStringLiteral("  LmTestComm")
                                           << QStringLiteral("Lexicons and Dictionaries") << QStringLiteral(" English")
                                           << QStringLiteral("  LmTestLex"));
        // Background that marks an available update. The work passes it on to its language and
        // category rows, so a user sees it with the branches closed.
        const QColor red(255, 153, 153);
        QTreeWidgetItem* const bible = row(tree, QStringLiteral("LmTestBible"));
        QCOMPARE(bible->text(1), QStringLiteral("Lumora Test Bible"));
        for (QTreeWidgetItem* item : {bible, bible->parent(), bible->parent()->parent()})
            QCOMPARE(item->background(0).color(), red);
        // The tooltip names the installed version, 1.2, which the row itself does not show.
        QVERIFY(bible->toolTip(0).contains(QStringLiteral("1.2")));
        // The commentary is not installed at all, so it is offered without the update colour.
        QCOMPARE(row(tree, QStringLiteral("LmTestComm"))->background(0).style(), Qt::NoBrush);
        QVERIFY(tabs()->tabToolTip(tabs()->currentIndex()).contains(QStringLiteral("Local:")));
        grab(QStringLiteral("install"));
    }

    void tickingCountsWorksAndRebuildingResetsTheCount() {
        LmSourceArea* const area = tab(QStringLiteral("Fixtures"));
        QTreeWidgetItem* const commentaries = row(area->treeWidget(), QStringLiteral("Commentaries"));
        // Ticking the category passes down to its work. The selection then holds 1 and not 3,
        // because the category and language rows are not works.
        tick(commentaries, true);
        QCOMPARE(row(area->treeWidget(), QStringLiteral("LmTestComm"))->checkState(0), Qt::Checked);
        QCOMPARE(area->selectedModules().size(), 1);
        QVERIFY(installButton()->isEnabled());
        tick(commentaries, false);
        QVERIFY(area->selectedModules().isEmpty());
        QVERIFY(!installButton()->isEnabled());

        // Left ticked on purpose: the steps below check when this tick survives and when it is
        // dropped.
        tick(row(area->treeWidget(), QStringLiteral("LmTestLex")), true);
        QVERIFY(installButton()->isEnabled());
        // Adding a source rebuilds the tabs: nothing is ticked any more.
        sword::InstallSource second("DIR");
        second.caption = "Fixtures Again";
        second.source = "local";
        second.directory = m_source.toUtf8().constData();
        second.uid = "local-2";
        // This writes the source to the configuration only. The open dialog does not notice, which
        // is why two tabs are still expected after the cancelled dialog; "Fixtures Again" appears
        // with the next rebuild.
        QVERIFY(instbackend::addSource(second));
        testkit::ModalAnswer answer([](QWidget* w) {
            auto* const dialog = qobject_cast<CSwordSetupInstallSourcesDialog*>(w);
            if (dialog)
                dialog->reject();
            else
                w->close();
        });
        QTest::mouseClick(area->addButton(), Qt::LeftButton);
        QTRY_VERIFY(answer.answered());
        // A cancelled dialog changes nothing; rebuild through Delete's No.
        QCOMPARE(tabCaptions().size(), 2);
        std::unique_ptr<testkit::ModalAnswer> no(testkit::answerNextMessageBox(QMessageBox::No));
        QTest::mouseClick(tab(QStringLiteral("CrossWire"))->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(no->answered());
        QCOMPARE(tabCaptions().size(), 2);
        // The CrossWire tab is in front now, yet the button stays enabled by the tick on the
        // Fixtures tab: it follows the ticks of all tabs, not just the current one.
        QVERIFY(installButton()->isEnabled());

        // A source added from the dialog rebuilds every tab.
        testkit::ModalAnswer add(saveLocalSource(QStringLiteral("Third"), m_source));
        QTest::mouseClick(tab(QStringLiteral("Fixtures"))->addButton(), Qt::LeftButton);
        QTRY_VERIFY(add.answered());
        QTRY_COMPARE(tabCaptions(), QStringList() << QStringLiteral("CrossWire") << QStringLiteral("Fixtures")
                                                  << QStringLiteral("Fixtures Again") << QStringLiteral("Third"));
        QVERIFY(!installButton()->isEnabled());
        // The earlier area belonged to the tabs that were replaced, so the tab is fetched again
        // before its tree is used.
        LmSourceArea* const again = tab(QStringLiteral("Fixtures"));
        QTRY_VERIFY(row(again->treeWidget(), QStringLiteral("LmTestLex")));
        QCOMPARE(row(again->treeWidget(), QStringLiteral("LmTestLex"))->checkState(0), Qt::Unchecked);
        // Ticking and unticking one work leaves Install disabled: no stale
        // count of the old tabs is left.
        tick(row(again->treeWidget(), QStringLiteral("LmTestLex")), true);
        // If one work of the old tabs were still counted, the count would run 1, 2, 1 and Install
        // would stay enabled. Starting from zero it runs 0, 1, 0.
        tick(row(again->treeWidget(), QStringLiteral("LmTestLex")), false);
        QVERIFY(!installButton()->isEnabled());
    }

    void deletingASourceAsksFirst() {
        std::unique_ptr<testkit::ModalAnswer> no(testkit::answerNextMessageBox(QMessageBox::No));
        QTest::mouseClick(tab(QStringLiteral("Third"))->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(no->answered());
        QCOMPARE(no->seenText(), QStringLiteral("Do you really want to delete this source?"));
        QVERIFY(tabCaptions().contains(QStringLiteral("Third")));
        // Each deletion asks anew and changes the tabs, so every round sets up its own answer and
        // looks its tab up by caption.
        for (const QString& caption : {QStringLiteral("Third"), QStringLiteral("Fixtures Again")}) {
            std::unique_ptr<testkit::ModalAnswer> yes(testkit::answerNextMessageBox(QMessageBox::Yes));
            QTest::mouseClick(tab(caption)->deleteButton(), Qt::LeftButton);
            QTRY_VERIFY(yes->answered());
            QTRY_VERIFY(!tabCaptions().contains(caption));
        }
        QCOMPARE(tabCaptions(), QStringList() << QStringLiteral("CrossWire") << QStringLiteral("Fixtures"));
        QVERIFY(!testkit::readBytes(instbackend::configFilename()).contains("Third"));
    }

    void installingTickedWorks() {
        auto* const folders = manager()->findChild<QComboBox*>(QStringLiteral("installPathCombo"));
        const int index = folders->findText(m_dest);
        QVERIFY(index >= 0);
        // Chooses the test's own library as the target explicitly, so the result does not depend
        // on which folder the box preselects.
        folders->setCurrentIndex(index);
        LmSourceArea* const area = tab(QStringLiteral("Fixtures"));
        tick(row(area->treeWidget(), QStringLiteral("LmTestComm")), true);
        tick(row(area->treeWidget(), QStringLiteral("LmTestBible")), true);
        QStringList listed;
        // Answers the confirmation dialog and notes what it lists. The handler writes into the
        // local list by reference, so that list is declared first and outlives the answer.
        testkit::ModalAnswer confirm([&listed](QWidget* w) {
            auto* const box = w->findChild<QDialogButtonBox*>();
            auto* const view = w->findChild<LmBookshelfView*>();
            if (!box || !view)
            { w->close(); return; }
            const QAbstractItemModel* model = view->model();
            // The order of the noted entries comes from this loop, not from the view's sorting.
            // Column 1 holds the caption of the source, giving for example "LmTestComm/Fixtures".
            for (const QString& name : {QStringLiteral("LmTestComm"), QStringLiteral("LmTestBible")}) {
                const QModelIndexList hits = model->match(model->index(0, 0), Qt::DisplayRole, name, 1,
                                                          Qt::MatchExactly | Qt::MatchRecursive);
                if (!hits.isEmpty())
                    listed << name + QLatin1Char('/') + hits.first().sibling(hits.first().row(), 1).data().toString();
            }
            box->button(QDialogButtonBox::Ok)->click();
        });
        // The spy is in place before the click so that no signal is missed. Two works are
        // installed, but a count of 1 is expected: one reload for the whole batch.
        QSignalSpy reloads(m_backend, &CSwordBackend::sigSwordSetupChanged);
        QTest::mouseClick(installButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, 60000);
        QCOMPARE(listed, QStringList() << QStringLiteral("LmTestComm/Fixtures") << QStringLiteral("LmTestBible/Fixtures"));
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestComm")));
        QCOMPARE(m_backend->findModuleByName(QStringLiteral("LmTestBible"))->config(CSwordModuleInfo::Version),
                 QStringLiteral("1.10"));
        QVERIFY(has(m_dest + QStringLiteral("/modules/comments/zcom/lmtestcomm/nt.bzz")));
        // The Bible was replaced by a newer version; the file beside it that belongs to no work
        // must still be there.
        QVERIFY(has(m_dest + QStringLiteral("/sentinel")));
        QVERIFY(!installButton()->isEnabled());
        // The tab, the dock and the other pages follow the new works.
        QTRY_COMPARE(rows(tab(QStringLiteral("Fixtures"))->treeWidget()),
                     QStringList() << QStringLiteral("Lexicons and Dictionaries") << QStringLiteral(" English")
                                   << QStringLiteral("  LmTestLex"));
        QVERIFY(dockWorks().contains(QStringLiteral("LmTestComm")));
        QVERIFY(removeRow(QStringLiteral("LmTestComm")).isValid());
        auto* const indexTree = manager()->findChild<QTreeWidget*>(QStringLiteral("indexWorksTree"));
        QVERIFY(row(indexTree, QStringLiteral("LmTestComm")));
    }

    void refreshingARemoteSourceOverFtp() {
        sword::InstallSource remote("FTP");
        remote.caption = "Loopback";
        // Host and port go together in the source field, because the server listens on a port
        // chosen at run time.
        remote.source = QStringLiteral("127.0.0.1:%1").arg(m_port).toUtf8().constData();
        remote.directory = "/pub";
        remote.uid = "loopback";
        QVERIFY(instbackend::addSource(remote));
        int fd = -1;
        sword::InstallSource hanging("FTP");
        hanging.caption = "Hanging";
        hanging.source = QStringLiteral("127.0.0.1:%1").arg(testkit::loopbackPort(&fd)).toUtf8().constData();
        // Handed to the member at once, so that the port outlives this test and cleanupTestCase
        // can close it.
        m_hang = fd;
        hanging.directory = "/pub";
        hanging.uid = "hanging";
        QVERIFY(instbackend::addSource(hanging));
        // Both sources were written past the open dialog. Closing it makes the next tab() call
        // open a new one that reads them.
        closeManager();

        LmSourceArea* area = tab(QStringLiteral("Loopback"));
        QVERIFY(area);
        // Before the first refresh nothing is known about a remote source, so its tree is empty.
        // This also shows that the lexicon found below came over FTP.
        QCOMPARE(area->treeWidget()->topLevelItemCount(), 0);
        QTest::mouseClick(area->refreshButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(row(area->treeWidget(), QStringLiteral("LmTestLex")), 30000);
        QCOMPARE(row(area->treeWidget(), QStringLiteral("LmTestLex"))->text(1),
                 QStringLiteral("Lumora Test Greek Lexicon"));
    }

    void aSecondRefreshIsRefusedAndCancelStopsTheFirst() {
        LmSourceArea* const area = tab(QStringLiteral("Hanging"));
        QVERIFY(area);
        const QStringList before = rows(area->treeWidget());
        int dialogs = -1;
        bool refusedSeen = false;
        // The click further down does not return while the refresh runs, so the second click and
        // the cancel have to come from a timer that fires during it, 1.5 seconds in.
        QTimer::singleShot(1500, this, [&] {
            // Cleared right before the second click, so that a refusal found in the log can only
            // come from that click.
            testkit::messageLog().clear();
            area->refreshButton()->click();
            refusedSeen = testkit::messageLog().join(QLatin1Char('\n')).contains(QStringLiteral("is not refreshed"));
            // Counted before cancelling: one progress dialog means that the refused click opened
            // none of its own.
            dialogs = tabs()->findChildren<QProgressDialog*>(QStringLiteral("sourceRefreshProgress")).size();
            auto* const progress = tabs()->findChild<QProgressDialog*>(QStringLiteral("sourceRefreshProgress"));
            if (auto* const cancel = progress ? progress->findChild<QPushButton*>() : nullptr)
                cancel->click();
        });
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(area->refreshButton(), Qt::LeftButton);
        // The click returns only when the refresh has ended. Staying under 20 seconds shows that
        // the cancel ended it and not some long network timeout.
        QVERIFY(clock.elapsed() < 20000);
        QVERIFY(refusedSeen);
        QCOMPARE(dialogs, 1);
        QVERIFY(!tabs()->findChild<QProgressDialog*>(QStringLiteral("sourceRefreshProgress")));
        // A tree built again from what the cancelled refresh left would be
        // queued by now.
        settle(area);
        QCOMPARE(rows(area->treeWidget()), before);
    }

    void indexPageCreatesAndDeletesAnIndex() {
        showPage(2);
        auto* const tree = manager()->findChild<QTreeWidget*>(QStringLiteral("indexWorksTree"));
        QTreeWidgetItem* const unindexed = row(tree, QStringLiteral("Unindexed Works"));
        QTreeWidgetItem* const indexed = row(tree, QStringLiteral("Indexed Works"));
        QVERIFY(unindexed && indexed);
        QCOMPARE(indexed->childCount(), 0);
        // Works without an index start out ticked. They must be unticked before one is chosen, or
        // all of them, the system library's included, would be indexed.
        QCOMPARE(unindexed->checkState(0), Qt::Checked);
        QCOMPARE(row(tree, QStringLiteral("LmTestThML"))->text(1), QStringLiteral("0 KiB"));
        grab(QStringLiteral("index"));

        // Only the ThML work is chosen.
        tick(unindexed, false);
        tick(row(tree, QStringLiteral("LmTestThML")), true);
        // One ticked work among unticked ones puts the category in the middle state, which
        // confirms that the tick reached just the one.
        QCOMPARE(unindexed->checkState(0), Qt::PartiallyChecked);
        QTest::mouseClick(manager()->findChild<QPushButton*>(QStringLiteral("createIndicesButton")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_backend->findModuleByName(QStringLiteral("LmTestThML"))->hasIndex(), 60000);
        // The work now stands under the other category, so its row is searched for again and the
        // earlier pointers are not used any more.
        QTreeWidgetItem* const built = row(tree, QStringLiteral("LmTestThML"));
        QVERIFY(built);
        QCOMPARE(built->parent()->text(0), QStringLiteral("Indexed Works"));
        QCOMPARE(built->checkState(0), Qt::Unchecked);
        const quint64 size = m_backend->findModuleByName(QStringLiteral("LmTestThML"))->indexSize();
        QVERIFY(size > 0);
        // Whole KiB, rounded down: an index of 5000 bytes shows as "4 KiB", and one under 1024
        // bytes as "0 KiB", the same as no index.
        QCOMPARE(built->text(1), QStringLiteral("%1 KiB").arg(size / 1024));
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("engKJV2006eb"))->hasIndex());

        tick(row(tree, QStringLiteral("Indexed Works")), true);
        QTest::mouseClick(manager()->findChild<QPushButton*>(QStringLiteral("deleteIndicesButton")), Qt::LeftButton);
        // Checked without waiting, unlike the creation above: the index must be gone by the time
        // the click returns.
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("LmTestThML"))->hasIndex());
        QCOMPARE(row(tree, QStringLiteral("LmTestThML"))->parent()->text(0), QStringLiteral("Unindexed Works"));
        QCOMPARE(row(tree, QStringLiteral("Indexed Works"))->childCount(), 0);
    }

    void removePageRemovesAfterYesOnly() {
        showPage(1);
        auto* const remove = manager()->findChild<QPushButton*>(QStringLiteral("removeWorksButton"));
        QVERIFY(!remove->isEnabled());
        const QModelIndex comm = removeRow(QStringLiteral("LmTestComm"));
        QVERIFY(comm.isValid());
        // Column 1 shows the folder the work lives in, so a user can see what will be removed.
        QCOMPARE(comm.sibling(comm.row(), 1).data().toString(),
                 m_backend->findModuleByName(QStringLiteral("LmTestComm"))->config(CSwordModuleInfo::AbsoluteDataPath));
        // An index hands out its model as const. The cast allows the check state to be set through
        // the model, the way the view's check box does it.
        auto* const model = const_cast<QAbstractItemModel*>(comm.model());
        QVERIFY(model->setData(comm, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(remove->isEnabled());
        grab(QStringLiteral("remove"));

        std::unique_ptr<testkit::ModalAnswer> no(testkit::answerNextMessageBox(QMessageBox::No));
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(no->answered());
        QVERIFY(no->seenText().contains(QStringLiteral("LmTestComm")));
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestComm")));
        QVERIFY(has(m_dest + QStringLiteral("/modules/comments/zcom/lmtestcomm/nt.bzz")));
        // After No the row is looked up again and must still be ticked, so the user can press
        // Remove again without choosing anew, as the next step does.
        QCOMPARE(removeRow(QStringLiteral("LmTestComm")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        std::unique_ptr<testkit::ModalAnswer> yes(testkit::answerNextMessageBox(QMessageBox::Yes));
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(yes->answered());
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("LmTestComm")));
        QVERIFY(!has(m_dest + QStringLiteral("/modules/comments/zcom/lmtestcomm")));
        QVERIFY(!has(m_dest + QStringLiteral("/mods.d/lmtestcomm.conf")));
        // Only the work's own folder may go. The folder above it stays, although other works of
        // that kind may not be installed.
        QVERIFY(has(m_dest + QStringLiteral("/modules/comments/zcom")));
        QVERIFY(m_backend->findModuleByName(QStringLiteral("LmTestBible")));
        QVERIFY(!removeRow(QStringLiteral("LmTestComm")).isValid());
        QVERIFY(!remove->isEnabled());
        QVERIFY(!dockWorks().contains(QStringLiteral("LmTestComm")));
        // The source offers it again; the index page has dropped it.
        QTRY_VERIFY(row(tab(QStringLiteral("Fixtures"))->treeWidget(), QStringLiteral("LmTestComm")));
        QVERIFY(!row(manager()->findChild<QTreeWidget*>(QStringLiteral("indexWorksTree")), QStringLiteral("LmTestComm")));
        // Removing used the install manager's folder, not the working one.
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void removingAWorkWithoutAFolderOfItsOwnDeletesOnlyItsConf() {
        // "./" names the whole install folder; the other work's folder is a
        // link to a folder outside the library.
        const QString gbf = testkit::fixtureLibrary() + QStringLiteral("/modules/texts/rawtext/lmtestgbf");
        QVERIFY(QDir().mkpath(m_outside));
        // The same data files go to both places, so that each of the two works below finds its
        // text where its DataPath leads: the library's top folder for one, the linked folder for
        // the other.
        for (const QString& f : QDir(gbf).entryList(QDir::Files)) {
            QVERIFY(QFile::copy(gbf + QLatin1Char('/') + f, m_dest + QLatin1Char('/') + f));
            QVERIFY(QFile::copy(gbf + QLatin1Char('/') + f, m_outside + QLatin1Char('/') + f));
        }
        // Would be lost if a removal followed the link and emptied the folder behind it.
        QVERIFY(testkit::writeBytes(m_outside + QStringLiteral("/sentinel"), "keep"));
        QVERIFY(QFile::link(m_outside, m_dest + QStringLiteral("/modules/texts/rawtext/evillink")));
        QVERIFY(testkit::writeBytes(m_dest + QStringLiteral("/mods.d/evilroot.conf"),
                                    "[EvilRoot]\nDataPath=./\nModDrv=RawText\nSourceType=GBF\nDescription=Root\n"));
        QVERIFY(testkit::writeBytes(m_dest + QStringLiteral("/mods.d/evillink.conf"),
                                    "[EvilLink]\nDataPath=./modules/texts/rawtext/evillink/\nModDrv=RawText\n"
                                    "SourceType=GBF\nDescription=Link\n"));
        // The confs were written behind the backend's back; until it reloads, neither work shows
        // up on the remove page.
        m_backend->reloadModules(CSwordBackend::OtherChange);
        QStringList before;
        // Records all that exists under home, hidden and system entries included. The iterator
        // does not descend into links, but the outside folder lies under home too and is listed
        // under its own path.
        QDirIterator all(home(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
        while (all.hasNext())
            before << all.next();

        showPage(1);
        QStringList names;
        for (const QString& name : {QStringLiteral("EvilRoot"), QStringLiteral("EvilLink")}) {
            const QModelIndex index = removeRow(name);
            if (!index.isValid())
                continue;
            names << name;
            QVERIFY(const_cast<QAbstractItemModel*>(index.model())->setData(index, Qt::Checked, Qt::CheckStateRole));
        }
        // The loop skips a work it cannot find, so this check makes sure that both were ticked
        // before Remove is pressed.
        QCOMPARE(names.size(), 2);
        std::unique_ptr<testkit::ModalAnswer> report;
        // Two message boxes follow each other. The answer to the report is set up inside the
        // answer to the question, before Yes is clicked, so it can neither take the question for
        // itself nor come too late for the report. The pointer it is stored in is declared first
        // and outlives this handler.
        testkit::ModalAnswer yes([&report](QWidget* w) {
            // The report comes after the question.
            report.reset(testkit::answerNextMessageBox(QMessageBox::Ok, 20000));
            if (auto* const box = qobject_cast<QMessageBox*>(w))
                box->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(manager()->findChild<QPushButton*>(QStringLiteral("removeWorksButton")), Qt::LeftButton);
        QTRY_VERIFY(report && report->answered());
        QVERIFY(report->seenText().contains(QStringLiteral("EvilRoot")));
        QVERIFY(report->seenText().contains(QStringLiteral("EvilLink")));

        QStringList after;
        QDirIterator again(home(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (again.hasNext())
            after << again.next();
        QStringList gone;
        // Only paths that vanished count; new ones are ignored. Changes under .lumora are left out
        // of the comparison. What remains must be exactly the two conf files, so both sentinels,
        // the copied data and the link itself are still in place.
        for (const QString& path : before)
            if (!after.contains(path) && !path.contains(QStringLiteral("/.lumora/")))
                gone << path;
        gone.sort();
        QCOMPARE(gone, QStringList() << m_dest + QStringLiteral("/mods.d/evillink.conf")
                                     << m_dest + QStringLiteral("/mods.d/evilroot.conf"));
        // Reloading from disk shows that the works are really gone and not merely dropped from the
        // backend's list.
        m_backend->reloadModules(CSwordBackend::OtherChange);
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("EvilRoot")));
        QVERIFY(!m_backend->findModuleByName(QStringLiteral("EvilLink")));
    }

    void closingAndReopeningKeepsSizeAndPlace() {
        showPage(2);
        manager()->resize(640, 480);
        manager()->move(30, 40);
        // The page's layout may widen the dialog past the size asked for: the
        // geometry kept is the one it settles at.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Taken as position plus size, the same two calls that are compared after reopening, so a
        // window frame cannot make the values differ in kind.
        const QRect geometry(manager()->pos(), manager()->size());
        closeManager();
        QCOMPARE(manager()->size(), geometry.size());
        QCOMPARE(manager()->pos(), geometry.topLeft());
        // Size and place are kept, but the page is not: the dialog was closed on page 2 and opens
        // on page 0.
        QCOMPARE(manager()->findChild<QStackedWidget*>(QStringLiteral("configPageStack"))->currentIndex(), 0);
    }
};

// Creates the application object that the widgets need and runs the slots above. The moc file is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestLmModuleManagerDialog)
#include "tst_lmmodulemanagerdialog.moc"
