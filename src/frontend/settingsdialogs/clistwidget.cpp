/*
 * Caps a list's width at that of a number of letters.
 */
#include "frontend/settingsdialogs/clistwidget.h"

#include "util/gui/tool.h"

void CListWidget::setCharWidth(int width) {
    setMaximumWidth(util::tool::mWidth(this, width));
}
