// Reading configuration files in one go gives what the library's own reading
// gives: the installed works' files, a table of crafted ones and a seeded mix.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

#include <swconfig.h>

#include "backend/managers/lmconfreader.h"
#include "testkit/testkit.h"

namespace {

// Escapes control and non-ASCII bytes so that a failure message shows blanks, tabs and line ends
// apart. Text behind a NUL is not shown, because the conversion stops there.
QString show(const sword::SWBuf& text) {
    return QString::fromUtf8(QByteArray(text.c_str()).toPercentEncoding(" =[]#"));
}

// Empty when both hold the same sections, entries and order; else the first difference.
QString difference(const sword::SectionMap& ours, const sword::SectionMap& library) {
    // The loop below tests only our iterator for the end, so equal sizes must be settled first or
    // the library's iterator could run past its own end. The same holds for the entries of each
    // section.
    if (ours.size() != library.size())
        return QStringLiteral("%1 sections against %2").arg(ours.size()).arg(library.size());
    for (auto a = ours.begin(), b = library.begin(); a != ours.end(); ++a, ++b) {
        if (a->first != b->first)
            return QStringLiteral("section [%1] against [%2]").arg(show(a->first), show(b->first));
        if (a->second.size() != b->second.size())
            return QStringLiteral("[%1]: %2 entries against %3")
                .arg(show(a->first)).arg(a->second.size()).arg(b->second.size());
        // Walking both in step also compares the order of entries that repeat a key.
        for (auto x = a->second.begin(), y = b->second.begin(); x != a->second.end(); ++x, ++y)
            if (x->first != y->first || x->second != y->second)
                return QStringLiteral("[%1]: %2=%3 against %4=%5")
                    .arg(show(a->first), show(x->first), show(x->second), show(y->first), show(y->second));
    }
    return QString();
}

// Compares our reading of the file with the library's.
QString compareFile(const QString& path) {
    // Kept in a variable because both readers take a pointer into these bytes.
    const QByteArray name = QFile::encodeName(path);
    sword::SWConfig library(name.constData());
    std::unique_ptr<sword::SWConfig> ours(LmConfReader::load(name.constData()));
    // The name matters beyond reading, as a configuration object saves to the file it names.
    if (ours->getFileName() != library.getFileName())
        return path + QStringLiteral(": file name ") + show(ours->getFileName());
    const QString diff = difference(ours->getSections(), library.getSections());
    return diff.isEmpty() ? diff : path + QStringLiteral(": ") + diff;
}

// Tells whether our parser takes the text; false means that it leaves the file to the library. The
// size is passed along, so NUL bytes do not end the text early.
bool parses(const QByteArray& text) {
    sword::SectionMap sections;
    return LmConfReader::parse(text.constData(), std::size_t(text.size()), sections);
}

// A random configuration text of the pieces the library's reading treats apart.
QByteArray randomText(QRandomGenerator& random) {
    // Gives 0 to n - 1, so pick(4) == 0 is true one time in four.
    auto pick = [&random](int n) { return int(random.bounded(n)); };
    auto blanks = [&] {
        static const char set[] = {' ', '\t', '\r'};
        QByteArray b;
        for (int i = pick(4); i > 0; --i)
            b += set[pick(3)];
        return b;
    };
    auto word = [&] {
        static const char* const words[] = {"Lang", "ModDrv", "DataPath", "Description", "A", "k",
                                            "Caf\xc3\xa9", "x y", "Feature", "GlobalOptionFilter"};
        return QByteArray(words[pick(10)]);
    };
    // Three of the eight are plain newlines. The two with a backslash continue the line, one of
    // them with blanks between the backslash and the newline.
    auto lineEnd = [&] {
        static const char* const ends[] = {"\n", "\n", "\n", "\r\n", "\\\n", "\\ \t\n", " \n", "\r\r\n"};
        return QByteArray(ends[pick(8)]);
    };
    QByteArray text;
    // One text in eight starts with one to four bytes drawn singly from the byte order mark, so
    // broken, repeated and shuffled marks occur as well as whole ones.
    if (pick(8) == 0)
        for (int i = pick(4) + 1; i > 0; --i)
            text += "\xef\xbb\xbf"[pick(3)];
    for (int lines = pick(30); lines > 0; --lines) {
        QByteArray line = blanks();
        // 10 and 11 have no case of their own and make ordinary entries.
        switch (pick(12)) {
            case 0:
            case 1:
                // Two thirds of the headings are closed properly; the rest have either a second
                // bracket with text behind it or no bracket at all.
                line += '[' + word() + (pick(3) ? "]" : pick(2) ? "]]x" : "") + blanks();
                break;
            case 2:
                line += pick(2) ? "#" + word() + "=v" : "#[" + word() + "]";
                break;
            case 3:
                break; // an empty or blank line
            case 4: // a long line, across the library's pieces
                // One character is repeated 200 to 599 times, which may be a blank, an equals sign
                // or a backslash, so a piece can end inside a run of those too.
                line += word() + '=' + QByteArray(200 + pick(400), "abc= \t\\"[pick(7)]) + word();
                break;
            case 5: // ending at a piece boundary
                // At this point line holds only its leading blanks, so blanks and filler make 245
                // to 264 bytes together, with the key and equals sign on top. Two blanks and a
                // pick of 10 give 253 filler bytes.
                line += word() + '=' + QByteArray(245 + pick(20) - line.size(), 'v');
                break;
            case 6:
                line += word() + (pick(2) ? "" : "=") + (pick(2) ? "=" + word() : QByteArray());
                break;
            case 7:
                line += '=' + word();
                break;
            case 8:
                // The NUL is added as an array of one byte, since a string literal holding it
                // would count as empty.
                line += word() + '=' + word() + QByteArray(1, '\0') + word();
                break;
            case 9:
                line += '\\';
                break;
            default:
                line += word() + blanks() + '=' + blanks() + word() + (pick(3) ? "" : " = " + word()) + blanks();
                break;
        }
        text += line + lineEnd();
    }
    // A text without a final newline gets no trailing blanks, so the two endings are tested apart.
    if (pick(4) == 0)
        text += word() + '=' + word(); // no newline at the end
    else if (pick(20) == 0)
        text += blanks(); // blanks at the end (left to the library)
    return text;
}

} // namespace

