/*
 * Offers a pop-up menu of checkable options and turns clicks in it into changed option sets.
 * initMenu() makes the actions once; repopulateMenu() then decides from the works and the two
 * option structures which of them appear, which are checked and whether the button is enabled. A
 * click reaches slotOptionToggled(), which updates the matching structure and emits it. The
 * setters store values and can rebuild the menu, but emit none of the button's own signals.
 */
#include "frontend/displaywindow/lmdisplaysettingsbutton.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QAction>
#include <QMenu>

// initMenu() has to come first: retranslateUi() sets texts on the actions and the connection needs
// m_popup. The rebuild inside retranslateUi() leaves the button disabled, as there are no works
// yet.
LmDisplaySettingsButton::LmDisplaySettingsButton(QWidget* parent) : QToolButton(parent) {
    initMenu();
    setIcon(util::directory::getIcon(CResMgr::displaywindows::displaySettings::icon));
    setPopupMode(QToolButton::InstantPopup);
    setEnabled(false);
    retranslateUi();
    connect(m_popup, &QMenu::triggered, this, &LmDisplaySettingsButton::slotOptionToggled);
}

void LmDisplaySettingsButton::initMenu() {
    m_popup = new QMenu(this);
    setMenu(m_popup);
    const auto make = [this](const char* name) {
        // The parent is the button and not the menu, because QMenu::clear() deletes actions the
        // menu owns, while repopulateMenu() puts these same objects back after clearing.
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        return action;
    };
    m_lineBreakAction = make("lineBreaks");
    m_verseNumbersAction = make("verseNumbers");
    m_headingsAction = make("headings");
    m_redWordsAction = make("redLetterWords");
    m_hebrewPointsAction = make("hebrewPoints");
    m_hebrewCantillationAction = make("hebrewCantillation");
    m_greekAccentsAction = make("greekAccents");
    m_variantAction = make("textualVariants");
    m_scriptureReferencesAction = make("scriptureReferences");
    m_morphSegmentationAction = make("morphSegmentation");
}

void LmDisplaySettingsButton::retranslateUi() {
    m_lineBreakAction->setText(tr("Use linebreaks after each verse"));
    m_verseNumbersAction->setText(tr("Show verse numbers"));
    m_headingsAction->setText(tr("Show headings"));
    m_redWordsAction->setText(tr("Highlight words of Jesus"));
    m_hebrewPointsAction->setText(tr("Show Hebrew vowel points"));
    m_hebrewCantillationAction->setText(tr("Show Hebrew cantillation marks"));
    m_greekAccentsAction->setText(tr("Show Greek accents"));
    m_variantAction->setText(tr("Use alternative textual variant"));
    m_scriptureReferencesAction->setText(tr("Show scripture cross-references"));
    m_morphSegmentationAction->setText(tr("Show morph segmentation"));
    // The rebuild renews the tool tip in the current language as well.
    repopulateMenu();
}

// With repopulate false only the values are stored and the check marks stay as they were, so a
// caller that sets several things in a row can leave the rebuild to the last call.
void LmDisplaySettingsButton::setDisplayOptions(
    const CSwordBackend::DisplayOptions& displaySettings, bool repopulate) {
    m_displayOptions = displaySettings;
    if (repopulate)
        repopulateMenu();
}

void LmDisplaySettingsButton::setFilterOptions(const CSwordBackend::FilterOptions& moduleSettings,
                                               bool repopulate) {
    m_filterOptions = moduleSettings;
    if (repopulate)
        repopulateMenu();
}

void LmDisplaySettingsButton::setModules(const QList<CSwordModuleInfo*>& modules) {
    // These plain pointers are used again at each rebuild, so the list must be replaced before one
    // of its works is deleted.
    m_modules = modules;
    repopulateMenu();
}

bool LmDisplaySettingsButton::isOptionAvailable(int filterType) const {
    for (CSwordModuleInfo* module : m_modules) {
        if (module && module->has(static_cast<CSwordModuleInfo::FilterTypes>(filterType)))
            return true;
    }
    return false;
}

