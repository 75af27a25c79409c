/*
 * Tests the helpers that give dialog buttons the program's own texts, show message boxes, and pass
 * backend messages to the user through a hook. A translator installed for the whole run puts
 * brackets around texts looked up in the program's context, so "[OK]" proves that a label came
 * from there and not from Qt. Message boxes block, so each test that opens one sets up a modal
 * answerer first, which inspects the box and clicks a button. The message hook is global state:
 * tests that install it reset it to null before they end.
 */
#include "testkit/gui/modal.h"
#include "util/gui/dialogutil.h"
#include "util/messagehook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <QLabel>

#include <memory>

namespace {

/// Marks every button text of the program's own context.
class MarkingTranslator : public QTranslator {
public:
    // Returning a null string means "not translated", so other lookups fall back to their usual
    // text. qstrcmp accepts null pointers, which matters because the disambiguation may be
    // missing.
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int) const override {
        if (qstrcmp(context, "QPushButton") == 0 && qstrcmp(disambiguation, "Dialog Button") == 0)
            return QStringLiteral("[%1]").arg(QString::fromUtf8(source));
        return QString();
    }
    // No translation file is loaded, so the base class would report empty and installTranslator
    // would return false.
    bool isEmpty() const override { return false; }
};

// Sorted because the order of buttons in a box depends on the platform.
QStringList buttonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* b : box->buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

} // namespace

class TestDialogUtil : public QObject {
    Q_OBJECT

    MarkingTranslator m_translator;

private slots:
    void initTestCase() { QVERIFY(qApp->installTranslator(&m_translator)); }

