/*
 * Declares a settings page made of two tabs that do the storing; it keeps pointers to them so that
 * save() can reach both.
 */
#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_CSWORDSETTINGSPAGE_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_CSWORDSETTINGSPAGE_H

#include "frontend/bookshelfmanager/lmconfigpage.h"

class StandardWorksTab;
class TextFiltersTab;

/// The Desk page: the standard works and the default text options.
class CSwordSettingsPage : public LmConfigPage {
    Q_OBJECT
public:
    explicit CSwordSettingsPage(QWidget* parent = nullptr);

    const QIcon& icon() const override;
    QString label() const override;
    QString header() const override;

    void save();

private:
    // Owned by the tab widget, not by this class.
    StandardWorksTab* m_worksTab;
    TextFiltersTab* m_filtersTab;
};

#endif
