// The result area of the search dialog: query terms, highlighting, the
// preview, the result lists with their exports and the analysis chart.
// lumora-test: timeout=600
#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmoduleindexdialog.h"
#include "frontend/lmmimedata.h"
#include "frontend/searchdialog/cmoduleresultview.h"
#include "frontend/searchdialog/csearchanalysisdialog.h"
#include "frontend/searchdialog/csearchanalysisitem.h"
#include "frontend/searchdialog/csearchanalysisscene.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "frontend/searchdialog/csearchresultview.h"
#include "frontend/searchdialog/lmsearchresultarea.h"
#include "searchdialogparts.h"
#include "testkit/backend.h"
#include "testkit/gui/modal.h"
#include "testkit/gui/saveas.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

using Search::LmSearchResultArea;

namespace {

// The two halves of the markup expected around a highlighted word. Results are compared character
// for character, so a changed colour or spacing in the highlighter has to be repeated here. The
// Strong's number cases below spell the same style out as an attribute, because there it goes into
// a span that already exists.
const QString open = QStringLiteral("<span style=\"background-color:#FFFF66;\">");
const QString close = QStringLiteral("</span>");
QString marked(const QString& word) { return open + word + close; }

// Gives an empty string both for a blank page and for a missing view. A check for emptiness
// therefore says something only after an earlier check has found text.
QString previewText() {
    QWebView* const view = child<QWebView>("searchPreview");
    return view ? view->page()->mainFrame()->toPlainText() : QString();
}

void search(const QList<CSwordModuleInfo*>& works, const QString& text) {
    Search::CSearchDialog::openDialog(works, text);
}

// Turns one level of the tree into "first column|second column" strings in tree order, such as
// "LmTestBible|7". Without a parent it reads the top-level items, with one that item's direct
// children; it does not descend further.
QStringList rows(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr) {
    QStringList out;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* const item = parent ? parent->child(i) : tree->topLevelItem(i);
        out << item->text(0) + "|" + item->text(1);
    }
    return out;
}

} // namespace

