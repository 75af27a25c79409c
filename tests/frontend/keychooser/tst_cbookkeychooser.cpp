/*
 * Checks the two ways of choosing a section in a general book: a row of combo boxes, one per tree
 * level, and a tree that lists the sections. Both get a module list, a history and a key object
 * that the test keeps, so a choice is verified by reading that key back, and a key set from
 * outside by reading what the widgets show. initTestCase has to run first: it builds a five-level
 * book on disk, starts the backend over the libraries and looks up the books. Two helpers flatten
 * a chooser or a tree into plain lists, so that a state can be compared in one step.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "backend/drivers/cswordbookmoduleinfo.h"
#include "backend/keys/cswordtreekey.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/keychooser/cbookkeychooser.h"
#include "frontend/keychooser/cbooktreechooser.h"
#include "frontend/keychooser/ckccombobox.h"
#include "frontend/keychooser/ckeychooserwidget.h"
#include "frontend/keychooser/lmhistory.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"

// Lets values of this pointer type travel in a QVariant, which is how QSignalSpy stores the
// arguments of a signal.
Q_DECLARE_METATYPE(CSwordKey*)

namespace {

/// What one level of the chooser shows.
struct Level {
    QStringList items;
    QString current;
    bool enabled;
};

// Reads the live widgets, so a test calls it again after a change to get a new snapshot. The
// direct children come in the order they were added, and the tests use the list index as the tree
// level, with at(0) as the top.
QList<Level> levels(CBookKeyChooser* chooser) {
    QList<Level> result;
    for (CKeyChooserWidget* w : chooser->findChildren<CKeyChooserWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QStringList items;
        for (int i = 0; i < w->comboBox()->count(); ++i)
            items << w->comboBox()->itemText(i);
        result.append({items, w->comboBox()->currentText(), w->isEnabled()});
    }
    return result;
}

// The iterator visits a parent before its children and siblings from top to bottom, so the list
// has the order seen on screen. Column 1 holds the full key, such as /Part One/Chapter 1, and
// column 0 just the section's own name.
QStringList treeKeys(QTreeWidget* tree) {
    QStringList keys;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        keys << (*it)->text(1);
    return keys;
}

} // namespace

class TestBookKeyChoosers : public QObject {
    Q_OBJECT

    QTemporaryDir m_deepLibrary;
    CSwordModuleInfo* m_book = nullptr;
    CSwordModuleInfo* m_deep = nullptr;

    /// A five-level book built with the library's own tool.
    bool buildDeepBook() {
        const QString lib = m_deepLibrary.path();
        QDir().mkpath(lib + "/mods.d");
        QDir().mkpath(lib + "/modules/genbook/rawgenbook/lmdeep");
        QFile imp(lib + "/deep.imp");
        QFile conf(lib + "/mods.d/lmdeep.conf");
        if (!imp.open(QIODevice::WriteOnly) || !conf.open(QIODevice::WriteOnly))
            return false;
        // A line starting with $$$ names an entry and the line after it is its text. The keys nest
        // one step at a time from /A to /A/B/C/D/E, which gives the depth of 5 that
        // widthsFollowTheDepth counts on.
        imp.write("$$$/A\na\n$$$/A/B\nb\n$$$/A/B/C\nc\n$$$/A/B/C/D\nd\n$$$/A/B/C/D/E\ne\n");
        // Closing flushes the buffered text to disk. The tool below reads the file from another
        // process and could otherwise find it empty or cut short.
        imp.close();
        // DataPath is relative to the library folder and ends in a file prefix, not a folder. It
        // has to name the same place as the -o argument below, or the module would be listed but
        // its data not found.
        conf.write("[LmDeep]\nDataPath=./modules/genbook/rawgenbook/lmdeep/lmdeep\nModDrv=RawGenBook\n"
                   "SourceType=Plain\nEncoding=UTF-8\nLang=en\nDescription=Deep\n");
        conf.close();
        // execute() blocks until the tool ends and returns its exit code, or a negative value if
        // it can't start or crashes, so the comparison with 0 also catches a machine without the
        // tool.
        return QProcess::execute(QStringLiteral("imp2gbs"),
                                 {imp.fileName(), "-o", lib + "/modules/genbook/rawgenbook/lmdeep/lmdeep"}) == 0;
    }

private slots:
    void initTestCase() {
        qRegisterMetaType<CSwordKey*>();
        // Has to come before the backend starts, since the folder filled here is one of the
        // libraries passed to it.
        QVERIFY(buildDeepBook());
        CSwordBackend* backend = testkit::startBackend(
            {testkit::fixtureLibrary(), m_deepLibrary.path(), qEnvironmentVariable("LUMORA_BROKEN_FIXTURES")});
        QVERIFY(backend);
        m_book = backend->findModuleByName(QStringLiteral("LmTestBook"));
        m_deep = backend->findModuleByName(QStringLiteral("LmDeep"));
        QVERIFY(m_book && m_deep);
        // The rows of levelsFollowTheKey are written for exactly three levels; a fixture of
        // another depth fails here instead of in confusing ways later.
        QCOMPARE(static_cast<CSwordBookModuleInfo*>(m_book)->depth(), 3);
    }

    // lastLevel and lastEnabled describe level 2, the deepest box. Below the top level a filled
    // box starts with an empty item that means no choice, so a node with two children gives three
    // items. A node without children gives a box with no items, which is disabled.
    void levelsFollowTheKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shownKey");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("lastLevel");
        QTest::addColumn<bool>("lastEnabled");
        // a key at the root stands on the first section
        QTest::newRow("root") << "/" << "/Part One" << QStringList{"Part One", "", ""}
                              << QStringList{} << false;
        QTest::newRow("A/B with children")
            << "/Part One/Chapter 1" << "/Part One/Chapter 1" << QStringList{"Part One", "Chapter 1", ""}
            << QStringList{"", "Section A", "Section B"} << true;
        QTest::newRow("A/B without children")
            << "/Part One/Chapter 2" << "/Part One/Chapter 2" << QStringList{"Part One", "Chapter 2", ""}
            << QStringList{} << false;
        QTest::newRow("leaf") << "/Part Two/Chapter 1/Section A" << "/Part Two/Chapter 1/Section A"
                              << QStringList{"Part Two", "Chapter 1", "Section A"}
                              << QStringList{"", "Section A"} << true;
    }
    void levelsFollowTheKey() {
        QFETCH(QString, key);
        QFETCH(QString, shownKey);
        QFETCH(QStringList, current);
        QFETCH(QStringList, lastLevel);
        QFETCH(bool, lastEnabled);

        std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(m_book));
        // A refusal is tolerated for the root alone, because there the chooser is expected to move
        // the key on by itself.
        QVERIFY(k->key(key) || key == "/");
        // The key and the history are declared before the chooser and so destroyed after it, which
        // keeps the pointers it was given valid for its whole life.
        LMHistory history(nullptr);
        CBookKeyChooser chooser({m_book}, &history, k.get());
        // Read after the chooser is built, since building it can move the caller's key: / becomes
        // /Part One, while the keys of the other rows stay as set.
        QCOMPARE(k->key(), shownKey);
        const QList<Level> shown = levels(&chooser);
        QCOMPARE(shown.count(), 3);
        // The top level has no empty item, so some section is chosen there in each of these rows.
        QCOMPARE(shown.at(0).items, (QStringList{"Part One", "Part Two"}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(shown.at(i).current, current.at(i));
        QCOMPARE(shown.at(2).items, lastLevel);
        QCOMPARE(shown.at(2).enabled, lastEnabled);
    }

    void choosingALevelBuildsTheKey() {
        std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(m_book));
        QVERIFY(k->key(QStringLiteral("/Part One/Chapter 1/Section B")));
        LMHistory history(nullptr);
        CBookKeyChooser chooser({m_book}, &history, k.get());
        QSignalSpy changed(&chooser, &CKeyChooser::keyChanged);
        // The pointers are fetched once and used again after the key has changed, so the chooser
        // has to refill its boxes rather than replace them.
        QList<CKeyChooserWidget*> w =
            chooser.findChildren<CKeyChooserWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(w.count(), 3);

        // the empty item of level 1 selects the level-0 section alone
        w.at(1)->comboBox()->setCurrentIndex(0);
        // The test sends the widget's signal itself, after the box already shows the new item,
        // because the index set from code stands in for a user's choice.
        emit w.at(1)->changed(0);
        QCOMPARE(k->key(), QStringLiteral("/Part One"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(levels(&chooser).at(1).current, QString());
        QCOMPARE(levels(&chooser).at(1).items, (QStringList{"", "Chapter 1", "Chapter 2"}));
        QVERIFY(!levels(&chooser).at(2).enabled);

        // a section of level 0 builds the key from level 0 only
        w.at(0)->comboBox()->setCurrentIndex(1);
        // Index 1 is Part Two, as level 0 has no empty item; on level 1 the same index would be
        // Chapter 1.
        emit w.at(0)->changed(1);
        QCOMPARE(k->key(), QStringLiteral("/Part Two"));
        QCOMPARE(levels(&chooser).at(1).items, (QStringList{"", "Chapter 1"}));
        QVERIFY(levels(&chooser).at(2).items.isEmpty());

        // and the history recorded both keys
        QCOMPARE(history.getBackList().count(), 1);
        QCOMPARE(history.getBackList().first()->text(), QStringLiteral("/Part One"));
    }

    void widthsFollowTheDepth_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        // The width is a limit for each box, not for the row: three boxes of at most 100 pixels,
        // or five of at most 80.
        QTest::newRow("depth 3") << "LmTestBook" << 3 << 100;
        QTest::newRow("depth 5") << "LmDeep" << 5 << 80;
    }
    void widthsFollowTheDepth() {
        QFETCH(QString, work);
        QFETCH(int, count);
        QFETCH(int, width);
        CSwordModuleInfo* m = CPointers::backend()->findModuleByName(work);
        QVERIFY(m);
        std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(m));
        LMHistory history(nullptr);
        // the factory makes the level chooser for general books
        std::unique_ptr<CKeyChooser> chooser(CKeyChooser::createInstance({m}, &history, k.get(), nullptr));
        QVERIFY(qobject_cast<CBookKeyChooser*>(chooser.get()));
        const QList<CKeyChooserWidget*> w =
            chooser->findChildren<CKeyChooserWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(w.count(), count);
        for (CKeyChooserWidget* level : w)
            QCOMPARE(level->comboBox()->maximumWidth(), width);
    }

    void treeIsBuiltOnFirstShow() {
        std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(m_book));
        QVERIFY(k->key(QStringLiteral("/Part One/Chapter 2")));
        LMHistory history(nullptr);
        CBookTreeChooser tree({m_book}, &history, k.get());
        // Filling is put off until the tree is shown, so a chooser that is never opened doesn't
        // pay for walking the book.
        QCOMPARE(tree.treeWidget()->topLevelItemCount(), 0);
        tree.show();
        QCOMPARE(treeKeys(tree.treeWidget()),
                 (QStringList{"/Part One", "/Part One/Chapter 1", "/Part One/Chapter 1/Section A",
                              "/Part One/Chapter 1/Section B", "/Part One/Chapter 2", "/Part Two",
                              "/Part Two/Chapter 1", "/Part Two/Chapter 1/Section A"}));
        QCOMPARE(tree.treeWidget()->currentItem()->text(0), QStringLiteral("Chapter 2"));

        // showing a key set elsewhere emits nothing
        QSignalSpy changed(&tree, &CKeyChooser::keyChanged);
        QVERIFY(k->key(QStringLiteral("/Part Two")));
        tree.updateKey(k.get());
        QCOMPARE(tree.treeWidget()->currentItem()->text(1), QStringLiteral("/Part Two"));
        QCOMPARE(changed.count(), 0);

        // choosing an item emits its full key
        QTreeWidgetItem* item = tree.treeWidget()->topLevelItem(0)->child(0)->child(1);
        tree.treeWidget()->setCurrentItem(item);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(k->key(), QStringLiteral("/Part One/Chapter 1/Section B"));
    }

    void loopingTreesEnd_data() {
        QTest::addColumn<QString>("work");
        QTest::newRow("child loop") << "LmBadLoopChild";
    }
    // The book's tree data loops, so a walk that trusted it would not end or would list sections
    // again and again. The upper limits catch the repeats, and the checks for non-empty lists
    // catch a chooser that gives up and shows nothing.
    void loopingTreesEnd() {
        QFETCH(QString, work);
        CSwordModuleInfo* m = CPointers::backend()->findModuleByName(work);
        QVERIFY(m);
        std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(m));
        LMHistory history(nullptr);
        CBookKeyChooser chooser({m}, &history, k.get());
        const QList<Level> shown = levels(&chooser);
        QVERIFY(!shown.isEmpty());
        QVERIFY(!shown.first().items.isEmpty());
        QVERIFY(shown.first().items.count() <= 2); // each section listed once
        CBookTreeChooser tree({m}, &history, k.get());
        tree.show();
        const QStringList keys = treeKeys(tree.treeWidget());
        QVERIFY(!keys.isEmpty());
        QVERIFY2(keys.count() <= 3, qPrintable(keys.join(", ")));
    }
};

// Supplies main() with the application object that widgets need before they can be created.
QTEST_MAIN(TestBookKeyChoosers)
#include "tst_cbookkeychooser.moc"
