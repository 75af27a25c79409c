#include "lumoraapp.h"

#include "util/cresmgr.h"

LumoraApp::LumoraApp(int& argc, char** argv) : QApplication(argc, argv), CPointers() {
    CResMgr::init_tr();
}

LumoraApp::~LumoraApp() {
    deleteDisplayTemplateMgr();
    deleteLanguageMgr();
    deleteBackend();
}
