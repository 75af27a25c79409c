#ifndef LUMORA_LUMORASTARTUPREPORT_H
#define LUMORA_LUMORASTARTUPREPORT_H

#include <QObject>

class Lumora;

/// With the environment variable "LUMORA_REPORT_STARTED" set, writes the line
/// "started" to standard output once the main window has painted and every
/// window of the restored session shows its page, and ends the program. The
/// bench and the tests time and check whole starts with it.
class LumoraStartupReport : public QObject {
    Q_OBJECT
public:
    /// Watches the main window when the environment asks for the report.
    static void installIfWanted(Lumora* mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LumoraStartupReport(Lumora* mainWindow);
    /// Reports and quits when every page is there; looks again later otherwise.
    void check();

    Lumora* m_mainWindow;
    bool m_painted = false;
    bool m_reported = false;
};

#endif
