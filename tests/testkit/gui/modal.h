#ifndef LUMORA_TESTKIT_MODAL_H
#define LUMORA_TESTKIT_MODAL_H

#include <QMessageBox>
#include <functional>

class QWidget;

namespace testkit {

/// Waits (from the event loop) for the next modal widget to appear and hands
/// it to answer(), which must close it. Call before the code that opens the
/// dialog. Gives up after timeoutMs; answered() tells whether it ran.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer, int timeoutMs = 5000);
    ~ModalAnswer();
    bool answered() const;
    /// Text of the dialog when it was a message box, else its window title.
    QString seenText() const;
private:
    struct Private;
    Private* d;
};

/// Presses the given standard button of the next message box.
ModalAnswer* answerNextMessageBox(QMessageBox::StandardButton button, int timeoutMs = 5000);

} // namespace testkit

#endif
