/*
 * Builds the install page and links its folder list, source tabs and Install button. The folder
 * list is filled from the library's target folders, reduced to those that can be read and written,
 * and the chosen position is kept in the configuration. The button's click goes straight to the
 * source widget, which does the installing. A change of the backend's setup refills the folder
 * list.
 */
#include "frontend/bookshelfmanager/installpage/lminstallpage.h"

#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/installpage/lminstallpathdialog.h"
#include "frontend/bookshelfmanager/installpage/lmsourcewidget.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

LmInstallPage::LmInstallPage(QWidget* parent) : LmConfigPage(parent) {
    // initConnections() needs the widgets that initView() creates, so the order is fixed.
    initView();
    initConnections();
}

const QIcon& LmInstallPage::icon() const {
    return util::directory::getIcon(CResMgr::bookshelfmgr::installpage::icon);
}

QString LmInstallPage::label() const {
    return tr("Install and update works. Add remote or local sources, refresh them, select the works to be "
              "installed/updated and click Install.<br/><b>WARNING:</b> If you live in a persecuted country and "
              "don't want to risk detection don't use remote sources.");
}

QString LmInstallPage::header() const {
    return tr("Install/Update");
}

void LmInstallPage::initView() {
    // The base class has to supply a QVBoxLayout; the cast gives null for another layout type, and
    // the assertion then stops a debug build.
    auto* const mainLayout = qobject_cast<QVBoxLayout*>(layout());
    Q_ASSERT(mainLayout);

    auto* const pathLayout = new QHBoxLayout();
    QMargins margins = pathLayout->contentsMargins();
    pathLayout->setContentsMargins(margins.left(), margins.top() + 7, margins.right(), margins.bottom() + 7);
    pathLayout->addWidget(new QLabel(tr("Install folder:"), this));

    m_pathCombo = new QComboBox(this);
    m_pathCombo->setObjectName(QStringLiteral("installPathCombo"));
    m_pathCombo->setMinimumContentsLength(20);
    m_pathCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pathCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_pathCombo->setToolTip(tr("The folder where the new works will be installed"));
    m_pathCombo->view()->setTextElideMode(Qt::ElideMiddle);
    initPathCombo();
    pathLayout->addWidget(m_pathCombo);

    m_configurePathButton = new QToolButton(this);
    m_configurePathButton->setObjectName(QStringLiteral("installPathButton"));
    m_configurePathButton->setToolTip(tr("Configure folders where works are installed and found"));
    m_configurePathButton->setIcon(util::directory::getIcon(CResMgr::bookshelfmgr::installpage::path_icon));
    pathLayout->addWidget(m_configurePathButton);
    mainLayout->addLayout(pathLayout);

    // The Install button comes first: the source tabs enable it while they
    // are built.
    m_installButton = new QPushButton(tr("Install..."), this);
    m_installButton->setObjectName(QStringLiteral("installButton"));
    m_installButton->setToolTip(tr("Install or update selected works"));
    m_installButton->setIcon(util::directory::getIcon(CResMgr::bookshelfmgr::installpage::install_icon));
    m_installButton->setEnabled(false);

    m_sourceWidget = new LmSourceWidget(this);
    mainLayout->addWidget(m_sourceWidget);

    auto* const installButtonLayout = new QHBoxLayout();
    installButtonLayout->setContentsMargins(0, 5, 0, 5);
    installButtonLayout->addItem(new QSpacerItem(371, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    installButtonLayout->addWidget(m_installButton);
    mainLayout->addLayout(installButtonLayout);
    // Building the source widget may have enabled the button, so it is switched off again until a
    // later setInstallEnabled(true).
    m_installButton->setEnabled(false);
}

void LmInstallPage::initConnections() {
    // activated is sent for a user's choice only, not for clear(), addItem() or setCurrentIndex(),
    // so refilling the list does not overwrite the saved position.
    connect(m_pathCombo, QOverload<const QString&>::of(&QComboBox::activated), this, &LmInstallPage::slotPathChanged);
    connect(m_configurePathButton, &QToolButton::clicked, this, &LmInstallPage::slotEditPaths);
    connect(m_installButton, &QPushButton::clicked, m_sourceWidget, &LmSourceWidget::slotInstall);
    connect(CPointers::backend(), &CSwordBackend::sigSwordSetupChanged, this, &LmInstallPage::slotSwordSetupChanged);
}

void LmInstallPage::initPathCombo() {
    m_pathCombo->clear();
    for (const QString& target : instbackend::targetList()) {
        if (target.isEmpty())
            continue;
        // canonicalPath() is empty for a folder that does not exist, and it resolves links, so the
        // write check applies to the real folder. The entry shown is still the path as configured,
        // with converted separators.
        const QDir dir(target);
        const QFileInfo fi(dir.canonicalPath());
        if (dir.exists() && dir.isReadable() && !dir.canonicalPath().isEmpty() && fi.isWritable())
            m_pathCombo->addItem(util::directory::convertDirSeparators(target));
    }
    const int index = CLMConfig::get(CLMConfig::installPathIndex);
    // The saved position can lie past the end of a list that got shorter: position 3 with two
    // entries selects 1. With an empty list the result is -1, which means no selection.
    m_pathCombo->setCurrentIndex(qMin(index, m_pathCombo->count() - 1));
}

QString LmInstallPage::selectedInstallPath() {
    return m_pathCombo->currentText();
}

void LmInstallPage::setInstallEnabled(bool enable) {
    m_installButton->setEnabled(enable);
}

void LmInstallPage::slotSwordSetupChanged() {
    initPathCombo();
}

void LmInstallPage::slotPathChanged(const QString& /*pathText*/) {
    // The position counts listed folders, not configured ones: if the second of three folders is
    // read-only, choosing the third stores 1.
    CLMConfig::set(CLMConfig::installPathIndex, m_pathCombo->currentIndex());
}

void LmInstallPage::slotEditPaths() {
    LmInstallPathDialog dlg;
    // Cancel leaves the configuration untouched, so only an accepted dialog, which has written its
    // folders, needs the reload.
    if (dlg.exec() == QDialog::Accepted)
        CPointers::backend()->reloadModules(CSwordBackend::PathChanged);
}
