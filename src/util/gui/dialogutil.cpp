/*
 * Shows modal message boxes and file dialogs with the program's own button texts. The four public
 * message functions differ in their icon and meet in showMessageBox, which builds the box,
 * relabels its buttons through prepareDialogBox and blocks until the user answers. Both file
 * dialogs end in runFileDialog, which also carries the folder from one call to the next through
 * the caller's string. installMessageBoxHook connects the backend's messages to the same boxes by
 * way of backendMessage.
 */
#include "util/gui/dialogutil.h"

#include "util/messagehook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QtGlobal>

namespace {

// button() returns null for a standard button the box does not hold, so the caller can run through
// the full list of texts for any box.
void replaceButtonText(QDialogButtonBox* box, QDialogButtonBox::StandardButton button,
                       const QString& text) {
    if (QPushButton* b = box->button(button))
        b->setText(text);
}

QMessageBox::StandardButton showMessageBox(QMessageBox::Icon icon, QWidget* parent,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           Qt::TextFormat format = Qt::AutoText) {
    qDebug("LM message box warning/information/critical");
    // The box starts with a lone Ok button because QMessageBox offers no access to its inner
    // button box: the parent of that button is the way to reach it.
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(format);
    QDialogButtonBox* buttonBox =
        qobject_cast<QDialogButtonBox*>(box.button(QMessageBox::Ok)->parent());
    Q_ASSERT(buttonBox);
    // The requested buttons now replace the temporary Ok. This has to come before the next two
    // calls, since a default button must already be in the box and prepareDialogBox relabels just
    // the buttons it finds.
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    util::prepareDialogBox(buttonBox);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Runs a dialog the caller has set up and returns the chosen path, or an empty string on cancel. A
// null folder switches off both the starting folder and the update.
QString runFileDialog(QFileDialog& dialog, QString* folder) {
    if (folder && !folder->isEmpty())
        dialog.setDirectory(*folder);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    const QString fileName = chosen ? dialog.selectedFiles().value(0) : QString();
    // The folder is updated after a cancel too, from the folder then on display. After a choice it
    // comes from the file itself: "/home/a/x.html" gives "/home/a".
    if (folder)
        *folder = fileName.isEmpty() ? dialog.directory().absolutePath() : QFileInfo(fileName).absolutePath();
    return fileName;
}

int backendMessage(util::MessageKind kind, const QString& title, const QString& text,
                   int buttons, int defaultButton) {
    // Indexed by the value of MessageKind, so the order must match the enum: Warning 0,
    // Information 1, Critical 2, Question 3. A new kind needs an entry here, or the lookup runs
    // past the end.
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Information,
                                              QMessageBox::Critical, QMessageBox::Question};
    // The backend knows no widgets, so the active window becomes the parent; it is null when no
    // window of the program is active.
    return showMessageBox(icons[static_cast<int>(kind)], QApplication::activeWindow(), title,
                          text, QMessageBox::StandardButtons(buttons),
                          static_cast<QMessageBox::StandardButton>(defaultButton),
                          // Backend texts carry names of works, sessions and files.
                          Qt::PlainText);
}

} // namespace

namespace util {

// Call this after the buttons have been added, as later ones keep the toolkit's texts.
// Translations are looked up in the context "QPushButton" with the disambiguation "Dialog Button",
// so changing either string loses them.
void prepareDialogBox(QDialogButtonBox* box) {
    replaceButtonText(box, QDialogButtonBox::Ok,
                      QPushButton::tr("OK", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::Open,
                      QPushButton::tr("Open", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::Save,
                      QPushButton::tr("Save", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::Cancel,
                      QPushButton::tr("Cancel", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::Close,
                      QPushButton::tr("Close", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::Discard,
                      QPushButton::tr("Discard", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::Apply,
                      QPushButton::tr("Apply", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::Reset,
                      QPushButton::tr("Reset", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::RestoreDefaults,
                      QPushButton::tr("Restore defaults", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::Help,
                      QPushButton::tr("Help", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::SaveAll,
                      QPushButton::tr("Save All", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::Yes,
                      QPushButton::tr("Yes", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::YesToAll,
                      QPushButton::tr("Yes to all", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::No,
                      QPushButton::tr("No", "Dialog Button"));
    replaceButtonText(box, QDialogButtonBox::NoToAll,
                      QPushButton::tr("No to all", "Dialog Button"));
}

// Like its three siblings it leaves the format at Qt::AutoText, so callers may pass rich text such
// as "<qt>...</qt>".
QMessageBox::StandardButton showWarning(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
    return showMessageBox(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton showInformation(QWidget* parent, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) {
    return showMessageBox(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton showCritical(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) {
    return showMessageBox(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton showQuestion(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) {
    return showMessageBox(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

QString filterSuffix(const QString& filter) {
    const QString first = filter.section(QStringLiteral(";;"), 0, 0);
    const int open = first.lastIndexOf(QLatin1Char('('));
    const int close = first.lastIndexOf(QLatin1Char(')'));
    // The last pair of parentheses counts, so "Text (plain) (*.txt)" gives "*.txt". An entry
    // without a pair is taken as a bare pattern list.
    const QString patterns = open >= 0 && close > open ? first.mid(open + 1, close - open - 1) : first;
    static const QRegularExpression separators(QStringLiteral("[ ;]"));
    const QString pattern = patterns.section(separators, 0, 0, QString::SectionSkipEmpty);
    // A pattern such as "*" or "README" has no suffix to offer.
    if (!pattern.startsWith(QLatin1String("*.")))
        return QString();
    // Everything after "*." is kept, so "*.tar.gz" gives "tar.gz", while "*.*" leaves "*" and is
    // turned down by the wildcard test.
    const QString suffix = pattern.mid(2);
    static const QRegularExpression wildcards(QStringLiteral("[*?\\[\\]]"));
    return suffix.contains(wildcards) ? QString() : suffix;
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        QFileDialog::Options options, QString* folder) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOptions(options);
    const auto followFilter = [&dialog](const QString& chosen) { dialog.setDefaultSuffix(filterSuffix(chosen)); };
    // The first call sets the suffix for the filter selected at the start, because filterSelected
    // reports just later choices. An empty suffix makes the dialog add nothing.
    followFilter(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    return runFileDialog(dialog, folder);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter, QString* folder) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog, folder);
}

// From here on showBackendMessage opens widgets, so it needs a running QApplication and the GUI
// thread.
void installMessageBoxHook() { setMessageHook(&backendMessage); }

} // namespace util
