#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_LMFONTSETTINGSPAGE_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_LMFONTSETTINGSPAGE_H

#include "backend/managers/clanguagemgr.h"
#include "frontend/bookshelfmanager/lmconfigpage.h"
#include "util/cpointers.h"

#include <QFont>
#include <QMap>
#include <QString>

#include <utility>

class CFontChooser;
class QCheckBox;
class QComboBox;

/// The Fonts page: a custom display font for each language of the installed
/// works, switched on per language.
class LmFontSettingsPage : public LmConfigPage, CPointers {
    Q_OBJECT
public:
    explicit LmFontSettingsPage(QWidget* parent = nullptr);

    const QIcon& icon() const override;
    QString label() const override;
    QString header() const override;

    /// Stores the flag and font of every listed language.
    void save();

protected slots:
    void useOwnFontClicked(bool isOn);
    void newDisplayWindowFontSelected(const QFont& font);
    void newDisplayWindowFontAreaSelected(const QString& usage);

private:
    QComboBox* m_usageCombo;
    QCheckBox* m_useOwnFontCheck;
    CFontChooser* m_fontChooser;
    QMap<QString, std::pair<bool, QFont>> m_fontMap;
    /// The language behind each entry, so that a language the table lacks
    /// is stored under its own code.
    QMap<QString, const CLanguageMgr::Language*> m_languages;
};

#endif
