/*
 * Starts a window record with zero and false defaults, leaving geometry, modules and key empty.
 */
#include "frontend/profile/cprofilewindow.h"

namespace Profile {

CProfileWindow::CProfileWindow(CSwordModuleInfo::ModuleType type)
    : m_type(type),
      m_scrollbarPositions(0, 0),
      m_maximized(false),
      m_hasFocus(false),
      m_windowSettings(0),
      m_writeWindowType(0) {}

} // namespace Profile
