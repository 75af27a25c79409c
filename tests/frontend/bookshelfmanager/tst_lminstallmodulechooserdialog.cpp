/*
 * Offers the same Bible from two sources, plus one commentary, to the install chooser dialog and
 * checks how it marks and returns the choice. Two backends over one library supply separate module
 * objects with equal names. The tree is read through its model, flattened into rows by a recursive
 * walk, and changed by setting check states. Red rows warn that one work is checked from more than
 * one source, so the marks have to vanish once a single copy is left.
 */
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/installpage/lminstallmodulechooserdialog.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"

#include <QBrush>
#include <QDir>
#include <QHeaderView>
#include <QtTest>

#include <memory>

/// The same works offered by two sources, as two private backends of the
/// fixture library.
class TestLmInstallModuleChooserDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<CSwordBackend> m_a, m_b;

    // One row of the tree: the first column's text, the second column's text, whether it has no
    // rows below it, and whether it is marked red.
    struct Row {
        QString text;
        QString source;
        bool leaf;
        bool red;
    };

    /// Every row the user sees, depth first.
    static QList<Row> rows(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex()) {
        QList<Row> out;
        for (int i = 0; i < model->rowCount(parent); ++i) {
            const QModelIndex index = model->index(i, 0, parent);
            // A row without a background yields a default brush, whose colour is black, so it
            // counts as not red.
            const QBrush background = index.data(Qt::BackgroundRole).value<QBrush>();
            const bool red = background.color() == Qt::red;
            // Red rows must have white text to stay readable. The check works only in builds with
            // assertions enabled.
            if (red)
                Q_ASSERT(index.data(Qt::ForegroundRole).value<QBrush>().color() == Qt::white);
            out.append({index.data().toString(), model->index(i, 1, parent).data().toString(),
                        model->rowCount(index) == 0, red});
            out += rows(model, index);
        }
        return out;
    }

    // Keeps duplicates, so that the caller can count how often a name is marked.
    static QStringList red(const QList<Row>& all) {
        QStringList out;
        for (const Row& r : all)
            if (r.red)
                out << r.text;
        return out;
    }

    // Both columns have to match because the same work name occurs once per source. Returns the
    // first match depth first, or an invalid index, on which setData() would fail and so end the
    // test.
    static QModelIndex find(const QAbstractItemModel* model, const QString& work, const QString& source,
                            const QModelIndex& parent = QModelIndex()) {
        for (int i = 0; i < model->rowCount(parent); ++i) {
            const QModelIndex index = model->index(i, 0, parent);
            if (index.data().toString() == work && model->index(i, 1, parent).data().toString() == source)
                return index;
            const QModelIndex below = find(model, work, source, index);
            if (below.isValid())
                return below;
        }
        return QModelIndex();
    }

private slots:
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary()}));
        // The backends own the module objects that the dialog is given, so they are kept as
        // members and outlive it.
        m_a.reset(new CSwordBackend(testkit::fixtureLibrary(), false));
        m_b.reset(new CSwordBackend(testkit::fixtureLibrary(), false));
        m_a->initModules(CSwordBackend::OtherChange);
        m_b->initModules(CSwordBackend::OtherChange);
    }

    void sameWorkFromTwoSourcesIsRed() {
        LmInstallModuleChooserDialog dialog;
        // Equal names but two different objects, which is why the sets of checked modules below
        // can tell the copies apart.
        CSwordModuleInfo* const bibleA = m_a->findModuleByName(QStringLiteral("LmTestBible"));
        CSwordModuleInfo* const bibleB = m_b->findModuleByName(QStringLiteral("LmTestBible"));
        CSwordModuleInfo* const comm = m_a->findModuleByName(QStringLiteral("LmTestComm"));
        dialog.addModuleItem(bibleA, QStringLiteral("Source A"));
        dialog.addModuleItem(bibleB, QStringLiteral("Source B"));
        dialog.addModuleItem(comm, QStringLiteral("Source A"));
        // Adding a work also records its source on the module object, as a dynamic property.
        QCOMPARE(bibleB->property("installSourceName").toString(), QStringLiteral("Source B"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Install/Update works?"));

        const QAbstractItemModel* const model = dialog.bookshelfWidget()->treeView()->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Work"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Installation source"));
        // Works start out checked, without any action by the user.
        QCOMPARE(dialog.checkedModules(), (QSet<CSwordModuleInfo*>{bibleA, bibleB, comm}));

        QList<Row> all = rows(model);
        QStringList leaves;
        for (const Row& r : all)
            if (r.leaf)
                leaves << r.text + QLatin1Char('/') + r.source;
        // Sorted because this check is about which works appear, not about their order in the
        // tree.
        leaves.sort();
        QCOMPARE(leaves, QStringList() << QStringLiteral("LmTestBible/Source A") << QStringLiteral("LmTestBible/Source B")
                                       << QStringLiteral("LmTestComm/Source A"));
        // The two Bibles and the groups above them; the commentary and its
        // groups are not marked.
        const QStringList marked = red(all);
        // Two Bible rows and the two groups above them make the 4 counted below. So both copies
        // share their groups, and the commentary's groups are separate.
        QCOMPARE(marked.count(QStringLiteral("LmTestBible")), 2);
        QVERIFY(!marked.contains(QStringLiteral("LmTestComm")));
        QCOMPARE(marked.size(), 4); // category and language groups of the Bibles
        for (const Row& r : all)
            if (!r.leaf)
                QVERIFY(r.source.isEmpty());

        // The picture is for looking at; no check depends on it.
        QDir().mkpath(testkit::buildDir() + QStringLiteral("/screenshots"));
        dialog.grab().save(testkit::buildDir() + QStringLiteral("/screenshots/install-chooser.png"));

        // The same model as above, but through a pointer that allows changes.
        QAbstractItemModel* const editable = dialog.bookshelfWidget()->treeView()->model();
        QVERIFY(editable->setData(find(model, QStringLiteral("LmTestBible"), QStringLiteral("Source A")), Qt::Unchecked,
                                  Qt::CheckStateRole));
        // Source B's Bible is now the only one checked, so neither it nor the groups stay red,
        // although both copies are still listed.
        QVERIFY(red(rows(model)).isEmpty());
        QCOMPARE(dialog.checkedModules(), (QSet<CSwordModuleInfo*>{bibleB, comm}));

        QVERIFY(editable->setData(find(model, QStringLiteral("LmTestBible"), QStringLiteral("Source B")), Qt::Unchecked,
                                  Qt::CheckStateRole));
        QVERIFY(editable->setData(find(model, QStringLiteral("LmTestComm"), QStringLiteral("Source A")), Qt::Unchecked,
                                  Qt::CheckStateRole));
        // With all three unchecked, the result is an empty set.
        QVERIFY(dialog.checkedModules().isEmpty());
    }
};

QTEST_MAIN(TestLmInstallModuleChooserDialog)
#include "tst_lminstallmodulechooserdialog.moc"
