/*
 * Offers a choice of language for book names and converts between the shown name and the stored
 * code. The constructor lists American English and the library's locales, by translated language
 * name where the language table knows the code and by the locale's own description otherwise, and
 * then selects the entry for the stored code. save() runs the same two mappings in reverse, so a
 * change to how names are listed needs a matching change there.
 */
#include "frontend/settingsdialogs/lmlanguagesettingspage.h"

#include "backend/config/clmconfig.h"
#include "backend/managers/clanguagemgr.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <localemgr.h>
#include <swlocale.h>

namespace {

sword::LocaleMgr* localeMgr() {
    return sword::LocaleMgr::getSystemLocaleMgr();
}

/// The library's locale of exactly that name, or null: the library answers
/// an unknown name with its default locale.
sword::SWLocale* localeNamed(const QByteArray& name) {
    sword::SWLocale* const locale = localeMgr()->getLocale(name.constData());
    return locale && name == locale->getName() ? locale : nullptr;
}

// The list entry and the fallback selection both come from here, so their texts match.
QString americanEnglish() {
    return CPointers::languageMgr()->languageForAbbrev(QStringLiteral("en_US"))->translatedName();
}

} // namespace

LmLanguageSettingsPage::LmLanguageSettingsPage(QWidget* parent) : LmConfigPage(parent) {
    auto* const mainLayout = static_cast<QVBoxLayout*>(layout());
    auto* const row = new QHBoxLayout;
    auto* const label = new QLabel(tr("Language for names of Bible books:"), this);
    m_swordLocaleCombo = new QComboBox(this);
    m_swordLocaleCombo->setObjectName(QStringLiteral("bookNameLanguage"));
    m_swordLocaleCombo->setToolTip(tr("The languages which can be used for the biblical booknames"));
    label->setBuddy(m_swordLocaleCombo);
    row->addWidget(label);
    row->addWidget(m_swordLocaleCombo);
    row->addStretch();
    mainLayout->addLayout(row);
    // The expanding spacer takes the spare height and keeps the row at the top.
    mainLayout->addItem(new QSpacerItem(1, 1, QSizePolicy::Fixed, QSizePolicy::Expanding));

    // American English is added apart from the locales, so it can be chosen even when the library
    // has none.
    QStringList languageNames{americanEnglish()};
    for (const sword::SWBuf& name : localeMgr()->getAvailableLocales()) {
        sword::SWLocale* const locale = localeNamed(QByteArray(name.c_str()));
        if (locale == nullptr)
            continue;
        const CLanguageMgr::Language* const language =
            languageMgr()->languageForAbbrev(QString::fromLatin1(locale->getName()));
        if (language->isValid())
            languageNames << language->translatedName();
        else
            languageNames << QString::fromLatin1(locale->getDescription());
    }
    // Sorted before the filling because the combo box keeps the order it is given.
    languageNames.sort();
    m_swordLocaleCombo->addItems(languageNames);

    const QString stored = CLMConfig::get(CLMConfig::language);
    QString current;
    const CLanguageMgr::Language* const storedLanguage = languageMgr()->languageForAbbrev(stored);
    // A valid language counts only if its name is in the list; otherwise the stored code is tried
    // as the exact name of a locale, which is listed by its description.
    if (storedLanguage->isValid() && languageNames.contains(storedLanguage->translatedName())) {
        current = storedLanguage->translatedName();
    } else if (sword::SWLocale* const locale = localeNamed(stored.toLocal8Bit())) {
        current = QString::fromLatin1(locale->getDescription());
    }
    // A setting that matches neither way falls back to American English.
    if (current.isEmpty())
        current = americanEnglish();
    // findText() gives -1 for a text that is not listed, and the selection then stays on the first
    // entry.
    const int index = m_swordLocaleCombo->findText(current);
    if (index >= 0)
        m_swordLocaleCombo->setCurrentIndex(index);
}

const QIcon& LmLanguageSettingsPage::icon() const {
    return util::directory::getIcon(CResMgr::settings::languages::icon);
}

QString LmLanguageSettingsPage::label() const {
    return tr("Select the language in which the Biblical book names are displayed.");
}

QString LmLanguageSettingsPage::header() const {
    return tr("Languages");
}

void LmLanguageSettingsPage::save() {
    const QString text = m_swordLocaleCombo->currentText();
    QString value;
    const CLanguageMgr::Language* const language = languageMgr()->languageForTranslatedName(text);
    if (language->isValid()) {
        value = language->abbrev();
    } else {
        // If no language has this name, the text may be a locale's description; the first locale
        // that matches supplies its name as the code.
        for (const sword::SWBuf& name : localeMgr()->getAvailableLocales()) {
            sword::SWLocale* const locale = localeNamed(QByteArray(name.c_str()));
            if (locale && text == QString::fromLatin1(locale->getDescription())) {
                value = QString::fromLatin1(locale->getName());
                break;
            }
        }
    }
    // Text that matches no language and no locale is stored as it stands; with nothing selected
    // the setting is left untouched.
    if (value.isEmpty())
        value = text;
    if (!value.isEmpty())
        CLMConfig::set(CLMConfig::language, value);
}
