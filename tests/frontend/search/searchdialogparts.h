#ifndef LUMORA_TESTS_SEARCHDIALOGPARTS_H
#define LUMORA_TESTS_SEARCHDIALOGPARTS_H

// Reaching the works and the open search dialog's widgets from a test.

#include <QApplication>
#include <QWidget>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "util/cpointers.h"

inline CSwordModuleInfo* work(const char* name) { return CPointers::backend()->findModuleByName(name); }

/// The named widget of the open search dialog, or null.
template <typename T> inline T* child(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Search::CSearchDialog*>(w))
            return d->findChild<T*>(name);
    return nullptr;
}

#endif
