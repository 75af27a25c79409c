/*
 * Builds the signal object and includes its moc-generated code.
 */
#include "util/lmsignal.h"

LmSignal::LmSignal(QObject* parent) : QObject(parent) {}

#include "moc_lmsignal.cpp"
