/*
 * Shows the backend's works in a checkable tree and deletes the ticked ones after a question. The
 * names of the ticked works go to the backend, which hands back the work objects; from then on
 * this page deletes them. For each work the library folder is worked out from its two data paths,
 * LmInstalledWork looks up its files there, and LmInstallMgr deletes them through a manager of
 * that library. Works that fail, and works of which only the configuration went, are gathered in
 * two lists and reported together at the end.
 */
#include "frontend/bookshelfmanager/removepage/lmremovepage.h"

#include "backend/bookshelfmodel/lmbookshelffiltermodel.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/install/lminstalledwork.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/lminstallmgr.h"
#include "frontend/bookshelfmanager/removepage/lmremovepagetreemodel.h"
#include "frontend/lmbookshelfdockwidget.h"
#include "frontend/lmbookshelfview.h"
#include "frontend/lmbookshelfwidget.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/dialogutil.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QMap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <swmgr.h>

#include <memory>

LmRemovePage::LmRemovePage(QWidget* parent) : LmConfigPage(parent) {
    // The base page has to supply a QVBoxLayout: the cast gives null for any other kind, and the
    // grid made below is added to it.
    auto* const mainLayout = qobject_cast<QVBoxLayout*>(layout());
    Q_ASSERT(mainLayout);

    auto* const layout = new QGridLayout();
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(10);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    mainLayout->addLayout(layout);

    m_bookshelfWidget = new LmBookshelfWidget(this);
    m_bookshelfWidget->setObjectName(QStringLiteral("removeWorksWidget"));
    m_bookshelfWidget->postFilterModel()->setShowHidden(true);
    // With a name typed, a ticked group removes only the works it shows.
    m_bookshelfWidget->postFilterModel()->setCheckShownOnly(true);
    LmBookshelfDockWidget* const dock = LmBookshelfDockWidget::getInstance();
    // The grouping is copied from the bookshelf dock when there is one; getInstance() may give
    // null here, and then the default grouping is used.
    m_model = new LmRemovePageTreeModel(dock ? dock->groupingOrder() : LmBookshelfTreeModel::defaultGrouping(), this);
    m_bookshelfWidget->setTreeModel(m_model);
    m_bookshelfWidget->setSourceModel(CPointers::backend()->model());
    m_bookshelfWidget->showHideAction()->setVisible(false);
    m_bookshelfWidget->showHideButton()->hide();
    m_bookshelfWidget->treeView()->header()->show();
    m_bookshelfWidget->treeView()->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_bookshelfWidget, 2, 0, 1, 2);

    m_removeButton = new QPushButton(tr("Remove..."), this);
    m_removeButton->setObjectName(QStringLiteral("removeWorksButton"));
    m_removeButton->setToolTip(tr("Remove the selected works"));
    m_removeButton->setIcon(util::directory::getIcon(CResMgr::bookshelfmgr::removepage::remove_icon));
    m_removeButton->setEnabled(false);
    layout->addWidget(m_removeButton, 3, 1, Qt::AlignRight);

    connect(m_removeButton, &QPushButton::clicked, this, &LmRemovePage::slotRemoveModules);
    connect(m_model, &LmBookshelfTreeModel::moduleChecked, this, &LmRemovePage::resetRemoveButton);
    // Rows can also vanish while ticked, for example when slotRemoveModules() takes works out of
    // the backend, so the button is checked again then and not only on a tick.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &LmRemovePage::resetRemoveButton);
}

const QIcon& LmRemovePage::icon() const {
    return util::directory::getIcon(CResMgr::bookshelfmgr::removepage::icon);
}

QString LmRemovePage::label() const {
    return tr("Remove installed works. Select the works and click Remove button.");
}

QString LmRemovePage::header() const {
    return tr("Remove");
}

void LmRemovePage::resetRemoveButton() {
    m_removeButton->setEnabled(!m_model->checkedModules().isEmpty());
}

