/*
 * Shows the default text options as check boxes, filled from the configuration when the tab is
 * built and written back by save(). Nothing is stored while the user clicks, so dropping the tab
 * without save() leaves the settings as they were. The member pointers are the only link between
 * the two steps, so a new option needs a box in the constructor and a line in save().
 */
#include "frontend/settingsdialogs/textfilterstab.h"

#include "backend/config/clmconfig.h"
#include "util/gui/tool.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

TextFiltersTab::TextFiltersTab() : QWidget(nullptr) {
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(2);
    QLabel* const explanation = util::tool::explanationLabel(
        this, QString(),
        tr("Filters control the appearance of text. Here you can specify default settings for all "
           "filters. You can override these settings in each display window."));
    explanation->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    // The explanation may grow in width but not above 50 pixels in height, which leaves the room
    // below to the boxes.
    explanation->setMaximumHeight(50);
    explanation->setMinimumWidth(300);
    layout->addWidget(explanation);

    // Builds a box, appends it to the layout and returns it for the member. The order of the calls
    // is therefore the order on screen.
    const auto box = [this, layout](const QString& text, const char* name, bool checked) {
        auto* const check = new QCheckBox(text, this);
        check->setObjectName(QLatin1String(name));
        check->setChecked(checked);
        layout->addWidget(check);
        return check;
    };
    m_lineBreaksCheck = box(tr("Insert line break after each verse"), "lineBreaks",
                            CLMConfig::get(CLMConfig::lineBreaks));
    m_verseNumbersCheck =
        box(tr("Show verse numbers"), "verseNumbers", CLMConfig::get(CLMConfig::verseNumbers));
    // From here on the options are numbers, not booleans: a value other than 0 ticks the box, and
    // save() writes 1 or 0.
    m_headingsCheck =
        box(tr("Show section headings"), "headings", CLMConfig::get(CLMConfig::headings) != 0);
    m_scriptureReferencesCheck = box(tr("Show scripture cross-references"), "scriptureReferences",
                                     CLMConfig::get(CLMConfig::scriptureReferences) != 0);
    m_greekAccentsCheck = box(tr("Show Greek accents"), "greekAccents",
                              CLMConfig::get(CLMConfig::greekAccents) != 0);
    m_hebrewPointsCheck = box(tr("Show Hebrew vowel points"), "hebrewPoints",
                              CLMConfig::get(CLMConfig::hebrewPoints) != 0);
    m_hebrewCantillationCheck = box(tr("Show Hebrew cantillation marks"), "hebrewCantillation",
                                    CLMConfig::get(CLMConfig::hebrewCantillation) != 0);
    m_morphSegmentationCheck = box(tr("Show morph segmentation"), "morphSegmentation",
                                   CLMConfig::get(CLMConfig::morphSegmentation) != 0);
    m_textualVariantsCheck = box(tr("Use textual variants"), "textualVariants",
                                 CLMConfig::get(CLMConfig::textualVariants) != 0);
    // The stretch takes the spare height, so the boxes stay together at the top.
    layout->addStretch(4);
}

// Writes all nine options, changed or not. The order of the lines does not matter, as each one has
// its own setting.
void TextFiltersTab::save() {
    CLMConfig::set(CLMConfig::lineBreaks, m_lineBreaksCheck->isChecked());
    CLMConfig::set(CLMConfig::verseNumbers, m_verseNumbersCheck->isChecked());
    CLMConfig::set(CLMConfig::headings, m_headingsCheck->isChecked() ? 1 : 0);
    CLMConfig::set(CLMConfig::scriptureReferences, m_scriptureReferencesCheck->isChecked() ? 1 : 0);
    CLMConfig::set(CLMConfig::hebrewPoints, m_hebrewPointsCheck->isChecked() ? 1 : 0);
    CLMConfig::set(CLMConfig::hebrewCantillation, m_hebrewCantillationCheck->isChecked() ? 1 : 0);
    CLMConfig::set(CLMConfig::morphSegmentation, m_morphSegmentationCheck->isChecked() ? 1 : 0);
    CLMConfig::set(CLMConfig::greekAccents, m_greekAccentsCheck->isChecked() ? 1 : 0);
    CLMConfig::set(CLMConfig::textualVariants, m_textualVariantsCheck->isChecked() ? 1 : 0);
}
