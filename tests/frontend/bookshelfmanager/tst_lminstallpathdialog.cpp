// The install folders: the dialog that edits them and the install page's
// chooser of the folder to install into.
#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/bookshelfmanager/installpage/lminstallpage.h"
#include "frontend/bookshelfmanager/installpage/lminstallpathdialog.h"
#include "frontend/bookshelfmanager/installpage/lmsourcewidget.h"
#include "frontend/bookshelfmanager/instbackend.h"
#include "testkit/backend.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"
#include "util/gui/dialogutil.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

/// The tree as "group: folder, folder" lines of the groups shown.
QStringList groups(const QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree->topLevelItem(i);
        // A hidden group counts as absent. The dialog may keep an empty group in the tree, so a
        // test that a group is gone has to look at what is shown.
        if (group->isHidden())
            continue;
        QStringList folders;
        for (int j = 0; j < group->childCount(); ++j)
            folders << group->child(j)->text(0);
        // A group titled "Nonexistent folders" with the one child /h/missing becomes "Nonexistent
        // folders: /h/missing", so comparing a whole line also proves that the group holds nothing
        // else.
        out << group->text(0) + QStringLiteral(": ") + folders.join(QStringLiteral(", "));
    }
    return out;
}

// The path must equal the row's text exactly, at any depth. With no match value(0) of the empty
// list is null, which lets the tests use this as a check for presence as well as a lookup.
QTreeWidgetItem* folderRow(const QTreeWidget* tree, const QString& path) {
    return tree->findItems(path, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

/// Answers the next folder chooser with that folder.
testkit::ModalAnswer* chooseFolder(const QString& folder) {
    // The caller owns the answer and must hold it until the chooser has closed. The folder is
    // captured by value because the lambda runs later, inside the chooser's own event loop.
    return new testkit::ModalAnswer([folder](QWidget* w) {
        auto* const fd = qobject_cast<QFileDialog*>(w);
        // Any other modal window is closed, since leaving it open would block the click that
        // opened it and hang the test.
        if (!fd) {
            w->close();
            return;
        }
        // With the name field empty, accepting takes the directory set here. The field is looked
        // up by the object name it has in Qt's own file dialog; a native chooser has no such
        // child, hence the null check.
        fd->setDirectory(folder);
        if (auto* const name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->clear();
        // QFileDialog declares accept() protected, but it is a public virtual slot of QDialog, so
        // the call through the base class still reaches the file dialog's override.
        static_cast<QDialog*>(fd)->accept();
    });
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share one configuration file.
// The folder list saved by editsAreWrittenOnOkOnly is what the install page is tested with
// afterwards.
class TestLmInstallPathDialog : public QObject {
    Q_OBJECT

    QString m_a, m_b, m_link, m_missing, m_own;
    CSwordBackend* m_backend = nullptr;

    QTreeWidget* tree(QWidget* dialog) { return dialog->findChild<QTreeWidget*>(QStringLiteral("installFolderTree")); }
    QString writable() const { return QStringLiteral("Folders where new works can be installed"); }

private slots:
    void initTestCase() {
        const QString home = QDir::homePath();
        m_a = home + QStringLiteral("/a");
        m_b = home + QStringLiteral("/b");
        m_link = home + QStringLiteral("/link");
        m_missing = home + QStringLiteral("/missing");
        m_own = home + QStringLiteral("/.sword");
        // The missing folder is left out on purpose, so that it lands in the group of nonexistent
        // folders.
        for (const QString& f : {m_a, m_b, m_own})
            QVERIFY(QDir().mkpath(f + QStringLiteral("/mods.d")));
        QVERIFY(QFile::link(m_b, m_link));
        util::installMessageBoxHook();
        // m_b is not passed here: a later function adds it through the dialog, by way of the link.
        m_backend = testkit::startBackend({m_a, m_missing, m_own});
        QVERIFY(m_backend);
    }

    void foldersAreGroupedAndTheOwnFolderIsFixed() {
        LmInstallPathDialog dialog;
        QTreeWidget* const t = tree(&dialog);
        QVERIFY(groups(t).contains(QStringLiteral("Nonexistent folders: ") + m_missing));
        QVERIFY(folderRow(t, m_a));
        QCOMPARE(folderRow(t, m_a)->parent()->text(0), writable());
        // The own folder is found by a part of its path, so this does not depend on how the dialog
        // words the rest of the row.
        QTreeWidgetItem* const own = t->findItems(QStringLiteral(".sword"), Qt::MatchContains | Qt::MatchRecursive)
                                         .value(0);
        QVERIFY(own);
        // Without any flags the row is neither enabled nor selectable, so a user cannot pick it
        // for removal.
        QCOMPARE(own->flags(), Qt::NoItemFlags);
        QCOMPARE(own->toolTip(0), QStringLiteral("This default folder in your home directory can't be removed"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().toImage().save(testkit::buildDir() + QStringLiteral("/installpathdialog.png")));
    }

    void editsAreWrittenOnOkOnly() {
        LmInstallPathDialog dialog;
        dialog.show();
        QTreeWidget* const t = tree(&dialog);
        // A link is added as its target.
        std::unique_ptr<testkit::ModalAnswer> add(chooseFolder(m_link));
        // The click returns only after the folder chooser has closed, so its answer has to exist
        // before this line.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("addFolderButton")), Qt::LeftButton);
        QVERIFY(add->answered());
        // canonicalPath() resolves every link on the way, including one in the home path itself,
        // so both sides are compared in the same form.
        QVERIFY(folderRow(t, QDir(m_b).canonicalPath()));
        // Removing the last missing folder hides its group.
        t->setCurrentItem(folderRow(t, m_missing));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("removeFolderButton")), Qt::LeftButton);
        QVERIFY(!folderRow(t, m_missing));
        for (const QString& line : groups(t))
            QVERIFY2(!line.startsWith(QStringLiteral("Nonexistent")), qPrintable(line));

        // Read while the first dialog still holds unsaved edits. The second dialog removes m_a and
        // is cancelled, and the file must come out of that byte for byte the same.
        const QByteArray before = testkit::readBytes(instbackend::swordConfigFilename());
        {
            LmInstallPathDialog other;
            other.show();
            QTreeWidget* const ot = tree(&other);
            ot->setCurrentItem(folderRow(ot, m_a));
            QTest::mouseClick(other.findChild<QPushButton*>(QStringLiteral("removeFolderButton")), Qt::LeftButton);
            QVERIFY(!folderRow(ot, m_a));
            other.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        }
        QCOMPARE(testkit::readBytes(instbackend::swordConfigFilename()), before);

        // The spy starts after the cancelled dialog, so the single signal counted below belongs to
        // OK alone.
        QSignalSpy reloads(m_backend, &CSwordBackend::sigSwordSetupChanged);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(reloads.count(), 1);
        const QByteArray conf = testkit::readBytes(instbackend::swordConfigFilename());
        // The newline ends the match at the full path: without it, /h/a would also match a line
        // for /h/ab.
        QVERIFY2(conf.contains("DataPath=" + QFile::encodeName(m_a) + "\n"), conf.constData());
        QVERIFY2(conf.contains("AugmentPath=" + QFile::encodeName(QDir(m_b).canonicalPath())), conf.constData());
        // These two search the whole file, so they hold only while the home path itself contains
        // neither word. The own folder was listed by the dialog but must not be written.
        QVERIFY(!conf.contains("missing"));
        QVERIFY(!conf.contains(".sword"));
        // The list may give a folder with or without a closing slash, and either form is accepted.
        QVERIFY(instbackend::targetList().contains(QDir(m_b).canonicalPath())
                || instbackend::targetList().contains(QDir(m_b).canonicalPath() + QLatin1Char('/')));
    }

    void theInstallPageOffersTheWritableFolders() {
        // The saved index is meant to be too high. With three writable folders the valid ones are
        // 0 to 2, and the page is expected to fall back to the last.
        CLMConfig::set(CLMConfig::installPathIndex, 3);
        LmInstallPage page;
        auto* const combo = page.findChild<QComboBox*>(QStringLiteral("installPathCombo"));
        QStringList items;
        // cleanPath() drops a closing slash, so the entries can be compared with the plain paths.
        for (int i = 0; i < combo->count(); ++i)
            items << QDir::cleanPath(combo->itemText(i));
        QVERIFY2(items.contains(m_a) && items.contains(QDir(m_b).canonicalPath()), qPrintable(items.join(", ")));
        QVERIFY(!items.contains(m_missing));
        QCOMPARE(combo->currentIndex(), combo->count() - 1);
        QCOMPARE(page.selectedInstallPath(), combo->itemText(combo->count() - 1));
        combo->setCurrentIndex(0);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice by the user, so
        // it is sent by hand to make the page save the index.
        emit combo->activated(combo->itemText(0));
        QCOMPARE(CLMConfig::get(CLMConfig::installPathIndex), 0);
        // Folders are read again after the library reloads.
        QVERIFY(QDir().rmdir(m_a + QStringLiteral("/mods.d")) && QDir().rmdir(m_a));
        // The page stays open during the reload, so this checks that an existing chooser is
        // refilled and keeps the saved index 0.
        m_backend->reloadModules(CSwordBackend::PathChanged);
        QVERIFY(combo->findText(m_a) < 0);
        QCOMPARE(combo->currentIndex(), 0);
        // Puts the folder back for the functions that follow.
        QVERIFY(QDir().mkpath(m_a + QStringLiteral("/mods.d")));
    }

    void installingIntoAFolderThatIsGoneWarnsFirst() {
        LmInstallPage page;
        auto* const combo = page.findChild<QComboBox*>(QStringLiteral("installPathCombo"));
        const QString gone = QDir::homePath() + QStringLiteral("/gone");
        QVERIFY(QDir().mkpath(gone));
        // The entry is added by hand and its folder removed afterwards, so the page has a chosen
        // path that no longer exists by the time the install starts.
        combo->addItem(gone);
        combo->setCurrentIndex(combo->count() - 1);
        QVERIFY(QDir().rmdir(gone));
        auto* const tabs = page.findChild<LmSourceWidget*>();
        for (const QMessageBox::StandardButton button : {QMessageBox::Cancel, QMessageBox::Ignore}) {
            // Declared before the warning that refers to it, so it outlives it. It stays null in
            // the Cancel round, which is how the test sees that no second window was expected.
            std::unique_ptr<testkit::ModalAnswer> chooser;
            testkit::ModalAnswer warning([&chooser, button](QWidget* w) {
                // On Ignore the chooser of the works comes next.
                if (button == QMessageBox::Ignore)
                    chooser.reset(new testkit::ModalAnswer([](QWidget* c) { c->close(); }));
                // The click comes last: it lets slotInstall() go on to the chooser, whose answer
                // must be waiting by then.
                if (auto* const box = qobject_cast<QMessageBox*>(w))
                    box->button(button)->click();
            });
            tabs->slotInstall();
            QVERIFY(warning.answered());
            QCOMPARE(warning.seenText(), QStringLiteral("The destination directory is not writable or does not "
                                                        "exist. Installation will fail unless this has first "
                                                        "been fixed."));
            QCOMPARE(chooser != nullptr, button == QMessageBox::Ignore);
            if (chooser) {
                QVERIFY(chooser->answered());
                QCOMPARE(chooser->seenText(), QStringLiteral("Install/Update works?"));
            }
        }
    }

    void aListThatCannotBeWrittenKeepsTheDialogOpen() {
        // A configuration file that is a link into a missing folder can be
        // neither written nor made, even by root.
        const QString conf = instbackend::swordConfigFilename();
        const QByteArray before = testkit::readBytes(conf);
        QVERIFY(QFile::rename(conf, conf + QStringLiteral(".kept")));
        QVERIFY(QFile::link(QDir::homePath() + QStringLiteral("/nowhere/sword.conf"), conf));
        LmInstallPathDialog dialog;
        dialog.show();
        // Taken with the broken configuration in place, to compare with the list after the failed
        // save.
        const QStringList shown = groups(tree(&dialog));
        QVERIFY(!shown.isEmpty());
        std::unique_ptr<testkit::ModalAnswer> warning(testkit::answerNextMessageBox(QMessageBox::Ok));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY(warning->answered());
        QCOMPARE(warning->seenText(), QStringLiteral("The Sword config file can't be written!"));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(groups(tree(&dialog)), shown);
        // remove() deletes the link and not its target. It has to come first, because
        // QFile::rename() refuses to replace an existing file.
        QVERIFY(QFile::remove(conf));
        QVERIFY(QFile::rename(conf + QStringLiteral(".kept"), conf));
        QCOMPARE(testkit::readBytes(conf), before);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestLmInstallPathDialog)
#include "tst_lminstallpathdialog.moc"
