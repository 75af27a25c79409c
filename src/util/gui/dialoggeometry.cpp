/*
 * Copies a dialog's size and position between the widget and four integer settings, so it can
 * reopen as it was left.
 */
#include "util/gui/dialoggeometry.h"

#include <QWidget>

namespace util {

void restoreDialogGeometry(QWidget* dialog, CLMConfig::ints width, CLMConfig::ints height, CLMConfig::ints x,
                           CLMConfig::ints y) {
    dialog->resize(CLMConfig::get(width), CLMConfig::get(height));
    dialog->move(CLMConfig::get(x), CLMConfig::get(y));
}

void saveDialogGeometry(const QWidget* dialog, CLMConfig::ints width, CLMConfig::ints height, CLMConfig::ints x,
                        CLMConfig::ints y) {
    CLMConfig::set(width, dialog->size().width());
    CLMConfig::set(height, dialog->size().height());
    // For a window, x() and y() include the frame, as move() expects.
    CLMConfig::set(x, dialog->x());
    CLMConfig::set(y, dialog->y());
}

} // namespace util
