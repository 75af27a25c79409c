// ThML works written once plain and once compressed from the same source,
// through every verse and lexicon driver: each twin must read alike.
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "backend/drivers/cswordlexiconmoduleinfo.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "testkit/backend.h"

namespace {

// Describes one work to build: which importer and source it needs, the options for the import and
// the driver that its configuration names. A kind other than "Lexicon" is imported as verses.
struct Twin {
    const char* name;
    const char* driver;
    const char* kind;     // "Bible", "Commentary", "Lexicon"
    QStringList options;  // for the importer
};

// The entry without options is the plain twin of its kind. The options have to fit the driver:
// names that begin with z need "-z z", names that end in 4 need "-4". twinsReadAlike_data repeats
// the names of the three plain twins, so a rename has to be made there as well.
QList<Twin> twins() {
    return {
        {"TwRawText", "RawText", "Bible", {}},
        {"TwRawText4", "RawText4", "Bible", {"-4"}},
        {"TwZText", "zText", "Bible", {"-z", "z"}},
        {"TwZText4", "zText4", "Bible", {"-z", "z", "-4"}},
        {"TwRawCom", "RawCom", "Commentary", {}},
        {"TwRawCom4", "RawCom4", "Commentary", {"-4"}},
        {"TwZCom", "zCom", "Commentary", {"-z", "z"}},
        {"TwZCom4", "zCom4", "Commentary", {"-z", "z", "-4"}},
        {"TwRawLD", "RawLD", "Lexicon", {}},
        {"TwRawLD4", "RawLD4", "Lexicon", {"-4"}},
        {"TwZLD", "zLD", "Lexicon", {"-z", "z"}},
    };
}

// One ThML entry with everything the option, strip and render filters read,
// and a "<" that opens no tag.
QByteArray entryText(int i) {
    // The number makes each entry unlike the others: entry 3 begins with "Word 3" and ends with
    // "done 21.", so a text read under the wrong key or cut short is noticed.
    return "Word " + QByteArray::number(i) + " is 1 < 2 and <i>kept</i>"
           "<note>A note on " + QByteArray::number(i) + " with <scripRef passage=\"John 1:1\">John 1:1</scripRef>.</note> "
           "God<sync type=\"Strongs\" value=\"H430\" /> created <b>all</b> at a <a href=\"x\">link</a>; "
           "x<y and done " + QByteArray::number(i * 7) + ".";
}

// Three books of the Old Testament and three of the New, in the order of the Bible. The source and
// the list of keys in twinsReadAlike both walk this array.
const char* const books[] = {"Genesis", "Exodus", "Ruth", "Matthew", "John", "Romans"};

// Writes 6 books with 3 chapters of 5 verses, 90 entries in all. The counter runs on across
// chapters and books, so Genesis 2:1 is entry 6. twinsReadAlike counts its keys in the same order
// and expects the same numbers.
QByteArray verseSource() {
    QByteArray imp;
    int n = 0;
    for (const char* book : books)
        for (int c = 1; c <= 3; ++c)
            for (int v = 1; v <= 5; ++v)
                imp += "$$$" + QByteArray(book) + ' ' + QByteArray::number(c) + ':' + QByteArray::number(v)
                       + '\n' + entryText(++n) + '\n';
    return imp;
}

constexpr int lexiconEntries = 200;

// The numbers are padded to four digits so that the order of the text is the order of the numbers:
// ENTRY0002 comes before ENTRY0010.
QByteArray lexiconSource() {
    QByteArray imp;
    for (int i = 1; i <= lexiconEntries; ++i)
        imp += "$$$ENTRY" + QByteArray::number(i).rightJustified(4, '0') + '\n' + entryText(i) + '\n';
    return imp;
}

// Runs an importer and reports whether it succeeded. A program that can't be started, one still
// running after 60 seconds, a crash and an exit code other than 0 all count as failures. The exit
// code means something only after a normal exit, so the status is checked first.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    // Merged, so that readAll() in the warning shows the error output as well.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), p.readAll().constData());
        return false;
    }
    return true;
}

} // namespace

class TestCompressedTwins : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void twinsReadAlike_data();
    void twinsReadAlike();

private:
    QTemporaryDir m_dir;
    CSwordBackend* m_backend = nullptr;
};

