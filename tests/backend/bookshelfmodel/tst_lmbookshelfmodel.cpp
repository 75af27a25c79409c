// The flat works model: rows, roles, notices and following the works.
#include <QtTest>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>

#include "backend/bookshelfmodel/lmbookshelfmodel.h"
#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "testkit/testkit.h"

// Slots run in the order declared here, on one backend built by initTestCase, so a test that hides
// or indexes one of its works has to put it back. Tests that count rows and signals exactly fill a
// model of their own with works borrowed from that backend.
class TestLmBookshelfModel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void passesModelTester();
    void roles();
    void invalidReadsAndWrites_data();
    void invalidReadsAndWrites();
    void addingAndRemoving();
    void findsWorksByName();
    void followsHiddenFlag();
    void followsIndexState();

private:
    // The backend owns the work. Look it up afresh instead of keeping the pointer:
    // passesModelTester deletes one LmTestBook and a reload makes another.
    CSwordModuleInfo* work(const char* name) { return m_backend->findModuleByName(name); }
    std::unique_ptr<CSwordBackend> m_backend;
};

void TestLmBookshelfModel::initTestCase() {
    QVERIFY(testkit::initDirectories());
    testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
    m_backend.reset(new CSwordBackend());
    m_backend->initModules(CSwordBackend::OtherChange);
    QVERIFY(m_backend->moduleList().size() >= 10);
}

