#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_CDISPLAYSETTINGSPAGE_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_CDISPLAYSETTINGSPAGE_H

#include "frontend/bookshelfmanager/lmconfigpage.h"

class QCheckBox;
class QComboBox;
class QWebView;

/// The Display page: the start-up logo and the display template, with a
/// preview of John 3:16-21 rendered in the chosen template.
class CDisplaySettingsPage : public LmConfigPage {
    Q_OBJECT
public:
    explicit CDisplaySettingsPage(QWidget* parent = nullptr);

    const QIcon& icon() const override;
    QString label() const override;
    QString header() const override;

    /// Stores "logo" and "displayStyle"; no template to choose keeps the old one.
    void save();

protected slots:
    /// Renders the passage with the template chosen in the combo box.
    void updateStylePreview();

private:
    QCheckBox* m_showLogoCheck;
    QComboBox* m_styleChooserCombo;
    QWebView* m_stylePreviewViewer;
};

#endif
