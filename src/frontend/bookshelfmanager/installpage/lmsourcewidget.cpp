/*
 * Holds one tab per configured install source and runs refreshing, deleting, adding and installing
 * from them. Every change to the set of sources goes through initSources(), which throws all tabs
 * away and builds them again from the configuration. The list of source names runs parallel to the
 * tabs, and a map of ticked works per source decides whether the page's install button is enabled.
 * A refresh blocks in its slot but handles events on each progress report, so other slots can run
 * in the middle of it. An install gathers the ticked works of all tabs, has them confirmed and
 * hands them to a progress dialog.
 */
#include "frontend/bookshelfmanager/installpage/lmsourcewidget.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/bookshelfmanager/cswordsetupinstallsourcesdialog.h"
#include "frontend/bookshelfmanager/installpage/lminstallmodulechooserdialog.h"
#include "frontend/bookshelfmanager/installpage/lminstallpage.h"
#include "frontend/bookshelfmanager/installpage/lminstallprogressdialog.h"
#include "frontend/bookshelfmanager/installpage/lmsourcearea.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "frontend/bookshelfmanager/lmmodulemanagerdialog.h"
#include "frontend/bookshelfmanager/lmtransferguard.h"
#include "util/gui/dialogutil.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>

// The source that initSources() adds when none is configured; the server name also serves as its
// uid.
const char* const LmSourceWidget::defaultSourceCaption = "CrossWire";
const char* const LmSourceWidget::defaultSourceServer = "ftp.crosswire.org";

// initSources() already calls setInstallEnabled() on the page, so the page must be ready for that
// call when it creates this widget.
LmSourceWidget::LmSourceWidget(LmInstallPage* parent) : QTabWidget(parent), m_page(parent) {
    setObjectName(QStringLiteral("installSourceTabs"));
    initSources();
}

// Null when there is no tab.
LmSourceArea* LmSourceWidget::area() {
    return qobject_cast<LmSourceArea*>(currentWidget());
}

// Relies on the name list having the same order as the tabs; empty when no tab is current.
QString LmSourceWidget::currentSourceName() {
    const int index = currentIndex();
    return index >= 0 && index < m_sourceNameList.count() ? m_sourceNameList.at(index) : QString();
}

// Rebuilds all tabs, so ticks in every tab are lost. It must not run directly from a signal of a
// button inside a tab, because it deletes that button.
void LmSourceWidget::initSources() {
    // Tabs are built lazily: none builds its tree while they are replaced.
    disconnect(this, &QTabWidget::currentChanged, this, &LmSourceWidget::slotTabSelected);
    // Tree builds are switched off in all tabs before the first one is deleted.
    for (int i = count() - 1; i >= 0; --i)
        if (auto* const sourceArea = qobject_cast<LmSourceArea*>(widget(i)))
            sourceArea->prepareRemove();
    // Counting down keeps the remaining indexes valid: three tabs go as 2, 1, 0. removeTab() only
    // detaches the page, so it is deleted separately.
    for (int i = count() - 1; i >= 0; --i) {
        QWidget* const tab = widget(i);
        removeTab(i);
        delete tab;
    }
    m_sourceNameList.clear();
    // The ticked works went with the tabs.
    m_selectedModulesCountMap.clear();
    m_page->setInstallEnabled(false);

    instbackend::initPassiveFtpMode();
    QStringList sourceNames = instbackend::sourceList();
    if (sourceNames.isEmpty()) {
        sword::InstallSource is("FTP");
        is.caption = defaultSourceCaption;
        is.source = defaultSourceServer;
        is.directory = "/pub/sword/raw";
        is.uid = defaultSourceServer;
        instbackend::addSource(is);
        // The list is read again instead of assumed, so it stays empty if the default source could
        // not be stored, and the notice below appears.
        sourceNames = instbackend::sourceList();
    }

    for (const QString& sourceName : sourceNames)
        addSource(sourceName);

    connect(this, &QTabWidget::currentChanged, this, &LmSourceWidget::slotTabSelected, Qt::UniqueConnection);
    setCurrentIndex(0);
    // Called by hand because currentChanged is not emitted when tab 0 is current already, as with
    // a single source. With three sources, tab 2 was current and the slot runs twice;
    // initTreeFirstTime() ignores the second call.
    slotTabSelected(0);

    if (sourceNames.isEmpty()) {
        if (!m_noSourcesLabel) {
            // The notice and its layout are made once, then only shown or hidden by later
            // rebuilds.
            auto* const layout = new QHBoxLayout(this);
            m_noSourcesLabel = new QLabel(this);
            m_noSourcesLabel->setObjectName(QStringLiteral("noSourcesLabel"));
            m_noSourcesLabel->setWordWrap(true);
            m_noSourcesLabel->setText(
                QStringLiteral("<i>")
                + tr("No sources were found in the SWORD configuration and Lumora couldn't create a default "
                     "source. Check your SWORD configuration and that the configuration path is writable. Then "
                     "restart the Bookshelf Manager.")
                + QStringLiteral("</i>"));
            layout->addWidget(m_noSourcesLabel);
        }
        m_noSourcesLabel->show();
    } else if (m_noSourcesLabel) {
        m_noSourcesLabel->hide();
    }
}

