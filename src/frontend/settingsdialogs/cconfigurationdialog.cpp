/*
 * Assembles the five settings pages and the OK, Apply and Cancel buttons into one dialog. A button
 * click either closes the dialog at once or goes through save(), which passes the call to each
 * page and then announces the change. Window geometry takes a separate path: it is restored at the
 * end of construction and stored on destruction, whichever button was used.
 */
#include "frontend/settingsdialogs/cconfigurationdialog.h"

#include "backend/config/clmconfig.h"
#include "frontend/settingsdialogs/cacceleratorsettingspage.h"
#include "frontend/settingsdialogs/cdisplaysettingspage.h"
#include "frontend/settingsdialogs/cswordsettingspage.h"
#include "frontend/settingsdialogs/lmfontsettingspage.h"
#include "frontend/settingsdialogs/lmlanguagesettingspage.h"
#include "util/gui/dialoggeometry.h"
#include "util/gui/dialogutil.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>

CConfigurationDialog::CConfigurationDialog(QWidget* parent, LmActionCollection* actionCollection)
    : LmConfigDialog(parent), m_actionCollection(actionCollection) {
    setWindowTitle(tr("Configure Lumora"));
    // The dialog must be created with new, and a caller's plain pointer to it is no longer valid
    // once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);

    m_displayPage = new CDisplaySettingsPage(this);
    addPage(m_displayPage);
    m_swordPage = new CSwordSettingsPage(this);
    addPage(m_swordPage);
    m_languagesPage = new LmLanguageSettingsPage(this);
    addPage(m_languagesPage);
    m_fontsPage = new LmFontSettingsPage(this);
    addPage(m_fontsPage);
    m_acceleratorsPage = new CAcceleratorSettingsPage(this);
    addPage(m_acceleratorsPage);

    m_bbox = new QDialogButtonBox(this);
    m_bbox->addButton(QDialogButtonBox::Ok);
    m_bbox->addButton(QDialogButtonBox::Apply);
    m_bbox->addButton(QDialogButtonBox::Cancel);
    util::prepareDialogBox(m_bbox);
    addButtonBox(m_bbox);
    connect(m_bbox, &QDialogButtonBox::clicked, this, &CConfigurationDialog::slotButtonClicked);

    loadDialogSettings();
    // Pages are addressed by the order in which they were added, so 0 opens the Display page; this
    // has to follow the addPage() calls.
    slotChangePage(0);
}

CConfigurationDialog::~CConfigurationDialog() {
    saveDialogSettings();
}

void CConfigurationDialog::save() {
    m_acceleratorsPage->save();
    m_languagesPage->save();
    m_fontsPage->save();
    m_swordPage->save();
    m_displayPage->save();
    // Emitted last, so that receivers which read the settings find the values of all pages.
    emit signalSettingsChanged();
}

// Cancel leaves before save(). OK and Apply both store the values, and OK alone closes the dialog
// afterwards.
void CConfigurationDialog::slotButtonClicked(QAbstractButton* button) {
    if (button == m_bbox->button(QDialogButtonBox::Cancel)) {
        close();
        return;
    }
    save();
    if (button == m_bbox->button(QDialogButtonBox::Ok))
        close();
}

void CConfigurationDialog::loadDialogSettings() {
    util::restoreDialogGeometry(this, CLMConfig::configDialogWidth, CLMConfig::configDialogHeight,
                                      CLMConfig::configDialogPosX, CLMConfig::configDialogPosY);
}

void CConfigurationDialog::saveDialogSettings() {
    util::saveDialogGeometry(this, CLMConfig::configDialogWidth, CLMConfig::configDialogHeight,
                                   CLMConfig::configDialogPosX, CLMConfig::configDialogPosY);
}
