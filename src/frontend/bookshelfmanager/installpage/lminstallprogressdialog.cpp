/*
 * Runs the installs of a set of works one after another and shows a row for each. The constructor
 * makes a thread and a row per work and queues the threads by source; startThreads() moves one
 * from the waiting to the running map and starts it. The threads report back through queued
 * signals, and the end of a work goes through oneItemStoppedOrCompleted(), which starts the next
 * thread or, with both maps empty, reports the failures and closes. Closing reloads the backend's
 * works. The maps, rows and failure list are used on the dialog's thread only, so they need no
 * lock.
 */
#include "frontend/bookshelfmanager/installpage/lminstallprogressdialog.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/installpage/lminstallthread.h"
#include "util/cpointers.h"
#include "util/gui/dialogutil.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QTimer>
#include <QVBoxLayout>

LmInstallProgressDialog::LmInstallProgressDialog(const QSet<CSwordModuleInfo*>& modules,
                                                 const QString& destination, QWidget* parent,
                                                 Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    // The dialog deletes itself once closed, so a caller must not use a plain pointer to it after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Install Progress"));

    m_statusWidget = new QTreeWidget();
    m_statusWidget->setObjectName(QStringLiteral("installStatusList"));
    m_statusWidget->setRootIsDecorated(false);
    m_statusWidget->setHeaderLabels(QStringList() << tr("Work") << tr("Progress") << QString());
    m_statusWidget->header()->setStretchLastSection(false);
    m_statusWidget->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_statusWidget->header()->setSectionsMovable(false);

    for (CSwordModuleInfo* const work : modules) {
        const QString name = work->name();
        const QString source = work->property("installSourceName").toString();
        auto* const thread = new LmInstallThread(name, source, destination);
        m_threads.append(thread);
        m_waitingThreads.insert(source, thread);
        m_threadsByModule.insert(name, thread);

        auto* const stop = new QPushButton(tr("Stop"), m_statusWidget);
        stop->setFixedSize(stop->sizeHint());
        auto* const row = new QTreeWidgetItem(m_statusWidget, QStringList() << name);
        row->setFlags(Qt::ItemIsEnabled);
        m_statusWidget->setColumnWidth(2, stop->sizeHint().width());
        row->setSizeHint(2, stop->sizeHint());
        m_statusWidget->setItemWidget(row, 2, stop);
        row->setText(1, tr("Waiting for turn..."));
        m_rows.insert(thread, row);

        connect(stop, &QPushButton::clicked, thread, &LmInstallThread::slotStopInstall, Qt::QueuedConnection);
        // Queued connections deliver these reports through the event loop, so the slots that
        // change rows run on the dialog's thread, whichever thread emits.
        connect(thread, &LmInstallThread::installStopped, this, &LmInstallProgressDialog::slotOneItemStopped,
                Qt::QueuedConnection);
        connect(thread, &LmInstallThread::installCompleted, this,
                &LmInstallProgressDialog::slotOneItemCompleted, Qt::QueuedConnection);
        connect(thread, &LmInstallThread::statusUpdated, this, &LmInstallProgressDialog::slotStatusUpdated,
                Qt::QueuedConnection);
        connect(thread, &LmInstallThread::downloadStarted, this,
                &LmInstallProgressDialog::slotDownloadStarted, Qt::QueuedConnection);
        connect(thread, &LmInstallThread::preparingInstall, this,
                &LmInstallProgressDialog::slotInstallStarted, Qt::QueuedConnection);
    }

    m_statusWidget->resizeColumnToContents(0);
    m_statusWidget->setMinimumWidth(m_statusWidget->width());
    auto* const stopAll = new QPushButton(tr("Stop All"), this);
    stopAll->setObjectName(QStringLiteral("stopAllButton"));
    auto* const layout = new QVBoxLayout(this);
    layout->addWidget(m_statusWidget);
    layout->addWidget(stopAll);
    connect(stopAll, &QPushButton::clicked, this, &LmInstallProgressDialog::slotStopInstall);

    qApp->processEvents();
    startThreads();
    if (m_threads.isEmpty()) {
        m_reloaded = true; // nothing was installed
        // Without works no thread will ever report an end, so the dialog closes itself, but only
        // from the event loop, after the constructor has returned.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

LmInstallProgressDialog::~LmInstallProgressDialog() {
    // A stopped thread that could not end at once goes when it has ended.
    for (LmInstallThread* const thread : qAsConst(m_threads))
        thread->deleteWhenFinished();
}

// Starts one thread, not all. It is called only while nothing is running, so the installs follow
// each other. Works 1 and 2 of source A, added in that order, and work 3 of source B run as 3, 1,
// 2.
void LmInstallProgressDialog::startThreads() {
    if (m_waitingThreads.isEmpty())
        return;
    // The source caption that sorts last; of its works the earliest added.
    auto last = std::prev(m_waitingThreads.end());
    const QString source = last.key();
    LmInstallThread* const thread = last.value();
    m_waitingThreads.erase(last);
    m_runningThreads.insert(source, thread);
    thread->start();
}

// The sending thread is preferred to the name, since a work of the same name can be listed from
// two sources. sender() is set only in a slot called by a signal; otherwise the name decides.
LmInstallThread* LmInstallProgressDialog::threadOf(const QString& module) const {
    if (auto* const thread = qobject_cast<LmInstallThread*>(sender()))
        return thread;
    return m_threadsByModule.value(module);
}

QTreeWidgetItem* LmInstallProgressDialog::rowOf(LmInstallThread* thread, const QString& module) const {
    if (QTreeWidgetItem* const row = m_rows.value(thread))
        return row;
    // A known thread without a row ends here; a search by name could hit the row of the same work
    // from another source.
    if (thread)
        return nullptr;
    const QList<QTreeWidgetItem*> rows = m_statusWidget->findItems(module, Qt::MatchExactly, 0);
    return rows.isEmpty() ? nullptr : rows.first();
}

void LmInstallProgressDialog::slotOneItemCompleted(QString module, QString source, int status) {
    LmInstallThread* const thread = threadOf(module);
    // Zero means success. Failures are gathered and shown in one message after the last work has
    // ended.
    if (status != 0) {
        const QString why = thread ? thread->failureReason() : QString();
        m_failures << tr("%1 from \"%2\": %3.").arg(module, source, why.isEmpty() ? tr("the install failed") : why);
        if (QTreeWidgetItem* const row = rowOf(thread, module))
            row->setToolTip(1, why);
    }
    oneItemStoppedOrCompleted(thread, module, status == 0 ? tr("Completed") : tr("Failed"));
}

void LmInstallProgressDialog::slotOneItemStopped(QString module, QString /*source*/) {
    oneItemStoppedOrCompleted(threadOf(module), module, tr("Cancelled"));
}

void LmInstallProgressDialog::oneItemStoppedOrCompleted(LmInstallThread* thread, const QString& module,
                                                        const QString& text) {
    if (QTreeWidgetItem* const row = rowOf(thread, module)) {
        m_endedRows.insert(row);
        m_statusWidget->removeItemWidget(row, 1);
        row->setText(1, text);
        if (QWidget* const stop = m_statusWidget->itemWidget(row, 2))
            stop->setEnabled(false);
        row->setDisabled(true);
    }
    // A work can be stopped while running or still waiting, so both maps are searched by thread.
    // erase() already returns the next position.
    for (QMultiMap<QString, LmInstallThread*>* threads : {&m_runningThreads, &m_waitingThreads})
        for (auto it = threads->begin(); it != threads->end();)
            it = it.value() == thread ? threads->erase(it) : std::next(it);

    if (m_runningThreads.isEmpty() && !m_waitingThreads.isEmpty())
        startThreads();
    if (m_runningThreads.isEmpty() && m_waitingThreads.isEmpty()) {
        // The message comes before close(), because it has the dialog as its parent and closing
        // leads to the dialog's deletion.
        reportFailures();
        close();
    }
}

void LmInstallProgressDialog::reportFailures() {
    if (m_failures.isEmpty())
        return;
    QStringList lines;
    for (const QString& line : qAsConst(m_failures))
        lines << line.toHtmlEscaped();
    m_failures.clear();
    const QString heading = lines.size() == 1 ? tr("This work could not be installed:")
                                              : tr("These works could not be installed:");
    // The message is rich text, hence the escaped lines. Both texts go into a single arg() call,
    // which does not replace a %1 that happens to stand in a failure text.
    util::showWarning(this, tr("Works Not Installed"),
                      QStringLiteral("<qt>%1<br>%2</qt>").arg(heading.toHtmlEscaped(), lines.join(QStringLiteral("<br>"))));
}

void LmInstallProgressDialog::slotStopInstall() {
    // The waiting map is emptied first: when the running thread then reports its end,
    // oneItemStoppedOrCompleted() finds nothing to start and closes the dialog. With nothing
    // running no report would come, so the dialog is closed here.
    m_waitingThreads.clear();
    if (m_runningThreads.isEmpty()) {
        close();
        return;
    }
    const QList<LmInstallThread*> running = m_runningThreads.values();
    for (LmInstallThread* const thread : running)
        thread->slotStopInstall();
}

void LmInstallProgressDialog::slotStatusUpdated(QString module, int status) {
    QTreeWidgetItem* const row = rowOf(threadOf(module), module);
    if (!row || m_endedRows.contains(row))
        return;
    // There is a bar only after slotDownloadStarted(); an earlier status finds no widget and is
    // dropped.
    if (auto* const bar = qobject_cast<QProgressBar*>(m_statusWidget->itemWidget(row, 1)))
        bar->setValue(status);
}

void LmInstallProgressDialog::slotDownloadStarted(QString module) {
    // The library's progress reaches us through the thread object, one hop
    // more than the end of the install: a late report leaves an ended row.
    QTreeWidgetItem* const row = rowOf(threadOf(module), module);
    if (!row || m_endedRows.contains(row))
        return;
    row->setText(1, QString());
    auto* const bar = new QProgressBar(m_statusWidget);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->setValue(0);
    m_statusWidget->setItemWidget(row, 1, bar);
}

void LmInstallProgressDialog::slotInstallStarted(QString module, QString /*source*/) {
    QTreeWidgetItem* const row = rowOf(threadOf(module), module);
    if (row && !m_endedRows.contains(row))
        row->setText(1, tr("Preparing install..."));
}

// Escape would otherwise hide the dialog while threads still run; the dialog ends through close()
// only.
void LmInstallProgressDialog::reject() {}

void LmInstallProgressDialog::closeEvent(QCloseEvent* event) {
    // A spontaneous event comes from the window system, such as the title bar's close button, and
    // is refused; the dialog's own close() passes. QDialog::closeEvent() is not called: it relies
    // on reject(), which does nothing here, and would leave the dialog open.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    event->accept();
    // The reload happens once, even if a second close event follows, and also when works were
    // cancelled or failed. A dialog without works has the flag set already.
    if (!m_reloaded) {
        m_reloaded = true;
        CPointers::backend()->reloadModules(CSwordBackend::AddedModules);
    }
}
