// The hit list of the search dialog on the Debian works: whatever its rows
// show, the preview, the exports and a drag take the verse of the row.
// lumora-test: timeout=600
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "backend/managers/referencemanager.h"
#include "frontend/cmoduleindexdialog.h"
#include "frontend/cprinter.h"
#include "frontend/lmmimedata.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "frontend/searchdialog/csearchresultview.h"
#include "searchdialogparts.h"
#include "testkit/backend.h"
#include "util/cpointers.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

#include <memory>

#include <versekey.h>

namespace {

// The page the preview shows for the current row, or null when the view is not found.
QWebFrame* preview() {
    QWebView* const view = child<QWebView>("searchPreview");
    return view ? view->page()->mainFrame() : nullptr;
}

// Finds an entry by the visible titles of its menu and action, so the test can trigger it without
// opening the menu. Null means that no such pair exists below the list.
QAction* menuAction(QWidget* list, const QString& menu, const QString& action) {
    for (QMenu* m : list->findChildren<QMenu*>())
        if (m->title() == menu)
            for (QAction* a : m->actions())
                if (a->text() == action)
                    return a;
    return nullptr;
}

/// The place of a reference text in the work's versification, or -1.
long placeOf(CSwordModuleInfo* bible, const QString& reference) {
    CSwordVerseKey key(bible);
    // Introductions take up index positions of their own. This setting has to match the walk in
    // initTestCase(), or the numbers of the two could not be compared.
    key.setIntros(true);
    if (!key.key(reference))
        return -1;
    return key.getIndex();
}

} // namespace

class TestCSearchResultView : public QObject {
    Q_OBJECT

