/*
 * Drives the bookshelf dock, its tree widget, the work chooser and the About dialog against a
 * small test library and a real settings file. One dock in a bare main window is shared by the
 * tests, which send it keys, clicks and menu choices and read the outcome from the tree's rows,
 * the emitted signals or the stored settings. Slots run in declaration order: storedGrouping
 * rebuilds the dock for each data row, and restoreDefaultDock then returns it to the default
 * grouping for what follows. Tests that change the filter, the grouping or the hidden works put
 * them back before they end.
 */
#include "bookshelflibrary.h"

#include "backend/bookshelfmodel/lmbookshelffiltermodel.h"
#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/lmaboutmoduledialog.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "frontend/lmmodulechooserdialog.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

typedef LmBookshelfTreeModel M;

namespace {

// In the INI file the first part of the key becomes the section, so the entry stands under [GUI]
// with the rest of the path joined by backslashes, as the "not a grouping" row below writes it by
// hand.
const char* const groupingKey = "GUI/MainWindow/Docks/Bookshelf/grouping";

// Searches the whole tree from the first top-level row for the full text and returns the first
// hit, or an invalid index. The index is good until the model changes, so tests look rows up again
// after a change.
QModelIndex findRow(const QAbstractItemModel* model, const QString& text) {
    const QModelIndexList hits = model->match(model->index(0, 0), Qt::DisplayRole, text, 1,
                                              Qt::MatchExactly | Qt::MatchRecursive);
    return hits.isEmpty() ? QModelIndex() : hits.first();
}

/// The settings text QSettings writes for the grouping.
QByteArray storedText(const M::Grouping& grouping) {
    // A scratch file in its own directory keeps the settings of the running test untouched.
    QTemporaryDir dir;
    {
        // The inner scope matters: QSettings writes its pending values when it is destroyed, so
        // the file is complete before it is read below.
        QSettings scratch(dir.path() + "/rc", QSettings::IniFormat);
        scratch.setValue(groupingKey, QVariant::fromValue(grouping));
    }
    return testkit::readFile(dir.path() + "/rc").toLatin1();
}

/// Replaces the settings file as if another program had written it.
void writeSettingsFile(const QByteArray& text) {
    // Counts the writes so that every file gets its own modification time, the first one second
    // ahead of the clock, the second two seconds. QSettings reads a file again only if its size or
    // time has changed, and two quick writes of equal length could otherwise look the same.
    static int stamp = 0;
    QSettings* settings = CLMConfig::getConfig();
    // Flushes pending changes first. Left in memory, they would be merged into the new text by the
    // sync at the end.
    settings->sync();
    QFile file(settings->fileName());
    // A failed check in a helper leaves the helper but not the test that called it, which then
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    // The time can be set only on an open file, and it is set after the text has been written and
    // closed so that no later write replaces it. ReadWrite keeps the content.
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(++stamp), QFileDevice::FileModificationTime);
    file.close();
    // Now the settings object takes in the new file, and the next dock is built from it.
    settings->sync();
}

} // namespace

class TestLmBookshelfDockWidget : public QObject {
    Q_OBJECT

    QTemporaryDir m_lib;
    // Owns the dock through the Qt parent. Resetting it destroys the dock, and m_dock must not be
    // used until rebuildDock has set it again.
    std::unique_ptr<QMainWindow> m_window;
    LmBookshelfDockWidget* m_dock = nullptr;

    // Looks the work up at each call, because a reload destroys the old work objects. A name that
    // is not in the library gives null.
    CSwordModuleInfo* work(const char* name) { return CPointers::backend()->findModuleByName(name); }
    LmBookshelfWidget* widget() { return m_dock->bookshelfWidget(); }
    LmBookshelfView* view() { return widget()->treeView(); }
    // The model behind the tree view, so works that are filtered out or hidden do not appear in
    // it.
    QAbstractItemModel* viewModel() { return view()->model(); }

