/*
 * Tests the string manager's UTF-8 detection and its upper-casing, which changes the text in
 * place. The two belong together: text recognised as UTF-8 is converted by character, other text
 * byte by byte. Since the buffer belongs to the caller and upper case can be longer, the tests
 * also check the cut at the end and the bytes behind it.
 */
#include "backend/managers/lmstringmgr.h"

#include <QtTest>

#include <cstring>

class TestLMStringMgr : public QObject {
    Q_OBJECT

    LMStringMgr m_mgr;

private slots:
    void isUtf8_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << QByteArray("") << false;
        // Plain ASCII is expected to give false: the question is whether multi-byte characters are
        // present, not whether the text is valid.
        QTest::newRow("ascii") << QByteArray("plain text\n") << false;
        QTest::newRow("accented") << QByteArray("caf\xc3\xa9") << true;
        QTest::newRow("three-byte") << QByteArray("\xe2\x82\xac 5") << true;
        QTest::newRow("latin1 lead + ascii") << QByteArray("caf\xe9x") << false;
        QTest::newRow("latin1 lead at end") << QByteArray("caf\xe9") << false;
        // A cut last character is accepted once a whole one came before; in the row above, a lone
        // lead byte is not.
        QTest::newRow("cut sequence after a whole one") << QByteArray("\xc3\xa9\xe2\x82") << true;
        QTest::newRow("stray continuation") << QByteArray("\xa9\xc3\xa9") << false;
        QTest::newRow("tab is fine") << QByteArray("\xc3\xa9\t") << true;
        QTest::newRow("DEL is not") << QByteArray("\xc3\xa9\x7f") << false;
        QTest::newRow("control char") << QByteArray("\xc3\xa9\x01") << false;
        QTest::newRow("0xFE") << QByteArray("\xc3\xa9\xfe") << false;
    }
    void isUtf8() {
        QFETCH(QByteArray, text);
        QFETCH(bool, expected);
        QCOMPARE(m_mgr.isUtf8(text.constData()), expected);
    }

    void upperUTF8_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ascii") << QByteArray("John 3:16 abc") << QByteArray("JOHN 3:16 ABC");
        QTest::newRow("accented") << QByteArray("caf\xc3\xa9 \xc3\xbc") << QByteArray("CAF\xc3\x89 \xc3\x9c");
        // The final sigma becomes the ordinary capital one.
        QTest::newRow("greek") << QByteArray("\xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82")
                               << QByteArray("\xce\x9b\xce\x8c\xce\x93\xce\x9f\xce\xa3");
        // The upper case is longer than the room: cut at a whole character.
        QTest::newRow("growing, cut at whole char")
            << QByteArray("a\xce\x90") << QByteArray("A\xce\x99");
    }
    void upperUTF8() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        // The first extra byte becomes the terminator and the other three stay as a guard that
        // shows any write too far.
        QByteArray buffer = text + QByteArray(4, '#');
        buffer[text.size()] = '\0';
        // With 0 the text's own length is the room. The "growing" row has 3 bytes: "A" takes one,
        // and of the three two-byte characters that follow only the first fits.
        m_mgr.upperUTF8(buffer.data(), 0);
        QCOMPARE(QByteArray(buffer.constData()), expected);
        // Nothing is written behind the text's terminator.
        QCOMPARE(buffer.mid(text.size() + 1), QByteArray(3, '#'));
    }

    void upperUTF8CutsBackToWholeCharacter() {
        char buffer[] = "\xc3\xa9\xc3\xa9"; // two e-acute, 4 bytes
        // The first letter takes 2 bytes and the second would end at 4, beyond the limit of 3, so
        // the text ends after 2.
        m_mgr.upperUTF8(buffer, 3);
        QCOMPARE(QByteArray(buffer), QByteArray("\xc3\x89"));
        QVERIFY(m_mgr.isUtf8(buffer));
    }

    void nonUtf8IsUpperCasedByteWise() {
        char buffer[] = "caf\xe9 x";
        m_mgr.upperUTF8(buffer, 0);
        // The result for the byte between is left open; only the ASCII letters around it are
        // checked.
        QCOMPARE(QByteArray(buffer).left(3), QByteArray("CAF"));
        QCOMPARE(QByteArray(buffer).right(1), QByteArray("X"));
        char latin[] = "abc";
        QCOMPARE(QByteArray(m_mgr.upperLatin1(latin)), QByteArray("ABC"));
        QVERIFY(m_mgr.supportsUnicode());
    }
};

QTEST_GUILESS_MAIN(TestLMStringMgr)
#include "tst_lmstringmgr.moc"
