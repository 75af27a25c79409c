#ifndef LUMORA_TESTKIT_SAVEAS_H
#define LUMORA_TESTKIT_SAVEAS_H

#include "testkit/gui/modal.h"

#include <QMessageBox>
#include <QString>

#include <memory>

namespace testkit {

/// Answers the next file dialog by typing the file name, as a user does
/// (an empty name cancels it), then the message box after it when asked to.
/// Create it before the code that opens the dialog.
class SaveAs {
public:
    explicit SaveAs(const QString& fileName, QMessageBox::StandardButton then = QMessageBox::NoButton);
    bool answered() const { return m_dialog->answered(); }
    /// Whether the message box after the dialog was seen and answered.
    bool boxAnswered() const { return m_box && m_box->answered(); }

private:
    std::unique_ptr<ModalAnswer> m_dialog;
    std::unique_ptr<ModalAnswer> m_box;
};

} // namespace testkit

#endif