    /// A main window with a new dock, built on the settings as they stand.
    void rebuildDock() {
        // The old window goes first, since there is one dock instance at a time. The check below
        // makes sure that destroying the dock has also cleared the instance pointer before a new
        // one is built.
        m_window.reset();
        QVERIFY(!LmBookshelfDockWidget::getInstance());
        m_window.reset(new QMainWindow);
        m_dock = new LmBookshelfDockWidget(m_window.get());
        m_window->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
        m_window->resize(500, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Rows in a collapsed group have an empty rectangle and could not be clicked.
        view()->expandAll();
    }

    void rightClick(const QModelIndex& index) {
        // The rectangle is relative to the viewport, so the row must be scrolled into sight or the
        // click would land outside it.
        view()->scrollTo(index);
        QTest::mouseClick(view()->viewport(), Qt::RightButton, Qt::NoModifier,
                          view()->visualRect(index).center());
    }

    // Takes the first action with this text that belongs to an action group, as the exclusive
    // grouping choices do. An unknown text fails the test instead of silently leaving the grouping
    // as it was.
    void chooseGrouping(LmBookshelfWidget* w, const QString& text) {
        for (QAction* a : w->findChildren<QAction*>()) {
            if (a->text() == text && a->actionGroup()) {
                a->trigger();
                return;
            }
        }
        QFAIL(qPrintable("no grouping action " + text));
    }

private slots:
    void initTestCase() {
        QVERIFY(bookshelflibrary::load(m_lib));
        // Checks that the library has really loaded before a dock is built on it.
        QVERIFY(work("LmTestBibleDe") && work("LmPersonal") && work("LmTestCult"));
        rebuildDock();
    }

    // Runs after each test and each data row. A menu left open by a failed check would hold the
    // mouse and keyboard and disturb the next test.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) || qobject_cast<QDialog*>(w))
                w->close();
    }

    void cleanupTestCase() {
        // The dock shows works that belong to the backend, so it is destroyed before the backend.
        m_window.reset();
        delete CPointers::backend();
    }

