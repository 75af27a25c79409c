/*
 * Builds one window with three pages, in the order install, remove, index, and keeps a static
 * pointer to it. getInstance() makes the window on the first call and hands out the same one until
 * it is destroyed. Closing the window leads to its deletion; the destructor stores its geometry
 * and clears the pointer, so the next getInstance() builds a fresh window that restores that
 * geometry.
 */
#include "frontend/bookshelfmanager/lmmodulemanagerdialog.h"

#include "backend/config/clmconfig.h"
#include "frontend/bookshelfmanager/indexpage/lmindexpage.h"
#include "frontend/bookshelfmanager/installpage/lminstallpage.h"
#include "frontend/bookshelfmanager/removepage/lmremovepage.h"
#include "util/gui/dialoggeometry.h"
#include "util/gui/dialogutil.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDialogButtonBox>

LmModuleManagerDialog* LmModuleManagerDialog::m_staticModuleManagerDialog = nullptr;

LmModuleManagerDialog* LmModuleManagerDialog::getInstance(QWidget* parent) {
    // The parent counts only for the call that builds the window; later callers get the existing
    // one and their parent is ignored.
    if (m_staticModuleManagerDialog == nullptr)
        m_staticModuleManagerDialog = new LmModuleManagerDialog(parent);
    Q_ASSERT(m_staticModuleManagerDialog);
    return m_staticModuleManagerDialog;
}

LmModuleManagerDialog::LmModuleManagerDialog(QWidget* parent) : LmConfigDialog(parent) {
    setObjectName(QStringLiteral("bookshelfManager"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Bookshelf Manager"));

    addPage(new LmInstallPage());
    addPage(new LmRemovePage());
    addPage(new LmIndexPage());
    slotChangePage(0);

    auto* const bbox = new QDialogButtonBox(this);
    bbox->addButton(QDialogButtonBox::Close);
    util::prepareDialogBox(bbox);
    addButtonBox(bbox);
    // The Close button has the reject role, so its click arrives as rejected(); close() then
    // triggers the deletion asked for by WA_DeleteOnClose.
    connect(bbox, &QDialogButtonBox::rejected, this, &LmModuleManagerDialog::close);

    loadDialogSettings();
}

LmModuleManagerDialog::~LmModuleManagerDialog() {
    // Saving here rather than in closeEvent() also covers a window that is deleted together with
    // its parent.
    saveDialogSettings();
    m_staticModuleManagerDialog = nullptr;
}

void LmModuleManagerDialog::closeEvent(QCloseEvent* event) {
    qDebug("LmModuleManagerDialog::closeEvent");
    event->accept();
}

void LmModuleManagerDialog::loadDialogSettings() {
    util::restoreDialogGeometry(this, CLMConfig::bookshelfWidth, CLMConfig::bookshelfHeight,
                                      CLMConfig::bookshelfPosX, CLMConfig::bookshelfPosY);
}

void LmModuleManagerDialog::saveDialogSettings() {
    util::saveDialogGeometry(this, CLMConfig::bookshelfWidth, CLMConfig::bookshelfHeight,
                                   CLMConfig::bookshelfPosX, CLMConfig::bookshelfPosY);
}