void LmRemovePage::slotRemoveModules() {
    if (m_model->checkedModules().isEmpty())
        return;

    QStringList moduleNames;
    // Names are collected rather than pointers, because both the question and
    // takeModulesFromList() work with names.
    for (const CSwordModuleInfo* const work : m_model->checkedModules())
        moduleNames.append(work->name());

    const QString message = tr("You selected the following work(s): ") + moduleNames.join(QStringLiteral(", "))
                            + QStringLiteral("\n\n") + tr("Do you really want to remove them from your system?");
    // No is the default button, and any answer other than Yes, such as closing the box, leaves
    // everything untouched.
    if (util::showQuestion(this, tr("Remove Works?"), message, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No)
        != QMessageBox::Yes)
        return;

    // The views drop the works before their files go.
    const QList<CSwordModuleInfo*> toBeDeleted = CPointers::backend()->takeModulesFromList(moduleNames);

    // The program's own install manager, in its own folder: it deletes a
    // work's data folder only when that folder is the work's own, below
    // "modules/" of its library.
    LmInstallMgr installMgr;
    // One library manager per library folder, made when the first work of that folder comes up and
    // shared by the later ones.
    std::map<QString, std::unique_ptr<sword::SWMgr>> mgrDict;
    QStringList failed;
    QStringList dataKept;

    for (CSwordModuleInfo* const mInfo : toBeDeleted) {
        Q_ASSERT(mInfo);
        // The slash is added so that a data path ending in one can still be found at the end of
        // the absolute path.
        QString prefixPath = mInfo->config(CSwordModuleInfo::AbsoluteDataPath) + QStringLiteral("/");
        QString dataPath = mInfo->config(CSwordModuleInfo::DataPath);
        if (dataPath.startsWith(QLatin1String("./")))
            dataPath = dataPath.mid(2);

        // Without the data path inside the absolute path the library folder cannot be worked out,
        // so the work's files are left alone and it is reported as failed.
        if (!prefixPath.contains(dataPath)) {
            qWarning() << "Removing" << mInfo->name() << "didn't succeed because the absolute path" << prefixPath
                       << "didn't contain the data path" << dataPath;
            failed << mInfo->name();
            continue;
        }
        // Cutting the data path out leaves the library folder: "/home/u/.sword/modules/texts/abc/"
        // without "modules/texts/abc/" is "/home/u/.sword/", which cleanPath() turns into
        // "/home/u/.sword". The cleaned form also makes works of one library share a key in
        // mgrDict.
        prefixPath.remove(prefixPath.indexOf(dataPath), dataPath.length());
        prefixPath = QDir::cleanPath(prefixPath);

        const LmInstalledWork files(prefixPath, mInfo->name());
        if (!files.found()) {
            qWarning() << "Removing" << mInfo->name() << "didn't succeed: no configuration file in" << prefixPath
                       << "holds it.";
            failed << mInfo->name();
            continue;
        }
        if (files.dataFolder().isNull()) {
            // Its data path does not name a folder of its own inside its
            // library ("./", a shared folder, a symbolic link): only its
            // configuration goes, so it is no longer installed.
            qWarning() << "The data folder of" << mInfo->name() << "is not its own; only its configuration file"
                       << files.confFile() << "is removed.";
            // A shared configuration file is not deleted, and the work then counts as failed, just
            // as when the deletion itself does not succeed.
            if (!files.confShared() && QFile::remove(files.confFile()))
                dataKept << mInfo->name();
            else
                failed << mInfo->name();
            continue;
        }

        // The lookup inserts an empty pointer for a new folder, and the reference lets the next
        // lines fill that same entry.
        std::unique_ptr<sword::SWMgr>& mgr = mgrDict[prefixPath];
        // The last argument keeps SWORD from adding the works of the user's home library to this
        // manager, so it holds the works of prefixPath alone.
        if (!mgr)
            mgr.reset(new sword::SWMgr(QFile::encodeName(prefixPath).constData(), true, nullptr, false, false));
        qDebug() << "Removing the module" << mInfo->name() << "...";
        if (installMgr.removeModule(mgr.get(), mInfo->name().toUtf8().constData()) != 0) {
            qWarning() << "Removing" << mInfo->name() << "failed.";
            failed << mInfo->name();
        }
    }

    // Windows closed for these works are deleted on the next turn of the
    // event loop; the works go after them.
    for (CSwordModuleInfo* const mInfo : toBeDeleted)
        mInfo->deleteLater();
    // The managers are released before the message box below, which blocks until the user answers.
    mgrDict.clear();

    if (!failed.isEmpty() || !dataKept.isEmpty()) {
        QString text;
        if (!failed.isEmpty())
            text += tr("The following works could not be removed from the disk: %1.")
                        .arg(failed.join(QStringLiteral(", ")));
        if (!dataKept.isEmpty()) {
            if (!text.isEmpty())
                text += QStringLiteral("\n\n");
            text += tr("The data of the following works does not lie in a folder of their own, so only their "
                       "configuration files were removed: %1.")
                        .arg(dataKept.join(QStringLiteral(", ")));
        }
        util::showWarning(this, tr("Remove Works"), text);
    }
}