void TestLmBookshelfModel::passesModelTester() {
    QAbstractItemModelTester tester(m_backend->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(work("LmTestBible")->setHidden(true));
    QVERIFY(work("LmTestBible")->setHidden(false));
    m_backend->reloadModules(CSwordBackend::OtherChange);
    // Works taken from the list belong to the caller, hence the deletion here. The reload
    // afterwards has to bring LmTestBook back, because addingAndRemoving uses it.
    QList<CSwordModuleInfo*> taken = m_backend->takeModulesFromList({"LmTestBook"});
    qDeleteAll(taken);
    m_backend->reloadModules(CSwordBackend::OtherChange);
    QVERIFY(m_backend->model()->rowCount() >= 10);
}

void TestLmBookshelfModel::roles() {
    QAbstractItemModel* model = m_backend->model();
    // The model keeps the order of the backend's list, so the position in moduleList is also the
    // row.
    const int row = m_backend->moduleList().indexOf(work("LmTestLex"));
    const QModelIndex i = model->index(row, 0);
    QCOMPARE(i.data(LmBookshelfModel::ModuleNameRole).toString(), QString("LmTestLex"));
    QVERIFY(!i.data(LmBookshelfModel::ModuleIconRole).value<QIcon>().isNull());
    // The pointer travels as void*, so the cast back is right only if exactly a CSwordModuleInfo*
    // was stored.
    QCOMPARE(static_cast<CSwordModuleInfo*>(i.data(LmBookshelfModel::ModulePointerRole).value<void*>()),
             work("LmTestLex"));
    QCOMPARE(i.data(LmBookshelfModel::ModuleCategoryRole).value<CSwordModuleInfo::Category>(),
             CSwordModuleInfo::Lexicons);
    QVERIFY(!i.data(LmBookshelfModel::ModuleLanguageRole).isValid());
    QCOMPARE(i.data(LmBookshelfModel::ModuleHiddenRole).toBool(), false);
    QCOMPARE(i.data(LmBookshelfModel::ModuleInstallPathRole).toString(),
             work("LmTestLex")->config(CSwordModuleInfo::AbsoluteDataPath));
    QCOMPARE(i.data(LmBookshelfModel::ModuleHasIndexRole).toBool(), false);
    QCOMPARE(i.data(LmBookshelfModel::ModuleIndexSizeRole).value<quint64>(), quint64(0));
    QCOMPARE(i.data(LmBookshelfModel::ModuleDescriptionRole).toString(), QString("Lumora Test Greek Lexicon"));
    // A header text exists for section 0, horizontal, DisplayRole. The next three checks each
    // change one of these arguments and expect nothing.
    QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Module"));
    QVERIFY(!model->headerData(1, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    QVERIFY(!model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    auto* list = static_cast<LmBookshelfModel*>(model);
    QCOMPARE(list->getModule("LmTestLex"), work("LmTestLex"));
    // The lookup is case-sensitive, so the lower-case name gives null.
    QVERIFY(!list->getModule("lmtestlex"));
}

void TestLmBookshelfModel::invalidReadsAndWrites_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("childOfValid");
    // The first four rows keep the writable role and break the index. The last three point at row
    // 0, column 0, and break the role instead.
    QTest::newRow("row -1") << -1 << 0 << int(LmBookshelfModel::ModuleHiddenRole) << false;
    QTest::newRow("row past end") << 10000 << 0 << int(LmBookshelfModel::ModuleHiddenRole) << false;
    QTest::newRow("column 1") << 0 << 1 << int(LmBookshelfModel::ModuleHiddenRole) << false;
    QTest::newRow("valid parent") << 0 << 0 << int(LmBookshelfModel::ModuleHiddenRole) << true;
    QTest::newRow("name role") << 0 << 0 << int(LmBookshelfModel::ModuleNameRole) << false;
    QTest::newRow("role 2") << 0 << 0 << 2 << false;
    QTest::newRow("role 40") << 0 << 0 << 40 << false;
}

void TestLmBookshelfModel::invalidReadsAndWrites() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(bool, childOfValid);
    LmBookshelfModel model;
    model.addModule(work("LmTestBible"));
    // Indices the model would never make itself, taken from a grid.
    QStandardItemModel grid(3, 2);
    grid.setItem(0, 0, new QStandardItem("row"));
    // Without this child, the "valid parent" case would get an invalid index and merely repeat
    // "row -1".
    grid.item(0, 0)->appendRow(new QStandardItem("child"));
    // The grid is larger than the model, so it hands out valid indices that lie outside a model of
    // one work. 10000 is a marker for rowCount(): here it becomes row 1, the first past the end.
    // Row -1 becomes the invalid index.
    QModelIndex i = row < 0 ? QModelIndex() : grid.index(row == 10000 ? model.rowCount() : row, column);
    if (childOfValid)
        i = grid.index(0, 0, grid.index(0, 0));
    QVERIFY(!model.setData(i, true, role));
    QCOMPARE(work("LmTestBible")->isHidden(), false);
    // Reads are checked for the broken indices only. The other rows point at row 0, where a work
    // does sit.
    if (role == int(LmBookshelfModel::ModuleHiddenRole))
        QVERIFY(!model.data(i, LmBookshelfModel::ModuleNameRole).isValid());
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
}

// Counts signals as well as rows, since views depend on both. Each removal passes false, because
// the works still belong to the backend and later tests use them.
void TestLmBookshelfModel::addingAndRemoving() {
    LmBookshelfModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.addModule(work("LmTestBible"));
    model.addModule(work("LmTestComm"));
    model.addModule(work("LmTestBible"));
    // The third call repeats LmTestBible and is ignored, so three calls give two signals.
    QCOMPARE(inserted.count(), 2);
    model.addModules(QList<CSwordModuleInfo*>{work("LmTestBible"), work("LmTestComm")});
    QCOMPARE(inserted.count(), 2);

    // Four entries hold three new works, as LmTestLex comes twice. They are appended as one block
    // behind rows 0 and 1, so a single signal names rows 2 to 4.
    model.addModules(QList<CSwordModuleInfo*>{work("LmTestLex"), work("LmTestBook"), work("MHCC"),
                                              work("LmTestLex")});
    QCOMPARE(inserted.count(), 3);
    QCOMPARE(inserted.last().at(1).toInt(), 2);
    QCOMPARE(inserted.last().at(2).toInt(), 4);
    QCOMPARE(model.rowCount(), 5);

    // Removed without deletion: alive and no longer followed.
    CSwordModuleInfo* comm = work("LmTestComm");
    model.removeModule(comm, false);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.rowCount(), 4);
    QVERIFY(comm->setHidden(true));
    QVERIFY(comm->setHidden(false));
    QCOMPARE(changed.count(), 0);
    // Removing a work that is no longer in the model emits nothing.
    model.removeModule(comm, false);
    QCOMPARE(removed.count(), 1);

    // The rows are now LmTestBible, LmTestLex, LmTestBook and MHCC. Rows 1 and 3 are not adjacent,
    // so they take a signal each and the count goes from 1 to 3.
    model.removeModules(QList<CSwordModuleInfo*>{work("LmTestLex"), work("MHCC")}, false);
    QCOMPARE(removed.count(), 3);
    // The two works left go in one signal, and clearing an empty model gives none.
    model.clear(false);
    QCOMPARE(removed.count(), 4);
    model.clear(false);
    QCOMPARE(removed.count(), 4);
    QCOMPARE(model.rowCount(), 0);
}

void TestLmBookshelfModel::followsHiddenFlag() {
    QAbstractItemModel* model = m_backend->model();
    CSwordModuleInfo* bible = work("LmTestBible");
    const QModelIndex i = model->index(m_backend->moduleList().indexOf(bible), 0);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    // Writing the value the work already has returns false and emits no signal.
    QVERIFY(!model->setData(i, false, LmBookshelfModel::ModuleHiddenRole));
    QCOMPARE(changed.count(), 0);
    QVERIFY(model->setData(i, true, LmBookshelfModel::ModuleHiddenRole));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), i);
    QCOMPARE(changed.at(0).at(1).toModelIndex(), i);
    QVERIFY(i.data(LmBookshelfModel::ModuleHiddenRole).toBool());
    QVERIFY(CLMConfig::get(CLMConfig::hiddenModules).contains("LmTestBible"));

    // Here the work is changed directly, not through setData, which shows that the model listens
    // to the work. It also makes LmTestBible visible again.
    QVERIFY(bible->setHidden(false));
    QCOMPARE(changed.count(), 2);
    QVERIFY(!i.data(LmBookshelfModel::ModuleHiddenRole).toBool());
}

