/*
 * Builds search indices for a list of works one at a time, blocking the caller until the run ends.
 * Each build reports back through signals; the slots they reach move the progress bars and process
 * pending events, which is how a Cancel click or a library reload gets in during a build. Both end
 * in a cancel request to the current work, and the loop then stops before the next one.
 */
#include "frontend/cmoduleindexdialog.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/lmindexprogressdialog.h"
#include "util/cpointers.h"
#include "util/gui/dialogutil.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

namespace {

CModuleIndexDialog* instance = nullptr;
bool indexing = false;

} // namespace

CModuleIndexDialog::CModuleIndexDialog() : QObject(nullptr) {}

CModuleIndexDialog* CModuleIndexDialog::getInstance() {
    qDebug("CModuleIndexDialog::getInstance");
    if (instance == nullptr)
        instance = new CModuleIndexDialog();
    qDebug("CModuleIndexDialog::getInstance end");
    return instance;
}

bool CModuleIndexDialog::isIndexing() { return indexing; }

void CModuleIndexDialog::indexAllModules(const QList<CSwordModuleInfo*>& modules) {
    // Because the progress slots process events, a second request can arrive while the first is
    // still inside this method; the flag turns it away. An empty list returns before a progress
    // window is made.
    if (indexing || modules.isEmpty())
        return;
    indexing = true;
    m_currentModuleIndex = 0;
    m_setupChanged = false;

    // Processing events while a work is built may reload the library and
    // delete every work of the list: each is held by a guarded pointer.
    QList<QPointer<CSwordModuleInfo>> works;
    for (CSwordModuleInfo* work : modules)
        works.append(QPointer<CSwordModuleInfo>(work));

    QMetaObject::Connection setupConnection;
    if (CSwordBackend* const backend = CPointers::backend())
        setupConnection = connect(backend, &CSwordBackend::sigSwordSetupChanged, this,
                                  &CModuleIndexDialog::slotSwordSetupChanged);

    m_progress = new LmIndexProgressDialog(works.size());
    // Application-modal: no window can reload or remove works meanwhile.
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->setWindowTitle(tr("Creating indices"));
    m_progress->show();
    m_progress->raise();

    for (const QPointer<CSwordModuleInfo>& work : works) {
        // One deleted work ends the whole run instead of being skipped, since the rest of the list
        // comes from the same library and may be gone too.
        if (work.isNull() || m_setupChanged)
            break;
        connect(this, &CModuleIndexDialog::sigCancel, work.data(), &CSwordModuleInfo::cancelIndexing);
        const QMetaObject::Connection c1 = connect(m_progress, &LmIndexProgressDialog::canceled,
                                                   work.data(), &CSwordModuleInfo::cancelIndexing);
        const QMetaObject::Connection c2 = connect(work.data(), &CSwordModuleInfo::indexingFinished,
                                                   this, &CModuleIndexDialog::slotFinished);
        const QMetaObject::Connection c3 = connect(work.data(), &CSwordModuleInfo::indexingProgress,
                                                   this, &CModuleIndexDialog::slotModuleProgress);
        m_progress->setLabelText(tr("Creating index for work: %1").arg(work->name()));
        m_progress->setWorkValue(0);
        work->buildIndex();
        // Raised only after the build, so that during it the slots see the zero-based position of
        // the current work.
        ++m_currentModuleIndex;
        // Dropped by handle, not by object, because the work may have been deleted during its
        // build; disconnecting a connection that is already broken does nothing.
        disconnect(c1);
        disconnect(c2);
        disconnect(c3);
        if (m_progress->wasCanceled())
            break;
    }

    // The window is gone and the flag cleared before the message below opens, so its event loop
    // meets no half-finished run.
    delete m_progress;
    m_progress = nullptr;
    disconnect(setupConnection);
    indexing = false;

    if (m_setupChanged)
        util::showInformation(nullptr, tr("Indexing Is Cancelled"),
                              tr("Indexing is cancelled because modules are removed."),
                              QMessageBox::Ok, QMessageBox::Ok);
}

// Null entries are dropped here. If every work already has an index, the list passed on is empty
// and nothing is shown.
void CModuleIndexDialog::indexUnindexedModules(const QList<CSwordModuleInfo*>& modules) {
    QList<CSwordModuleInfo*> unindexed;
    for (CSwordModuleInfo* work : modules)
        if (work && !work->hasIndex())
            unindexed.append(work);
    indexAllModules(unindexed);
}

void CModuleIndexDialog::slotModuleProgress(int percentage) {
    if (m_progress == nullptr)
        return;
    m_progress->setWorkValue(percentage);
    // Each work takes 100 steps of the total: the third work (index 2) at 40 percent gives 240.
    m_progress->setValue(m_currentModuleIndex * 100 + percentage);
    // Without this the window would not repaint and a Cancel click would wait until the build
    // returned.
    QCoreApplication::processEvents();
}

void CModuleIndexDialog::slotFinished() {
    if (m_progress == nullptr)
        return;
    m_progress->setWorkValue(100);
    // The end of one work equals the start of the next: index 2 finishes at 300, where index 3
    // begins.
    m_progress->setValue(m_currentModuleIndex * 100 + 100);
    QCoreApplication::processEvents();
}

void CModuleIndexDialog::slotSwordSetupChanged() {
    qDebug("CModuleIndexDialog::slotSwordSetupChanged");
    // The message waits until the build has stopped: a box opened here would
    // run its own event loop in the middle of the reload.
    m_setupChanged = true;
    emit sigCancel();
}
