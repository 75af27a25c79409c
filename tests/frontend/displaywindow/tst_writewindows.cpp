// The editing windows of personal commentaries in a real main window: what is
// typed is stored under the verse it was written for, whatever moves the key.
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QWebFrame>
#include <QWebView>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/chtmlwritedisplay.h"
#include "frontend/display/cplainwritedisplay.h"
#include "frontend/displaywindow/cbiblereadwindow.h"
#include "frontend/displaywindow/chtmlwritewindow.h"
#include "frontend/displaywindow/cplainwritewindow.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/display/lmfontsizewidget.h"
#include "frontend/display/lmhtmlreaddisplay.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmmimedata.h"
#include "frontend/profile/cprofilewindow.h"
#include "lumora.h"
#include "testkit/gui/mainwindow.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

#include <memory>

namespace {

// Gives an empty string when the variable is unset; initTestCase checks for that first, so no test
// goes on to copy from a path without a root.
QString brokenLibrary() { return QString::fromLocal8Bit(qgetenv("LUMORA_BROKEN_FIXTURES")); }

/// Answers the message boxes that come up, in order, with the given buttons,
/// and records the title and text of each.
class Answers {
public:
    // The boxes are modal, so the code under test waits inside the box's own event loop; this
    // timer fires in that loop and looks every 20 ms for an active message box. An object of this
    // class must therefore exist before the call that brings up the box.
    explicit Answers(QList<QMessageBox::StandardButton> buttons) : m_buttons(std::move(buttons)) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box may still be the active one on the next tick while it closes, so m_last keeps
            // it from taking two answers. With no buttons left the timer returns before it records
            // anything; a test that expects no box therefore passes a spare button, so that an
            // unexpected box is both recorded and closed.
            if (!box || box == m_last || m_buttons.isEmpty())
                return;
            m_last = box;
            // Recorded before the click, because the click closes the box. The form is title, bar,
            // text, for example "Save Text? | Save changed text?", and the tests compare or search
            // that string.
            m_seen << box->windowTitle() + " | " + box->text();
            // One answer is used up for each box, even if the box has no such button. In that case
            // it is rejected, so that the call waiting for it returns.
            if (QAbstractButton* b = box->button(m_buttons.takeFirst()))
                b->click();
            else
                box->reject();
        });
        m_timer.start();
    }
    const QStringList& seen() const { return m_seen; }

private:
    QList<QMessageBox::StandardButton> m_buttons;
    QStringList m_seen;
    // A QPointer turns null when its box is destroyed, so a later box that happens to get the same
    // address still counts as a new one.
    QPointer<QMessageBox> m_last;
    // Declared last and so destroyed first: the timer, whose lambda uses the other members, is
    // gone before they are.
    QTimer m_timer;
};

// Reads the entry through a fresh key of the backend, not through a window, so it shows what was
// stored and not what an editor holds. The text "<no work>" tells a missing work from an entry
// that is empty.
QString stored(const QString& work, const QString& key) {
    CSwordModuleInfo* m = CPointers::backend()->findModuleByName(work);
    if (!m)
        return "<no work>";
    std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(m));
    k->key(key);
    return k->rawText();
}

// Writes past the windows, straight to the work. The tests use it to prepare entries before a
// window loads them, and to play another program that changes an entry while a window shows it. A
// failed check returns from this helper only: QtTest marks the test as failed, but the caller runs
// on.
void store(const QString& work, const QString& key, const QString& text) {
    CSwordModuleInfo* m = CPointers::backend()->findModuleByName(work);
    QVERIFY(m && m->isWritable());
    std::unique_ptr<CSwordKey> k(CSwordKey::createInstance(m));
    k->key(key);
    m->write(k.get(), text);
}

// This cast and the next give two views of the same widget: CWriteDisplay for the modified state,
// QTextEdit for text, cursor and key events. Either is null if the window's display is not of that
// type.
CWriteDisplay* editorOf(CDisplayWindow* w) { return dynamic_cast<CWriteDisplay*>(w->displayWidget()); }
QTextEdit* textEditOf(CDisplayWindow* w) { return dynamic_cast<QTextEdit*>(w->displayWidget()); }

/// Types the text at the end of the editor, as a user does.
void typeInto(CDisplayWindow* w, const QString& text) {
    QTextEdit* edit = textEditOf(w);
    QVERIFY(edit);
    edit->setFocus();
    // Moving to the end first keeps the loaded text in front: " new" typed into "old four" gives
    // "old four new". The cursor move also drops a selection, which the first key would otherwise
    // replace.
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, text);
}

/// True when the picture shows something besides one colour.
bool notBlank(const QImage& image) {
    if (image.isNull())
        return false;
    // The corner pixel stands for the background, and each third pixel of each third row is
    // compared with it. A picture of 760 by 420 pixels gives 254 x 140 = 35560 samples, of which
    // more than 500 must differ; a few stray pixels do not pass.
    const QRgb first = image.pixel(0, 0);
    int other = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            other += image.pixel(x, y) != first;
    return other > 500;
}

} // namespace

// QtTest runs the private slots in the order they are declared: initTestCase once, cleanup after
// each test and after each data row, cleanupTestCase at the end. One main window and one library
// folder serve them all. The windows are closed between tests but stored entries stay, so a test
// that needs a certain text stores it first or uses a verse that no earlier test wrote to.
class TestWriteWindows : public QObject {
    Q_OBJECT

    Lumora* m_main = nullptr;
    CMDIArea* m_mdi = nullptr;
    // The folder of the copied library. The reload test takes it out of the library list and puts
    // it back, and the test of failed saves looks in it for an entry's file.
    QString m_personal;

    // The MDI area activates frames, not the windows inside them, so the frame that holds the
    // window is looked up first. Gives back the window whether or not a frame was found.
    CDisplayWindow* activate(CDisplayWindow* w) {
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            if (sub->widget() == w)
                m_mdi->setActiveSubWindow(sub);
        return w;
    }

    // Opens a new window at each call, even on an entry that another window shows already; several
    // tests need that. The key is set before the window is activated. Null when the work is not
    // found or the main window gives no window.
    CDisplayWindow* edit(const QString& work, const QString& key, bool html = false) {
        CSwordModuleInfo* m = CPointers::backend()->findModuleByName(work);
        if (!m)
            return nullptr;
        CDisplayWindow* w = html ? m_main->moduleEditHtml(m) : m_main->moduleEditPlain(m);
        if (w) {
            w->lookupKey(key);
            activate(w);
        }
        return w;
    }

    // The actions come from the window's own collection, so two windows on one entry can be asked
    // separately whether saving is enabled.
    static QAction* action(CDisplayWindow* w, const char* name) {
        return w->actionCollection()->action(QString::fromLatin1(name));
    }

