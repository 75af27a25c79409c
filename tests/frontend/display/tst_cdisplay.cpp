/*
 * Drives the display base class through a small subclass that returns fixed text and writes down
 * each request as a string. Copying and saving are checked by their results on the clipboard and
 * on disk, links by the signals they cause, and the slots of the connections proxy by the recorded
 * requests. All of it runs on the fixture library, with the locale codec set to Latin-1 once at
 * the start, which the expected bytes of saved plain text rely on.
 */
#include "backend/config/clmconfig.h"
#include "frontend/display/cdisplay.h"
#include "frontend/display/cdisplayconnections.h"
#include "testkit/backend.h"
#include "testkit/gui/modal.h"
#include "testkit/gui/saveas.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

namespace {

using testkit::readBytes;

/// Answers its text per part and records what it is asked.
class RecordingDisplay : public CDisplay {
public:
    RecordingDisplay() : CDisplay(nullptr) {}
    // An empty selection but text for every other part, so a test can tell from the result which
    // part was asked for. Type and part are recorded as their enum numbers.
    QString text(TextType type, TextPart part) override {
        calls << QStringLiteral("text %1 %2").arg(type).arg(part);
        return part == Selection ? QString() : content;
    }
    void setText(const QString& t) override {
        // A null string is recorded as "null", which keeps it apart from an empty one.
        calls << QStringLiteral("setText %1").arg(t.isNull() ? "null" : t);
    }
    bool hasSelection() override { return false; }
    QWidget* view() override { return &label; }
    void selectAll() override { calls << "selectAll"; }
    bool print(TextPart part, const CSwordBackend::DisplayOptions& d,
               const CSwordBackend::FilterOptions& f) override {
        // Only one field of each options struct is recorded, enough to see that both structs were
        // passed on.
        calls << QStringLiteral("print %1 %2 %3").arg(part).arg(d.lineBreaks).arg(f.headings);
        return true;
    }
    void openFindTextDialog() override { calls << "find"; }
    // Mixes Greek with a Latin-1 letter, so that UTF-8 and Latin-1 give different bytes.
    QString content = QStringLiteral("Ἰησοῦς für alle");
    QStringList calls;
    QLabel label;
};

using testkit::SaveAs;

} // namespace

