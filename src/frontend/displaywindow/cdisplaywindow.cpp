#include "frontend/displaywindow/cdisplaywindow.h"

CDisplayWindow::CDisplayWindow(QWidget* parent)
    : QMainWindow(parent) {}

CDisplayWindow::~CDisplayWindow() = default;
