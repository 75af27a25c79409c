#include "lumoraapp.h"

#include "backend/config/clmconfig.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "frontend/lmstandardiconstyle.h"

#include <QStyleFactory>

LumoraApp::LumoraApp(int& argc, char** argv) : QApplication(argc, argv), CPointers() {
    CResMgr::init_tr();
    // The style chosen for the application, by its name, with its standard
    // icons shared.
    if (QStyle* const base = QStyleFactory::create(style()->objectName()))
        setStyle(new LmStandardIconStyle(base));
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