    void builtOnce() {
        QCOMPARE(LmBookshelfDockWidget::getInstance(), m_dock);
        QCOMPARE(m_dock->objectName(), QStringLiteral("BookshelfDock"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Bookshelf"));
        // The choice to follow the bookshelf dock makes no sense inside the dock itself, so it is
        // hidden there.
        QVERIFY(!widget()->groupingBookshelfAction()->isVisible());
        // A second tree model is refused.
        M other;
        // This also demands the warning: QTest fails the test if the expected message never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             "LmBookshelfWidget: the tree model is set already; a second one is refused");
        widget()->setTreeModel(&other);
        QVERIFY(widget()->treeModel() != &other);
        // The filter still reads from the first tree model, so the refused call has changed
        // nothing further down. The cast gives both sides the same type, which QCOMPARE needs.
        QCOMPARE(widget()->postFilterModel()->sourceModel(), static_cast<QAbstractItemModel*>(widget()->treeModel()));
    }

    void defaultGroupsByCategoryThenLanguage() {
        QCOMPARE(m_dock->groupingOrder(), M::defaultGrouping());
        const QStringList rows = bookshelflibrary::rows(viewModel());
        // Category, then language, then the works.
        const int bibles = rows.indexOf("Bibles");
        QVERIFY(bibles >= 0);
        // Each level is indented by two spaces, so a work below a category and a language has
        // four.
        QCOMPARE(rows.mid(bibles, 3), QStringList({"Bibles", "  English", "    LmTestBible"}));
        QVERIFY(rows.contains("  German"));
        QVERIFY(rows.contains("    LmTestBibleDe"));
        QVERIFY(view()->rootIsDecorated());
    }

    void storedGrouping_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<M::Grouping>("expected");
        const M::Grouping lang{M::GROUP_LANGUAGE};
        // The text for one language level is the pattern from which the two damaged values below
        // are made.
        const QByteArray langText = storedText(lang);
        QTest::newRow("missing") << QByteArray("[GUI]\nother=1\n") << M::defaultGrouping();
        QTest::newRow("language") << langText << lang;
        QTest::newRow("language/category")
            << storedText({M::GROUP_LANGUAGE, M::GROUP_CATEGORY}) << M::Grouping{M::GROUP_LANGUAGE, M::GROUP_CATEGORY};
        // An empty grouping that was stored on purpose means no grouping and must be kept. It
        // differs from a missing entry, which gives the default.
        QTest::newRow("intact empty") << storedText({}) << M::Grouping();
        // A plain list of numbers is readable for QSettings but is not a stored grouping, so the
        // default applies.
        QTest::newRow("not a grouping") << QByteArray("[GUI]\nMainWindow\\Docks\\Bookshelf\\grouping=1,2\n")
                                        << M::defaultGrouping();
        // One level (count 1, level 1) whose level becomes 9, or whose count
        // becomes 2 with only one level present.
        QByteArray unknownLevel = langText;
        QByteArray truncated = langText;
        const QByteArray tail = "\\0\\0\\0\\x1\\0\\0\\0\\x1)";
        // If the stored form ever differed, the replacements below would change nothing and both
        // rows would test an intact value. This check stops that.
        QVERIFY2(langText.contains(tail), langText.constData());
        // QSettings writes a byte of value 9 as the escape for a tab, so the level 1 at the end
        // turns into 9.
        unknownLevel.replace(tail, "\\0\\0\\0\\x1\\0\\0\\0\\t)");
        truncated.replace(tail, "\\0\\0\\0\\x2\\0\\0\\0\\x1)");
        QTest::newRow("unknown level") << unknownLevel << M::defaultGrouping();
        // Reading the second level runs past the end of the data. The one good level is not kept
        // on its own; the whole value falls back to the default.
        QTest::newRow("truncated") << truncated << M::defaultGrouping();
    }

    void storedGrouping() {
        QFETCH(QByteArray, stored);
        QFETCH(M::Grouping, expected);
        writeSettingsFile(stored);
        // First the existing dock reads the setting anew, then a new dock is built to show that
        // its constructor uses the same value.
        QCOMPARE(m_dock->loadGroupingSetting(), expected);
        rebuildDock();
        QCOMPARE(m_dock->groupingOrder(), expected);
        // Without groups the tree is a flat list and needs no branch marks at the top level.
        QCOMPARE(view()->rootIsDecorated(), !expected.isEmpty());
        if (expected == M::Grouping{M::GROUP_LANGUAGE}) {
            const QStringList rows = bookshelflibrary::rows(viewModel());
            QVERIFY(rows.contains("German"));
            // With one group level, works are indented by two spaces instead of four.
            QVERIFY(rows.contains("  LmTestBibleDe"));
            QVERIFY(!rows.contains("Bibles"));
        }
    }

    // Must stay after storedGrouping, whose last row leaves a damaged value in the settings. An
    // empty file gives the later tests a dock with the default grouping.
    void restoreDefaultDock() {
        writeSettingsFile(QByteArray());
        rebuildDock();
        QCOMPARE(m_dock->groupingOrder(), M::defaultGrouping());
    }

    void filterNarrowsAtEachKey() {
        QLineEdit* edit = widget()->findChild<QLineEdit*>("bookshelfNameFilter");
        QVERIFY(edit);
        edit->setFocus();
        QStringList seen;
        // Starts at the largest int so that the count after the first key always passes.
        int last = INT_MAX;
        for (const QChar c : QStringLiteral("LmTestB")) {
            // The keys go in one by one, and the number of works may stay equal or fall after
            // each, but must not rise.
            QTest::keyClick(edit, c.toLatin1());
            view()->expandAll();
            const QStringList rows = bookshelflibrary::rows(viewModel());
            // Four leading spaces mark the works below category and language, so group rows are
            // not counted.
            const int works = rows.filter(QRegularExpression("^    ")).size();
            QVERIFY2(works <= last, qPrintable(QString(c)));
            last = works;
            seen << QString::number(works);
        }
        // "LmTestB" leaves the Bibles and the book.
        const QStringList rows = bookshelflibrary::rows(viewModel());
        // The three are LmTestBible, LmTestBibleDe and LmTestBook.
        QCOMPARE(rows.filter(QRegularExpression("^    ")).size(), 3);
        QVERIFY(rows.contains("    LmTestBook"));
        QVERIFY(!rows.contains("    LmTestComm"));
        // The loop also accepts equal counts, so this shows that the filter has narrowed the list
        // at all.
        QVERIFY(seen.first().toInt() > last);

        // Down moves the tree's current row while the field keeps the focus;
        // Return on a work opens it.
        QSignalSpy open(m_dock, &LmBookshelfDockWidget::moduleOpenTriggered);
        const QModelIndex bible = findRow(viewModel(), "LmTestBible");
        view()->setCurrentIndex(bible);
        QTest::keyClick(edit, Qt::Key_Down);
        // Without a row below, the current row could not move and the next comparison would prove
        // nothing.
        QVERIFY(view()->indexBelow(bible).isValid());
        QCOMPARE(view()->currentIndex(), view()->indexBelow(bible));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        // Down has moved the current row away, so the work is made current again before Return.
        view()->setCurrentIndex(findRow(viewModel(), "LmTestBible"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.first().first().value<CSwordModuleInfo*>(), work("LmTestBible"));

        // Return on a group row folds it and opens nothing.
        const QModelIndex group = findRow(viewModel(), "Bibles");
        view()->setCurrentIndex(group);
        QVERIFY(view()->isExpanded(group));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!view()->isExpanded(group));
        // Still the one signal from the work above.
        QCOMPARE(open.count(), 1);

        // QLineEdit::clear sends no textEdited, so a typed letter and a Backspace also bring the
        // field back to empty through the keyboard. The later tests need the unfiltered tree.
        edit->clear();
        QTest::keyClick(edit, 'x');
        QTest::keyClick(edit, Qt::Key_Backspace);
        view()->expandAll();
        QVERIFY(findRow(viewModel(), "LmTestComm").isValid());
    }

    void itemMenu_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<bool>("editable");
        QTest::newRow("Bible") << "LmTestBible" << false;
        QTest::newRow("personal commentary") << "LmPersonal" << true;
    }

