// The remove page with a name typed into its filter: a ticked group stands
// for the works it shows, not for those the filter hides. The library is a
// fresh install folder beside the Debian works; no test answers Yes, so the
// system's works are never at stake.
#include "frontend/bookshelfmanager/removepage/lmremovepage.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "testkit/backend.h"
#include "testkit/gui/modal.h"
#include "testkit/install.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

#include <memory>

// The tests work the page as a user would, with key presses in the filter and clicks on check
// boxes, then compare the check states in the view's model with the names the confirmation lists.
// All of them share one page and one backend, built once in initTestCase(), so cleanup() has to
// return the page to an empty filter and no ticks after each function.
class TestLmRemovePage : public QObject {
    Q_OBJECT

    CSwordBackend* m_backend = nullptr;
    std::unique_ptr<LmRemovePage> m_page;

    LmBookshelfWidget* shelf() const { return m_page->findChild<LmBookshelfWidget*>(QStringLiteral("removeWorksWidget")); }
    LmBookshelfView* view() const { return shelf()->treeView(); }
    QPushButton* removeButton() const { return m_page->findChild<QPushButton*>(QStringLiteral("removeWorksButton")); }

    // Searches the model the view shows, from its first top-level row down through all levels, and
    // stops at the first exact match. With no match, value(0) gives an invalid index, which is how
    // the tests tell that the filter hides a work.
    QModelIndex row(const QString& text) const {
        const QAbstractItemModel* const model = view()->model();
        return model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive)
            .value(0);
    }

    // A row that is not there reads as Unchecked too, because an invalid index gives an empty
    // variant and toInt() makes that 0. Comparing with Unchecked therefore does not prove that the
    // row is shown; row().isValid() does.
    Qt::CheckState state(const QString& text) const {
        return static_cast<Qt::CheckState>(row(text).data(Qt::CheckStateRole).toInt());
    }

    void typeFilter(const QString& text) {
        QLineEdit* const edit = shelf()->nameFilterEdit();
        // Selecting everything first lets one Backspace empty the field. An empty text then adds
        // no key presses, so typeFilter(QString()) clears the filter.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    /// Clicks the check box of the row, as the user does.
    void clickCheckBox(const QString& text) {
        const QModelIndex index = row(text);
        QVERIFY2(index.isValid(), qPrintable(text));
        // A row scrolled out of sight has no place in the viewport to click on, so it is brought
        // into view before its rectangle is taken.
        view()->scrollTo(index);
        QStyleOptionViewItem option;
        option.initFrom(view());
        option.rect = view()->visualRect(index);
        // The style gives a rectangle for the check box only if the option says that the item has
        // one.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view());
        QVERIFY(box.isValid());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    /// The works the confirmation lists; the question is answered No.
    QStringList confirmationList() {
        // The answer is set up before the click because the message box runs its own event loop
        // inside mouseClick(), which returns once the box is closed.
        std::unique_ptr<testkit::ModalAnswer> no(testkit::answerNextMessageBox(QMessageBox::No));
        QTest::mouseClick(removeButton(), Qt::LeftButton);
        if (!no->answered())
            return {QStringLiteral("(no question)")};
        const QString text = no->seenText();
        const QString head = QStringLiteral("You selected the following work(s): ");
        const int start = text.indexOf(head);
        if (start < 0)
            return {text};
        // The names end at the first line break after the head. With the head at 0 and 36
        // characters long, "LmTestGBF, LmTestThML" puts the break at 57, and 57 - 0 - 36 gives the
        // 21 characters to split.
        QStringList names =
            text.mid(start + head.size(), text.indexOf(QLatin1Char('\n'), start) - start - head.size())
                .split(QStringLiteral(", "));
        // Sorted, so that the expected lists do not depend on the order in which the page names
        // the works.
        names.sort();
        return names;
    }

private slots:
    void initTestCase() {
        util::installMessageBoxHook();
        const QString dest = QDir::homePath() + QStringLiteral("/lib");
        // The first work lies under ztext and the other two under rawtext, as in
        // modules/texts/ztext/lmtestbible. Comparing through QByteArray compares the characters,
        // not the pointers.
        for (const char* work : {"lmtestbible", "lmtestthml", "lmtestgbf"})
            testkit::copyWork(testkit::fixtureLibrary(), dest, QStringLiteral("%1.conf").arg(QLatin1String(work)),
                              QStringLiteral("modules/texts/%1/%2")
                                  .arg(QLatin1String(work == QByteArray("lmtestbible") ? "ztext" : "rawtext"),
                                       QLatin1String(work)));
        testkit::copyWork(testkit::fixtureLibrary(), dest, QStringLiteral("lmtestcomm.conf"),
                          QStringLiteral("modules/comments/zcom/lmtestcomm"));
        m_backend = testkit::startBackend({dest, testkit::systemLibrary()});
        QVERIFY(m_backend);
        // Each Bible the tests name must be found before the page is built; otherwise a missing
        // work would look like one hidden by the filter.
        for (const char* work : {"LmTestBible", "LmTestThML", "LmTestGBF", "engKJV2006eb", "engWEB2015eb"})
            QVERIFY2(m_backend->findModuleByName(QLatin1String(work)), work);
        m_page.reset(new LmRemovePage);
        m_page->resize(700, 600);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }

    void cleanup() {
        // Nothing stays ticked between the functions.
        typeFilter(QString());
        // Setting the state through the model unticks a group outright, whether it is ticked fully
        // or in part, where a click would depend on the state it starts from.
        for (const QString& group : {QStringLiteral("Bibles"), QStringLiteral("Commentaries")})
            if (state(group) != Qt::Unchecked)
                QVERIFY(view()->model()->setData(row(group), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!removeButton()->isEnabled());
    }

    void tickingAFilteredGroupTicksTheWorksItShows() {
        typeFilter(QStringLiteral("LmTest"));
        // The wait allows for a filter that takes effect some time after the last key press.
        QTRY_VERIFY(!row(QStringLiteral("engKJV2006eb")).isValid());
        QVERIFY(row(QStringLiteral("LmTestBible")).isValid());

        clickCheckBox(QStringLiteral("Bibles"));
        QCOMPARE(state(QStringLiteral("Bibles")), Qt::Checked);
        QCOMPARE(state(QStringLiteral("LmTestGBF")), Qt::Checked);
        // The click stays within its own group.
        QCOMPARE(state(QStringLiteral("Commentaries")), Qt::Unchecked);
        QVERIFY(removeButton()->isEnabled());
        QCOMPARE(confirmationList(),
                 QStringList() << QStringLiteral("LmTestBible") << QStringLiteral("LmTestGBF") << QStringLiteral("LmTestThML"));

        // Without the filter the group shows that only some are ticked.
        typeFilter(QString());
        QTRY_VERIFY(row(QStringLiteral("engKJV2006eb")).isValid());
        QCOMPARE(state(QStringLiteral("engKJV2006eb")), Qt::Unchecked);
        QCOMPARE(state(QStringLiteral("Bibles")), Qt::PartiallyChecked);
    }

    // The reverse case: all Bibles are ticked first, then the group is unticked while the filter
    // shows only some of them.
    void untickingAFilteredGroupLeavesTheHiddenWorksTicked() {
        clickCheckBox(QStringLiteral("Bibles")); // unfiltered: every Bible
        QCOMPARE(state(QStringLiteral("engWEB2015eb")), Qt::Checked);
        QCOMPARE(state(QStringLiteral("LmTestThML")), Qt::Checked);

        typeFilter(QStringLiteral("eng"));
        QTRY_VERIFY(!row(QStringLiteral("LmTestThML")).isValid());
        // All the works still shown are ticked, so the group reads Checked and the next click
        // unticks it.
        QCOMPARE(state(QStringLiteral("Bibles")), Qt::Checked);
        clickCheckBox(QStringLiteral("Bibles"));
        QCOMPARE(state(QStringLiteral("engKJV2006eb")), Qt::Unchecked);
        QCOMPARE(state(QStringLiteral("Bibles")), Qt::Unchecked);
        // The filter still hides these three works, yet the question names them. The exact
        // comparison also shows that no other Bible stayed ticked.
        QCOMPARE(confirmationList(),
                 QStringList() << QStringLiteral("LmTestBible") << QStringLiteral("LmTestGBF") << QStringLiteral("LmTestThML"));
    }
};

QTEST_MAIN(TestLmRemovePage)
#include "tst_lmremovepage.moc"
