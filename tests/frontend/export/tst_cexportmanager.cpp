// lumora-test: timeout=300
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>

#include <listkey.h>
#include <versekey.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cexportmanager.h"
#include "frontend/cprinter.h"
#include "testkit/gui/modal.h"
#include "testkit/gui/saveas.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

namespace {

using testkit::readBytes;

// Switches these options on so that the tests can tell what the exporter leaves out by itself:
// when footnotes or Strong's numbers are missing from the output, it is not because nobody asked
// for them.
CSwordBackend::FilterOptions everything() {
    CSwordBackend::FilterOptions o;
    o.footnotes = 1;
    o.strongNumbers = 1;
    o.headings = 1;
    o.morphTags = 1;
    o.lemmas = 1;
    o.redLetterWords = 1;
    o.scriptureReferences = 1;
    return o;
}

CSwordBackend::DisplayOptions lines() {
    CSwordBackend::DisplayOptions d;
    d.lineBreaks = 1;
    d.verseNumbers = 1;
    return d;
}

using testkit::SaveAs;

} // namespace

// Runs the export manager through its save, copy and print calls and checks the resulting file,
// clipboard or PDF. A save opens modal dialogs and blocks, so the object that answers them is
// created before the call. The files share one temporary folder for the whole run, which is why
// the tests use different names in it.
class TestExportManager : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both works are looked up through the backend in initTestCase and are not deleted here.
    CSwordModuleInfo* m_kjv = nullptr;
    CSwordModuleInfo* m_web = nullptr;

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    // When a check fails here, QtTest runs none of the test functions, so these can use both works
    // without testing for null.
    void initTestCase() {
        CSwordBackend* const backend = testkit::startBackend({testkit::fixtureLibrary(), testkit::systemLibrary()});
        QVERIFY(backend);
        m_kjv = backend->findModuleByName(QStringLiteral("engKJV2006eb"));
        m_web = backend->findModuleByName(QStringLiteral("engWEB2015eb"));
        QVERIFY(m_kjv && m_web);
        QVERIFY(m_dir.isValid());
    }

    void savedHtmlOfARange() {
        // a locale whose encoding cannot hold the text
        QTextCodec* locale = QTextCodec::codecForLocale();
        // The curly apostrophe U+2019 in verse 17 has no place in Latin-1, so it survives only if
        // the file is written independently of the locale.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));

        // The range is carried by the bounds: lower and upper are placed on verses 16 and 18 and
        // then handed to the key that is saved.
        CSwordVerseKey key(m_web);
        CSwordVerseKey lower(m_web);
        lower.key(QStringLiteral("John 3:16"));
        CSwordVerseKey upper(m_web);
        upper.key(QStringLiteral("John 3:18"));
        key.setLowerBound(lower);
        key.setUpperBound(upper);
        CExportManager manager(QString(), true, QStringLiteral("Saving"), everything(), lines());
        SaveAs answer(path("range.html"));
        QVERIFY(manager.saveKey(&key, CExportManager::FormatHtml, true));
        QVERIFY(answer.answered());
        QTextCodec::setCodecForLocale(locale);

        const QByteArray bytes = readBytes(path("range.html"));
        // The state counts byte sequences that are not UTF-8, so zero invalid characters shows
        // that the bytes really have this encoding, not merely that they could be decoded somehow.
        QTextCodec::ConverterState state;
        const QString html = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        QCOMPARE(state.invalidChars, 0);
        // Markup can split a sentence, so the tags are taken out before the verses are searched
        // for as connected text.
        const QString text = QString(html).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        for (const QString& verse : {QStringLiteral("For God so loved the world"),
                                     QStringLiteral("For God didn\u2019t send his Son"), // a character Latin-1 lacks
                                     QStringLiteral("He who believes in him is not judged")})
            QVERIFY2(text.contains(verse), qPrintable(verse));
        // These are searched for in the HTML with its tags. The options for them were on, yet a
        // saved file must not carry them.
        for (const char* markup : {"class=\"footnote\"", "lemma=", "morph=", "crossrefs=", "strongs://"})
            QVERIFY2(!html.contains(QLatin1String(markup)), markup);
    }

    // With the last argument false the keys are written without the text of their verses: three
    // keys give three lines of names.
    void plainKeyList() {
        CExportManager manager(QString(), false, QString(), everything(), lines());
        sword::ListKey list;
        list << sword::VerseKey("John 3:16") << sword::VerseKey("John 3:17") << sword::VerseKey("Romans 5:8");
        SaveAs answer(path("list.txt"));
        QVERIFY(manager.saveKeyList(&list, m_kjv, CExportManager::FormatText, false));
        // no progress dialog means nobody cancelled
        QCOMPARE(QString::fromLocal8Bit(readBytes(path("list.txt"))),
                 QStringLiteral("John 3:16\nJohn 3:17\nRomans 5:8\n"));
    }

    // Latin-1 does have the è, as the single byte E8. Written that way, it would not be valid
    // UTF-8, and the name would no longer match after fromUtf8 below.
    void keyListWhateverTheLocale() {
        QTextCodec* locale = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        CSwordModuleInfo* lexicon = CPointers::backend()->findModuleByName(QStringLiteral("LmTestLex"));
        QVERIFY(lexicon);
        CExportManager manager(QString(), false, QString(), everything(), lines());
        sword::ListKey list;
        // SWKey takes plain bytes, so the u8 prefix fixes the encoding whatever the compiler's
        // execution character set is.
        list << sword::SWKey(u8"Gen\u00E8se") << sword::SWKey("02316");
        SaveAs answer(path("names.html"));
        // The result is kept and checked after the codec is back, because a failing QVERIFY leaves
        // the function at once.
        const bool saved = manager.saveKeyList(&list, lexicon, CExportManager::FormatHtml, false);
        QTextCodec::setCodecForLocale(locale);
        QVERIFY(saved);
        const QString html = QString::fromUtf8(readBytes(path("names.html")));
        QVERIFY2(html.contains(QStringLiteral("<span class=\"entryname\" dir=\"ltr\">Gen\u00E8se</span>")), qPrintable(html));
    }

    // Both keys name the same verse, so the heading must appear twice, and the differing wording
    // shows that each key was read from its own work.
    void keyListOfSeveralWorks() {
        CExportManager manager(QString(), false, QString(), everything(), lines());
        CSwordVerseKey a(m_kjv);
        a.key(QStringLiteral("John 3:16"));
        CSwordVerseKey b(m_web);
        b.key(QStringLiteral("John 3:16"));
        // The list holds pointers to keys on the stack, which live until the function ends.
        QList<CSwordKey*> keys{&a, &b};
        SaveAs answer(path("keys.txt"));
        QVERIFY(manager.saveKeyList(keys, CExportManager::FormatText, true));
        const QString text = QString::fromLocal8Bit(readBytes(path("keys.txt")));
        QCOMPARE(text.count(QLatin1String("John 3:16:\n")), 2);
        QVERIFY(text.contains(QLatin1String("whosoever believeth in him")));
        QVERIFY(text.contains(QLatin1String("whoever believes in him")));
    }

    // The answer No has to make saveKey return false and leave the old bytes alone, so the file
    // must not be truncated before the question is settled.
    void refusedOverwrite() {
        QFile existing(path("keep.html"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        // Closing flushes the three bytes to disk, so the file is complete before the save dialog
        // meets it.
        existing.close();
        CSwordVerseKey key(m_kjv);
        key.key(QStringLiteral("John 3:16"));
        CExportManager manager(QString(), true, QString(), everything(), lines());
        SaveAs answer(path("keep.html"), QMessageBox::No);
        QVERIFY(!manager.saveKey(&key, CExportManager::FormatHtml, true));
        QVERIFY(answer.boxAnswered());
        QCOMPARE(readBytes(path("keep.html")), QByteArray("old"));
    }

    // A write that fails must return false and also bring up a message box, which is answered with
    // Ok.
    void failedWrite() {
        CSwordVerseKey key(m_kjv);
        key.key(QStringLiteral("John 3:16"));
        CExportManager manager(QString(), true, QString(), everything(), lines());
        SaveAs answer(QStringLiteral("/proc/lumora-out.html"), QMessageBox::Ok); // nothing can be made there
        QVERIFY(!manager.saveKey(&key, CExportManager::FormatHtml, true));
        QVERIFY(answer.boxAnswered());
    }

    // A name typed without suffix gets the one of the chosen filter.
    void typedNameGetsTheFilterSuffix_data() {
        // The format travels as an int, which QtTest can store without the enum being declared as
        // a meta type; the test casts it back.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("allFiles"); // the user picks "All files" first
        QTest::addColumn<QString>("written");
        QTest::newRow("HTML") << int(CExportManager::FormatHtml) << "verse" << false << "verse.html";
        QTest::newRow("text") << int(CExportManager::FormatText) << "verse" << false << "verse.txt";
        // A suffix the user typed counts even if it is not the filter's usual one, so the result
        // must not be "verse.htm.html".
        QTest::newRow("own suffix kept") << int(CExportManager::FormatHtml) << "verse.htm" << false << "verse.htm";
        QTest::newRow("all files: as typed") << int(CExportManager::FormatText) << "plain" << true << "plain";
    }
    void typedNameGetsTheFilterSuffix() {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(bool, allFiles);
        QFETCH(QString, written);
        // A folder of its own for each row, so that the listing at the end holds nothing but the
        // file this row wrote.
        QTemporaryDir folder(QDir::tempPath() + "/lumora-suffix-XXXXXX");
        QVERIFY(folder.isValid());
        CSwordVerseKey key(m_kjv);
        key.key(QStringLiteral("John 3:16"));
        CExportManager manager(QString(), false, QString(), everything(), lines());
        // Runs while saveKey is blocked in the dialog. The captured locals are used by reference,
        // which works because they were all created earlier in this function and still exist then.
        testkit::ModalAnswer answer([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            // Another modal window, such as an error box, is closed so that the test can go on to
            // its checks instead of hanging.
            if (!dialog) {
                w->close();
                return;
            }
            dialog->setDirectory(folder.path());
            if (allFiles) {
                // These object names belong to Qt's own file dialog; a native dialog of the
                // platform has no such children. One step down moves from the preselected filter
                // to the next entry.
                auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                types->setFocus();
                QTest::keyClick(types, Qt::Key_Down);
            }
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own handling still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(manager.saveKey(&key, CExportManager::Format(format), true));
        QVERIFY(answer.answered());
        // Comparing the whole listing also catches a second file written under another name.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
        QVERIFY(readBytes(folder.filePath(written)).contains("loved"));
    }

    // Rejecting the dialog makes saveKey return false, the same result as a failed write, so the
    // return value alone does not tell the two apart.
    void cancelledFileDialog() {
        CSwordVerseKey key(m_kjv);
        key.key(QStringLiteral("John 3:16"));
        CExportManager manager(QString(), true, QString(), everything(), lines());
        testkit::ModalAnswer cancel([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        QVERIFY(!manager.saveKey(&key, CExportManager::FormatHtml, true));
        QVERIFY(cancel.answered());
    }

    // The plain text is compared in full, including the heading line, the paragraph sign and the
    // final line break. The key list copied afterwards replaces it on the clipboard and must hold
    // the names without the verses. A null key has to be refused with false.
    void copy() {
        CSwordVerseKey key(m_kjv);
        key.key(QStringLiteral("John 3:16"));
        CExportManager manager(QString(), false, QString(), everything(), lines());
        QVERIFY(manager.copyKey(&key, CExportManager::FormatText, true));
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("John 3:16:\n\u00B6 For God so loved the world, that he gave his only begotten Son, that "
                                "whosoever believeth in him should not perish, but have everlasting life.\n"));

        sword::ListKey list;
        list << sword::VerseKey("John 3:16") << sword::VerseKey("John 3:17");
        QVERIFY(manager.copyKeyList(&list, m_kjv, CExportManager::FormatHtml, false));
        const QString html = QApplication::clipboard()->text();
        QVERIFY(html.contains(QLatin1String("<span class=\"entryname\" dir=\"ltr\">John 3:17</span>")));
        QVERIFY(!html.contains(QLatin1String("For God so loved")));
        QVERIFY(!manager.copyKey(nullptr, CExportManager::FormatText, true));
    }

    // The rows describe the same verses, John 3:16 to 18, to three print functions: as two end
    // points, as a hyperlink with a range and a single verse, and as a list of names. That is why
    // the checks on the text can be shared.
    void printToPdf_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("range") << "range";
        QTest::newRow("link") << "link";
        QTest::newRow("names") << "names";
    }

    void printToPdf() {
        QFETCH(QString, how);
        const QString pdf = m_dir.filePath(how + QStringLiteral(".pdf"));
        // The output file is set through a static function and so reaches beyond this manager; it
        // is set before printing and changed back afterwards, or later prints would go to the same
        // file.
        Printing::CPrinter::setPdfOutputFile(pdf);
        CExportManager manager(QString(), true, QString(), everything(), lines());
        if (how == QLatin1String("range"))
            QVERIFY(manager.printKey(m_kjv, QStringLiteral("John 3:16"), QStringLiteral("John 3:18"), lines(), everything()));
        else if (how == QLatin1String("link"))
            QVERIFY(manager.printByHyperlink(QStringLiteral("sword://Bible/engKJV2006eb/John 3:16-17, 3:18"), lines(),
                                             everything()));
        else
            QVERIFY(manager.printKeyList(QStringList{"John 3:16", "John 3:17", "John 3:18"}, m_kjv, lines(), everything()));
        Printing::CPrinter::setPdfOutputFile(QString());

        QProcess pdftotext;
        // The dash makes pdftotext write to standard output. The program must be installed: if it
        // cannot be started, waitForFinished returns false and the test fails there.
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        // Line breaks in the PDF depend on the page layout, so runs of white space are reduced to
        // single blanks before searching for phrases.
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        for (const char* verse : {"For God so loved the world", "For God sent not his Son", "He that believeth on him"})
            QVERIFY2(text.contains(QLatin1String(verse)), qPrintable(text));
        // The heading shortens the upper end to its verse number, since both ends lie in the same
        // chapter.
        if (how == QLatin1String("range"))
            QVERIFY(text.contains(QLatin1String("John 3:16 - 18 (engKJV2006eb)")));
        QVERIFY2(!text.contains(QLatin1String("G0025")), qPrintable(text)); // no Strong's numbers
    }

    // A link into a book that the default versification lacks, whose shown
    // name the library reads as Revelation 1:1.
    void linkIntoTheWorksOwnBooks() {
        const QString pdf = m_dir.filePath(QStringLiteral("greek.pdf"));
        Printing::CPrinter::setPdfOutputFile(pdf);
        CExportManager manager(QString(), true, QString(), everything(), lines());
        // Kept in a variable so that the output file is changed back before a failing check can
        // leave the function.
        const bool printed = manager.printByHyperlink(QStringLiteral("sword://Bible/engWEB2015eb/EsthGr 5:4"), lines(),
                                                      everything());
        Printing::CPrinter::setPdfOutputFile(QString());
        QVERIFY(printed);
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        // The verse's own words show that the reference was looked up in the work's versification.
        // The check below catches a detour through the shown name.
        QVERIFY2(text.contains(QLatin1String("You know all things")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("Revelation")), qPrintable(text));
    }

    // A link to an unknown work must be refused before a PDF is begun: the call returns false and
    // the file does not exist.
    void linkToAWorkNotInstalled() {
        const QString pdf = m_dir.filePath(QStringLiteral("none.pdf"));
        Printing::CPrinter::setPdfOutputFile(pdf);
        CExportManager manager(QString(), true, QString(), everything(), lines());
        const bool printed = manager.printByHyperlink(QStringLiteral("sword://Bible/LmNoSuchWork/John 3:16"), lines(),
                                                      everything());
        Printing::CPrinter::setPdfOutputFile(QString());
        QVERIFY(!printed);
        QVERIFY(!QFile::exists(pdf));
    }

    // Renders the page as a string without printing it, so the markup itself can be checked. John
    // 3:0 stands for the introduction of the chapter and must appear with the number 0.
    void printedPage() {
        using Item = Rendering::CTextRendering::KeyTreeItem;
        Printing::CPrinter printer(nullptr, lines(), everything());
        QList<Item*> tree{new Item(QStringLiteral("John 3:0"), m_kjv, Item::Settings()),
                          new Item(QStringLiteral("John 3:1"), m_kjv, Item::Settings()),
                          new Item(QStringLiteral("John 3:16"), m_web, Item::Settings())};
        const QString page = printer.renderKeyTree(tree);
        // The items were made here and are deleted here; the page is a string of its own and no
        // longer needs them.
        qDeleteAll(tree);
        QVERIFY(page.contains(QLatin1String("<body class=\"printer\"")));
        QVERIFY(page.contains(QLatin1String("lang=\"unknown\"")));
        // verse numbers as plain text, introductions named too, no links, no table of works
        QVERIFY(page.contains(QLatin1String("<span class=\"entryname\" dir=\"ltr\">0</span>")));
        QVERIFY(page.contains(QLatin1String("<span class=\"entryname\" dir=\"ltr\">16</span>")));
        for (const char* absent : {"<a ", "<table", "<th", "lemma=", "class=\"footnote\"", "class=\"sectiontitle\""})
            QVERIFY2(!page.contains(QLatin1String(absent)), absent);
    }
};

QTEST_MAIN(TestExportManager)
#include "tst_cexportmanager.moc"
