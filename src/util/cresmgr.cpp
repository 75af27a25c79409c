#include "util/cresmgr.h"

namespace CResMgr {

void init_tr() {}

} // namespace CResMgr
