/*
 * Checks how works travel from the flat bookshelf model through the grouping tree to the filter,
 * and how changes to a work or to the source show up at each stage. The tests build their own
 * models but share one set of works loaded at the start, so a test that hides a work or builds an
 * index has to undo it. Expected trees are written as indented outlines, and signal spies count
 * the notices sent. Further tests pin down the stored form of a grouping and the refusal of
 * damaged data.
 */
#include "../worklibrary.h"

#include "backend/bookshelfmodel/categoryitem.h"
#include "backend/bookshelfmodel/lmbookshelffiltermodel.h"
#include "backend/bookshelfmodel/lmbookshelfmodel.h"
#include "backend/bookshelfmodel/lmbookshelftreemodel.h"
#include "backend/bookshelfmodel/rootitem.h"
#include "backend/drivers/cswordmoduleinfo.h"

#include <QAbstractItemModelTester>
#include <QDataStream>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using BookshelfModel::Item;
typedef LmBookshelfTreeModel::Grouping Grouping;

namespace {

/// A node with a fixed display text, for the sort rules of the base class.
class TextItem : public Item {
public:
    // Visible unless told otherwise, so sort tests need to give just the text.
    explicit TextItem(const QString& text, bool hidden = false)
        : Item(ITEM_MODULE), m_text(text), m_hidden(hidden) {}
    QVariant data(int role) const override {
        if (role == Qt::DisplayRole)
            return m_text;
        if (role == LmBookshelfModel::ModuleHiddenRole)
            return m_hidden;
        // Other roles fall through to the base class, so the sorting and hiding under test remain
        // those of Item.
        return Item::data(role);
    }
private:
    QString m_text;
    bool m_hidden;
};

// Counts the row checks and leaves their result to the real filter, so a test can tell whether a
// setter made the proxy filter again.
class CountingFilter : public LmBookshelfFilterModel {
public:
    // Mutable because filterAcceptsRow() is const. Tests set it back to 0 before the step they
    // measure.
    mutable int calls = 0;
protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        ++calls;
        return LmBookshelfFilterModel::filterAcceptsRow(row, parent);
    }
};

/// The display texts of the rows below parent, indented by depth.
QStringList outline(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex(),
                    const QString& indent = QString()) {
    QStringList lines;
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex index = model.index(i, 0, parent);
        lines << indent + index.data().toString();
        // A child's rows follow directly after it with two more spaces, so a work below a category
        // and a language starts with four.
        lines << outline(model, index, indent + "  ");
    }
    return lines;
}

/// The names of the rows of a flat model, whose order is the source's.
QStringList names(const QAbstractItemModel& model) {
    QStringList result = outline(model);
    result.sort(Qt::CaseInsensitive);
    return result;
}

// Follows one display text per level and takes the first matching row. A missing text gives an
// invalid index, whose data() reads as 0 or false; an empty path gives the invalid root index too.
QModelIndex find(const QAbstractItemModel& model, const QStringList& path) {
    QModelIndex parent;
    for (const QString& text : path) {
        QModelIndex found;
        for (int i = 0; i < model.rowCount(parent) && !found.isValid(); ++i)
            if (model.index(i, 0, parent).data().toString() == text)
                found = model.index(i, 0, parent);
        if (!found.isValid())
            return QModelIndex();
        parent = found;
    }
    return parent;
}

} // namespace

// The works belong to the whole run, not to one test: a hidden flag or an index left behind is
// seen by the tests that follow.
class TestBookshelfModels : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it creates the application object, so the locale is in place
    // before Qt reads it. Some expected outlines contain English names such as "English" and
    // "Indexed works".
    static void initMain() { qputenv("LC_ALL", "en_US.UTF-8"); }
private slots:
    void initTestCase();
    void cleanupTestCase();

    void modelTesters_data();
    void modelTesters();
    void defaultGroupingAndRemoval();
    void emptyGroupingSortsByLowerCaseName();
    void itemSortRules();
    void categoryGroupsSortByFlag();
    void groupsAreHiddenWhenAllWorksAre();
    void checkingGroups();
    void checkRoles();
    void groupingOrderChanges();
    void oneResetPerAddedWork();
    void destroyedSourceTakesItsWorks();
    void indexedWorkStaysInItsGroup();
    void groupingStreamForm();
    void damagedGroupingIsRejected_data();
    void damagedGroupingIsRejected();
    void groupingInSettings();

    void filterHidden();
    void filterByName();
    void filterGroupsFollowTheirWorks();
    void filterSettersRerunOnlyOnChange();
    void filterByCategory();

private:
    CSwordModuleInfo* work(const char* name) const;
    QList<CSwordModuleInfo*> works(const QStringList& names) const;

    // The folder is deleted together with the test object, so it lasts for the whole run of tests.
    QTemporaryDir m_library;
    // Null until initTestCase() has loaded the library; work() and works() use it without a check.
    CSwordBackend* m_backend = nullptr;
};