class TestLmConfReader : public QObject {
    Q_OBJECT

private slots:
    void installedConfigurations();
    void craftedConfigurations_data();
    void craftedConfigurations();
    void randomConfigurations();
    void missingFile();
};

void TestLmConfReader::installedConfigurations() {
    QStringList folders{testkit::fixtureLibrary() + "/mods.d", testkit::systemLibrary() + "/mods.d",
                        testkit::sourceDir() + "/tests/fixtures/mods.d"};
    // An optional further folder of configuration files, taken from the environment; when the
    // variable is unset the string is empty and nothing is added.
    const QString broken = QString::fromLocal8Bit(qgetenv("LUMORA_BROKEN_FIXTURES"));
    if (!broken.isEmpty())
        folders << broken + "/mods.d";
    int files = 0;
    for (const QString& folder : folders) {
        for (const QString& name : QDir(folder).entryList({"*.conf"}, QDir::Files)) {
            const QString diff = compareFile(folder + "/" + name);
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
            ++files;
        }
    }
    // A folder that does not exist simply lists no files, so without this minimum the test could
    // pass having compared nothing.
    QVERIFY2(files >= 20, qPrintable(QString::number(files)));
}

void TestLmConfReader::craftedConfigurations_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("parsed"); // false: left to the library

    const QByteArray longValue(600, 'x');
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("only a section") << QByteArray("[A]") << true;
    QTest::newRow("entries before any section") << QByteArray("K=v\n[A]\nX=y\n") << true;
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[A]\nK=v\n") << true;
    QTest::newRow("marks before an entry") << QByteArray("\xbf\xef\xbb\xbfK=v\n[A]\n\xef\xbb\xbfL=w\n") << true;
    QTest::newRow("comments") << QByteArray("[A]\n#K=v\n  #L=w\nM=x # kept\n#[B]\nN=y\n") << true;
    QTest::newRow("blanks around") << QByteArray("  [A]  \n\t K \t=\t v \t\r\n") << true;
    QTest::newRow("CR line ends") << QByteArray("[A]\r\nK=v\r\nL=w\rM=x\r\n") << true;
    QTest::newRow("continued lines") << QByteArray("[A]\nK=one\\\n  two\\\nthree\nL=x\n") << true;
    QTest::newRow("blanks after the backslash") << QByteArray("[A]\nK=a\\  \t\nb\n") << true;
    QTest::newRow("backslash alone") << QByteArray("[A]\n\\\nK=v\\\\\n  \\\nL=w\n") << true;
    QTest::newRow("continued at the end") << QByteArray("[A]\nK=v\\") << true;
    QTest::newRow("long line") << QByteArray("[A]\nK=" + longValue + "\nL=w\n") << true;
    QTest::newRow("long continued line") << QByteArray("[A]\nK=" + longValue + "\\\n" + longValue + "\n") << true;
    // The "K=" counts towards n: for 254 the value has 252 bytes. The lengths lie just around one
    // piece and around two.
    for (int n : {251, 252, 253, 254, 255, 256, 507, 508})
        QTest::addRow("line of %d bytes", n) << QByteArray("[A]\nK=" + QByteArray(n - 2, 'v') + "\nL=w\n") << true;
    // "K=" and the value take 253 bytes, which makes the backslash the 254th.
    QTest::newRow("backslash at a piece end") << QByteArray("[A]\nK=" + QByteArray(251, 'v') + "\\\nw\n") << true;
    // The blanks are bytes 243 to 262 of the line, so the piece ends among them and they must
    // still be kept as part of the value.
    QTest::newRow("blanks at a piece end") << QByteArray("[A]\nK=" + QByteArray(240, 'v') + QByteArray(20, ' ') + "w\n") << true;
    // Still parsed, while the 300 blanks in the last row are left to the library.
    QTest::newRow("253 blanks before an entry") << QByteArray("[A]\n" + QByteArray(253, ' ') + "K=v\n") << true;
    QTest::newRow("equals in values") << QByteArray("[A]\nK=a=b==c\nL==x\nM = = y\n") << true;
    QTest::newRow("no equals") << QByteArray("[A]\nJustAKey\nK=\nL=  \n=v\n==\n") << true;
    QTest::newRow("repeated keys") << QByteArray("[A]\nK=1\nK=2\nK=1\nk=3\n") << true;
    QTest::newRow("repeated sections") << QByteArray("[A]\nK=1\n[B]\nK=2\n[A]\nK=3\n[B]\n") << true;
    QTest::newRow("section names") << QByteArray("[]\nK=1\n[A]]B]\nL=2\n[Open\nM=3\n[ S p ]\nN=4\n[\n") << true;
    // The size is given because the constructor would otherwise stop at the first NUL.
    QTest::newRow("NUL bytes") << QByteArray("[A]\nK=a\0b\nL=c\n\0M=d\n", 20) << true;
    QTest::newRow("NUL bytes in a long line") << QByteArray("[A]\nK=a\0", 8) + QByteArray(300, 'b') + "c\n" << true;
    QTest::newRow("no final newline") << QByteArray("[A]\nK=v") << true;
    QTest::newRow("empty and blank lines") << QByteArray("[A]\n\n   \n\t\r\n\nK=v\n\n") << true;
    QTest::newRow("UTF-8 text") << QByteArray("[Caf\xc3\xa9]\nDescription=\xce\xbb\xe1\xbd\xb9\xce\xb3\xce\xbf\xcf\x82\n") << true;
    // Where the library reads a byte its read did not fill.
    QTest::newRow("blanks at the end of the file") << QByteArray("[A]\nK=v\n   ") << false;
    QTest::newRow("blanks longer than a piece") << QByteArray("[A]\n" + QByteArray(300, ' ') + "K=v\n") << false;
}

