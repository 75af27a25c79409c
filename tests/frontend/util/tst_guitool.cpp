/*
 * Exercises plain-text saving, the explanation label and the M-width helper of util::tool with Qt
 * Test, using real files and real modal boxes. A _data slot supplies the rows for the test slot of
 * the same name. Since savePlainFile blocks while a message box is open, a test that expects one
 * creates its ModalAnswer before the call and reads answered() and seenText() afterwards. The two
 * failure tests save inside a forked child, so their findings come back as bits of its exit code.
 */
#include "testkit/gui/modal.h"
#include "testkit/restricted.h"
#include "testkit/testkit.h"
#include "util/gui/tool.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

namespace {

using testkit::readBytes;

// A short write counts as failure, and Truncate drops whatever the file held before.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QTextCodec* utf8() { return QTextCodec::codecForName("UTF-8"); }

} // namespace

class TestGuiTool : public QObject {
    Q_OBJECT
private slots:
    void writesWithCodec_data();
    void writesWithCodec();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void unwritableFolderKeepsOldFile();
    void fullDiskKeepsOldFile();
    void explanationLabel_data();
    void explanationLabel();
    void mWidth();
};

void TestGuiTool::writesWithCodec_data() {
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    // The literal is split before the final e because a hex escape swallows every hex digit that
    // follows, so \x9fe would be one oversized value. The same word takes seven bytes here and
    // five in the Latin-1 row.
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f" "e");
    QTest::newRow("Latin-1") << QByteArray("ISO-8859-1") << QByteArray("Gr\xfc\xdf" "e");
}

void TestGuiTool::writesWithCodec() {
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString file = dir.path() + "/out.txt";
    QVERIFY(util::tool::savePlainFile(file, QString::fromUtf8("Grüße"), false, QTextCodec::codecForName(codec)));
    QCOMPARE(readBytes(file), bytes);
    // Listing hidden files too makes a temporary file left beside out.txt fail the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
}

void TestGuiTool::overwriteQuestion_data() {
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    // In the answer column 0 means that no box is expected, -1 closes the box without pressing a
    // button, and other values are the standard button to press.
    QTest::newRow("forced, no question") << true << 0 << true;
    QTest::newRow("answer no") << false << int(QMessageBox::No) << false;
    QTest::newRow("answer yes") << false << int(QMessageBox::Yes) << true;
    QTest::newRow("closed unanswered") << false << -1 << false;
}

void TestGuiTool::overwriteQuestion() {
    QFETCH(bool, force);
    QFETCH(int, answer);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString file = dir.path() + "/out.txt";
    QVERIFY(writeBytes(file, "old"));
    // The waiter must exist before the save, which does not return while its box is open. For the
    // forced row it still presses Yes, so an unexpected box would be closed and then caught by the
    // answered() check instead of hanging the test.
    std::unique_ptr<testkit::ModalAnswer> box(
        answer < 0 ? new testkit::ModalAnswer([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }, 1000)
                   : testkit::answerNextMessageBox(answer ? QMessageBox::StandardButton(answer) : QMessageBox::Yes,
                                                   1000));
    QCOMPARE(util::tool::savePlainFile(file, QStringLiteral("new"), force, utf8()), written);
    QCOMPARE(readBytes(file), written ? QByteArray("new") : QByteArray("old"));
    QCOMPARE(box->answered(), !force);
    if (!force)
        QVERIFY2(box->seenText().contains(QStringLiteral("The file already exists.")), qPrintable(box->seenText()));
}

void TestGuiTool::unwritableFolderKeepsOldFile() {
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lumora-XXXXXX"));
    QVERIFY(testkit::openForOthers(dir.path()));
    const QString file = dir.path() + "/out.txt";
    QVERIFY(writeBytes(file, "old"));
    // The old file has to be written before the folder loses its write permission. The owner's
    // write bit goes as well, because a run by an ordinary user leaves the child as the folder's
    // owner.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                  | QFile::ExeOther));
    // Bit 1 means saved, 2 box answered and 4 expected text seen. The wanted result is 6: a
    // refused save that was reported with the right message.
    const int rc = testkit::runUnprivileged([&]() {
        std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::Ok));
        const bool saved = util::tool::savePlainFile(file, QStringLiteral("new"), true, utf8());
        return (saved ? 1 : 0) | (box->answered() ? 2 : 0)
               | (box->seenText().contains(QStringLiteral("The file couldn't be saved.")) ? 4 : 0);
    });
    QCOMPARE(rc, 2 | 4);
    QCOMPARE(readBytes(file), QByteArray("old"));
    // Deleting a file needs write permission on its folder, so this lets QTemporaryDir clean up.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestGuiTool::fullDiskKeepsOldFile() {
    // The old file is written first, since nothing fits once the file system is full. A failure
    // there returns 16, which can't be mistaken for the expected 14.
    const int rc = testkit::runInSmallFileSystem(64, [](const QString& folder) {
        const QString file = folder + "/out.txt";
        if (!writeBytes(file, "old"))
            return 16;
        testkit::fillFileSystem(folder);
        std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::Ok));
        // These 100000 one-byte characters exceed the whole 64 KiB (65536 bytes) file system.
        const bool saved = util::tool::savePlainFile(file, QString(100000, QLatin1Char('x')), true, utf8());
        // Only the filler and the old file may remain, so a partly written temporary file clears
        // bit 8. The comparison relies on the default name order, which puts .filler first.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        return (saved ? 1 : 0) | (box->answered() ? 2 : 0) | (readBytes(file) == "old" ? 4 : 0)
               | (left == QStringList{".filler", "out.txt"} ? 8 : 0);
    });
    // Only a child that could not set itself up gives a negative result; one that crashes gives
    // 128 or more and fails the comparison below.
    if (rc < 0)
        QSKIP("no private mount namespace for a small file system");
    QCOMPARE(rc, 2 | 4 | 8);
}

void TestGuiTool::explanationLabel_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Rich text collapses runs of spaces, so the separator needs white-space:pre to keep two on
    // each side of the dash. The other rows check that a lone part gets no separator.
    QTest::newRow("both") << "Head" << "Explained"
                          << "<b>Head</b><span style=\"white-space:pre\">  -  </span><small>Explained</small>";
    QTest::newRow("no heading") << "" << "Explained" << "<small>Explained</small>";
    QTest::newRow("no explanation") << "Head" << "" << "<b>Head</b>";
}

void TestGuiTool::explanationLabel() {
    QFETCH(QString, heading);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QWidget parent;
    QLabel* const label = util::tool::explanationLabel(&parent, heading, text);
    // Being a child of the parent, the label is deleted with it at the end of the test.
    QCOMPARE(label->parent(), &parent);
    QCOMPARE(label->text(), expected);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->margin(), 1);
    QCOMPARE(label->frameStyle(), int(QFrame::Box | QFrame::Sunken));
}

void TestGuiTool::mWidth() {
    QLabel label;
    QFont big = label.font();
    // A size of 40 pixels sets the label's font apart from the application font, so the last check
    // shows that the widget's own font is measured. A null widget falls back to the application
    // font.
    big.setPixelSize(40);
    label.setFont(big);
    QCOMPARE(util::tool::mWidth(&label, 3), QFontMetrics(big).horizontalAdvance(QStringLiteral("MMM")));
    QCOMPARE(util::tool::mWidth(nullptr, 2), QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("MM")));
    QVERIFY(util::tool::mWidth(&label, 3) > util::tool::mWidth(nullptr, 3));
}

// The tests create widgets, so they need the QApplication this macro sets up. The moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestGuiTool)
#include "tst_guitool.moc"