class TestLmSearchResultArea : public QObject {
    Q_OBJECT

private slots:
    // Searching needs an index, so the fixture works are indexed once for all tests. The KJV is
    // not among them: the tests that use it build its index themselves when it is missing.
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary(), testkit::systemLibrary()}));
        CModuleIndexDialog::getInstance()->indexAllModules(
            {work("LmTestBible"), work("LmTestComm"), work("LmTestGBF"), work("LmTestLex")});
    }

    // QtTest runs this after each test function, also after a failed one, so no dialog is carried
    // into the next test. The pass through the event loop handles what closing has posted before
    // another search opens a dialog.
    void cleanup() {
        Search::CSearchDialog::closeDialog();
        QTest::qWait(0);
    }

    // Each row holds a query and the terms expected from it. The lists are compared whole, so
    // order and number count as well as the words.
    void queryParser_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("terms");
        // A minus sign drops the term behind it. The rows below expect the same of NOT and "!": in
        // "a || b && !c d" the c goes, while d, which has no sign of its own, stays.
        QTest::newRow("negated") << "jesus -god" << QStringList{"jesus"};
        QTest::newRow("grouped") << "a AND (b OR c)" << QStringList{"a", "b", "c"};
        // The colon goes and the field name is joined to the number, which keeps the term
        // different from a plain word "G846".
        QTest::newRow("field") << "strong:G846" << QStringList{"strongG846"};
        QTest::newRow("wildcards") << "bless* a??a" << QStringList{"bless*", "a??a"};
        QTest::newRow("and not") << "love AND -peace" << QStringList{"love"};
        QTest::newRow("NOT first") << "NOT peace love" << QStringList{"love"};
        QTest::newRow("single bar at end") << "love |" << QStringList{"love"};
        QTest::newRow("single ampersand") << "love&" << QStringList{"love"};
        QTest::newRow("double operators") << "a || b && !c d" << QStringList{"a", "b", "d"};
        QTest::newRow("wildcards only") << "?? * love ?*" << QStringList{"love"};
        // Operators count in capitals only: "and" and "or" in small letters are ordinary search
        // words and come back as terms.
        QTest::newRow("lower-case words") << "a and b or c" << QStringList{"a", "and", "b", "or", "c"};
        // The quotation marks vanish and the phrase is split, so its words are highlighted one by
        // one and not as a unit.
        QTest::newRow("phrase") << "\"says the lord\"" << QStringList{"says", "the", "lord"};
    }
    void queryParser() {
        QFETCH(QString, query);
        QFETCH(QStringList, terms);
        QCOMPARE(LmSearchResultArea::QueryParser(query), terms);
    }

    // Each row gives the page, the query and the complete page expected back. Text that must stay
    // untouched is thus checked along with the marks.
    void highlighting_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // The second hit starts one character after the first ends. Inserting the first mark
        // shifts everything behind it, so a position not adjusted for that would miss or split the
        // second "the".
        QTest::newRow("close together") << "<body>the the end" << "the"
                                        << "<body>" + marked("the") + " " + marked("the") + " end";
        // The word also stands in two attribute values. A mark set there would break the tag, so
        // the link text alone may change.
        QTest::newRow("not inside a tag")
            << "<body><a class=\"love\" href=\"love\">love</a>" << "love"
            << "<body><a class=\"love\" href=\"love\">" + marked("love") + "</a>";
        // Text before the body tag is not marked. The hit also shows that case is ignored in
        // matching but kept in the output: "love" finds "Love".
        QTest::newRow("head left alone") << "<title>love</title><body>Love" << "love"
                                         << "<title>love</title><body>" + marked("Love");
        QTest::newRow("whole words") << "<body>lovely love" << "love" << "<body>lovely " + marked("love");
        // A wildcard takes as little as it can, so "bless*" marks just "bless" and leaves "ing"
        // outside. Unlike the plain word in the row above, a wildcard term is also found inside a
        // longer word, here in "unblessed".
        QTest::newRow("shortest wildcard match")
            << "<body>blessing unblessed" << "bless*"
            << "<body>" + marked("bless") + "ing un" + marked("bless") + "ed";
        // Both characters are optional, so the shortest match is empty. A loop that went on from
        // the end of such a match would never advance; the row expects the call to return with the
        // page unchanged.
        QTest::newRow("question marks end") << "<body>abc ab" << "??" << "<body>abc ab";
        // The shortest match of "a?" is the "a" alone, so "an" is marked as "a" followed by a bare
        // "n".
        QTest::newRow("optional character") << "<body>an at" << "a?"
                                            << "<body>" + marked("a") + "n " + marked("a") + "t";
        // Without a body tag the whole text is searched from its start.
        QTest::newRow("no body") << "love" << "love" << marked("love");
        // For a Strong's number the style goes into the span whose lemma holds it, not around the
        // word. The comparison goes by the beginning of the number: G25 also marks G2532, but H25
        // has another letter and stays plain.
        QTest::newRow("strong numbers")
            << "<body><span lemma=\"G25\">loved</span> <span lemma=\"G2532\">and</span> <span "
               "lemma=\"H25\">x</span>"
            << "strong:G25 "
            << "<body><span style=\"background-color:#FFFF66;\" lemma=\"G25\">loved</span> <span "
               "style=\"background-color:#FFFF66;\" lemma=\"G2532\">and</span> <span lemma=\"H25\">x</span>";
        // Leading zeros in the lemma are skipped before comparing, so H430 fits H0430 and, by its
        // beginning, H04305. H0043 becomes 43 and does not fit. A lemma with two numbers gets the
        // style once.
        QTest::newRow("padded strong numbers")
            << "<body><span lemma=\"H0430|H0853\">God</span> <span lemma=\"H04305\">x</span> <span "
               "lemma=\"H0043\">y</span>"
            << "strong:H430 "
            << "<body><span style=\"background-color:#FFFF66;\" lemma=\"H0430|H0853\">God</span> <span "
               "style=\"background-color:#FFFF66;\" lemma=\"H04305\">x</span> <span lemma=\"H0043\">y</span>";
    }
    void highlighting() {
        QFETCH(QString, content);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(LmSearchResultArea::highlightSearchedText(content, query), expected);
    }

    // Walks through three states of the preview: a hit in the middle of a book, a hit at its
    // beginning, and no hit at all. Making an item current is what loads the preview.
    void previewShowsTheHitWithContext() {
        search({work("LmTestBible")}, "God");
        QTreeWidget* const hits = child<QTreeWidget>("searchResultView");
        QVERIFY(hits);
        // A failed check in here leaves the lambda and not the test: the failure is recorded, and
        // the lines after the call still run.
        const auto select = [&](const QString& key) {
            const QList<QTreeWidgetItem*> found = hits->findItems(key, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(key));
            hits->setCurrentItem(found.first());
        };
        select("John 3:16");
        // The preview may fill after the selection has returned, so the first check polls while
        // events are processed. Once it has succeeded, the plain checks below read the same loaded
        // page.
        QTRY_VERIFY(previewText().contains("so loved"));
        QVERIFY(previewText().contains("Rabbi"));          // John 3:2
        QVERIFY(previewText().contains("born again"));     // John 3:3
        QVERIFY(previewText().contains("condemn"));        // John 3:17
        // The upper edge of the context: John 3:2 is still shown for John 3:16, John 3:1 no
        // longer.
        QVERIFY(!previewText().contains("a ruler of the Jews")); // John 3:1
        select("Genesis 1:2");
        // From the book's heading entry on.
        QTRY_VERIFY(previewText().contains("The Creation"));
        QVERIFY(previewText().contains("In the beginning"));
        QVERIFY(!previewText().contains("Nicodemus"));
        // Selection and current item are separate states in a Qt view, so both are cleared to
        // leave the list without a chosen hit.
        hits->clearSelection();
        hits->setCurrentItem(nullptr);
        QTRY_VERIFY(previewText().trimmed().isEmpty());
    }

    void copyReferencesOfEveryHit() {
        search({work("LmTestBible"), work("LmTestComm")}, "God");
        QTreeWidget* const works = child<QTreeWidget>("moduleResultView");
        // The seven hits of the Bible are the seven keys looked for below.
        QCOMPARE(rows(works), (QStringList{"LmTestBible|7", "LmTestComm|2"}));
        // Text left from earlier could otherwise satisfy the checks when the action copies
        // nothing.
        QApplication::clipboard()->clear();
        QMenu* copy = nullptr;
        for (QMenu* m : works->findChildren<QMenu*>())
            if (m->title() == "Copy...")
                copy = m;
        QVERIFY(copy);
        // The entry is taken by its position: the first one has to be the action that copies
        // references without text. The check for "earth", a word from the verses, notices if
        // another action has moved there.
        copy->actions().at(0)->trigger();
        const QString copied = QApplication::clipboard()->text();
        for (const char* key : {"Genesis 1:1", "Genesis 1:2", "Genesis 1:3", "John 3:2", "John 3:3",
                                "John 3:16", "John 3:17"})
            QVERIFY2(copied.contains(key), qPrintable(copied));
        QVERIFY(!copied.contains("earth"));
    }

    // Asks the model for its drag data directly, so no mouse movement is needed. Each selected row
    // contributes one index and must yield one bookmark record.
    void dragCarriesEverySelectedKey() {
        search({work("LmTestBible")}, "God");
        auto* const hits = child<Search::CSearchResultView>("searchResultView");
        QCOMPARE(hits->model()->mimeTypes(), QStringList{"Lumora/Bookmark"});
        // The caller owns the data a model returns from mimeData(), hence the smart pointer.
        std::unique_ptr<QMimeData> data(hits->model()->mimeData(
            {hits->model()->index(0, 0), hits->model()->index(1, 0), hits->model()->index(2, 0)}));
        auto* const payload = qobject_cast<LMMimeData*>(data.get());
        QVERIFY(payload);
        QCOMPARE(payload->bookmarks().size(), 3);
        // The set makes the comparison independent of order. Together with the size of three
        // checked before, it also rules out a key that comes twice.
        QSet<QString> keys;
        for (const auto& record : payload->bookmarks()) {
            QCOMPARE(record.module(), QStringLiteral("LmTestBible"));
            QVERIFY(record.description().isEmpty());
            keys.insert(record.key());
        }
        QCOMPARE(keys, (QSet<QString>{"Genesis 1:1", "Genesis 1:2", "Genesis 1:3"}));
    }

    // Each found word must form one group under its work, and the number with or without leading
    // zero must give the same groups.
    void strongsGroupsOnTheKjv() {
        CSwordModuleInfo* const kjv = work("engKJV2006eb");
        if (!kjv->hasIndex())
            CModuleIndexDialog::getInstance()->indexAllModules({kjv});
        // The KJV gives its Strong's numbers zero-padded: both forms find
        // the same words.
        QStringList plainGroups;
        // The first pass stores its groups and the second is compared with them, so words, counts
        // and order must all agree.
        for (const QString& query : {QStringLiteral("strong:H430 "), QStringLiteral("strong:H0430 ")}) {
            search({kjv}, query);
            QTreeWidget* const works = child<QTreeWidget>("moduleResultView");
            QCOMPARE(works->topLevelItemCount(), 1);
            QTreeWidgetItem* const item = works->topLevelItem(0);
            const int hits = item->text(1).toInt();
            QVERIFY2(hits > 2000, qPrintable(query + item->text(1)));
            const QStringList groups = rows(works, item);
            QVERIFY2(groups.size() >= 2, qPrintable(groups.join(";")));
            if (plainGroups.isEmpty())
                plainGroups = groups;
            else
                QCOMPARE(groups, plainGroups);
            QSet<QString> words;
            int keys = 0;
            // A group reads like "God|1": the part before the bar is the word, the part after it
            // the number of its keys.
            for (const QString& g : groups) {
                words.insert(g.section('|', 0, 0));
                keys += g.section('|', 1).toInt();
            }
            QCOMPARE(words.size(), groups.size());
            QVERIFY(words.contains("God"));
            // Each hit belongs to at least one group, but a verse that renders the number with two
            // different words is listed under both. The sum can therefore exceed the number of
            // hits and must not fall below it.
            QVERIFY(keys >= hits);
            // A word lists its keys without previewing any: the hit shown
            // before goes.
            QTRY_VERIFY(previewText().contains("God"));
            // The wait above has made sure that the preview was filled. Without it, the emptiness
            // check below could pass on a page that had not loaded yet.
            works->setCurrentItem(item->child(0));
            auto* const list = child<QTreeWidget>("searchResultView");
            QCOMPARE(list->topLevelItemCount(), groups.first().section('|', 1).toInt());
            QVERIFY(!list->currentItem());
            QTRY_VERIFY(previewText().trimmed().isEmpty());
        }
    }

    // On the first opening, also of a larger dialog, the work list shows its
    // work names, words and counts whole.
    void workListColumnsFitTheirTexts_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QSize>("size");
        QTest::newRow("words") << "God" << QSize(900, 600);
        QTest::newRow("Strong's number") << "strong:H430 " << QSize(900, 600);
        QTest::newRow("Strong's number, first size") << "strong:H430 " << QSize(200, 400);
    }
    void workListColumnsFitTheirTexts() {
        QFETCH(QString, query);
        QFETCH(QSize, size);
        CSwordModuleInfo* const kjv = work("engKJV2006eb");
        if (!kjv->hasIndex())
            CModuleIndexDialog::getInstance()->indexAllModules({kjv});
        // Empty splitter sizes stand for a dialog that was never opened. Sizes left by an earlier
        // test would otherwise set the width of the list. All four settings have to be written
        // before the search opens the dialog.
        CLMConfig::set(CLMConfig::searchMainSplitterSizes, QList<int>());
        CLMConfig::set(CLMConfig::searchResultSplitterSizes, QList<int>());
        CLMConfig::set(CLMConfig::searchDialogWidth, size.width());
        CLMConfig::set(CLMConfig::searchDialogHeight, size.height());
        search({kjv, work("LmTestBible")}, query);
        QTreeWidget* const works = child<QTreeWidget>("moduleResultView");
        QCOMPARE(works->topLevelItemCount(), 2);
        // Opens the word groups for the screenshot. The iterator below visits collapsed rows as
        // well.
        works->expandAll();
        QVERIFY(QTest::qWaitForWindowExposed(works->window()));
        QDir().mkpath(testkit::buildDir() + "/shots");
        // The row name becomes part of the file name, without blanks, apostrophes or commas:
        // "Strong's number, first size" gives "Strongs-number-first-size".
        works->window()->grab().save(testkit::buildDir() + "/shots/search-work-list-"
                                     + QString(QTest::currentDataTag()).replace(' ', '-').remove('\'').remove(',') + ".png");
        const QFontMetrics metrics(works->font());
        int rows = 0;
        int countWidth = 0;
        for (QTreeWidgetItemIterator it(works); *it; ++it, ++rows) {
            countWidth = qMax(countWidth, metrics.horizontalAdvance((*it)->text(1)));
            // Counts the indentation steps before the text. With a decorated root a work stands
            // one step in and a word below it two, so the word needs its own width plus twice the
            // indentation.
            int depth = works->rootIsDecorated() ? 1 : 0;
            for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
                ++depth;
            for (int column = 0; column < 2; ++column) {
                const QString text = (*it)->text(column);
                int needed = metrics.horizontalAdvance(text);
                if (column == 0)
                    needed += depth * works->indentation() + ((*it)->icon(0).isNull() ? 0 : works->iconSize().width());
                QVERIFY2(works->columnWidth(column) >= needed,
                         qPrintable(QString("%1: %2 < %3").arg(text).arg(works->columnWidth(column)).arg(needed)));
            }
        }
        // Two works with at least two further rows for a Strong's number, otherwise just the two
        // works. This proves that the loop has measured something.
        QVERIFY(rows > (query.startsWith("strong:") ? 3 : 1));
        // Both columns lie within the list, without scrolling.
        QCOMPARE(works->header()->sectionViewportPosition(0), 0);
        // Uses the widest count and not the width of the second column, which may reach past its
        // text.
        QVERIFY2(works->header()->sectionViewportPosition(1) + countWidth <= works->viewport()->width(),
                 qPrintable(QString::number(works->viewport()->width())));

        // A width the user chose stays.
        Search::CSearchDialog::closeDialog();
        QTest::qWait(0);
        CLMConfig::set(CLMConfig::searchMainSplitterSizes, QList<int>{60, 600});
        // Opened with an empty query, so that the splitter can be read before results arrive.
        search({kjv, work("LmTestBible")}, QString());
        QSplitter* splitter = nullptr;
        for (QSplitter* s : Search::CSearchDialog::getSearchDialog()->findChild<LmSearchResultArea*>()->findChildren<QSplitter*>())
            if (s->orientation() == Qt::Horizontal)
                splitter = s;
        QVERIFY(splitter);
        // Compares the sizes in effect and not the stored 60 and 600, since a splitter fits stored
        // sizes to the room it has.
        const QList<int> chosen = splitter->sizes();
        Search::CSearchDialog::getSearchDialog()->setSearchText(query);
        Search::CSearchDialog::getSearchDialog()->startSearch();
        QCOMPARE(splitter->sizes(), chosen);
    }

    void reloadWhileHitsAreGrouped() {
        // The grouping processes events: the reload comes in the middle of it.
        bool reloaded = false;
        // The timer fires in the first event processing after this point, which happens inside the
        // search() call below. It captures a local variable, so it has to fire before the test
        // returns; the check after the search confirms that.
        QTimer::singleShot(0, [&] {
            reloaded = true;
            CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
        });
        search({work("LmTestBible"), work("LmTestComm")}, "strong:H430 ");
        QVERIFY(reloaded);
        // The interrupted search must leave neither works in the list nor an enabled analysis
        // button. The works are looked up again with work() afterwards, so no pointer from before
        // the reload is used.
        QCOMPARE(child<QTreeWidget>("moduleResultView")->topLevelItemCount(), 0);
        QVERIFY(!child<QPushButton>("analyseButton")->isEnabled());
        // The dialog goes on with the works of the new library.
        search({work("LmTestBible")}, "strong:H430 ");
        QTreeWidget* const works = child<QTreeWidget>("moduleResultView");
        QCOMPARE(rows(works), QStringList{"LmTestBible|1"});
        QCOMPARE(rows(works, works->topLevelItem(0)), QStringList{"God|1"});
    }

    void analysisOfTwoBiblesAndALexicon() {
        search({work("LmTestBible"), work("LmTestGBF"), work("LmTestLex")}, "the");
        QPushButton* const analyse = child<QPushButton>("analyseButton");
        QVERIFY(analyse->isEnabled());
        // The search has to come first, because the chart shows the hits the works hold in
        // searchResult(). The lexicon is passed in as well, and the scene is expected to leave it
        // out.
        Search::CSearchAnalysisDialog dialog({work("LmTestBible"), work("LmTestGBF"), work("LmTestLex")},
                                             nullptr);
        Search::CSearchAnalysisScene* const scene = dialog.scene();
        QCOMPARE(scene->modules(), (QList<CSwordModuleInfo*>{work("LmTestBible"), work("LmTestGBF")}));
        const QString html = scene->analysisHtml();
        QCOMPARE(html.count("<th align=\"left\">"), 3); // Book and two works
        // One row for each of the 66 books, including those without hits. The heading row starts
        // with a th cell and is not counted.
        QCOMPARE(html.count(QRegularExpression("<tr><td>")), 66);
        QVERIFY(html.contains("<td align=\"right\">" + QString::number(work("LmTestBible")->searchResult().getCount())));
        Search::CSearchAnalysisItem* const genesis = scene->item("Genesis");
        QVERIFY(genesis && genesis->isVisible());
        // The indexes follow the order of scene->modules(): 0 is LmTestBible, 1 is LmTestGBF.
        QVERIFY(genesis->getCountForModule(0) > 0 && genesis->getCountForModule(1) > 0);
        QVERIFY(genesis->toolTip().contains("LmTestGBF"));
        QVERIFY(!genesis->toolTip().contains("LmTestLex"));
        // A book without hits still has its item in the scene; it is merely hidden.
        QVERIFY(!scene->item("Exodus")->isVisible());
        // The typed text reaches the saved page escaped.
        Search::CSearchDialog::getSearchDialog()->setSearchText("<i>the</i>");
        QVERIFY(scene->analysisHtml().contains("<th>&lt;i&gt;the&lt;/i&gt;</th>"));
        dialog.show();
        QDir().mkpath(testkit::buildDir() + "/shots");
        dialog.grab().save(testkit::buildDir() + "/shots/search-analysis.png");

        // Saved under a name typed without suffix, the page gets ".html".
        QTemporaryDir folder(QDir::tempPath() + "/lumora-analysis-XXXXXX");
        QVERIFY(folder.isValid());
        {
            // The answer to the file dialog is prepared before the click, since a modal dialog
            // holds up the click until it is closed.
            testkit::SaveAs as(folder.filePath("analysis"));
            QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save), Qt::LeftButton);
            QVERIFY(as.answered());
        }
        // The exact list also shows that no second file named "analysis" was left beside the page.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"analysis.html"});
        QVERIFY(testkit::readFile(folder.filePath("analysis.html")).contains("<th>&lt;i&gt;the&lt;/i&gt;</th>"));
    }
};

QTEST_MAIN(TestLmSearchResultArea)
#include "tst_lmsearchresultarea.moc"
