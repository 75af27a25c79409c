// The page dialog frame: icon list, page stack, header labels, button box.
#include "frontend/bookshelfmanager/lmconfigdialog.h"
#include "frontend/bookshelfmanager/lmconfigpage.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyle>
#include <QtTest>

namespace {

/// A page that counts how often the frame asks for its texts.
class Page : public LmConfigPage {
public:
    // The icon comes from the style of the running application, so a page can be built only once
    // QApplication exists.
    Page(const QString& header, const QString& label)
        : m_icon(QApplication::style()->standardIcon(QStyle::SP_DirIcon)), m_header(header),
          m_label(label) {}
    const QIcon& icon() const override { return m_icon; }
    QString label() const override {
        ++calls;
        return m_label;
    }
    QString header() const override {
        ++calls;
        return m_header;
    }
    // Mutable because label() and header() are const. Both add to this one count, so a test
    // compares totals before and after a step rather than exact numbers.
    mutable int calls = 0;

private:
    QIcon m_icon;
    QString m_header;
    QString m_label;
};

// Searches all descendants of the page by object name. The result is null if the page has no such
// label, and the callers use it unchecked, so the label has to exist as soon as the page is added,
// not only once it is shown.
QLabel* headerLabel(QWidget* page) {
    return page->findChild<QLabel*>(QStringLiteral("configPageHeader"));
}

} // namespace

class TestLmConfigDialog : public QObject {
    Q_OBJECT
private slots:
    void pagesComeInOrderAndTheFirstIsShownOnRequest();
    void listWidensToTheWidestHeader();
    void clickingARowShowsItsPage();
    void headerLabelIsFilledOnFirstShowOnly();
    void buttonBoxSitsBelowThePages();
};

