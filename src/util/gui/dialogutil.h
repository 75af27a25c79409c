#ifndef LUMORA_UTIL_GUI_DIALOGUTIL_H
#define LUMORA_UTIL_GUI_DIALOGUTIL_H

#include <QMessageBox>
#include <QString>

class QDialogButtonBox;
class QWidget;

/// Modal message boxes whose standard buttons carry the program's texts.
namespace util {

/// Gives the standard buttons of the box the program's translated texts.
void prepareDialogBox(QDialogButtonBox* box);

QMessageBox::StandardButton showWarning(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton showInformation(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton showCritical(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton showQuestion(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

/// Lets util::showBackendMessage open these message boxes.
void installMessageBoxHook();

} // namespace util

#endif
