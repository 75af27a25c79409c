#include <QApplication>
#include <QMainWindow>

// Replaced by the real program entry.
int lumoraMain(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return 0;
}
