#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_CCONFIGURATIONDIALOG_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_CCONFIGURATIONDIALOG_H

#include <QDialog>

class LmActionCollection;

/// The settings dialog. Its pages are not built yet, so saving writes
/// nothing before it announces the change.
class CConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    CConfigurationDialog(QWidget* parent, LmActionCollection* actionCollection);

    /// Lets every page write its values, then emits signalSettingsChanged().
    void save();

signals:
    void signalSettingsChanged();

private:
    LmActionCollection* m_actionCollection;
};

#endif
