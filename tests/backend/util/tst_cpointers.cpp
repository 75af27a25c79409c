/*
 * Checks that CPointers makes a language manager on request, keeps it until it is deleted and then
 * makes another, and that its backend and info display are null here.
 */
#include "backend/managers/clanguagemgr.h"
#include "util/cpointers.h"
#include "util/lmsignal.h"

#include <QSignalSpy>
#include <QtTest>

class TestCPointers : public QObject {
    Q_OBJECT

private slots:
    void languageMgrIsMadeOnceAndRemade() {
        CLanguageMgr* first = CPointers::languageMgr();
        QVERIFY(first);
        QCOMPARE(CPointers::languageMgr(), first);
        CPointers::deleteLanguageMgr();
        CLanguageMgr* second = CPointers::languageMgr();
        QVERIFY(second);
        // The new manager is tested by using it, since the allocator may reuse the freed address
        // and a comparison with first would prove nothing.
        QCOMPARE(second->languageForAbbrev(QStringLiteral("de"))->name(), QStringLiteral("German"));
        CPointers::deleteLanguageMgr();
        CPointers::deleteLanguageMgr(); // twice is harmless
    }

    void emptyRegistry() {
        QVERIFY(!CPointers::backend());
        QVERIFY(!CPointers::infoDisplay());
        CPointers::deleteBackend(); // nothing registered: nothing happens
        QVERIFY(!CPointers::backend());
    }

    void signalCarriesChanged() {
        LmSignal signaler;
        QSignalSpy spy(&signaler, &LmSignal::changed);
        signaler.emitChanged();
        signaler.emitChanged();
        QCOMPARE(spy.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCPointers)
#include "tst_cpointers.moc"
