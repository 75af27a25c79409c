/*
 * Builds a settings page from two tabs, one for standard works and one for text filters, and
 * leaves the storing to them. save() passes the request on to both tabs in turn.
 */
#include "frontend/settingsdialogs/cswordsettingspage.h"

#include "frontend/settingsdialogs/standardworkstab.h"
#include "frontend/settingsdialogs/textfilterstab.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QTabWidget>
#include <QVBoxLayout>

CSwordSettingsPage::CSwordSettingsPage(QWidget* parent) : LmConfigPage(parent) {
    auto* const tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("deskTabs"));
    layout()->addWidget(tabs);
    m_worksTab = new StandardWorksTab;
    // The tab widget becomes the parent of the tab and deletes it.
    tabs->addTab(m_worksTab, tr("Standard works"));
    m_filtersTab = new TextFiltersTab;
    tabs->addTab(m_filtersTab, tr("Text filters"));
}

const QIcon& CSwordSettingsPage::icon() const {
    return util::directory::getIcon(CResMgr::settings::sword::icon);
}

QString CSwordSettingsPage::label() const {
    return QString();
}

QString CSwordSettingsPage::header() const {
    return tr("Desk");
}

void CSwordSettingsPage::save() {
    m_worksTab->save();
    m_filtersTab->save();
}