    void buttonBoxGetsProgramTexts() {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                             | QDialogButtonBox::RestoreDefaults | QDialogButtonBox::NoToAll);
        // Only buttons that exist are changed. The last check of this test makes sure that the
        // missing Save All is not added on the way.
        util::prepareDialogBox(&box); // no Save All: the others still get texts
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("[OK]"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("[Cancel]"));
        QCOMPARE(box.button(QDialogButtonBox::RestoreDefaults)->text(),
                 QStringLiteral("[Restore defaults]"));
        QCOMPARE(box.button(QDialogButtonBox::NoToAll)->text(), QStringLiteral("[No to all]"));
        QVERIFY(!box.button(QDialogButtonBox::SaveAll));
    }

    void showFunctions_data() {
        // An index into the table of function pointers in the test, so the rows and that table
        // must keep the same order.
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("icon");
        QTest::newRow("warning") << 0 << int(QMessageBox::Warning);
        QTest::newRow("information") << 1 << int(QMessageBox::Information);
        QTest::newRow("critical") << 2 << int(QMessageBox::Critical);
        QTest::newRow("question") << 3 << int(QMessageBox::Question);
    }
    void showFunctions() {
        QFETCH(int, which);
        QFETCH(int, icon);
        using Show = QMessageBox::StandardButton (*)(QWidget*, const QString&, const QString&,
                                                     QMessageBox::StandardButtons,
                                                     QMessageBox::StandardButton);
        // The four functions share one signature, so the same checks can run on each through a
        // pointer.
        const Show show[] = {&util::showWarning, &util::showInformation, &util::showCritical,
                             &util::showQuestion};
        int seenIcon = -1;
        QStringList texts;
        QString defaultText;
        bool modal = false;
        testkit::ModalAnswer answer([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            // Everything is copied out here because the box exists only while the show function is
            // running.
            seenIcon = box->icon();
            modal = box->isModal();
            texts = buttonTexts(box);
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            // Clicks Yes although No is the default, so the result proves that the clicked button
            // is returned and not the default.
            box->button(QMessageBox::Yes)->click();
        });
        const auto result = show[which](nullptr, QStringLiteral("Title"), QStringLiteral("Text?"),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        QVERIFY(answer.answered());
        QCOMPARE(answer.seenText(), QStringLiteral("Text?"));
        QCOMPARE(result, QMessageBox::Yes);
        QCOMPARE(seenIcon, icon);
        QVERIFY(modal);
        QCOMPARE(texts, QStringList({"[No]", "[Yes]"}));
        QCOMPARE(defaultText, QStringLiteral("[No]"));
    }

    void okAloneShowsProgramOk() {
        QStringList texts;
        testkit::ModalAnswer answer([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            texts = buttonTexts(box);
            box->button(QMessageBox::Ok)->click();
        });
        // Called without buttons, the function must offer OK alone, still with the program's text.
        QCOMPARE(util::showInformation(nullptr, QStringLiteral("T"), QStringLiteral("Done.")),
                 QMessageBox::Ok);
        QCOMPARE(texts, QStringList({"[OK]"}));
    }

    void backendMessagesBecomeBoxes() {
        // From here on showBackendMessage opens real boxes; the kind passed in decides the icon.
        util::installMessageBoxHook();
        int seenIcon = -1;
        testkit::ModalAnswer answer([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            seenIcon = box->icon();
            // Again not the default, which is Yes here, so a returned default would be noticed.
            box->button(QMessageBox::No)->click();
        });
        const int result = util::showBackendMessage(util::MessageKind::Critical,
                                                    QStringLiteral("Index"),
                                                    QStringLiteral("Build it?"),
                                                    QMessageBox::Yes | QMessageBox::No,
                                                    QMessageBox::Yes);
        QVERIFY(answer.answered());
        QCOMPARE(answer.seenText(), QStringLiteral("Build it?"));
        QCOMPARE(result, int(QMessageBox::No));
        QCOMPARE(seenIcon, int(QMessageBox::Critical));
        // Without this reset, later tests that expect no hook would open a box and wait for an
        // answer.
        util::setMessageHook(nullptr);
    }

    // Names in backend texts come from files and works: shown as they are.
    void backendTextIsPlain() {
        util::installMessageBoxHook();
        int format = -1;
        QString label;
        testkit::ModalAnswer answer([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            format = box->textFormat();
            // Checks the label that really displays the message, besides the property of the box.
            // Text and format are joined with a bar, so one comparison covers both.
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text().contains("session"))
                    label = l->text() + "|" + QString::number(l->textFormat());
            box->button(QMessageBox::Ok)->click();
        });
        // Contains markup that automatic detection would take for rich text; as plain text the
        // tags stay visible to the user.
        const QString text = QStringLiteral("The session \"<b>x</b><img src=y>\" could not be saved");
        util::showBackendMessage(util::MessageKind::Warning, QStringLiteral("T"), text);
        util::setMessageHook(nullptr);
        QVERIFY(answer.answered());
        QCOMPARE(format, int(Qt::PlainText));
        QCOMPARE(label, text + "|" + QString::number(Qt::PlainText));
        // The program's own rich texts stay rich.
        testkit::ModalAnswer own([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            format = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        // Called directly and not through the hook, so the format stays automatic and the bold tag
        // takes effect.
        util::showInformation(nullptr, QStringLiteral("T"), QStringLiteral("<b>Done.</b>"));
        QCOMPARE(format, int(Qt::AutoText));
    }

    void questionWithoutHookAnswersNo_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("answer");
        const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel, ok = QMessageBox::Ok;
        const int question = int(util::MessageKind::Question), warning = int(util::MessageKind::Warning);
        // Without a hook nobody can be asked, so a question gets the declining button even when
        // the default is Yes. Where No is not offered, as in the third row, the answer is Cancel.
        QTest::newRow("question, default yes") << question << (yes | no) << yes << no;
        QTest::newRow("question, no default") << question << (yes | no) << 0 << no;
        QTest::newRow("question with cancel") << question << (ok | cancel) << ok << cancel;
        // Other kinds ask for no decision: the given default is returned, and with default 0 the
        // answer is OK.
        QTest::newRow("warning") << warning << ok << 0 << ok;
        QTest::newRow("warning, default") << warning << (yes | no) << yes << yes;
    }

    void questionWithoutHookAnswersNo() {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, answer);
        // No modal answerer is needed, as the call returns at once without showing anything.
        util::setMessageHook(nullptr);
        QCOMPARE(util::showBackendMessage(util::MessageKind(kind), "T", "Go on?", buttons, defaultButton), answer);
    }
};

QTEST_MAIN(TestDialogUtil)
#include "tst_dialogutil.moc"
