/*
 * Builds trees of works with LMModuleTreeItem and checks their grouping, order, filtering and
 * icons. initTestCase() loads a small library into a temporary folder before the other tests run,
 * and they share the backend it yields. Typically a test picks works by name, builds a root from
 * them and flattens the result with outline(), so that a whole tree can be compared with one list
 * of strings.
 */
#include "worklibrary.h"

#include "backend/lmmoduletreeitem.h"
#include "util/cresmgr.h"

#include <QtTest>


namespace {

// Turns down every work and counts the questions, which shows whether a filter placed before it
// had already dropped a work.
class RejectAll : public LMModuleTreeItem::Filter {
public:
    bool filter(CSwordModuleInfo*) override { ++asked; return false; }
    int asked = 0;
};

class OnlyType : public LMModuleTreeItem::Filter {
public:
    explicit OnlyType(CSwordModuleInfo::ModuleType type) : m_type(type) {}
    bool filter(CSwordModuleInfo* work) override { return work->type() == m_type; }
private:
    CSwordModuleInfo::ModuleType m_type;
};

// Walks the tree depth first: a child's text goes in before its own children, which get two more
// spaces of indent. The start node's own text is left out, so a root's categories begin at column
// 0 and a work under category and language is indented by four.
QStringList outline(const LMModuleTreeItem* node, const QString& indent = QString()) {
    QStringList lines;
    for (const LMModuleTreeItem* child : node->children()) {
        lines << indent + child->text();
        lines << outline(child, indent + "  ");
    }
    return lines;
}

} // namespace

class TestLMModuleTreeItem : public QObject {
    Q_OBJECT
public:
    // Works and groups sort in the locale's collation: fix it for the test.
    static void initMain() { qputenv("LC_ALL", "en_US.UTF-8"); }
private slots:
    void initTestCase();
    void groupings_data();
    void groupings();
    void categoriesSortByRank();
    void filters();
    void iconNames();

private:
    CSwordModuleInfo* work(const char* name) const { return m_backend->findModuleByName(name); }
    // Keeps the order of the names, so the caller decides in which order a tree receives its
    // works.
    QList<CSwordModuleInfo*> works(const QStringList& names) const {
        QList<CSwordModuleInfo*> list;
        for (const QString& n : names)
            list << m_backend->findModuleByName(n);
        return list;
    }
    QTemporaryDir m_library;
    CSwordBackend* m_backend = nullptr;
};

void TestLMModuleTreeItem::initTestCase() {
    m_backend = worklibrary::load(m_library);
    // If this fails, QtTest runs none of the test functions, so they may use m_backend without a
    // null check.
    QVERIFY(m_backend);
}

void TestLMModuleTreeItem::groupings_data() {
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QStringList>("expected");
    const QString en = QStringLiteral("English");
    const QString de = QStringLiteral("German");
    // gamma comes before LmTestComm because the collation puts g before l whatever the case; a
    // plain comparison of character codes would put the capital L first.
    QTest::newRow("CatLangMod") << int(LMModuleTreeItem::CatLangMod)
                                << QStringList{"Bibles", "  " + en, "    LmTestBible", "  " + de, "    LmTestBibleDe",
                                               "Commentaries", "  " + en, "    gamma", "    LmTestComm",
                                               "  " + de, "    alpha"};
    QTest::newRow("CatMod") << int(LMModuleTreeItem::CatMod)
                            << QStringList{"Bibles", "  LmTestBible", "  LmTestBibleDe", "Commentaries",
                                           "  alpha", "  gamma", "  LmTestComm"};
    QTest::newRow("LangCatMod") << int(LMModuleTreeItem::LangCatMod)
                                << QStringList{en, "  Bibles", "    LmTestBible", "  Commentaries", "    gamma",
                                               "    LmTestComm", de, "  Bibles", "    LmTestBibleDe",
                                               "  Commentaries", "    alpha"};
    QTest::newRow("LangMod") << int(LMModuleTreeItem::LangMod)
                             << QStringList{en, "  gamma", "  LmTestBible", "  LmTestComm", de, "  alpha",
                                            "  LmTestBibleDe"};
    const QStringList flat{"alpha", "gamma", "LmTestBible", "LmTestBibleDe", "LmTestComm"};
    QTest::newRow("Mod") << int(LMModuleTreeItem::Mod) << flat;
    // The column is an int so that a row can hold a bare number like this one; groupings() casts
    // it to the enum.
    QTest::newRow("7 acts as Mod") << 7 << flat;
}