// A failed check here keeps the tests from running. That is why they can use the result of work()
// for the names listed below without testing it for null.
void TestBookshelfModels::initTestCase() {
    m_backend = worklibrary::load(m_library);
    QVERIFY(m_backend);
    for (const char* name : {"LmTestBible", "LmTestBibleDe", "LmTestComm", "LmTestCult", "alpha", "Beta",
                             "gamma", "LmTestLex", "LmTestBook"})
        QVERIFY2(work(name), name);
    QCOMPARE(work("LmTestCult")->category(), CSwordModuleInfo::Cult);
    // Lets QVariant write and read a grouping through its stream operators, which
    // groupingInSettings() needs to store one in a settings file.
    qRegisterMetaTypeStreamOperators<Grouping>("LmBookshelfTreeModel::Grouping");
    qRegisterMetaType<CSwordModuleInfo*>();
}

// A failed check returns from its test before the lines that show its works again, so the flags
// are cleared here once more for the whole library.
void TestBookshelfModels::cleanupTestCase() {
    for (CSwordModuleInfo* w : m_backend->moduleList())
        w->setHidden(false);
}

CSwordModuleInfo* TestBookshelfModels::work(const char* name) const {
    return m_backend->findModuleByName(QString::fromLatin1(name));
}

// Keeps the order of the given names. The tests pass them unsorted on purpose where the order of
// the resulting tree is compared.
QList<CSwordModuleInfo*> TestBookshelfModels::works(const QStringList& names) const {
    QList<CSwordModuleInfo*> result;
    for (const QString& n : names)
        result << m_backend->findModuleByName(n);
    return result;
}

// Covers trees of zero to three group levels. In the "flat" row the works lie directly below the
// root, so the same steps also run without groups.
void TestBookshelfModels::modelTesters_data() {
    QTest::addColumn<Grouping>("grouping");
    QTest::addColumn<bool>("checkable");
    QTest::newRow("default") << LmBookshelfTreeModel::defaultGrouping() << false;
    QTest::newRow("default, checkable") << LmBookshelfTreeModel::defaultGrouping() << true;
    QTest::newRow("flat") << Grouping() << true;
    QTest::newRow("language, category")
        << Grouping{LmBookshelfTreeModel::GROUP_LANGUAGE, LmBookshelfTreeModel::GROUP_CATEGORY} << false;
    QTest::newRow("all three")
        << Grouping{LmBookshelfTreeModel::GROUP_INDEXING, LmBookshelfTreeModel::GROUP_CATEGORY,
                    LmBookshelfTreeModel::GROUP_LANGUAGE}
        << true;
}

