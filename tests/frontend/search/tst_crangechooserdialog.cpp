// Editing the named search scopes.
#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/searchdialog/crangechooserdialog.h"
#include "testkit/backend.h"
#include "util/cpointers.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QtTest>

using Search::CRangeChooserDialog;

namespace {

// The row texts from top to bottom, so that a whole list can be compared at once.
QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

/// The scopes as the settings file holds them.
QMap<QString, QString> storedScopes() {
    QSettings* settings = CLMConfig::getConfig();
    settings->beginGroup("SearchScopes");
    QMap<QString, QString> map;
    for (const QString& key : settings->allKeys())
        map.insert(key, settings->value(key).toString());
    // The settings object is shared. Leaving the group open would place the keys of later accesses
    // under it as well.
    settings->endGroup();
    return map;
}

} // namespace

// The dialog destroys itself when closed, which the guarded pointer shows by turning null. init
// opens a new one for each test. The helpers below look widgets up through that pointer, so they
// must not be used after pressOk until another dialog has been opened.
class TestCRangeChooserDialog : public QObject {
    Q_OBJECT

    QPointer<CRangeChooserDialog> m_dialog;

    QListWidget* scopes() { return m_dialog->findChild<QListWidget*>("scopeList"); }
    QListWidget* parsed() { return m_dialog->findChild<QListWidget*>("parsedRanges"); }
    QLineEdit* name() { return m_dialog->findChild<QLineEdit*>("scopeName"); }
    QTextEdit* ranges() { return m_dialog->findChild<QTextEdit*>("scopeRanges"); }
    // Compares the whole caption, mnemonic ampersand included, so callers must pass "&Add new
    // scope" and not "Add new scope".
    QPushButton* button(const QString& text) {
        for (QPushButton* b : m_dialog->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    QPushButton* boxButton(QDialogButtonBox::StandardButton which) {
        return m_dialog->findChild<QDialogButtonBox*>()->button(which);
    }
    void typeRanges(const QString& text) {
        ranges()->clear();
        QTest::keyClicks(ranges(), text);
    }
    // Returns only once the dialog is gone; the tests read the stored scopes after that.
    void pressOk() {
        QTest::mouseClick(boxButton(QDialogButtonBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(m_dialog.isNull());
    }

private slots:
    void initTestCase() {
        QVERIFY(testkit::startBackend({testkit::fixtureLibrary(), testkit::systemLibrary()}));
    }

    void init() {
        // With nothing stored, the setting reads as the default scopes, so each test starts from
        // those eight.
        CLMConfig::set(CLMConfig::searchScopes, {});
        m_dialog = new CRangeChooserDialog(nullptr);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.data()));
    }

    void cleanup() {
        if (m_dialog)
            m_dialog->close();
        QTRY_VERIFY(m_dialog.isNull());
        // Undoes the switch to German book names even when the test that made it failed halfway.
        CPointers::backend()->booknameLanguage("en_US");
    }

    void opensOnTheDefaultsWithNothingChosen() {
        QCOMPARE(texts(scopes()), CLMConfig::getDefault(CLMConfig::searchScopes).keys());
        QDir().mkpath(testkit::buildDir() + "/shots");
        // A row is selected only for the picture; the comparison above comes first.
        scopes()->setCurrentRow(2);
        m_dialog->grab().save(testkit::buildDir() + "/shots/scope-editor.png");
    }

    void typedRangesParseAndStoreInEnglish() {
        CPointers::backend()->booknameLanguage("de");
        QTest::mouseClick(button("&Add new scope"), Qt::LeftButton);
        QCOMPARE(scopes()->currentItem()->text(), QStringLiteral("New range"));
        QVERIFY(name()->hasFocus());
        // The new scope starts with a placeholder name, which typing must replace and not extend.
        name()->selectAll();
        QTest::keyClicks(name(), "Early church");
        typeRanges("Mat - Joh; Acts");
        QCOMPARE(texts(parsed()), (QStringList{"Matthäus 1:1-Johannes 21:25",
                                               "Apostelgeschichte 1:1-Apostelgeschichte 28:31"}));
        auto* item = dynamic_cast<CRangeChooserDialog::RangeItem*>(scopes()->currentItem());
        QVERIFY(item);
        QCOMPARE(item->caption(), QStringLiteral("Early church"));
        // The item keeps the text as typed, apart from the spaces around the dash. The parsed list
        // shows it in German, and the settings file gets full English references, so stored scopes
        // do not depend on the chosen book name language.
        QCOMPARE(item->range(), QStringLiteral("Mat-Joh; Acts"));
        pressOk();
        QCOMPARE(storedScopes().value("Early church"),
                 QStringLiteral("Matthew 1:1-John 21:25;Acts 1:1-Acts 28:31;"));
        // The eight defaults and the new scope.
        QCOMPARE(storedScopes().size(), 9);
    }

    void aScopeWithoutNameCannotBeLeft() {
        QTest::mouseClick(button("&Add new scope"), Qt::LeftButton);
        name()->clear();
        QCOMPARE(scopes()->currentItem()->text(), QStringLiteral("<invalid name of search range>"));
        // While the name is empty the other controls are locked, so the user can neither choose
        // another scope nor confirm. The first character typed releases them.
        QVERIFY(!boxButton(QDialogButtonBox::Ok)->isEnabled());
        QVERIFY(!scopes()->isEnabled());
        QVERIFY(!button("&Add new scope")->isEnabled());
        QVERIFY(!ranges()->isEnabled());
        QTest::keyClicks(name(), "X");
        QVERIFY(boxButton(QDialogButtonBox::Ok)->isEnabled() && scopes()->isEnabled());
        QCOMPARE(scopes()->currentItem()->text(), QStringLiteral("X"));
    }

    void restoreDefaults_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("then Cancel") << false;
        QTest::newRow("then OK") << true;
    }
    void restoreDefaults() {
        QFETCH(bool, ok);
        CLMConfig::set(CLMConfig::searchScopes, {{"Mine", "Gen 3"}});
        // The dialog opened by init already shows the defaults, so it is replaced by one that
        // reads the single scope just stored.
        m_dialog->close();
        QTRY_VERIFY(m_dialog.isNull());
        m_dialog = new CRangeChooserDialog(nullptr);
        m_dialog->show();
        QCOMPARE(texts(scopes()), QStringList{"Mine"});
        QTest::mouseClick(boxButton(QDialogButtonBox::RestoreDefaults), Qt::LeftButton);
        QCOMPARE(scopes()->count(), 8);
        // Restoring leaves no scope chosen, so there is no name to edit.
        QVERIFY(!name()->isEnabled());
        if (!ok) {
            QTest::mouseClick(boxButton(QDialogButtonBox::Cancel), Qt::LeftButton);
            QTRY_VERIFY(m_dialog.isNull());
            // Cancel drops the restored list: the settings file still holds only the earlier
            // scope.
            QCOMPARE(storedScopes().keys(), QStringList{"Mine"});
            return;
        }
        pressOk();
        QCOMPARE(storedScopes().size(), 8);
        QCOMPARE(CLMConfig::get(CLMConfig::searchScopes), CLMConfig::getDefault(CLMConfig::searchScopes));
    }

    void twoScopesOfOneNameAreStoredOnce() {
        for (const char* range : {"Gen 1", "Exo 2"}) {
            QTest::mouseClick(button("&Add new scope"), Qt::LeftButton);
            name()->selectAll();
            QTest::keyClicks(name(), "Twice");
            typeRanges(range);
        }
        pressOk();
        const QMap<QString, QString> stored = storedScopes();
        // Scopes are stored by name, so the two share one entry: eight defaults plus one. Either
        // range may be the one that stays, and the check below accepts both.
        QCOMPARE(stored.size(), 9);
        QVERIFY2(stored.value("Twice") == "Genesis 1:1-Genesis 1:31;"
                     || stored.value("Twice") == "Exodus 2:1-Exodus 2:25;",
                 qPrintable(stored.value("Twice")));
    }

    void deletingEveryScopeStoresNone() {
        while (scopes()->count() > 0) {
            scopes()->setCurrentRow(0);
            QTest::mouseClick(button("Delete current &scope"), Qt::LeftButton);
        }
        QVERIFY(!name()->isEnabled() && !ranges()->isEnabled());
        QVERIFY(!button("Delete current &scope")->isEnabled());
        pressOk();
        QVERIFY(storedScopes().isEmpty());
        // An empty store reads as the defaults again, so after deleting everything the file holds
        // nothing while the setting returns eight scopes.
        QCOMPARE(CLMConfig::get(CLMConfig::searchScopes).size(), 8);
    }

    void unreadableTextsParseToNothing() {
        QTest::mouseClick(button("&Add new scope"), Qt::LeftButton);
        // 12,000 characters, set in one go because typing them key by key would be slow.
        ranges()->setPlainText(QString("Gen ").repeated(3000));
        QVERIFY(parsed()->count() == 0);
        ranges()->setPlainText("Gen 1 - 2");
        // The same editor still parses a readable text afterwards: chapters 1 to 2 become the
        // first verse of the one to the last verse of the other.
        QCOMPARE(texts(parsed()), QStringList{"Genesis 1:1-Genesis 2:25"});
    }
};

QTEST_MAIN(TestCRangeChooserDialog)
#include "tst_crangechooserdialog.moc"