class TestCDisplay : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary()}));
        QVERIFY(m_dir.isValid());
        // a locale encoding that cannot hold Greek shows which codec wrote a file
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    }

    void copyPutsTextOnClipboard() {
        RecordingDisplay d;
        QVERIFY(d.copy(CDisplay::PlainText, CDisplay::All));
        QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), d.content);
        // The text has to match the warning letter for letter, and the test also fails if the
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "copyign the selected text");
        d.connectionsProxy()->copySelection();
        // The display has no selected text, so the copy replaces the content put there above with
        // nothing.
        QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), QString());
    }

    void saveWritesOrReportsFailure_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("errorBox");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QString>("savedAs"); // when the dialog adds a suffix
        QTest::newRow("html as UTF-8") << int(CDisplay::HtmlText) << "page.html" << false << true << QByteArray("UTF-8")
                                       << "";
        QTest::newRow("plain in locale encoding") << int(CDisplay::PlainText) << "page.txt" << false << true
                                                  << QByteArray("ISO-8859-1") << "";
        QTest::newRow("html typed without suffix") << int(CDisplay::HtmlText) << "chapter" << false << true
                                                   << QByteArray("UTF-8") << "chapter.html";
        QTest::newRow("plain typed without suffix") << int(CDisplay::PlainText) << "notes" << false << true
                                                    << QByteArray("ISO-8859-1") << "notes.txt";
        // An empty file name stands for a cancelled dialog: nothing is saved and no error box is
        // expected.
        QTest::newRow("cancelled") << int(CDisplay::HtmlText) << "" << false << false << QByteArray() << "";
        // No file can be created under /proc, not even by root, so opening it for writing fails.
        QTest::newRow("write fails") << int(CDisplay::PlainText) << "/proc/lumora-page.txt" << true << false
                                     << QByteArray() << "";
    }
    void saveWritesOrReportsFailure() {
        QFETCH(int, type);
        QFETCH(QString, fileName);
        QFETCH(bool, errorBox);
        QFETCH(bool, saved);
        QFETCH(QByteArray, codec);
        QFETCH(QString, savedAs);
        // Absolute and empty names are kept as they are; others go into the temporary folder, so
        // "page.html" becomes a path inside m_dir.
        const QString path = fileName.startsWith('/') || fileName.isEmpty() ? fileName : m_dir.filePath(fileName);
        // Earlier rows leave their files in the shared folder, so a failed save is judged by the
        // count staying the same, not by an empty folder.
        const int filesBefore = QDir(m_dir.path()).entryList(QDir::Files).size();
        RecordingDisplay d;
        // Must be in place before save(), which returns only when its dialog has been answered.
        // NoButton means no message box is expected.
        SaveAs answer(path, errorBox ? QMessageBox::Ok : QMessageBox::NoButton);
        QCOMPARE(d.save(CDisplay::TextType(type), CDisplay::All), saved);
        QVERIFY(answer.answered());
        if (errorBox) {
            QVERIFY(answer.boxAnswered());
        }
        if (saved) {
            const QString written = savedAs.isEmpty() ? path : m_dir.filePath(savedAs);
            // The expected bytes are the content put through the named codec. In Latin-1 the Greek
            // letters are lost, so a plain text file written as UTF-8 would not match.
            QCOMPARE(readBytes(written), QTextCodec::codecForName(codec)->fromUnicode(d.content));
            // "chapter" must end up as chapter.html only, with no second file under the typed
            // name.
            if (!savedAs.isEmpty())
                QVERIFY(!QFileInfo::exists(path));
        } else {
            QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), filesBefore);
        }
    }

    void linksAreDecoded_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("key");
        QTest::newRow("bible link") << "sword://Bible/LmTestGBF/John 3:16" << "LmTestGBF" << "John 3:16";
        // The link holds only a language and a key, so the work has to come from the configured
        // Greek lexicon, which the test sets to LmTestLex.
        QTest::newRow("no work named: standard work") << "strongs://Greek/0025" << "LmTestLex" << "0025";
    }
    void linksAreDecoded() {
        QFETCH(QString, link);
        QFETCH(QString, module);
        QFETCH(QString, key);
        CLMConfig::set(CLMConfig::standardGreekLexicon, QStringLiteral("LmTestLex"));
        RecordingDisplay d;
        QSignalSpy clicked(d.connectionsProxy(), &CDisplayConnections::referenceClicked);
        QSignalSpy dropped(d.connectionsProxy(), &CDisplayConnections::referenceDropped);
        d.emitReferenceClicked(link);
        d.emitReferenceDropped(link);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().at(0).toString(), module);
        QCOMPARE(clicked.first().at(1).toString(), key);
        QCOMPARE(dropped.size(), 1);
        // The dropped signal has the key as its first argument, the clicked signal the work and
        // then the key.
        QCOMPARE(dropped.first().at(0).toString(), key);
    }

    void connectionSlotsReachTheDisplay() {
        RecordingDisplay d;
        CDisplayConnections* const c = d.connectionsProxy();
        // Set to 1 for printAll() only. The default options of the next print are recorded as 0 0,
        // so the two calls cannot be mixed up.
        CSwordBackend::DisplayOptions dOpts;
        dOpts.lineBreaks = 1;
        CSwordBackend::FilterOptions fOpts;
        fOpts.headings = 1;
        c->selectAll();
        c->printAll(dOpts, fOpts);
        c->printAnchorWithText(CSwordBackend::DisplayOptions(), CSwordBackend::FilterOptions());
        c->clear();
        c->openFindTextDialog();
        c->copyAnchorOnly();
        c->copyAnchorTextOnly();
        c->copyAnchorWithText();
        c->zoomIn();
        c->zoomOut();
        // Read as "print part lineBreaks headings" and "text type part": printing everything is
        // part 0, and the three anchor copies ask for type 1 with parts 2, 3 and 4. The two zoom
        // calls leave no entry.
        const QStringList expected = {"selectAll", "print 0 1 1", "print 4 0 0", "setText null", "find",
                                      "text 1 2",  "text 1 3",    "text 1 4"};
        QCOMPARE(d.calls, expected);
        QVERIFY(d.getCurrentNodeInfo().isEmpty());
    }
};

QTEST_MAIN(TestCDisplay)
#include "tst_cdisplay.moc"