void TestBookshelfModels::modelTesters() {
    QFETCH(Grouping, grouping);
    QFETCH(bool, checkable);
    LmBookshelfModel flat;
    flat.addModules(m_backend->moduleList());
    LmBookshelfTreeModel tree(grouping);
    tree.setCheckable(checkable);
    LmBookshelfFilterModel filter;
    // The testers check a model's consistency whenever it sends a signal and report a fault as a
    // test failure. They are attached before the source models are set, so the first filling is
    // watched as well.
    QAbstractItemModelTester treeTester(&tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester filterTester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    tree.setSourceModel(&flat);
    filter.setSourceModel(&tree);
    // Works start out checked by default, and the tree keeps that state even in the rows where it
    // is not checkable.
    QCOMPARE(tree.checkedModules().size(), m_backend->moduleList().size());

    // Follow changes of the source while the testers watch.
    filter.setNameFilterFixedString(QStringLiteral("test"));
    // The row in the flat model is the work's position in modules(). Hiding the work this way
    // sends the change through tree and filter, and the flag stays on the shared work until it is
    // reset below.
    QVERIFY(flat.setData(flat.index(flat.modules().indexOf(work("LmTestLex"))), true,
                         LmBookshelfModel::ModuleHiddenRole));
    filter.setShowHidden(true);
    // The first top row is a group in the grouped trees and a work in the flat one, so this covers
    // both unchecking a whole branch and unchecking a single row.
    tree.setData(tree.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    flat.removeModule(work("LmTestComm"));
    flat.removeModule(work("alpha"));
    filter.setShownCategories(CSwordModuleInfo::Bibles | CSwordModuleInfo::Lexicons);
    flat.addModule(work("alpha"));
    tree.setGroupingOrder(Grouping{LmBookshelfTreeModel::GROUP_LANGUAGE});
    // Hidden works were let in above, so from here on just those can pass the filter.
    filter.setShowShown(false);
    flat.clear();
    // Placed before the last comparisons, so the work is visible again for later tests even if one
    // of them fails.
    work("LmTestLex")->setHidden(false);
    QCOMPARE(tree.rowCount(), 0);
    QCOMPARE(filter.rowCount(), 0);
}

void TestBookshelfModels::defaultGroupingAndRemoval() {
    LmBookshelfModel flat;
    // The default grouping puts the category above the language. The two Bibles and the two
    // commentaries each split into English and German, "alpha" being the German commentary.
    flat.addModules(works({"LmTestComm", "LmTestBibleDe", "LmTestBible", "alpha"}));
    LmBookshelfTreeModel tree;
    tree.setSourceModel(&flat);
    const QString bibles = CSwordModuleInfo::categoryName(CSwordModuleInfo::Bibles);
    const QString comments = CSwordModuleInfo::categoryName(CSwordModuleInfo::Commentaries);
    const QString english = work("LmTestBible")->language()->translatedName();
    const QString german = work("LmTestBibleDe")->language()->translatedName();
    // The outlines below list English before German. This check makes a locale that sorts the
    // names the other way fail here and not in a long outline.
    QVERIFY(english.localeAwareCompare(german) < 0);
    QCOMPARE(outline(tree), (QStringList{bibles, "  " + english, "    LmTestBible", "  " + german,
                                         "    LmTestBibleDe", comments, "  " + english, "    LmTestComm",
                                         "  " + german, "    alpha"}));

    // The only work of a language group that shares its category: the group goes, the category stays.
    flat.removeModule(work("LmTestBibleDe"));
    QCOMPARE(outline(tree), (QStringList{bibles, "  " + english, "    LmTestBible", comments, "  " + english,
                                         "    LmTestComm", "  " + german, "    alpha"}));
    // The only work of a category: both its groups go.
    flat.removeModule(work("LmTestBible"));
    QCOMPARE(outline(tree), (QStringList{comments, "  " + english, "    LmTestComm", "  " + german, "    alpha"}));
    flat.removeModules(works({"LmTestComm", "alpha"}));
    // Both works leave in one call, and their groups must go with them down to an empty root.
    QCOMPARE(tree.rowCount(), 0);
}

void TestBookshelfModels::emptyGroupingSortsByLowerCaseName() {
    LmBookshelfModel flat;
    flat.addModules(works({"LmTestComm", "Beta", "LmTestBible", "alpha"}));
    LmBookshelfTreeModel tree(Grouping{});
    tree.setSourceModel(&flat);
    // In plain character order "Beta" would come before "alpha", since capitals have the lower
    // codes. "alpha" in front shows that case is ignored.
    QCOMPARE(outline(tree), (QStringList{"alpha", "Beta", "LmTestBible", "LmTestComm"}));
}

void TestBookshelfModels::itemSortRules() {
    BookshelfModel::RootItem root;
    // An item without a parent has no position among siblings.
    QCOMPARE(root.childIndex(), -1);
    for (const char* text : {"Beta", "alpha", "ALPHA", "gamma"}) {
        TextItem* const item = new TextItem(QString::fromLatin1(text));
        // indexFor() gives the place for the new item among the present children and insertChild()
        // puts it there, so the list is sorted after each step. "ALPHA" finds "alpha" at 0 and
        // goes to 1.
        root.insertChild(root.indexFor(item), item);
    }
    QStringList order;
    for (const Item* child : root.children())
        order << child->data(Qt::DisplayRole).toString();
    // Case is ignored, and an equal text goes after the ones already there.
    QCOMPARE(order, (QStringList{"alpha", "ALPHA", "Beta", "gamma"}));
    // "Beta" went in first at 0 and was pushed to 2 by the two later items, so the index must
    // follow the current place and not the one at insertion.
    QCOMPARE(root.children().at(2)->childIndex(), 2);
    QCOMPARE(root.children().at(2)->parent(), &root);
}

// Category groups are ordered by their category value, not by their display name. The works are
// inserted in another order to show it.
void TestBookshelfModels::categoryGroupsSortByFlag() {
    BookshelfModel::RootItem root;
    for (const char* name : {"LmTestCult", "LmTestLex", "LmTestBible", "LmTestBook", "LmTestComm"}) {
        BookshelfModel::CategoryItem* const item = new BookshelfModel::CategoryItem(work(name));
        root.insertChild(root.indexFor(item), item);
    }
    QList<int> order;
    for (const Item* child : root.children())
        order << static_cast<const BookshelfModel::CategoryItem*>(child)->category();
    QCOMPARE(order, (QList<int>{CSwordModuleInfo::Bibles, CSwordModuleInfo::Commentaries, CSwordModuleInfo::Books,
                                CSwordModuleInfo::Lexicons, CSwordModuleInfo::Cult}));
    // Found again by the work, at its position.
    int position = -1;
    QCOMPARE(root.getGroupItem<BookshelfModel::CategoryItem>(work("LmTestLex"), &position), root.children().at(3));
    QCOMPARE(position, 3);
    BookshelfModel::RootItem bibleOnly;
    bibleOnly.insertChild(0, new BookshelfModel::CategoryItem(work("LmTestBible")));
    // An arbitrary value that is no valid position: a failed search must leave the variable as it
    // was, so even a write of -1 would be noticed.
    position = -7;
    QCOMPARE(bibleOnly.getGroupItem<BookshelfModel::CategoryItem>(work("LmTestComm"), &position), nullptr);
    QCOMPARE(position, -7);
}

// A group is hidden when none of its children is visible. This is checked on bare items first,
// then through the tree with real works.
void TestBookshelfModels::groupsAreHiddenWhenAllWorksAre() {
    BookshelfModel::RootItem empty;
    // With no children there is nothing visible, so an empty root counts as hidden.
    QCOMPARE(empty.data(LmBookshelfModel::ModuleHiddenRole).toBool(), true);
    BookshelfModel::RootItem root;
    root.insertChild(0, new TextItem("a", true));
    root.insertChild(1, new TextItem("b", true));
    QCOMPARE(root.data(LmBookshelfModel::ModuleHiddenRole).toBool(), true);
    root.insertChild(2, new TextItem("c", false));
    QCOMPARE(root.data(LmBookshelfModel::ModuleHiddenRole).toBool(), false);

    LmBookshelfModel flat;
    flat.addModules(works({"LmTestComm", "alpha", "Beta"}));
    LmBookshelfTreeModel tree;
    tree.setSourceModel(&flat);
    // The flags change after the tree was built. Its groups have to give the new answer without
    // being rebuilt.
    work("alpha")->setHidden(true);
    work("Beta")->setHidden(true);
    const QString comments = CSwordModuleInfo::categoryName(CSwordModuleInfo::Commentaries);
    const QString german = work("alpha")->language()->translatedName();
    QCOMPARE(find(tree, {comments, german}).data(LmBookshelfModel::ModuleHiddenRole).toBool(), true);
    // The category still has the visible English LmTestComm, so hiding the whole German group
    // below it is not enough to hide it.
    QCOMPARE(find(tree, {comments}).data(LmBookshelfModel::ModuleHiddenRole).toBool(), false);
    work("alpha")->setHidden(false);
    work("Beta")->setHidden(false);
    QCOMPARE(find(tree, {comments, german}).data(LmBookshelfModel::ModuleHiddenRole).toBool(), false);
}

// Two English commentaries, two German ones and one Bible let a check be followed down to the
// works and up through the language to the category.
void TestBookshelfModels::checkingGroups() {
    LmBookshelfModel flat;
    flat.addModules(works({"LmTestComm", "gamma", "alpha", "Beta", "LmTestBible"}));
    LmBookshelfTreeModel tree;
    tree.setCheckable(true);
    // Set before the source model, because the default applies to works as they enter the tree.
    tree.setDefaultChecked(LmBookshelfTreeModel::UNCHECKED);
    tree.setSourceModel(&flat);
    QVERIFY(tree.checkedModules().isEmpty());
    QSignalSpy checked(&tree, &LmBookshelfTreeModel::moduleChecked);

    const QString comments = CSwordModuleInfo::categoryName(CSwordModuleInfo::Commentaries);
    const QString english = work("LmTestComm")->language()->translatedName();
    const QString german = work("alpha")->language()->translatedName();
    // These indexes are kept through the test. That works as long as the steps change check states
    // alone; adding, removing or regrouping works would make them stale.
    const QModelIndex commentaries = find(tree, {comments});
    const QModelIndex englishGroup = find(tree, {comments, english});
    const QModelIndex germanGroup = find(tree, {comments, german});
    auto state = [](const QModelIndex& i) { return i.data(Qt::CheckStateRole).toInt(); };

    // Partially checked counts as checked for a work.
    QVERIFY(tree.setData(find(tree, {comments, english, "LmTestComm"}), Qt::PartiallyChecked, Qt::CheckStateRole));
    QCOMPARE(state(find(tree, {comments, english, "LmTestComm"})), int(Qt::Checked));
    // One of the two English works is checked, so the language is partial, and the category with
    // one of four is partial too.
    QCOMPARE(state(englishGroup), int(Qt::PartiallyChecked));
    QCOMPARE(state(commentaries), int(Qt::PartiallyChecked));
    checked.clear();

    QVERIFY(tree.setData(englishGroup, Qt::Checked, Qt::CheckStateRole));
    // LmTestComm was checked already, so checking the group of two changes and reports just gamma.
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked.at(0).at(0).value<CSwordModuleInfo*>(), work("gamma"));
    QCOMPARE(checked.at(0).at(1).toBool(), true);
    QCOMPARE(state(englishGroup), int(Qt::Checked));
    QCOMPARE(state(commentaries), int(Qt::PartiallyChecked));
    QVERIFY(!tree.setData(englishGroup, Qt::Checked, Qt::CheckStateRole));  // no change

    checked.clear();
    QVERIFY(tree.setData(germanGroup, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(checked.size(), 2);
    // The second language is now complete, which makes four of four and turns the category from
    // partial to checked.
    QCOMPARE(state(commentaries), int(Qt::Checked));
    QCOMPARE(tree.checkedModules(), (QSet<CSwordModuleInfo*>{work("LmTestComm"), work("gamma"),
                                                            work("alpha"), work("Beta")}));

    // Unchecking a single work has to reach both levels above it.
    QVERIFY(tree.setData(find(tree, {comments, german, "alpha"}), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(state(germanGroup), int(Qt::PartiallyChecked));
    QCOMPARE(state(commentaries), int(Qt::PartiallyChecked));
    QCOMPARE(state(find(tree, {CSwordModuleInfo::categoryName(CSwordModuleInfo::Bibles)})), int(Qt::Unchecked));

    checked.clear();
    // The given set replaces the old one: works outside it are unchecked. Before the call
    // LmTestComm, gamma and Beta were checked.
    tree.setCheckedModules({work("LmTestBible")});
    QCOMPARE(tree.checkedModules(), QSet<CSwordModuleInfo*>{work("LmTestBible")});
    QCOMPARE(checked.size(), 4);  // Bible on, the three checked commentaries off
    QCOMPARE(state(commentaries), int(Qt::Unchecked));
}

// One work gives one row per level: category, language, work. That keeps the counts and the paths
// below simple.
void TestBookshelfModels::checkRoles() {
    LmBookshelfModel flat;
    flat.addModules(works({"LmTestBible"}));
    LmBookshelfTreeModel tree;
    tree.setSourceModel(&flat);
    const QModelIndex group = tree.index(0, 0);
    const QModelIndex leaf = tree.index(0, 0, tree.index(0, 0, group));
    QCOMPARE(leaf.data().toString(), QStringLiteral("LmTestBible"));
    // A tree that is not checkable returns nothing for the standard role, so views draw no box.
    // The tree's own role still tells the state.
    QVERIFY(!leaf.data(Qt::CheckStateRole).isValid());
    QCOMPARE(leaf.data(LmBookshelfTreeModel::TreeCheckStateRole).toInt(), int(Qt::Checked));
    // A group stands for no single work, so its pointer reads as 0.
    QCOMPARE(group.data(LmBookshelfModel::ModulePointerRole).toInt(), 0);
    // The pointer travels as void*, so it must be taken out as void* before the cast.
    QCOMPARE(static_cast<CSwordModuleInfo*>(leaf.data(LmBookshelfModel::ModulePointerRole).value<void*>()),
             work("LmTestBible"));
    QVERIFY(!(tree.flags(leaf) & Qt::ItemIsUserCheckable));
    QSignalSpy changed(&tree, &QAbstractItemModel::dataChanged);
    tree.setCheckable(true);
    // The number holds because the levels have one row each.
    QCOMPARE(changed.size(), 3);  // one notice per level
    QCOMPARE(leaf.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(tree.flags(leaf) & Qt::ItemIsUserCheckable);
    // Auto-tristate belongs to groups, whose state follows from their children; a work is just
    // checked or unchecked.
    QVERIFY(!(tree.flags(leaf) & Qt::ItemIsAutoTristate));
    QVERIFY(tree.flags(group) & Qt::ItemIsAutoTristate);
    // The column title is handed on from the source model, while the vertical header stays empty.
    QCOMPARE(tree.headerData(0, Qt::Horizontal).toString(), flat.headerData(0, Qt::Horizontal).toString());
    QVERIFY(!tree.headerData(0, Qt::Vertical).isValid());
}

void TestBookshelfModels::groupingOrderChanges() {
    // A tree without a source has nothing to regroup but must still take the new order and
    // announce it.
    LmBookshelfTreeModel lonely;
    QSignalSpy lonelySpy(&lonely, &LmBookshelfTreeModel::groupingOrderChanged);
    lonely.setGroupingOrder(Grouping{LmBookshelfTreeModel::GROUP_INDEXING});
    QCOMPARE(lonelySpy.size(), 1);

    LmBookshelfModel flat;
    flat.addModules(works({"LmTestBible", "LmTestComm", "alpha"}));
    LmBookshelfTreeModel tree;
    // With works checked by default, the kept states could not be told from fresh ones. Here
    // "alpha" alone is checked, so a lost state would show.
    tree.setDefaultChecked(LmBookshelfTreeModel::UNCHECKED);
    tree.setSourceModel(&flat);
    tree.setCheckedModules({work("alpha")});
    // Both spies start after setCheckedModules(), so its own notices are not counted.
    QSignalSpy spy(&tree, &LmBookshelfTreeModel::groupingOrderChanged);
    QSignalSpy checked(&tree, &LmBookshelfTreeModel::moduleChecked);
    tree.setGroupingOrder(LmBookshelfTreeModel::defaultGrouping());
    // Setting the order already in force is no change and sends no signal.
    QCOMPARE(spy.size(), 0);
    const Grouping byLanguage{LmBookshelfTreeModel::GROUP_LANGUAGE};
    tree.setGroupingOrder(byLanguage);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<Grouping>(), byLanguage);
    QCOMPARE(tree.groupingOrder(), byLanguage);
    QCOMPARE(tree.checkedModules(), QSet<CSwordModuleInfo*>{work("alpha")});
    // Regrouping carries the check states over silently: listeners must not take the rebuilt rows
    // for the user's clicks.
    QCOMPARE(checked.size(), 0);
    QCOMPARE(tree.rowCount(), 2);  // English and German
}

// Setting a source adds its works one at a time, each with its own reset, so three works give
// three. Adding them in one batch would change this number.
void TestBookshelfModels::oneResetPerAddedWork() {
    LmBookshelfModel flat;
    flat.addModules(works({"LmTestBible", "LmTestComm", "alpha"}));
    LmBookshelfTreeModel tree;
    QSignalSpy resets(&tree, &QAbstractItemModel::modelReset);
    tree.setSourceModel(&flat);
    QCOMPARE(resets.size(), 3);
}

void TestBookshelfModels::destroyedSourceTakesItsWorks() {
    LmBookshelfTreeModel tree;
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Created on the heap so that it can be destroyed while the tree still lives.
    LmBookshelfModel* flat = new LmBookshelfModel;
    flat->addModules(works({"LmTestBible", "LmTestComm"}));
    tree.setSourceModel(flat);
    QCOMPARE(tree.rowCount(), 2);
    delete flat;
    // The tree has to drop its rows by itself, as the works came from a source that is gone.
    QCOMPARE(tree.rowCount(), 0);

    // A new source with other works is grouped afresh.
    LmBookshelfModel other;
    other.addModules(works({"LmTestBible", "LmTestLex"}));
    // This source is declared after the tree and so destroyed before it, which takes the tree
    // through the loss of a source again at the end of the test.
    tree.setSourceModel(&other);
    QCOMPARE(outline(tree), QStringList({CSwordModuleInfo::categoryName(CSwordModuleInfo::Bibles), "  English",
                                         "    LmTestBible",
                                         CSwordModuleInfo::categoryName(CSwordModuleInfo::Lexicons), "  English",
                                         "    LmTestLex"}));
}

// Building an index changes what the indexing group would be, but the tree leaves the work where
// it is and merely repaints it. Moving happens when the tree is built anew.
void TestBookshelfModels::indexedWorkStaysInItsGroup() {
    CSwordModuleInfo* const book = work("LmTestBook");
    // Gives a known start even when an index is still there.
    book->deleteIndex();
    QVERIFY(!book->hasIndex());
    LmBookshelfModel flat;
    flat.addModules(works({"LmTestBook", "LmTestLex"}));
    LmBookshelfTreeModel tree(Grouping{LmBookshelfTreeModel::GROUP_INDEXING});
    tree.setSourceModel(&flat);
    const QString unindexed = QStringLiteral("Unindexed works");
    QCOMPARE(outline(tree), (QStringList{unindexed, "  LmTestBook", "  LmTestLex"}));
    QSignalSpy changed(&tree, &QAbstractItemModel::dataChanged);
    book->buildIndex();
    QVERIFY(book->hasIndex());
    QCOMPARE(outline(tree), (QStringList{unindexed, "  LmTestBook", "  LmTestLex"}));
    QList<QModelIndex> repainted;
    for (const QList<QVariant>& args : changed)
        repainted << args.at(0).toModelIndex();
    QVERIFY(repainted.contains(find(tree, {unindexed, "LmTestBook"})));
    // The group row is repainted along with the work.
    QVERIFY(repainted.contains(find(tree, {unindexed})));
    // A new tree puts it with the indexed works.
    tree.setGroupingOrder(Grouping{});
    // The step over the empty grouping is needed: asking again for the order in force counts as no
    // change and would leave the work in its old group.
    tree.setGroupingOrder(Grouping{LmBookshelfTreeModel::GROUP_INDEXING});
    QCOMPARE(outline(tree), (QStringList{"Indexed works", "  LmTestBook", unindexed, "  LmTestLex"}));
    // Removes the index again for later tests. After a failed check this line is not reached.
    book->deleteIndex();
}

// Fixes the exact bytes, since groupings written earlier must stay readable: a 32-bit count, then
// one 32-bit number per level, high byte first, as is usual for QDataStream.
void TestBookshelfModels::groupingStreamForm() {
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << LmBookshelfTreeModel::defaultGrouping();
    }
    QCOMPARE(bytes, QByteArray::fromHex("000000020000000000000001"));
    Grouping read;
    QDataStream in(bytes);
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(read, LmBookshelfTreeModel::defaultGrouping());
    QByteArray emptyBytes;
    {
        QDataStream out(&emptyBytes, QIODevice::WriteOnly);
        out << Grouping();
    }
    // An empty grouping is stored as a count of 0 and so remains a real value.
    QCOMPARE(emptyBytes, QByteArray::fromHex("00000000"));
}

void TestBookshelfModels::damagedGroupingIsRejected_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("negative count") << QByteArray::fromHex("ffffffff00000000");
    // The count of 4 matches the data, but there are just three kinds of group.
    QTest::newRow("more levels than groups") << QByteArray::fromHex("000000040000000000000001000000020000000000");
    QTest::newRow("huge count") << QByteArray::fromHex("7fffffff00000000");
    QTest::newRow("unknown level") << QByteArray::fromHex("000000020000000000000007");
    // The first number past the known levels 0 to 2.
    QTest::newRow("level 3") << QByteArray::fromHex("0000000100000003");
    QTest::newRow("negative level") << QByteArray::fromHex("00000001ffffffff");
    QTest::newRow("cut count") << QByteArray::fromHex("0000");
    // The count promises two levels; the first is complete and the second ends after one of its
    // four bytes.
    QTest::newRow("cut level") << QByteArray::fromHex("000000020000000000");
}

void TestBookshelfModels::damagedGroupingIsRejected() {
    QFETCH(QByteArray, bytes);
    // Starts with a value that is neither empty nor the default, so both a partial read and a
    // reset to a default would show.
    Grouping grouping{LmBookshelfTreeModel::GROUP_INDEXING};
    QDataStream in(bytes);
    in >> grouping;
    // Either error status will do, whether the data ended too early or was found corrupt.
    QVERIFY(in.status() != QDataStream::Ok);
    QCOMPARE(grouping, Grouping{LmBookshelfTreeModel::GROUP_INDEXING});
}

void TestBookshelfModels::groupingInSettings() {
    const QString file = testkit::homeDir() + "/grouping.ini";
    const Grouping grouping{LmBookshelfTreeModel::GROUP_LANGUAGE, LmBookshelfTreeModel::GROUP_INDEXING};
    {
        QSettings settings(file, QSettings::IniFormat);
        // The settings object lives in its own block because its destructor writes the file that
        // is read next.
        settings.setValue("grouping", QVariant::fromValue(grouping));
    }
    // Shows that the value went through the registered stream operators, the form in which
    // QSettings keeps types it has no text form for.
    QVERIFY(testkit::readFile(file).contains("@Variant("));
    QSettings settings(file, QSettings::IniFormat);
    const QVariant value = settings.value("grouping");
    QVERIFY(value.canConvert<Grouping>());
    QCOMPARE(value.value<Grouping>(), grouping);
}

// Hidden and shown works have separate switches, so both, one or neither kind can pass. Here the
// filter sits directly on the flat model.
void TestBookshelfModels::filterHidden() {
    LmBookshelfModel flat;
    flat.addModules(works({"LmTestBible", "LmTestComm"}));
    work("LmTestComm")->setHidden(true);
    LmBookshelfFilterModel filter;
    filter.setSourceModel(&flat);
    QCOMPARE(names(filter), QStringList{"LmTestBible"});
    filter.setShowHidden(true);
    QCOMPARE(names(filter), (QStringList{"LmTestBible", "LmTestComm"}));
    filter.setShowHidden(false);
    filter.setShowShown(false);
    // With both switches off no work is left.
    QCOMPARE(filter.rowCount(), 0);
    filter.setEnabled(false);
    // Switching the filter off lets the rows through without changing the two switches, which are
    // both still off.
    QCOMPARE(filter.rowCount(), 2);
    work("LmTestComm")->setHidden(false);
}

void TestBookshelfModels::filterByName() {
    LmBookshelfModel flat;
    flat.addModules(works({"LmTestBible", "LmTestComm", "alpha", "Beta"}));
    LmBookshelfFilterModel filter;
    filter.setSourceModel(&flat);
    filter.setNameFilterFixedString(QStringLiteral("TEST"));
    QCOMPARE(names(filter), (QStringList{"LmTestBible", "LmTestComm"}));
    filter.setNameFilterFixedString(QStringLiteral("a"));
    // The text may stand anywhere in the name: "a" is found at the start of "alpha" and at the end
    // of "Beta", but in neither of the LmTest names.
    QCOMPARE(names(filter), (QStringList{"alpha", "Beta"}));
    // From here on the case counts, so "test" finds nothing while "Test" finds both works.
    filter.setNameFilterCase(Qt::CaseSensitive);
    filter.setNameFilterFixedString(QStringLiteral("test"));
    QCOMPARE(filter.rowCount(), 0);
    filter.setNameFilterFixedString(QStringLiteral("Test"));
    QCOMPARE(filter.rowCount(), 2);
    filter.setNameFilterFixedString(QStringLiteral("*"));  // no wildcards
    QCOMPARE(filter.rowCount(), 0);
}

// A group passes the filter as long as a work below it does, whatever the group's own name is.
void TestBookshelfModels::filterGroupsFollowTheirWorks() {
    LmBookshelfModel flat;
    flat.addModules(works({"LmTestBible", "LmTestLex", "alpha", "Beta", "LmTestComm"}));
    LmBookshelfTreeModel tree;
    tree.setSourceModel(&flat);
    LmBookshelfFilterModel filter;
    filter.setSourceModel(&tree);
    const QString lexicons = CSwordModuleInfo::categoryName(CSwordModuleInfo::Lexicons);
    const QString comments = CSwordModuleInfo::categoryName(CSwordModuleInfo::Commentaries);
    const QString german = work("alpha")->language()->translatedName();
    QVERIFY(find(filter, {lexicons}).isValid());
    work("LmTestLex")->setHidden(true);
    // LmTestLex is the single lexicon, so hiding it removes its groups as well.
    QVERIFY(!find(filter, {lexicons}).isValid());
    work("alpha")->setHidden(true);
    // The German group loses "alpha" but stays for the sake of "Beta".
    QVERIFY(find(filter, {comments, german, "Beta"}).isValid());
    QVERIFY(!find(filter, {comments, german, "alpha"}).isValid());
    work("LmTestLex")->setHidden(false);
    work("alpha")->setHidden(false);
    // Showing the work again must bring back its groups, although the filter had dropped their
    // rows.
    QVERIFY(find(filter, {lexicons}).isValid());
    filter.setNameFilterFixedString(QStringLiteral("Beta"));
    // Neither group name contains "Beta"; both rows are kept because of the work below them.
    QCOMPARE(outline(filter), (QStringList{comments, "  " + german, "    Beta"}));
}

void TestBookshelfModels::filterSettersRerunOnlyOnChange() {
    LmBookshelfModel flat;
    flat.addModules(works({"LmTestBible", "LmTestComm"}));
    CountingFilter filter;
    filter.setSourceModel(&flat);
    QCOMPARE(filter.rowCount(), 2);  // the proxy filters lazily: map the rows first
    filter.calls = 0;
    filter.setNameFilterFixedString(QStringLiteral("Bible"));
    // The count rises during the setter itself, before a row is asked for.
    QVERIFY(filter.calls > 0);
    QCOMPARE(filter.rowCount(), 1);
    filter.calls = 0;
    // This and the following calls repeat the value in force: the name set above and, for the
    // others, the defaults. None of them may start the filter again.
    filter.setNameFilterFixedString(QStringLiteral("Bible"));
    filter.setShowShown(true);
    filter.setShowHidden(false);
    filter.setEnabled(true);
    filter.setShownCategories(CSwordModuleInfo::Categories(0xff));
    filter.setNameFilterCase(Qt::CaseInsensitive);
    QCOMPARE(filter.calls, 0);
    // A real change afterwards shows that the counter still reacts, so the 0 above means that no
    // filtering took place.
    filter.setNameFilterFixedString(QStringLiteral("Comm"));
    QVERIFY(filter.calls > 0);
}

void TestBookshelfModels::filterByCategory() {
    LmBookshelfModel flat;
    flat.addModules(works({"LmTestBible", "LmTestComm", "LmTestBook", "LmTestCult"}));
    LmBookshelfTreeModel tree;
    tree.setSourceModel(&flat);
    LmBookshelfFilterModel filter;
    filter.setSourceModel(&tree);
    filter.setShownCategories(CSwordModuleInfo::Bibles);
    // The filter sits on the tree, so its top rows are categories and not works.
    QCOMPARE(filter.rowCount(), 1);
    QCOMPARE(filter.index(0, 0).data().toString(), CSwordModuleInfo::categoryName(CSwordModuleInfo::Bibles));
    // Flags can be combined, and a cult work is found under its own category alone.
    filter.setShownCategories(CSwordModuleInfo::Commentaries | CSwordModuleInfo::Cult);
    QCOMPARE(filter.rowCount(), 2);
    // An empty set means that no category is shown, not that the restriction is lifted.
    filter.setShownCategories(CSwordModuleInfo::Categories());
    QCOMPARE(filter.rowCount(), 0);
}

// The class with Q_OBJECT is defined in a source file, so its generated meta-object code has to be
// included below, after the class.
QTEST_MAIN(TestBookshelfModels)
#include "tst_bookshelfmodels.moc"
