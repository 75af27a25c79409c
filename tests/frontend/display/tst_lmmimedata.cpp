/*
 * Checks that bookmark records in LMMimeData are read back from the object itself while the bytes
 * stored under the same format stay empty. Mime data of another type, whatever its bytes, and a
 * null pointer must give no records.
 */
#include "frontend/lmmimedata.h"

#include <QtTest>

class TestLMMimeData : public QObject {
    Q_OBJECT
private slots:
    void recordsStayInTheObject() {
        LMMimeData one(QStringLiteral("LmTestBible"), QStringLiteral("Genesis 1:1"), QString());
        QVERIFY(one.hasFormat("Lumora/Bookmark"));
        QCOMPARE(one.bookmark().module(), QStringLiteral("LmTestBible"));
        QCOMPARE(one.bookmark().key(), QStringLiteral("Genesis 1:1"));
        one.appendBookmark("", "John 3:16", "a note");
        QCOMPARE(one.bookmarks().size(), 2);
        // bookmark() returns the first record, so appending does not change it.
        QCOMPARE(one.bookmark().key(), QStringLiteral("Genesis 1:1"));
        QCOMPARE(one.bookmarks().at(1).description(), QStringLiteral("a note"));
        QCOMPARE(one.bookmarks().at(1).module(), QString());
        // The format is announced but carries no bytes; the records are reachable through the
        // object alone.
        QVERIFY(one.data("Lumora/Bookmark").isEmpty());
        QCOMPARE(LMMimeData::bookmarksOf(&one).size(), 2);

        LMMimeData text(QStringLiteral("In the beginning"));
        QVERIFY(!text.hasFormat("Lumora/Bookmark"));
        QVERIFY(text.bookmarks().isEmpty());
        QCOMPARE(text.text(), QStringLiteral("In the beginning"));
        // no record: an empty one, not a crash
        QCOMPARE(text.bookmark().key(), QString());
        QVERIFY(LMMimeData::bookmarksOf(&text).isEmpty());
    }

    void foreignDataGivesNoReferences_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        static const char malformed[] = "\x00\xff<bookmark module=\"../../x\"";
        // The length is passed explicitly because the first byte is zero and would end a C string
        // at once; minus 1 leaves out the terminator.
        QTest::newRow("malformed") << QByteArray(malformed, sizeof malformed - 1);
        QTest::newRow("oversized") << QByteArray(32 * 1024 * 1024, 'A');
    }
    void foreignDataGivesNoReferences() {
        QFETCH(QByteArray, bytes);
        // what a drop from another program looks like: the format, any bytes
        QMimeData foreign;
        // Announcing the format is not enough: bookmarksOf() must look at the type of the object.
        foreign.setData("Lumora/Bookmark", bytes);
        foreign.setText("Genesis 1:1");
        QVERIFY(LMMimeData::bookmarksOf(&foreign).isEmpty());
        QVERIFY(LMMimeData::bookmarksOf(nullptr).isEmpty());
    }
};

QTEST_MAIN(TestLMMimeData)
#include "tst_lmmimedata.moc"
