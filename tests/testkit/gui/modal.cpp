/*
 * Answers modal dialogs from a polling timer. This works while the code under test is blocked,
 * because a modal dialog's nested event loop still delivers timer events.
 */
#include "testkit/gui/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace testkit {

struct ModalAnswer::Private {
    std::function<void(QWidget*)> answer;
    QTimer timer;
    QElapsedTimer clock;
    int timeoutMs = 0;
    bool answered = false;
    QString text;
};

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> answer, int timeoutMs)
    : d(new Private)
{
    d->answer = std::move(answer);
    d->timeoutMs = timeoutMs;
    d->clock.start();
    d->timer.setInterval(20);
    QObject::connect(&d->timer, &QTimer::timeout, [this]() {
        QWidget* w = QApplication::activeModalWidget();
        if (w) {
            // Stopping the timer first keeps a later tick from answering twice if the answer runs
            // an event loop itself. The text is read beforehand too, as the dialog may be gone
            // once answered.
            d->timer.stop();
            if (QMessageBox* box = qobject_cast<QMessageBox*>(w))
                d->text = box->text();
            else
                d->text = w->windowTitle();
            d->answered = true;
            d->answer(w);
        } else if (d->clock.elapsed() > d->timeoutMs) {
            d->timer.stop();
        }
    });
    d->timer.start();
}

// Deleting the timer also ends its connection, so the lambda can't run with a dangling this.
ModalAnswer::~ModalAnswer() { delete d; }

bool ModalAnswer::answered() const { return d->answered; }

QString ModalAnswer::seenText() const { return d->text; }

ModalAnswer* answerNextMessageBox(QMessageBox::StandardButton button, int timeoutMs) {
    return new ModalAnswer([button](QWidget* w) {
        if (QMessageBox* box = qobject_cast<QMessageBox*>(w)) {
            if (QAbstractButton* b = box->button(button)) {
                b->click();
                return;
            }
        }
        // A missing button or another kind of widget ends up here, so the blocked caller still
        // gets control back.
        if (QDialog* dlg = qobject_cast<QDialog*>(w))
            dlg->reject();
        else
            w->close();
    }, timeoutMs);
}

} // namespace testkit