// Returns true so that the caller can fold the result into its enable flag. setChecked() does not
// emit triggered(), so a rebuild does not run slotOptionToggled().
bool LmDisplaySettingsButton::addMenuEntry(QAction* action, bool checked) {
    action->setChecked(checked);
    m_popup->addAction(action);
    return true;
}

void LmDisplaySettingsButton::repopulateMenu() {
    m_popup->clear();
    bool enable = false;
    if (!m_modules.isEmpty()) {
        // These two depend on the first work alone, while the entries below ask all works. A Bible
        // followed by a work with headings, and no other features in either, gives three entries.
        if (m_modules.first() && m_modules.first()->type() == CSwordModuleInfo::Bible) {
            enable |= addMenuEntry(m_lineBreakAction, m_displayOptions.lineBreaks != 0);
            enable |= addMenuEntry(m_verseNumbersAction, m_displayOptions.verseNumbers != 0);
        }
        // The order of this table is the order in the menu. The values are copies, good for this
        // one rebuild.
        const struct {
            QAction* action;
            CSwordModuleInfo::FilterTypes type;
            int value;
        } entries[] = {
            {m_headingsAction, CSwordModuleInfo::headings, m_filterOptions.headings},
            {m_redWordsAction, CSwordModuleInfo::redLetterWords, m_filterOptions.redLetterWords},
            {m_hebrewPointsAction, CSwordModuleInfo::hebrewPoints, m_filterOptions.hebrewPoints},
            {m_hebrewCantillationAction, CSwordModuleInfo::hebrewCantillation,
             m_filterOptions.hebrewCantillation},
            {m_greekAccentsAction, CSwordModuleInfo::greekAccents, m_filterOptions.greekAccents},
            {m_variantAction, CSwordModuleInfo::textualVariants, m_filterOptions.textualVariants},
            {m_scriptureReferencesAction, CSwordModuleInfo::scriptureReferences,
             m_filterOptions.scriptureReferences},
            {m_morphSegmentationAction, CSwordModuleInfo::morphSegmentation,
             m_filterOptions.morphSegmentation},
        };
        for (const auto& entry : entries) {
            if (isOptionAvailable(entry.type))
                enable |= addMenuEntry(entry.action, entry.value != 0);
        }
    }
    setEnabled(enable);
    setToolTip(enable ? tr("Display settings") : tr("Display settings: No options available"));
}

// Points into m_filterOptions, so the caller changes the option in place. The pairs must agree
// with the table in repopulateMenu(), or a click would change one option while the menu shows
// another.
int* LmDisplaySettingsButton::filterOption(QAction* action) {
    if (action == m_headingsAction)
        return &m_filterOptions.headings;
    if (action == m_redWordsAction)
        return &m_filterOptions.redLetterWords;
    if (action == m_hebrewPointsAction)
        return &m_filterOptions.hebrewPoints;
    if (action == m_hebrewCantillationAction)
        return &m_filterOptions.hebrewCantillation;
    if (action == m_greekAccentsAction)
        return &m_filterOptions.greekAccents;
    if (action == m_variantAction)
        return &m_filterOptions.textualVariants;
    if (action == m_scriptureReferencesAction)
        return &m_filterOptions.scriptureReferences;
    if (action == m_morphSegmentationAction)
        return &m_filterOptions.morphSegmentation;
    return nullptr;
}

// A checkable action has already flipped when triggered() arrives, so isChecked() is the new
// state. sigChanged() comes last, so with direct connections its receivers run after the new
// options were handed out.
void LmDisplaySettingsButton::slotOptionToggled(QAction* action) {
    const int checked = action->isChecked() ? 1 : 0;
    if (action == m_lineBreakAction || action == m_verseNumbersAction) {
        if (action == m_lineBreakAction)
            m_displayOptions.lineBreaks = checked;
        else
            m_displayOptions.verseNumbers = checked;
        emit sigDisplayOptionsChanged(m_displayOptions);
    } else if (int* option = filterOption(action)) {
        *option = checked;
        emit sigFilterOptionsChanged(m_filterOptions);
    } else {
        // The action belongs to neither group; returning here keeps sigChanged() from reporting a
        // change that was not made.
        Q_ASSERT(false);
        return;
    }
    emit sigChanged();
}
