/*
 * Edits a table of fonts in memory, one entry per language name, each holding a flag for the
 * custom font and the font itself. The constructor fills the table from the configuration, and the
 * combo box picks the entry that the check box and the font chooser show. Their signals write back
 * to the entry named by the combo box, so it must already stand on a language before that
 * language's values go into the other two widgets. The configuration is written only in save().
 */
#include "frontend/settingsdialogs/lmfontsettingspage.h"

#include "backend/config/clmconfig.h"
#include "frontend/settingsdialogs/cfontchooser.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

LmFontSettingsPage::LmFontSettingsPage(QWidget* parent) : LmConfigPage(parent) {
    // The cast relies on the base class having set a QVBoxLayout.
    auto* const mainLayout = static_cast<QVBoxLayout*>(layout());

    auto* const row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_usageCombo = new QComboBox(this);
    m_usageCombo->setObjectName(QStringLiteral("fontLanguage"));
    m_usageCombo->setToolTip(tr("The font selection below will apply to all texts in this language"));
    row->addWidget(m_usageCombo);
    m_useOwnFontCheck = new QCheckBox(tr("Use custom font"), this);
    m_useOwnFontCheck->setObjectName(QStringLiteral("useCustomFont"));
    m_useOwnFontCheck->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_useOwnFontCheck, &QCheckBox::toggled, this, &LmFontSettingsPage::useOwnFontClicked);
    row->addWidget(m_useOwnFontCheck);
    mainLayout->addLayout(row);

    const CLanguageMgr::LangMap* const languages = languageMgr()->availableLanguages();
    for (const CLanguageMgr::Language* const language : *languages) {
        // A work without a language has nothing to store a font under.
        if (language == nullptr || language->name().isEmpty())
            continue;
        const QString name =
            language->translatedName().isEmpty() ? language->abbrev() : language->translatedName();
        if (name.isEmpty())
            continue;
        // The shown name is the key, so a later language with the same name replaces the earlier
        // one in both maps.
        m_fontMap.insert(name, CLMConfig::get(language));
        m_languages.insert(name, language);
    }
    // QMap iterates in key order, so the combo box lists the names sorted; the icon marks entries
    // whose custom font is on.
    for (auto it = m_fontMap.constBegin(); it != m_fontMap.constEnd(); ++it) {
        if (it.value().first)
            m_usageCombo->addItem(util::directory::getIcon(CResMgr::settings::fonts::icon), it.key());
        else
            m_usageCombo->addItem(it.key());
    }

    m_fontChooser = new CFontChooser(this);
    m_fontChooser->setObjectName(QStringLiteral("fontChooser"));
    m_fontChooser->setSampleText(
        QStringLiteral("1 In the beginning God created the heaven and the earth.  ")
        + QStringLiteral("2 And the earth was without form, and void; and darkness was on the face "
                         "of the deep.")
        + QStringLiteral(" And the Spirit of God moved on the face of the waters."));
    mainLayout->addWidget(m_fontChooser);
    connect(m_fontChooser, &CFontChooser::fontSelected, this,
            &LmFontSettingsPage::newDisplayWindowFontSelected);
    // activated() comes only from the user's choice, so filling the combo box does not run the
    // slot.
    connect(m_usageCombo, qOverload<const QString&>(&QComboBox::activated), this,
            &LmFontSettingsPage::newDisplayWindowFontAreaSelected);

    if (m_fontMap.isEmpty()) {
        // Without a language there is no entry to edit, so the chooser and the check box are both
        // disabled.
        useOwnFontClicked(false);
        m_useOwnFontCheck->setEnabled(false);
    } else {
        const std::pair<bool, QFont> current = m_fontMap.value(m_usageCombo->currentText());
        m_fontChooser->setFont(current.second);
        // Called directly because setChecked(false) on an unchecked box emits no toggled(), which
        // would leave the chooser enabled.
        useOwnFontClicked(current.first);
        m_useOwnFontCheck->setChecked(current.first);
    }
    m_fontChooser->setMinimumSize(m_fontChooser->sizeHint());
}

const QIcon& LmFontSettingsPage::icon() const {
    return util::directory::getIcon(CResMgr::settings::fonts::icon);
}

QString LmFontSettingsPage::label() const {
    return tr("You can specify a custom font for each language.");
}

QString LmFontSettingsPage::header() const {
    return tr("Fonts");
}

void LmFontSettingsPage::newDisplayWindowFontSelected(const QFont& font) {
    const QString name = m_usageCombo->currentText();
    // Without this test operator[] would add an entry for a name that is not in the table.
    if (!m_fontMap.contains(name))
        return;
    m_fontMap[name].second = font;
}

// The combo box already stands on the new language here, so the toggled() that setChecked() may
// emit writes the same flag back to the same entry. setFont() emits no fontSelected(), so the
// stored font is not rewritten.
void LmFontSettingsPage::newDisplayWindowFontAreaSelected(const QString& usage) {
    const std::pair<bool, QFont> entry = m_fontMap.value(usage);
    useOwnFontClicked(entry.first);
    m_useOwnFontCheck->setChecked(entry.first);
    m_fontChooser->setFont(entry.second);
}

void LmFontSettingsPage::useOwnFontClicked(bool isOn) {
    // Done before the lookup so that it also takes effect when the table is empty.
    m_fontChooser->setEnabled(isOn);
    const QString name = m_usageCombo->currentText();
    if (!m_fontMap.contains(name))
        return;
    m_fontMap[name].first = isOn;
    const int index = m_usageCombo->currentIndex();
    m_usageCombo->setItemIcon(index, isOn ? util::directory::getIcon(CResMgr::settings::fonts::icon)
                                          : QIcon());
}

void LmFontSettingsPage::save() {
    for (auto it = m_fontMap.constBegin(); it != m_fontMap.constEnd(); ++it) {
        // The language table is asked first; if it has no valid language for the name, the pointer
        // kept by the constructor is used.
        const CLanguageMgr::Language* language = languageMgr()->languageForTranslatedName(it.key());
        if (!language->isValid())
            language = m_languages.value(it.key());
        if (language && !language->name().isEmpty())
            CLMConfig::set(language, it.value());
    }
}
