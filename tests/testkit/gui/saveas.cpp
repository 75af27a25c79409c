/*
 * Fills in and accepts a file dialog through a ModalAnswer, chaining a second one for a message
 * box that follows.
 */
#include "testkit/gui/saveas.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace testkit {

SaveAs::SaveAs(const QString& fileName, QMessageBox::StandardButton then) {
    m_dialog = std::make_unique<ModalAnswer>([this, fileName, then](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        if (!fd) {
            qWarning("SaveAs: the next modal widget is no file dialog");
            w->close();
            return;
        }
        if (fileName.isEmpty()) {
            fd->reject();
            return;
        }
        // This waiter must start before accept(), which may itself open the box. Started any
        // earlier, it could take the file dialog for its box.
        if (then != QMessageBox::NoButton)
            m_box.reset(answerNextMessageBox(then));
        fd->setDirectory(QFileInfo(fileName).absolutePath());
        if (auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(QFileInfo(fileName).fileName());
        else
            fd->selectFile(fileName);
        // QFileDialog makes accept() protected, so the call goes through QDialog; being virtual,
        // it still runs the file dialog's version.
        static_cast<QDialog*>(fd)->accept();
    });
}

} // namespace testkit