    void itemMenu() {
        QFETCH(QString, work);
        QFETCH(bool, editable);
        // The fetched variable `work` hides the member function of that name, so the backend is
        // asked directly.
        CSwordModuleInfo* info = CPointers::backend()->findModuleByName(work);
        rightClick(findRow(viewModel(), work));
        QMenu* menu = m_dock->itemContextMenu();
        QTRY_VERIFY(menu->isVisible());
        // The menu carries the work it was opened for in a dynamic property.
        QCOMPARE(menu->property("LmModule").value<CSwordModuleInfo*>(), info);
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->menu() ? a->menu()->title() : a->text());
        QCOMPARE(texts, QStringList({"&Open", "&Search in " + work + "...", "&Edit", "&About..."}));
        QAction* edit = menu->actions().at(2);
        // The Edit entry is present for both works. For one that cannot be edited its submenu is
        // disabled rather than removed.
        QCOMPARE(edit->menu()->isEnabled(), editable);
        QCOMPARE(edit->menu()->actions().size(), 2);

        // Every entry reaches its own signal with the work.
        struct { QAction* action; const char* signal; } entries[] = {
            {menu->actions().at(0), SIGNAL(moduleOpenTriggered(CSwordModuleInfo*))},
            {menu->actions().at(1), SIGNAL(moduleSearchTriggered(CSwordModuleInfo*))},
            {edit->menu()->actions().at(0), SIGNAL(moduleEditPlainTriggered(CSwordModuleInfo*))},
            {edit->menu()->actions().at(1), SIGNAL(moduleEditHtmlTriggered(CSwordModuleInfo*))},
            {menu->actions().at(3), SIGNAL(moduleAboutTriggered(CSwordModuleInfo*))},
        };
        // These strings are compared with those in the table above, so a new entry needs its
        // signal in both places.
        const char* all[] = {SIGNAL(moduleOpenTriggered(CSwordModuleInfo*)), SIGNAL(moduleSearchTriggered(CSwordModuleInfo*)),
                             SIGNAL(moduleEditPlainTriggered(CSwordModuleInfo*)),
                             SIGNAL(moduleEditHtmlTriggered(CSwordModuleInfo*)), SIGNAL(moduleAboutTriggered(CSwordModuleInfo*))};
        for (const auto& e : entries) {
            // New spies for each entry start again from zero. They are held by pointer because a
            // QSignalSpy cannot be copied.
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            for (const char* s : all)
                spies.emplace_back(new QSignalSpy(m_dock, s));
            // In the Bible row the Edit submenu is disabled, yet its two actions are triggered
            // here as well and must still send their signals.
            e.action->trigger();
            for (size_t i = 0; i < spies.size(); ++i) {
                const bool mine = qstrcmp(all[i], e.signal) == 0;
                // For "&Open", the first spy must count 1 and the other four 0, so an entry wired
                // to two signals would fail.
                QCOMPARE(spies[i]->count(), mine ? 1 : 0);
                if (mine)
                    QCOMPARE(spies[i]->first().first().value<CSwordModuleInfo*>(), info);
            }
        }
        menu->close();
    }

    void groupRowShowsGroupingMenu() {
        // The view has two signals, one for a row with a work and one for other rows, and a click
        // must send just the fitting one.
        QSignalSpy item(view(), &LmBookshelfView::moduleContextMenuActivated);
        QSignalSpy group(view(), &LmBookshelfView::contextMenuActivated);
        rightClick(findRow(viewModel(), "Bibles"));
        QCOMPARE(group.count(), 1);
        QCOMPARE(item.count(), 0);
        QTRY_VERIFY(widget()->contextMenu()->isVisible());
        QVERIFY(!m_dock->itemContextMenu()->isVisible());
        QStringList texts;
        for (QAction* a : widget()->contextMenu()->actions())
            texts << (a->menu() ? a->menu()->title() : a->text());
        QCOMPARE(texts, QStringList({"Grouping", "Show/hide works"}));
        widget()->contextMenu()->close();

        // The menu key on the current row.
        view()->setFocus();
        view()->setCurrentIndex(findRow(viewModel(), "LmTestComm"));
        // The keyboard has no click position, so the view must take the work from the current row.
        QTest::keyClick(view(), Qt::Key_Menu);
        QCOMPARE(item.count(), 1);
        QCOMPARE(item.first().first().value<CSwordModuleInfo*>(), work("LmTestComm"));
        QTRY_VERIFY(m_dock->itemContextMenu()->isVisible());
        m_dock->itemContextMenu()->close();
    }

    void dockGroupingMenu() {
        QSignalSpy changed(m_dock, &LmBookshelfDockWidget::groupingOrderChanged);
        chooseGrouping(widget(), "No grouping");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().value<M::Grouping>(), M::Grouping());
        QVERIFY(!view()->rootIsDecorated());
        QStringList rows = bookshelflibrary::rows(viewModel());
        QVERIFY(rows.contains("LmTestBible"));
        // No row is indented, so the works stand at the top level.
        QVERIFY(rows.filter(QRegularExpression("^ ")).isEmpty());

        chooseGrouping(widget(), "Language/Category");
        QCOMPARE(changed.last().first().value<M::Grouping>(), (M::Grouping{M::GROUP_LANGUAGE, M::GROUP_CATEGORY}));
        view()->expandAll();
        rows = bookshelflibrary::rows(viewModel());
        const int german = rows.indexOf("German");
        QVERIFY(german >= 0);
        // The order of the two levels is turned round: the category now stands below the language.
        QCOMPARE(rows.at(german + 1), QStringLiteral("  Bibles"));
        QVERIFY(view()->rootIsDecorated());

        chooseGrouping(widget(), "Category/Language");
        QCOMPARE(m_dock->groupingOrder(), M::defaultGrouping());
    }

    void widgetFollowsDockOnlyWhenAsked() {
        // Declared before the widget that uses it, so it is destroyed after it.
        M tree(M::Grouping{M::GROUP_CATEGORY});
        LmBookshelfWidget w;
        w.setTreeModel(&tree);
        w.setSourceModel(CPointers::backend()->model());
        // The choice to follow the dock is already checked here, but the tree keeps the Category
        // grouping it was built with until the choice is made.
        QVERIFY(w.groupingBookshelfAction()->isChecked());
        auto top = [&] { return bookshelflibrary::rows(w.postFilterModel()).first(); };

        // Built with the bookshelf choice checked, it keeps its own grouping.
        chooseGrouping(widget(), "Language");
        QCOMPARE(tree.groupingOrder(), M::Grouping{M::GROUP_CATEGORY});

        chooseGrouping(&w, "Use grouping from bookshelf dock");
        // The widget takes over the dock's current grouping at once and does not wait for the next
        // change.
        QCOMPARE(tree.groupingOrder(), M::Grouping{M::GROUP_LANGUAGE});
        QCOMPARE(top(), QStringLiteral("English"));
        chooseGrouping(widget(), "No grouping");
        QCOMPARE(tree.groupingOrder(), M::Grouping());
        QVERIFY(!w.treeView()->rootIsDecorated());

        // A choice of its own ends the following, so the dock's next change leaves this tree
        // alone.
        chooseGrouping(&w, "Category");
        chooseGrouping(widget(), "Language");
        QCOMPARE(tree.groupingOrder(), M::Grouping{M::GROUP_CATEGORY});
        QVERIFY(w.treeView()->rootIsDecorated());
        // Puts the shared dock back to the default grouping for the tests that follow.
        chooseGrouping(widget(), "Category/Language");
    }

    void showHideWritesHiddenModules() {
        QAction* toggle = widget()->showHideAction();
        QVERIFY(!toggle->isChecked());
        QVERIFY(!CLMConfig::get(CLMConfig::hiddenModules).contains("LmTestGBF"));
        // Hidden directly at the work, without the dock, and the tree must still drop it.
        work("LmTestThML")->setHidden(true);
        view()->expandAll();
        QVERIFY(!findRow(viewModel(), "LmTestThML").isValid());

        widget()->showHideButton()->click();
        QVERIFY(toggle->isChecked());
        view()->expandAll();
        // Hidden works show with cleared boxes, the others checked.
        QModelIndex thml = findRow(viewModel(), "LmTestThML");
        QVERIFY(thml.isValid());
        QCOMPARE(thml.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QModelIndex gbf = findRow(viewModel(), "LmTestGBF");
        QCOMPARE(gbf.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // Space on the current row toggles its box: GBF is hidden, ThML shown.
        view()->setFocus();
        view()->setCurrentIndex(gbf);
        QTest::keyClick(view(), Qt::Key_Space);
        // Toggling the first box may change the model, so the second row is looked up again
        // instead of reusing the earlier index.
        view()->setCurrentIndex(findRow(viewModel(), "LmTestThML"));
        QTest::keyClick(view(), Qt::Key_Space);
        QVERIFY(work("LmTestGBF")->isHidden());
        QVERIFY(!work("LmTestThML")->isHidden());
        // Writes the settings to disk, since the file itself is read below.
        CLMConfig::syncConfig();
        const QStringList hidden = CLMConfig::get(CLMConfig::hiddenModules);
        QVERIFY(hidden.contains("LmTestGBF"));
        QVERIFY(!hidden.contains("LmTestThML"));
        // A search for this text alone would also accept a longer list that begins with the same
        // name. The check above rules out LmTestThML.
        QVERIFY(testkit::readFile(CLMConfig::getConfig()->fileName()).contains("hiddenModules=LmTestGBF"));

        widget()->showHideButton()->click();
        view()->expandAll();
        QVERIFY(!findRow(viewModel(), "LmTestGBF").isValid());
        QVERIFY(findRow(viewModel(), "LmTestThML").isValid());
        // Outside the show/hide mode the rows have no check state, so no boxes are drawn.
        QVERIFY(!viewModel()->index(0, 0).data(Qt::CheckStateRole).isValid());
        // Shown again for the tests that follow.
        work("LmTestGBF")->setHidden(false);
    }

    void chooserDialog() {
        LmModuleChooserDialog chooser;
        M tree;
        // The chooser comes without models, so the test supplies the tree model and then the
        // works.
        chooser.bookshelfWidget()->setTreeModel(&tree);
        chooser.bookshelfWidget()->setSourceModel(CPointers::backend()->model());
        QVERIFY(chooser.label()->text().isEmpty());
        chooser.show();
        LmBookshelfView* v = chooser.bookshelfWidget()->treeView();
        v->expandAll();
        v->setFocus();

        // Return on a group folds it; on a work it shows the work's About
        // dialog and the chooser stays open.
        const QModelIndex group = findRow(v->model(), "Commentaries");
        v->setCurrentIndex(group);
        QTest::keyClick(v, Qt::Key_Return);
        QVERIFY(!v->isExpanded(group));
        QVERIFY(!chooser.findChild<LMAboutModuleDialog*>());
        QVERIFY(chooser.isVisible());
        v->setCurrentIndex(findRow(v->model(), "LmTestLex"));
        QTest::keyClick(v, Qt::Key_Return);
        // The About dialog is a child of the chooser, which is how it is found here.
        LMAboutModuleDialog* about = chooser.findChild<LMAboutModuleDialog*>();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("Information About LmTestLex"));
        QVERIFY(chooser.isVisible());
        QCOMPARE(chooser.result(), 0);

        // A double click does the same.
        const QModelIndex tei = findRow(v->model(), "LmTestTEI");
        v->scrollTo(tei);
        // The press before the double click is needed, because the view ignores a double click on
        // a row that was not pressed before.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(tei).center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(tei).center());
        // The dialog for LmTestLex is still open, so the one for LmTestTEI makes two.
        QTRY_COMPARE(chooser.findChildren<LMAboutModuleDialog*>().size(), 2);
        QVERIFY(chooser.isVisible());

        auto* box = chooser.findChild<QDialogButtonBox*>();
        QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
        box->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        // OK has closed the chooser, so it is shown again to give Escape something to close.
        chooser.show();
        QTest::keyClick(&chooser, Qt::Key_Escape);
        QVERIFY(!chooser.isVisible());
        QCOMPARE(chooser.result(), int(QDialog::Rejected));
    }

    void aboutDialog() {
        auto* about = new LMAboutModuleDialog(work("LmTestCult"));
        // With this attribute, closing also destroys the dialog, and the guarded pointer below
        // turns null. That is how the test sees it close.
        about->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<LMAboutModuleDialog> guard(about);
        about->show();
        QCOMPARE(about->size(), QSize(650, 400));
        QCOMPARE(about->windowTitle(), QStringLiteral("Information About LmTestCult"));
        auto* text = about->findChild<QTextEdit*>();
        QVERIFY(text->isReadOnly());
        // Compared for equality, so links can be neither clicked nor reached by keyboard; text can
        // just be selected with the mouse.
        QCOMPARE(text->textInteractionFlags(), Qt::TextSelectableByMouse);
        // Configuration text with markup shows as text.
        const QString plain = text->toPlainText();
        // The tags and ampersands must come out as typed. Had the dialog treated them as markup,
        // the plain text would have lost the tags, leaving "Second line" for the first one.
        for (const char* literal : {"Second <i>line</i>", "<a href=\"x\">GPL</a> & co", "Bible & <more>",
                                    "Someone <someone@example.org>"})
            QVERIFY2(plain.contains(QString::fromUtf8(literal)), literal);
        QVERIFY(plain.contains("1.5"));
        auto* box = about->findChild<QDialogButtonBox*>();
        QCOMPARE(box->button(QDialogButtonBox::Close)->text(), QStringLiteral("Close"));

        // Reloading the works destroys the work: the dialog closes.
        CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
        // The deletion may be carried out by the event loop, so the test waits for it.
        QTRY_VERIFY(!guard);
        view()->expandAll();
        QVERIFY(findRow(viewModel(), "LmTestCult").isValid());

        // Close button.
        about = new LMAboutModuleDialog(work("LmTestBible"));
        about->setAttribute(Qt::WA_DeleteOnClose);
        // The guard is pointed at the new dialog, as it turned null with the old one.
        guard = about;
        about->show();
        about->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
        QTRY_VERIFY(!guard);
    }
};

QTEST_MAIN(TestLmBookshelfDockWidget)
#include "tst_lmbookshelfdockwidget.moc"
