#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_CCONFIGURATIONDIALOG_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_CCONFIGURATIONDIALOG_H

#include "frontend/bookshelfmanager/lmconfigdialog.h"

class CAcceleratorSettingsPage;
class CDisplaySettingsPage;
class CSwordSettingsPage;
class LmActionCollection;
class LmFontSettingsPage;
class LmLanguageSettingsPage;
class QAbstractButton;
class QDialogButtonBox;

/// The settings dialog: the Display, Desk, Languages, Fonts and Shortcuts
/// pages. The pages keep every edit until save(), which writes all of them
/// and emits signalSettingsChanged(). Deletes itself when closed and keeps
/// its size and place.
class CConfigurationDialog : public LmConfigDialog {
    Q_OBJECT
public:
    CConfigurationDialog(QWidget* parent, LmActionCollection* actionCollection);
    ~CConfigurationDialog() override;

    /// Lets every page write its values, then emits signalSettingsChanged().
    void save();

signals:
    void signalSettingsChanged();

protected slots:
    void slotButtonClicked(QAbstractButton* button);

private:
    void loadDialogSettings();
    void saveDialogSettings();

    LmActionCollection* m_actionCollection;
    CDisplaySettingsPage* m_displayPage;
    CSwordSettingsPage* m_swordPage;
    CAcceleratorSettingsPage* m_acceleratorsPage;
    LmFontSettingsPage* m_fontsPage;
    LmLanguageSettingsPage* m_languagesPage;
    QDialogButtonBox* m_bbox;
};

#endif