    // Every entry of the WEB by the text the library shows for it: the
    // test never reads a shown reference back through the library.
    QHash<QString, long> m_places;

private slots:
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::systemLibrary()}));
        CSwordModuleInfo* const web = work("engWEB2015eb");
        QVERIFY(web);
        CModuleIndexDialog::getInstance()->indexAllModules({web});
        QVERIFY(web->hasIndex());
        // A bare key of the SWORD library, independent of the dialog and of the work, supplies the
        // expected texts together with their positions.
        sword::VerseKey walk;
        walk.setVersificationSystem("NRSVA");
        walk.setLocale("en_US");
        walk.setIntros(true);
        walk.setAutoNormalize(false);
        // Stepping past the last position sets the error that ends the loop, and popError() clears
        // it as it reads it.
        for (walk.setPosition(sword::TOP); !walk.popError(); walk.increment())
            m_places.insert(QString::fromUtf8(walk.getText()), walk.getIndex());
        // Guards against a walk that stops early or texts that coincide, since equal texts would
        // overwrite each other in the hash.
        QVERIFY(m_places.size() > 35000);
    }

    void cleanup() {
        Search::CSearchDialog::closeDialog();
        // Lets pending events run, so that the closed dialog can be deleted before the next test.
        QTest::qWait(0);
    }

    // "Esther (Greek) 5:4" is shown as the library writes it, and the
    // library reads that text as Revelation 1:1.
    void everyHitIsTheVerseOfItsRow() {
        CSwordModuleInfo* const web = work("engWEB2015eb");
        Search::CSearchDialog::openDialog({web}, "Mordecai");
        auto* const hits = child<Search::CSearchResultView>("searchResultView");
        QVERIFY(hits);
        const int rows = hits->topLevelItemCount();
        // The comparisons below run over the rows, so a nearly empty list would pass them without
        // proving much.
        QVERIFY2(rows > 100, qPrintable(QString::number(rows)));
        QVector<long> places;
        QList<QTreeWidgetItem*> greek;
        for (int i = 0; i < rows; ++i) {
            const QString shown = hits->topLevelItem(i)->text(0);
            QVERIFY2(m_places.contains(shown), qPrintable(shown));
            // places.at(i) stays the expected position of row i. Looking the shown text up in the
            // hash avoids parsing it, which is the very step that can go wrong.
            places << m_places.value(shown);
            if (shown.startsWith("Esther (Greek) "))
                greek << hits->topLevelItem(i);
        }
        QVERIFY2(greek.size() > 40, qPrintable(QString::number(greek.size())));

        // The preview marks the verse of the row, with the searched word.
        for (int i = 0; i < rows; ++i) {
            QTreeWidgetItem* const row = hits->topLevelItem(i);
            hits->setCurrentItem(row);
            // Evaluated afresh on each retry, because the page changes once the new row has
            // loaded. The order counts: decodeHyperlink() fills name and key before they are
            // compared.
            const auto marked = [&] {
                const QWebElement current = preview()->findFirstElement(".currententry");
                QString link = current.findFirst("a[href]").attribute("href");
                QString name, key;
                ReferenceManager::Type type;
                return !current.isNull() && current.toPlainText().contains("Mordecai")
                       && ReferenceManager::decodeHyperlink(link, name, key, type) && name == web->name()
                       && placeOf(web, key) == places.at(i);
            };
            // The preview follows the selection with a delay, so each row gets up to ten seconds.
            // On failure the message shows the row and the start of the page.
            QTRY_VERIFY2_WITH_TIMEOUT(marked(), qPrintable(row->text(0) + ": "
                                                           + preview()->toPlainText().left(300)),
                                      10000);
        }

        // "Copy..." > "Reference only" of every row.
        hits->selectAll();
        // Emptied first, so that text from elsewhere cannot be taken for the copied references.
        QApplication::clipboard()->clear();
        QAction* const copy = menuAction(hits, "Copy...", "Reference only");
        QVERIFY(copy);
        copy->trigger();
        const QStringList copied = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        // One line per selected row; the check on the number comes before the one on the places.
        QCOMPARE(copied.size(), rows);
        QVector<long> copiedPlaces;
        for (const QString& reference : copied)
            copiedPlaces << placeOf(web, reference);
        // Sorted lists leave the order of the rows open but still count repeated places, which
        // sets would hide. A reference that cannot be read gives -1 and breaks the match.
        QVector<long> sorted = places;
        std::sort(sorted.begin(), sorted.end());
        std::sort(copiedPlaces.begin(), copiedPlaces.end());
        QCOMPARE(copiedPlaces, sorted);

        // A drag of every row, as a bookmark drop reads it.
        QModelIndexList indexes;
        for (int i = 0; i < rows; ++i)
            indexes << hits->model()->index(i, 0);
        // mimeData() hands a new object to the caller, so the pointer has to own it.
        std::unique_ptr<QMimeData> data(hits->model()->mimeData(indexes));
        const LMMimeData::ItemList records = LMMimeData::bookmarksOf(data.get());
        QCOMPARE(records.size(), rows);
        QVector<long> dragged;
        for (const BookmarkItem& record : records) {
            QCOMPARE(record.module(), web->name());
            dragged << placeOf(web, record.key());
        }
        std::sort(dragged.begin(), dragged.end());
        QCOMPARE(dragged, sorted);

        // "Print..." of the Greek Esther rows prints their verses.
        hits->clearSelection();
        for (QTreeWidgetItem* row : greek)
            row->setSelected(true);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("hits.pdf");
        // Sends the print job to a file in the temporary folder. It is reset right after the
        // trigger, so later printing is not redirected.
        Printing::CPrinter::setPdfOutputFile(pdf);
        QAction* const print = menuAction(hits, "Print...", "Reference with text");
        QVERIFY(print);
        print->trigger();
        Printing::CPrinter::setPdfOutputFile(QString());
        QProcess pdftotext;
        pdftotext.start("pdftotext", {pdf, "-"});
        // Also fails when the pdftotext tool cannot be started, not only after a minute without an
        // end.
        QVERIFY(pdftotext.waitForFinished(60000));
        // Joins the lines of the page with single blanks, so that a phrase broken across two lines
        // is still found.
        const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        QVERIFY2(!printed.contains("Revelation of Jesus Christ"), qPrintable(printed.left(500)));
        // Each of these rows is a hit for the name, so the printed verses must contain it at least
        // once per row.
        QVERIFY(printed.count("Mordecai") >= greek.size());
    }
};

QTEST_MAIN(TestCSearchResultView)
#include "tst_csearchresultview.moc"
