#ifndef LUMORA_TESTS_LUMORA_TEST_H
#define LUMORA_TESTS_LUMORA_TEST_H

#include <QList>
#include <QObject>
#include <QString>

/// The built-in self-test, run by "lumora --run-tests".
class LumoraTest : public QObject {
    Q_OBJECT
public:
    ~LumoraTest() override = default;

protected:
    /// The conversions under test; a test of the self-test may replace them.
    virtual QString intListToString(const QList<int>& list) const;
    virtual QList<int> stringToIntList(const QString& text) const;

private slots:
    void frontend_clmconfig_test();
    void dummyTest();
};

#endif
