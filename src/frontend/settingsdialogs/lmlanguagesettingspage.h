#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_LMLANGUAGESETTINGSPAGE_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_LMLANGUAGESETTINGSPAGE_H

#include "frontend/bookshelfmanager/lmconfigpage.h"
#include "util/cpointers.h"

class QComboBox;

/// The Languages page: the language in which Bible book names are shown,
/// American English or any locale of the SWORD library, stored as a code in
/// the setting "language".
class LmLanguageSettingsPage : public LmConfigPage, CPointers {
    Q_OBJECT
public:
    explicit LmLanguageSettingsPage(QWidget* parent = nullptr);

    const QIcon& icon() const override;
    QString label() const override;
    QString header() const override;

    void save();

private:
    QComboBox* m_swordLocaleCombo;
};

#endif
