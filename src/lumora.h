#ifndef LUMORA_LUMORA_H
#define LUMORA_LUMORA_H

#include <QList>
#include <QMainWindow>
#include <QString>

class CDisplayWindow;
class CSwordModuleInfo;
class LmModuleChooserBar;
class QToolBar;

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

    /// The toolbars the active text window fills, made on first use.
    QToolBar* navToolBar();
    LmModuleChooserBar* worksToolBar();
    QToolBar* toolsToolBar();
    QToolBar* formatToolBar();

    /// Opens a read window on the works at the key in the multi-document
    /// area; the window, or null when none could be made.
    CDisplayWindow* createReadDisplayWindow(QList<CSwordModuleInfo*> modules, const QString& key);
    CDisplayWindow* createReadDisplayWindow(CSwordModuleInfo* module, const QString& key = QString());

signals:
    void toggledTextWindowHeader(bool show);
    void toggledTextWindowNavigator(bool show);
    void toggledTextWindowToolButtons(bool show);
    void toggledTextWindowModuleChooser(bool show);
    void toggledTextWindowFormatToolbar(bool show);

public slots:
    /// Handles the program's own options: "--help" (also "-h", "/h", "/?")
    /// prints the help text and ends the process.
    void processCommandline();

private:
    QToolBar* namedToolBar(const QString& name);
};

#endif
