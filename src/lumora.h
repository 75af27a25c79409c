#ifndef LUMORA_LUMORA_H
#define LUMORA_LUMORA_H

#include <QMainWindow>

/// The main window.
class Lumora : public QMainWindow {
    Q_OBJECT
public:
    explicit Lumora(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Lumora() override;

    /// The help text of the command line, one line each.
    static QStringList helpText();

    /// Removes every action from the navigation, works, tools and format
    /// toolbars.
    void clearMdiToolBars();

public slots:
    /// Handles the program's own options: "--help" (also "-h", "/h", "/?")
    /// prints the help text and ends the process.
    void processCommandline();
};

#endif
