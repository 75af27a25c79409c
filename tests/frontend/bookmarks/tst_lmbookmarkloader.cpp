// The bookmarks file and the folder and bookmark items, on the Debian works.
#include <QtTest>

#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "bookmarkfiles.h"
#include "frontend/mainindex/bookmarks/lmbookmarkloader.h"
#include "testkit/backend.h"
#include "testkit/gui/modal.h"
#include "testkit/gui/saveas.h"
#include "testkit/restricted.h"
#include "util/gui/dialogutil.h"

using testkit::readBytes;
using testkit::writeBytes;
using Loader = LmBookmarkLoader;

namespace {

/// The items of a file under a fresh root, so that rows() can read them.
struct Loaded {
    // The root owns its children, so the items die with this object; a test that needs them longer
    // moves them out with takeChildren().
    QTreeWidgetItem root;
    Loader::LoadResult result = Loader::NoFile;
    explicit Loaded(const QString& file) {
        Loader loader;
        root.addChildren(loader.loadTree(file, &result));
    }
};

/// The warnings logged while it lives.
struct Warnings {
    // The message handler is a plain function pointer and cannot carry an object, so it reaches
    // the list through this static. Only one object may live at a time: a nested one would
    // redirect the pointer and leave it null for the outer one.
    static QStringList* seen;
    QtMessageHandler previous;
    QStringList lines;
    Warnings() {
        seen = &lines;
        // Messages of other types are swallowed while this handler is installed, since nothing is
        // passed on to the previous one.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                *seen << text;
        });
    }
    ~Warnings() {
        // The old handler comes back before the pointer is cleared; in the other order a warning
        // logged in between would write through null.
        qInstallMessageHandler(previous);
        seen = nullptr;
    }
};
QStringList* Warnings::seen = nullptr;

// The result is null for a work that is not installed. initTestCase() checks the names the tests
// rely on, because some of them use the pointer directly.
CSwordModuleInfo* work(const char* name) {
    return CPointers::backend()->findModuleByName(QLatin1String(name));
}

} // namespace

// Qt Test runs each private slot as a test and feeds it row by row from the slot of the same name
// ending in _data. The tests share one temporary folder, so each writes the files it reads instead
// of counting on an earlier test.
class TestBookmarkLoader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.path() + '/' + name; }