void TestCompressedTwins::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QString lib = m_dir.path();
    QVERIFY(testkit::writeBytes(lib + "/verses.imp", verseSource()));
    QVERIFY(testkit::writeBytes(lib + "/lexicon.imp", lexiconSource()));
    QByteArray confs;
    for (const Twin& t : twins()) {
        const bool lexicon = QByteArray(t.kind) == "Lexicon";
        const QString folder = QStringLiteral("modules/%1/").arg(t.name).toLower();
        QVERIFY(QDir(lib).mkpath(folder));
        // The lexicon importer gets a path that ends in the file name "dict", the verse importer a
        // folder. DataPath below repeats the same ending, or the driver would look for other files
        // than those written.
        if (lexicon)
            QVERIFY(run("imp2ld", QStringList{lib + "/lexicon.imp", "-o", lib + "/" + folder + "dict"} + t.options));
        else
            QVERIFY(run("imp2vs", QStringList{lib + "/verses.imp", "-o", lib + "/" + folder, "-v", "KJV"} + t.options));
        confs += "[" + QByteArray(t.name) + "]\nDataPath=./" + folder.toUtf8() + (lexicon ? "dict" : "")
                 + "\nModDrv=" + t.driver + "\nSourceType=ThML\nEncoding=UTF-8\nLang=en\n"
                 + (QByteArray(t.driver).startsWith('z') ? "CompressType=ZIP\nBlockType=BOOK\n" : "")
                 + "GlobalOptionFilter=ThMLStrongs\nGlobalOptionFilter=ThMLFootnotes\n"
                   "GlobalOptionFilter=ThMLScripref\nDescription=" + t.name + "\n";
    }
    QVERIFY(testkit::writeBytes(lib + "/mods.d/twins.conf", confs));
    m_backend = testkit::startBackend({lib});
    QVERIFY(m_backend);
    // A twin that didn't load stops the run here, with its name in the message.
    for (const Twin& t : twins())
        QVERIFY2(m_backend->findModuleByName(t.name), t.name);
}

void TestCompressedTwins::twinsReadAlike_data() {
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("twin");
    for (const Twin& t : twins()) {
        const QString kind(t.kind);
        // Leaves out the three plain twins, which would be compared with themselves; 8 of the 11
        // works become rows.
        const QString plain = kind == "Bible" ? "TwRawText" : kind == "Commentary" ? "TwRawCom" : "TwRawLD";
        if (plain != t.name)
            QTest::newRow(t.name) << plain << QString(t.name);
    }
}

void TestCompressedTwins::twinsReadAlike() {
    QFETCH(QString, plain);
    QFETCH(QString, twin);
    CSwordModuleInfo* a = m_backend->findModuleByName(plain);
    CSwordModuleInfo* b = m_backend->findModuleByName(twin);
    QVERIFY(a && b);
    CSwordBackend::FilterOptions options{};
    // These three options match the three GlobalOptionFilter lines of the configurations.
    options.footnotes = options.strongNumbers = options.scriptureReferences = 1;
    m_backend->setFilterOptions(options);

    // The keys are built in the order in which the entries were written, so the n-th key must lead
    // to the text with "Word n".
    QStringList keys;
    if (a->type() == CSwordModuleInfo::Lexicon) {
        for (int i = 1; i <= lexiconEntries; ++i)
            keys << "ENTRY" + QString::number(i).rightJustified(4, '0');
    } else {
        for (const char* book : books)
            for (int c = 1; c <= 3; ++c)
                for (int v = 1; v <= 5; ++v)
                    keys << QStringLiteral("%1 %2:%3").arg(book).arg(c).arg(v);
    }
    std::unique_ptr<CSwordKey> ka(CSwordKey::createInstance(a));
    std::unique_ptr<CSwordKey> kb(CSwordKey::createInstance(b));
    int n = 0;
    for (const QString& key : keys) {
        ++n;
        QVERIFY(ka->key(key) && kb->key(key));
        const QString raw = ka->rawText();
        // The plain twin reads the source, its bare "<" escaped for the filters.
        QVERIFY2(raw.contains(QStringLiteral("Word %1 is 1 &lt; 2").arg(n)), qPrintable(key + ": " + raw));
        QCOMPARE(kb->rawText(), raw);
        const QString stripped = ka->strippedText();
        QVERIFY2(stripped.contains(QStringLiteral("1 < 2")) && stripped.contains("x<y"), qPrintable(stripped));
        QCOMPARE(kb->strippedText(), stripped);
        const QString rendered = ka->renderedText();
        QVERIFY2(rendered.contains("1 &lt; 2") && rendered.contains("H430"), qPrintable(rendered));
        // Notes name their work.
        QCOMPARE(kb->renderedText().replace(twin + "/", plain + "/"), rendered);
    }
}

QTEST_MAIN(TestCompressedTwins)
#include "tst_compressedtwins.moc"