    static void trigger(CDisplayWindow* w, const char* name) { testkit::triggerAction(w, name); }
    static QString artefact(const QString& name) { return testkit::artefact(name); }

private slots:
    void initTestCase() {
        QVERIFY(!brokenLibrary().isEmpty());
        // A library of two personal commentaries: a sound one and one whose
        // index names files outside its folder.
        m_personal = testkit::homeDir() + "/personal";
        QVERIFY(QDir().mkpath(m_personal + "/mods.d"));
        QVERIFY(QDir().mkpath(m_personal + "/modules/comments/rawfiles"));
        for (const char* conf : {"personal.conf", "goodpersonal.conf"})
            QVERIFY(QFile::copy(brokenLibrary() + "/mods.d/" + conf, m_personal + "/mods.d/" + conf));
        // With -a, cp takes the whole folder along with its links and modes as they stand; a plain
        // copy would follow or reset some of them.
        for (const char* dir : {"personal", "goodpersonal"})
            QCOMPARE(QProcess::execute("cp", {"-a", brokenLibrary() + "/modules/comments/rawfiles/" + dir,
                                              m_personal + "/modules/comments/rawfiles/"}),
                     0);
        // The copies must be complete by now: the checks below already ask the backend for both
        // works and for whether they can be written.
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary(), m_personal});
        QVERIFY((m_main = testkit::startMainWindow()));
        m_mdi = m_main->findChild<CMDIArea*>();
        QVERIFY(m_mdi);
        // Later tests rest on this pair: saves and deletes succeed in LmGoodPersonal and are
        // refused in LmBadPersonal. Were the states different, those tests would fail for reasons
        // hard to see.
        QVERIFY(CPointers::backend()->findModuleByName("LmGoodPersonal")->isWritable());
        QVERIFY(!CPointers::backend()->findModuleByName("LmBadPersonal")->isWritable());
    }

    void cleanup() {
        // A test may leave changed text behind, and closing its window then asks. Each No drops
        // the text of one window, so nothing unsaved reaches the library; four answers are at
        // hand. The object lives to the end of the function and so covers the wait below as well.
        Answers discard({QMessageBox::No, QMessageBox::No, QMessageBox::No, QMessageBox::No});
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            sub->close();
        // Closed frames leave the list only once the event loop has run, hence the wait. The next
        // test may count the windows from zero, as bookshelfEditMenuOpensTheEditors does.
        QTRY_VERIFY(m_mdi->subWindowList().isEmpty());
    }

    void cleanupTestCase() { delete m_main; }

    // Each row gives the entry as stored, the text the editor must show and the number of text
    // blocks. Only the exact form "<br />" starts a new block; other markup, even "<BR />" or
    // "<br>", is shown letter by letter.
    void plainEditorShowsTheStoredText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("lines");
        QTest::newRow("two lines") << "one<br />two" << "one\ntwo" << 2;
        QTest::newRow("three lines, one empty") << "a<br /><br />b" << "a\n\nb" << 3;
        QTest::newRow("capital tag is text") << "one<BR />two" << "one<BR />two" << 1;
        QTest::newRow("tag without slash is text") << "one<br>two" << "one<br>two" << 1;
        QTest::newRow("rich note is text")
            << "<p style=\" margin:0px;\">A <span style=\" font-weight:600;\">bold</span> word</p>"
            << "<p style=\" margin:0px;\">A <span style=\" font-weight:600;\">bold</span> word</p>" << 1;
        // a raw line break of the entry's file: a break within the line
        QTest::newRow("raw line break") << "<p>one</p>\n<p>two</p>" << "<p>one</p>\n<p>two</p>" << 1;
        // Both breaks look alike in the plain text, which is why the blocks are counted too: a, a
        // break inside the block, b, then a new block with c makes three visible lines but two
        // blocks.
        QTest::newRow("raw and stored line breaks") << "a\nb<br />c" << "a\nb\nc" << 2;
        // the editor's plain text shows a no-break space as a blank
        QTest::newRow("no-break space and entity") << QString("a\u00a0b&nbsp;c") << QString("a b&nbsp;c") << 1;
        QTest::newRow("plain text") << "just words" << "just words" << 1;
    }
    void plainEditorShowsTheStoredText() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(int, lines);
        // The display is made without a window or a parent, so this checks the conversion alone.
        CPlainWriteDisplay display(nullptr, nullptr);
        display.setText(stored);
        QCOMPARE(display.toPlainText(), shown);
        QCOMPARE(display.document()->blockCount(), lines);
        // The way back: plainText() must return exactly what setText() was given, for every row.
        // Otherwise opening an entry, adding a word and saving would also alter parts that nobody
        // touched.
        QCOMPARE(display.plainText(), stored);
    }

    void dropsInsertAtTheDropPosition() {
        CPlainWriteDisplay display(nullptr, nullptr);
        display.resize(400, 200);
        display.show();
        // The drop position is worked out from cursorRect and sent to the viewport, so the widget
        // must really be laid out and on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        display.setText("start<br />end");
        // the drop lands at the end of the first line
        const QPoint at = display.cursorRect(QTextCursor(display.document()->findBlockByNumber(0))).center()
                          + QPoint(display.fontMetrics().horizontalAdvance("start") + 2, 0);
        // Sends what a real drag sends: an enter event first, and the drop only if the display
        // accepted it. The result tells whether this kind of data is taken at all. The events do
        // not own the data, so the objects can live on the stack.
        auto drop = [&](QMimeData* data) {
            QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(display.viewport(), &enter);
            const bool accepted = enter.isAccepted();
            if (accepted) {
                QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(display.viewport(), &dropped);
            }
            return accepted;
        };
        LMMimeData bookmarks("engKJV2006eb", "Genesis 1:1", QString());
        // A bookmark of a work that is not installed stands between two good ones: it must be
        // passed over without a trace, and the one after it must still be inserted.
        bookmarks.appendBookmark("NoSuchWork", "Genesis 1:2", QString());
        bookmarks.appendBookmark("engKJV2006eb", "John 3:16", QString());
        QVERIFY(drop(&bookmarks));
        const QString verse1 = "In the beginning God created the heaven and the earth.";
        QVERIFY2(display.toPlainText().startsWith("start"), qPrintable(display.toPlainText()));
        // Each bookmark becomes its verse text, a line break, then the key and the work in
        // brackets and another line break. That the text still starts with "start" and finishes
        // with "end" shows that the drop went between them and not to the end of the text.
        QVERIFY2(display.toPlainText().contains(verse1 + "\n(Genesis 1:1, engKJV2006eb)\n"),
                 qPrintable(display.toPlainText()));
        QVERIFY(display.toPlainText().contains("For God so loved the world"));
        QVERIFY(display.toPlainText().contains("(John 3:16, engKJV2006eb)\n"));
        QVERIFY(!display.toPlainText().contains("NoSuchWork"));
        QVERIFY(display.toPlainText().endsWith("end"));
        // A drop counts as a change just as typing does; without that the dropped text could not
        // be saved and would be lost without a question.
        QVERIFY(display.isModified());

        display.setText("one two");
        QMimeData text;
        // Dropped text that looks like markup must stay as its letters, in line with how this
        // display shows stored markup.
        text.setText("<b>dropped</b>");
        QVERIFY(drop(&text));
        QVERIFY2(display.toPlainText().contains("<b>dropped</b>"), qPrintable(display.toPlainText()));
        QMimeData picture;
        picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile("/etc/hostname")});
        // Refused at the enter event already, so no drop is sent for a picture or for files; the
        // file named above is not opened by this test.
        QVERIFY(!drop(&picture));
        QVERIFY(!drop(&files));
    }

    void fontSizeBox() {
        LmFontSizeWidget box;
        QSignalSpy sizes(&box, &LmFontSizeWidget::fontSizeChanged);
        box.setFontSize(12);
        QCOMPARE(box.currentText(), QStringLiteral("12"));
        // takeLast also removes the signal from the spy. The later isEmpty check therefore proves
        // two things: 12 was announced once only, and the refused 13 was not announced at all.
        QCOMPARE(sizes.takeLast().first().toInt(), 12);
        box.setFontSize(13); // not a standard size: nothing changes
        QCOMPARE(box.currentText(), QStringLiteral("12"));
        QVERIFY(sizes.isEmpty());
        // a size typed and confirmed applies
        box.lineEdit()->selectAll();
        // The same number that setFontSize ignored is taken when the user types it: only setting
        // by code is bound to the listed sizes.
        QTest::keyClicks(box.lineEdit(), "13");
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        QCOMPARE(sizes.takeLast().first().toInt(), 13);
        QCOMPARE(box.fontSize(), 13);
    }

    void plainTextIsStoredInTheLibrarysForm() {
        // This verse must have no entry yet, since the text is typed without looking at what is
        // there and the exact stored line is compared below. No earlier test writes to it.
        CDisplayWindow* w = edit("LmGoodPersonal", "Genesis 1:1");
        QVERIFY(qobject_cast<CPlainWriteWindow*>(w));
        // Save and restore are enabled only while the editor holds a change: off after loading, on
        // after typing, off again after a save.
        QVERIFY(!action(w, "writeWindow_saveText")->isEnabled());
        QVERIFY(!action(w, "writeWindow_restoreText")->isEnabled());
        QTextEdit* editor = textEditOf(w);
        editor->setFocus();
        QTest::keyClicks(editor, "one");
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "two");
        QVERIFY(action(w, "writeWindow_saveText")->isEnabled());
        QVERIFY(action(w, "writeWindow_restoreText")->isEnabled());
        trigger(w, "writeWindow_saveText");
        QVERIFY(!editorOf(w)->isModified());
        QVERIFY(!action(w, "writeWindow_saveText")->isEnabled());
        QVERIFY(!action(w, "writeWindow_restoreText")->isEnabled());

        // read back by the library's own tool
        const testkit::Run run = testkit::runProgram("mod2imp", {"LmGoodPersonal"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split('\n');
        const int at = lines.indexOf("$$$Genesis 1:1");
        QVERIFY2(at >= 0, qPrintable(run.out.left(300)));
        QCOMPARE(lines.value(at + 1), QStringLiteral("one<br />two"));
        QCOMPARE(lines.value(at + 2), QStringLiteral("$$$Genesis 1:2"));

        // closing a saved window asks nothing
        Answers none({});
        QVERIFY(w->close());
        QVERIFY(none.seen().isEmpty());
    }

    void aRichNoteKeepsItsMarkupInThePlainEditor() {
        CDisplayWindow* rich = edit("LmGoodPersonal", "Romans 8:28", true);
        auto* display = dynamic_cast<CHTMLWriteDisplay*>(rich->displayWidget());
        QVERIFY(display);
        // The bold action is a child of the display while the colour control is a widget on the
        // window's format toolbar, so the two are looked up in different places.
        QAction* bold = display->findChild<QAction*>("formatBold");
        QWidget* colour = rich->formatToolBar()->findChild<QWidget*>("formatColor");
        QVERIFY(bold && colour);
        QTextEdit* editor = textEditOf(rich);
        editor->setFocus();
        QTest::keyClicks(editor, "A ");
        bold->trigger();
        QTest::keyClicks(editor, "bold");
        // The second trigger turns bold off again, so that only the one word is bold and the
        // pattern below can demand that its span closes right after it.
        bold->trigger();
        QTest::keyClicks(editor, " and a ");
        {
            // Set up before the click, because the click opens the dialog. A colour dialog gets
            // red and is accepted; any other dialog is rejected so that the test does not hang on
            // it. The block ends the helper's life before the typing goes on.
            testkit::ModalAnswer red([](QWidget* w) {
                auto* dialog = qobject_cast<QColorDialog*>(w);
                if (dialog)
                    dialog->setCurrentColor(Qt::red);
                if (auto* d = qobject_cast<QDialog*>(w))
                    dialog ? d->accept() : d->reject();
            });
            QTest::mouseClick(colour, Qt::LeftButton);
            QVERIFY(red.answered());
        }
        QTest::keyClicks(editor, "red");
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "word.");
        trigger(rich, "writeWindow_saveText");
        const QString note = stored("LmGoodPersonal", "Romans 8:28");
        // Bold may be written as 600, as 700 or as a word, and other properties may follow it in
        // the style, so the pattern leaves room for both.
        QVERIFY2(note.contains(QRegularExpression("font-weight:\\s*(600|700|bold)[^\"]*\">bold</span>")),
                 qPrintable(note));
        QVERIFY2(note.contains(QRegularExpression("color:#ff0000;[^\"]*\">red</span>")), qPrintable(note));
        QVERIFY2(note.contains("</p>\n<p"), qPrintable(note)); // two paragraphs, a raw line break between
        // Closing the frame and waiting makes sure that the plain window below loads the note from
        // the library and is the only editor on it.
        rich->parentWidget()->close();
        QTRY_VERIFY(m_mdi->subWindowList().isEmpty());

        // the plain editor shows the markup as text and stores only what is typed
        CDisplayWindow* plain = edit("LmGoodPersonal", "Romans 8:28");
        QTextEdit* plainEditor = textEditOf(plain);
        QVERIFY2(plainEditor->toPlainText().contains("\">bold</span>"), qPrintable(plainEditor->toPlainText()));
        QCOMPARE(plainEditor->toPlainText(), note);
        QVERIFY(!editorOf(plain)->isModified());
        typeInto(plain, " More");
        // Shift+Return makes a break within the block, not a new block, unlike the plain Return in
        // plainTextIsStoredInTheLibrarysForm. A typed one must be stored as "<br />" too, while
        // the raw line break already in the note must stay raw; the comparison with the note plus
        // " More<br />last line" checks both at once.
        QTest::keyClick(plainEditor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(plainEditor, "last line");
        trigger(plain, "writeWindow_saveText");
        QCOMPARE(stored("LmGoodPersonal", "Romans 8:28"), note + " More<br />last line");
        QVERIFY(!editorOf(plain)->isModified());
    }

    void editorsOnOneEntryFollowEachOthersSaves() {
        // Stored before the windows open, so that all of them load the same starting text. The
        // window on the next verse is there to show that a save reaches only windows on the same
        // entry.
        store("LmGoodPersonal", "John 3:16", "first note");
        store("LmGoodPersonal", "John 3:17", "next verse");
        CDisplayWindow* plain = edit("LmGoodPersonal", "John 3:16");
        CDisplayWindow* rich = edit("LmGoodPersonal", "John 3:16", true);
        CDisplayWindow* neighbour = edit("LmGoodPersonal", "John 3:17");
        QCOMPARE(textEditOf(rich)->toPlainText(), QStringLiteral("first note"));
        CDisplayWindow* reader =
            m_main->createReadDisplayWindow(CPointers::backend()->findModuleByName("LmGoodPersonal"), "John 3:16");
        QVERIFY(reader);
        auto* page = dynamic_cast<LmHtmlReadDisplay*>(reader->displayWidget());
        QVERIFY(page);
        // The reading window fills its page through the event loop, so its text is waited for; the
        // editors are compared at once.
        QTRY_VERIFY2(page->mainFrame()->toPlainText().contains("first note"), qPrintable(page->mainFrame()->toPlainText()));

        // a save shows in the other window on the entry, which holds no change
        activate(plain);
        typeInto(plain, " from plain");
        trigger(plain, "writeWindow_saveText");
        QCOMPARE(stored("LmGoodPersonal", "John 3:16"), QStringLiteral("first note from plain"));
        QCOMPARE(textEditOf(rich)->toPlainText(), QStringLiteral("first note from plain"));
        // The text that follows another window's save is loaded text and not a change of this
        // window: it must not enable saving or bring up a question later.
        QVERIFY(!editorOf(rich)->isModified());
        QVERIFY(!action(rich, "writeWindow_saveText")->isEnabled());
        QCOMPARE(textEditOf(neighbour)->toPlainText(), QStringLiteral("next verse"));
        // so does a reading window on the chapter
        QTRY_VERIFY2(page->mainFrame()->toPlainText().contains("first note from plain"),
                     qPrintable(page->mainFrame()->toPlainText()));

        activate(rich);
        typeInto(rich, " and rich");
        trigger(rich, "writeWindow_saveText");
        const QString richNote = stored("LmGoodPersonal", "John 3:16");
        QVERIFY2(richNote.contains("first note from plain and rich"), qPrintable(richNote));
        // The rich window stores HTML, and the plain window shows that markup letter by letter. So
        // it is compared with the stored entry and not with the words as typed.
        QCOMPARE(textEditOf(plain)->toPlainText(), richNote);
        QVERIFY(!editorOf(plain)->isModified());

        // both hold changes: the first save keeps the other's changes, whose
        // save asks before it replaces the entry
        typeInto(plain, " P");
        typeInto(rich, " R");
        {
            // The spare No is there so that an unexpected box would be recorded and closed; with
            // an empty list it would stay open and block the test.
            Answers none({QMessageBox::No});
            trigger(rich, "writeWindow_saveText");
            QVERIFY(none.seen().isEmpty());
        }
        const QString fromRich = stored("LmGoodPersonal", "John 3:16");
        QVERIFY2(fromRich.contains("and rich R"), qPrintable(fromRich));
        QCOMPARE(textEditOf(plain)->toPlainText(), richNote + " P");
        QVERIFY(editorOf(plain)->isModified());
        const QString question = "Entry Changed | <qt>The entry John 3:16 was changed, in another window or "
                                 "by another program, since this window showed it. Replace it with the "
                                 "text of this window?</qt>";
        {
            // A No must leave everything as it was: the entry keeps the rich window's text, and
            // the plain window keeps its own, still marked as changed, so that the user can try
            // again.
            Answers answers({QMessageBox::No});
            trigger(plain, "writeWindow_saveText");
            QCOMPARE(answers.seen(), QStringList{question});
        }
        QCOMPARE(stored("LmGoodPersonal", "John 3:16"), fromRich);
        QCOMPARE(textEditOf(plain)->toPlainText(), richNote + " P");
        QVERIFY(editorOf(plain)->isModified());
        QVERIFY(action(plain, "writeWindow_saveText")->isEnabled());
        {
            // A Yes replaces the whole entry and merges nothing: the result is the earlier note
            // plus " P", and the " R" of the rich window is gone.
            Answers answers({QMessageBox::Yes});
            trigger(plain, "writeWindow_saveText");
            QCOMPARE(answers.seen(), QStringList{question});
        }
        QCOMPARE(stored("LmGoodPersonal", "John 3:16"), richNote + " P");
        QVERIFY(!editorOf(plain)->isModified());
        // the rich window, saved and so without changes, follows
        QVERIFY(!textEditOf(rich)->toPlainText().contains(" R"));
        QVERIFY(textEditOf(rich)->toPlainText().endsWith("P"));

        // a delete shows in the other window too
        {
            // No question here: the rich window holds no change and has followed the last save, so
            // the entry is the one it shows.
            Answers none({QMessageBox::No});
            trigger(rich, "writeWindow_deleteEntry");
            QVERIFY(none.seen().isEmpty());
        }
        QCOMPARE(stored("LmGoodPersonal", "John 3:16"), QString());
        QCOMPARE(textEditOf(plain)->toPlainText(), QString());
        QCOMPARE(textEditOf(neighbour)->toPlainText(), QStringLiteral("next verse"));
    }

    void changesByAnotherProgramAreNotReplacedUnasked() {
        const QString work = "LmGoodPersonal";
        store(work, "John 3:18", "loaded");
        CDisplayWindow* w = edit(work, "John 3:18");
        typeInto(w, " mine");
        // The order makes the conflict: the window loads "loaded", the user adds " mine", and only
        // then does the entry change underneath. The window must notice that the entry is no
        // longer the one it loaded.
        store(work, "John 3:18", "written by another program");
        // closing, moving on and saving all ask; kept, the text stays in the window
        {
            // Two boxes come in turn: whether to save the text, answered Yes, and whether to
            // replace the changed entry, answered No. A save that the user calls off counts as not
            // done, so the window may not close.
            Answers answers({QMessageBox::Yes, QMessageBox::No});
            QVERIFY(!w->parentWidget()->close());
            QCOMPARE(answers.seen().size(), 2);
            QVERIFY2(answers.seen().at(1).startsWith("Entry Changed | "), qPrintable(answers.seen().at(1)));
        }
        {
            Answers answers({QMessageBox::Yes, QMessageBox::No});
            // The same pair of answers on the way to another verse: the key must stay at John
            // 3:18, because moving on would load the other entry over the unsaved text.
            w->lookupKey("John 3:19");
            QCOMPARE(answers.seen().size(), 2);
            QVERIFY(answers.seen().at(1).startsWith("Entry Changed | "));
        }
        QCOMPARE(w->key()->key(), QStringLiteral("John 3:18"));
        QCOMPARE(stored(work, "John 3:18"), QStringLiteral("written by another program"));
        QCOMPARE(textEditOf(w)->toPlainText(), QStringLiteral("loaded mine"));
        QVERIFY(editorOf(w)->isModified());
        {
            // The save action goes straight to the question about replacing; the first question of
            // the two cases above belongs to closing and moving on only.
            Answers answers({QMessageBox::Yes});
            trigger(w, "writeWindow_saveText");
            QCOMPARE(answers.seen().size(), 1);
        }
        QCOMPARE(stored(work, "John 3:18"), QStringLiteral("loaded mine"));
        QVERIFY(!editorOf(w)->isModified());
        // what the window saved itself is no change from elsewhere
        typeInto(w, " again");
        {
            Answers none({QMessageBox::No});
            trigger(w, "writeWindow_saveText");
            QVERIFY(none.seen().isEmpty());
        }
        QCOMPARE(stored(work, "John 3:18"), QStringLiteral("loaded mine again"));

        // a delete asks too
        store(work, "John 3:18", "newer");
        {
            Answers answers({QMessageBox::No});
            trigger(w, "writeWindow_deleteEntry");
            QCOMPARE(answers.seen().size(), 1);
            QVERIFY2(answers.seen().first().contains("Delete it all the same?"), qPrintable(answers.seen().first()));
        }
        QCOMPARE(stored(work, "John 3:18"), QStringLiteral("newer"));
        {
            Answers answers({QMessageBox::Yes});
            trigger(w, "writeWindow_deleteEntry");
            QCOMPARE(answers.seen().size(), 1);
        }
        QCOMPARE(stored(work, "John 3:18"), QString());
        QCOMPARE(textEditOf(w)->toPlainText(), QString());
    }

    void restoreAndDelete() {
        store("LmGoodPersonal", "Genesis 1:3", "kept note");
        CDisplayWindow* w = edit("LmGoodPersonal", "Genesis 1:3");
        QCOMPARE(textEditOf(w)->toPlainText(), QStringLiteral("kept note"));
        typeInto(w, " and more");
        // Restoring brings back the stored text and clears the modified state, so both actions
        // turn off as they do after a save.
        trigger(w, "writeWindow_restoreText");
        QCOMPARE(textEditOf(w)->toPlainText(), QStringLiteral("kept note"));
        QVERIFY(!action(w, "writeWindow_saveText")->isEnabled());
        QVERIFY(!action(w, "writeWindow_restoreText")->isEnabled());

        // An entry that nobody else has changed is deleted without a question, and the emptied
        // editor counts as unchanged.
        trigger(w, "writeWindow_deleteEntry");
        QCOMPARE(stored("LmGoodPersonal", "Genesis 1:3"), QString());
        QCOMPARE(textEditOf(w)->toPlainText(), QString());
        QVERIFY(!editorOf(w)->isModified());

        // the synchronisation switch saves nothing
        typeInto(w, "unsaved");
        trigger(w, "commentary_syncWindow");
        QVERIFY(w->syncAllowed());
        QCOMPARE(stored("LmGoodPersonal", "Genesis 1:3"), QString());
    }

    void changedTextLandsUnderItsOwnVerse_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("answer");
        // Six ways to move a window's key, each with both answers, make twelve rows. All go from
        // Genesis 1:4 to 1:5, so one set of checks serves them all.
        for (const char* road : {"synchronised Bible", "typed reference", "main toolbar chooser",
                                 "verse scroller", "history", "D-Bus"}) {
            QTest::newRow(qPrintable(QString(road) + ", Yes")) << road << int(QMessageBox::Yes);
            QTest::newRow(qPrintable(QString(road) + ", No")) << road << int(QMessageBox::No);
        }
    }
    void changedTextLandsUnderItsOwnVerse() {
        QFETCH(QString, road);
        QFETCH(int, answer);
        store("LmGoodPersonal", "Genesis 1:4", "old four");
        store("LmGoodPersonal", "Genesis 1:5", "old five");
        auto* bible = qobject_cast<CBibleReadWindow*>(
            m_main->createReadDisplayWindow(CPointers::backend()->findModuleByName("engKJV2006eb"), "Genesis 1:3"));
        QVERIFY(bible);
        // Going back needs a past: for the history row the window opens on 1:5 and moves to 1:4
        // before anything is typed, so that one step back leads to 1:5 like the other roads. The
        // unchanged text makes that first move without a question.
        CDisplayWindow* w = edit("LmGoodPersonal", road == "history" ? "Genesis 1:5" : "Genesis 1:4");
        if (road == "history") {
            w->lookupKey("Genesis 1:4");
            QCOMPARE(textEditOf(w)->toPlainText(), QStringLiteral("old four"));
        }
        typeInto(w, " new");
        // Made before any road is taken, because the question comes up inside the call that moves
        // the key.
        Answers answers({QMessageBox::StandardButton(answer)});
        if (road == "synchronised Bible") {
            // The commentary follows only once its switch is on, and the Bible must be a different
            // verse before the move: it opened on 1:3 and now goes to 1:5.
            action(w, "commentary_syncWindow")->setChecked(true);
            activate(bible);
            bible->lookupKey("Genesis 1:5");
        } else if (road == "typed reference") {
            auto* line = w->keyChooser()->findChild<QLineEdit*>("referenceEdit");
            QVERIFY(line);
            line->setText("Genesis 1:5");
            QTest::keyClick(line, Qt::Key_Return);
        } else if (road == "main toolbar chooser") {
            // The main window's toolbar shows a chooser for the active window; edit() has
            // activated the commentary, so this chooser moves that window and not the Bible.
            CKeyChooser* chooser = m_main->navToolBar()->findChild<CKeyChooser*>();
            QVERIFY(chooser);
            auto* line = chooser->findChild<QLineEdit*>("referenceEdit");
            QVERIFY(line);
            line->setText("Genesis 1:5");
            QTest::keyClick(line, Qt::Key_Return);
        } else if (road == "verse scroller") {
            QWidget* scroller = w->keyChooser()->findChild<QWidget*>("verseScroller");
            QVERIFY(scroller);
            // Calls the scroller's slot by its name with a step of one verse, from 1:4 to 1:5, in
            // place of dragging with the mouse.
            QMetaObject::invokeMethod(scroller, "change", Q_ARG(int, 1));
        } else if (road == "history") {
            trigger(w, "window_history_back_action");
        } else {
            // Calls the main window's method directly; no message is sent over the bus.
            m_main->syncAllCommentaries("Genesis 1:5");
        }
        // The whole list is compared, so the question must come exactly once, however many signals
        // the move sets off.
        QCOMPARE(answers.seen(), QStringList{"Save Text? | Save changed text?"});
        QTRY_COMPARE(w->key()->key(), QStringLiteral("Genesis 1:5"));
        // Yes stores "old four new" under 1:4 and No leaves "old four" there. In both cases 1:5
        // must still read "old five": the typed text must not be stored under the verse the window
        // moves to.
        QCOMPARE(stored("LmGoodPersonal", "Genesis 1:4"),
                 answer == QMessageBox::Yes ? QStringLiteral("old four new") : QStringLiteral("old four"));
        QCOMPARE(stored("LmGoodPersonal", "Genesis 1:5"), QStringLiteral("old five"));
        QCOMPARE(textEditOf(w)->toPlainText(), QStringLiteral("old five"));
        QVERIFY(!editorOf(w)->isModified());
    }

    void aBibleOnTheSameVerseAsksNothing() {
        auto* bible = qobject_cast<CBibleReadWindow*>(
            m_main->createReadDisplayWindow(CPointers::backend()->findModuleByName("engKJV2006eb"), "Genesis 1:6"));
        CDisplayWindow* w = edit("LmGoodPersonal", "Genesis 1:6");
        action(w, "commentary_syncWindow")->setChecked(true);
        typeInto(w, "being written");
        // The spare answer makes an unwanted box visible in the list. The Bible moves to the verse
        // that both windows already show, so there is nothing to leave and nothing to ask.
        Answers none({QMessageBox::No});
        activate(bible);
        bible->lookupKey("Genesis 1:6");
        // That something does not happen can only be checked after giving it time: the wait lets a
        // delayed synchronisation arrive before the list is read.
        QTest::qWait(100);
        QVERIFY(none.seen().isEmpty());
        QVERIFY(textEditOf(w)->toPlainText().endsWith("being written"));
        QVERIFY(editorOf(w)->isModified());
    }

    void textThatCannotBeSavedStays_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("work not writable") << "LmBadPersonal" << "Module not writable" << false;
        // The index entry goes, whatever its file.
        QTest::newRow("entry file not writable") << "LmGoodPersonal" << "Text not saved" << true;
    }
    void textThatCannotBeSavedStays() {
        QFETCH(QString, work);
        QFETCH(QString, title);
        QFETCH(bool, deletable);
        QString blocked;
        if (work == "LmGoodPersonal") {
            // The entry's file is a folder: the library writes nothing and says nothing.
            store(work, "Genesis 1:7", "first");
            const QDir data(m_personal + "/modules/comments/rawfiles/goodpersonal");
            // The name the library chose for the entry's file is not known, so the file is found
            // by its content. That works only while no other entry of this work reads exactly
            // "first".
            for (const QString& name : data.entryList(QDir::Files))
                if (testkit::readFile(data.filePath(name)) == "first")
                    blocked = data.filePath(name);
            QVERIFY(!blocked.isEmpty());
            // A folder in the place of the file cannot be opened for writing by any user, so this
            // also blocks the save when the tests run as root, where permission bits would not.
            QVERIFY(QFile::remove(blocked) && QDir().mkdir(blocked));
        }
        CDisplayWindow* w = edit(work, "Genesis 1:7");
        typeInto(w, "my note");
        {
            Answers answers({QMessageBox::Ok});
            trigger(w, "writeWindow_saveText");
            QCOMPARE(answers.seen().size(), 1);
            QVERIFY2(answers.seen().first().startsWith(title), qPrintable(answers.seen().first()));
        }
        // A failed save must leave the text marked as changed and the action enabled; otherwise
        // the user could neither try again nor be warned on closing.
        QVERIFY(editorOf(w)->isModified());
        QVERIFY(action(w, "writeWindow_saveText")->isEnabled());

        // moving on keeps the window on the edited verse with the edits
        {
            // Yes to the question about saving, then Ok to the message that the save failed.
            // Moving on after that would lose the text, so the key must not move.
            Answers answers({QMessageBox::Yes, QMessageBox::Ok});
            w->lookupKey("Genesis 1:8");
            QCOMPARE(answers.seen().size(), 2);
        }
        QCOMPARE(w->key()->key(), QStringLiteral("Genesis 1:7"));
        QVERIFY(textEditOf(w)->toPlainText().endsWith("my note"));
        {
            Answers answers({QMessageBox::Yes, QMessageBox::Ok});
            auto* line = w->keyChooser()->findChild<QLineEdit*>("referenceEdit");
            line->setText("Genesis 1:9");
            QTest::keyClick(line, Qt::Key_Return);
            QCOMPARE(answers.seen().size(), 2);
        }
        QCOMPARE(w->key()->key(), QStringLiteral("Genesis 1:7"));
        // The user typed 1:9 into the chooser, but the window stayed. The line must go back to
        // 1:7, or it would name a verse that the window does not show.
        QCOMPARE(w->keyChooser()->findChild<QLineEdit*>("referenceEdit")->text(), QStringLiteral("Genesis 1:7"));
        QVERIFY(textEditOf(w)->toPlainText().endsWith("my note"));

        // closing asks, fails to save and stays; it asks again next time
        for (int round = 0; round < 2; ++round) {
            Answers answers({QMessageBox::Yes, QMessageBox::Ok});
            QVERIFY(!w->parentWidget()->close());
            QCOMPARE(answers.seen().size(), 2);
            QVERIFY(answers.seen().first().startsWith("Save Text? | Save text before closing?"));
        }
        QVERIFY(editorOf(w)->isModified());
        {
            // Cancel keeps the window open without trying to save, so a single answer is enough
            // here.
            Answers answers({QMessageBox::Cancel});
            QVERIFY(!w->parentWidget()->close());
        }
        QVERIFY(textEditOf(w)->toPlainText().endsWith("my note"));

        // a delete that cannot be done is reported and keeps the edits
        {
            Answers answers({QMessageBox::Ok});
            trigger(w, "writeWindow_deleteEntry");
            // Gives a late message time to appear, since one of the two rows expects none at all.
            QTest::qWait(100);
            // In the writable work deleting removes only the index entry, so the blocked file does
            // not matter, and the editor ends up empty and unchanged. In the other work nothing
            // can be deleted, and the text has to stay.
            if (deletable) {
                QVERIFY(answers.seen().isEmpty());
                QCOMPARE(stored(work, "Genesis 1:7"), QString());
                QVERIFY(!editorOf(w)->isModified());
            } else {
                QCOMPARE(answers.seen().size(), 1);
                QVERIFY2(answers.seen().first().startsWith("Entry not deleted"), qPrintable(answers.seen().first()));
                QVERIFY(textEditOf(w)->toPlainText().endsWith("my note"));
            }
        }
        // Makes room for the library to use this file name again in later tests. rmdir removes
        // only an empty folder, so it would also fail if something had been written into it.
        if (!blocked.isEmpty())
            QVERIFY(QDir().rmdir(blocked));
    }

    void editsOutliveAReloadOfTheLibrary() {
        for (bool html : {false, true}) {
            CDisplayWindow* w = edit("LmGoodPersonal", "Genesis 1:15", html);
            typeInto(w, html ? "rich after reload" : "plain after reload");
            CPointers::backend()->reloadModules(CSwordBackend::OtherChange);
            QCOMPARE(w->key()->key(), QStringLiteral("Genesis 1:15"));
            QVERIFY(editorOf(w)->isModified());
            // The end is compared and not the whole, because the second round opens on the entry
            // that the first one saved and adds to its text.
            QVERIFY(textEditOf(w)->toPlainText().endsWith(html ? "rich after reload" : "plain after reload"));
            trigger(w, "writeWindow_saveText");
            QVERIFY(stored("LmGoodPersonal", "Genesis 1:15").contains(html ? "rich after reload" : "plain after reload"));
            QVERIFY(!editorOf(w)->isModified());
            w->parentWidget()->close();
        }
        // A reload that takes the work away asks about changed text first:
        // kept, the window holds its text with every control off, and it
        // closes when asked again.
        const QString removed = "Work Removed | The work of this window was removed, so its changed text "
                                "cannot be saved. Close the window and drop the text?";
        // QPointer, because the program itself may delete this window: the test can then ask
        // whether it is gone without touching freed memory.
        QPointer<CDisplayWindow> w = edit("LmGoodPersonal", "Genesis 1:15");
        typeInto(w, " gone");
        QStringList seen;
        {
            Answers answers({QMessageBox::No});
            // The list now lacks the personal folder, so the reload below no longer finds the work
            // of the open window.
            testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
            CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
            // Copied out, because the object that answers ends with this block and the comparison
            // comes after it.
            seen = answers.seen();
        }
        QCOMPARE(seen, QStringList{removed});
        QVERIFY(w);
        QVERIFY(textEditOf(w)->toPlainText().endsWith(" gone"));
        QVERIFY(!w->keyChooser()->isEnabled());
        QVERIFY(!action(w, "writeWindow_saveText")->isEnabled());
        // Without its work the window has no key to move, so the main toolbar must be empty rather
        // than offer a chooser that leads nowhere.
        QVERIFY(m_main->navToolBar()->actions().isEmpty());
        // activated again after another window, it fills no main toolbar
        QPointer<CDisplayWindow> bible = m_main->createReadDisplayWindow(
            CPointers::backend()->findModuleByName("engKJV2006eb"), "John 3:16");
        QVERIFY(bible);
        // The detour over a window that does fill the toolbar is needed: it shows that the later
        // emptiness comes from activating the window again and is not left over from before.
        activate(bible);
        QTRY_VERIFY(!m_main->navToolBar()->actions().isEmpty());
        activate(w);
        QTRY_VERIFY(m_main->navToolBar()->actions().isEmpty());
        for (QAction* a : m_main->toolsToolBar()->actions())
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        bible->parentWidget()->close();
        QTRY_VERIFY(bible.isNull());
        {
            // The No given earlier must not settle the matter for good: the same question comes
            // again, and this time the Yes lets the window and its text go.
            Answers answers({QMessageBox::Yes});
            w->parentWidget()->close();
            seen = answers.seen();
        }
        QCOMPARE(seen, QStringList{removed});
        QTRY_VERIFY(w.isNull());
        QTRY_VERIFY(m_mdi->subWindowList().isEmpty());

        // without changed text the window closes at once with its frame
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary(), m_personal});
        CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
        w = edit("LmGoodPersonal", "Genesis 1:15");
        QVERIFY(w);
        // The same removal with nothing typed: no answers are prepared, because a window without
        // changes has nothing to ask about.
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary()});
        CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
        QTRY_VERIFY(w.isNull());
        QTRY_VERIFY(m_mdi->subWindowList().isEmpty());
        // Puts the personal library back for the tests that follow, which open LmGoodPersonal
        // again.
        testkit::useLibraries({testkit::fixtureLibrary(), testkit::systemLibrary(), m_personal});
        CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
        QVERIFY(CPointers::backend()->findModuleByName("LmGoodPersonal"));
    }

    void outsideEntriesAreNotShown() {
        // Genesis 1:1 to 1:4 of the bad commentary name files outside its folder;
        // 1:5 names one inside.
        CDisplayWindow* w = edit("LmBadPersonal", "Genesis 1:2");
        // An entry that leads outside the folder reads as empty text. The window then shows 1:5,
        // so the rest of the work can still be read although it cannot be written.
        QCOMPARE(textEditOf(w)->toPlainText(), QString());
        w->lookupKey("Genesis 1:5");
        QCOMPARE(textEditOf(w)->toPlainText(), QStringLiteral("A sound note."));
    }

    void copyTakesTheSelectionOrTheText() {
        store("LmGoodPersonal", "Genesis 1:10", "alpha beta");
        for (bool html : {false, true}) {
            CDisplayWindow* w = edit("LmGoodPersonal", "Genesis 1:10", html);
            QTextEdit* editor = textEditOf(w);
            // Cleared in each round, so that the rich window cannot pass on what the plain one
            // left on the clipboard.
            QApplication::clipboard()->clear();
            trigger(w, "copySelectedText");
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("alpha beta"));
            QTextCursor c = editor->textCursor();
            // In "alpha beta" the letters of the second word stand at 6 to 9, so a selection from
            // 6 to 10 copies "beta". Without a selection the whole text was copied above.
            c.setPosition(6);
            c.setPosition(10, QTextCursor::KeepAnchor);
            editor->setTextCursor(c);
            trigger(w, "copySelectedText");
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("beta"));
            w->close();
        }
    }

    void richTextIsStoredAsBodyWithoutDanger() {
        CDisplayWindow* w = edit("LmGoodPersonal", "Genesis 1:11", true);
        QVERIFY(qobject_cast<CHTMLWriteWindow*>(w));
        QToolBar* format = w->formatToolBar();
        QVERIFY(format && format->isVisible());
        QAction* bold = format->findChild<QAction*>("formatBold");
        QVERIFY(!bold);  // the actions belong to the display
        auto* display = dynamic_cast<CHTMLWriteDisplay*>(w->displayWidget());
        QVERIFY(display);
        bold = display->findChild<QAction*>("formatBold");
        QVERIFY(bold && format->actions().contains(bold));
        QTextEdit* editor = textEditOf(w);
        editor->setFocus();
        QTest::keyClicks(editor, "plain ");
        bold->trigger();
        QTest::keyClicks(editor, "strong");
        trigger(w, "writeWindow_saveText");
        const QString saved = stored("LmGoodPersonal", "Genesis 1:11");
        QVERIFY2(saved.contains(QRegularExpression("<span style=\"[^\"]*font-weight:\\s*(600|700|bold)[^\"]*\">strong</span>")),
                 qPrintable(saved));
        QVERIFY(saved.contains("plain "));
        // The HTML of a text document comes as a whole page with head, style and body. Only what
        // stands inside the body may reach the entry, which is a piece of a larger text when it is
        // displayed.
        for (const char* frame : {"<html", "<body", "</body>", "</html>", "<head", "DOCTYPE", "<style"})
            QVERIFY2(!saved.contains(frame, Qt::CaseInsensitive), frame);

        // a stored entry with script, handlers and remote pictures: saved again, none of it stays
        store("LmGoodPersonal", "Genesis 1:12",
              "<p onclick=\"steal()\">kept text <a href=\"javascript:steal()\">bad link</a> "
              "<a href=\"sword://Bible/KJV/John 3:16\">good link</a> <a href=\"https://example.org/\">web</a>"
              "<img src=\"http://tracker.example/p.png\"> <img src=\"file:///etc/passwd\"></p>"
              "<script>steal()</script><table background=\"http://tracker.example/bg.png\"><tr>"
              "<td background=\"http://tracker.example/cell.png\">cell</td></tr></table>");
        w->lookupKey("Genesis 1:12");
        QVERIFY(editor->toPlainText().contains("kept text"));
        // Typing makes the text count as changed, which the save action needs. The save then
        // writes the whole entry anew, and that is where the unwanted parts must drop out.
        typeInto(w, " more");
        trigger(w, "writeWindow_saveText");
        const QString cleaned = stored("LmGoodPersonal", "Genesis 1:12");
        // Searched without regard to case. "script" covers the element as well as the javascript:
        // target, and "<img" covers both pictures.
        for (const char* bad : {"script", "steal", "onclick", "javascript", "tracker.example", "file:", "<img"})
            QVERIFY2(!cleaned.contains(bad, Qt::CaseInsensitive), qPrintable(cleaned));
        // Only the target of the bad link goes, its words stay. Links to works and to web pages
        // keep their targets, and the table keeps the text of its cell.
        for (const char* good : {"kept text", "bad link", "sword://Bible/KJV/John 3:16", "https://example.org/",
                                 "cell", "more"})
            QVERIFY2(cleaned.contains(good), qPrintable(cleaned));
    }

    void formatControlsFollowTheCursor() {
        // Gives three blocks: 0 reads "normal heavy", 1 is centred and 2 is justified, a setting
        // for which there is no button.
        store("LmGoodPersonal", "Genesis 1:13",
              "<p>normal <b>heavy</b></p><p align=\"center\">middle</p><p align=\"justify\">even</p>");
        CDisplayWindow* w = edit("LmGoodPersonal", "Genesis 1:13", true);
        auto* display = dynamic_cast<CHTMLWriteDisplay*>(w->displayWidget());
        QTextEdit* editor = textEditOf(w);
        QAction* bold = display->findChild<QAction*>("formatBold");
        QAction* left = display->findChild<QAction*>("formatAlignLeft");
        QAction* center = display->findChild<QAction*>("formatAlignCenter");
        QAction* right = display->findChild<QAction*>("formatAlignRight");
        // Sets the cursor by block and offset. In block 0 "normal " takes seven letters, so offset
        // 9 lies inside the bold word and offset 2 before it.
        auto put = [editor](int block, int offset) {
            QTextCursor c(editor->document()->findBlockByNumber(block));
            c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, offset);
            editor->setTextCursor(c);
        };
        put(0, 9);
        QVERIFY(bold->isChecked());
        QVERIFY(left->isChecked() && !center->isChecked() && !right->isChecked());
        put(0, 2);
        QVERIFY(!bold->isChecked());
        put(1, 2);
        QVERIFY(center->isChecked() && !left->isChecked() && !right->isChecked());
        // Must stand before the move that causes the warning. QtTest also fails the test if the
        // message does not come. The 8 is the value of Qt::AlignJustify; the controls show left in
        // that case.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown alignment 8"));
        put(2, 2);
        QVERIFY(left->isChecked() && !center->isChecked());
        // only looking around changes nothing
        QVERIFY(!editorOf(w)->isModified());
        // unchecking left changes nothing; right aligns the paragraph
        left->setChecked(false);
        QCOMPARE(int(editor->alignment()) & int(Qt::AlignHorizontal_Mask), int(Qt::AlignJustify));
        right->trigger();
        QCOMPARE(editor->alignment(), Qt::AlignRight);
        QVERIFY(right->isChecked() && !left->isChecked());
        // the six actions have no shortcuts
        for (QAction* a : {bold, left, center, right, display->findChild<QAction*>("formatItalic"),
                           display->findChild<QAction*>("formatUnderline")})
            QVERIFY(a->shortcut().isEmpty());

        // the main window's format toolbar gets fresh controls on every activation
        CDisplayWindow* other = edit("LmGoodPersonal", "Genesis 1:14");
        QVERIFY(m_main->formatToolBar()->actions().isEmpty());
        activate(w);
        QTRY_VERIFY(m_main->formatToolBar()->findChild<QFontComboBox*>("formatFont"));
        QVERIFY(m_main->formatToolBar()->actions().contains(bold));
        Q_UNUSED(other);
    }

    void sessionRecord() {
        for (bool html : {false, true}) {
            CDisplayWindow* w = edit("LmGoodPersonal", "Exodus 2:3", html);
            action(w, "commentary_syncWindow")->setChecked(true);
            Profile::CProfileWindow record;
            w->storeProfileSettings(&record);
            // The numbers go into the saved session, so they must stay as they are: 1 for the rich
            // editor, 2 for the plain one, and 1 in the window settings for the synchronisation
            // switch being on.
            QCOMPARE(record.writeWindowType(), html ? 1 : 2);
            QCOMPARE(record.windowSettings(), 1);
            QCOMPARE(record.key(), QStringLiteral("Exodus 2:3"));
            QCOMPARE(record.modules(), QStringList{"LmGoodPersonal"});
            QCOMPARE(record.type(), CSwordModuleInfo::Commentary);
            // a restored window follows the Bible as it did
            CDisplayWindow* restored = edit("LmGoodPersonal", "Exodus 2:3", html);
            // A new window starts with synchronisation off. Without this check the one after
            // applying the record would prove nothing.
            QVERIFY(!restored->syncAllowed());
            restored->applyProfileSettings(&record);
            QVERIFY(restored->syncAllowed());
        }
    }

    void bookshelfEditMenuOpensTheEditors() {
        auto* dock = m_main->findChild<LmBookshelfDockWidget*>();
        QVERIFY(dock);
        auto* menu = dock->findChild<QMenu*>("bookshelfItemMenu");
        QVERIFY(menu);
        QMenu* editMenu = nullptr;
        for (QAction* a : menu->actions())
            if (a->menu())
                editMenu = a->menu();
        QVERIFY(editMenu && editMenu->actions().size() == 2);
        const QStringList kinds = {"CPlainWriteWindow", "CHTMLWriteWindow"};
        for (int i = 0; i < 2; ++i) {
            // The menu learns its work from this property and sets up its entries when it is about
            // to show. Setting the one and sending the other signal by hand does this without a
            // menu on the screen, but the property has to come first.
            menu->setProperty("LmModule", QVariant::fromValue(CPointers::backend()->findModuleByName("LmGoodPersonal")));
            emit menu->aboutToShow();
            QVERIFY(editMenu->isEnabled());
            editMenu->actions().at(i)->trigger();
            // The window of the first round stays open, so the count grows from 1 to 2. The list
            // is in order of creation, which makes the last one the newest.
            QTRY_COMPARE(m_mdi->subWindowList().size(), i + 1);
            QCOMPARE(QString(m_mdi->subWindowList().last()->widget()->metaObject()->className()), kinds.at(i));
        }
    }

    void aPersonalCommentaryMadeByHand() {
        // As the handbook says: a configuration in the user's library and a
        // folder with the library's index files, made by its imp2vs from
        // nothing; beside it one whose folder is empty.
        const QString library = testkit::homeDir() + "/.sword";
        // %1 is the name of the work and %2 its folder, the same name in small letters:
        // LmHandNotes lies in lmhandnotes. The data path is relative to the library folder.
        const QString conf = "[%1]\nDataPath=./modules/comments/rawfiles/%2/\nModDrv=RawFiles\n"
                             "SourceType=ThML\nEncoding=UTF-8\nVersification=KJV\nDescription=My notes\n";
        for (const QString& name : QStringList{"LmHandNotes", "LmEmptyNotes"}) {
            const QString folder = library + "/modules/comments/rawfiles/" + name.toLower();
            QVERIFY(QDir().mkpath(folder));
            // With /dev/null as its input the tool writes index files without a single entry. The
            // other work is left with a bare folder.
            if (name == "LmHandNotes")
                QCOMPARE(QProcess::execute("imp2vs", {"/dev/null", "-o", folder}), 0);
            QVERIFY(testkit::writeBytes(library + "/mods.d/" + name.toLower() + ".conf",
                                        conf.arg(name, name.toLower()).toUtf8()));
        }
        CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
        CSwordModuleInfo* hand = CPointers::backend()->findModuleByName("LmHandNotes");
        CSwordModuleInfo* empty = CPointers::backend()->findModuleByName("LmEmptyNotes");
        QVERIFY(hand && empty);

        auto* dock = m_main->findChild<LmBookshelfDockWidget*>();
        auto* menu = dock->findChild<QMenu*>("bookshelfItemMenu");
        QMenu* editMenu = nullptr;
        for (QAction* a : menu->actions())
            if (a->menu())
                editMenu = a->menu();
        QVERIFY(editMenu);
        // The order matters beyond this loop: the menu ends up set to the work made by hand, and
        // the editor opened further below is opened for that one.
        for (CSwordModuleInfo* work : {empty, hand}) {
            menu->setProperty("LmModule", QVariant::fromValue(work));
            emit menu->aboutToShow();
            QCOMPARE(editMenu->isEnabled(), work == hand);
        }
        // the About says why a work cannot be written
        QVERIFY2(hand->aboutText().contains("<td><b>Writable</b></td><td>yes</td>"), qPrintable(hand->aboutText()));
        QVERIFY2(empty->aboutText().contains("<td><b>Writable</b></td><td>no (its folder lacks ot, ot.vss, nt, nt.vss)</td>"),
                 qPrintable(empty->aboutText()));
        const QString bad = CPointers::backend()->findModuleByName("LmBadPersonal")->aboutText();
        QVERIFY2(bad.contains("<td>no (an entry names a file outside its folder)</td>"), qPrintable(bad));
        QVERIFY(CPointers::backend()->findModuleByName("engKJV2006eb")->aboutText().contains(
            "<td><b>Writable</b></td><td>no</td>"));

        // it takes notes in both testaments; the first save makes the counter file
        editMenu->actions().at(0)->trigger();
        QTRY_COMPARE(m_mdi->subWindowList().size(), 1);
        auto* w = qobject_cast<CDisplayWindow*>(m_mdi->subWindowList().first()->widget());
        QVERIFY(w);
        // One verse from each testament, because each has index files of its own: ot and ot.vss,
        // nt and nt.vss.
        for (const char* verse : {"Genesis 1:1", "John 3:16"}) {
            w->lookupKey(verse);
            typeInto(w, QString("A note on ") + verse);
            trigger(w, "writeWindow_saveText");
            QCOMPARE(stored("LmHandNotes", verse), QString("A note on ") + verse);
        }
        QVERIFY(QFile::exists(library + "/modules/comments/rawfiles/lmhandnotes/incfile"));
        w->parentWidget()->close();
        QTRY_VERIFY(m_mdi->subWindowList().isEmpty());
        // Without their configurations the two works vanish at the next reload, so the tests that
        // follow see the same library as before.
        for (const char* name : {"lmhandnotes", "lmemptynotes"})
            QVERIFY(QFile::remove(library + "/mods.d/" + name + ".conf"));
        CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
        QVERIFY(!CPointers::backend()->findModuleByName("LmHandNotes"));
    }

    void screenshots() {
        store("LmGoodPersonal", "John 3:16", "<p>God <b>so</b> loved the <i>world</i>.</p><p align=\"center\">A note</p>");
        for (bool html : {false, true}) {
            CDisplayWindow* w = edit("LmGoodPersonal", "John 3:16", html);
            // The size asked for next is meant for a normal window; a maximised one would keep
            // filling the area.
            w->parentWidget()->showNormal();
            w->parentWidget()->resize(760, 420);
            // Lets the new size, the layout and the painting take effect before the controls are
            // checked and the picture is taken.
            QApplication::processEvents();
            // the format controls fit, each on the window's format toolbar
            if (html) {
                QVERIFY(w->formatToolBar()->findChild<QFontComboBox*>("formatFont")->isVisible());
                QVERIFY(w->formatToolBar()->findChild<QWidget*>("formatColor")->isVisible());
            }
            const QImage shot = w->parentWidget()->grab().toImage();
            QVERIFY(notBlank(shot));
            QVERIFY(shot.save(artefact(html ? "write-window-html.png" : "write-window-plain.png")));
            w->parentWidget()->close();
            // Waits until the frame is gone, so that the second round has its window alone in the
            // area.
            QTRY_VERIFY(m_mdi->subWindowList().isEmpty());
        }
    }
};

QTEST_MAIN(TestWriteWindows)
#include "tst_writewindows.moc"
