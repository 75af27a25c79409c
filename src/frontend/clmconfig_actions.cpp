// The shortcut-group functions of CLMConfig: they need actions, which belong
// to the widget layer.
#include "backend/config/clmconfig.h"
#include "frontend/displaywindow/lmactioncollection.h"

#include <QtGlobal>

namespace {

/// Points the collection at the group and lets it read or write it.
void withGroup(const char* begin, const char* end, const QString& group,
               LmActionCollection* actionCollection, void (LmActionCollection::*apply)()) {
    qDebug("%s", begin);
    qDebug("%s", qUtf8Printable(group));
    actionCollection->setConfigGroup(group);
    (actionCollection->*apply)();
    qDebug("%s", end);
}

} // namespace

void CLMConfig::setupAccelSettings(keys type, LmActionCollection* actionCollection) {
    withGroup("CLMConfig::setupAccelSettings begin", "CLMConfig::setupAccelSettings end",
              getKey(type), actionCollection, &LmActionCollection::readSettings);
}

void CLMConfig::saveAccelSettings(keys type, LmActionCollection* actionCollection) {
    withGroup("CLMConfig::saveAccelSettings begin", "CLMConfig::saveAccelSettings end",
              getKey(type), actionCollection, &LmActionCollection::writeSettings);
}
