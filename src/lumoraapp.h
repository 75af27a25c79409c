#ifndef LUMORA_LUMORAAPP_H
#define LUMORA_LUMORAAPP_H

#include "util/cpointers.h"

#include <QApplication>

/// The application object; at the end of the run it deletes the shared
/// managers.
class LumoraApp : public QApplication, public CPointers {
public:
    LumoraApp(int& argc, char** argv);
    ~LumoraApp() override;
};

#endif