void TestLmConfReader::craftedConfigurations() {
    QFETCH(QByteArray, text);
    QFETCH(bool, parsed);
    // Checked in both directions, so a parser that starts to refuse ordinary files fails here even
    // though falling back would give equal results.
    QCOMPARE(parses(text), parsed);
    // For these texts the library's result depends on an unfilled byte, so there is nothing firm
    // to compare with.
    if (!parsed)
        return;
    QTemporaryDir dir;
    const QString path = dir.path() + "/crafted.conf";
    QVERIFY(testkit::writeBytes(path, text));
    const QString diff = compareFile(path);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestLmConfReader::randomConfigurations() {
    // A fixed seed draws the same numbers on each run, so a failure can be repeated.
    QRandomGenerator random(20261226);
    QTemporaryDir dir;
    // Each text is counted in one of the two, so together they come to 3000.
    int compared = 0, left = 0;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray text = randomText(random);
        if (!parses(text)) {
            ++left;
            continue;
        }
        // The number in the file name appears in the failure message and tells which round failed.
        const QString path = dir.path() + QStringLiteral("/r%1.conf").arg(i);
        QVERIFY(testkit::writeBytes(path, text));
        const QString diff = compareFile(path);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        ++compared;
    }
    // Only files ending in blanks are left to the library.
    QVERIFY2(left < 150, qPrintable(QString::number(left)));
    // Guards against a run that passes because hardly any text was compared.
    QVERIFY(compared > 2800);
}

// For a file that does not exist, both readers must still agree on the file name and the sections
// they hold.
void TestLmConfReader::missingFile() {
    QTemporaryDir dir;
    const QString diff = compareFile(dir.path() + "/none.conf");
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

QTEST_GUILESS_MAIN(TestLmConfReader)
#include "tst_lmconfreader.moc"
