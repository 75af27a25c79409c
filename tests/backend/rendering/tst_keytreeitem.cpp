/*
 * Checks how KeyTreeItem expands a start and stop key into child items and builds the heading
 * shown above them. In a Bible the range yields one child per verse; in a commentary or lexicon it
 * yields a single child for the start key. Children take over the module but get settings of their
 * own, and a copied item has to own separate children. The works come from the shared backend, so
 * initTestCase must start it first.
 */
#include <QtTest>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/rendering/ctextrendering.h"
#include "renderfixture.h"

using Rendering::CTextRendering;
using Item = CTextRendering::KeyTreeItem;
using Settings = Item::Settings;

class TestKeyTreeItem : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(renderfixture::start());
        QVERIFY(renderfixture::work("engKJV2006eb"));
        QVERIFY(renderfixture::work("LmTestComm"));
        QVERIFY(renderfixture::work("LmTestLex"));
    }

    void contentItems() {
        // A default item has no content, no key and no highlight, and shows verse numbers.
        const Item plain;
        QVERIFY(!plain.hasAlternativeContent());
        QVERIFY(plain.key().isNull());
        QCOMPARE(plain.settings().highlight, false);
        QCOMPARE(plain.settings().keyRenderingFace, Settings::KeyFaceVerseNumber);

        // The text is empty but not null, and that is enough to count as alternative content.
        // Testing for emptiness instead would lose such an item.
        const Item empty(QStringLiteral(""), Settings());
        QVERIFY(empty.hasAlternativeContent());
        QVERIFY(empty.modules().isEmpty());
        QVERIFY(empty.key().isNull());
    }

    // An empty heading column means that the text between the fixed start and end of the heading
    // is not compared.
    void bibleRange_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QString>("heading");

        QTest::newRow("one verse") << "Genesis 1:1" << "Genesis 1:1" << QStringList{"Genesis 1:1"}
                                   << "Genesis 1:1 (engKJV2006eb)";
        // The heading leaves out what both ends share: the same chapter gives "1:1 - 3", the same
        // book "1:31 - 2:1", and two books give both references in full.
        QTest::newRow("same chapter")
            << "Genesis 1:1" << "Genesis 1:3" << QStringList{"Genesis 1:1", "Genesis 1:2", "Genesis 1:3"}
            << "Genesis 1:1 - 3 (engKJV2006eb)";
        QTest::newRow("two chapters")
            << "Genesis 1:31" << "Genesis 2:1" << QStringList{"Genesis 1:31", "Genesis 2:1"}
            << "Genesis 1:31 - 2:1 (engKJV2006eb)";
        QTest::newRow("two books")
            << "Genesis 50:26" << "Exodus 1:1" << QStringList{"Genesis 50:26", "Exodus 1:1"}
            << "Genesis 50:26-Exodus 1:1 (engKJV2006eb)";
        // The range stops at the last verse of the work, where stepping on to a next verse is no
        // longer possible.
        QTest::newRow("end of the Bible")
            << "Revelation of John 22:20" << "Revelation of John 22:21"
            << QStringList{"Revelation of John 22:20", "Revelation of John 22:21"}
            << "Revelation of John 22:20 - 21 (engKJV2006eb)";
        // The two missing ends behave differently: without a start there is one child with an
        // empty key, without a stop there are no children at all.
        QTest::newRow("no start") << "" << "Genesis 1:3" << QStringList{""} << "";
        QTest::newRow("no stop") << "Genesis 1:1" << "" << QStringList{} << "";
    }

    void bibleRange() {
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QFETCH(QStringList, children);
        QFETCH(QString, heading);

        CSwordModuleInfo* kjv = renderfixture::work("engKJV2006eb");
        // Highlight is set on the range to show that it is not passed down: the children below
        // have it false, while the key face is inherited.
        const Item range(start, stop, kjv, Settings(true, Settings::KeyFaceFullReference));
        QCOMPARE(range.key(), start);
        QCOMPARE(range.modules(), QList<CSwordModuleInfo*>{kjv});

        QStringList keys;
        for (const Item* child : *range.childList()) {
            keys << child->key();
            QCOMPARE(child->settings().highlight, false);
            QCOMPARE(child->settings().keyRenderingFace, Settings::KeyFaceFullReference);
            QCOMPARE(child->modules(), QList<CSwordModuleInfo*>{kjv});
        }
        // Compares the whole list, so order, gaps and duplicates count as well as the number of
        // verses.
        QCOMPARE(keys, children);

        QVERIFY(range.hasAlternativeContent());
        const QString content = range.getAlternativeContent();
        QVERIFY2(content.startsWith(QLatin1String("<div class=\"rangeheading\" dir=\"ltr\">")), qPrintable(content));
        QVERIFY2(content.endsWith(QLatin1String(" (engKJV2006eb)</div>")), qPrintable(content));
        if (!heading.isEmpty())
            QCOMPARE(content, QStringLiteral("<div class=\"rangeheading\" dir=\"ltr\">") + heading + QStringLiteral("</div>"));
    }

    void singleChildRanges_data() {
        QTest::addColumn<QString>("work");
        QTest::newRow("commentary") << "LmTestComm";
        QTest::newRow("lexicon") << "LmTestLex";
    }

    // The stop key is nonsense on purpose, since it has no effect for these works. The child also
    // loses the full reference face and gets KeyFaceNone.
    void singleChildRanges() {
        QFETCH(QString, work);
        CSwordModuleInfo* module = renderfixture::work(qPrintable(work));
        // A lexicon is keyed by entry, not by verse, so the start key depends on the type of the
        // work.
        const QString start = module->type() == CSwordModuleInfo::Lexicon ? QStringLiteral("02316")
                                                                           : QStringLiteral("John 3:16");
        const Item range(start, QStringLiteral("whatever"), module, Settings(true, Settings::KeyFaceFullReference));
        QCOMPARE(range.childList()->count(), 1);
        const Item* child = range.childList()->first();
        QCOMPARE(child->key(), start);
        QCOMPARE(child->settings().keyRenderingFace, Settings::KeyFaceNone);
        QCOMPARE(child->settings().highlight, false);
    }

    // The copy must build its own children. With shared pointers, deleting both items would free
    // the same children twice.
    void copyOwnsItsChildren() {
        CSwordModuleInfo* kjv = renderfixture::work("engKJV2006eb");
        auto* original = new Item(QStringLiteral("John 3:16"), QStringLiteral("John 3:18"), kjv, Settings());
        QCOMPARE(original->childList()->count(), 3);
        auto* copy = new Item(*original);
        QCOMPARE(copy->childList()->count(), 3);
        QVERIFY(copy->childList()->first() != original->childList()->first());
        QCOMPARE(copy->getAlternativeContent(), original->getAlternativeContent());
        // The copy goes first, then the original's children are read again: a key still readable
        // at index 2 shows that they were not deleted along with it.
        delete copy;
        QCOMPARE(original->childList()->count(), 3);
        QCOMPARE(original->childList()->at(2)->key(), QStringLiteral("John 3:18"));
        delete original;
    }
};

QTEST_MAIN(TestKeyTreeItem)
#include "tst_keytreeitem.moc"