void LmSourceWidget::addSource(const QString& sourceName) {
    const sword::InstallSource is = instbackend::source(sourceName);
    QString type;
    QString server;
    QString path = QString::fromUtf8(is.directory.c_str());
    if (instbackend::isRemote(is)) {
        type = tr("Remote:");
        server = QString::fromUtf8(is.source.c_str());
    } else {
        type = tr("Local:");
        const QFileInfo fi(path);
        // Both remarks can apply: a missing folder "/x" gives "/x Not a directory! Not readable!".
        if (!fi.isDir())
            path += QStringLiteral(" ") + tr("Not a directory!");
        if (!fi.isReadable())
            path += QStringLiteral(" ") + tr("Not readable!");
    }

    auto* const sourceArea = new LmSourceArea(sourceName);
    const int tabNumber = addTab(sourceArea, sourceName);
    // The tooltip is rich text, so name, server and path are escaped. For a remote source, server
    // and path join up, as in "ftp.crosswire.org/pub/sword/raw"; for a local one the server is
    // empty.
    setTabToolTip(tabNumber, QStringLiteral("<p style='white-space:pre'>") + sourceName.toHtmlEscaped()
                                 + QStringLiteral("<br/><b>") + type + QStringLiteral("</b> ")
                                 + server.toHtmlEscaped() + path.toHtmlEscaped() + QStringLiteral("</p>"));
    // initSources() has disconnected slotTabSelected() by now, so making each new tab current
    // builds no tree.
    setCurrentIndex(tabNumber);
    m_sourceNameList.append(sourceName);

    // Refresh does not replace the tabs, so it can run straight from the click.
    connect(sourceArea->refreshButton(), &QPushButton::clicked, this, &LmSourceWidget::slotRefresh);
    // Delete and Add rebuild the tabs: they run once the click has been
    // handled, so the button's own tab is not destroyed under it.
    connect(sourceArea->deleteButton(), &QPushButton::clicked, this, &LmSourceWidget::slotDelete,
            Qt::QueuedConnection);
    connect(sourceArea->addButton(), &QPushButton::clicked, this, &LmSourceWidget::slotAdd, Qt::QueuedConnection);
    connect(sourceArea, &LmSourceArea::signalSelectionChanged, this, &LmSourceWidget::slotModuleSelectionChanged);
}

void LmSourceWidget::slotTabSelected(int index) {
    if (auto* const sourceArea = qobject_cast<LmSourceArea*>(widget(index)))
        sourceArea->initTreeFirstTime();
}

// Each report replaces the source's former count. With 2 works ticked in one tab and 1 in another
// the sum is 3; when the first drops to 0 the sum is 1 and the button stays enabled.
void LmSourceWidget::slotModuleSelectionChanged(QString sourceName, int selectedCount) {
    m_selectedModulesCountMap.insert(sourceName, selectedCount);
    int count = 0;
    for (const int n : qAsConst(m_selectedModulesCountMap))
        count += n;
    m_page->setInstallEnabled(count > 0);
}