void TestLmConfigDialog::pagesComeInOrderAndTheFirstIsShownOnRequest() {
    LmConfigDialog dialog;
    QVERIFY(dialog.windowFlags() & Qt::Window);
    auto* const list = dialog.findChild<QListWidget*>(QStringLiteral("configPageList"));
    auto* const stack = dialog.findChild<QStackedWidget*>(QStringLiteral("configPageStack"));
    QVERIFY(list && stack);
    // With no page in it, a QStackedWidget reports index -1.
    QCOMPARE(stack->currentIndex(), -1);

    // The pages are created without a parent. Being put in the stack makes them its children, so
    // they are deleted with the dialog.
    Page* pages[] = {new Page("Install", "a"), new Page("Remove", "b"), new Page("Index", "c")};
    for (int i = 0; i < 3; ++i) {
        dialog.addPage(pages[i]);
        // The page just added is current.
        QCOMPARE(stack->currentWidget(), pages[i]);
        QCOMPARE(list->currentRow(), i);
        QCOMPARE(pages[i]->parentDialog(), &dialog);
    }
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    QCOMPARE(texts, (QStringList{"Install", "Remove", "Index"}));
    // An exact comparison: an item that could also be dragged, edited or checked would fail here.
    QCOMPARE(list->item(0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QCOMPARE(list->movement(), QListView::Static);

    // The loop has left row 2 current, so going to row 0 is a real change for both the list and
    // the stack.
    dialog.slotChangePage(0);
    QCOMPARE(stack->currentWidget(), pages[0]);
    QCOMPARE(list->currentRow(), 0);
    // A page never added has no dialog.
    Page loose("x", "y");
    QCOMPARE(loose.parentDialog(), static_cast<LmConfigDialog*>(nullptr));
}

void TestLmConfigDialog::listWidensToTheWidestHeader() {
    LmConfigDialog dialog;
    auto* const list = dialog.findChild<QListWidget*>(QStringLiteral("configPageList"));
    dialog.addPage(new Page("A", ""));
    // The width is taken before the second page arrives, while the one-letter header is still the
    // widest.
    const int narrow = list->width();
    dialog.addPage(new Page("A very much longer page header", ""));
    const int wide = list->width();
    QVERIFY2(wide > narrow, qPrintable(QString("%1 %2").arg(wide).arg(narrow)));
    // Every cell is as wide as the widest item; a narrower page changes nothing.
    dialog.addPage(new Page("B", ""));
    QCOMPARE(list->width(), wide);
    // Item 1 has the longest header, so its size hint sets the width for all cells.
    const int cell = list->item(1)->sizeHint().width();
    // The list is one cell wide plus its frame on both sides: a cell of 120 with a frame of 1
    // gives 122.
    QCOMPARE(wide, cell + 2 * list->frameWidth());
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->sizeHint().width(), cell);
}

void TestLmConfigDialog::clickingARowShowsItsPage() {
    LmConfigDialog dialog;
    auto* const list = dialog.findChild<QListWidget*>(QStringLiteral("configPageList"));
    auto* const stack = dialog.findChild<QStackedWidget*>(QStringLiteral("configPageStack"));
    Page* const first = new Page("First", "");
    Page* const second = new Page("Second", "");
    dialog.addPage(first);
    dialog.addPage(second);
    // Adding the second page made it current. Without this step the click on row 1 would change
    // nothing and prove nothing.
    dialog.slotChangePage(0);
    dialog.resize(500, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // The item's rectangle is in viewport coordinates, which is why the click below goes to the
    // viewport and not to the list itself. The dialog is shown first so that the items are laid
    // out.
    const QRect rect = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QCOMPARE(stack->currentWidget(), second);
    QCOMPARE(list->currentRow(), 1);
    // Asking again for the page shown changes nothing.
    dialog.slotChangePage(1);
    QCOMPARE(stack->currentWidget(), second);
    QCOMPARE(list->currentRow(), 1);
}

void TestLmConfigDialog::headerLabelIsFilledOnFirstShowOnly() {
    LmConfigDialog dialog;
    Page* const first = new Page("Fonts", "You can specify a custom font for each language.");
    Page* const second = new Page("Display", "");
    dialog.addPage(first);
    dialog.addPage(second);
    // Adding a page may already ask for its texts, for example for the list entry, so the count so
    // far is the baseline for the check after the first show.
    const int callsWhileAdding = second->calls;
    dialog.slotChangePage(0);
    // The second page was current while it was being added, but the dialog was still hidden, so
    // its label has to be empty.
    QVERIFY(headerLabel(second)->text().isEmpty());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(headerLabel(first)->text(),
             QStringLiteral("<b>Fonts</b><span style=\"white-space:pre\">  -  </span>"
                            "<small>You can specify a custom font for each language.</small>"));
    QVERIFY(headerLabel(second)->text().isEmpty());

    dialog.slotChangePage(1);
    // With an empty label text, the separator and the small text are left out as well.
    QCOMPARE(headerLabel(second)->text(), QStringLiteral("<b>Display</b>"));
    const int callsAfterFirstShow = second->calls;
    QVERIFY(callsAfterFirstShow > callsWhileAdding);
    // Leaving the page and coming back shows it a second time. An unchanged count proves that its
    // texts are not fetched again.
    dialog.slotChangePage(0);
    dialog.slotChangePage(1);
    QCOMPARE(second->calls, callsAfterFirstShow);
}

void TestLmConfigDialog::buttonBoxSitsBelowThePages() {
    LmConfigDialog dialog;
    dialog.addPage(new Page("One", ""));
    dialog.slotChangePage(0);
    auto* const box = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    dialog.addButtonBox(box);
    dialog.resize(400, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* const stack = dialog.findChild<QStackedWidget*>(QStringLiteral("configPageStack"));
    auto* const list = dialog.findChild<QListWidget*>(QStringLiteral("configPageList"));
    QVERIFY(box->isVisible());
    // geometry() is relative to the parent widget, so these comparisons hold only while box, stack
    // and list share one coordinate system. They are made after the window is exposed, when the
    // layout has placed all three.
    QVERIFY(box->geometry().top() > stack->geometry().bottom());
    // The box belongs to the column of the pages and does not reach under the icon list.
    QVERIFY(box->geometry().left() > list->geometry().right());
}

QTEST_MAIN(TestLmConfigDialog)
#include "tst_lmconfigdialog.moc"
