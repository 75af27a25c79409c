/*
 * Lets the user edit the list of bookshelf folders in a tree with three fixed groups. The
 * constructor sorts the configured folders into the groups with addPathToList(); Add, Edit and
 * Remove then change only the rows of the tree. Nothing is saved until OK, when accept() has
 * writeSwordConfig() collect the enabled folder rows and hand them to instbackend. After a change
 * of rows updateTopLevelItems() has to run, since it hides the empty groups and shows the filled
 * ones.
 */
#include "frontend/bookshelfmanager/installpage/lminstallpathdialog.h"

#include "frontend/bookshelfmanager/instbackend.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"
#include "util/gui/tool.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Canonical paths resolve links and "..", so two spellings of one existing folder compare equal.
// They are empty for a missing folder; then the cleaned absolute paths are compared as text, and
// /a/b/../c equals /a/c.
bool sameFolder(const QString& a, const QString& b) {
    const QString ca = QDir(a).canonicalPath();
    const QString cb = QDir(b).canonicalPath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

/// A folder that can be read, and whose canonical path exists and can be
/// written; the second part is what the warnings ask about.
bool canonicalWritable(const QDir& dir) {
    // canonicalPath() is empty for a missing folder, which therefore gives false. Reading is not
    // checked here; chooseFolder() does that before it calls this.
    const QString canonical = dir.canonicalPath();
    return !canonical.isEmpty() && QFileInfo(canonical).isWritable();
}

} // namespace

LmInstallPathDialog::LmInstallPathDialog() : QDialog(nullptr) {
    setWindowTitle(tr("Bookshelf Folders"));
    auto* const mainLayout = new QVBoxLayout(this);

    QLabel* const mainLabel = util::tool::explanationLabel(
        this, tr("Configure bookshelf folders"),
        tr("Works can be installed in one or more folders. After setting up folders here you can choose one of "
           "them in Install page.")
            + QStringLiteral("<small><br/><br/>")
            + tr("Lumora and the SWORD library find the works from  all of these folders. If a folder is removed "
                 "here it still exists in the system with all the works in it.")
            + QStringLiteral("</small>"));
    mainLayout->addWidget(mainLabel);

    auto* const confPathLabel = new QLabel(this);
    confPathLabel->setObjectName(QStringLiteral("swordConfigFileLabel"));
    confPathLabel->setWordWrap(true);
    confPathLabel->setText(tr("Configuration file for the folders is: ")
                           + QStringLiteral("<b>%1</b>").arg(instbackend::swordConfigFilename().toHtmlEscaped()));
    mainLayout->addWidget(confPathLabel);

    auto* const viewLayout = new QHBoxLayout();
    m_swordPathListBox = new QTreeWidget(this);
    m_swordPathListBox->setObjectName(QStringLiteral("installFolderTree"));
    m_swordPathListBox->setHeaderHidden(true);

    const QString writableHeading = tr("Folders where new works can be installed");
    m_writableItem = new QTreeWidgetItem(m_swordPathListBox, QStringList(writableHeading));
    // Enabled without the selectable flag: a group heading cannot be selected, and the Edit and
    // Remove slots also skip rows without a parent.
    m_writableItem->setFlags(Qt::ItemIsEnabled);
    m_readableItem = new QTreeWidgetItem(m_swordPathListBox, QStringList(tr("Read-only folders")));
    m_readableItem->setFlags(Qt::ItemIsEnabled);
    m_nonexistingItem = new QTreeWidgetItem(m_swordPathListBox, QStringList(tr("Nonexistent folders")));
    m_nonexistingItem->setFlags(Qt::ItemIsEnabled);

    for (const QString& path : instbackend::targetList())
        addPathToList(path);
    updateTopLevelItems();
    viewLayout->addWidget(m_swordPathListBox);

    auto* const buttonLayout = new QVBoxLayout();
    const auto addButton = [this, buttonLayout](const QString& text, const char* name, const QString& toolTip,
                                                const QString& icon, void (LmInstallPathDialog::*slot)()) {
        auto* const button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(toolTip);
        button->setIcon(util::directory::getIcon(icon));
        connect(button, &QPushButton::clicked, this, slot);
        buttonLayout->addWidget(button);
        return button;
    };
    m_addButton = addButton(tr("Add..."), "addFolderButton", tr("Add new folder"),
                            CResMgr::bookshelfmgr::paths::add_icon, &LmInstallPathDialog::slotAddClicked);
    m_editButton = addButton(tr("Edit..."), "editFolderButton", tr("Edit the selected folder"),
                             CResMgr::bookshelfmgr::paths::edit_icon, &LmInstallPathDialog::slotEditClicked);
    m_removeButton = addButton(tr("Remove"), "removeFolderButton", tr("Remove the selected folder"),
                               CResMgr::bookshelfmgr::paths::remove_icon, &LmInstallPathDialog::slotRemoveClicked);

    buttonLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    viewLayout->addLayout(buttonLayout);
    mainLayout->addLayout(viewLayout);

    auto* const buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    util::prepareDialogBox(buttonBox);
    mainLayout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &LmInstallPathDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &LmInstallPathDialog::reject);

    // The width is measured from the translated heading plus ten wide letters as margin, so it
    // follows the language and the font; the height is kept.
    resize(QFontMetrics(font()).horizontalAdvance(writableHeading + QStringLiteral("MMMMMMMMMM"))
               + m_addButton->width(),
           height());
}