void LmSourceWidget::slotRefresh() {
    // The guard is held until the slot returns. slotDelete() and slotAdd() ask LmTransferGuard
    // before they touch the tabs, as events handled during the download could start them.
    const LmTransferGuard guard;
    if (!guard.acquired()) {
        qWarning("A list of sources or works is downloaded already; the source is not refreshed.");
        return;
    }
    // Becomes null if the tab is deleted while events are handled, hence the second test before
    // the tree is rebuilt.
    QPointer<LmSourceArea> refreshedArea = area();
    if (!refreshedArea)
        return;

    m_progressDialog = new QProgressDialog(QString(), tr("Cancel"), 0, 100, this);
    m_progressDialog->setObjectName(QStringLiteral("sourceRefreshProgress"));
    m_progressDialog->setWindowTitle(tr("Refreshing Source"));
    m_progressDialog->setMinimumDuration(0);
    m_progressDialog->setWindowModality(Qt::WindowModal);
    connect(m_progressDialog, &QProgressDialog::canceled, this, &LmSourceWidget::slotRefreshCanceled);

    LmInstallMgr iMgr;
    // Points to a local object, only so that slotRefreshCanceled() can reach it during the
    // transfer; it is reset before the slot returns.
    m_currentInstallMgr = &iMgr;
    // Read before the transfer, so a failure names the source that was refreshed even if another
    // tab becomes current.
    const QString caption = currentSourceName();
    sword::InstallSource is = instbackend::source(caption);
    bool success = false;
    QString failure;
    // refreshRemoteSource() blocks, so these reports are what lets the window repaint and notice a
    // click on Cancel.
    connect(&iMgr, &LmInstallMgr::percentCompleted, this, &LmSourceWidget::slotRefreshCompleted);

    if (instbackend::isRemote(is)) {
        m_progressDialog->show();
        qApp->processEvents();
        slotRefreshCompleted(0, 0);
        // Replaces the label that the call above has set; the first real progress report changes
        // it back to "Refreshing...".
        m_progressDialog->setLabelText(tr("Connecting..."));
        m_progressDialog->setValue(0);
        qApp->processEvents();
        const int ret = iMgr.refreshRemoteSource(&is);
        if (ret) {
            qWarning("InstallMgr: refreshRemoteSources returned an error.");
            failure = iMgr.failureReason(); // empty when cancelled
        } else {
            m_progressDialog->setValue(100);
            success = true;
        }
    } else {
        // A local source needs no download: its tree is simply read again.
        success = true;
    }

    // slotRefreshCompleted() tests this pointer, so it is cleared along with the dialog.
    delete m_progressDialog;
    m_progressDialog = nullptr;
    m_currentInstallMgr = nullptr;

    // createModuleTree() builds again even if the tree exists. After a failure or a cancel the old
    // tree stays as it was.
    if (success && refreshedArea)
        refreshedArea->createModuleTree();
    if (!failure.isEmpty())
        reportRefreshFailure(caption, failure);
}

void LmSourceWidget::reportRefreshFailure(const QString& caption, const QString& reason) {
    // Both values are filled in by one call, so a "%2" inside the caption is not replaced. The
    // whole sentence is escaped afterwards, and a "<" in the reason shows as typed.
    const QString text = tr("The source \"%1\" could not be refreshed: %2.").arg(caption, reason);
    util::showWarning(this, tr("Refreshing Source"), QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped()));
}

// Runs inside slotRefresh(), while that handles events. It only asks the transfer to stop;
// slotRefresh() cleans up once refreshRemoteSource() has returned.
void LmSourceWidget::slotRefreshCanceled() {
    Q_ASSERT(m_currentInstallMgr);
    if (m_currentInstallMgr)
        m_currentInstallMgr->terminate();
    qApp->processEvents();
}

