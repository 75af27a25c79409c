#include "lumoraapp.h"

#include "backend/config/clmconfig.h"
#include "util/cresmgr.h"
#include "util/directory.h"

LumoraApp::LumoraApp(int& argc, char** argv) : QApplication(argc, argv), CPointers() {
    CResMgr::init_tr();
}

LumoraApp::~LumoraApp() {
    // Without the folder cache (the self-test) there is no settings file.
    if (util::directory::directoryCacheReady()) {
        CLMConfig::set(CLMConfig::crashedLastTime, false);
        CLMConfig::set(CLMConfig::crashedTwoTimes, false);
    }
    deleteDisplayTemplateMgr();
    deleteLanguageMgr();
    deleteBackend();
}
