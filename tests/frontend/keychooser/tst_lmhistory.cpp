/*
 * Checks the rules of a back and forward history with plain text keys and no chooser. Short
 * scripts of steps go through Driver, which feeds them to the history, answers its move signals by
 * adding the key again, and records what was signalled. The tests then compare the back and
 * forward lists and the recorded signals. Both lists start with the entry nearest to the current
 * one, which is in neither.
 */
#include "backend/keys/cswordkey.h"
#include "frontend/keychooser/lmhistory.h"

#include <QAction>
#include <QtTest>

namespace {

// The least a CSwordKey needs here: it stores any text, accepts every change and belongs to no
// work.
class TextKey : public CSwordKey {
public:
    explicit TextKey(const QString& text = QString()) : m_text(text) {}
    QString key() const override { return m_text; }
    bool key(const QString& k) override {
        m_text = k;
        return true;
    }
    bool key(const char* k) override { return key(QString::fromUtf8(k)); }
    // The caller receives a new object that does not depend on the original.
    CSwordKey* copy() const override { return new TextKey(m_text); }
    const char* rawKey() const override { return nullptr; }

private:
    QString m_text;
};

QStringList texts(const QList<QAction*>& actions) {
    QStringList list;
    for (QAction* a : actions)
        list << a->text();
    return list;
}

/// A history driven by a script: "+X" adds key X, "<" goes back, ">" forward.
struct Driver {
    // Has no parent because it is a member; a parent would try to delete it as well.
    LMHistory history{nullptr};
    QStringList moved;
    QList<QPair<bool, bool>> changes;
    Driver() {
        QObject::connect(&history, &LMHistory::historyMoved, [this](QString& k) {
            moved << k;
            // a chooser sets the key and emits keyChanged, which reaches add()
            TextKey key(k);
            // Runs while back(), fw() or move() is still emitting. The key is already current by
            // then, so it must be neither recorded again nor signalled a second time.
            history.add(&key);
        });
        QObject::connect(&history, &LMHistory::historyChanged,
                         [this](bool b, bool f) { changes << qMakePair(b, f); });
    }
    void run(const QStringList& steps) {
        for (const QString& s : steps) {
            if (s == "<")
                history.back();
            else if (s == ">")
                history.fw();
            else {
                // Cuts off the plus sign, so a lone "+" adds a key with empty text.
                TextKey key(s.mid(1));
                history.add(&key);
            }
        }
    }
};

} // namespace

class TestLMHistory : public QObject {
    Q_OBJECT
private slots:
    void rules_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("back");
        QTest::addColumn<QStringList>("forward");
        QTest::addColumn<int>("changeSignals");
        QTest::addColumn<QStringList>("moved");
        QTest::newRow("empty") << QStringList{} << QStringList{} << QStringList{} << 0 << QStringList{};
        QTest::newRow("back and forward on empty") << QStringList{"<", ">"} << QStringList{}
                                                   << QStringList{} << 0 << QStringList{};
        QTest::newRow("three keys") << QStringList{"+A", "+B", "+C"} << QStringList{"B", "A"}
                                    << QStringList{} << 3 << QStringList{};
        QTest::newRow("current key again adds nothing")
            << QStringList{"+A", "+B", "+B"} << QStringList{"A"} << QStringList{} << 2 << QStringList{};
        // Going back twice from C makes A current, and D is inserted after it, giving A, D, B, C.
        // The forward entries survive. Three additions, two moves and one more addition make 6
        // signals.
        QTest::newRow("back twice then new key inserts after current")
            << QStringList{"+A", "+B", "+C", "<", "<", "+D"} << QStringList{"A"}
            << QStringList{"B", "C"} << 6 << QStringList{"B", "A"};
        // Just the two additions and the first step back signal, hence 3.
        QTest::newRow("back on first, forward on last do nothing")
            << QStringList{"+A", "+B", ">", "<", "<"} << QStringList{} << QStringList{"B"} << 3
            << QStringList{"A"};
        QTest::newRow("forward after back")
            << QStringList{"+A", "+B", "<", ">"} << QStringList{"A"} << QStringList{} << 4
            << QStringList{"A", "B"};
        QTest::newRow("empty key text is not recorded but signalled")
            << QStringList{"+A", "+"} << QStringList{} << QStringList{} << 2 << QStringList{};
    }
    void rules() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, back);
        QFETCH(QStringList, forward);
        QFETCH(int, changeSignals);
        QFETCH(QStringList, moved);
        Driver d;
        d.run(steps);
        QCOMPARE(texts(d.history.getBackList()), back);
        QCOMPARE(texts(d.history.getFwList()), forward);
        QCOMPARE(d.changes.size(), changeSignals);
        QCOMPARE(d.moved, moved);
        // The flags sent last must match the lists: back possible, then forward possible.
        if (!d.changes.isEmpty())
            QCOMPARE(d.changes.last(), qMakePair(!back.isEmpty(), !forward.isEmpty()));
    }

    void insertedKeyEnablesBothWays() {
        Driver d;
        d.run({"+A", "+B", "+C", "<", "<", "+D"});
        // A, D, B, C with D current
        QCOMPARE(d.changes.last(), qMakePair(true, true));
        QList<QAction*> fw = d.history.getFwList();
        // Jumps past B straight to C. The order stays the same, so everything skipped ends up in
        // the back list.
        d.history.move(fw.last());
        QCOMPARE(d.moved.last(), QStringLiteral("C"));
        QCOMPARE(texts(d.history.getBackList()), (QStringList{"B", "D", "A"}));
        QVERIFY(d.history.getFwList().isEmpty());
    }

    void entriesAreOwnedByTheHistory() {
        // A QPointer turns null when its object is destroyed, which shows that the entry went with
        // the history at the end of the inner block.
        QPointer<QAction> entry;
        {
            Driver d;
            d.run({"+A", "+B"});
            entry = d.history.getBackList().first();
            QCOMPARE(entry->parent(), &d.history);
        }
        QVERIFY(entry.isNull());
    }
};

QTEST_MAIN(TestLMHistory)
#include "tst_lmhistory.moc"