// The bar follows the current file, not the total, so it can start over with each file.
void LmSourceWidget::slotRefreshCompleted(int /*total*/, int file) {
    if (m_progressDialog) {
        if (m_progressDialog->labelText() != tr("Refreshing..."))
            m_progressDialog->setLabelText(tr("Refreshing..."));
        m_progressDialog->setValue(file);
    }
    qApp->processEvents();
}

// Deletes the source of the current tab. If it was the last one, initSources() adds the default
// source again.
void LmSourceWidget::slotDelete() {
    if (LmTransferGuard::isRunning())
        return;
    const QMessageBox::StandardButton ret =
        util::showWarning(this, tr("Delete Source?"), tr("Do you really want to delete this source?"),
                          QMessageBox::Yes | QMessageBox::No);
    if (ret == QMessageBox::Yes) {
        if (!instbackend::deleteSource(currentSourceName()))
            qWarning("The source to delete was not found in the install configuration.");
        initSources();
    }
}

void LmSourceWidget::slotAdd() {
    if (LmTransferGuard::isRunning())
        return;
    CSwordSetupInstallSourcesDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A remote list has been stored by the dialog already, and only the tabs need rebuilding.
    // Otherwise the dialog hands over one source, where an empty type means there is nothing to
    // save.
    if (!dialog.wasRemoteListAdded()) {
        sword::InstallSource newSource = dialog.getSource();
        if (*(newSource.type.c_str()) && !instbackend::addSource(newSource))
            util::showWarning(this, tr("Error"), tr("The new source could not be saved."));
    }
    initSources();
}

void LmSourceWidget::slotInstall() {
    const QString installPath = m_page->selectedInstallPath();
    const QFileInfo pathInfo(installPath);
    // The canonical path is empty when the folder does not exist, and it resolves links, so the
    // write test applies to the real folder.
    const QFileInfo canonicalInfo(pathInfo.canonicalFilePath());
    if (installPath.isEmpty() || !pathInfo.isReadable() || !canonicalInfo.exists() || !canonicalInfo.isWritable()) {
        const QMessageBox::StandardButton result = util::showWarning(
            this, tr("Warning"),
            tr("The destination directory is not writable or does not exist. Installation will fail unless this "
               "has first been fixed."),
            QMessageBox::Ignore | QMessageBox::Cancel, QMessageBox::Cancel);
        if (result != QMessageBox::Ignore)
            return;
    }

    // The chosen works belong to the backends of the tabs, not to the chooser, so they outlive the
    // block that closes it. The tabs must stay until the progress dialog has copied the names.
    QSet<CSwordModuleInfo*> chosen;
    {
        LmInstallModuleChooserDialog chooser(this);
        // Ticked works are taken from every tab, not only the current one.
        for (int i = 0; i < count(); ++i) {
            auto* const sourceArea = qobject_cast<LmSourceArea*>(widget(i));
            if (!sourceArea)
                continue;
            for (CSwordModuleInfo* const work : sourceArea->selectedModules())
                chooser.addModuleItem(work, m_sourceNameList.value(i));
        }
        if (chooser.exec() != QDialog::Accepted)
            return;
        chosen = chooser.checkedModules();
    }
    slotInstallAccepted(chosen);
}

// Each work must already carry the "installSourceName" property that the progress dialog reads; it
// is not set here.
void LmSourceWidget::slotInstallAccepted(QSet<CSwordModuleInfo*> modules) {
    if (modules.isEmpty())
        return;
    auto* const parentDialog = qobject_cast<LmModuleManagerDialog*>(m_page->parentDialog());
    if (!parentDialog)
        qWarning("error, wrong parent!");
    // Not deleted here, as the dialog deletes itself on closing. Without a manager dialog it
    // simply gets no parent.
    auto* const progressDialog = new LmInstallProgressDialog(modules, m_page->selectedInstallPath(), parentDialog);
    // The counts per source are kept, so the next selection report works out the button's state
    // afresh.
    m_page->setInstallEnabled(false);
    progressDialog->exec();
}
