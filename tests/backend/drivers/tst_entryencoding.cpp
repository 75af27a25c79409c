// Works that declare no encoding: each entry is read as UTF-8 when it is
// valid multi-byte UTF-8, as Latin-1 otherwise.
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/filters/latin1orutf8.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "testkit/backend.h"

// Imports one set of Genesis entries into two works, one declaring Latin-1 and one declaring
// nothing, and compares the text their keys give out. The detection rows feed bytes straight to
// the UTF-8 check, while the entries rows go through a running backend. Both works and the backend
// are set up in initTestCase(), which Qt Test runs before the other slots.
class TestEntryEncoding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void detection_data();
    void detection();
    void entries_data();
    void entries();

private:
    QTemporaryDir m_dir;
    CSwordBackend* m_backend = nullptr;
};

void TestEntryEncoding::initTestCase() {
    const QString lib = m_dir.path();
    // The first literal is split after \xa2 because a hex escape takes in every hex digit that
    // follows, so the "b" would become part of it.
    QVERIFY(testkit::writeBytes(lib + "/src.imp",
                                "$$$Genesis 1:1\n\xd7\x90\xd7\x91 'a\xc3\xa2" "b here.\n"
                                "$$$Genesis 1:2\ncaf\xe9 \x93God\x94 in Latin-1.\n"
                                "$$$Genesis 1:3\nOnly ASCII.\n"
                                "$$$Genesis 1:4\nMixed \xd7\x90 and \xe9.\n"));
    // Both works are built from the same source bytes, so differing text comes from the Encoding
    // line in the config.
    for (const char* name : {"undeclared", "declared"}) {
        const QString folder = lib + "/modules/" + name + "/";
        QVERIFY(QDir().mkpath(folder));
        QProcess p;
        // The compression chosen here has to agree with CompressType=ZIP in the config below.
        p.start("imp2vs", {lib + "/src.imp", "-o", folder, "-z", "z"});
        QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
    }
    QVERIFY(testkit::writeBytes(lib + "/mods.d/enc.conf",
                                "[LmUndeclared]\nDataPath=./modules/undeclared/\nModDrv=zText\nCompressType=ZIP\n"
                                "BlockType=BOOK\nSourceType=Plain\nLang=he\nDescription=No encoding\n"
                                "[LmLatin1]\nDataPath=./modules/declared/\nModDrv=zText\nCompressType=ZIP\n"
                                "BlockType=BOOK\nSourceType=Plain\nEncoding=Latin-1\nLang=he\nDescription=Latin-1\n"));
    // The system library is added for the StrongsHebrew rows, since that work is not built here.
    m_backend = testkit::startBackend({lib, testkit::systemLibrary()});
    QVERIFY(m_backend);
}

void TestEntryEncoding::detection_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("Hebrew") << QByteArray("\xd7\x90\xd7\x91") << true;
    QTest::newRow("four bytes") << QByteArray("a \xf0\x9f\x98\x80") << true;
    // ASCII reads the same either way, so the check wants at least one multi-byte sequence before
    // it says true.
    QTest::newRow("ASCII only") << QByteArray("plain") << false;
    QTest::newRow("Latin-1") << QByteArray("caf\xe9") << false;
    QTest::newRow("cut sequence") << QByteArray("a \xd7") << false;
    // These two bytes would decode to U+002F, which fits in one byte; UTF-8 allows the shortest
    // form only.
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong three") << QByteArray("\xe0\x80\xaf") << false;
    // Decodes to U+D800, half of a UTF-16 pair and no character of its own.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("mixed") << QByteArray("\xd7\x90 \xe9") << false;
}

void TestEntryEncoding::detection() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QCOMPARE(Filters::Latin1OrUtf8::isMultiByteUtf8(bytes.constData(), static_cast<unsigned long>(bytes.size())),
             utf8);
}

void TestEntryEncoding::entries_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8 entry") << "LmUndeclared" << "Genesis 1:1" << QString::fromUtf8("\u05d0\u05d1 'a\u00e2b here.");
    QTest::newRow("Latin-1 entry") << "LmUndeclared" << "Genesis 1:2" << QString::fromUtf8("caf\u00e9 \u201cGod\u201d in Latin-1.");
    QTest::newRow("ASCII entry") << "LmUndeclared" << "Genesis 1:3" << "Only ASCII.";
    // One stray \xe9 turns the whole entry to Latin-1, so \xd7\x90 comes out as two characters
    // instead of alef.
    QTest::newRow("mixed entry") << "LmUndeclared" << "Genesis 1:4" << QString::fromUtf8("Mixed \u00d7\u0090 and \u00e9.");
    // A declared encoding wins over detection: these bytes are valid UTF-8 but are still read
    // singly. Byte 0x91 becomes U+2018, as in Windows-1252.
    QTest::newRow("declared Latin-1") << "LmLatin1" << "Genesis 1:1" << QString::fromUtf8("\u00d7\u0090\u00d7\u2018 'a\u00c3\u00a2b here.");
    QTest::newRow("StrongsHebrew") << "StrongsHebrew" << "1" << QString::fromUtf8("\u05d0\u05d1");
    QTest::newRow("StrongsHebrew, transliteration") << "StrongsHebrew" << "1" << QString::fromUtf8("'\u00e2b");
}

void TestEntryEncoding::entries() {
    QFETCH(QString, work);
    QFETCH(QString, key);
    QFETCH(QString, text);
    const std::unique_ptr<CSwordKey> k = testkit::entryKey(m_backend, work, key);
    QVERIFY2(k, qPrintable(work + QStringLiteral(": ") + key));
    // The text only has to occur somewhere in each form, so markup or further text around it does
    // not matter.
    QVERIFY2(k->strippedText().contains(text), qPrintable(k->strippedText()));
    QVERIFY2(k->renderedText().contains(text), qPrintable(k->renderedText()));
    QVERIFY2(k->rawText().contains(text), qPrintable(k->rawText()));
}

QTEST_GUILESS_MAIN(TestEntryEncoding)
#include "tst_entryencoding.moc"
