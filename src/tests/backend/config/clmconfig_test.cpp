// The settings store's part of the built-in self-test.
#include "tests/lumora_test.h"

#include <QtTest>

// Checks that integer lists turn into comma-separated text and back, with negative, zero, large
// and empty input: first each way against fixed values, then as a round trip through both
// conversions.
void LumoraTest::frontend_clmconfig_test() {
    const QList<int> value1{-1, 0, 1, 993738};
    const QString value1String("-1,0,1,993738");
    const QList<int> emptyValue;
    const QString emptyValueString;

    QCOMPARE(intListToString(value1), value1String);
    QCOMPARE(intListToString(emptyValue), emptyValueString);
    QCOMPARE(stringToIntList(value1String), value1);
    QCOMPARE(stringToIntList(emptyValueString), emptyValue);
    QCOMPARE(stringToIntList(intListToString(value1)), value1);
    QCOMPARE(stringToIntList(intListToString(emptyValue)), emptyValue);
}