void TestLmBookshelfModel::followsIndexState() {
    QAbstractItemModel* model = m_backend->model();
    CSwordModuleInfo* bible = work("LmTestBible");
    const QModelIndex i = model->index(m_backend->moduleList().indexOf(bible), 0);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    bible->buildIndex();
    QCOMPARE(changed.count(), 1);
    QVERIFY(i.data(LmBookshelfModel::ModuleHasIndexRole).toBool());
    QVERIFY(i.data(LmBookshelfModel::ModuleIndexSizeRole).value<quint64>() > 0);
    // Also leaves the work without an index, as it was before the test.
    bible->deleteIndex();
    QCOMPARE(changed.count(), 2);
    QVERIFY(!i.data(LmBookshelfModel::ModuleHasIndexRole).toBool());
}

// A name finds the first work of that name in the list, through additions,
// removals and clearing.
void TestLmBookshelfModel::findsWorksByName() {
    LmBookshelfModel model;
    CSwordModuleInfo* const bible = work("LmTestBible");
    // The clone has the same name but another address. Duplicates are told apart by pointer, so
    // both fit in one model. The unique_ptr owns the clone, so the model must not delete it.
    std::unique_ptr<CSwordModuleInfo> twin(bible->clone());
    model.addModules(QList<CSwordModuleInfo*>{work("LmTestLex"), bible});
    model.addModule(twin.get());
    QCOMPARE(model.getModule("LmTestBible"), bible);
    QCOMPARE(model.getModule("LmTestLex"), work("LmTestLex"));
    QVERIFY(!model.getModule("LmTestComm"));
    model.removeModule(bible, false);
    QCOMPARE(model.getModule("LmTestBible"), twin.get());
    // The work is appended behind its twin, so the twin stays the first match until it is removed.
    model.addModule(bible);
    QCOMPARE(model.getModule("LmTestBible"), twin.get());
    model.removeModule(twin.get(), false);
    QCOMPARE(model.getModule("LmTestBible"), bible);
    model.removeModule(bible, false);
    QVERIFY(!model.getModule("LmTestBible"));
    model.clear(false);
    QVERIFY(!model.getModule("LmTestLex"));
    model.addModule(work("LmTestLex"));
    QCOMPARE(model.getModule("LmTestLex"), work("LmTestLex"));
    model.clear(false);
}

QTEST_GUILESS_MAIN(TestLmBookshelfModel)
#include "tst_lmbookshelfmodel.moc"
