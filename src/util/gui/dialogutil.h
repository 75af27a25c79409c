#ifndef LUMORA_UTIL_GUI_DIALOGUTIL_H
#define LUMORA_UTIL_GUI_DIALOGUTIL_H

#include <QFileDialog>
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

/// The suffix of the first pattern of a file filter's first entry ("HTML files
/// (*.html *.htm)" gives "html"); empty when that suffix holds a wildcard.
QString filterSuffix(const QString& filter);

/// A save-file dialog that adds the suffix of the chosen filter to a name
/// typed without one. When folder is given, the dialog starts there (an empty
/// one: the toolkit's choice) and folder gets the folder the dialog was left
/// in. Empty when cancelled.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        QFileDialog::Options options = QFileDialog::Options(),
                        QString* folder = nullptr);
/// An open-file dialog that starts in and updates folder as above.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                        QString* folder = nullptr);

/// Lets util::showBackendMessage open these message boxes.
void installMessageBoxHook();

} // namespace util

#endif