void TestLMModuleTreeItem::groupings() {
    QFETCH(int, grouping);
    QFETCH(QStringList, expected);
    // The expected outlines spell out these two language names, so a differing translation shows
    // up here first.
    QCOMPARE(work("LmTestBible")->language()->translatedName(), QStringLiteral("English"));
    QCOMPARE(work("alpha")->language()->translatedName(), QStringLiteral("German"));
    // This order matches none of the expected outlines, so the sorting has to come from the tree.
    const QList<CSwordModuleInfo*> list = works({"LmTestComm", "alpha", "LmTestBibleDe", "gamma", "LmTestBible"});
    LMModuleTreeItem root(QList<LMModuleTreeItem::Filter*>(), static_cast<LMModuleTreeItem::Grouping>(grouping),
                          &list);
    QCOMPARE(root.type(), LMModuleTreeItem::RootNode);
    QCOMPARE(outline(&root), expected);
}

void TestLMModuleTreeItem::categoriesSortByRank() {
    // All loaded works: categories come by rank, whatever their labels.
    LMModuleTreeItem root(QList<LMModuleTreeItem::Filter*>(), LMModuleTreeItem::CatMod);
    QStringList categories;
    for (const LMModuleTreeItem* child : root.children()) {
        QCOMPARE(child->type(), LMModuleTreeItem::CategoryNode);
        categories << child->text();
    }
    // The fixed rank order; other fixture sets may add categories in between.
    const QStringList ranked{"Bibles", "Commentaries", "Books", "Lexicons and Dictionaries", "Glossaries",
                             "Daily Devotionals", "Maps and Images", "Cults/Unorthodox"};
    // Picks from the ranked labels those that the tree has. A category outside the ranked list
    // would leave expected one entry short and fail the comparison.
    QStringList expected;
    for (const QString& label : ranked)
        if (categories.contains(label))
            expected << label;
    QCOMPARE(categories, expected);
    // Without these labels the comparison above could pass on an empty tree, with two empty lists.
    for (const char* label : {"Bibles", "Commentaries", "Books", "Lexicons and Dictionaries", "Cults/Unorthodox"})
        QVERIFY2(categories.contains(QLatin1String(label)), label);
    const LMModuleTreeItem* const cults = root.children().last();
    QCOMPARE(cults->category(), CSwordModuleInfo::Cult);
    QCOMPARE(cults->children().size(), 1);
    QCOMPARE(cults->children().first()->moduleInfo(), work("LmTestCult"));
    QCOMPARE(cults->children().first()->type(), LMModuleTreeItem::ModuleNode);
}

void TestLMModuleTreeItem::filters() {
    RejectAll reject;
    OnlyType bibles(CSwordModuleInfo::Bible);
    const QList<CSwordModuleInfo*> list = works({"LmTestComm", "LmTestBible", "LmTestBibleDe"});
    {
        LMModuleTreeItem root(QList<LMModuleTreeItem::Filter*>{&reject, &bibles}, LMModuleTreeItem::Mod, &list);
        QVERIFY(root.children().isEmpty());
        QCOMPARE(reject.asked, 3);
    }
    reject.asked = 0;
    LMModuleTreeItem root(QList<LMModuleTreeItem::Filter*>{&bibles, &reject}, LMModuleTreeItem::Mod, &list);
    QVERIFY(root.children().isEmpty());
    QCOMPARE(reject.asked, 2);  // asked only for the works the first filter kept
    LMModuleTreeItem onlyBibles(QList<LMModuleTreeItem::Filter*>{&bibles}, LMModuleTreeItem::Mod, &list);
    // The inner parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    QCOMPARE(outline(&onlyBibles), (QStringList{"LmTestBible", "LmTestBibleDe"}));
}

void TestLMModuleTreeItem::iconNames() {
    const QList<CSwordModuleInfo*> list = works({"LmTestComm", "LmTestCult", "LmTestLex"});
    LMModuleTreeItem root(QList<LMModuleTreeItem::Filter*>(), LMModuleTreeItem::CatLangMod, &list);
    QCOMPARE(root.iconName(), QString());
    const QList<LMModuleTreeItem*> categories = root.children();
    QCOMPARE(categories.size(), 3);
    // The categories follow rank, not the input, where LmTestCult stands before LmTestLex.
    QCOMPARE(categories.at(0)->iconName(), CResMgr::categories::commentaries::icon);
    QCOMPARE(categories.at(1)->iconName(), CResMgr::categories::lexicons::icon);
    QCOMPARE(categories.at(2)->iconName(), CResMgr::categories::cults::icon);
    const LMModuleTreeItem* const language = categories.at(0)->children().first();
    QCOMPARE(language->iconName(), QStringLiteral("flag.svg"));
    QCOMPARE(language->children().first()->iconName(), CResMgr::modules::commentary::icon);
    // A cult commentary gets the stop sign, not the commentary icon.
    QCOMPARE(categories.at(2)->children().first()->children().first()->iconName(), QStringLiteral("stop.svg"));
}

// QTEST_MAIN calls initMain() before it creates the application object, so the locale is set by
// the time Qt starts up.
QTEST_MAIN(TestLMModuleTreeItem)
#include "tst_lmmoduletreeitem.moc"
