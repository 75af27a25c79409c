// The shortcut-group functions of CLMConfig: they need actions, which belong
// to the widget layer.
#include "backend/config/clmconfig.h"
#include "frontend/displaywindow/lmactioncollection.h"

#include <QtGlobal>

void CLMConfig::setupAccelSettings(keys type, LmActionCollection* actionCollection) {
    qDebug("CLMConfig::setupAccelSettings begin");
    const QString group = getKey(type);
    qDebug("%s", qUtf8Printable(group));
    actionCollection->setConfigGroup(group);
    actionCollection->readSettings();
    qDebug("CLMConfig::setupAccelSettings end");
}

void CLMConfig::saveAccelSettings(keys type, LmActionCollection* actionCollection) {
    qDebug("CLMConfig::saveAccelSettings begin");
    const QString group = getKey(type);
    qDebug("%s", qUtf8Printable(group));
    actionCollection->setConfigGroup(group);
    actionCollection->writeSettings();
    qDebug("CLMConfig::saveAccelSettings end");
}
