#include "frontend/lmopenworkaction.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"
#include "util/directory.h"

#include <QMenu>
#include <QPointer>

LmOpenWorkAction::LmOpenWorkAction(QObject* parent)
    : QAction(parent), m_menu(new QMenu()) {
    setText(tr("&Open work"));
    setIcon(util::directory::getIcon(QStringLiteral("folder-open.svg")));
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &LmOpenWorkAction::slotRebuildMenu);
    slotRebuildMenu();
}

LmOpenWorkAction::~LmOpenWorkAction() {
    delete m_menu;
}

void LmOpenWorkAction::slotRebuildMenu() {
    // Works are deleted and made again on every reload: entries keep names.
    m_menu->clear();
    const CSwordBackend* const backend = CPointers::backend();
    if (backend == nullptr)
        return;
    for (CSwordModuleInfo* module : backend->moduleList()) {
        if (module->isHidden())
            continue;
        QAction* const entry = m_menu->addAction(module->name());
        entry->setData(module->name());
        connect(entry, &QAction::triggered, this, [this, entry] {
            if (const CSwordBackend* const b = CPointers::backend())
                if (CSwordModuleInfo* const m = b->findModuleByName(entry->data().toString()))
                    emit triggered(m);
        });
    }
}
