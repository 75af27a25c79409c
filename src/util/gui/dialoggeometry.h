#ifndef LUMORA_UTIL_GUI_DIALOGGEOMETRY_H
#define LUMORA_UTIL_GUI_DIALOGGEOMETRY_H

#include "backend/config/clmconfig.h"

class QWidget;

/// A dialog's size and place kept in four integer settings.
namespace util {

void restoreDialogGeometry(QWidget* dialog, CLMConfig::ints width, CLMConfig::ints height, CLMConfig::ints x,
                           CLMConfig::ints y);
void saveDialogGeometry(const QWidget* dialog, CLMConfig::ints width, CLMConfig::ints height, CLMConfig::ints x,
                        CLMConfig::ints y);

} // namespace util

#endif
