#include "frontend/cinfodisplay.h"

namespace InfoDisplay {

CInfoDisplay::CInfoDisplay(QWidget* parent) : QWidget(parent) {}

} // namespace InfoDisplay