// Puts one row into the group that fits the folder's present state. The state is looked up at this
// moment only; a row does not move when the folder changes later.
void LmInstallPathDialog::addPathToList(const QString& pathname) {
    if (pathname.isEmpty())
        return;
    QTreeWidgetItem* item = nullptr;
    const QDir dir(pathname);
    if (!dir.exists()) {
        item = new QTreeWidgetItem(m_nonexistingItem, QStringList(pathname));
    } else if (dir.isReadable()) {
        const QFileInfo fi(dir.canonicalPath());
        if (fi.isWritable())
            item = new QTreeWidgetItem(m_writableItem, QStringList(pathname));
        else
            item = new QTreeWidgetItem(m_readableItem, QStringList(pathname));
    }
    // The row of the default folder gets no flags at all, so it cannot be selected for Remove, and
    // writeSwordConfig() leaves it out because it is not enabled.
    if (item && sameFolder(pathname, instbackend::swordDir().absolutePath())) {
        item->setFlags(Qt::NoItemFlags);
        item->setToolTip(0, tr("This default folder in your home directory can't be removed"));
    }
}

void LmInstallPathDialog::updateTopLevelItems() {
    qDebug("LmInstallPathDialog::updateTopLevelItems");
    // A group that lost its last row vanishes, and one that got its first row reappears unfolded.
    for (QTreeWidgetItem* const group : {m_writableItem, m_readableItem, m_nonexistingItem}) {
        if (group->childCount()) {
            group->setHidden(false);
            group->setExpanded(true);
        } else {
            group->setHidden(true);
        }
    }
}

QString LmInstallPathDialog::chooseFolder(const QString& start, const QString& notWritableQuestion) {
    const QString dirname = QFileDialog::getExistingDirectory(
        this, tr("Choose Folder"), start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (dirname.isEmpty())
        return QString();
    const QDir dir(dirname);
    // An unreadable folder ends like a cancelled choice, with an empty string, so the callers have
    // a single case to test for.
    if (!dir.isReadable())
        return QString();
    if (!canonicalWritable(dir)) {
        const QMessageBox::StandardButton result = util::showWarning(
            this, tr("Use Folder?"), notWritableQuestion, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (result != QMessageBox::Yes)
            return QString();
    }
    return dirname;
}

void LmInstallPathDialog::slotEditClicked() {
    QTreeWidgetItem* const i = m_swordPathListBox->currentItem();
    // Only folder rows have a parent; with a group heading or nothing current there is nothing to
    // edit.
    if (!i || !i->parent())
        return;
    const QString dirname = chooseFolder(
        i->text(0), tr("This folder is not writable, so works can not be installed here using Lumora. Do you want "
                       "to use this folder instead of the previous value?"));
    if (dirname.isEmpty())
        return;
    // A cancelled choice has returned above, so the old row goes only after a new folder was
    // chosen. The new row may land in another group, for instance when a read-only folder is
    // replaced by a writable one.
    addPathToList(QDir(dirname).absolutePath());
    delete i;
    updateTopLevelItems();
}

void LmInstallPathDialog::slotAddClicked() {
    const QString dirname = chooseFolder(
        QString(), tr("This folder is not writable, so works can not be installed here using Lumora. Do you still "
                      "want to add it to the list of bookshelf folders?"));
    if (dirname.isEmpty())
        return;
    // The canonical path is stored here, so a link picked by the user appears as its target
    // folder; slotEditClicked() keeps the path as chosen.
    addPathToList(util::directory::convertDirSeparators(QDir(dirname).canonicalPath()));
    updateTopLevelItems();
}

void LmInstallPathDialog::slotRemoveClicked() {
    const QList<QTreeWidgetItem*> selected = m_swordPathListBox->selectedItems();
    QTreeWidgetItem* const i = selected.value(0);
    qDebug() << "LmInstallPathDialog::slotRemoveClicked" << (i ? i->text(0) : QString());
    if (i && i->parent()) {
        qDebug() << "delete" << i->text(0);
        delete i;
    }
    updateTopLevelItems();
}

void LmInstallPathDialog::accept() {
    // A list that could not be written stays on screen, so nothing the user
    // set up here is lost.
    if (writeSwordConfig())
        QDialog::accept();
}

bool LmInstallPathDialog::writeSwordConfig() {
    qDebug("LmInstallPathDialog::writeSwordConfig");
    QStringList targets;
    // The iterator walks the tree from top to bottom, headings included, so the saved order is
    // writable, read-only, then missing folders. With /a read-only and /b writable the result is
    // /b, /a, whatever order they were read in.
    QTreeWidgetItemIterator it(m_swordPathListBox);
    while (*it) {
        const QTreeWidgetItem* const item = *it;
        // Having a parent sets folder rows apart from headings. Read-only and missing folders are
        // kept, while the disabled default folder drops out.
        if (item->parent() && item->childCount() == 0 && !item->isHidden() && (item->flags() & Qt::ItemIsEnabled)
            && !item->text(0).isEmpty())
            targets << item->text(0);
        ++it;
    }
    qDebug() << "save the target list" << targets;
    return instbackend::setTargetList(targets);
}