private slots:
    // A check that fails here keeps all the tests from running, so a missing library or work shows
    // up once and by name.
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary(), testkit::systemLibrary()}));
        for (const char* name : {"engKJV2006eb", "engWEB2015eb", "StrongsGreek", "MHCC"})
            QVERIFY2(work(name), name);
        util::installMessageBoxHook();
    }

    // This runs before every test and every data row. keysAreStoredInEnglish() leaves the book
    // names in German, and later tests would inherit that without this reset.
    void init() { CPointers::backend()->booknameLanguage(QStringLiteral("en")); }

    void defaultFileIsInTheSettingsFolder() {
        QCOMPARE(Loader::defaultFile(), testkit::homeDir() + "/.lumora/bookmarks.xml");
    }

    // A nested file reads whole and writes back to the same tree; a second
    // save of that tree gives the same bytes.
    void nestedFileLoadsAndSavesBack() {
        QVERIFY(writeBytes(path("nested.xml"), bookmarkfiles::nested()));
        Loaded first(path("nested.xml"));
        QCOMPARE(first.result, Loader::Loaded);
        QCOMPARE(bookmarkfiles::rows(&first.root), bookmarkfiles::nestedRows());

        Loader loader;
        QVERIFY(loader.saveTreeFromRootItem(&first.root, path("saved.xml"), true));
        Loaded second(path("saved.xml"));
        QCOMPARE(bookmarkfiles::rows(&second.root), bookmarkfiles::nestedRows());
        QVERIFY(loader.saveTreeFromRootItem(&second.root, path("saved2.xml"), true));
        QCOMPARE(readBytes(path("saved2.xml")), readBytes(path("saved.xml")));

        const QString saved = testkit::readFile(path("saved.xml"));
        // The prefix pins the layout of the file: declaration, document type, a root with its
        // version, then one more space of indent for each level.
        QVERIFY2(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE DOC>\n"
                                  "<SwordBookmarks syntaxVersion=\"1\">\n <Folder caption=\"Gospels\">\n  <Bookmark "),
                 qPrintable(saved));
        // The work that is not installed keeps its name and gets no
        // description; an installed one gets its own.
        QDomDocument doc;
        QVERIFY(doc.setContent(saved));
        const QDomNodeList marks = doc.elementsByTagName("Bookmark");
        QMap<QString, QString> descriptions;
        for (int i = 0; i < marks.size(); ++i)
            descriptions[marks.at(i).toElement().attribute("modulename")] =
                marks.at(i).toElement().attribute("moduledescription", "<none>");
        QCOMPARE(descriptions.value("NotInstalledWork"), QString());
        QCOMPARE(descriptions.value("engKJV2006eb"), work("engKJV2006eb")->config(CSwordModuleInfo::Description));
        // Two empty strings would also pass the comparison above, so the description must be shown
        // to hold text.
        QVERIFY(!descriptions.value("engKJV2006eb").isEmpty());
    }

    // Whatever stands between the elements, every folder and bookmark is read.
    void nodesBetweenElementsAreSkipped_data() {
        QTest::addColumn<QByteArray>("body");
        // Rows have the form of bookmarkfiles::rows(): "F caption" for a folder and "B
        // work|key|description" for a bookmark, with two spaces per level. A bookmark with key
        // "k", work "m" and no description gives "B m|k|".
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("comment between folders")
            << QByteArray("<Folder caption=\"A\"/><!-- between --><Folder caption=\"B\"/>") << QStringList{"F A", "F B"};
        QTest::newRow("comment first") << QByteArray("<!-- first --><Folder caption=\"A\"/>") << QStringList{"F A"};
        QTest::newRow("text and instruction")
            << QByteArray("stray<Folder caption=\"A\"/><?pi data?>more<Bookmark key=\"k\" modulename=\"m\"/>")
            << QStringList{"F A", "B m|k|"};
        QTest::newRow("comment inside a folder")
            << QByteArray("<Folder caption=\"A\"><!-- c --><Bookmark key=\"k\"/><!-- d --><Folder caption=\"C\"/></Folder>")
            << QStringList{"F A", "  B |k|", "  F C"};
        // Unknown elements are passed over both at the top and inside a folder, and a folder
        // without a caption is kept with an empty one, hence "F " with its trailing space.
        QTest::newRow("unknown elements") << QByteArray("<Other/><Folder><Other/></Folder><Folder caption=\"B\"/>")
                                          << QStringList{"F ", "F B"};
        // A root without children is a valid, empty bookmarks file: the result must still be
        // Loaded, unlike that of a blank file.
        QTest::newRow("root only") << QByteArray() << QStringList();
        // 250 opening tags followed by 250 closing tags make a single chain of folders. Row i is
        // indented by 2 * i spaces, so the innermost folder, i = 249, has 498.
        QTest::newRow("deep but within bound")
            << QByteArray("<Folder caption=\"a\">").repeated(250) + QByteArray("</Folder>").repeated(250)
            << [] {
                   QStringList rows;
                   for (int i = 0; i < 250; ++i)
                       rows << QString(2 * i, QLatin1Char(' ')) + "F a";
                   return rows;
               }();
    }
    void nodesBetweenElementsAreSkipped() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);
        QVERIFY(writeBytes(path("between.xml"), "<?xml version=\"1.0\"?><SwordBookmarks syntaxVersion=\"1\">"
                                                    + body + "</SwordBookmarks>"));
        Loaded loaded(path("between.xml"));
        QCOMPARE(loaded.result, Loader::Loaded);
        QCOMPARE(bookmarkfiles::rows(&loaded.root), expected);
    }

    void unusableFilesLoadNothing_data() {
        QTest::addColumn<QByteArray>("content"); // "<missing>" for no file
        QTest::addColumn<int>("result");
        // A first start has no file: nothing is wrong, nothing is logged.
        QTest::newRow("missing") << QByteArray("<missing>") << int(Loader::NoFile);
        // A file holding only white space counts as no file, so it gives no warning either.
        QTest::newRow("empty") << QByteArray("  \n") << int(Loader::NoFile);
        // The first 300 bytes end before the elements are closed, which must reject the whole file
        // rather than keep the folders read so far.
        QTest::newRow("cut short") << bookmarkfiles::nested().left(300) << int(Loader::Malformed);
        // This is well-formed XML with a folder in it; the name of the root element alone makes it
        // Malformed.
        QTest::newRow("other root") << QByteArray("<Bookmarks><Folder caption=\"A\"/></Bookmarks>")
                                    << int(Loader::Malformed);
        QTest::newRow("not XML") << QByteArray("\x89PNG\r\n\x1a\n binary") << int(Loader::Malformed);
        // Nesting like this overflows the document parser's stack.
        QTest::newRow("nested beyond any folder tree")
            << "<SwordBookmarks>" + QByteArray("<Folder caption=\"a\">").repeated(100000)
                   + QByteArray("</Folder>").repeated(100000) + "</SwordBookmarks>"
            << int(Loader::Malformed);
    }
    void unusableFilesLoadNothing() {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        const QString file = path("unusable.xml");
        // All rows use the same file name, so what an earlier row wrote must go before "<missing>"
        // can mean that there is no file.
        QFile::remove(file);
        if (content != "<missing>")
            QVERIFY(writeBytes(file, content));
        // The capture has to start before the file is loaded, as loading happens in the
        // constructor of the next object.
        Warnings warnings;
        Loaded loaded(file);
        QCOMPARE(int(loaded.result), result);
        QCOMPARE(loaded.root.childCount(), 0);
        // Comparing the whole list also catches a warning that is logged twice, or one logged for
        // a file that is merely absent.
        const QStringList expected =
            result == Loader::Malformed ? QStringList{"Not a Lumora Bookmark XML file"} : QStringList();
        QCOMPARE(warnings.lines, expected);
    }

    void fileThatCannotBeOpenedIsUnreadable() {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lumora-XXXXXX"));
        QVERIFY(testkit::openForOthers(dir.path()));
        const QString file = dir.path() + "/bookmarks.xml";
        QVERIFY(writeBytes(file, bookmarkfiles::nested()));
        // The file exists but nobody may read it, which must be told apart from NoFile. The bits
        // are changed last because the content has to be written first.
        QVERIFY(QFile::setPermissions(file, QFile::WriteOwner));
        // Permission bits do not stop root, so the load has to run without privileges to fail even
        // when the tests run as root.
        const int rc = testkit::runUnprivileged([&]() { return int(Loaded(file).result); });
        QCOMPARE(rc, int(Loader::Unreadable));
    }

    // A file kept aside takes the first free backup name and keeps its bytes.
    void keepAsideTakesAFreeName() {
        // A folder of its own guarantees that no backup name is taken at the start: the first call
        // gets ".bak", the second finds it in use and gets ".bak1".
        QTemporaryDir dir;
        const QString file = dir.path() + "/bookmarks.xml";
        QVERIFY(writeBytes(file, "first"));
        QCOMPARE(Loader::keepAside(file), file + ".bak");
        QVERIFY(writeBytes(file, "second"));
        QCOMPARE(Loader::keepAside(file), file + ".bak1");
        // The file is moved, not copied, so its old name is free for a new bookmarks file.
        QVERIFY(!QFile::exists(file));
        QCOMPARE(readBytes(file + ".bak"), QByteArray("first"));
        QCOMPARE(readBytes(file + ".bak1"), QByteArray("second"));
    }

    // Characters XML cannot hold are dropped when written, so the file reads
    // back; line breaks and markup survive.
    void writtenFileAlwaysReadsBack() {
        QTreeWidgetItem root;
        // The literal is split after \x01 because a hex escape takes in every hex digit that
        // follows, and "\x01b" would be one character. The control character must vanish on
        // saving, while the last character, a surrogate pair in a QString, must survive.
        auto* folder = new LmBookmarkFolder(QString::fromUtf8("a\x01" "b \xF0\x9F\x93\x96"), &root);
        new LmBookmarkItem(folder); // all fields empty
        Loader loader;
        // The line breaks are written as &#xa; because an XML parser turns a raw line break in an
        // attribute into a space.
        QVERIFY(writeBytes(path("odd-src.xml"),
                           "<SwordBookmarks><Folder caption=\"x\"><Bookmark key=\"k&#xa;2\" "
                           "description=\"&lt;i&gt;one&#xa;two&quot;\"/></Folder></SwordBookmarks>"));
        Loaded source(path("odd-src.xml"));
        // Taking the children out of the source hands them to this root; left in both, they would
        // be deleted twice.
        root.addChildren(source.root.takeChildren());
        QVERIFY(loader.saveTreeFromRootItem(&root, path("odd.xml"), true));
        Loaded back(path("odd.xml"));
        QCOMPARE(back.result, Loader::Loaded);
        QCOMPARE(bookmarkfiles::rows(&back.root),
                 (QStringList{QString::fromUtf8("F ab \xF0\x9F\x93\x96"), "  B ||", "F x",
                              "  B |k\n2|<i>one\ntwo\""}));
    }

    // A failed write keeps the old file whole and says so.
    void failedWriteKeepsTheOldFile() {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lumora-XXXXXX"));
        QVERIFY(testkit::openForOthers(dir.path()));
        const QString file = dir.path() + "/bookmarks.xml";
        QVERIFY(writeBytes(file, bookmarkfiles::nested()));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                                | QFile::WriteOther));
        // The file itself stays writable for others, but its folder does not, so no new file can
        // be created beside it. A save that wrote straight into the old file would succeed here
        // and destroy its content.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                      | QFile::ExeOther));
        const int rc = testkit::runUnprivileged([&]() {
            QTreeWidgetItem root;
            new LmBookmarkFolder("only", &root);
            // The answer has to be waiting before the save starts, because a modal message box
            // blocks until someone closes it.
            std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::Ok));
            Loader loader;
            const bool saved = loader.saveTreeFromRootItem(&root, file, true);
            // Bit 1 means the save claimed success and bit 2 that the error text was shown. The
            // expected 2 is thus a reported failure.
            return (saved ? 1 : 0) | (box->seenText().contains("The file couldn't be saved.") ? 2 : 0);
        });
        QCOMPARE(rc, 2);
        QCOMPARE(readBytes(file), bookmarkfiles::nested());
        // The folder needs its write permission back, or QTemporaryDir could not remove the file
        // in it.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const int full = testkit::runInSmallFileSystem(64, [](const QString& folder) {
            const QString small = folder + "/bookmarks.xml";
            // 16 lies outside the bits returned at the end, so a setup that failed cannot pass for
            // a result of the save.
            if (!writeBytes(small, bookmarkfiles::nested()))
                return 16;
            QTreeWidgetItem root;
            // 2000 captions of 100 characters make at least 200,000 bytes, far more than the old
            // file holds.
            for (int i = 0; i < 2000; ++i)
                new LmBookmarkFolder(QString(100, QLatin1Char('f')), &root);
            // The space is used up only after the old file is written, so that file is whole and
            // it is the save that runs out of room.
            testkit::fillFileSystem(folder);
            std::unique_ptr<testkit::ModalAnswer> box(testkit::answerNextMessageBox(QMessageBox::Ok));
            Loader loader;
            const bool saved = loader.saveTreeFromRootItem(&root, small, true);
            // Hidden files are listed too, so a temporary file left behind by the failed save
            // would show, even under a name with a leading dot.
            const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            // Bit 1 is a claimed success, 2 a message box that was answered, 4 the old bytes
            // unchanged and 8 a folder without leftovers. The expected sum is 14, all but the
            // first.
            return (saved ? 1 : 0) | (box->answered() ? 2 : 0) | (readBytes(small) == bookmarkfiles::nested() ? 4 : 0)
                   | (left == QStringList{".filler", "bookmarks.xml"} ? 8 : 0);
        });
        // A negative value means the small file system could not be set up, so this half is
        // skipped rather than failed.
        if (full < 0)
            QSKIP("no private mount namespace for a small file system");
        QCOMPARE(full, 2 | 4 | 8);
    }

    // Bookmarks keep English book names and show the book-name language.
    void keysAreStoredInEnglish_data() {
        // The key is typed under this language and must be stored as the English one; the last
        // column is what the same bookmark shows once the book names are German.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("shownInGerman");
        QTest::newRow("German Bible") << "de" << "engKJV2006eb" << "Johannes 3:16" << "John 3:16" << "Johannes 3:16";
        QTest::newRow("German commentary") << "de" << "MHCC" << "1. Mose 1:1" << "Genesis 1:1" << "1. Mose 1:1";
        // An abbreviation is stored as the full English name: "Rev 22:21" becomes "Revelation of
        // John 22:21" and is then shown as "Offenbarung 22:21".
        QTest::newRow("English Bible") << "en" << "engKJV2006eb" << "Rev 22:21" << "Revelation of John 22:21"
                                       << "Offenbarung 22:21";
        QTest::newRow("deuterocanon of the WEB") << "fr" << "engWEB2015eb" << "Siracide 2:1" << "Sirach 2:1"
                                                 << "Sirach 2:1";
        QTest::newRow("lexicon unchanged") << "de" << "StrongsGreek" << "00025" << "00025" << "00025";
        QTest::newRow("no work, unchanged") << "de" << "" << "Johannes 3:16" << "Johannes 3:16" << "Johannes 3:16";
        // Text that names no verse is kept as typed, so nothing the user entered is lost.
        QTest::newRow("no reference, unchanged") << "de" << "engKJV2006eb" << "zzz qqq" << "zzz qqq" << "zzz qqq";
    }
    void keysAreStoredInEnglish() {
        QFETCH(QString, language);
        QFETCH(QString, work);
        QFETCH(QString, typed);
        QFETCH(QString, english);
        QFETCH(QString, shownInGerman);
        // The language must be set before the bookmark is built, since the typed book name is in
        // that language.
        CPointers::backend()->booknameLanguage(language);
        // The fetched string hides the function of the same name, hence the leading colons. An
        // empty name stands for a bookmark without a work.
        CSwordModuleInfo* const module = work.isEmpty() ? nullptr : ::work(work.toLatin1().constData());
        LmBookmarkItem mark(module, typed, QString());
        QCOMPARE(mark.englishKey(), english);
        QCOMPARE(mark.moduleName(), work);
        CPointers::backend()->booknameLanguage(QStringLiteral("de"));
        mark.update();
        QCOMPARE(mark.key(), shownInGerman);
        QCOMPARE(mark.text(0), shownInGerman + " (" + (work.isEmpty() ? QString("unknown") : work) + ")");
    }

    // Key, work name and description reach the tool tip escaped; a bookmark
    // of a missing work shows "unknown", no tool tip and no printing.
    void toolTipAndText() {
        QTreeWidgetItem root;
        {
            // The entities are decoded on loading, so the items hold real markup such as "<img
            // src=x>", and the tool tip has to escape it again.
            QVERIFY(writeBytes(path("tip.xml"),
                               "<SwordBookmarks><Bookmark modulename=\"StrongsGreek\" key=\"&lt;img src=x&gt;\" "
                               "description=\"&lt;script&gt;alert(1)&lt;/script&gt; &amp;\"/>"
                               "<Bookmark modulename=\"Gone\" key=\"&lt;b&gt;\" description=\"d\"/></SwordBookmarks>"));
            Loaded tip(path("tip.xml"));
            // The items have to leave the loaded root inside this block, because that root deletes
            // whatever it still holds when the block ends.
            root.addChildren(tip.root.takeChildren());
        }
        auto* lexicon = dynamic_cast<LmBookmarkItem*>(root.child(0));
        auto* gone = dynamic_cast<LmBookmarkItem*>(root.child(1));
        QVERIFY(lexicon && gone);
        QCOMPARE(lexicon->toolTip(), QStringLiteral("<b>&lt;img src=x&gt; (StrongsGreek)</b><hr>"
                                                    "&lt;script&gt;alert(1)&lt;/script&gt; &amp;"));
        QCOMPARE(lexicon->toolTip(0), lexicon->toolTip());
        // The item text shows the key as it is, unescaped; only the tool tip is built as rich
        // text.
        QCOMPARE(gone->text(0), QStringLiteral("<b> (unknown)"));
        QCOMPARE(gone->toolTip(), QString());
        QVERIFY(!gone->enableAction(LmBookmarkItemBase::PrintBookmarks));
        QVERIFY(lexicon->enableAction(LmBookmarkItemBase::PrintBookmarks));
        // An installed work is not enough for printing: with a key of 2000 characters the action
        // is off.
        QVERIFY(!LmBookmarkItem(work("engKJV2006eb"), QString(2000, 'x'), QString())
                     .enableAction(LmBookmarkItemBase::PrintBookmarks));
    }

    void folderActions_data() {
        QTest::addColumn<QStringList>("children"); // "F", "B <work>"
        QTest::addColumn<bool>("print");
        QTest::newRow("empty") << QStringList() << false;
        // Printing depends on the bookmarks in the folder: a subfolder alone does not enable it,
        // nor does a bookmark whose work is not installed.
        QTest::newRow("only a subfolder") << QStringList{"F"} << false;
        QTest::newRow("only a missing work") << QStringList{"B Gone"} << false;
        QTest::newRow("subfolder and a bookmark") << QStringList{"F", "B engKJV2006eb"} << true;
    }
    void folderActions() {
        QFETCH(QStringList, children);
        QFETCH(bool, print);
        LmBookmarkFolder folder("f");
        for (const QString& c : children) {
            if (c == "F") {
                new LmBookmarkFolder("sub", &folder);
            } else {
                // The constructor takes a module pointer and so cannot name a missing work;
                // loading a one-bookmark file can. mid(2) strips "B ", so "B Gone" gives "Gone".
                QVERIFY(writeBytes(path("one.xml"), "<SwordBookmarks><Bookmark key=\"Gen 1:1\" modulename=\""
                                                        + c.mid(2).toUtf8() + "\"/></SwordBookmarks>"));
                Loaded one(path("one.xml"));
                folder.addChildren(one.root.takeChildren());
            }
        }
        using A = LmBookmarkItemBase;
        QCOMPARE(folder.enableAction(A::PrintBookmarks), print);
        // These actions are on for every row, whatever the folder contains, even when it is empty.
        for (A::MenuAction a : {A::NewFolder, A::ChangeFolder, A::ImportBookmarks, A::ExportBookmarks, A::DeleteEntries})
            QVERIFY(folder.enableAction(a));
        QVERIFY(!folder.enableAction(A::ChangeBookmark));
    }

    void descendantsAndDeepCopy() {
        QVERIFY(writeBytes(path("nested.xml"), bookmarkfiles::nested()));
        Loaded loaded(path("nested.xml"));
        auto* gospels = dynamic_cast<LmBookmarkFolder*>(loaded.root.child(0));
        QVERIFY(gospels);
        QTreeWidgetItem* sermon = gospels->child(1);
        QTreeWidgetItem* deepMark = sermon->child(1)->child(0);
        // A folder counts as its own descendant, so one call covers both the folder itself and
        // everything below it.
        QVERIFY(gospels->hasDescendant(gospels));
        QVERIFY(gospels->hasDescendant(deepMark));
        QVERIFY(!dynamic_cast<LmBookmarkFolder*>(sermon)->hasDescendant(gospels));
        QVERIFY(!gospels->hasDescendant(loaded.root.child(1)));
        // The list holds the direct children in order; the bookmark nested deeper is not part of
        // it.
        QCOMPARE(gospels->getChildList(), (QList<QTreeWidgetItem*>{gospels->child(0), sermon}));

        std::unique_ptr<LmBookmarkFolder> copy(gospels->deepCopy());
        QCOMPARE(copy->parent(), nullptr);
        QTreeWidgetItem holder;
        // The copy has no parent and belongs to the caller until the holder takes it over;
        // release() keeps the two from both deleting it.
        holder.addChild(copy.release());
        // The first six rows are the folder itself and the five below it, so the copy must include
        // every level.
        QCOMPARE(bookmarkfiles::rows(&holder), bookmarkfiles::nestedRows().mid(0, 6));
    }

    // Export writes the folder's children; import puts them first in another
    // folder. A file that is no bookmarks file imports nothing and says so.
    void exportAndImport() {
        QVERIFY(writeBytes(path("nested.xml"), bookmarkfiles::nested()));
        Loaded loaded(path("nested.xml"));
        auto* gospels = dynamic_cast<LmBookmarkFolder*>(loaded.root.child(0));
        auto* empty = dynamic_cast<LmBookmarkFolder*>(loaded.root.child(1));
        QVERIFY(gospels && empty);
        // With one child already present, the order after the import shows whether the new items
        // went in front.
        new LmBookmarkFolder("already there", empty);
        {
            // The helper must exist before the call that opens the file dialog, since that call
            // blocks until it is answered. The block ends its life before the next one is set up.
            testkit::SaveAs as(path("export.lmb"));
            QVERIFY(gospels->exportBookmarks());
            QVERIFY(as.answered());
        }
        // A bookmark directly under the root shows that the exported folder itself is not written,
        // only what it contains.
        QVERIFY(testkit::readFile(path("export.lmb")).contains("<SwordBookmarks syntaxVersion=\"1\">\n <Bookmark"));
        {
            testkit::SaveAs as(path("export.lmb"));
            QVERIFY(empty->importBookmarks());
        }
        QTreeWidgetItem holder;
        // A copy is checked so that the folder stays in its own tree for the second import below.
        holder.addChild(empty->deepCopy());
        QStringList expected{"F Empty"};
        // Skipping row 0 leaves the five rows below the exported folder. Their indent already
        // fits, because both folders stand at the top level.
        for (const QString& row : bookmarkfiles::nestedRows().mid(1, 5))
            expected << row;
        expected << "  F already there";
        QCOMPARE(bookmarkfiles::rows(&holder), expected);

        QVERIFY(writeBytes(path("bad.lmb"), "<html><body>not bookmarks</body></html>"));
        const int before = empty->childCount();
        std::unique_ptr<testkit::ModalAnswer> box;
        {
            // This import raises a message box after the file dialog, so the helper is also given
            // the button for it.
            testkit::SaveAs as(path("bad.lmb"), QMessageBox::Ok);
            QVERIFY(!empty->importBookmarks());
            QVERIFY(as.boxAnswered());
        }
        QCOMPARE(empty->childCount(), before);
    }

    void renameAsksForTheDescription() {
        LmBookmarkItem mark(work("engKJV2006eb"), "John 3:16", "old");
        // Each call makes a new helper that the caller owns. The flag is captured by value because
        // the inner function runs later, when the dialog is open and this call has long returned.
        const auto answer = [](bool accept) {
            return new testkit::ModalAnswer([accept](QWidget* w) {
                // The new text is entered in both cases, so the cancelled run proves that an edit
                // is dropped and not just that nothing was typed.
                if (auto* edit = w->findChild<QTextEdit*>())
                    edit->setPlainText("new <text>");
                accept ? static_cast<QDialog*>(w)->accept() : static_cast<QDialog*>(w)->reject();
            });
        };
        std::unique_ptr<testkit::ModalAnswer> cancel(answer(false));
        mark.rename();
        QVERIFY(cancel->answered());
        QCOMPARE(cancel->seenText(), QStringLiteral("Change description ..."));
        QCOMPARE(mark.description(), QStringLiteral("old"));
        std::unique_ptr<testkit::ModalAnswer> ok(answer(true));
        mark.rename();
        QVERIFY(ok->answered());
        QCOMPARE(mark.description(), QStringLiteral("new <text>"));
        // The tool tip must follow the new description at once, and escaped, while description()
        // returns the text as typed.
        QVERIFY(mark.toolTip(0).endsWith("<hr>new &lt;text&gt;"));
    }
};

// The macro supplies main() with the application object that dialogs need. The class is declared
// in a source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestBookmarkLoader)
#include "tst_lmbookmarkloader.moc"
