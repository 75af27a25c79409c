/*
 * Forwards the self-test's two virtual conversions to the settings store and adds a trivial check
 * of the test runner itself.
 */
#include "tests/lumora_test.h"

#include "backend/config/clmconfig.h"

#include <QtTest>

QString LumoraTest::intListToString(const QList<int>& list) const {
    return CLMConfig::IntListToString(list);
}

QList<int> LumoraTest::stringToIntList(const QString& text) const {
    return CLMConfig::StringToIntList(text);
}

void LumoraTest::dummyTest() {
    QCOMPARE(QString("Hello").toUpper(), QString("HELLO"));
}
