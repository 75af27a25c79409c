// The settings dialog on a first start without any installed work.
#include "backend/config/clmconfig.h"
#include "frontend/settingsdialogs/cconfigurationdialog.h"
#include "testkit/backend.h"
#include "testkit/testkit.h"

#include <QComboBox>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

class TestSettingsWithoutWorks : public QObject {
    Q_OBJECT
private slots:
    void savingKeepsTheDefaults();
};

// With no works the lists are empty, and saving them must not replace the default names with empty
// ones.
void TestSettingsWithoutWorks::savingKeepsTheDefaults() {
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // Gives the backend a library folder that exists but holds no configuration files.
    QVERIFY(QDir().mkpath(empty.path() + "/mods.d"));
    QVERIFY(testkit::startBackend({empty.path()}));
    QVERIFY(CPointers::backend()->moduleList().isEmpty());

    // The write-once run of a first start.
    auto* const dialog = new CConfigurationDialog(nullptr, nullptr);
    auto* const stack = dialog->findChild<QStackedWidget*>("configPageStack");
    for (const char* kind : {"standardBible", "standardGreekLexicon", "standardDailyDevotional"})
        QCOMPARE(stack->widget(1)->findChild<QComboBox*>(kind)->count(), 0);
    QCOMPARE(stack->widget(3)->findChild<QComboBox*>("fontLanguage")->count(), 0);
    // Without a language there is nothing to choose a font for.
    QVERIFY(!stack->widget(3)->findChild<QWidget*>("fontChooser")->isEnabled());
    // Called directly, without ever showing the dialog.
    dialog->save();
    delete dialog;

    QSettings* const settings = CLMConfig::getConfig();
    settings->sync();
    QVERIFY(!settings->childGroups().contains("modules"));
    QVERIFY(!settings->childGroups().contains("fonts"));
    QVERIFY(!settings->childGroups().contains("font standard settings"));
    // The standard works still answer their defaults.
    for (int kind = 0; kind < CLMConfig::MaxModules; ++kind) {
        const auto key = static_cast<CLMConfig::modules>(kind);
        // value() returns its second argument only for a missing key, so an empty name that had
        // been written would show up here.
        QCOMPARE(settings->value("modules/" + CLMConfig::getKey(key), CLMConfig::getDefault(key)).toString(),
                 CLMConfig::getDefault(key));
    }
    // A different fallback tells a missing key from one that was written with the default name,
    // which the loop above cannot do.
    QCOMPARE(settings->value("modules/standardBible", "absent").toString(), QStringLiteral("absent"));
    // Everything else was written once.
    QVERIFY(settings->childGroups().contains("Application shortcuts"));
    QVERIFY(!CLMConfig::get(CLMConfig::displayStyle).isEmpty());
}

QTEST_MAIN(TestSettingsWithoutWorks)
#include "tst_settingswithoutworks.moc"
