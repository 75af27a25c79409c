/*
 * Checks the text dialog both as a plain object and through its static getText call. That call
 * blocks until the dialog closes, so each interactive test passes a callback to run(), which hands
 * it to a modal answerer that plays the user while getText is still waiting. Results come back by
 * two routes, the returned string and the ok flag, and the tests pin down how both behave for OK,
 * Clear and Cancel.
 */
#include "frontend/cinputdialog.h"
#include "testkit/gui/modal.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <functional>

namespace {

QPushButton* buttonNamed(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

class TestCInputDialog : public QObject {
    Q_OBJECT

    /// Runs getText; answer() gets the dialog and its edit field.
    static QString run(const QString& initial, bool* ok,
                       const std::function<void(QDialog*, QTextEdit*)>& answer) {
        // Must exist before getText is called: that call does not return until the dialog closes,
        // so nothing placed after it could answer.
        testkit::ModalAnswer modal([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            QVERIFY(dialog);
            QTextEdit* edit = dialog->findChild<QTextEdit*>();
            QVERIFY(edit);
            answer(dialog, edit);
            // An answer that leaves the dialog open would keep getText waiting, so it is rejected
            // here.
            if (dialog->isVisible())
                dialog->reject();
        });
        const QString result = CInputDialog::getText("Caption", "Describe it:", initial, ok);
        if (!modal.answered())
            qWarning("dialog was not seen");
        return result;
    }

private slots:
    void construction() {
        CInputDialog dialog("Caption", "Describe it:", "old text");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Caption"));
        QCOMPARE(dialog.size(), QSize(400, 300));
        auto* edit = dialog.findChild<QTextEdit*>();
        // The initial text starts out selected, which is why the first key typed replaces it.
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("old text"));
        QCOMPARE(edit->wordWrapMode(), QTextOption::WordWrap);
        auto* box = dialog.findChild<QDialogButtonBox*>();
        QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

        CInputDialog empty("C", "L", QString());
        QVERIFY(!empty.findChild<QTextEdit*>()->textCursor().hasSelection());
    }

    void typingReplacesInitialText() {
        bool ok = false;
        const QString text = run("old text", &ok, [](QDialog* d, QTextEdit* edit) {
            QTest::keyClicks(edit, "first");
            // Return has to add a line break in the edit field rather than press OK, hence
            // "first\nsecond" below.
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, "second");
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(ok);
        QCOMPARE(text, QStringLiteral("first\nsecond"));
    }

    void clearKeepsDialogOpen() {
        bool ok = false;
        bool stillOpen = false;
        const QString text = run("something", &ok, [&](QDialog* d, QTextEdit* edit) {
            QPushButton* clear = buttonNamed(d, "Clear");
            QVERIFY(clear);
            clear->click();
            // Read inside the callback, because the dialog is closed by the time run() returns.
            stillOpen = d->isVisible();
            QVERIFY(edit->toPlainText().isEmpty());
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(stillOpen);
        QVERIFY(ok);
        // Accepting an empty field gives an empty but non-null string; null is what cancelling
        // returns.
        QVERIFY(!text.isNull());
        QVERIFY(text.isEmpty());
    }

    void cancelGivesNullText() {
        // Starts as true so that the check below proves that cancelling writes false.
        bool ok = true;
        const QString text = run("keep?", &ok, [](QDialog* d, QTextEdit* edit) {
            QTest::keyClicks(edit, "typed");
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        QVERIFY(!ok);
        QVERIFY(text.isNull());
    }
};

QTEST_MAIN(TestCInputDialog)
#include "tst_cinputdialog.moc"
